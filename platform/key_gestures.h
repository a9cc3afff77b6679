// The keyboard as the phone's own gestures. Every key the stand-in takes becomes something a
// phone could send the game, so that the game's rules stay the phone's:
//   Left / A, Right / D   a swipe across, a quarter turn that way
//   Down / S              a swipe down, the about-face
//   Space                 a double tap where the pointer rests (so is the right button)
//   P, Pause              the phone's deactivation (the pause menu during play)
//   Ctrl+Q                the quit event, as closing the window
// A key held down makes one gesture, however long it is held or repeated. Every other key
// (Escape, the phone's back gesture, among them) goes on to the game as it is.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace standin {

struct Touch {
    enum class Kind { Press, Drag, Release };
    Kind kind = Kind::Press;
    int x = 0;  // landscape pixels, from the top-left corner
    int y = 0;
};

class KeyGestures {
public:
    enum class Verdict {
        Game,        // not the stand-in's: it goes on to the game
        Swallow,     // the stand-in's, and nothing comes of it (a release, a repeat)
        Gesture,     // the stand-in's: its touches are queued
        Deactivate,  // send the phone's deactivation instead
        Quit,        // send the quit event instead
    };

    // The landscape picture's size, which places the swipes.
    void SetLandscape(int width, int height);

    // Where the pointer rests on the picture (landscape pixels), or that it is off it.
    void PointerAt(int x, int y);
    void PointerGone();
    bool PointerKnown() const { return pointerKnown_; }

    // A key press or release in the given frame. While the player's own finger is on the
    // screen (fingerDown) no gesture starts: the phone has the one touch.
    Verdict Key(bool down, int symbol, int modifiers, int frame, bool fingerDown);
    // The right button's press: a double tap at that point.
    void DoubleTapAt(int x, int y, int frame);
    // The window lost the keyboard: the releases of the keys held now may never come.
    void ForgetHeldKeys() {
        held_.reset();
        ours_.reset();
    }

    // The next touch due by this frame, taken off the queue.
    bool Next(int frame, Touch& touch);
    // A gesture's finger is on the screen or about to be: the player's own touches wait.
    bool Busy() const { return count_ > 0; }

private:
    struct Scheduled {
        int frame;
        Touch touch;
    };
    // Each step of a gesture goes in the frame after the last one queued, or in this one.
    bool Schedule(int frame, const Scheduled* steps, int n);
    void Swipe(int frame, int fromX, int fromY, int dx, int dy);

    int width_ = 480, height_ = 320;
    bool pointerKnown_ = false;
    int pointerX_ = 0, pointerY_ = 0;
    std::bitset<1024> held_;  // keys down now
    std::bitset<1024> ours_;  // ...whose press the stand-in took
    std::array<Scheduled, 64> queue_{};
    int head_ = 0, count_ = 0;
    int lastFrame_ = -1;
};

}  // namespace standin
