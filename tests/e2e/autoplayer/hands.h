// The automatic player's hands: touches on the landscape screen, queued as gestures and put one
// event per frame into the platform's event queue as the window's own mouse events, so that the
// stand-in and the frame loop take them exactly as they take a player's finger. The headless
// lab has no window: it takes the events from a sink instead.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>

class Hands {
public:
    // A press, and its release on the next frame.
    void Tap(float x, float y);
    // Two taps at the same place, a few frames apart: well inside the game's double-tap window.
    void DoubleTap(float x, float y);
    // A press at the start, drags to the middle and the end, then the release there.
    void Swipe(float x0, float y0, float x1, float y1);
    // Nothing for that many frames: a gesture that must wait for the screen to answer.
    void Wait(int frames);
    // The phone's back gesture (Escape on the desktop).
    void Back();
    // The platform's quit event: the program ends after this frame.
    void Quit();

    // What reaches the sink: a touch in landscape pixels, the back gesture or the quit event.
    enum class Touch { Press, Drag, Release, Back, Quit };
    using Sink = void (*)(Touch touch, int x, int y, void* context);
    // Writes every event as a line of the test mode's script ("FRAME press X Y"), the frame
    // being the main loop's pass in which it is handled (*pass); null: nothing.
    void SetScriptOut(std::FILE* out, const int64_t* pass) {
        scriptOut_ = out;
        pass_ = pass;
    }
    // A comment line in that script.
    void Remark(const char* text);

    // From now on the events go to the sink, not to the platform's queue.
    void SetSink(Sink sink, void* context) {
        sink_ = sink;
        sinkContext_ = context;
    }

    // Gestures are still queued.
    bool Busy() const { return !steps_.empty(); }
    // Once per frame: puts the next event into the queue, where this frame's event pass finds it.
    void Frame();

private:
    enum class Kind { Press, Drag, Release, Back, Quit, Wait };
    struct Step {
        Kind kind;
        int x;
        int y;
    };
    void Add(Kind kind, float x, float y);

    std::deque<Step> steps_;
    void Record(const char* action, int x, int y);

    std::FILE* scriptOut_ = nullptr;
    const int64_t* pass_ = nullptr;
    Sink sink_ = nullptr;
    void* sinkContext_ = nullptr;
};
