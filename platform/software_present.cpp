/*
 * Shows finished frames through Xlib instead of a GL buffer swap when the GL renderer is a
 * software one. Start checks renderer, window and pixel format, then sets up the buffers, image
 * and graphics context that Present uses for each frame. Present reads the portrait surface, turns
 * and enlarges it into the picture, and sends that and the black bars to the window. Present
 * relies on a Start that returned true, and Release undoes Start.
 */
#include "platform/software_present.h"

#include "platform/gles.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace standin {
namespace {

// Needs a current GL context: without a renderer string the answer is false, and Start declines.
bool DrawsInSoftware() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (std::strstr(renderer, name)) return true;
    }
    return false;
}

}  // namespace

// The null checks let this run before anything was started, and clearing the handles makes a
// second call do nothing.
void SoftwarePresent::Release() {
    // Only while the window lives: at exit SDL closes the display first, and the process's
    // end frees the rest.
    Display* display = static_cast<Display*>(display_);
    if (XImage* image = static_cast<XImage*>(image_)) {
        image->data = nullptr;  // the pixels are the vector's, not Xlib's to free
        XDestroyImage(image);
    }
    if (gc_) XFreeGC(display, static_cast<GC>(gc_));
    image_ = nullptr;
    gc_ = nullptr;
    display_ = nullptr;
    window_ = 0;
    active_ = false;
}

bool SoftwarePresent::Start(int surfaceWidth, int surfaceHeight, const Letterbox& box) {
    // Drops the old image before picture_ is reassigned, and leaves the object inactive whichever
    // check below fails.
    Release();
    if (box.scale < 1 || !DrawsInSoftware()) return false;
    SDL_SysWMinfo info;
    // SDL reads the version from the structure to know its layout, so it must be filled in before
    // the query.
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
    box_ = box;
    surface_.assign(size_t(surfaceWidth) * size_t(surfaceHeight), 0);
    picture_.assign(size_t(box.pictureWidth) * size_t(box.pictureHeight), 0);
    // The image borrows picture_'s storage, so the vector must not be resized while the image
    // exists. Rows are padded to 32 bits, and the final 0 lets Xlib derive the row length from the
    // width.
    XImage* image = XCreateImage(display, attributes.visual, unsigned(attributes.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(picture_.data()), unsigned(box.pictureWidth),
                                 unsigned(box.pictureHeight), 32, 0);
    if (!image) return false;
    display_ = display;
    window_ = window;
    gc_ = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, static_cast<GC>(gc_), 0);  // the bars: 0x000000 is black here
    image_ = image;
    active_ = true;
    return true;
}

void SoftwarePresent::Present(unsigned framebuffer) {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes read as little-endian words are 0xAARRGGBB, which matches the masks checked in
    // Start. Four-byte pixels fill each row exactly, so surface_ needs no padding.
    glReadPixels(0, 0, surfaceWidth_, surfaceHeight_, GL_BGRA, GL_UNSIGNED_BYTE, surface_.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));

    // Landscape pixel (lx, ly) is surface column width-1-ly, row height-1-lx from GL's bottom;
    // each becomes a scale x scale block of the picture.
    const int w = surfaceWidth_, h = surfaceHeight_, s = box_.scale;
    const int landscapeWidth = h, landscapeHeight = w;
    const size_t stride = size_t(box_.pictureWidth);
    for (int ly = 0; ly < landscapeHeight; ++ly) {
        uint32_t* row = &picture_[size_t(ly) * size_t(s) * stride];
        // On a 320 x 480 surface, landscape pixel (0, 0) is column 319 of row 479, word 153,599
        // and the last in the buffer. Moving right in landscape steps down one surface row, that
        // is w words back.
        const uint32_t* column = &surface_[size_t(w - 1 - ly)];
        for (int lx = 0; lx < landscapeWidth; ++lx) {
            const uint32_t pixel = column[size_t(h - 1 - lx) * size_t(w)];
            for (int k = 0; k < s; ++k) row[lx * s + k] = pixel;
        }
        // The first row of the block is already widened, so the other s - 1 rows are plain copies
        // of it; at scale 1 there are none.
        for (int k = 1; k < s; ++k) std::memcpy(row + size_t(k) * stride, row, stride * 4);
    }
    Display* display = static_cast<Display*>(display_);
    GC gc = static_cast<GC>(gc_);
    XPutImage(display, window_, gc, static_cast<XImage*>(image_), 0, 0, box_.left, box_.top,
              unsigned(box_.pictureWidth), unsigned(box_.pictureHeight));
    // The bars are filled every frame: nothing else draws them after the window is uncovered.
    const Letterbox& b = box_;
    const int right = b.left + b.pictureWidth, bottom = b.top + b.pictureHeight;
    XRectangle bars[4];
    int count = 0;
    auto bar = [&](int x, int y, int width, int height) {
        // Empty bars are skipped, so an exactly fitting window fills nothing.
        if (width > 0 && height > 0) {
            bars[count++] = XRectangle{short(x), short(y), (unsigned short)width, (unsigned short)height};
        }
    };
    // Top and bottom bars span the window and the side bars only the picture's height, so none
    // overlap. A 960 x 640 picture in a 1000 x 700 window gets bars 30 high and 20 wide.
    bar(0, 0, b.windowWidth, b.top);
    bar(0, bottom, b.windowWidth, b.windowHeight - bottom);
    bar(0, b.top, b.left, b.pictureHeight);
    bar(right, b.top, b.windowWidth - right, b.pictureHeight);
    if (count > 0) XFillRectangles(display, window_, gc, bars, count);
    // Xlib buffers requests; flushing sends the frame now without waiting for the server to draw
    // it.
    XFlush(display);
}

}  // namespace standin
