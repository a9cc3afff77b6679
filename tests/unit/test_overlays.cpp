// The panels laid over play: the fade, which touches reach a panel and when, the close button on
// both screens, the camera held still while a panel is up, and what the tutorial dialog and the
// enemy viewer draw, through the real renderer onto the recording GL stand-in.
#include "game_fixture.h"
#include "hud_recording.h"

#include "engine/camera.h"
#include "engine/renderer.h"
#include "frontend/overlays.h"
#include "platform/gles.h"
#include "shell/application.h"
#include "shell/input_event.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A panel of its own that notes every event the base lets through.
class ProbeOverlay : public ScreenOverlay {
public:
    // One entry per event in arrival order, so a test can check both what got through HandleInput
    // and in which sequence.
    struct Input {
        int32_t type;
        float x, y;
    };
    // The base calls this from HandleInput for what it does not keep to itself, so an empty list
    // shows that the press was swallowed.
    void OnInput(int32_t type, float x, float y) override { inputs.push_back(Input{type, x, y}); }
    std::vector<Input> inputs;
};

// The bounds of a set of recorded draws on the landscape screen.
struct Box {
    // The edges start inside out, so the first vertex replaces all four. With no draws they stay
    // at left 1e9 and right -1e9; check draws before trusting an edge.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    int draws = 0;
    void Add(const glrec::DrawCall& draw) {
        ++draws;
        for (const glrec::RecordedVertex& v : draw.vertices) {
            left = std::min(left, v.landscapeX);
            right = std::max(right, v.landscapeX);
            top = std::min(top, v.landscapeY);
            bottom = std::max(bottom, v.landscapeY);
        }
    }
};

// In GL's column order, element 11 says how much of z goes into w. It is 0 for the flat panel
// drawing and 1 for a perspective view that looks along +z, which tells the unit's draws from
// texts and pictures.
bool IsPerspective(const glrec::DrawCall& draw) { return draw.projection[11] == 1.0f; }

// A game is already running before each test body, so the tests can use its own dialog, viewer and
// renderer as well as a probe panel.
class OverlayTest : public GameFixture {
protected:
    // An override replaces the base's SetUp, so the base has to be called by hand, and before the
    // game is started.
    void SetUp() override {
        GameFixture::SetUp();
        StartQuiet(Game::kModeOnslaught);
    }

    // The fade moves alpha by 1 per second, so half a second takes a panel from 0 to a shown alpha
    // of 0.5. A failed ASSERT here leaves just this helper; the calling test runs on.
    static void ShowFully(ScreenOverlay& overlay) {
        overlay.Show();
        overlay.Update(0.5f);
        ASSERT_EQ(overlay.alpha, overlay.targetAlpha);
    }

    // Only what this draw puts on the screen is recorded.
    void DrawAlone(ScreenOverlay& overlay) {
        const int longSide = game->renderer.GetScreenWidth();
        // Reset drops what earlier frames recorded along with the recorder's state, so the surface
        // and the viewport must be given again before the panel draws.
        glrec::Reset();
        glrec::SetSurface(kPortraitWidth, longSide, true);
        game->renderer.SetViewport(kPortraitWidth, longSide);  // a fresh recorder forgot it
        overlay.Draw(game->renderer);
    }

    // Measures the vertices as drawn. The texturing flag is tested too, because a texture can stay
    // bound while a plain coloured shape is drawn.
    Box BoxOfTexture(unsigned texture) const {
        Box box;
        for (const glrec::DrawCall& draw : glrec::Get().draws) {
            if (draw.texturing && draw.texture == texture) box.Add(draw);
        }
        return box;
    }
    // The rectangles the pictures drawn with the texture span (the drawn quads may be cut
    // down to what of them can show).
    Box PictureBoxOfTexture(unsigned texture) const {
        // Needed for pictures that hang over the screen's edge, such as the close button: its quad
        // may be trimmed at 480 while the picture itself runs on to 487.
        Box box;
        for (const glrec::DrawCall& draw : glrec::Get().draws) {
            if (!draw.texturing || draw.texture != texture) continue;
            const hudtest::Box whole = hudtest::PictureBox(draw);
            ++box.draws;
            box.left = std::min(box.left, whole.left);
            box.right = std::max(box.right, whole.right);
            box.top = std::min(box.top, whole.top);
            box.bottom = std::max(box.bottom, whole.bottom);
        }
        return box;
    }
    // Gives the GL name that recorded draws carry, so a picture can be found in a frame by its
    // file name.
    unsigned TextureName(const char* name) {
        return unsigned(game->renderer.GetTexture(name, false, true)->glName);
    }

    // A reference to the renderer's own camera, not a copy: tests both read the flags that panels
    // set and write to them.
    Camera& camera() { return game->renderer.camera; }
};

// Walks one panel through hidden, fading in, shown and fading out, trying a press in each. The
// point 455, 25 is the middle of the close area on the normal screen.
TEST_F(OverlayTest, PressesCountOnlyWhileThePanelStandsStill) {
    ProbeOverlay probe;
    probe.HandleInput(kInputPress, 200, 200);
    EXPECT_TRUE(probe.inputs.empty()) << "a hidden panel takes no press";

    probe.Show();
    probe.Update(0.1f);
    ASSERT_LT(probe.alpha, probe.targetAlpha);
    probe.HandleInput(kInputPress, 455, 25);
    probe.HandleInput(kInputPress, 200, 200);
    EXPECT_EQ(probe.targetAlpha, probe.shownAlpha) << "not even the close button while fading in";
    EXPECT_TRUE(probe.inputs.empty());

    // With the 0.1 before it this makes 0.5 seconds, so the fade has arrived and presses count
    // from here on.
    probe.Update(0.4f);
    probe.HandleInput(kInputPress, 200, 200);
    ASSERT_EQ(probe.inputs.size(), 1u) << "shown: the panel has the press";
    // Closing just turns the target to 0. Alpha still stands at its shown value until the next
    // updates bring it down.
    probe.HandleInput(kInputPress, 455, 25);
    EXPECT_EQ(probe.targetAlpha, 0.0f);
    EXPECT_EQ(probe.inputs.size(), 1u) << "the close button keeps its own press";
    ASSERT_EQ(recording->SoundCount("button_close"), 1);
    // The count of 1 was asserted first, so the list is not empty, and the click is the latest
    // sound.
    const RecordingGame::Sound& click = recording->sounds.back();
    EXPECT_FALSE(click.loop);
    EXPECT_FLOAT_EQ(click.volume, 0.2f);
    EXPECT_EQ(click.pan, 0.0f);

    // About 0.4 of alpha is left, so the panel is still on screen but no longer at rest.
    probe.Update(0.1f);
    ASSERT_TRUE(probe.IsVisible());
    probe.HandleInput(kInputPress, 455, 25);
    probe.HandleInput(kInputPress, 200, 200);
    EXPECT_EQ(recording->SoundCount("button_close"), 1) << "nor while fading out";
    EXPECT_EQ(probe.inputs.size(), 1u);
}

// A finger that went down before a fade began must still be followed and let go, so these two
// event types pass in either direction of the fade.
TEST_F(OverlayTest, DragsAndReleasesReachThePanelEvenWhileFading) {
    ProbeOverlay probe;
    probe.Show();
    probe.Update(0.1f);
    probe.HandleInput(kInputDrag, 300, 100);
    // A release on the close area is an ordinary event for the panel; closing answers to presses.
    probe.HandleInput(kInputRelease, 455, 25);
    probe.Update(0.4f);
    // This press starts the fade out and is kept by the close button, which is why four events are
    // expected below and not five.
    probe.HandleInput(kInputPress, 455, 25);
    probe.Update(0.1f);
    ASSERT_TRUE(probe.IsVisible());
    probe.HandleInput(kInputDrag, 310, 110);
    probe.HandleInput(kInputRelease, 320, 120);

    const int32_t expected[] = {kInputDrag, kInputRelease, kInputDrag, kInputRelease};
    ASSERT_EQ(probe.inputs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(probe.inputs[i].type, expected[i]) << i;
    EXPECT_EQ(probe.inputs[0].x, 300.0f);
    EXPECT_EQ(probe.inputs[3].y, 120.0f);
    EXPECT_EQ(probe.targetAlpha, 0.0f) << "a release on the close button does not reopen it";
}

// The area runs from 430 to 480 on the normal screen and from 360 to 400 on the small one, both
// from 0 to 50 down. The points 370, 25 and 430, 25 would each close the panel on the other
// screen, so they show that the area moves with the screen class.
TEST_F(OverlayTest, TheCloseAreaIncludesItsBoundsOnBothScreens) {
    struct Case {
        int32_t screenClass;
        float x, y;
        bool closes;
    } const cases[] = {
        {kScreenClassNormal, 430, 0, true},     {kScreenClassNormal, 480, 50, true},
        {kScreenClassNormal, 455, 25, true},    {kScreenClassNormal, 429, 10, false},
        {kScreenClassNormal, 455, 50.5f, false}, {kScreenClassNormal, 455, -0.5f, false},
        {kScreenClassNormal, 480.5f, 10, false}, {kScreenClassNormal, 370, 25, false},
        {kScreenClassSmall, 360, 0, true},      {kScreenClassSmall, 400, 50, true},
        {kScreenClassSmall, 359, 10, false},    {kScreenClassSmall, 400.5f, 10, false},
        {kScreenClassSmall, 360, 50.5f, false}, {kScreenClassSmall, 430, 25, false},
    };
    for (const Case& c : cases) {
        // Set before the panels are made, so each one lives wholly under the class being tested.
        ScreenClass = c.screenClass;
        ProbeOverlay probe;
        ShowFully(probe);
        probe.HandleInput(kInputPress, c.x, c.y);
        const std::string where = "(" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                                  ") on screen class " + std::to_string(c.screenClass);
        // Closing and passing on exclude each other: a press either turns the target to 0 or lands
        // in inputs.
        EXPECT_EQ(probe.targetAlpha == 0, c.closes) << where;
        EXPECT_EQ(probe.inputs.size(), c.closes ? 0u : 1u) << where;

        // Without a close button the same point is a plain press, so the panel gets it even inside
        // the close area.
        ProbeOverlay fixed;
        fixed.closable = false;
        ShowFully(fixed);
        fixed.HandleInput(kInputPress, c.x, c.y);
        EXPECT_EQ(fixed.targetAlpha, fixed.shownAlpha) << "no close button: " << where;
        EXPECT_EQ(fixed.inputs.size(), 1u) << where;
    }
}

// Follows the fade in steps of 0.1 up to 0.5 and down again, with the drawn backdrop checked in
// between.
TEST_F(OverlayTest, TheBackdropReachesItsShownAlphaAfterFiveTenthsOfASecond) {
    TutorialDialog& dialog = game->tutorialDialog;
    dialog.SetText("Swipe to turn.");
    dialog.Show();
    for (int i = 1; i <= 4; ++i) {
        dialog.Update(0.1f);
        EXPECT_GT(dialog.alpha, 0.0f);
        EXPECT_LT(dialog.alpha, 0.5f) << "update " << i;
    }
    dialog.Update(0.1f);
    // Compared exactly: the fade has to stop on the shown alpha itself, because a panel that is
    // not at rest takes no presses.
    EXPECT_EQ(dialog.alpha, 0.5f);
    dialog.Update(0.1f);
    EXPECT_EQ(dialog.alpha, 0.5f) << "and stays there";

    DrawAlone(dialog);
    ASSERT_FALSE(glrec::Get().draws.empty());
    // Draws are recorded in order and the backdrop lies beneath everything else, so it is the
    // first.
    const glrec::DrawCall& backdrop = glrec::Get().draws.front();
    EXPECT_FALSE(backdrop.texturing);
    // Colour channels are not negative, so a sum of 0 means that all three are 0: black.
    EXPECT_EQ(backdrop.colour[0] + backdrop.colour[1] + backdrop.colour[2], 0.0f);
    EXPECT_FLOAT_EQ(backdrop.colour[3], 0.5f);
    EXPECT_EQ(backdrop.blendDst, unsigned(GL_ONE_MINUS_SRC_ALPHA)) << "darkens, not lightens";
    Box box;
    box.Add(backdrop);
    EXPECT_EQ(box.left, 0.0f);
    EXPECT_EQ(box.top, 0.0f);
    EXPECT_EQ(box.right, 480.0f);
    EXPECT_EQ(box.bottom, 320.0f);

    dialog.HandleInput(kInputPress, 455, 25);
    for (int i = 1; i <= 4; ++i) {
        dialog.Update(0.1f);
        EXPECT_TRUE(dialog.IsVisible()) << "update " << i << " of the fade out";
    }
    // Five steps of 0.1 leave a rounding error above 0 in floats: gone on the sixth at the latest.
    dialog.Update(0.1f);
    dialog.Update(0.1f);
    EXPECT_FALSE(dialog.IsVisible());
    // Whichever step ends the fade, alpha must be exactly 0 and not a small negative remainder.
    EXPECT_EQ(dialog.alpha, 0.0f);
    EXPECT_EQ(dialog.targetAlpha, 0.0f);
}

// Quarters are exact in binary floats, so 0.5 less 0.25 twice gives a true 0. Steps of 0.1 would
// miss this case through rounding.
TEST_F(OverlayTest, AFadeOutLandingExactlyOnZeroEndsThePanel) {
    ProbeOverlay probe;
    ShowFully(probe);
    probe.HandleInput(kInputPress, 455, 25);
    probe.Update(0.25f);
    ASSERT_EQ(probe.alpha, 0.25f);
    probe.Update(0.25f);
    EXPECT_FALSE(probe.IsVisible()) << "left visible at 0 it would ignore every press";
}

TEST_F(OverlayTest, CameraEffectsStandStillUntilTheLastPanelHasGone) {
    EXPECT_FALSE(camera().effectsPaused);
    // Both panels are up at once, so the first one to close must not release the effects that the
    // other still holds.
    game->ShowTutorial("", "Tap a tank to target it.");
    game->IntroduceEnemy("Tank");
    EXPECT_TRUE(camera().effectsPaused);

    // Closed in the order the game hands them touches: the tip first.
    Step(0.6f);
    Touch(kInputPress, 455, 25);
    // The fade out takes 0.5 seconds; 0.6 leaves room for rounding and frame steps.
    Step(0.6f);
    ASSERT_FALSE(game->tutorialDialog.IsVisible());
    ASSERT_TRUE(game->objectViewer.IsVisible());
    EXPECT_TRUE(camera().effectsPaused) << "the viewer is still up";

    Touch(kInputPress, 455, 25);
    Step(0.6f);
    ASSERT_FALSE(game->objectViewer.IsVisible());
    EXPECT_FALSE(camera().effectsPaused);

    game->IntroduceEnemy("Kestrel");
    EXPECT_TRUE(camera().effectsPaused);
    // Hide drops the panel without a fade, unlike the close button, so no update is needed before
    // the effects run again.
    game->objectViewer.Hide();
    EXPECT_FALSE(camera().effectsPaused) << "Hide lets them run at once";
}

TEST_F(OverlayTest, TheViewerSoundsOnItsSecondUpdateOncePerShowing) {
    for (const char* className : {"Tank", "Cormorant"}) {
        // The recording keeps sounds from the earlier pass, so each pass counts from where it
        // began.
        const int before = recording->SoundCount("new_enemy");
        game->IntroduceEnemy(className);
        Frame();
        EXPECT_EQ(recording->SoundCount("new_enemy"), before) << className << ": first update";
        Frame();
        ASSERT_EQ(recording->SoundCount("new_enemy"), before + 1) << className << ": second";
        Step(1.0f);
        EXPECT_EQ(recording->SoundCount("new_enemy"), before + 1) << className << ": only once";
    }
    for (const RecordingGame::Sound& s : recording->sounds) {
        if (s.name != "new_enemy") continue;
        EXPECT_FALSE(s.loop);
        EXPECT_EQ(s.volume, 1.0f);
        EXPECT_EQ(s.pan, 0.0f);
    }
}

// The distance is the larger of 30 and twice the radius: 10 would give 20 and is raised to 30, 15
// meets the limit exactly, and 20 gives 40.
TEST_F(OverlayTest, TheViewersCameraCirclesTheUnitAtTwiceItsRadiusAtLeastThirty) {
    struct Case {
        float radius, distance;
    } const cases[] = {{0, 30}, {10, 30}, {15, 30}, {20, 40}, {40, 80}};
    for (const Case& c : cases) {
        Enemy* unit = new Enemy(game, nullptr);  // no mesh: its own radius counts
        unit->radius = c.radius;
        game->ShowInViewer(unit);  // the game disposes of it
        ObjectViewer& viewer = game->objectViewer;
        ASSERT_EQ(viewer.GetObject(), unit);
        viewer.Update(0.5f);
        // Each turn is applied at the end of a pass and seen in the next one, so the camera is
        // checked at 0, 0, 45 and 145 degrees past its start.
        for (float turnedBy : {0.0f, 45.0f, 100.0f, 200.0f}) {
            const float angle = viewer.angle;
            viewer.Draw(game->renderer);
            // Wherever the camera has gone round to, the unit stands straight ahead of it.
            Vector3 unitInView(0, 0, 0);
            // Takes the unit's place, the origin, into view space, where +z is straight ahead. It
            // sits 1.5 off the axis in y whatever the distance.
            TransformPoint(unitInView, camera().view);
            EXPECT_NEAR(unitInView.x, 0, 1e-3f) << c.radius;
            EXPECT_NEAR(unitInView.y, 1.5f, 1e-3f) << c.radius;
            EXPECT_NEAR(unitInView.z, c.distance, 1e-3f) << c.radius;
            // Elements 12 to 14 of the camera's world matrix are its translation, so they give the
            // eye's position.
            const Vector3 eye(camera().world.m[12], camera().world.m[13], camera().world.m[14]);
            // The bearing is measured from +z towards +x and turned into degrees, then compared
            // with the viewer's angle plus half a turn.
            float bearing = std::atan2(eye.x, eye.z) * 57.29578f - (angle + 180.0f);
            // Folds whole turns away. At an angle of 200 the eye's bearing is 20, and 20 - 380 =
            // -360, which becomes 0.
            bearing = std::remainder(bearing, 360.0f);
            EXPECT_NEAR(bearing, 0, 1e-2f) << "the eye stands opposite the turn, at " << angle;
            EXPECT_GT(eye.y, 0) << "looking down on the unit";
            // Dividing degrees by the turn rate gives the seconds that such a turn takes.
            viewer.Update(turnedBy / ObjectViewer::kTurnRate);
        }
        EXPECT_EQ(camera().target, nullptr) << "the viewer's frame is its own";
    }
}

// Compares the viewer at full and at half fade while a shake is active on the camera, then checks
// that play's own frame still feels that shake.
TEST_F(OverlayTest, TheViewerDrawsItsUnitAtTheFadeWithPlaysShakesHeldOff) {
    ASSERT_EQ(game->difficulty, 2);
    game->IntroduceEnemy("Nightjar");  // cloaked: only the viewer shows it
    ObjectViewer& viewer = game->objectViewer;
    ASSERT_NE(viewer.GetObject(), nullptr);
    CameraEffect* shake = camera().AddEffect(kCameraEffectScreenShake, Vector3(1, 1, 0), 16.0f,
                                             100.0f, true, 2.0f);
    shake->time = 1.3f;  // well into its noise, where the offset is not 0

    // Holds the alpha of each draw in order, those of the perspective draws apart, and the mean
    // screen position of the unit's vertices.
    struct Shot {
        std::vector<float> alphas;
        std::vector<float> unitAlphas;
        float cx = 0, cy = 0;
    };
    // Setting alpha back to 0 after Show restarts the fade, so the seconds passed in decide how
    // opaque the shot is. Without it the second shot would begin from the first one's alpha.
    auto drawAt = [&](float fadeSeconds) {
        viewer.Show();
        viewer.alpha = 0;
        viewer.Update(fadeSeconds);
        DrawAlone(viewer);
        Shot frame;
        int points = 0;
        for (const glrec::DrawCall& draw : glrec::Get().draws) {
            frame.alphas.push_back(draw.colour[3]);
            if (!IsPerspective(draw)) continue;
            frame.unitAlphas.push_back(draw.colour[3]);
            for (const glrec::RecordedVertex& v : draw.vertices) {
                frame.cx += v.landscapeX;
                frame.cy += v.landscapeY;
                ++points;
            }
        }
        // With no perspective draw there is nothing to average, and dividing would give NaN.
        if (points > 0) {
            frame.cx /= float(points);
            frame.cy /= float(points);
        }
        // rfind with position 0 looks at the start of the string alone, so this picks calls by
        // prefix. A shake shifts the viewport, so an unshaken frame keeps the plain rectangle.
        for (const std::string& call : glrec::Get().calls) {
            if (call.rfind("glViewport(", 0) == 0) {
                EXPECT_EQ(call, "glViewport(0,0,320,480)") << "the showcase does not shake";
            }
        }
        return frame;
    };

    const Shot full = drawAt(0.5f);
    ASSERT_FALSE(full.unitAlphas.empty()) << "the cloaked tank is drawn in the viewer";
    // The unit's centre has to fall in the middle half of the screen: 120 to 360 across and 80 to
    // 240 down.
    EXPECT_GT(full.cx, 480.0f * 0.25f);
    EXPECT_LT(full.cx, 480.0f * 0.75f);
    EXPECT_GT(full.cy, 320.0f * 0.25f);
    EXPECT_LT(full.cy, 320.0f * 0.75f);
    EXPECT_FALSE(camera().effectsSuppressed) << "cleared again after the viewer's frame";

    const Shot half = drawAt(0.25f);
    // Equal counts come first, since the loop pairs the draws of both shots by index. The viewer
    // may have turned between them, so alphas are compared and not positions.
    ASSERT_EQ(half.alphas.size(), full.alphas.size());
    for (size_t i = 0; i < full.alphas.size(); ++i) {
        EXPECT_NEAR(half.alphas[i], full.alphas[i] / 2, 1e-4f) << "draw " << i;
    }

    // Play's own frame is shaken by the same effect, and a game that has ended keeps its flag.
    glrec::Reset();
    game->renderer.BeginFrame3D(0);
    ASSERT_EQ(glrec::Count("glViewport("), 1);
    EXPECT_NE(glrec::Get().calls.back(), "glViewport(0,0,320,480)");
    // Drawing must put the flag back to what it was, not simply clear it. The earlier check began
    // with false; this one begins with true.
    camera().effectsSuppressed = true;
    viewer.Draw(game->renderer);
    EXPECT_TRUE(camera().effectsSuppressed);
}

// Where each part of the two panels lands on the 480- and the 400-pixel screen.
TEST_F(OverlayTest, TextsGlowAndCloseButtonSitWhereTheyBelongOnBothScreens) {
    // Widths are in pixels; descriptionY is a fraction of the short side, which is 320 on both
    // screens.
    struct Case {
        int32_t screenClass;
        float longSide, wrapWidth, descriptionY;
    } const cases[] = {{kScreenClassNormal, 480, 450, 0.75f}, {kScreenClassSmall, 400, 380, 0.72f}};
    const float S = 320.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longSide);
        UseScreen(c.screenClass);
        // The margin is 3% of the long side less half a pixel: 13.9 on the wide screen and 11.5 on
        // the small one. The vertical marks below carry half a pixel the other way.
        const float left = 0.03f * c.longSide - 0.5f;
        // Read after the switch of screen, so the names are those in use for this pass.
        const unsigned titlePage = unsigned(game->titleFont.texture->glName);
        const unsigned textPage = unsigned(game->textFont.texture->glName);

        TutorialDialog& dialog = game->tutorialDialog;
        dialog.SetText("Tap an enemy to target it. Your primary weapon fires at the target while "
                       "it is in view. Double tap near the first tap to launch a rocket at it.");
        ShowFully(dialog);
        DrawAlone(dialog);
        const Box close = PictureBoxOfTexture(TextureName("close_icon.png"));
        ASSERT_EQ(close.draws, 1);
        // A 64-pixel picture centred 25 in from the right edge and 25 down, so 7 pixels hang over
        // the edge: 423 to 487 on the wide screen, 343 to 407 on the small one.
        EXPECT_NEAR(close.left, c.longSide - 57, 0.01f);
        EXPECT_NEAR(close.right, c.longSide + 7, 0.01f);
        EXPECT_NEAR(close.top, -7, 0.01f);
        EXPECT_NEAR(close.bottom, 57, 0.01f);
        const Box title = BoxOfTexture(titlePage);
        ASSERT_GT(title.draws, 0);
        EXPECT_NEAR(title.left, left, 0.01f);
        EXPECT_NEAR((title.top + title.bottom) / 2, 0.08f * S + 0.5f, 0.01f) << "level with the button";
        const Box tip = BoxOfTexture(textPage);
        ASSERT_GT(tip.draws, 0);
        EXPECT_NEAR(tip.left, left, 0.01f);
        EXPECT_LE(tip.right, left + c.wrapWidth);
        // Together with the check above, the longest line must end between 351.4 and 463.9 on the
        // wide screen, and between 296.5 and 391.5 on the small one.
        EXPECT_GT(tip.right, left + 0.75f * c.wrapWidth) << "wrapped to the width, not shorter";
        // 0.195 x 320 + 0.5 = 62.9, just under the button's lower edge at 57.
        EXPECT_NEAR(tip.top, 0.195f * S + 0.5f, 0.01f);
        EXPECT_GT(tip.top, close.bottom) << "clear of the close button";
        EXPECT_GT(tip.bottom - tip.top, 3 * 0.065f * S) << "several lines";
        // Takes the tip away before the viewer has its turn, so the two panels are not up
        // together.
        dialog.Hide();

        game->IntroduceEnemy("Tank");
        ObjectViewer& viewer = game->objectViewer;
        viewer.Update(0.5f);
        DrawAlone(viewer);
        const unsigned glowTexture = TextureName("explosion_full.png");
        const Box glow = BoxOfTexture(glowTexture);
        ASSERT_EQ(glow.draws, 1);
        // The glow is wider than either screen and recorded uncut, so its vertices alone give the
        // centre and the full 800.
        EXPECT_NEAR((glow.left + glow.right) / 2, 0.5f * c.longSide, 0.01f);
        EXPECT_NEAR((glow.top + glow.bottom) / 2, 0.45f * S, 0.01f);
        EXPECT_NEAR(glow.right - glow.left, 800, 0.01f);
        for (const glrec::DrawCall& draw : glrec::Get().draws) {
            if (!draw.texturing || draw.texture != glowTexture) continue;
            const uint32_t colour = viewer.GetObject()->GetColor();
            EXPECT_NEAR(draw.colour[0], ColourChannel(colour, 0), 1e-3f);
            EXPECT_NEAR(draw.colour[1], ColourChannel(colour, 1), 1e-3f);
            EXPECT_NEAR(draw.colour[3], 0.4f, 1e-5f);
        }
        const Box name = BoxOfTexture(titlePage);
        EXPECT_NEAR(name.left, left, 0.01f);
        EXPECT_NEAR((name.top + name.bottom) / 2, 0.08f * S + 0.5f, 0.01f);
        const Box description = BoxOfTexture(textPage);
        ASSERT_GT(description.draws, 0);
        EXPECT_NEAR(description.left, left, 0.01f);
        EXPECT_LE(description.right, left + c.wrapWidth);
        // The text's top edge lies 0.055 x 320 = 17.6 pixels above the mark: 222.9 on the wide
        // screen, 213.3 on the small one.
        EXPECT_NEAR(description.top, (c.descriptionY - 0.055f) * S + 0.5f, 0.01f)
            << "the first line stands on its mark";
        // Leaves no panel up when the next pass changes the screen.
        viewer.Hide();
    }
}

}  // namespace
