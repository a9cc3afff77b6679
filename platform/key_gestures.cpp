#include "platform/key_gestures.h"

#include <SDL/SDL_keysym.h>

namespace standin {
namespace {

// A swipe travels further than the game's 100 pixels in two moves. It starts in the sky on
// the side it leaves, a third of the way down: in every menu and panel that is clear of the
// buttons a press would hit, and on the upgrade screen it is on the cards, which it turns.
constexpr int kSwipeTravel = 120;
constexpr double kSwipeStartHeight = 0.34;
constexpr double kSwipeStartSide = 0.2;

enum class Meaning { None, TurnLeft, TurnRight, AboutFace, DoubleTap, Deactivate, Quit };

Meaning MeaningOf(int symbol, int modifiers) {
    const bool ctrl = modifiers & KMOD_CTRL;
    const bool other = modifiers & (KMOD_ALT | KMOD_META);
    if (symbol == SDLK_q && ctrl && !other) return Meaning::Quit;
    // With Ctrl or Alt a key is some other program's shortcut, not a move in the game.
    if (ctrl || other) return Meaning::None;
    switch (symbol) {
        case SDLK_LEFT:
        case SDLK_a: return Meaning::TurnLeft;
        case SDLK_RIGHT:
        case SDLK_d: return Meaning::TurnRight;
        case SDLK_DOWN:
        case SDLK_s: return Meaning::AboutFace;
        case SDLK_SPACE: return Meaning::DoubleTap;
        case SDLK_p:
        case SDLK_PAUSE: return Meaning::Deactivate;
        default: return Meaning::None;
    }
}

}  // namespace

void KeyGestures::SetLandscape(int width, int height) {
    width_ = width;
    height_ = height;
}

void KeyGestures::PointerAt(int x, int y) {
    pointerKnown_ = true;
    pointerX_ = x;
    pointerY_ = y;
}

void KeyGestures::PointerGone() { pointerKnown_ = false; }

bool KeyGestures::Schedule(int frame, const Scheduled* steps, int n) {
    if (count_ + n > int(queue_.size())) return false;
    const int start = lastFrame_ >= frame ? lastFrame_ + 1 : frame;
    for (int i = 0; i < n; ++i) {
        Scheduled s = steps[i];
        s.frame += start;
        lastFrame_ = s.frame;
        queue_[size_t((head_ + count_) % int(queue_.size()))] = s;
        ++count_;
    }
    return true;
}

void KeyGestures::Swipe(int frame, int fromX, int fromY, int dx, int dy) {
    using K = Touch::Kind;
    const Scheduled steps[] = {
        {0, {K::Press, fromX, fromY}},
        {1, {K::Drag, fromX + dx / 2, fromY + dy / 2}},
        {2, {K::Drag, fromX + dx, fromY + dy}},
        {3, {K::Release, fromX + dx, fromY + dy}},
    };
    Schedule(frame, steps, 4);
}

void KeyGestures::DoubleTapAt(int x, int y, int frame) {
    using K = Touch::Kind;
    // Both taps in one frame, so that no stalled frame can run the game's double-tap window
    // out between them; the second press is held over the next frame of play, when the
    // launcher fires.
    const Scheduled steps[] = {
        {0, {K::Press, x, y}},
        {0, {K::Release, x, y}},
        {0, {K::Press, x, y}},
        {2, {K::Release, x, y}},
    };
    Schedule(frame, steps, 4);
}

KeyGestures::Verdict KeyGestures::Key(bool down, int symbol, int modifiers, int frame, bool fingerDown) {
    if (symbol < 0 || size_t(symbol) >= held_.size()) return Verdict::Game;
    const size_t key = size_t(symbol);
    if (!down) {
        // The release of a key whose press was the stand-in's is the stand-in's too, whatever
        // modifiers were let go first.
        const bool mine = ours_[key];
        held_[key] = ours_[key] = false;
        return mine ? Verdict::Swallow : Verdict::Game;
    }
    const bool repeat = held_[key];
    held_[key] = true;
    if (repeat) return Verdict::Swallow;
    const Meaning meaning = MeaningOf(symbol, modifiers);
    if (meaning == Meaning::None) return Verdict::Game;
    ours_[key] = true;
    const int leftX = int(width_ * kSwipeStartSide), rightX = width_ - leftX;
    const int startY = int(height_ * kSwipeStartHeight);
    switch (meaning) {
        case Meaning::Quit: return Verdict::Quit;
        case Meaning::Deactivate: return Verdict::Deactivate;
        case Meaning::TurnLeft:
            if (fingerDown) return Verdict::Swallow;
            Swipe(frame, leftX, startY, kSwipeTravel, 0);
            return Verdict::Gesture;
        case Meaning::TurnRight:
            if (fingerDown) return Verdict::Swallow;
            Swipe(frame, rightX, startY, -kSwipeTravel, 0);
            return Verdict::Gesture;
        case Meaning::AboutFace:
            if (fingerDown) return Verdict::Swallow;
            Swipe(frame, leftX, startY, 0, kSwipeTravel);
            return Verdict::Gesture;
        case Meaning::DoubleTap:
            if (fingerDown || !pointerKnown_) return Verdict::Swallow;
            DoubleTapAt(pointerX_, pointerY_, frame);
            return Verdict::Gesture;
        case Meaning::None: break;
    }
    return Verdict::Game;
}

bool KeyGestures::Next(int frame, Touch& touch) {
    if (count_ == 0 || queue_[size_t(head_)].frame > frame) return false;
    touch = queue_[size_t(head_)].touch;
    head_ = (head_ + 1) % int(queue_.size());
    --count_;
    return true;
}

}  // namespace standin
