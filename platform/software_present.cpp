#include "platform/software_present.h"

#include "platform/gles.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace standin {
namespace {

// Errors on our own connection are answers to questions we asked (can the server attach this
// segment? is the window still there?); the rest go on to whoever handled them before. Xlib
// has one error handler for the whole process, and SDL puts back the one it found when it
// shuts down (Xlib's own, which ends the program), so ours is set for the length of each of
// our calls on our connection rather than once: a put to a window that SDL has just closed
// still answers with an error when the present lets go of its image at exit.
Display* g_ownDisplay = nullptr;
int g_ownErrors = 0;
XErrorHandler g_previousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    if (display == g_ownDisplay) {
        ++g_ownErrors;
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

class OwnErrorsHandled {
public:
    OwnErrorsHandled() : previous_(XSetErrorHandler(OnXError)) {
        if (previous_ != OnXError) g_previousHandler = previous_;
    }
    ~OwnErrorsHandled() { XSetErrorHandler(previous_); }
    OwnErrorsHandled(const OwnErrorsHandled&) = delete;
    OwnErrorsHandled& operator=(const OwnErrorsHandled&) = delete;

private:
    XErrorHandler previous_;
};

Display* OwnDisplay(Display* sdlDisplay) {
    if (!g_ownDisplay) g_ownDisplay = XOpenDisplay(DisplayString(sdlDisplay));
    return g_ownDisplay;
}

bool SharedMemoryWanted() {
    const char* off = std::getenv("QUORVANE_TEST_NO_SHM");
    return !(off && off[0] == '1');
}

}  // namespace

// Needs a current GL context: without a renderer string the answer is false, and Start declines.
bool DrawsInSoftware() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (std::strstr(renderer, name)) return true;
    }
    return false;
}

SoftwarePresent::~SoftwarePresent() { Release(); }

void SoftwarePresent::Release() {
    const OwnErrorsHandled handled;
    Display* display = static_cast<Display*>(display_);
    XImage* image = static_cast<XImage*>(image_);
    if (shm_ && shmInfo_) {
        XShmSegmentInfo* info = static_cast<XShmSegmentInfo*>(shmInfo_);
        XShmDetach(display, info);
        XSync(display, False);
        shmdt(info->shmaddr);
        delete info;
    }
    if (image) {
        image->data = nullptr;  // the pixels are the segment's or ours, not Xlib's to free
        XDestroyImage(image);
    }
    std::free(plainPixels_);
    if (gc_) XFreeGC(display, static_cast<GC>(gc_));
    if (display) XFlush(display);
    plainPixels_ = nullptr;
    image_ = nullptr;
    shmInfo_ = nullptr;
    gc_ = nullptr;
    window_ = 0;
    active_ = shm_ = pending_ = false;
}

bool SoftwarePresent::StartShared(const void* visualPointer, int depth) {
    Display* display = static_cast<Display*>(display_);
    if (!XShmQueryExtension(display)) return false;
    Visual* visual = const_cast<Visual*>(static_cast<const Visual*>(visualPointer));
    XShmSegmentInfo* info = new XShmSegmentInfo{};
    XImage* image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, info,
                                    unsigned(box_.pictureWidth), unsigned(box_.pictureHeight));
    if (!image) {
        delete info;
        return false;
    }
    const size_t bytes = size_t(image->bytes_per_line) * size_t(image->height);
    info->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = info->shmid >= 0 ? shmat(info->shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (address == reinterpret_cast<void*>(-1)) {
        if (info->shmid >= 0) shmctl(info->shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        delete info;
        return false;
    }
    info->shmaddr = image->data = static_cast<char*>(address);
    info->readOnly = False;
    // A server on another machine cannot attach: it says so with an error, which the round
    // trip brings back before the segment is counted on.
    const int errorsBefore = g_ownErrors;
    XShmAttach(display, info);
    XSync(display, False);
    // Marked for removal at once: it goes away with the last process that has it attached,
    // however this one ends.
    shmctl(info->shmid, IPC_RMID, nullptr);
    if (g_ownErrors != errorsBefore) {
        shmdt(address);
        image->data = nullptr;
        XDestroyImage(image);
        delete info;
        return false;
    }
    image_ = image;
    shmInfo_ = info;
    stride_ = size_t(image->bytes_per_line) / 4;
    shm_ = true;
    return true;
}

bool SoftwarePresent::Start(const Letterbox& box) {
    Release();
    const OwnErrorsHandled handled;
    if (!box.HasPicture()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display ? OwnDisplay(info.info.x11.display) : nullptr;
    Window window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!display || !window || !XGetWindowAttributes(display, window, &attributes)) return false;
    // Pixels go out as 32-bit words 0x??RRGGBB: the window must take exactly that.
    const Visual* visual = attributes.visual;
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF ||
        ImageByteOrder(display) != LSBFirst) {
        return false;
    }
    display_ = display;
    window_ = window;
    box_ = box;
    if (!(SharedMemoryWanted() && StartShared(attributes.visual, attributes.depth))) {
        stride_ = size_t(box.pictureWidth);
        plainPixels_ = static_cast<uint32_t*>(std::calloc(stride_ * size_t(box.pictureHeight), 4));
        XImage* image = plainPixels_ ? XCreateImage(display, attributes.visual, unsigned(attributes.depth),
                                                    ZPixmap, 0, reinterpret_cast<char*>(plainPixels_),
                                                    unsigned(box.pictureWidth), unsigned(box.pictureHeight),
                                                    32, int(stride_ * 4))
                                     : nullptr;
        if (!image) {
            Release();
            return false;
        }
        image_ = image;
    }
    gc_ = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, static_cast<GC>(gc_), 0);  // the bars: 0x000000 is black here
    active_ = true;
    return true;
}

void SoftwarePresent::WaitForServer() {
    if (!pending_) return;
    const OwnErrorsHandled handled;
    // The server copies a shared image while it handles the request: once a round trip has
    // come back, the memory is free to be written again.
    XSync(static_cast<Display*>(display_), False);
    pending_ = false;
}

uint32_t* SoftwarePresent::Pixels() {
    WaitForServer();
    XImage* image = static_cast<XImage*>(image_);
    return image ? reinterpret_cast<uint32_t*>(image->data) : nullptr;
}

void SoftwarePresent::Show() {
    if (!active_) return;
    const OwnErrorsHandled handled;
    Display* display = static_cast<Display*>(display_);
    GC gc = static_cast<GC>(gc_);
    XImage* image = static_cast<XImage*>(image_);
    const Letterbox& b = box_;
    if (shm_) {
        XShmPutImage(display, window_, gc, image, 0, 0, b.left, b.top, unsigned(b.pictureWidth),
                     unsigned(b.pictureHeight), False);
        pending_ = true;
    } else {
        XPutImage(display, window_, gc, image, 0, 0, b.left, b.top, unsigned(b.pictureWidth),
                  unsigned(b.pictureHeight));
    }
    // The bars are filled every frame: nothing else draws them after the window is uncovered.
    const int right = b.left + b.pictureWidth, bottom = b.top + b.pictureHeight;
    XRectangle bars[4];
    int count = 0;
    auto bar = [&](int x, int y, int width, int height) {
        if (width > 0 && height > 0) {
            bars[count++] = XRectangle{short(x), short(y), (unsigned short)width, (unsigned short)height};
        }
    };
    bar(0, 0, b.windowWidth, b.top);
    bar(0, bottom, b.windowWidth, b.windowHeight - bottom);
    bar(0, b.top, b.left, b.pictureHeight);
    bar(right, b.top, b.windowWidth - right, b.pictureHeight);
    if (count > 0) XFillRectangles(display, window_, gc, bars, count);
    XFlush(display);
}

}  // namespace standin
