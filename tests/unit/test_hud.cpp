// The heads-up display and the accessory panel on both screen widths, read back from the
// recording GL stand-in: counters, score, labels and bars, the lock triangles' spring, the
// panel's places, its press test and buttons, its auto-hide and its empty buttons.
#include "game_fixture.h"
#include "hud_recording.h"

#include "battlefield/bunker.h"
#include "battlefield/weapons.h"
#include "platform/gles.h"
#include "shell/application.h"

#include <cmath>
#include <ostream>

namespace {

using hudtest::AlphaOf;
using hudtest::Box;
using hudtest::BoxOf;
using hudtest::ColourOf;

// One screen the suite runs on. Each TEST_P below runs once for every entry of kScreens, so
// expected places are written as shares of W() or as offsets from the right edge, and a new screen
// needs only a new entry.
struct ScreenCase {
    const char* name;
    int32_t screenClass;
    int portraitHeight;  // the landscape width
};

// GoogleTest prints a parameter with this operator when a test fails; without it the struct would
// be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const ScreenCase& c) { return out << c.name; }

class HudTest : public GameFixture, public testing::WithParamInterface<ScreenCase> {
protected:
    // The order matters: ScreenClass is a global, so it is saved first and set before the
    // fixture's own SetUp runs under it. A fatal failure in that SetUp returns only from that
    // function, hence the check before game is used. The sizes are then given in portrait order,
    // the short side first, and the game, the renderer and the recorder must agree on them.
    void SetUp() override {
        savedScreenClass_ = ScreenClass;
        ScreenClass = GetParam().screenClass;
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        const int height = GetParam().portraitHeight;
        game->SetScreenSize(kPortraitWidth, height);
        game->renderer.SetScreen(kPortraitWidth, height, true);
        glrec::SetSurface(kPortraitWidth, height, true);
    }
    // The game is torn down while the screen class it ran with still stands; only then does the
    // global go back, so that later tests in the same process do not inherit it.
    void TearDown() override {
        GameFixture::TearDown();
        ScreenClass = savedScreenClass_;
    }

    // Landscape width and height in pixels, the space in which the expected positions are written.
    // The portrait height becomes the width, 480 or 400, while the height is 320 on both screens.
    float W() const { return float(GetParam().portraitHeight); }
    static constexpr float H = 320.0f;

    // A game of the mode with nothing on the field, the HUD faded fully in.
    void Play(int mode) {
        // The HUD fades at one unit per second, so 1.5 seconds covers a fade from 0 to 1 with room
        // to spare. A failed ASSERT here leaves only this helper, and the calling test goes on.
        StartQuiet(mode);
        Step(1.5f);
        ASSERT_EQ(game->hudAlpha, 1.0f);
    }

    // One frame drawn unrecorded (it brings the camera to this frame), then the HUD alone.
    std::vector<glrec::DrawCall> DrawHud() {
        // Recording starts after the full Draw, so the returned list holds the HUD's calls alone,
        // in drawing order. Some tests rely on that order to find a number beside its icon or the
        // score after the counters.
        game->Draw();
        hudtest::BeginRecording(game->renderer, GetParam().portraitHeight);
        game->DrawHud();
        return hudtest::EndRecording();
    }
    // The pointers lead into draws itself, so they are good only while that vector lives and is
    // not assigned again. With a temporary from DrawHud(), use just the count, as the lock
    // triangle test does.
    std::vector<const glrec::DrawCall*> Of(const std::vector<glrec::DrawCall>& draws,
                                           std::string_view picture) {
        return hudtest::WithPicture(game->renderer, draws, picture);
    }
    unsigned FontName() const { return hudtest::NameOf(game->hudFont.texture); }

    Weapon* WeaponAt(int index) const { return game->base->GetWeapon(index); }
    // Opening and closing the panel play the same sound and differ only in volume: 0.3 for
    // opening, 0.2 for closing. The volume is compared exactly, and the count runs from the last
    // time the recorded sounds were cleared.
    int SwipeSounds(float volume) const {
        int n = 0;
        for (const RecordingGame::Sound& s : recording->sounds) {
            n += s.name == "accessories_panel_swipe" && s.volume == volume ? 1 : 0;
        }
        return n;
    }

    // Frames until the panel has come within a tenth of a pixel of where it is heading.
    int SettlePanel() {
        // The cap of 600 frames ends the loop for a panel that does not arrive; nothing fails
        // here, so the caller's own checks have to notice. The panel may rest up to 0.1 short of
        // its target, which is why callers compare with panelX or allow for that gap.
        int frames = 0;
        while (fabsf(game->panelTargetX - game->panelX) > 0.1f && frames < 600) {
            Frame();
            ++frames;
        }
        return frames;
    }

private:
    // Holds the global's value between SetUp and TearDown.
    int32_t savedScreenClass_ = kScreenClassNormal;
};

const ScreenCase kScreens[] = {{"Wide", kScreenClassNormal, 480}, {"Small", kScreenClassSmall, 400}};

// The lambda makes the screen's name the end of the test's name, as in
// Screens/HudTest.SomeTest/Small. GoogleTest accepts only letters, digits and underscores there,
// and the names must differ.
INSTANTIATE_TEST_SUITE_P(Screens, HudTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(HudTest, CountersAreRightAlignedRowsWithIconsInTheRowsColourAndOpacity) {
    Play(Game::kModeOnslaught);
    const uint32_t white = 0xFFFFFF, red = 0xFF0000;
    // Each case gives the ammunition and what it should look like. A row with nothing left drops
    // to a share of 0.4. The rocket row turns red when few are left, and the cases hold both ends
    // of that range: 1 and 5 are red, 0 and 6 are white.
    struct Case {
        int32_t rockets, emps, nukes;
        uint32_t rocketColour;
        float rocketShare, empShare, nukeShare;
    } const cases[] = {
        {0, 0, 0, white, 0.4f, 0.4f, 0.4f},
        {1, 3, 1, red, 1.0f, 1.0f, 1.0f},
        {5, 1, 0, red, 1.0f, 1.0f, 0.4f},
        {6, 0, 2, white, 1.0f, 0.4f, 1.0f},
    };
    const char* const icons[] = {"hudicon_resources.png", "hudicon_rockets.png", "hudicon_emps.png",
                                 "hudicon_nukes.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rockets " << c.rockets << ", EMPs " << c.emps
                                        << ", nukes " << c.nukes);
        WeaponAt(Base::kRocketLauncher)->SetAmmo(c.rockets);
        WeaponAt(Base::kEmpGenerator)->SetAmmo(c.emps);
        WeaponAt(Base::kNukeLauncher)->SetAmmo(c.nukes);
        // The fraction must not show: the resources row is expected to have four glyphs, 24
        // vertices, with no decimal point or further digits.
        game->base->resources = 1234.9f;
        const std::vector<glrec::DrawCall> draws = DrawHud();
        // Drawn at half the HUD's opacity, every row's share shows as a product.
        game->hudAlpha = 0.5f;
        const std::vector<glrec::DrawCall> faded = DrawHud();

        // Only the rocket row changes colour, and the resources row stays at its full share
        // whatever the amount.
        const uint32_t colours[] = {white, c.rocketColour, white, white};
        const float shares[] = {1.0f, c.rocketShare, c.empShare, c.nukeShare};
        const int digits[] = {4, c.rockets >= 10 ? 2 : 1, 1, 1};
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(icons[row]);
            // The same checks run on both recordings. An empty row has an opacity of 0.4 in the
            // first and 0.4 * 0.5 = 0.2 in the second, so a share that replaced the HUD's opacity
            // instead of multiplying it would fail.
            for (const auto* set : {&draws, &faded}) {
                const float hud = set == &draws ? 1.0f : 0.5f;
                const auto icon = hudtest::WithPicture(game->renderer, *set, icons[row]);
                ASSERT_EQ(icon.size(), 1u);
                const Box box = hudtest::PictureBox(*icon[0]);
                // The first row's centre is at 0.05 * 320 = 16 and the rows are 26.112 apart,
                // which puts the fourth at 94.336.
                const float rowY = (0.05f + 0.0816f * float(row)) * H;
                EXPECT_NEAR(box.CentreX(), 0.97f * W(), 0.01f);
                EXPECT_NEAR(box.CentreY(), rowY, 0.01f);
                EXPECT_NEAR(box.Width(), 32.0f, 0.01f);
                EXPECT_NEAR(box.Height(), 32.0f, 0.01f);
                EXPECT_EQ(ColourOf(*icon[0]), colours[row]);
                EXPECT_NEAR(AlphaOf(*icon[0]), shares[row] * hud, 1e-5f);

                // The row's number comes just before its icon, in the same colour and opacity.
                const glrec::DrawCall& number = *(icon[0] - 1);
                ASSERT_TRUE(number.texturing);
                EXPECT_EQ(number.texture, FontName());
                // A glyph is two triangles, so six vertices for each digit.
                EXPECT_EQ(number.vertices.size(), size_t(6 * digits[row]));
                EXPECT_EQ(ColourOf(number), colours[row]);
                EXPECT_NEAR(AlphaOf(number), shares[row] * hud, 1e-5f);
                const Box text = BoxOf(number);
                // The text is aligned to 0.95 of the width, 456 or 380. It may not pass that line,
                // but may end up to 12 pixels before it, since a glyph's picture need not fill its
                // advance.
                EXPECT_LE(text.right, 0.95f * W() + 0.01f);
                EXPECT_GT(text.right, 0.95f * W() - 12.0f);
                // Glyphs sit half a pixel off to hit the pixel centres.
                EXPECT_NEAR(text.CentreY(), rowY, 0.51f);
                EXPECT_NEAR(text.Height(), 0.068f * H, 0.01f);
            }
        }
        // The next case expects its first recording at full opacity.
        game->hudAlpha = 1.0f;
    }
}

TEST_P(HudTest, TheScoreStandsAtTheTopLeftInOnslaughtOnly) {
    for (const int mode : {Game::kModeCampaign, Game::kModeOnslaught}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        Play(mode);
        // A value that tells cutting from rounding: cut it is two glyphs, 12 vertices, while
        // rounded to 100 it would be three, 18 vertices.
        game->score = 99.9f;
        const std::vector<glrec::DrawCall> draws = DrawHud();
        const auto texts = hudtest::WithTexture(draws, FontName());
        // The four counter rows use the same font and are drawn first, so the score, when there is
        // one, is the fifth text, index 4.
        ASSERT_EQ(texts.size(), mode == Game::kModeOnslaught ? 5u : 4u);
        if (mode != Game::kModeOnslaught) continue;
        const glrec::DrawCall& score = *texts[4];
        EXPECT_EQ(score.vertices.size(), 12u) << "99.9 shows as \"99\"";
        const Box box = BoxOf(score);
        EXPECT_GE(box.left, 0.015f * W() - 0.51f);
        EXPECT_LT(box.left, 0.015f * W() + 6.0f);
        EXPECT_NEAR(box.CentreY(), 0.06f * H, 0.51f);
        EXPECT_NEAR(box.Height(), 0.1f * H, 0.01f);
        EXPECT_EQ(ColourOf(score), 0xFFFFFFu);
        EXPECT_EQ(AlphaOf(score), 1.0f);
    }
}

TEST_P(HudTest, LabelsAndBarsStandAtTheBottomLeftAndTheRechargeBarOnlyWhileTheShieldIsDown) {
    Play(Game::kModeOnslaught);
    // The bars start further left on the small screen. The labels stand 130 pixels before them, so
    // at 70 there and at 100 on the wide one.
    const float barX = GetParam().screenClass == kScreenClassSmall ? 200.0f : 230.0f;
    // The bar is held by reference, so the checks read the game's own object and not a copy.
    struct BarCase {
        const ProgressBar& bar;
        float y, height;
        uint32_t fill;
        float fillAlpha;
    } const bars[] = {
        {game->rechargeBar, 269, 6, 0xB20000, 0.65f},
        {game->shieldBar, 280, 12, 0x0099FF, 0.6f},
        {game->bunkerBar, 297, 12, 0x777777, 0.75f},
    };
    for (const BarCase& b : bars) {
        EXPECT_EQ(b.bar.x, barX);
        EXPECT_EQ(b.bar.y, b.y);
        EXPECT_EQ(b.bar.width, 120.0f);
        EXPECT_EQ(b.bar.height, b.height);
        EXPECT_EQ(b.bar.fillColour, b.fill);
        EXPECT_EQ(b.bar.fillAlpha, b.fillAlpha);
        EXPECT_EQ(b.bar.borderColour, 0xAAAAAAu);
        EXPECT_EQ(b.bar.borderWidth, 1.0f);
        EXPECT_TRUE(b.bar.highlight);
        EXPECT_FALSE(b.bar.vertical);
    }

    Base& base = *game->base;
    // A quarter and a half differ from each other, so a bar fed from the other one's value would
    // be noticed. UpdateHud with no time passing still brings the bars' values up to date.
    base.integrity = 0.25f * base.maxIntegrity;
    base.shield = 0.5f * base.maxShield;
    game->UpdateHud(0);
    EXPECT_FLOAT_EQ(game->shieldBar.value, 0.5f);
    EXPECT_FLOAT_EQ(game->bunkerBar.value, 0.25f);

    game->hudAlpha = 0.5f;
    // Bars have no picture to be found by, so their fills are told apart by colour among the
    // untextured draws. This works because the three fill colours differ from each other and from
    // the border's.
    const auto fills = [](const std::vector<glrec::DrawCall>& draws, uint32_t colour) {
        int n = 0;
        for (const glrec::DrawCall& d : draws) n += !d.texturing && ColourOf(d) == colour ? 1 : 0;
        return n;
    };
    std::vector<glrec::DrawCall> draws = DrawHud();
    EXPECT_EQ(fills(draws, 0xB20000), 0) << "recharge bar with the shield up";
    EXPECT_EQ(fills(draws, 0x0099FF), 1);
    EXPECT_EQ(fills(draws, 0x777777), 1);
    // At half HUD opacity a label's own 0.8 shows as 0.4.
    const float lx = barX - 130.0f;
    for (const auto& [picture, top] : {std::pair<const char*, float>{"label_shield.png", 280.0f},
                                       std::pair<const char*, float>{"label_bunker.png", 297.0f}}) {
        SCOPED_TRACE(picture);
        const auto label = Of(draws, picture);
        ASSERT_EQ(label.size(), 1u);
        const Box box = hudtest::PictureBox(*label[0]);
        EXPECT_NEAR(box.left, lx, 0.01f);
        EXPECT_NEAR(box.top, top, 0.01f);
        EXPECT_NEAR(box.Width(), 128.0f, 0.01f);
        EXPECT_NEAR(box.Height(), 16.0f, 0.01f);
        EXPECT_NEAR(AlphaOf(*label[0]), 0.8f * 0.5f, 1e-5f);
    }

    // Broken: the recharge bar shows how far the shield's return has come.
    base.shield = 0;
    // The timer counts down, so the bar shows its complement: a quarter of the delay left means 1
    // - 0.25 = 0.75 done, a fill of 90 of the bar's 120 pixels.
    base.shieldDownTimer = 0.25f * base.shieldDownDelay;
    game->UpdateHud(0);
    EXPECT_FLOAT_EQ(game->rechargeBar.value, 0.75f);
    draws = DrawHud();
    ASSERT_EQ(fills(draws, 0xB20000), 1);
    // The ASSERT before this loop guarantees one matching draw; without it the loop could pass
    // having checked nothing.
    for (const glrec::DrawCall& d : draws) {
        if (d.texturing || ColourOf(d) != 0xB20000) continue;
        const Box box = BoxOf(d);
        EXPECT_NEAR(box.left, barX, 0.01f);
        EXPECT_NEAR(box.top, 269.0f, 0.01f);
        EXPECT_NEAR(box.Width(), 0.75f * 120.0f, 0.01f);
        EXPECT_NEAR(box.Height(), 6.0f, 0.01f);
        EXPECT_NEAR(AlphaOf(d), 0.65f * 0.5f, 1e-5f);
    }
}

TEST_P(HudTest, ThePanelHidesOffTheRightEdgeAndShowsItsButtonsForTheMode) {
    struct ModeCase {
        int mode;
        int buttons;
        std::vector<const char*> pictures;
    } const modes[] = {
        {Game::kModeCampaign, 3, {"panel_emp.png", "panel_nuke.png", "panel_pause.png"}},
        {Game::kModeOnslaught, 4,
         {"panel_emp.png", "panel_nuke.png", "panel_resources.png", "panel_pause.png"}},
    };
    for (const ModeCase& m : modes) {
        SCOPED_TRACE(testing::Message() << "mode " << m.mode);
        Play(m.mode);
        // The panel picture is 512 x 128; its last 323 pixels hold four buttons' room.
        EXPECT_EQ(game->panelButtons, m.buttons);
        // One button's room is 323 / 4 = 80.75, so the panel is 323 wide in Onslaught and 242.25
        // in the campaign. The buttons begin 512 - 323 = 189 into the picture. Hidden, that point
        // lies 33 pixels past the right edge; shown, a campaign panel stands one pitch further
        // right, since it has a button fewer.
        EXPECT_FLOAT_EQ(game->panelWidth, 80.75f * float(m.buttons));
        EXPECT_FLOAT_EQ(game->panelHiddenX, W() - 512.0f + 323.0f + 33.0f);
        EXPECT_FLOAT_EQ(game->panelShownX, W() - 512.0f + float(4 - m.buttons) * 80.75f);
        EXPECT_EQ(game->panelX, game->panelHiddenX);

        // Clearing here lets the count of exactly one opening swipe hold for each mode in turn.
        recording->sounds.clear();
        std::vector<glrec::DrawCall> draws = DrawHud();
        EXPECT_TRUE(Of(draws, "ap_background.png").empty()) << "hidden, yet drawn";
        const auto corner = Of(draws, "accessories_panel_button.png");
        ASSERT_EQ(corner.size(), 1u);
        const Box button = hudtest::PictureBox(*corner[0]);
        EXPECT_NEAR(button.CentreX(), 0.95f * W(), 0.01f);
        EXPECT_NEAR(button.CentreY(), 0.92f * H, 0.01f);
        EXPECT_NEAR(button.Width(), 64.0f, 0.01f);
        EXPECT_NEAR(button.Height(), 64.0f, 0.01f);

        // This goes through the whole input path, unlike the direct HandlePanelPress calls further
        // down. The target changes at once, while the panel itself takes some frames to follow.
        Touch(kInputPress, W() - 2.0f, H - 2.0f);
        Touch(kInputRelease, W() - 2.0f, H - 2.0f);
        EXPECT_EQ(game->panelTargetX, game->panelShownX);
        EXPECT_EQ(SwipeSounds(0.3f), 1);
        SettlePanel();
        draws = DrawHud();

        const auto background = Of(draws, "ap_background.png");
        const auto glow = Of(draws, "ap_background_glow.png");
        ASSERT_EQ(background.size(), 1u);
        ASSERT_EQ(glow.size(), 1u);
        for (const auto* art : {background[0], glow[0]}) {
            // The art is placed by panelX, where the panel is now, not by the target it may still
            // be a fraction away from. With its top at -28, only the lower 100 of its 128 pixels
            // are on the screen.
            const Box box = hudtest::PictureBox(*art);
            EXPECT_NEAR(box.left, game->panelX, 0.01f);
            EXPECT_NEAR(box.top, -28.0f, 0.01f);
            EXPECT_NEAR(box.Width(), 512.0f, 0.01f);
            EXPECT_NEAR(box.Height(), 128.0f, 0.01f);
        }
        EXPECT_EQ(background[0]->blendDst, unsigned(GL_ONE_MINUS_SRC_ALPHA));
        EXPECT_NEAR(AlphaOf(*background[0]), 0.95f, 1e-5f);
        EXPECT_EQ(glow[0]->blendDst, unsigned(GL_ONE)) << "the glow adds its light";
        EXPECT_NEAR(AlphaOf(*glow[0]), 0.3f * 0.95f, 1e-5f);

        // Every mode's last button ends at the same place; the campaign's start a pitch later.
        EXPECT_EQ(Of(draws, "panel_resources.png").size(), m.buttons == 4 ? 1u : 0u);
        // The first button's centre is 189 + 40.375 into the picture. The nuke launcher gets a
        // charge before the next recording because an empty button is dimmed to a quarter and
        // would miss the 0.95 expected of all the buttons.
        float expectedX = game->panelX + (512.0f - 323.0f) + 80.75f * 0.5f;
        game->base->GetWeapon(Base::kNukeLauncher)->SetAmmo(1);
        draws = DrawHud();
        for (const char* picture : m.pictures) {
            SCOPED_TRACE(picture);
            const auto drawn = Of(draws, picture);
            ASSERT_EQ(drawn.size(), 1u);
            const Box box = hudtest::PictureBox(*drawn[0]);
            EXPECT_NEAR(box.CentreX(), expectedX, 0.01f);
            // 64 - 28 = 36, the height at which other tests press the buttons.
            EXPECT_NEAR(box.CentreY(), 128.0f * 0.5f - 28.0f, 0.01f);
            EXPECT_NEAR(box.Width(), 64.0f, 0.01f);
            EXPECT_NEAR(AlphaOf(*drawn[0]), 0.95f, 1e-5f);
            EXPECT_EQ(drawn[0]->blendDst, unsigned(GL_ONE_MINUS_SRC_ALPHA));
            // After the last button this is one pitch too far, so the check below takes it back.
            // Its tolerance of 0.11 is the 0.1 SettlePanel may leave plus the usual 0.01.
            expectedX += 80.75f;
        }
        // The last button's centre: 40.375 from the right edge in both modes.
        EXPECT_NEAR(expectedX - 80.75f, W() - 40.375f, 0.11f);
    }
}

// What a press on the shown panel does, by where it lands.
enum class Outcome { NotTaken, Nothing, Emp, Nuke, Shop, Pause };

// A row of the press table. Mode 0 stands for the campaign and 1 for Onslaught, and measuring x
// from the right edge lets one row serve both screen widths.
struct PressCase {
    int mode;
    float fromRight;  // x = W - fromRight
    float y;
    Outcome outcome;
    const char* what;
};

// Onslaught: the touch area begins 323 from the right edge, its buttons 290 from it at a
// pitch of int(290 / 4) = 72. Campaign: 242.25 and 209.25, pitch int(209.25 / 3) = 69.
const PressCase kPresses[] = {
    {1, 322.0f, 50, Outcome::Emp, "onslaught: the left margin counts as the first button"},
    {1, 324.0f, 50, Outcome::NotTaken, "onslaught: left of the touch area"},
    {1, 290.0f - 71.0f, 50, Outcome::Emp, "onslaught: the end of the first pitch"},
    {1, 290.0f - 73.0f, 50, Outcome::Nuke, "onslaught: the second pitch"},
    {1, 290.0f - 150.0f, 10, Outcome::Shop, "onslaught: the third button opens the shop"},
    {1, 290.0f - 220.0f, 90, Outcome::Pause, "onslaught: the fourth button pauses"},
    {1, 1.0f, 50, Outcome::Nothing, "onslaught: the strip past the fourth pitch"},
    {1, 40.0f, 93.4f, Outcome::Pause, "onslaught: just inside the touch height"},
    {1, 40.0f, 93.5f, Outcome::NotTaken, "onslaught: on the touch height"},
    {0, 242.0f, 50, Outcome::Emp, "campaign: the left margin"},
    {0, 243.0f, 50, Outcome::NotTaken, "campaign: left of the touch area"},
    {0, 209.25f - 70.0f, 50, Outcome::Nuke, "campaign: the second pitch"},
    {0, 209.25f - 140.0f, 50, Outcome::Pause, "campaign: the third button pauses"},
    {0, 1.0f, 50, Outcome::Pause, "campaign: the strip past the third pitch is index 3"},
};

// The index is the distance from the first button's start divided by the whole-number pitch, cut
// to an integer. One pixel from the edge, Onslaught gives 289 / 72, index 4, which has no button.
// The campaign gives 208.25 / 69, index 3, which still pauses.
TEST_P(HudTest, PressesOnTheShownPanelChooseTheButtonByIndex) {
    for (const PressCase& c : kPresses) {
        SCOPED_TRACE(c.what);
        // A new game for each case, so that firing, pause and shop flags left by one press cannot
        // answer for the next.
        StartQuiet(c.mode);
        Step(0.1f);
        WeaponAt(Base::kNukeLauncher)->SetAmmo(1);
        game->panelX = game->panelTargetX = game->panelShownX;
        recording->sounds.clear();

        // Called directly because the return value is under test: true means the panel took the
        // press, false leaves it to the battlefield.
        const bool taken = game->HandlePanelPress(W() - c.fromRight, c.y);
        EXPECT_EQ(taken, c.outcome != Outcome::NotTaken);
        EXPECT_EQ(WeaponAt(Base::kEmpGenerator)->firing, c.outcome == Outcome::Emp);
        EXPECT_EQ(WeaponAt(Base::kNukeLauncher)->firing, c.outcome == Outcome::Nuke);
        EXPECT_EQ(game->upgradeScreenPending, c.outcome == Outcome::Shop);
        EXPECT_EQ(game->paused, c.outcome == Outcome::Pause);
        // A press in the strip without a button is taken, so it does not reach the battlefield,
        // yet it leaves the panel open.
        const bool closes = c.outcome != Outcome::NotTaken && c.outcome != Outcome::Nothing;
        EXPECT_EQ(game->panelTargetX, closes ? game->panelHiddenX : game->panelShownX);
        // Only the pause closes the panel with its sound; the other buttons slide it away silently.
        EXPECT_EQ(recording->sounds.size(), c.outcome == Outcome::Pause ? 1u : 0u);
        if (c.outcome == Outcome::Pause) {
            EXPECT_EQ(SwipeSounds(0.2f), 1);
        }

        // The same press on the hidden panel is for the battlefield.
        game->SetPaused(false);
        // The first press may have paused the game or asked for the shop, and both are undone
        // before the second. The table's heights end at 93.5, well above the corner button's area,
        // which begins at 262.4 or 272, so a hidden panel has no reason to take any of these
        // presses.
        game->upgradeScreenPending = false;
        game->panelX = game->panelTargetX = game->panelHiddenX;
        EXPECT_FALSE(game->HandlePanelPress(W() - c.fromRight, c.y));
    }
}

TEST_P(HudTest, TheCornerButtonOpensAHiddenPanelClosesAShownOneAndPassesHalfWay) {
    Play(Game::kModeOnslaught);
    // Both sides of the corner's area are 0.12 of the width: 57.6 or 48 pixels.
    const float left = W() - 0.12f * W(), top = H - 0.12f * W();
    // The bounds themselves lie outside the area; half a pixel further in, the press counts.
    EXPECT_FALSE(game->HandlePanelPress(left, H - 1.0f)) << "on the left bound";
    EXPECT_FALSE(game->HandlePanelPress(W() - 1.0f, top)) << "on the top bound";
    EXPECT_EQ(game->panelTargetX, game->panelHiddenX);

    EXPECT_TRUE(game->HandlePanelPress(left + 0.5f, top + 0.5f));
    EXPECT_TRUE(game->gestureDone) << "the press must not also swipe";
    EXPECT_EQ(game->panelTargetX, game->panelShownX);
    EXPECT_EQ(game->panelAutoHide, 2.0f);
    EXPECT_EQ(SwipeSounds(0.3f), 1);

    // No release follows a direct call to HandlePanelPress, so the flag is cleared by hand;
    // otherwise the next check could pass on the old value.
    game->gestureDone = false;
    SettlePanel();
    EXPECT_TRUE(game->HandlePanelPress(W() - 1.0f, H - 1.0f));
    EXPECT_TRUE(game->gestureDone);
    EXPECT_EQ(game->panelTargetX, game->panelHiddenX);
    EXPECT_EQ(SwipeSounds(0.2f), 1);
    game->gestureDone = false;

    // Half-way out the corner is neither near hidden nor near shown: the press goes on to the
    // panel's own area, misses it below, and is the battlefield's.
    game->panelX = 0.5f * (game->panelHiddenX + game->panelShownX);
    // The panel was last told to hide, and a press it does not take must leave that target as it
    // was.
    const float targetBefore = game->panelTargetX;
    EXPECT_FALSE(game->HandlePanelPress(W() - 1.0f, H - 1.0f));
    EXPECT_EQ(game->panelTargetX, targetBefore);
    EXPECT_FALSE(game->gestureDone);
    // The same press through the full input path shows that the battlefield really receives it, by
    // the tap position it records.
    Touch(kInputPress, W() - 3.0f, H - 3.0f);
    Touch(kInputRelease, W() - 3.0f, H - 3.0f);
    EXPECT_EQ(game->lastTapX, W() - 3.0f) << "the battlefield did not see the press";
    EXPECT_NEAR(game->lastTapY, H - 3.0f, 1e-3f);
}

TEST_P(HudTest, AShownPanelHidesItselfAfterTwoSecondsOfPlay) {
    Play(Game::kModeOnslaught);
    Touch(kInputPress, W() - 2.0f, H - 2.0f);
    Touch(kInputRelease, W() - 2.0f, H - 2.0f);
    const int slideFrames = SettlePanel();
    // The full path is hundreds of pixels long, so arriving within ten frames would mean a jump.
    EXPECT_GT(slideFrames, 10) << "the panel jumped instead of sliding";
    EXPECT_FLOAT_EQ(game->panelAutoHide, 2.0f) << "the wait began while it was still sliding";

    // Paused, the HUD's time stands still, and so does the panel's wait.
    game->SetPaused(true);
    // Longer than the two seconds of the wait, so a timer that ran on during the pause would have
    // closed the panel by now.
    Step(3.0f);
    EXPECT_EQ(game->panelTargetX, game->panelShownX);
    game->SetPaused(false);

    // Measured in play time from the moment the panel has settled. The loop below gives up after
    // five seconds, and the check after it then fails instead of the test hanging.
    const float start = game->playTime;
    while (game->panelTargetX == game->panelShownX && game->playTime - start < 5.0f) Frame();
    EXPECT_NEAR(game->playTime - start, 2.0f, 0.05f);
    EXPECT_EQ(game->panelTargetX, game->panelHiddenX);
    EXPECT_EQ(SwipeSounds(0.2f), 1);
    SettlePanel();
    const std::vector<glrec::DrawCall> draws = DrawHud();
    EXPECT_TRUE(Of(draws, "ap_background.png").empty());
}

TEST_P(HudTest, EmptyEmpAndNukeButtonsClickDimToAQuarterAndKeepThePanelOpen) {
    Play(Game::kModeOnslaught);
    WeaponAt(Base::kEmpGenerator)->SetAmmo(0);
    // The test never empties the nuke launcher itself, so the starting stock is a precondition.
    ASSERT_EQ(WeaponAt(Base::kNukeLauncher)->GetAmmo(), 0) << "the game starts without nukes";
    Touch(kInputPress, W() - 2.0f, H - 2.0f);
    Touch(kInputRelease, W() - 2.0f, H - 2.0f);
    SettlePanel();

    // The EMP button's centre, W - 282.625 on either screen. In the press test's terms it is 7.375
    // into the first pitch of 72, index 0; the nuke's, 80.75 further on, is 88.125 in, index 1.
    const float emp = game->panelShownX + 189.0f + 40.375f;
    for (const float x : {emp, emp + 80.75f}) {
        SCOPED_TRACE(x == emp ? "EMP" : "nuke");
        // Taken before each press, so that the second button has to add a click of its own.
        const int clicks = recording->SoundCount("no_ammo");
        EXPECT_TRUE(game->HandlePanelPress(x, 36.0f));
        EXPECT_EQ(recording->SoundCount("no_ammo"), clicks + 1);
        EXPECT_EQ(recording->sounds.back().volume, 1.0f);
        EXPECT_EQ(game->panelTargetX, game->panelShownX);
        // Ends this press before the next button is tried.
        game->HandleRelease();
    }
    EXPECT_FALSE(WeaponAt(Base::kEmpGenerator)->firing);
    EXPECT_FALSE(WeaponAt(Base::kNukeLauncher)->firing);

    // Three factors meet here: an empty button has 0.25 * 0.95 * 0.8 = 0.19, while the pause
    // button, which needs no ammunition, keeps 0.76.
    game->hudAlpha = 0.8f;
    std::vector<glrec::DrawCall> draws = DrawHud();
    for (const char* picture : {"panel_emp.png", "panel_nuke.png"}) {
        const auto drawn = Of(draws, picture);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(AlphaOf(*drawn[0]), 0.25f * 0.95f * 0.8f, 1e-5f) << picture;
    }
    EXPECT_NEAR(AlphaOf(*Of(draws, "panel_pause.png")[0]), 0.95f * 0.8f, 1e-5f);

    // With a charge the button fires and the panel slides away without a sound.
    WeaponAt(Base::kEmpGenerator)->SetAmmo(1);
    // The clicks above are already in the list, so the silence is checked as an unchanged count.
    const size_t sounds = recording->sounds.size();
    EXPECT_TRUE(game->HandlePanelPress(emp, 36.0f));
    EXPECT_TRUE(WeaponAt(Base::kEmpGenerator)->firing);
    EXPECT_EQ(game->panelTargetX, game->panelHiddenX);
    EXPECT_EQ(recording->sounds.size(), sounds);
}

TEST_P(HudTest, LockTrianglesSpringOntoANewTargetAndSettleClose) {
    Play(Game::kModeOnslaught);
    Enemy* tank = Place("Tank", Vector3(20, 0, 400));
    ASSERT_NE(tank, nullptr);
    // The triangles are compared with the tank's place to a hundredth of a pixel, so it must not
    // drive on between frames.
    tank->stunTimer = 1000.0f;  // held where it stands
    Frame(true);
    Vector4 p = ScreenPoint(tank->position);
    Touch(kInputPress, p.x, p.y);
    Touch(kInputRelease, p.x, p.y);
    ASSERT_EQ(game->base->targetId, tank->id);
    // The spring's timer starts at 0.15 seconds and runs down to 0.
    EXPECT_EQ(game->targetFlash, 0.15f);

    // The screen point is worked out again after DrawHud, because the full Draw inside it brings
    // the camera to this frame. It is written to the outer p, which the second press further down
    // uses again.
    const auto expectTriangles = [&](float distance, float side) {
        const std::vector<glrec::DrawCall> draws = DrawHud();
        p = ScreenPoint(tank->position);
        const auto triangles = Of(draws, "lock_triangle.png");
        ASSERT_EQ(triangles.size(), 3u);
        const float angles[] = {0.0f, 135.0f, 225.0f};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "angle " << angles[i]);
            // (0, -distance) turned by the angle: the first one stands straight above the target.
            const float a = angles[i] * 0.017453292f;
            const Box box = hudtest::PictureBox(*triangles[size_t(i)]);
            // With screen y growing downwards, 0 degrees is straight above, 135 below to the right
            // and 225 below to the left. At distance 50 the last two are about 35.4 pixels off on
            // each axis.
            EXPECT_NEAR(box.CentreX(), p.x + distance * sinf(a), 0.01f);
            EXPECT_NEAR(box.CentreY(), p.y - distance * cosf(a), 0.01f);
            EXPECT_NEAR(hudtest::FirstEdge(*triangles[size_t(i)]), side, 0.01f);
            // The quad is turned with its place: its first edge runs along the angle.
            const auto& v = triangles[size_t(i)]->vertices;
            // Passing the expected angle through sine, cosine and atan2f brings it into atan2f's
            // own range: 225 degrees is compared as -135.
            EXPECT_NEAR(atan2f(v[1].landscapeY - v[0].landscapeY, v[1].landscapeX - v[0].landscapeX),
                        atan2f(sinf(a), cosf(a)), 1e-3f);
            EXPECT_NEAR(AlphaOf(*triangles[size_t(i)]), 0.5f, 1e-5f);
            EXPECT_EQ(ColourOf(*triangles[size_t(i)]), 0xFFFFFFu);
        }
    };
    {
        SCOPED_TRACE("at the change");
        expectTriangles(50.0f, 20.0f);
    }
    Frame();
    // The share of the spring still to run: 1 at the change, 0 when settled. Distance goes from 50
    // to 4 and side from 20 to 14 in step with it; at one half they would be 27 and 17.
    const float t = game->targetFlash / 0.15f;
    ASSERT_GT(t, 0.0f);
    ASSERT_LT(t, 1.0f);
    {
        SCOPED_TRACE("springing in");
        expectTriangles(46.0f * t + 4.0f, 6.0f * t + 14.0f);
    }
    // More than the spring's 0.15 seconds, so the timer has to stop at exactly 0 and not go below.
    Step(0.2f);
    EXPECT_EQ(game->targetFlash, 0.0f);
    {
        SCOPED_TRACE("settled");
        expectTriangles(4.0f, 14.0f);
    }

    // A second press on the same target is no change: no spring (and, late, no double tap).
    game->tapTimer = 0;
    Touch(kInputPress, p.x, p.y);
    Touch(kInputRelease, p.x, p.y);
    EXPECT_EQ(game->targetFlash, 0.0f);

    // Out of view (the view turned away, before the gun's own rule lets go of it), or gone.
    ASSERT_EQ(game->base->targetId, tank->id);
    // Only drawing happens between this turn and the check, so the gun still holds its target and
    // the missing triangles are due to the view alone. Turning back and finding all three again
    // confirms it.
    game->base->turner.SetAngle(180.0f);
    EXPECT_TRUE(Of(DrawHud(), "lock_triangle.png").empty()) << "behind the turret";
    game->base->turner.SetAngle(0);
    ASSERT_EQ(Of(DrawHud(), "lock_triangle.png").size(), 3u);
    game->base->targetId = 0xFFFFFFF0u;
    EXPECT_TRUE(Of(DrawHud(), "lock_triangle.png").empty()) << "an id of nothing";
}

// UpdateHud is called directly with chosen steps, so no frame length enters the sums. Steps that
// would overshoot, 0.75 - 1.0 and 0.5 + 0.75, must land exactly on the target, hence the exact
// comparisons there.
TEST_P(HudTest, HudOpacityFollowsItsTargetAtOneUnitPerSecond) {
    Play(Game::kModeOnslaught);
    game->hudAlphaTarget = 0;
    game->UpdateHud(0.25f);
    EXPECT_FLOAT_EQ(game->hudAlpha, 0.75f);
    game->UpdateHud(1.0f);
    EXPECT_EQ(game->hudAlpha, 0.0f) << "past its target";
    game->hudAlphaTarget = 1.0f;
    game->UpdateHud(0.5f);
    EXPECT_FLOAT_EQ(game->hudAlpha, 0.5f);
    game->UpdateHud(0.75f);
    EXPECT_EQ(game->hudAlpha, 1.0f);
    // A step of no time at the target must leave the opacity unchanged.
    game->UpdateHud(0);
    EXPECT_EQ(game->hudAlpha, 1.0f);
}

}  // namespace
