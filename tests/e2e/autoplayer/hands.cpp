/*
 * Gestures are broken into single steps on a queue, and each call of the per-frame method takes
 * one step off the front. That step is first written to the script, if one is set, then goes
 * either to the sink or, converted to window coordinates, to SDL's event queue. Gestures queued
 * back to back therefore play in order, one step a frame, and never overlap.
 */
#include "hands.h"

#include "platform/standin.h"

#include <SDL/SDL.h>

#include <cmath>
#include <cstring>

void Hands::Add(Kind kind, float x, float y) {
    steps_.push_back(Step{kind, int(std::lround(x)), int(std::lround(y))});
}

void Hands::Tap(float x, float y) {
    Add(Kind::Press, x, y);
    Add(Kind::Release, x, y);
}

void Hands::DoubleTap(float x, float y) {
    Tap(x, y);
    // With the pause, the presses fall three frames apart: press on frame 1, release on 2, nothing
    // on 3, press on 4, release on 5.
    Add(Kind::Wait, 0, 0);
    Tap(x, y);
}

void Hands::Swipe(float x0, float y0, float x1, float y1) {
    Add(Kind::Press, x0, y0);
    Add(Kind::Drag, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
    Add(Kind::Drag, x1, y1);
    Add(Kind::Release, x1, y1);
}

void Hands::Wait(int frames) {
    for (int i = 0; i < frames; ++i) Add(Kind::Wait, 0, 0);
}

void Hands::Back() { Add(Kind::Back, 0, 0); }

void Hands::Quit() { Add(Kind::Quit, 0, 0); }

// Written at once, while events are written only as they are played, so a remark made just after
// queuing a gesture still stands above that gesture's lines.
void Hands::Remark(const char* text) {
    if (scriptOut_) std::fprintf(scriptOut_, "# %s\n", text);
}

// A negative x marks an action without a position, so back and quit are written without
// coordinates.
void Hands::Record(const char* action, int x, int y) {
    if (!scriptOut_ || !pass_) return;
    if (x < 0) std::fprintf(scriptOut_, "%lld  %s\n", static_cast<long long>(*pass_), action);
    else std::fprintf(scriptOut_, "%lld  %s %d %d\n", static_cast<long long>(*pass_), action, x, y);
}

void Hands::Frame() {
    if (steps_.empty()) return;
    // Copied, because the pop destroys the queue's own element.
    const Step step = steps_.front();
    steps_.pop_front();
    switch (step.kind) {
        case Kind::Press: Record("press", step.x, step.y); break;
        case Kind::Drag: Record("drag", step.x, step.y); break;
        case Kind::Release: Record("release", step.x, step.y); break;
        case Kind::Back: Record("back", -1, -1); break;
        case Kind::Quit: Record("quit", -1, -1); break;
        // A wait uses up its frame but leaves no line in the script; the gap shows in the next
        // event's pass number.
        case Kind::Wait: break;
    }
    if (sink_) {
        switch (step.kind) {
            case Kind::Press: sink_(Touch::Press, step.x, step.y, sinkContext_); break;
            case Kind::Drag: sink_(Touch::Drag, step.x, step.y, sinkContext_); break;
            case Kind::Release: sink_(Touch::Release, step.x, step.y, sinkContext_); break;
            case Kind::Back: sink_(Touch::Back, 0, 0, sinkContext_); break;
            case Kind::Quit: sink_(Touch::Quit, 0, 0, sinkContext_); break;
            case Kind::Wait: break;
        }
        return;
    }

    SDL_Event event;
    // Each case fills in only some of the fields; the rest must read as zero.
    std::memset(&event, 0, sizeof event);
    // Landscape pixels to the window's, as the mouse reports them: the stand-in turns them
    // back, as it does for a player's clicks.
    int x = 0, y = 0;
    standin::LandscapeToWindow(step.x, step.y, x, y);
    const Uint16 wx = Uint16(x), wy = Uint16(y);
    switch (step.kind) {
        case Kind::Press:
        case Kind::Release:
            event.type = step.kind == Kind::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = step.kind == Kind::Press ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = wx;
            event.button.y = wy;
            break;
        case Kind::Drag:
            event.type = SDL_MOUSEMOTION;
            event.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
            event.motion.x = wx;
            event.motion.y = wy;
            break;
        case Kind::Back:
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = SDLK_ESCAPE;
            break;
        case Kind::Quit:
            event.type = SDL_QUIT;
            break;
        case Kind::Wait:
            return;
    }
    SDL_PushEvent(&event);
}
