// The phone's display and events in a browser. The game draws into a portrait surface of the
// phone's size (a framebuffer object that stands for framebuffer 0); every buffer swap shows it
// on the page's canvas turned to landscape (runtime/present.js) and waits for the browser's
// next frame, which paces the loop at the display's rate as the phone's swap did. The events
// come from the page (runtime/input.js) already in the phone's terms: one finger, the back
// gesture, deactivation. The test mode's script, fixed clock, saved frames and trace are the
// desktop stand-in's own (platform/test_mode.h).
#include "platform/gles.h"
#include "platform/pdl.h"
#include "platform/png_writer.h"
#include "platform/standin.h"
#include "platform/test_mode.h"
#include "platform/web/device.h"

#include <SDL/SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
int __real_SDL_Init(Uint32 flags);
int __real_SDL_GL_SetAttribute(SDL_GLattr attr, int value);
SDL_Surface* __real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
int __real_SDL_PollEvent(SDL_Event* event);
void __real_SDL_Quit(void);

int __wrap_SDL_Init(Uint32 flags);
int __wrap_SDL_GL_SetAttribute(SDL_GLattr attr, int value);
SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
void __wrap_SDL_GL_SwapBuffers(void);
int __wrap_SDL_PollEvent(SDL_Event* event);
void __wrap_SDL_Quit(void);

// What the page sends (runtime/input.js), in landscape pixels of the game's picture.
EMSCRIPTEN_KEEPALIVE void quorvane_web_input(int kind, int x, int y);
EMSCRIPTEN_KEEPALIVE int quorvane_web_frame(void);
}

namespace {

// Kinds of quorvane_web_input.
enum InputKind { kPress = 1, kDrag = 2, kRelease = 4, kBack = 6, kDeactivate = 7 };

struct Device {
    int width = 0;  // the portrait surface; the landscape picture is height x width
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int frame = 0;  // buffer swaps so far
    size_t scriptPos = 0;
};

Device g_device;

// Events wait here between the page's handlers and the game's next event pass. A frame holds
// a few; the bound keeps a stalled tab from growing without end, and drops drags first.
constexpr size_t kQueueLimit = 1024;
std::vector<SDL_Event> g_queue;
size_t g_queueHead = 0;

void Enqueue(const SDL_Event& event) {
    if (g_queue.size() - g_queueHead >= kQueueLimit && event.type == SDL_MOUSEMOTION) return;
    if (g_queueHead > 0 && g_queueHead == g_queue.size()) {
        g_queue.clear();
        g_queueHead = 0;
    }
    g_queue.push_back(event);
}

// Landscape pixels to the surface's, as the phone reports a finger: x runs up the picture
// (320 at its top edge), y along it.
void ToSurface(const Device& d, int lx, int ly, int& x, int& y) {
    x = d.width - ly;
    y = lx;
}

SDL_Event MakeEvent(const Device& d, int kind, int lx, int ly) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    int x = 0, y = 0;
    ToSurface(d, lx, ly, x, y);
    switch (kind) {
        case kPress:
        case kRelease:
            event.type = kind == kPress ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = kind == kPress ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            break;
        case kDrag:
            event.type = SDL_MOUSEMOTION;
            event.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
            event.motion.x = x;
            event.motion.y = y;
            break;
        case kBack:
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = SDLK_ESCAPE;
            break;
        case kDeactivate:
            event.type = SDL_ACTIVEEVENT;
            event.active.gain = 0;
            event.active.state = SDL_APPACTIVE;
            break;
        default:
            event.type = 0;
            break;
    }
    return event;
}

bool CreateSurface(Device& d) {
    glGenTextures(1, &d.colour);
    glBindTexture(GL_TEXTURE_2D, d.colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, d.width, d.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenRenderbuffers(1, &d.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, d.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, d.width, d.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &d.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, d.width, d.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return complete;
}

// Saves the surface as the player sees it: landscape, one surface pixel per picture pixel.
void SaveFrame(const Device& d, const std::string& path) {
    std::vector<uint8_t> pixels(size_t(d.width) * size_t(d.height) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));

    if (!standin::WriteSurfaceAsLandscape(path, pixels.data(), d.width, d.height)) {
        std::fprintf(stderr, "quorvane: cannot write the frame %s\n", path.c_str());
    }
}

void PushScripted(const Device& d, const standin::ScriptEntry& entry) {
    switch (entry.action) {
        case standin::ScriptAction::Press: Enqueue(MakeEvent(d, kPress, entry.x, entry.y)); break;
        case standin::ScriptAction::Drag: Enqueue(MakeEvent(d, kDrag, entry.x, entry.y)); break;
        case standin::ScriptAction::Release: Enqueue(MakeEvent(d, kRelease, entry.x, entry.y)); break;
        case standin::ScriptAction::Back: Enqueue(MakeEvent(d, kBack, 0, 0)); break;
        case standin::ScriptAction::Quit: {
            SDL_Event event;
            std::memset(&event, 0, sizeof event);
            event.type = SDL_QUIT;
            Enqueue(event);
            break;
        }
        case standin::ScriptAction::Clock: standin::StepFixedClock(entry.clockMicros); break;
        case standin::ScriptAction::Shot: break;
    }
}

}  // namespace

EM_JS(void, web_video_mode, (int landscapeWidth, int landscapeHeight), {
    Module["quorvane"].videoMode(landscapeWidth, landscapeHeight);
});
EM_JS(void, web_present, (int texture, int framebuffer, int fixedClock), {
    Module["quorvane"].present(texture, framebuffer, fixedClock);
});
// The frame loop's pause between frames: the browser's next frame, or with the test mode's
// fixed clock only a turn of the page's event loop (the script's time does not pass by it).
EM_ASYNC_JS(void, web_wait_frame, (int fixedClock), {
    await Module["quorvane"].nextFrame(fixedClock);
});
EM_JS(void, web_ended, (), { Module["quorvane"].ended(); });

namespace standin {

void TraceInput(int type, float x, float y) {
    TestMode::Get().Trace(g_device.frame, type, x, y, g_device.width);
}


}  // namespace standin

void quorvane_web_input(int kind, int x, int y) {
    // A scripted run hears only its script, as on the desktop.
    if (standin::TestMode::Get().Scripted()) return;
    if (g_device.width == 0) return;
    Enqueue(MakeEvent(g_device, kind, x, y));
}

int quorvane_web_frame(void) { return g_device.frame; }

int __wrap_SDL_Init(Uint32 flags) {
    standin::TestMode::Get();
    return __real_SDL_Init(flags);
}

int __wrap_SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    // The browser's context is WebGL under OpenGL ES 1.1's emulation whatever is asked.
    if (int(attr) == PDL_GL_CONTEXT_MAJOR_VERSION) return 0;
    return __real_SDL_GL_SetAttribute(attr, value);
}

SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    Device& d = g_device;
    d.width = width;
    d.height = height;
    // emscripten's SDL makes the WebGL context on the page's canvas; the page then sizes the
    // canvas to the landscape picture and takes the input itself.
    SDL_Surface* screen = __real_SDL_SetVideoMode(height, width, bpp, flags | SDL_OPENGL);
    if (!screen) return nullptr;
    web_video_mode(height, width);
    if (!CreateSurface(d)) {
        std::fprintf(stderr, "quorvane: WebGL cannot draw into an offscreen surface\n");
        return nullptr;
    }
    return screen;
}

namespace web {

GLuint DeviceFramebuffer() { return g_device.framebuffer; }

}  // namespace web

void __wrap_SDL_GL_SwapBuffers(void) {
    Device& d = g_device;
    standin::TestMode& mode = standin::TestMode::Get();
    ++d.frame;
    const std::vector<standin::ScriptEntry>& script = mode.Script();
    for (size_t i = d.scriptPos; i < script.size() && script[i].frame == d.frame; ++i) {
        if (script[i].action == standin::ScriptAction::Shot) SaveFrame(d, script[i].file);
    }
    const bool fixed = standin::FixedClockActive();
    // The game draws into the device surface; it is bound again after the present.
    web_present(int(d.colour), int(d.framebuffer), fixed ? 1 : 0);
    mode.CountFrame();
    if (fixed) standin::AdvanceFixedClock();
    web_wait_frame(fixed ? 1 : 0);
    while (d.scriptPos < script.size() && script[d.scriptPos].frame <= d.frame) {
        if (script[d.scriptPos].frame == d.frame) PushScripted(d, script[d.scriptPos]);
        ++d.scriptPos;
    }
}

int __wrap_SDL_PollEvent(SDL_Event* event) {
    // emscripten's SDL hears nothing the game needs (the page takes the input); what it
    // queues is let go.
    SDL_Event ignored;
    while (__real_SDL_PollEvent(&ignored)) {
    }
    if (g_queueHead >= g_queue.size()) return 0;
    // Without a record to fill, the call only tells whether an event waits.
    if (!event) return 1;
    *event = g_queue[g_queueHead++];
    return 1;
}

void __wrap_SDL_Quit(void) {
    __real_SDL_Quit();
    web_ended();
}
