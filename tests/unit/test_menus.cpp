// The menu screens: every picture is drawn where a press on it acts, on both screen widths;
// the regions' bounds are strict; the screens lead to one another, to play and back; the
// options read and write the settings file and reset the tips; the pause menu and the
// game-over screen act on the game; the linked pages open the game's own README.
#include "game_fixture.h"
#include "hud_recording.h"

#include "battlefield/bunker.h"
#include "engine/texture.h"
#include "files/paths.h"
#include "files/settings.h"
#include "files/tutorial_stats.h"
#include "frontend/menus.h"
#include "shell/application.h"

#include <SDL/SDL_mixer.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The game, with the pages it would have shown in the browser instead of a browser, and a
// browser that opens them (or, with browserMissing, none).
class MenuGame : public RecordingGame {
public:
    bool OpenPage(const std::string& address) override {
        pages.push_back(address);
        return !browserMissing;
    }
    std::vector<std::string> pages;
    bool browserMissing = false;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string AppFile(const char* name) { return GetAppFolder() + name; }

// A campaign saved before its third wave.
void SaveCampaignAtWave(int wave) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "<?xml version=\"1.0\" ?>\n<Quorvane key=\"1\" difficulty=\"2\" wave=\"%d\" "
                  "bunker=\"1\" resources=\"50\" rockets=\"5\" emps=\"1\" nukes=\"0\" "
                  "upgrades=\"\" />\n",
                  wave);
    WriteFile(AppFile("ProgressState.xml"), text);
}

// Where a picture was drawn, in landscape pixels: the picture itself, without its texture's
// padding.
struct Drawn {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class MenuTest : public GameFixture {
public:
    using GameFixture::game;

    void SetUp() override {
        GameFixture::SetUp();
        MakeGame(kPortraitHeight);
    }
    void TearDown() override {
        GameFixture::TearDown();
        ScreenClass = kScreenClassNormal;
    }

    // The fixture's game again, as a MenuGame on a portrait surface 320 x height, in the menus.
    void MakeGame(int height) {
        delete game;
        ScreenClass = height < 480 ? kScreenClassSmall : kScreenClassNormal;
        Audio::RestartChannelNumbering();
        menus = new MenuGame;
        recording = menus;
        game = menus;
        game->SetScreenSize(kPortraitWidth, height);
        while (!game->LoadingComplete()) game->LoadStep();
        game->EnterMenus();
        srand(1);
    }

    // A press at (u, v) of the screen: as close as a float press can come, and on the dot
    // when some press reads back as exactly (u, v).
    InputEvent EventAt(int32_t type, float u, float v) const {
        const float w = float(game->screenWidth), h = float(game->screenHeight);
        InputEvent e;
        e.type = type;
        e.y = Nearest(u * h, [&](float y) { return y / h; }, u);
        e.x = Nearest(w - v * w, [&](float x) { return (w - x) / w; }, v);
        return e;
    }
    static float Nearest(float start, const std::function<float(float)>& read, float want) {
        float down = start, up = start;
        for (int i = 0; i < 512; ++i) {
            if (read(down) == want) return down;
            if (read(up) == want) return up;
            down = std::nextafter(down, -INFINITY);
            up = std::nextafter(up, INFINITY);
        }
        return start;
    }
    bool ReadsBackAs(const InputEvent& e, float u, float v) const {
        const float w = float(game->screenWidth), h = float(game->screenHeight);
        return e.y / h == u && (w - e.x) / w == v;
    }
    void Press(float u, float v) { game->RouteInput(EventAt(kInputPress, u, v)); }
    // A press on a bound, which must be one a press can land on.
    void PressOnBound(float u, float v) {
        const InputEvent e = EventAt(kInputPress, u, v);
        EXPECT_TRUE(ReadsBackAs(e, u, v)) << "no press lands on (" << u << ", " << v << ")";
        game->RouteInput(e);
    }
    // A press at landscape pixels.
    void PressPixel(float x, float y) { Touch(kInputPress, x, y); }
    void Back() {
        InputEvent e;
        e.type = kInputBack;
        game->RouteInput(e);
    }

    // Into the menus on a screen.
    void OnScreen(int32_t screen) {
        if (game->inGame) game->EnterMenus();
        game->screen = screen;
        ASSERT_EQ(game->GetPhase(), Phase::Menus);
    }
    // An onslaught game (or a campaign), paused once the dimming has faded in.
    void Paused(int mode = Game::kModeOnslaught) {
        StartQuiet(mode);
        Step(0.5f);
        game->SetPaused(true);
        for (int i = 0; i < 60 && game->GetPhase() != Phase::Paused; ++i) Frame(true);
        ASSERT_EQ(game->GetPhase(), Phase::Paused);
    }
    // A game over, with the game-over screen up.
    void Over(int mode, float score) {
        StartQuiet(mode);
        Step(0.5f);
        game->score = score;
        game->GameOver();
        for (int i = 0; i < 60 && game->GetPhase() != Phase::GameOver; ++i) Frame(true);
        ASSERT_EQ(game->GetPhase(), Phase::GameOver);
    }

    // Draws a frame with the recorder on.
    void DrawRecorded() {
        glrec::Reset();
        glrec::SetSurface(kPortraitWidth, game->screenHeight, true);
        game->Draw();
        glrec::SetRecording(false);
    }
    Texture* Picture(const char* name) { return game->renderer.GetTexture(name, false, true); }
    // The nth draw of the picture in the last recorded frame; false if there is none.
    bool FindDrawn(const char* name, int occurrence, Drawn& out) {
        const Texture* t = Picture(name);
        int seen = 0;
        for (const glrec::DrawCall& d : glrec::Get().draws) {
            if (!d.texturing || d.texture != unsigned(t->glName) || d.vertices.empty()) continue;
            if (seen++ != occurrence) continue;
            // The picture's corner, wherever the drawn part of its quad begins.
            const hudtest::Box whole = hudtest::PictureBox(d);
            out.left = whole.left;
            out.top = whole.top;
            out.right = out.left + float(t->width);
            out.bottom = out.top + float(t->height);
            return true;
        }
        return false;
    }
    // The lines of text drawn in the menu font in the last recorded frame: their glyph counts
    // and the height of their middle, in the order drawn.
    struct TextLine {
        int glyphs;
        float middle;
    };
    std::vector<TextLine> MenuTextLines() {
        std::vector<TextLine> lines;
        const unsigned font = unsigned(game->titleFont.texture->glName);
        for (const glrec::DrawCall& d : glrec::Get().draws) {
            if (!d.texturing || d.texture != font || d.vertices.empty()) continue;
            float top = INFINITY, bottom = -INFINITY;
            for (const glrec::RecordedVertex& v : d.vertices) {
                top = std::min(top, v.landscapeY);
                bottom = std::max(bottom, v.landscapeY);
            }
            lines.push_back({int(d.vertices.size() / 6), (top + bottom) / 2});
        }
        return lines;
    }

    MenuGame* menus = nullptr;
};

// --- Every picture is drawn where a press on it acts -----------------------------------------

struct PictureCase {
    const char* label;
    std::function<void(MenuTest&)> setUp;
    const char* picture;
    int occurrence;  // which draw of the picture in a frame
    bool blankTop;   // the picture's top rows are empty and outside its region
    std::function<bool(Game&)> acted;
};

class MenuPictureTest : public MenuTest,
                        public testing::WithParamInterface<std::tuple<int, int>> {
public:
    static const std::vector<PictureCase>& Cases();
};

bool OpenedPage(Game& g) { return !static_cast<MenuGame&>(g).pages.empty(); }
bool InPlay(Game& g, int mode) { return g.inGame && !g.paused && !g.gameOver && g.mode == mode; }

const std::vector<PictureCase>& MenuPictureTest::Cases() {
    static const std::vector<PictureCase> cases = [] {
        auto screen = [](int32_t s) { return [s](MenuTest& t) { t.OnScreen(s); }; };
        auto screenIs = [](int32_t s) { return [s](Game& g) { return g.GetPhase() == Phase::Menus && g.screen == s; }; };
        auto withReadme = [](MenuTest& t) {
            WriteFile(AppFile("README.md"), "# the game\n");
            t.OnScreen(kScreenMainMenu);
        };
        auto savedCampaign = [](MenuTest& t) {
            SaveCampaignAtWave(3);
            t.OnScreen(kScreenContinueOrNew);
        };
        auto paused = [](MenuTest& t) { t.Paused(); };
        auto pausedOptions = [](MenuTest& t) {
            t.Paused();
            t.game->screen = kScreenOptions;
        };
        auto over = [](MenuTest& t) { t.Over(Game::kModeOnslaught, 10); };
        return std::vector<PictureCase>{
            {"play", screen(kScreenMainMenu), "PlayButton.png", 0, false, screenIs(kScreenModeChoice)},
            {"about", screen(kScreenMainMenu), "menu_info.png", 0, false, screenIs(kScreenAbout)},
            {"options", screen(kScreenMainMenu), "menu_options.png", 0, false, screenIs(kScreenOptions)},
            {"more games", withReadme, "menu_moregames.png", 0, false, OpenedPage},
            {"first social", withReadme, "facebook_button.png", 0, false, OpenedPage},
            {"second social", withReadme, "twitter_button.png", 0, true, OpenedPage},
            {"mode back", screen(kScreenModeChoice), "back_button.png", 0, false, screenIs(kScreenMainMenu)},
            {"campaign", screen(kScreenModeChoice), "menu_campaign.png", 0, false,
             [](Game& g) { return InPlay(g, Game::kModeCampaign); }},
            {"onslaught", screen(kScreenModeChoice), "menu_onslaught.png", 0, false,
             [](Game& g) { return InPlay(g, Game::kModeOnslaught); }},
            {"continue back", savedCampaign, "back_button.png", 0, false, screenIs(kScreenModeChoice)},
            {"continue", savedCampaign, "menu_continue.png", 0, false,
             [](Game& g) { return InPlay(g, Game::kModeCampaign) && g.waveManager->GetWaveNumber() == 3; }},
            {"new game", savedCampaign, "menu_newgame.png", 0, false,
             [](Game& g) { return InPlay(g, Game::kModeCampaign) && g.waveManager->GetWaveNumber() == 1; }},
            {"options back", screen(kScreenOptions), "back_button.png", 0, false, screenIs(kScreenMainMenu)},
            {"sound box", screen(kScreenOptions), "CheckBox_ON.png", 0, false,
             [](Game&) { return !Settings().IsSoundOn() && Settings().IsMusicOn(); }},
            {"music box", screen(kScreenOptions), "CheckBox_ON.png", 1, false,
             [](Game&) { return Settings().IsSoundOn() && !Settings().IsMusicOn(); }},
            {"about back", screen(kScreenAbout), "back_button.png", 0, false, screenIs(kScreenMainMenu)},
            {"continue play", paused, "SubMenu_Continue.png", 0, false,
             [](Game& g) { return InPlay(g, Game::kModeOnslaught); }},
            {"restart", paused, "SubMenu_Restart.png", 0, false,
             [](Game& g) { return InPlay(g, Game::kModeOnslaught) && g.playTime < 0.1f; }},
            {"pause options", paused, "SubMenu_Options.png", 0, false,
             [](Game& g) { return g.GetPhase() == Phase::Paused && g.screen == kScreenOptions; }},
            {"pause main menu", paused, "SubMenu_MainMenu.png", 0, false, screenIs(kScreenMainMenu)},
            {"pause options back", pausedOptions, "back_button.png", 0, false,
             [](Game& g) { return g.GetPhase() == Phase::Paused && g.screen == kScreenMainMenu; }},
            {"try again", over, "SubMenu_TryAgain.png", 0, false,
             [](Game& g) { return InPlay(g, Game::kModeOnslaught); }},
            {"game over main menu", over, "SubMenu_MainMenu.png", 0, false, screenIs(kScreenMainMenu)},
        };
    }();
    return cases;
}

// Five presses per picture: its middle and two pixels inside each of its edges.
TEST_P(MenuPictureTest, APressAnywhereOnAButtonActs) {
    const int height = std::get<0>(GetParam());
    const PictureCase& c = Cases()[size_t(std::get<1>(GetParam()))];
    SCOPED_TRACE(c.label);
    if (height != kPortraitHeight) MakeGame(height);
    for (int probe = 0; probe < 5; ++probe) {
        if (probe == 2 && c.blankTop) continue;
        menus->pages.clear();
        Settings::RestoreStartValues();
        std::remove(AppFile("VRData.txt").c_str());
        c.setUp(*this);
        DrawRecorded();
        Drawn d;
        ASSERT_TRUE(FindDrawn(c.picture, c.occurrence, d)) << c.picture;
        const float mx = (d.left + d.right) / 2, my = (d.top + d.bottom) / 2;
        const float points[5][2] = {{mx, my}, {d.left + 2, my}, {mx, d.top + 2}, {d.right - 2, my},
                                    {mx, d.bottom - 2}};
        PressPixel(points[probe][0], points[probe][1]);
        EXPECT_TRUE(c.acted(*game)) << "press " << probe << " at (" << points[probe][0] << ", "
                                    << points[probe][1] << ") on " << c.picture << " drawn at ("
                                    << d.left << ", " << d.top << ")-(" << d.right << ", "
                                    << d.bottom << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothWidths, MenuPictureTest,
    testing::Combine(testing::Values(480, 400),
                     testing::Range(0, int(MenuPictureTest::Cases().size()))),
    [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
        std::string name = MenuPictureTest::Cases()[size_t(std::get<1>(info.param))].label;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name + "_" + std::to_string(std::get<0>(info.param));
    });

// --- Strict bounds --------------------------------------------------------------------------

class MenuBoundsTest : public MenuTest, public testing::WithParamInterface<int> {};

// A press exactly on a bound of a region does nothing, on either width.
TEST_P(MenuBoundsTest, APressOnABoundDoesNothing) {
    MakeGame(GetParam());
    WriteFile(AppFile("README.md"), "# the game\n");
    const float cw = float(Picture("CheckBox_OFF.png")->width) / float(game->screenHeight);
    const float bw = float(Picture("SubMenu_Continue.png")->width) / float(game->screenHeight);
    const float tw = float(Picture("SubMenu_TryAgain.png")->width) / float(game->screenHeight);
    struct Bound {
        int32_t screen;
        float u, v;
    } const bounds[] = {
        // Main menu: play, about, options, more games, the two social pages.
        {kScreenMainMenu, 0.7f, 0.6f}, {kScreenMainMenu, 0.7f, 0.8f}, {kScreenMainMenu, 0.6f, 0.7f},
        {kScreenMainMenu, 0.1f, 0.4f}, {kScreenMainMenu, 0.1f, 0.54f}, {kScreenMainMenu, 0.3f, 0.45f},
        {kScreenMainMenu, 0.1f, 0.68f}, {kScreenMainMenu, 0.4f, 0.6f},
        {kScreenMainMenu, 0.1f, 0.82f}, {kScreenMainMenu, 0.1f, 0.96f}, {kScreenMainMenu, 0.5f, 0.9f},
        {kScreenMainMenu, 0.9f, 0.1f}, {kScreenMainMenu, 0.95f, 0.2f}, {kScreenMainMenu, 0.9f, 0.3f},
        {kScreenMainMenu, 0.95f, 0.4f},
        // Mode choice and continue or new share their two regions.
        {kScreenModeChoice, 0.25f, 0.375f}, {kScreenModeChoice, 0.75f, 0.375f},
        {kScreenModeChoice, 0.5f, 0.3f}, {kScreenModeChoice, 0.5f, 0.44f},
        {kScreenModeChoice, 0.25f, 0.62f}, {kScreenModeChoice, 0.5f, 0.55f},
        {kScreenModeChoice, 0.5f, 0.69f}, {kScreenContinueOrNew, 0.75f, 0.375f},
        {kScreenContinueOrNew, 0.5f, 0.3f}, {kScreenContinueOrNew, 0.5f, 0.69f},
        // Options: the boxes' column and rows, and "Reset Tips".
        {kScreenOptions, 0.55f, 0.4f}, {kScreenOptions, 0.55f + 2 * cw, 0.4f},
        {kScreenOptions, 0.6f, 0.31f}, {kScreenOptions, 0.6f, 0.51f},
        {kScreenOptions, 0.2f, 0.8f}, {kScreenOptions, 0.5f, 0.7f}, {kScreenOptions, 0.5f, 0.9f},
        {kScreenOptions, 0.8f, 0.8f},
    };
    int tested = 0;
    for (const Bound& b : bounds) {
        SCOPED_TRACE(testing::Message() << "screen " << b.screen << " at (" << b.u << ", " << b.v << ")");
        // Some bounds lie between two presses a float can hold: there is no press on them.
        const InputEvent press = EventAt(kInputPress, b.u, b.v);
        if (!ReadsBackAs(press, b.u, b.v)) continue;
        ++tested;
        SaveCampaignAtWave(2);
        SetTutorialState("intro", 0);
        OnScreen(b.screen);
        game->RouteInput(press);
        EXPECT_EQ(game->screen, b.screen);
        EXPECT_FALSE(game->inGame);
        EXPECT_TRUE(menus->pages.empty());
        EXPECT_FALSE(game->tipsReset);
        EXPECT_FALSE(fs::exists(AppFile("VRData.txt")));
    }
    EXPECT_GE(tested, int(sizeof bounds / sizeof bounds[0]) - 3);

    // The pause menu's column and rows, and the game-over screen's two halves.
    Paused();
    for (const float u : {0.5f - bw / 2, 0.5f + bw / 2}) {
        PressOnBound(u, 0.2f);
        EXPECT_TRUE(game->paused);
    }
    PressOnBound(0.5f, 0.15f);
    EXPECT_TRUE(game->paused);
    Over(Game::kModeOnslaught, 0);
    for (const float u : {0.5f - tw, 0.5f, 0.5f + tw}) {
        PressOnBound(u, 0.9f);
        EXPECT_EQ(game->GetPhase(), Phase::GameOver);
    }
    PressOnBound(0.6f, 0.84f);
    EXPECT_EQ(game->GetPhase(), Phase::GameOver);
}

INSTANTIATE_TEST_SUITE_P(BothWidths, MenuBoundsTest, testing::Values(480, 400));

// --- Screens and their transitions ----------------------------------------------------------

TEST_F(MenuTest, OnlyPressesActAndTheBackGestureLeavesEachScreenItsOwnWay) {
    // Drags and releases over a button do nothing anywhere.
    for (const int32_t type : {kInputDrag, kInputRelease}) {
        OnScreen(kScreenMainMenu);
        game->RouteInput(EventAt(type, 0.8f, 0.7f));
        EXPECT_EQ(game->screen, kScreenMainMenu);
    }
    struct Case {
        int32_t from, to;
    } const cases[] = {
        {kScreenMainMenu, kScreenMainMenu},   {kScreenModeChoice, kScreenMainMenu},
        {kScreenContinueOrNew, kScreenModeChoice}, {kScreenOptions, kScreenMainMenu},
        {kScreenAbout, kScreenMainMenu},
    };
    for (const Case& c : cases) {
        OnScreen(c.from);
        Back();
        EXPECT_EQ(game->screen, c.to) << "from screen " << c.from;
        EXPECT_FALSE(game->inGame);
    }
}

TEST_F(MenuTest, TheCampaignOffersToContinueOnlyWhenAGameIsSaved) {
    OnScreen(kScreenModeChoice);
    Press(0.5f, 0.37f);
    EXPECT_TRUE(InPlay(*game, Game::kModeCampaign));
    EXPECT_EQ(game->screen, kScreenMainMenu);
    EXPECT_EQ(game->waveManager->GetWaveNumber(), 1);

    SaveCampaignAtWave(4);
    OnScreen(kScreenModeChoice);
    Press(0.5f, 0.37f);
    EXPECT_FALSE(game->inGame);
    EXPECT_EQ(game->screen, kScreenContinueOrNew);
    // Continuing plays the saved wave, after the upgrade screen.
    Press(0.5f, 0.37f);
    EXPECT_TRUE(InPlay(*game, Game::kModeCampaign));
    EXPECT_EQ(game->screen, kScreenMainMenu);
    EXPECT_EQ(game->waveManager->GetWaveNumber(), 4);
    EXPECT_TRUE(game->upgradeScreenPending);

    // A new campaign discards the saved one.
    OnScreen(kScreenContinueOrNew);
    Press(0.5f, 0.62f);
    EXPECT_TRUE(InPlay(*game, Game::kModeCampaign));
    EXPECT_EQ(game->waveManager->GetWaveNumber(), 1);
    EXPECT_FALSE(game->HasSavedGame(Game::kModeCampaign));
}

TEST_F(MenuTest, EachScreenDrawsItsPicturesAndNothingElseDoes) {
    struct Case {
        int32_t screen;
        std::vector<const char*> pictures;
    } const cases[] = {
        {kScreenMainMenu, {"logo_lite_480.png", "menu_info.png", "menu_options.png",
                           "menu_moregames.png", "PlayButton.png", "facebook_button.png",
                           "twitter_button.png"}},
        {kScreenModeChoice, {"back_button.png", "menu_campaign.png", "menu_onslaught.png"}},
        {kScreenContinueOrNew, {"back_button.png", "menu_continue.png", "menu_newgame.png"}},
        {kScreenOptions, {"back_button.png", "SubMenu_Options.png", "CheckBox_ON.png"}},
        {kScreenAbout, {"AboutScreen.png", "back_button.png"}},
        {3, {}},  // no such screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen);
        OnScreen(c.screen);
        DrawRecorded();
        Drawn d;
        for (const char* p : c.pictures) EXPECT_TRUE(FindDrawn(p, 0, d)) << p;
        if (c.screen != kScreenMainMenu) {
            EXPECT_FALSE(FindDrawn("PlayButton.png", 0, d));
        }
        if (c.screen != kScreenModeChoice) {
            EXPECT_FALSE(FindDrawn("menu_campaign.png", 0, d));
        }
    }
    // The about screen's line.
    OnScreen(kScreenAbout);
    DrawRecorded();
    const auto lines = MenuTextLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].glyphs, 23);  // "Quorvane Lite - Version 1.0" without its spaces
    EXPECT_NEAR(lines[0].middle, 0.11f * 320, 1.0f);
}

TEST_F(MenuTest, TheSmallScreenShowsItsOwnLogo) {
    MakeGame(400);
    DrawRecorded();
    Drawn d;
    ASSERT_TRUE(FindDrawn("logo_lite_400.png", 0, d));
    EXPECT_FALSE(FindDrawn("logo_lite_480.png", 0, d));
    EXPECT_NEAR((d.left + d.right) / 2, 200.0f, 0.5f);
    EXPECT_NEAR(d.top, 0.0f, 0.5f);
}

// --- Options --------------------------------------------------------------------------------

TEST_F(MenuTest, TheBoxesToggleTheSwitchesInTheFileAndShowWhatItHolds) {
    const std::string file = AppFile("VRData.txt");
    OnScreen(kScreenOptions);
    Press(0.6f, 0.35f);
    EXPECT_EQ(ReadFile(file), "0 1 1 1 0");
    // Anywhere in the box's region, twice the box's size.
    Press(0.55f + 0.13f, 0.5f);
    EXPECT_EQ(ReadFile(file), "1 1 1 1 0");
    Press(0.6f, 0.7f);
    EXPECT_EQ(ReadFile(file), "1 0 1 1 0");

    // The file is read afresh at each toggle: what else it holds survives.
    WriteFile(file, "0 0 7 8 9000");
    Press(0.6f, 0.35f);
    EXPECT_EQ(ReadFile(file), "1 0 7 8 9000");

    // The boxes show the file as it is now, even when something else wrote it.
    WriteFile(file, "0 1 1 1 0");
    DrawRecorded();
    Drawn off, on;
    ASSERT_TRUE(FindDrawn("CheckBox_OFF.png", 0, off));
    ASSERT_TRUE(FindDrawn("CheckBox_ON.png", 0, on));
    EXPECT_LT(off.top, on.top);  // sound (above) off, music on
}

TEST_F(MenuTest, ResetTipsEmptiesTheRecordAndStaysGreyEveryTimeAfter) {
    OnScreen(kScreenOptions);
    auto resetLineColour = [this] {
        DrawRecorded();
        const unsigned font = unsigned(game->titleFont.texture->glName);
        float colour = -1;
        for (const glrec::DrawCall& d : glrec::Get().draws) {
            float top = INFINITY;
            for (const glrec::RecordedVertex& v : d.vertices) top = std::min(top, v.landscapeY);
            if (d.texturing && d.texture == font && top > 0.7f * 320) colour = d.colour[0];
        }
        return colour;
    };
    EXPECT_FLOAT_EQ(resetLineColour(), 1.0f);
    for (int round = 0; round < 2; ++round) {
        SetTutorialState("intro", 0);
        ASSERT_FALSE(IsTutorialNew("intro"));
        Press(0.5f, 0.8f);
        EXPECT_TRUE(game->tipsReset);
        EXPECT_TRUE(IsTutorialNew("intro")) << "round " << round;
        EXPECT_NEAR(resetLineColour(), float(0x77) / 255.0f, 1e-4f);
        EXPECT_EQ(game->screen, kScreenOptions);
    }
    // The mark lasts until the program starts again, through games and menus.
    StartQuiet();
    game->EnterMenus();
    EXPECT_TRUE(game->tipsReset);
}

TEST_F(MenuTest, APressOnResetTipsOverTheMusicBoxOnlyResetsTheTips) {
    OnScreen(kScreenOptions);
    Press(0.6f, 0.705f);
    EXPECT_TRUE(game->tipsReset);
    EXPECT_FALSE(fs::exists(AppFile("VRData.txt")));
}

TEST_F(MenuTest, OptionsWithFoldersWhereTheirFilesShouldBeGoOn) {
    fs::create_directory(AppFile("VRData.txt"));
    fs::create_directory(AppFile("TutorialStats.xml"));
    OnScreen(kScreenOptions);
    Press(0.6f, 0.35f);
    Press(0.6f, 0.6f);
    Press(0.5f, 0.8f);
    Step(0.1f, true);
    EXPECT_TRUE(fs::is_directory(AppFile("VRData.txt")));
    EXPECT_TRUE(fs::is_directory(AppFile("TutorialStats.xml")));
    EXPECT_EQ(game->screen, kScreenOptions);
}

TEST_F(MenuTest, MusicSwitchedOffDuringAPauseStaysOffWhenPlayGoesOn) {
    Paused();
    ASSERT_TRUE(Mix_PausedMusic());
    Press(0.5f, 0.6f);  // options
    ASSERT_EQ(game->screen, kScreenOptions);
    Press(0.6f, 0.6f);  // music off
    Back();
    ASSERT_EQ(game->GetPhase(), Phase::Paused);
    EXPECT_EQ(game->screen, kScreenMainMenu);
    Press(0.5f, 0.2f);  // continue
    EXPECT_FALSE(game->paused);
    EXPECT_TRUE(Mix_PausedMusic());

    game->SetPaused(true);
    for (int i = 0; i < 60 && game->GetPhase() != Phase::Paused; ++i) Frame(true);
    Press(0.5f, 0.6f);
    Press(0.6f, 0.6f);  // music on again
    Back();
    Back();  // the back gesture on the pause menu resumes play
    EXPECT_FALSE(game->paused);
    EXPECT_FALSE(Mix_PausedMusic());
    EXPECT_TRUE(Mix_PlayingMusic());
}

// --- Pause menu -----------------------------------------------------------------------------

TEST_F(MenuTest, ThePauseMenuRestartsTheCampaignFromTheSavedWave) {
    Paused(Game::kModeCampaign);
    // The save the campaign would have written after its second wave.
    SaveCampaignAtWave(3);
    const uint32_t before = game->base->id;
    Press(0.5f, 0.4f);
    EXPECT_TRUE(InPlay(*game, Game::kModeCampaign));
    EXPECT_NE(game->base->id, before);
    EXPECT_EQ(game->waveManager->GetWaveNumber(), 3);
    EXPECT_TRUE(game->upgradeScreenPending);
}

TEST_F(MenuTest, ThePauseMenusMainMenuLeavesTheGame) {
    Paused();
    Press(0.5f, 0.8f);
    EXPECT_FALSE(game->inGame);
    EXPECT_EQ(game->GetPhase(), Phase::Menus);
    EXPECT_EQ(game->screen, kScreenMainMenu);
}

// --- Game over ------------------------------------------------------------------------------

TEST_F(MenuTest, TheGameOverScreenShowsTheScoreTheBestAndANewHighscore) {
    struct Case {
        int mode;
        const char* stored;
        float score;
        bool victory;
        std::vector<int> glyphs;  // per line drawn in the menu font
    } const cases[] = {
        // "SCORE: 1,234", "YOUR BEST: 1,234", "New highscore!"
        {Game::kModeOnslaught, "1 1 1 1 1000", 1234.9f, false, {11, 14, 13}},
        // "SCORE: 500", "YOUR BEST: 1,000"
        {Game::kModeOnslaught, "1 1 1 1 1000", 500.0f, false, {9, 14}},
        // An equal score is no new best.
        {Game::kModeOnslaught, "1 1 1 1 1000", 1000.0f, false, {11, 14}},
        // The campaign keeps no score and says nothing of one. A lost one says what happened
        // and what Try Again does: "THE BUNKER HAS FALLEN", "Wave 2 of 3", "Try again from the
        // start of this wave"; a won one has its "Victory!" in the HUD's font above.
        {Game::kModeCampaign, "1 1 1 1 1000", 0.0f, false, {18, 8, 30}},
        {Game::kModeCampaign, "1 1 1 1 1000", 0.0f, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", score " << c.score);
        WriteFile(AppFile("VRData.txt"), c.stored);
        Over(c.mode, c.score);
        game->victory = c.victory;
        game->waveManager->waveNames = {"wave_1", "wave_2", "wave_3"};
        game->waveManager->currentIndex = 1;
        DrawRecorded();
        std::vector<TextLine> lines = MenuTextLines();
        std::vector<int> glyphs;
        for (const TextLine& l : lines) glyphs.push_back(l.glyphs);
        EXPECT_EQ(glyphs, c.glyphs);
        for (size_t i = 1; i < lines.size(); ++i) EXPECT_GT(lines[i].middle, lines[i - 1].middle);
        if (!lines.empty()) {
            EXPECT_NEAR(lines[0].middle, 0.3f * 320, 1.0f);
        }
    }
}

TEST_F(MenuTest, TheGameOverButtonsTryAgainOrLeaveAndTheBackGestureDoesNothing) {
    Over(Game::kModeOnslaught, 10);
    Back();
    EXPECT_EQ(game->GetPhase(), Phase::GameOver);
    const uint32_t before = game->base->id;
    Press(0.3f, 0.9f);
    EXPECT_TRUE(InPlay(*game, Game::kModeOnslaught));
    EXPECT_NE(game->base->id, before);
    EXPECT_FLOAT_EQ(game->score, 0);

    Over(Game::kModeCampaign, 0);
    Press(0.7f, 0.9f);
    EXPECT_FALSE(game->inGame);
    EXPECT_EQ(game->GetPhase(), Phase::Menus);
    EXPECT_EQ(game->screen, kScreenMainMenu);
}

// --- Linked pages ---------------------------------------------------------------------------

TEST_F(MenuTest, ALinkedPageOpensTheReadmeBehindTheOpeningPicture) {
    const std::string readme = AppFile("README.md");
    WriteFile(readme, "# the game\n");
    const std::string address = "file://" + fs::canonical(readme).string();
    OnScreen(kScreenMainMenu);
    const float v[] = {0.9f, 0.1f, 0.3f};
    const float u[] = {0.2f, 0.95f, 0.95f};
    for (int i = 0; i < 3; ++i) {
        game->menuSprite.finished = true;
        Press(u[i], v[i]);
        ASSERT_EQ(menus->pages.size(), size_t(i + 1));
        EXPECT_EQ(menus->pages.back(), address);
        EXPECT_FALSE(game->menuSprite.finished);
        EXPECT_EQ(game->menuSprite.texture, Picture("LoadingOverlay.png"));
        EXPECT_FLOAT_EQ(game->menuSprite.x, 240.0f);
        EXPECT_FLOAT_EQ(game->menuSprite.y, 160.0f);
        EXPECT_FLOAT_EQ(game->menuSprite.width, 512.0f);
        EXPECT_FLOAT_EQ(game->menuSprite.lifetime, 30.0f);
    }
    // The picture shows over the main menu, and a pause ends it.
    DrawRecorded();
    Drawn d;
    EXPECT_TRUE(FindDrawn("LoadingOverlay.png", 0, d));
    StartQuiet();
    game->SetPaused(true);
    EXPECT_TRUE(game->menuSprite.finished);
}

TEST_F(MenuTest, AFailedLaunchEndsTheOpeningPictureAtOnce) {
    const std::string readme = AppFile("README.md");
    WriteFile(readme, "# the game\n");
    OnScreen(kScreenMainMenu);
    menus->browserMissing = true;
    Press(0.2f, 0.9f);  // more games
    ASSERT_EQ(menus->pages.size(), 1u) << "the page was asked for";
    EXPECT_TRUE(game->menuSprite.finished) << "no page is coming: nothing waits for it";
    DrawRecorded();
    Drawn d;
    EXPECT_FALSE(FindDrawn("LoadingOverlay.png", 0, d));
    // With a browser the picture stands over the menu while the page opens.
    menus->browserMissing = false;
    Press(0.2f, 0.9f);
    EXPECT_FALSE(game->menuSprite.finished);
}

TEST_F(MenuTest, WithoutAReadmeALinkOpensNothing) {
    OnScreen(kScreenMainMenu);
    Press(0.2f, 0.9f);
    EXPECT_TRUE(menus->pages.empty());
    EXPECT_TRUE(game->menuSprite.finished);
}

TEST(LinkedPages, TheReadmeIsFoundThroughTheDataLinksAndItsAddressIsEncoded) {
    TempAppFolder folder("menus-readme");
    const fs::path root(folder.Root());
    const fs::path data = root / "shipped data #1%";
    fs::create_directories(data / "Config");
    fs::create_directory_symlink(data / "Config", root / "Config");
    const std::string encodedRoot = "file://" + fs::canonical(root).string();

    EXPECT_EQ(ReadmeAddress(), "") << "no README anywhere";
    fs::create_directories(root / "doc" / "quorvane");
    WriteFile((root / "doc" / "quorvane" / "README.md").string(), "with the documents");
    EXPECT_EQ(ReadmeAddress(), encodedRoot + "/doc/quorvane/README.md");
    WriteFile((root / "README.md").string(), "above the data");
    EXPECT_EQ(ReadmeAddress(), encodedRoot + "/README.md");
    WriteFile((data / "README.md").string(), "beside the data");
    EXPECT_EQ(ReadmeAddress(), encodedRoot + "/shipped%20data%20%231%25/README.md");
    for (const LinkedPage page :
         {LinkedPage::kMoreGames, LinkedPage::kFirstSocial, LinkedPage::kSecondSocial}) {
        EXPECT_EQ(LinkedPageAddress(page), ReadmeAddress());
    }
    // A README that is a folder is no README.
    fs::remove(data / "README.md");
    fs::create_directory(data / "README.md");
    EXPECT_EQ(ReadmeAddress(), encodedRoot + "/README.md");
}

}  // namespace
