// The phone's display on a desktop: the game draws into a portrait surface of the phone's size
// (an offscreen framebuffer that stands for framebuffer 0, see sharp_surface.h) and every
// buffer swap shows it turned into a landscape window, as the phone held sideways, at any size
// the player gives the window (window.cpp, present.cpp). The swap also keeps the display's
// 60 Hz pace, and the event queue speaks the phone's language (input.cpp).
#include "platform/device.h"
#include "platform/display_check.h"
#include "platform/gles.h"
#include "platform/keep_driver.h"
#include "platform/pdl.h"
#include "platform/png_writer.h"
#include "platform/sharp_surface.h"
#include "platform/software_present.h"
#include "platform/standin.h"
#include "platform/test_mode.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern "C" {
int __real_SDL_Init(Uint32 flags);
int __real_SDL_GL_SetAttribute(SDL_GLattr attr, int value);
SDL_Surface* __real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
int __real_SDL_PollEvent(SDL_Event* event);
void __real_glBindFramebufferOES(GLenum target, GLuint framebuffer);

int __wrap_SDL_Init(Uint32 flags);
int __wrap_SDL_GL_SetAttribute(SDL_GLattr attr, int value);
SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
void __wrap_SDL_GL_SwapBuffers(void);
int __wrap_SDL_PollEvent(SDL_Event* event);
void __wrap_glBindFramebufferOES(GLenum target, GLuint framebuffer);
}

namespace standin {

const char* const kNeedDisplay =
    "a display is needed: start the game from a desktop session, where DISPLAY names it "
    "(a text console or ssh without -X has none)";
const char* const kNeedOpenGl =
    "the game needs OpenGL with framebuffer objects: install the graphics card's driver, or "
    "Mesa's (libgl1-mesa-dri) to draw in software";

void FailDisplay(const char* what, const char* advice) {
    std::fprintf(stderr, "quorvane: cannot open the game's window: %s\n", what);
    std::fprintf(stderr, "quorvane: %s\n", advice);
    std::exit(1);
}

Device& TheDevice() {
    static Device device;
    return device;
}

int LandscapeWidth(const Device& d) { return d.height; }
int LandscapeHeight(const Device& d) { return d.width; }

void TraceInput(int type, float x, float y) {
    const Device& d = TheDevice();
    TestMode::Get().Trace(d.frame, type, x, y, d.width);
}

void LandscapeToWindow(int lx, int ly, int& wx, int& wy) {
    LandscapeToWindow(TheDevice().view, lx, ly, wx, wy);
}

}  // namespace standin

namespace {

using standin::Device;

constexpr double kFramePeriod = 1.0 / 60.0;
// Marks the events the test script puts into the queue (input.cpp lets only these through).
constexpr Uint8 kScriptedDevice = 0xA5;

// QUORVANE_SHARP=1 or 0, or by the renderer: on with a graphics card; drawing in software,
// where a surface of the window's resolution costs several times the phone's, off.
bool SharpWanted() {
    const char* text = std::getenv("QUORVANE_SHARP");
    if (text && text[0] == '1' && !text[1]) return true;
    if (text && text[0] == '0' && !text[1]) return false;
    if (text && text[0]) std::fprintf(stderr, "quorvane: QUORVANE_SHARP must be 0 or 1\n");
    return !standin::DrawsInSoftware();
}

// Saves the surface as the player sees it: landscape, one surface pixel per picture pixel.
void SaveFrame(const Device& d, const std::string& path) {
    std::vector<uint8_t> pixels(size_t(d.width) * size_t(d.height) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, standin::TheDeviceSurface().Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));

    if (!standin::WriteSurfaceAsLandscape(path, pixels.data(), d.width, d.height)) {
        std::fprintf(stderr, "quorvane: cannot write the frame %s\n", path.c_str());
    }
}

void PushScripted(const Device& d, const standin::ScriptEntry& entry) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    // Scripted positions are landscape pixels; they enter as window pixels, the way the
    // desktop's own events do, and are converted with them.
    int x = 0, y = 0;
    standin::LandscapeToWindow(d.view, entry.x, entry.y, x, y);
    const Uint16 wx = Uint16(x), wy = Uint16(y);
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

}  // namespace

int __wrap_SDL_Init(Uint32 flags) {
    // sdl12-compat's own scaling would move framebuffer 0 away from the window, where the
    // present draws; the window must show in every way the game can be started.
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 1);
    // Without a graphics card Mesa draws in software with a thread per processor it sees
    // (often more than the process may use). For the phone's small surface the hand-offs
    // cost more than they draw: one drawing thread beside the game's keeps it well under a
    // core. A sharp surface asked for is as large as the window and is shared out. A
    // player's own choice stands; other drivers ignore the setting.
    const char* sharp = std::getenv("QUORVANE_SHARP");
    if (!(sharp && sharp[0] == '1')) setenv("LP_NUM_THREADS", "1", 0);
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
            standin::FailDisplay(reason, standin::kNeedDisplay);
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
    Device& d = standin::TheDevice();
    d.width = width;
    d.height = height;
    d.bpp = bpp;
    d.flags = flags & ~Uint32(SDL_FULLSCREEN | SDL_RESIZABLE);
    d.fullscreen = false;
    const int scale = standin::FirstWindowScale(height, width);
    __real_SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Surface* window = __real_SDL_SetVideoMode(height * scale, width * scale, bpp,
                                                  d.flags | SDL_OPENGL | SDL_RESIZABLE);
    if (!window) standin::FailDisplay(SDL_GetError(), standin::kNeedDisplay);
    if (!glGetString(GL_VERSION)) standin::FailDisplay("no OpenGL context", standin::kNeedOpenGl);
    standin::KeepGraphicsDriverLoaded();
    SDL_WM_SetCaption("Quorvane Lite", "Quorvane Lite");
    if (!standin::TheDeviceSurface().Create(width, height)) {
        standin::FailDisplay("OpenGL cannot draw into an offscreen surface", standin::kNeedOpenGl);
    }
    // The test setting keeps the present a graphics card would use, so that tests see it too.
    const char* glPresent = std::getenv("QUORVANE_TEST_GL_PRESENT");
    d.softwarePresent = standin::DrawsInSoftware() && !(glPresent && glPresent[0] == '1');
    d.sharp = SharpWanted();
    d.windowWidth = window->w;
    d.windowHeight = window->h;
    standin::ApplyLayout(d, window->w, window->h);
    return window;
}

void __wrap_glBindFramebufferOES(GLenum target, GLuint framebuffer) {
    __real_glBindFramebufferOES(target, framebuffer == 0 ? standin::TheDeviceSurface().Framebuffer() : framebuffer);
}

void __wrap_SDL_GL_SwapBuffers(void) {
    Device& d = standin::TheDevice();
    standin::TestMode& mode = standin::TestMode::Get();
    ++d.frame;
    const std::vector<standin::ScriptEntry>& script = mode.Script();
    for (size_t i = d.scriptPos; i < script.size() && script[i].frame == d.frame; ++i) {
        if (script[i].action == standin::ScriptAction::Shot) SaveFrame(d, script[i].file);
    }
    if (standin::TheDeviceSurface().Framebuffer()) standin::PresentFrame(d);
    mode.CountFrame();
    bool held = false;
    if (standin::FixedClockActive()) {
        standin::AdvanceFixedClock();
        if (mode.Paced(d.frame)) KeepPace(d);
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
    return standin::NextEvent(standin::TheDevice(), *event) ? 1 : 0;
}
