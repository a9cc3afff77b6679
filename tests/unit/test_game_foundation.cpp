// The application frame: time step, phases, overlay fade, dispatch and the small helpers.
#include "platform/standin.h"
#include "shell/game_foundation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Microseconds: a number of seconds times a million. The LL suffix keeps the product in 64 bits. A
// float of this size moves in steps of about 134 s, so time steps have to be taken from the
// integers.
constexpr int64_t kStart = 1262304000LL * 1000000LL;

// Records which of the frame's hooks ran.
class RecordingFrame : public GameFoundation {
public:
    // Updates, draws and input handlers share one list, so a single comparison checks which hooks
    // ran, how often and in what order. Load steps are counted apart, which leaves the list empty
    // during loading.
    std::vector<std::string> calls;
    int loadSteps = 0;
    // No time step is negative, so -1 means that no update hook has run yet.
    float lastDt = -1;

    void LoadStep() override { ++loadSteps; }
    void UpdateMenus(float dt) override { calls.push_back("UpdateMenus"); lastDt = dt; }
    void UpdatePaused(float dt) override { calls.push_back("UpdatePaused"); lastDt = dt; }
    void UpdateGameOver(float dt) override { calls.push_back("UpdateGameOver"); lastDt = dt; }
    void UpdateGame(float dt) override { calls.push_back("UpdateGame"); lastDt = dt; }
    void DrawMainMenu() override { calls.push_back("DrawMainMenu"); }
    void DrawOptions() override { calls.push_back("DrawOptions"); }
    void DrawAbout() override { calls.push_back("DrawAbout"); }
    void DrawPauseMenu() override { calls.push_back("DrawPauseMenu"); }
    void DrawGameOver() override { calls.push_back("DrawGameOver"); }
    void DrawModeChoice() override { calls.push_back("DrawModeChoice"); }
    void DrawContinueOrNew() override { calls.push_back("DrawContinueOrNew"); }
    void HandleGameInput(const InputEvent&) override { calls.push_back("HandleGameInput"); }
    void HandleMainMenuInput(const InputEvent&) override { calls.push_back("HandleMainMenuInput"); }
    void HandlePauseMenuInput(const InputEvent&) override { calls.push_back("HandlePauseMenuInput"); }
    void HandleGameOverInput(const InputEvent&) override { calls.push_back("HandleGameOverInput"); }
    void HandleOptionsInput(const InputEvent&) override { calls.push_back("HandleOptionsInput"); }
    void HandleAboutInput(const InputEvent&) override { calls.push_back("HandleAboutInput"); }
    void HandleModeChoiceInput(const InputEvent&) override { calls.push_back("HandleModeChoiceInput"); }
    void HandleContinueOrNewInput(const InputEvent&) override { calls.push_back("HandleContinueOrNewInput"); }
};

// The fixed clock is global, so TearDown gives back the real one, or later tests would run on
// frozen time. GoogleTest builds a new fixture for each test, so now_ starts from kStart again
// every time.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { standin::UseFixedClock(kStart, 0); }
    void TearDown() override { standin::UseRealClock(); }

    // Moves the clock and runs one frame update.
    void Step(RecordingFrame& f, int64_t micros) {
        // The clock is set before the update, so the frame sees exactly this interval. A negative
        // value turns the clock back.
        now_ += micros;
        standin::SetFixedClock(now_);
        f.Update();
    }

    int64_t now_ = kStart;
};

TEST_F(FrameTest, TimeStepIsWholeMillisecondsClampedToOneSecond) {
    struct Case {
        int64_t micros;
        float dt;
    } cases[] = {
        {16667, 0.016f}, {16667, 0.016f}, {17999, 0.017f}, {1000000, 1.0f},
        {1001000, 0.0f},  // a stall counts as no time
        {-5000, 0.0f},    // so does a clock that went back
        {999, 0.0f},
    };
    // Two equal rows of 16667 us show that the 667 us left over are dropped: carried along, they
    // would make the second step 17 ms. One second is still taken whole, while 1.001 s gives 0
    // rather than being cut to 1.
    RecordingFrame f;
    // With no flag set the frame would be loading, and no update hook would record the time step.
    f.menusActive = true;
    Step(f, 0);
    EXPECT_EQ(f.lastDt, 0.0f) << "the first update after start-up";
    // The update above has already used slot 0 of the ring, so the first row's step is expected in
    // slot 1. After seven rows i is 8, the number of updates made.
    int i = 1;
    for (const Case& c : cases) {
        Step(f, c.micros);
        EXPECT_FLOAT_EQ(f.lastDt, c.dt) << "step of " << c.micros << " us";
        EXPECT_FLOAT_EQ(f.frameTimes[i % GameFoundation::kFrameRing], c.dt);
        ++i;
    }
    EXPECT_EQ(f.frameCounter, i);
}

TEST_F(FrameTest, LoadingRunsOneStepPerFrameAndDropsInput) {
    RecordingFrame f;
    // Neither menusActive nor inGame is set, which is what makes the frame load.
    for (int i = 0; i < 4; ++i) Step(f, 16667);
    EXPECT_EQ(f.loadSteps, 4);
    EXPECT_TRUE(f.calls.empty());
    EXPECT_EQ(f.GetPhase(), Phase::Loading);
    f.RouteInput(InputEvent{10, 10, kInputPress});
    EXPECT_TRUE(f.calls.empty());
}

TEST_F(FrameTest, PhaseFollowsFlagsAndOverlay) {
    struct Case {
        bool menus, inGame, paused, over;
        float alpha;
        Phase phase;
    } cases[] = {
        {false, false, false, false, 0.7f, Phase::Loading},
        {true, false, false, false, 0.69f, Phase::Loading},
        {true, false, false, false, 0.7f, Phase::Menus},
        {false, true, false, false, 0.0f, Phase::Playing},
        {false, true, true, false, 0.5f, Phase::Playing},  // pause still fading in
        {false, true, true, false, 0.7f, Phase::Paused},
        {false, true, false, true, 0.5f, Phase::Playing},  // game over still fading in
        {false, true, false, true, 0.7f, Phase::GameOver},
        {false, true, true, true, 0.7f, Phase::GameOver},
        {false, true, true, true, 0.6f, Phase::Playing},
    };
    // The fields are set directly and no update runs, so the answer depends on nothing else. Game
    // over wins over pause, and either counts as Playing until the overlay reaches 0.7. That bound
    // is inclusive and must be compared as a float: 0.7f lies just below the double 0.7.
    for (const Case& c : cases) {
        RecordingFrame f;
        f.menusActive = c.menus;
        f.inGame = c.inGame;
        f.paused = c.paused;
        f.gameOver = c.over;
        f.overlayAlpha = c.alpha;
        EXPECT_EQ(f.GetPhase(), c.phase) << c.menus << c.inGame << c.paused << c.over << " " << c.alpha;
    }
}

TEST_F(FrameTest, OverlayFadesOutAtMostFortyMillisecondsPerFrameAndInAtFullStep) {
    RecordingFrame f;
    f.StartGame(0);
    f.SetOverlay(0, 0.7f, 0.2f);
    // An update without elapsed time first, so that the steps after it are measured from a known
    // moment.
    Step(f, 0);
    Step(f, 100000);  // a slow frame: the fade-out still advances 0.04 s
    // The fade moves 0.7 in 0.2 s, or 3.5 a second. The 0.1 s frame counts as 0.04 s, so the alpha
    // falls by 0.14 to 0.56.
    EXPECT_NEAR(f.overlayAlpha, 0.7f - 0.04f * 0.7f / 0.2f, 1e-6);
    // Four more falls of 0.14 go through 0.42, 0.28 and 0.14 to about 0. Rounding may leave a
    // trace, so the exact 0 is expected only after one further step.
    for (int i = 0; i < 4; ++i) Step(f, 100000);
    EXPECT_NEAR(f.overlayAlpha, 0.0f, 1e-6);
    Step(f, 100000);
    EXPECT_EQ(f.overlayAlpha, 0.0f) << "stops at 0";

    f.SetPaused(true);
    Step(f, 100000);  // fading in uses the whole step
    // A full 0.1 s at 3.5 a second gives 0.35, still short of 0.7, so the phase stays Playing. The
    // second step must land on the target itself: a sum just under it would not count as Paused.
    EXPECT_NEAR(f.overlayAlpha, 0.1f * 0.7f / 0.2f, 1e-6);
    EXPECT_EQ(f.GetPhase(), Phase::Playing);
    Step(f, 100000);
    EXPECT_FLOAT_EQ(f.overlayAlpha, 0.7f);
    EXPECT_EQ(f.GetPhase(), Phase::Paused);
}

TEST_F(FrameTest, ZeroFadeDurationFinishesTheFadeAtOnce) {
    RecordingFrame f;
    f.StartGame(0);
    f.overlayAlpha = 0.3f;
    f.overlayTarget = 0;
    f.fadeDuration = 0;
    // No elapsed time with no fade duration is the awkward pair: dividing one by the other gives
    // NaN, which would stay in the alpha and fail the exact comparisons below.
    Step(f, 0);
    Step(f, 16667);
    EXPECT_EQ(f.overlayAlpha, 0.0f);
    // The same in the other direction, with a target other than 0.7, so the alpha must take the
    // target's value and not a fixed one.
    f.overlayTarget = 0.75f;
    f.gameOver = true;
    Step(f, 16667);
    EXPECT_EQ(f.overlayAlpha, 0.75f);
}

TEST_F(FrameTest, UpdateDispatchesByFlags) {
    RecordingFrame f;
    f.EnterMenus();
    Step(f, 16667);
    f.StartGame(1);
    Step(f, 16667);
    EXPECT_FLOAT_EQ(f.playTime, 0.016f);
    // Freezing stops only the clock. The game itself is still updated, hence the second UpdateGame
    // in the list below.
    f.playTimeFrozen = true;
    Step(f, 16667);
    EXPECT_FLOAT_EQ(f.playTime, 0.016f);
    f.SetPaused(true);
    Step(f, 16667);
    f.SetPaused(false);
    f.GameOver();
    Step(f, 16667);
    // Five steps and five entries: each update ran exactly one hook.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"UpdateMenus", "UpdateGame", "UpdateGame",
                                                 "UpdatePaused", "UpdateGameOver"}));
}

TEST_F(FrameTest, MenusAndInputDispatchByPhaseAndScreen) {
    struct Case {
        bool inGame, paused, over;
        int screen;
        const char* draw;
        const char* handler;
    } cases[] = {
        {false, false, false, kScreenMainMenu, "DrawMainMenu", "HandleMainMenuInput"},
        {false, false, false, kScreenModeChoice, "DrawModeChoice", "HandleModeChoiceInput"},
        {false, false, false, kScreenContinueOrNew, "DrawContinueOrNew", "HandleContinueOrNewInput"},
        {false, false, false, kScreenOptions, "DrawOptions", "HandleOptionsInput"},
        {false, false, false, kScreenAbout, "DrawAbout", "HandleAboutInput"},
        {false, false, false, 3, nullptr, nullptr},
        {true, true, false, kScreenMainMenu, "DrawPauseMenu", "HandlePauseMenuInput"},
        {true, true, false, kScreenAbout, "DrawPauseMenu", "HandlePauseMenuInput"},
        {true, true, false, kScreenOptions, "DrawOptions", "HandleOptionsInput"},
        {true, false, true, kScreenOptions, "DrawGameOver", "HandleGameOverInput"},
    };
    // In the menus the screen decides. Over a paused game only the options screen replaces the
    // pause menu, so the about screen changes nothing there, and after game over the screen is
    // ignored altogether.
    for (const Case& c : cases) {
        RecordingFrame f;
        f.menusActive = !c.inGame;
        f.inGame = c.inGame;
        f.paused = c.paused;
        f.gameOver = c.over;
        f.screen = c.screen;
        // Ends the fade at once; with the overlay short of 0.7 the phase would not yet be the one
        // the row is about.
        f.overlayAlpha = f.overlayTarget;
        f.DrawMenus();
        f.RouteInput(InputEvent{1, 2, kInputPress});
        std::vector<std::string> expected;
        // Screen 3 belongs to no menu: the list stays empty, so neither a draw nor a handler may
        // run for it.
        if (c.draw) expected = {c.draw, c.handler};
        EXPECT_EQ(f.calls, expected) << "screen " << c.screen;
    }
}

TEST_F(FrameTest, InputWhileAPauseFadesInGoesToTheGame) {
    RecordingFrame f;
    f.StartGame(0);
    f.SetPaused(true);
    // At 0.1 the phase is still Playing although paused is already set, and input follows the
    // phase, not the flag.
    f.overlayAlpha = 0.1f;
    f.RouteInput(InputEvent{1, 2, kInputPress});
    EXPECT_EQ(f.calls, std::vector<std::string>{"HandleGameInput"});
}

TEST_F(FrameTest, PauseOnlyActsDuringPlayAndOnce) {
    RecordingFrame f;
    f.EnterMenus();
    f.SetPaused(true);
    EXPECT_FALSE(f.paused) << "menus";
    f.StartGame(0);
    f.SetPaused(true);
    // The second call must leave the pause in place; it is a setting, not a switch that flips.
    f.SetPaused(true);
    EXPECT_TRUE(f.paused);
    f.SetPaused(false);
    EXPECT_FALSE(f.paused);
    f.GameOver();
    f.SetPaused(true);
    EXPECT_FALSE(f.paused) << "after game over";
}

TEST_F(FrameTest, StartGameKeepsTheModeForANegativeArgumentAndResetsPlay) {
    RecordingFrame f;
    f.StartGame(1);
    // Stands for a game under way, so the restart below has something to clear. The mode is 1
    // rather than 0, so that keeping it differs from falling back to the first mode.
    f.playTime = 12;
    f.StartGame(-1);
    EXPECT_EQ(f.mode, 1);
    EXPECT_EQ(f.playTime, 0.0f);
    EXPECT_TRUE(f.inGame);
    EXPECT_FALSE(f.menusActive);
    f.EnterMenus();
    EXPECT_FALSE(f.inGame);
    EXPECT_TRUE(f.menusActive);
}

TEST_F(FrameTest, SplashFadesOnlyOnceTheMenusRun) {
    RecordingFrame f;
    // While loading, time passes but the splash stays whole.
    Step(f, 16667);
    EXPECT_EQ(f.splashAlpha, 1.0f);
    f.EnterMenus();
    Step(f, 0);
    EXPECT_EQ(f.splashAlpha, 1.0f) << "no time passed";
    // The step of 16 ms takes 0.2 off the splash, while the update before it, with no time passed,
    // took nothing.
    Step(f, 16667);
    EXPECT_FLOAT_EQ(f.splashAlpha, 0.8f);
}

TEST(FormatThousands, OneSeparatorWithThreeDigitsAfterIt) {
    struct Case {
        int n;
        const char* text;
    } cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1005, "1,005"}, {1050, "1,050"},
        {12345, "12,345"}, {1234567, "1234,567"},
    };
    // The part below a thousand keeps its leading zeros: 1005 splits into 1 and 5 and reads
    // "1,005", not "1,5". The part above is not split again, so 1234567 reads "1234,567".
    for (const Case& c : cases) EXPECT_EQ(GameFoundation::FormatThousands(c.n), c.text);
}

TEST(AverageFps, IsTheReciprocalOfTheMeanStep) {
    RecordingFrame f;
    // The mean is taken over the ring, so every slot is filled; a slot left at another value would
    // shift it. A mean of 0.02 s gives 1 / 0.02 = 50.
    for (float& t : f.frameTimes) t = 0.02f;
    EXPECT_FLOAT_EQ(f.AverageFps(), 50.0f);
}

}  // namespace
