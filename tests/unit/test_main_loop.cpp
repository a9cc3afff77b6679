// The frame loop's start-up choices and its turning of platform events into the game's input.
#include "shell/game_foundation.h"
#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both input handlers append to the same list, so a test sees what was delivered and in which
// order, but not which handler received it.
class InputRecorder : public GameFoundation {
public:
    std::vector<InputEvent> events;
    int pauses = 0;

    void HandleGameInput(const InputEvent& e) override { events.push_back(e); }
    void HandleMenuInput(const InputEvent& e) override { events.push_back(e); }
    // Counts requests to pause and ignores requests to resume. Nothing is passed on to the base
    // class.
    void SetPaused(bool p) override {
        if (p) ++pauses;
    }
};

// SDL_Event is a union, so the position has to go into the member that belongs to the event type:
// motion for a move, button for a press or release.
SDL_Event Mouse(Uint8 type, Uint16 x, Uint16 y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

SDL_Event Key(Uint8 type, int sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLKey(sym);
    return e;
}

// The state is a mask of SDL_APP bits saying what changed; a gain of 0 means it was lost and 1
// that it was regained.
SDL_Event Active(Uint8 state, Uint8 gain) {
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.state = state;
    e.active.gain = gain;
    return e;
}

// The class turns on the height: 480 gives 10 and 479 gives 5 at the same width. With
// PDL_EFALLBACK the 0 x 0 metrics are not used and the choice is 480 x 320.
TEST(ChooseVideoMode, ScreenClassAndFallbacks) {
    struct Case {
        PDL_Err result;
        int w, h;
        bool fail;
        int width, height, screenClass;
    } cases[] = {
        {PDL_NOERROR, 320, 480, false, 320, 480, 10},
        {PDL_NOERROR, 320, 479, false, 320, 479, 5},
        {PDL_NOERROR, 320, 400, false, 320, 400, 5},
        {PDL_NOERROR, 480, 800, false, 480, 800, 10},
        {PDL_EFALLBACK, 0, 0, false, 480, 320, 10},
        {PDL_ESTARTUP, 320, 480, true, 0, 0, 10},
    };
    for (const Case& c : cases) {
        PDL_ScreenMetrics m{};
        m.horizontalPixels = c.w;
        m.verticalPixels = c.h;
        VideoModeChoice v = ChooseVideoMode(c.result, m);
        EXPECT_EQ(v.fail, c.fail);
        // A failed choice has no size to compare, so the last row's 0, 0 and 10 are placeholders.
        if (c.fail) continue;
        EXPECT_EQ(v.width, c.width);
        EXPECT_EQ(v.height, c.height);
        EXPECT_EQ(v.screenClass, c.screenClass) << c.w << "x" << c.h;
    }
}

TEST(PlatformEvents, TouchesAreDeliveredOnlyWhilePressed) {
    InputRecorder app;
    FrameLoopState state;
    const SDL_Event sequence[] = {
        Mouse(SDL_MOUSEMOTION, 5, 6),  // before any press: logged only
        Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEMOTION, 11, 21),
        Mouse(SDL_MOUSEMOTION, 12, 22),     Mouse(SDL_MOUSEBUTTONUP, 13, 23),
        Mouse(SDL_MOUSEMOTION, 14, 24),  // after the release: logged only
    };
    // One state is carried through the whole sequence, because the press has to be remembered for
    // the later moves to count. Six events go in and four come out.
    for (const SDL_Event& e : sequence) HandlePlatformEvent(app, e, state);
    struct Expected {
        float x, y;
        int type;
    } expected[] = {{10, 20, 1}, {11, 21, 2}, {12, 22, 2}, {13, 23, 4}};
    // This must stop the test on a mismatch, since the loop below indexes four events.
    ASSERT_EQ(app.events.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(app.events[i].x, expected[i].x);
        EXPECT_EQ(app.events[i].y, expected[i].y);
        EXPECT_EQ(app.events[i].type, expected[i].type);
    }
    EXPECT_FALSE(state.pressed);
}

TEST(PlatformEvents, BackGestureIsKeyDown27AtTheOrigin) {
    InputRecorder app;
    FrameLoopState state;
    // The press leaves a position other than the origin behind, so a back event that reused the
    // last touch would show up as (100, 200).
    HandlePlatformEvent(app, Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), state);
    HandlePlatformEvent(app, Key(SDL_KEYDOWN, 27), state);
    HandlePlatformEvent(app, Key(SDL_KEYUP, 27), state);
    HandlePlatformEvent(app, Key(SDL_KEYDOWN, 'a'), state);
    // The press and the Escape key-down make two; the key-up and the 'a' add nothing.
    ASSERT_EQ(app.events.size(), 2u);
    EXPECT_EQ(app.events[1].type, kInputBack);
    EXPECT_EQ(app.events[1].x, 0.0f);
    EXPECT_EQ(app.events[1].y, 0.0f);
}

// The state is matched as a whole value, not by its bit: losing SDL_APPACTIVE together with
// SDL_APPINPUTFOCUS counts no pause.
TEST(PlatformEvents, OnlyLosingTheActiveStatePauses) {
    struct Case {
        Uint8 state, gain;
        int pauses;
    } cases[] = {
        {SDL_APPACTIVE, 0, 1},
        {SDL_APPACTIVE, 1, 0},
        {SDL_APPINPUTFOCUS, 0, 0},
        {SDL_APPACTIVE | SDL_APPINPUTFOCUS, 0, 0},
    };
    for (const Case& c : cases) {
        InputRecorder app;
        FrameLoopState state;
        HandlePlatformEvent(app, Active(c.state, c.gain), state);
        // The casts print numbers; a Uint8 would be streamed as a character.
        EXPECT_EQ(app.pauses, c.pauses) << int(c.state) << "/" << int(c.gain);
    }
}

// Quitting only sets a flag in the state, so a press handled after it still reaches the game.
TEST(PlatformEvents, QuitIsNotedAndLaterEventsStillHandled) {
    InputRecorder app;
    FrameLoopState state;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    HandlePlatformEvent(app, quit, state);
    HandlePlatformEvent(app, Mouse(SDL_MOUSEBUTTONDOWN, 1, 2), state);
    EXPECT_TRUE(state.quit);
    EXPECT_EQ(app.events.size(), 1u);
}

}  // namespace
