#include "platform/software_present.h"

#include "platform/gles.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace standin {
namespace {

bool DrawsInSoftware() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (std::strstr(renderer, name)) return true;
    }
    return false;
}

}  // namespace

bool SoftwarePresent::Start(int surfaceWidth, int surfaceHeight, int scale) {
    active_ = false;
    if (!DrawsInSoftware()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    Window window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!display || !window || !XGetWindowAttributes(display, window, &attributes)) return false;
    // Pixels go out as 32-bit words 0x00RRGGBB: the window must take exactly that.
    const Visual* visual = attributes.visual;
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF ||
        ImageByteOrder(display) != LSBFirst) {
        return false;
    }
    surfaceWidth_ = surfaceWidth;
    surfaceHeight_ = surfaceHeight;
    scale_ = scale;
    windowWidth_ = surfaceHeight * scale;
    windowHeight_ = surfaceWidth * scale;
    surface_.assign(size_t(surfaceWidth) * size_t(surfaceHeight), 0);
    window_pixels_.assign(size_t(windowWidth_) * size_t(windowHeight_), 0);
    XImage* image = XCreateImage(display, attributes.visual, unsigned(attributes.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(window_pixels_.data()), unsigned(windowWidth_),
                                 unsigned(windowHeight_), 32, 0);
    if (!image) return false;
    display_ = display;
    window_ = window;
    gc_ = XCreateGC(display, window, 0, nullptr);
    image_ = image;
    active_ = true;
    return true;
}

void SoftwarePresent::Present(unsigned framebuffer) {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, surfaceWidth_, surfaceHeight_, GL_BGRA, GL_UNSIGNED_BYTE, surface_.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));

    // Landscape pixel (lx, ly) is surface column width-1-ly, row height-1-lx from GL's bottom;
    // each becomes a scale x scale block of the window.
    const int w = surfaceWidth_, h = surfaceHeight_, s = scale_;
    const int landscapeWidth = h, landscapeHeight = w;
    for (int ly = 0; ly < landscapeHeight; ++ly) {
        uint32_t* row = &window_pixels_[size_t(ly) * size_t(s) * size_t(windowWidth_)];
        const uint32_t* column = &surface_[size_t(w - 1 - ly)];
        for (int lx = 0; lx < landscapeWidth; ++lx) {
            const uint32_t pixel = column[size_t(h - 1 - lx) * size_t(w)];
            for (int k = 0; k < s; ++k) row[lx * s + k] = pixel;
        }
        for (int k = 1; k < s; ++k) {
            std::memcpy(row + size_t(k) * size_t(windowWidth_), row, size_t(windowWidth_) * 4);
        }
    }
    Display* display = static_cast<Display*>(display_);
    XPutImage(display, window_, static_cast<GC>(gc_), static_cast<XImage*>(image_), 0, 0, 0, 0,
              unsigned(windowWidth_), unsigned(windowHeight_));
    XFlush(display);
}

}  // namespace standin
