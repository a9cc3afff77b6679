/*
 * Holds the offscreen colour texture and depth buffer that the game draws into, and fits the
 * game's drawing state to the surface's multiple. The viewport, line width and point size wrappers
 * go to the one DeviceSurface, which remembers the unscaled value and hands the multiplied one to
 * the real function. Create needs a current OpenGL context and comes before SetScale, which
 * remakes the storage and sends the remembered state again.
 */
#include "platform/sharp_surface.h"

#include "platform/gles.h"

#include <algorithm>

extern "C" {
void __real_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void __real_glLineWidth(GLfloat width);
void __real_glPointSize(GLfloat size);
void __real_glTexParameterf(GLenum target, GLenum pname, GLfloat param);

void __wrap_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void __wrap_glLineWidth(GLfloat width);
void __wrap_glPointSize(GLfloat size);
void __wrap_glTexParameterf(GLenum target, GLenum pname, GLfloat param);
}

namespace standin {
namespace {

// Beyond this the surface outgrows any screen the picture could fill.
constexpr int kMostScale = 8;
// The widest line the game draws, in the phone's pixels.
constexpr float kWidestLine = 2.0f;

}  // namespace

DeviceSurface& TheDeviceSurface() {
    static DeviceSurface surface;
    return surface;
}

// Leaves the remembered viewport alone, so a later Reapply brings the game's own back.
void RealViewport(int x, int y, int w, int h) { __real_glViewport(x, y, w, h); }

bool DeviceSurface::Create(int width, int height) {
    width_ = width;
    height_ = height;
    scale_ = 1;
    GLint maxTexture = 0, maxRenderbuffer = 0, maxViewport[2] = {0, 0};
    GLfloat lineRange[2] = {1, 1};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, lineRange);
    const int side = std::max(width, height);
    const int bySize = side > 0 ? std::min({maxTexture, maxRenderbuffer, maxViewport[0], maxViewport[1]}) / side : 1;
    // A driver that cannot draw wide lines would thin them out at a multiple.
    const int byLines = int(lineRange[1] / kWidestLine);
    // For a 480 x 800 surface, size limits of 8192 allow 10 and a widest line of 7 allows 3, so
    // the limit is 3. A driver with lines of 1 gives 0, which the clamp raises to 1.
    scaleLimit_ = std::clamp(std::min(bySize, byLines), 1, kMostScale);

    glGenTextures(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glGenFramebuffers(1, &framebuffer_);
    Allocate();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The real call, so this is not recorded as a viewport that the game asked for.
    __real_glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return complete;
}

// Gives both attachments storage at the present multiple under their old names, so the framebuffer
// need not be put together again. The game's texture and renderbuffer bindings are put back at the
// end, as it may be in the middle of using them.
void DeviceSurface::Allocate() {
    GLint texture = 0, renderbuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // Set through glTexParameteri, which the wrapper below does not catch, so smoothing never
    // changes the surface's own filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width(), Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width(), Height());
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
}

void DeviceSurface::SetScale(int scale) {
    scale = std::clamp(scale, 1, scaleLimit_);
    // An equal multiple must not cost the surface its contents, and before Create there is nothing
    // to resize.
    if (scale == scale_ || !framebuffer_) return;
    scale_ = scale;
    Allocate();
    Reapply();
}

void DeviceSurface::Reapply() {
    // What the game set stands, at the multiple of now.
    if (viewportSet_) Viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    // These two need no flag like the viewport's: they start at 1, OpenGL's own default.
    LineWidth(lineWidth_);
    PointSize(pointSize_);
}

void DeviceSurface::Viewport(int x, int y, int w, int h) {
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = w;
    viewport_[3] = h;
    viewportSet_ = true;
    // At a multiple of 3, 0, 0, 480, 800 goes out as 0, 0, 1440, 2400. The unscaled numbers are
    // kept, so changes of multiple do not add up.
    __real_glViewport(x * scale_, y * scale_, w * scale_, h * scale_);
}

void DeviceSurface::LineWidth(float width) {
    lineWidth_ = width;
    __real_glLineWidth(width * float(scale_));
}

void DeviceSurface::PointSize(float size) {
    pointSize_ = size;
    __real_glPointSize(size * float(scale_));
}

}  // namespace standin

void __wrap_glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    standin::TheDeviceSurface().Viewport(x, y, width, height);
}

void __wrap_glLineWidth(GLfloat width) { standin::TheDeviceSurface().LineWidth(width); }

void __wrap_glPointSize(GLfloat size) { standin::TheDeviceSurface().PointSize(size); }

void __wrap_glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    // Acts only as a filter is being set: a texture set up before smoothing was switched on keeps
    // nearest until its filter is set again. Shrinking filters pass unchanged.
    if (standin::TheDeviceSurface().SmoothAllTextures() && pname == GL_TEXTURE_MAG_FILTER &&
        param == GLfloat(GL_NEAREST)) {
        param = GLfloat(GL_LINEAR);
    }
    __real_glTexParameterf(target, pname, param);
}
