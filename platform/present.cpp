// Every buffer swap shows the device surface in the window: through OpenGL with a graphics
// card, or, drawing in software on X11, made by the processor (the phone's own picture,
// enlarged) or by OpenGL offscreen (a sharp surface, brought down to the picture's size) and
// put into the window directly.
#include "platform/device.h"
#include "platform/gl_present.h"
#include "platform/gles.h"
#include "platform/picture_scaler.h"
#include "platform/sharp_surface.h"
#include "platform/software_present.h"

#include <vector>

extern "C" void __real_SDL_GL_SwapBuffers(void);

namespace standin {
namespace {

GlPresent g_gl;
SoftwarePresent g_software;
PictureScaler g_scaler;
std::vector<uint32_t> g_surfacePixels;
std::vector<uint32_t> g_landscape;

void ReadInto(unsigned framebuffer, int width, int height, uint32_t* pixels, size_t stride) {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, GLint(stride));
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
}

}  // namespace

void StartPresent(Device& d) {
    const DeviceSurface& surface = TheDeviceSurface();
    g_gl.SetSurface(surface.Texture(), surface.Width(), surface.Height(), surface.Scale());
    if (!d.softwarePresent || !g_software.Start(d.view)) return;
    if (surface.Scale() == 1) {
        g_surfacePixels.assign(size_t(d.width) * size_t(d.height), 0);
        g_landscape.assign(g_surfacePixels.size(), 0);
        g_scaler.Configure(LandscapeWidth(d), LandscapeHeight(d), d.view.pictureWidth, d.view.pictureHeight);
    }
}

void PresentFrame(Device& d) {
    if (!d.view.HasPicture()) return;
    if (!g_software.Active()) {
        g_gl.ToWindow(d.view);
        __real_SDL_GL_SwapBuffers();
        return;
    }
    const DeviceSurface& surface = TheDeviceSurface();
    if (surface.Scale() == 1) {
        ReadInto(surface.Framebuffer(), d.width, d.height, g_surfacePixels.data(), size_t(d.width));
        TurnUpright(g_surfacePixels.data(), d.width, d.height, g_landscape.data());
        g_scaler.Scale(g_landscape.data(), g_software.Pixels(), g_software.Stride());
    } else {
        const unsigned picture = g_gl.ToPicture(d.view);
        if (!picture) return;
        ReadInto(picture, d.view.pictureWidth, d.view.pictureHeight, g_software.Pixels(), g_software.Stride());
    }
    g_software.Show();
}

}  // namespace standin
