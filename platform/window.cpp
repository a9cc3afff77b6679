// The game's window on the desktop: any size the player gives it, maximised or on the full
// screen (F11, Alt+Enter), the phone's picture always as large as fits, centred between
// black bars. The first window is a whole multiple of the phone's screen.
#include "platform/device.h"
#include "platform/gles.h"
#include "platform/present_plan.h"
#include "platform/sharp_surface.h"
#include "platform/test_mode.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" SDL_Surface* __real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);

namespace standin {
namespace {

constexpr int kDefaultScale = 2;
constexpr int kMostScale = 8;
// A first window takes at most this share of the screen in each direction.
constexpr double kFirstWindowShare = 0.9;
constexpr double kStandardDpi = 96;

// The desktop's pixel density as its settings give it to X programs (Xft.dpi: 96 at 100 %,
// 192 at 200 %); 96 when nothing says otherwise.
double DesktopDpi() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return kStandardDpi;
    double dpi = kStandardDpi;
    XrmInitialize();
    if (const char* resources = XResourceManagerString(display)) {
        XrmDatabase db = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value;
        if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
            const double v = std::atof(value.addr);
            if (v >= 48 && v <= 960) dpi = v;
        }
        if (db) XrmDestroyDatabase(db);
    }
    XCloseDisplay(display);
    return dpi;
}

// The full screen keeps the desktop's own size: no change of the monitor's mode, and room
// for the largest picture.
void DesktopSize(int& width, int& height) {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    width = info ? info->current_w : 0;
    height = info ? info->current_h : 0;
}

}  // namespace

int FirstWindowScale(int landscapeWidth, int landscapeHeight) {
    const char* text = std::getenv("QUORVANE_SCALE");
    if (text && text[0]) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (*end == '\0' && n >= 1 && n <= kMostScale) return int(n);
        std::fprintf(stderr, "quorvane: QUORVANE_SCALE must be a whole number from 1 to %d\n", kMostScale);
    }
    // On a dense screen the phone's picture would come out small: as many more pixels as the
    // desktop's own scale asks for, while the window still fits the screen.
    int scale = std::clamp(int(std::lround(kDefaultScale * DesktopDpi() / kStandardDpi)), 1, kMostScale);
    int width = 0, height = 0;
    DesktopSize(width, height);
    while (scale > 1 && width > 0 && height > 0 &&
           (landscapeWidth * scale > width * kFirstWindowShare ||
            landscapeHeight * scale > height * kFirstWindowShare)) {
        --scale;
    }
    return scale;
}

void ApplyLayout(Device& d, int windowWidth, int windowHeight) {
    d.view = FitLetterbox(LandscapeWidth(d), LandscapeHeight(d), windowWidth, windowHeight);
    DeviceSurface& surface = TheDeviceSurface();
    // The test mode's frames are the phone's own: 1:1, whatever the window.
    const bool sharp = d.sharp && !TestMode::Get().Scripted();
    surface.SetScale(sharp ? SharpSurfaceScale(d.view, surface.ScaleLimit()) : 1);
    surface.SmoothAllTextures(sharp);
    surface.Reapply();
    d.gestures.SetLandscape(LandscapeWidth(d), LandscapeHeight(d));
    StartPresent(d);
}

bool SetWindow(Device& d, int width, int height, bool fullscreen) {
    Uint32 flags = d.flags | SDL_OPENGL;
    if (fullscreen) {
        DesktopSize(width, height);
        flags |= SDL_FULLSCREEN;
    } else {
        flags |= SDL_RESIZABLE;
    }
    SDL_Surface* window = __real_SDL_SetVideoMode(width, height, d.bpp, flags);
    if (!window) {
        std::fprintf(stderr, "quorvane: cannot change the game's window: %s\n", SDL_GetError());
        return false;
    }
    d.fullscreen = fullscreen;
    if (!fullscreen) {
        d.windowWidth = window->w;
        d.windowHeight = window->h;
        // The library holds the pointer inside a full-screen window and keeps holding it
        // after; a window among others must let it go.
        SDL_WM_GrabInput(SDL_GRAB_OFF);
    }
    ApplyLayout(d, window->w, window->h);
    return true;
}

// The window and the full screen share one window and one OpenGL context, so the game's
// textures and the device surface stay as they are (checked below, since a library that
// made a new context would leave the game drawing with names that mean nothing).
void ToggleFullscreen(Device& d) {
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    const bool was = d.fullscreen;
    if (!SetWindow(d, d.windowWidth, d.windowHeight, !was) &&
        !SetWindow(d, d.windowWidth, d.windowHeight, was)) {
        FailDisplay(SDL_GetError(), kNeedDisplay);
    }
    if (!glIsTexture(TheDeviceSurface().Texture())) {
        FailDisplay("the OpenGL context did not survive the change of window", kNeedOpenGl);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
}

}  // namespace standin
