#include "platform/gl_present.h"

#include "platform/gles.h"
#include "platform/present_plan.h"
#include "platform/sharp_surface.h"

#include <initializer_list>

namespace standin {
namespace {

// Texture corners for the picture's top-left, top-right, bottom-right and bottom-left corners.
// The device surface is portrait: its top edge becomes the picture's right edge. An upright
// target was drawn with its top row at the top, where OpenGL's t is 1.
constexpr float kSurfaceCorners[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
constexpr float kUprightCorners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

struct SavedState {
    GLint draw = 0, read = 0;
    SavedState() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        for (GLenum mode : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
            glMatrixMode(mode);
            glPushMatrix();
            glLoadIdentity();
        }
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glDisable(GL_ALPHA_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor4f(1, 1, 1, 1);
    }
    ~SavedState() {
        for (GLenum mode : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) {
            glMatrixMode(mode);
            glPopMatrix();
        }
        glPopClientAttrib();
        glPopAttrib();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    }
};

// One textured quad over (x, y, w, h) of a target of size (tw, th); topFirst puts y = 0 at
// the target's first row (for reading back), otherwise at its top.
void Quad(unsigned texture, GLenum filter, const float (&corners)[4][2], int x, int y, int w,
          int h, int tw, int th, bool topFirst) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
    RealViewport(0, 0, tw, th);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (topFirst) glOrtho(0, tw, 0, th, -1, 1);
    else glOrtho(0, tw, th, 0, -1, 1);
    const float x0 = float(x), y0 = float(y), x1 = float(x + w), y1 = float(y + h);
    const float at[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(corners[i][0], corners[i][1]);
        glVertex2f(at[i][0], at[i][1]);
    }
    glEnd();
}

}  // namespace

bool GlPresent::Target::Ensure(int w, int h) {
    if (framebuffer && w == width && h == height) return true;
    if (!texture) glGenTextures(1, &texture);
    if (!framebuffer) glGenFramebuffers(1, &framebuffer);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    width = complete ? w : 0;
    height = complete ? h : 0;
    return complete;
}

void GlPresent::SetSurface(unsigned texture, int width, int height, int scale) {
    surface_ = texture;
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    surfaceScale_ = scale;
}

void GlPresent::Draw(const Letterbox& box, unsigned framebuffer, bool window) {
    const PresentPlan plan = PlanPresent(surfaceScale_, box);
    // In the window the picture sits inside the bars; offscreen it is the whole target.
    const int x = window ? box.left : 0, y = window ? box.top : 0;
    const int tw = window ? box.windowWidth : box.pictureWidth;
    const int th = window ? box.windowHeight : box.pictureHeight;
    if (plan.filter == PresentFilter::Blocks) {
        // Landscape, enlarged by whole pixels.
        const int bw = surfaceHeight_ * plan.prescale, bh = surfaceWidth_ * plan.prescale;
        if (blocks_.Ensure(bw, bh)) {
            glBindFramebuffer(GL_FRAMEBUFFER, blocks_.framebuffer);
            Quad(surface_, GL_NEAREST, kSurfaceCorners, 0, 0, bw, bh, bw, bh, false);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            if (window) {
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            Quad(blocks_.texture, GL_LINEAR, kUprightCorners, x, y, box.pictureWidth,
                 box.pictureHeight, tw, th, !window);
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (window && (box.pictureWidth != box.windowWidth || box.pictureHeight != box.windowHeight)) {
        // The bars: each of the two buffers must be cleared, so every frame.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    Quad(surface_, plan.filter == PresentFilter::Exact ? GL_NEAREST : GL_LINEAR, kSurfaceCorners, x,
         y, box.pictureWidth, box.pictureHeight, tw, th, !window);
}

void GlPresent::ToWindow(const Letterbox& box) {
    if (!box.HasPicture()) return;
    SavedState saved;
    Draw(box, 0, true);
}

unsigned GlPresent::ToPicture(const Letterbox& box) {
    if (!box.HasPicture()) return 0;
    SavedState saved;
    if (!picture_.Ensure(box.pictureWidth, box.pictureHeight)) return 0;
    Draw(box, picture_.framebuffer, false);
    return picture_.framebuffer;
}

}  // namespace standin
