// The phone's display on a desktop: the game draws into a portrait surface of the phone's size
// (an offscreen framebuffer that stands for framebuffer 0) and every buffer swap shows it
// turned into a landscape window, whole pixels scaled up, as the phone held sideways; F11 or
// Alt+Enter shows it on the full screen instead, as large as whole pixels allow, with black
// bars. The swap also keeps the display's 60 Hz pace, and the event queue speaks the phone's
// language: the left button is the finger, the window's coordinates become the surface's, and
// losing the focus is the phone's deactivation.
#include "platform/pdl.h"
#include "platform/display_check.h"
#include "platform/gles.h"
#include "platform/keep_driver.h"
#include "platform/letterbox.h"
#include "platform/png_writer.h"
#include "platform/software_present.h"
#include "platform/standin.h"
#include "platform/test_mode.h"
#include "platform/toggle_keys.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

extern "C" {
int __real_SDL_Init(Uint32 flags);
int __real_SDL_GL_SetAttribute(SDL_GLattr attr, int value);
SDL_Surface* __real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
void __real_SDL_GL_SwapBuffers(void);
int __real_SDL_PollEvent(SDL_Event* event);
void __real_glBindFramebufferOES(GLenum target, GLuint framebuffer);

int __wrap_SDL_Init(Uint32 flags);
int __wrap_SDL_GL_SetAttribute(SDL_GLattr attr, int value);
SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
void __wrap_SDL_GL_SwapBuffers(void);
int __wrap_SDL_PollEvent(SDL_Event* event);
void __wrap_glBindFramebufferOES(GLenum target, GLuint framebuffer);
}

namespace {

// Marks the events the test script puts into the queue, so that the scripted mode can tell
// them from whatever the desktop sends.
constexpr Uint8 kScriptedDevice = 0xA5;
constexpr double kFramePeriod = 1.0 / 60.0;

struct Device {
    int width = 0;   // the portrait surface; the landscape picture is height x width
    int height = 0;
    int windowScale = 2;      // the window's own scale, kept for coming back from the full screen
    int bpp = 0;              // the game's video mode request, for every change of the window
    Uint32 flags = 0;
    bool fullscreen = false;
    bool softwarePresent = false;  // wanted, where the window allows it
    standin::Letterbox view;       // where the picture sits in the window as it is now
    bool fingerDown = false;       // a press on the picture, not yet released
    standin::ToggleKeys keys;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int frame = 0;            // buffer swaps so far
    double nextSwap = 0;      // when the next frame is due, on the monotonic clock
    size_t scriptPos = 0;
};

Device g_device;
standin::SoftwarePresent g_softwarePresent;

int ScaleSetting() {
    const char* text = std::getenv("QUORVANE_SCALE");
    if (!text || !text[0]) return 2;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 1 || n > 8) {
        std::fprintf(stderr, "quorvane: QUORVANE_SCALE must be a whole number from 1 to 8\n");
        return 2;
    }
    return int(n);
}

// The second line tells a player on a first run what to do about it.
[[noreturn]] void FailDisplay(const char* what, const char* advice) {
    std::fprintf(stderr, "quorvane: cannot open the game's window: %s\n", what);
    std::fprintf(stderr, "quorvane: %s\n", advice);
    std::exit(1);
}

constexpr const char* kNeedDisplay =
    "a display is needed: start the game from a desktop session, where DISPLAY names it "
    "(a text console or ssh without -X has none)";
constexpr const char* kNeedOpenGl =
    "the game needs OpenGL with framebuffer objects: install the graphics card's driver, or "
    "Mesa's (libgl1-mesa-dri) to draw in software";

bool CreateSurface(Device& d) {
    glGenTextures(1, &d.colour);
    glBindTexture(GL_TEXTURE_2D, d.colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, d.width, d.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenRenderbuffers(1, &d.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, d.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, d.width, d.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &d.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d.depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, d.width, d.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return complete;
}

// Draws the surface into the window: the surface's top edge becomes the window's right edge,
// so a landscape picture drawn on the phone held sideways stands upright.
void Present(const Device& d) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    const standin::Letterbox& v = d.view;
    glOrtho(0, v.windowWidth, v.windowHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, v.windowWidth, v.windowHeight);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (v.pictureWidth != v.windowWidth || v.pictureHeight != v.windowHeight) {
        // The bars: each of the two buffers must be cleared, so every frame.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, d.colour);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1, 1, 1, 1);
    const float x0 = float(v.left), y0 = float(v.top);
    const float x1 = float(v.left + v.pictureWidth), y1 = float(v.top + v.pictureHeight);
    glBegin(GL_QUADS);
    glTexCoord2f(1, 1); glVertex2f(x0, y0);
    glTexCoord2f(1, 0); glVertex2f(x1, y0);
    glTexCoord2f(0, 0); glVertex2f(x1, y1);
    glTexCoord2f(0, 1); glVertex2f(x0, y1);
    glEnd();

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

// Saves the surface as the player sees it: landscape, one surface pixel per picture pixel.
void SaveFrame(const Device& d, const std::string& path) {
    std::vector<uint8_t> pixels(size_t(d.width) * size_t(d.height) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));

    const int lw = d.height, lh = d.width;
    std::vector<uint8_t> rgb(size_t(lw) * size_t(lh) * 3);
    for (int ly = 0; ly < lh; ++ly) {
        for (int lx = 0; lx < lw; ++lx) {
            // Landscape (lx, ly) is surface column width-1-ly, row height-1-lx counted from
            // the bottom, as GL stores it.
            const uint8_t* p = &pixels[(size_t(d.height - 1 - lx) * size_t(d.width) +
                                        size_t(d.width - 1 - ly)) * 4];
            uint8_t* q = &rgb[(size_t(ly) * size_t(lw) + size_t(lx)) * 3];
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
        }
    }
    if (!standin::WritePng(path, rgb.data(), lw, lh)) {
        std::fprintf(stderr, "quorvane: cannot write the frame %s\n", path.c_str());
    }
}

void PushScripted(const Device& d, const standin::ScriptEntry& entry) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    // Scripted positions are landscape pixels; they enter as window pixels, the way the
    // desktop's own events do, and are converted with them.
    const standin::Letterbox& v = d.view;
    Uint16 wx = Uint16(v.left + entry.x * v.scale), wy = Uint16(v.top + entry.y * v.scale);
    switch (entry.action) {
        case standin::ScriptAction::Press:
        case standin::ScriptAction::Release:
            event.type = entry.action == standin::ScriptAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.which = kScriptedDevice;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = entry.action == standin::ScriptAction::Press ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = wx;
            event.button.y = wy;
            break;
        case standin::ScriptAction::Drag:
            event.type = SDL_MOUSEMOTION;
            event.motion.which = kScriptedDevice;
            event.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
            event.motion.x = wx;
            event.motion.y = wy;
            break;
        case standin::ScriptAction::Back:
            event.type = SDL_KEYDOWN;
            event.key.which = kScriptedDevice;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = SDLK_ESCAPE;
            break;
        case standin::ScriptAction::Quit:
            event.type = SDL_QUIT;
            break;
        case standin::ScriptAction::Shot:
            return;
        case standin::ScriptAction::Clock:
            standin::StepFixedClock(entry.clockMicros);
            return;
    }
    SDL_PushEvent(&event);
}

void SleepUntil(double seconds) {
    timespec ts;
    ts.tv_sec = time_t(seconds);
    ts.tv_nsec = long((seconds - double(ts.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}

double MonotonicSeconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// On the phone the swap waits for the display. Here it waits the rest of the 1/60 s when the
// real swap came back sooner; a frame that ran late starts the count afresh rather than
// hurrying the next ones.
void KeepPace(Device& d) {
    double now = MonotonicSeconds();
    if (d.nextSwap == 0 || now > d.nextSwap + kFramePeriod) {
        d.nextSwap = now + kFramePeriod;
        return;
    }
    if (now < d.nextSwap) SleepUntil(d.nextSwap);
    d.nextSwap += kFramePeriod;
}

// Window pixels to the surface's, whose x runs up the window and y along it; a point off the
// picture goes to the nearest pixel on its edge. True when the point lay on the picture.
bool WindowToSurface(const Device& d, Uint16& x, Uint16& y) {
    // While a button is held the pointer can leave the window, to the left or above: SDL 1.2's
    // unsigned coordinates then hold the negative values.
    int lx = 0, ly = 0;
    const bool inside = standin::WindowToLandscape(d.view, Sint16(x), Sint16(y), lx, ly);
    x = Uint16(d.width - ly);
    y = Uint16(lx);
    return inside;
}

// The full screen keeps the desktop's own size: no change of the monitor's mode, and room
// for the largest picture.
void DesktopSize(int& width, int& height) {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    width = info ? info->current_w : 0;
    height = info ? info->current_h : 0;
}

bool SetWindow(Device& d, bool fullscreen) {
    const int landscapeWidth = d.height, landscapeHeight = d.width;
    int width = landscapeWidth * d.windowScale, height = landscapeHeight * d.windowScale;
    Uint32 flags = d.flags | SDL_OPENGL;
    if (fullscreen) {
        DesktopSize(width, height);
        flags |= SDL_FULLSCREEN;
    }
    SDL_Surface* window = __real_SDL_SetVideoMode(width, height, d.bpp, flags);
    if (!window) {
        std::fprintf(stderr, "quorvane: cannot change the game's window: %s\n", SDL_GetError());
        return false;
    }
    d.fullscreen = fullscreen;
    d.view = fullscreen ? standin::FitLetterbox(landscapeWidth, landscapeHeight, window->w, window->h)
                        : standin::ExactLetterbox(landscapeWidth, landscapeHeight, d.windowScale);
    // The library holds the pointer inside a full-screen window and keeps holding it after;
    // a window among others must let it go.
    if (!fullscreen) SDL_WM_GrabInput(SDL_GRAB_OFF);
    return true;
}

// The window and the full screen share one window and one OpenGL context, so the game's
// textures and the device surface stay as they are (checked below, since a library that
// made a new context would leave the game drawing with names that mean nothing).
void ToggleFullscreen(Device& d) {
    if (!d.fullscreen) {
        int width = 0, height = 0;
        DesktopSize(width, height);
        if (standin::FitLetterbox(d.height, d.width, width, height).scale < 1) {
            std::fprintf(stderr, "quorvane: the screen (%d x %d) is smaller than the game's picture\n",
                         width, height);
            return;
        }
    }
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const bool was = d.fullscreen;
    if (!SetWindow(d, !was) && !SetWindow(d, was)) FailDisplay(SDL_GetError(), kNeedDisplay);
    if (!glIsTexture(d.colour)) {
        FailDisplay("the OpenGL context did not survive the change of window", kNeedOpenGl);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (d.softwarePresent) g_softwarePresent.Start(d.width, d.height, d.view);
}

// True when the event should reach the game, after rewriting it in the phone's terms.
bool Translate(Device& d, SDL_Event& event) {
    const bool scripted = standin::TestMode::Get().Scripted();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (scripted && event.button.which != kScriptedDevice) return false;
            // The finger is the left button; the others, the wheel among them, touch nothing.
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The bars are the phone's bezel: a press there touches nothing, and so neither
            // does its release. A finger already on the picture stays on its edge.
            if (!down && !d.fingerDown) return false;
            const bool onPicture = WindowToSurface(d, event.button.x, event.button.y);
            if (down && !onPicture) return false;
            d.fingerDown = down;
            event.button.which = 0;
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (scripted && event.motion.which != kScriptedDevice) return false;
            // The phone only reports a finger that touches the screen.
            if (!(event.motion.state & SDL_BUTTON(SDL_BUTTON_LEFT)) || !d.fingerDown) return false;
            WindowToSurface(d, event.motion.x, event.motion.y);
            Sint16 xrel = event.motion.xrel, yrel = event.motion.yrel;
            event.motion.xrel = Sint16(-yrel / d.view.scale);
            event.motion.yrel = Sint16(xrel / d.view.scale);
            event.motion.which = 0;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The stand-in's own keys work in every mode: they change only how the picture
            // is shown, never what the game sees.
            switch (d.keys.Take(event.type == SDL_KEYDOWN, event.key.keysym.sym, event.key.keysym.mod)) {
                case standin::ToggleKeys::Verdict::Toggle: ToggleFullscreen(d); return false;
                case standin::ToggleKeys::Verdict::Swallow: return false;
                case standin::ToggleKeys::Verdict::Game: break;
            }
            if (scripted && event.key.which != kScriptedDevice) return false;
            event.key.which = 0;
            return true;
        case SDL_ACTIVEEVENT:
            if (scripted) return false;
            // Switching to another window is the phone's deactivation.
            if (event.active.gain == 0 && (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE))) {
                event.active.state = SDL_APPACTIVE;
            }
            return true;
        default:
            return true;
    }
}

}  // namespace

namespace standin {

void TraceInput(int type, float x, float y) {
    TestMode::Get().Trace(g_device.frame, type, x, y, g_device.width);
}

int WindowScale() { return g_device.view.scale; }

}  // namespace standin

int __wrap_SDL_Init(Uint32 flags) {
    // sdl12-compat's own scaling would move framebuffer 0 away from the window, where the
    // present below draws; the window must show in every way the game can be started.
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 1);
    // Without a graphics card Mesa draws in software with a thread per processor it sees
    // (often more than the process may use). For the phone's small surface the hand-offs
    // cost more than they draw: one drawing thread beside the game's keeps it well under a
    // core. A player's own choice stands; other drivers ignore the setting.
    setenv("LP_NUM_THREADS", "1", 0);
    standin::TestMode::Get();
    const int result = __real_SDL_Init(flags);
    // Without a display SDL would go on with a driver that shows nothing; only a driver the
    // player names may do that.
    if (flags & SDL_INIT_VIDEO) {
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        char name[32] = {};
        // When the library cannot name the driver (another subsystem, audio, failed to start),
        // setting the video mode decides, as it always did.
        const char* driver = SDL_VideoDriverName(name, sizeof name);
        if (const char* reason = standin::NoDisplayReason(chosen && chosen[0], driver)) {
            FailDisplay(reason, kNeedDisplay);
        }
    }
    return result;
}

int __wrap_SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    // The desktop's compatibility profile runs the OpenGL ES 1.1 calls as they are.
    if (int(attr) == PDL_GL_CONTEXT_MAJOR_VERSION) return 0;
    return __real_SDL_GL_SetAttribute(attr, value);
}

SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    Device& d = g_device;
    d.width = width;
    d.height = height;
    d.windowScale = ScaleSetting();
    d.bpp = bpp;
    d.flags = flags & ~Uint32(SDL_FULLSCREEN);
    d.fullscreen = false;
    d.view = standin::ExactLetterbox(height, width, d.windowScale);
    __real_SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Surface* window = __real_SDL_SetVideoMode(d.view.windowWidth, d.view.windowHeight, bpp, d.flags | SDL_OPENGL);
    if (!window) FailDisplay(SDL_GetError(), kNeedDisplay);
    if (!glGetString(GL_VERSION)) FailDisplay("no OpenGL context", kNeedOpenGl);
    standin::KeepGraphicsDriverLoaded();
    SDL_WM_SetCaption("Quorvane Lite", "Quorvane Lite");
    if (!CreateSurface(d)) FailDisplay("OpenGL cannot draw into an offscreen surface", kNeedOpenGl);
    // The test setting keeps the present a graphics card would use, so that tests see it too.
    const char* glPresent = std::getenv("QUORVANE_TEST_GL_PRESENT");
    d.softwarePresent = !(glPresent && glPresent[0] == '1');
    if (d.softwarePresent) g_softwarePresent.Start(d.width, d.height, d.view);
    return window;
}

void __wrap_glBindFramebufferOES(GLenum target, GLuint framebuffer) {
    __real_glBindFramebufferOES(target, framebuffer == 0 ? g_device.framebuffer : framebuffer);
}

void __wrap_SDL_GL_SwapBuffers(void) {
    Device& d = g_device;
    standin::TestMode& mode = standin::TestMode::Get();
    ++d.frame;
    const std::vector<standin::ScriptEntry>& script = mode.Script();
    for (size_t i = d.scriptPos; i < script.size() && script[i].frame == d.frame; ++i) {
        if (script[i].action == standin::ScriptAction::Shot) SaveFrame(d, script[i].file);
    }
    if (g_softwarePresent.Active()) {
        g_softwarePresent.Present(d.framebuffer);
    } else {
        if (d.framebuffer) Present(d);
        __real_SDL_GL_SwapBuffers();
    }
    mode.CountFrame();
    bool held = false;
    if (standin::FixedClockActive()) {
        standin::AdvanceFixedClock();
    } else {
        KeepPace(d);
        held = standin::UpdateClockHold();
    }
    mode.WriteStatus(d.frame, held);
    while (d.scriptPos < script.size() && script[d.scriptPos].frame <= d.frame) {
        if (script[d.scriptPos].frame == d.frame) PushScripted(d, script[d.scriptPos]);
        ++d.scriptPos;
    }
}

int __wrap_SDL_PollEvent(SDL_Event* event) {
    if (!event) return __real_SDL_PollEvent(nullptr);
    while (__real_SDL_PollEvent(event)) {
        if (Translate(g_device, *event)) return 1;
    }
    return 0;
}
