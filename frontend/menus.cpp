// The menu screens: the main menu, the mode choice, continue or new, the options, the about
// screen, the pause menu and the game-over screen. Each draws its pictures over the dimmed game
// and acts on presses in fixed regions of the screen; the frame picks the screen to dispatch to.
#include "frontend/menus.h"

#include "engine/renderer.h"
#include "engine/texture.h"
#include "files/paths.h"
#include "files/settings.h"
#include "files/tutorial_stats.h"
#include "game/game.h"
#include "shell/application.h"
#include "waves/wave_manager.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// The settings of the main menu's linked pages, in LinkedPage order. The game has no pages of
// its own on the web, so a page without an address here opens the game's own documentation.
const char* const kLinkedPageAddresses[] = {
    nullptr,  // the maker's page of more games
    nullptr,  // the first social page
    nullptr,  // the second social page
};

// Sprite anchors (SpriteDesc) and text alignments (TextDesc).
constexpr int32_t kAnchorStart = 0;
constexpr int32_t kAnchorEnd = 1;
constexpr int32_t kAnchorCentre = 2;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSpentGrey = 0x777777;
constexpr uint32_t kSubtleGrey = 0xBBBBBB;  // a line of advice under a title

// The option texts sit left of their boxes, ending a little before the boxes' column.
constexpr float kBoxColumn = 0.55f;
constexpr float kSoundRow = 0.31f;
constexpr float kMusicRow = 0.51f;
constexpr float kOptionLabelEnd = 0.52f;
constexpr float kOptionsTitleTop = 0.07f;
constexpr float kOptionTextSize = 0.065f;

// The pause menu's rows, from the top.
constexpr float kContinueRow = 0.15f;
constexpr float kRestartRow = 0.34f;
constexpr float kOptionsRow = 0.53f;
constexpr float kMainMenuRow = 0.72f;

// Where a press landed: u across the long side from the left, v down the short side from the top.
struct MenuPoint {
    float u = 0;
    float v = 0;
};

// Every bound of every region is strict: a press exactly on one does nothing. The bounds are
// floats like the point, so a press on a bound compares equal to it.
bool Inside(float low, float value, float high) { return low < value && value < high; }

// False while the frame knows no screen size (before the first frame): there is no screen to
// place the press on.
bool ToMenuPoint(const GameFoundation& frame, const InputEvent& event, MenuPoint& point) {
    if (frame.screenWidth <= 0 || frame.screenHeight <= 0) return false;
    const float w = float(frame.screenWidth), h = float(frame.screenHeight);
    point.u = event.y / h;
    point.v = (w - event.x) / w;
    return true;
}

bool IsPress(const InputEvent& event) { return event.type == kInputPress; }

Texture* Picture(Renderer& r, std::string_view name) { return r.GetTexture(name, false, true); }

// A picture's size as fractions of the screen: its width over the long side and its height over
// the short one, as the press regions measure them. 0 for a picture that did not load.
float WidthFraction(Game& game, std::string_view name) {
    const Texture* t = Picture(game.renderer, name);
    return t && game.screenHeight > 0 ? float(t->width) / float(game.screenHeight) : 0;
}

float HeightFraction(Game& game, std::string_view name) {
    const Texture* t = Picture(game.renderer, name);
    return t && game.screenWidth > 0 ? float(t->height) / float(game.screenWidth) : 0;
}

// The picture at its own size, its anchor at (x, y) in fractions of the screen.
void DrawPicture(Renderer& r, std::string_view name, float x, float y, int32_t horizontalAnchor,
                 int32_t verticalAnchor) {
    SpriteDesc sprite;
    sprite.texture = Picture(r, name);
    sprite.positionMode = 10;
    sprite.x = x;
    sprite.y = y;
    sprite.horizontalAnchor = horizontalAnchor;
    sprite.verticalAnchor = verticalAnchor;
    r.DrawSprite(sprite);
}

void BeginMenuDraw(Renderer& r) {
    r.Set2DMode(true, false);
    r.SetAlphaBlend(true);
}

// The frame draws its dimming rectangle after the screen without binding or blending anew, so
// every screen hands the renderer back untextured and with normal blending.
void EndMenuDraw(Renderer& r) {
    r.BindTexture(nullptr);
    r.SetAlphaBlend(true);
    r.Set2DMode(true, false);
}

constexpr const char* kBackButton = "back_button.png";
constexpr float kBackButtonU = 0.02f;
constexpr float kBackButtonV = 0.01f;

void DrawBackButton(Renderer& r) {
    DrawPicture(r, kBackButton, kBackButtonU, kBackButtonV, kAnchorStart, kAnchorStart);
}

// The back button's region reaches a little beyond its picture, towards the screen's corner.
bool OnBackButton(Game& game, const MenuPoint& p) {
    return p.u < WidthFraction(game, kBackButton) + 0.03f &&
           p.v < HeightFraction(game, kBackButton) + 0.02f;
}

void OpenLinkedPage(Game& game, LinkedPage page) {
    const std::string address = LinkedPageAddress(page);
    // Nothing to open: no "opening" picture either, as no page will come.
    if (address.empty()) return;
    const float w = float(game.renderer.GetScreenWidth());
    const float h = float(game.renderer.GetScreenHeight());
    game.menuSprite.Start(w / 2, h / 2, 512.0f, 512.0f, 30.0f, kWhite, 1.0f);
    // No page is coming (no browser on the machine): the picture that waits for it ends now
    // instead of standing over the menu for its whole life.
    if (!game.OpenPage(address)) game.menuSprite.finished = true;
}

std::string PercentEncodedPath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                           c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string ReadmeAddress() {
    namespace fs = std::filesystem;
    std::string config;
    if (!JoinPath(GetAppFolder(), "Config", config)) return std::string();
    std::error_code error;
    const fs::path data = fs::canonical(config, error).parent_path();
    if (error || data.empty()) return std::string();
    // Beside the data, above it (the source tree: data/ and README.md side by side), or where
    // an installed package keeps its documents (share/quorvane/ beside share/doc/quorvane/).
    const fs::path candidates[] = {data / "README.md", data.parent_path() / "README.md",
                                   data.parent_path() / "doc" / "quorvane" / "README.md"};
    for (const fs::path& candidate : candidates) {
        if (fs::is_regular_file(candidate, error)) {
            return "file://" + PercentEncodedPath(candidate.string());
        }
    }
    return std::string();
}

std::string LinkedPageAddress(LinkedPage page) {
    const int index = int(page);
    if (index < 0 || index >= int(sizeof kLinkedPageAddresses / sizeof kLinkedPageAddresses[0])) {
        return std::string();
    }
    const char* address = kLinkedPageAddresses[index];
    return address ? std::string(address) : ReadmeAddress();
}

bool Game::OpenPage(const std::string& address) {
    return !address.empty() && OpenBrowser(address);
}

void Game::DrawMenuText(const char* text, float x, float y, float size, uint32_t colour,
                        int32_t horizontalAlign) {
    menuText_.font = &titleFont;
    menuText_.colour = colour;
    menuText_.alpha = 1.0f;
    menuText_.horizontalAlign = horizontalAlign;
    menuText_.verticalAlign = 2;
    menuText_.x = x;
    menuText_.y = y;
    menuText_.size = size;
    menuText_.maxWidth = 0;
    menuText_.text.assign(text);
    DrawText(renderer, menuText_);
}

// Main menu.

void Game::DrawMainMenu() {
    BeginMenuDraw(renderer);
    const bool small = ScreenClass == kScreenClassSmall;
    DrawPicture(renderer, small ? "logo_lite_400.png" : "logo_lite_480.png", 0.5f, 0, kAnchorCentre,
                kAnchorStart);
    DrawPicture(renderer, "menu_info.png", 0, 0.4f, kAnchorStart, kAnchorStart);
    DrawPicture(renderer, "menu_options.png", 0, 0.54f, kAnchorStart, kAnchorStart);
    DrawPicture(renderer, "menu_moregames.png", 0, 0.82f, kAnchorStart, kAnchorStart);
    DrawPicture(renderer, "PlayButton.png", 1.0f, 0.63f, kAnchorEnd, kAnchorStart);
    DrawPicture(renderer, "facebook_button.png", 1.0f, 0, kAnchorEnd, kAnchorStart);
    DrawPicture(renderer, "twitter_button.png", 1.0f, 0.15f, kAnchorEnd, kAnchorStart);
    menuSprite.Draw(renderer);
    EndMenuDraw(renderer);
}

void Game::HandleMainMenuInput(const InputEvent& event) {
    MenuPoint p;
    if (!IsPress(event) || !ToMenuPoint(*this, event, p)) return;
    if (p.u > 0.6f && Inside(0.6f, p.v, 0.8f)) {
        screen = kScreenModeChoice;
    } else if (p.u < 0.3f && Inside(0.4f, p.v, 0.54f)) {
        screen = kScreenAbout;
    } else if (p.u < 0.4f && Inside(0.54f, p.v, 0.68f)) {
        screen = kScreenOptions;
    } else if (p.u < 0.5f && Inside(0.82f, p.v, 0.96f)) {
        OpenLinkedPage(*this, LinkedPage::kMoreGames);
    } else if (p.u > 0.9f && p.v < 0.2f) {
        OpenLinkedPage(*this, LinkedPage::kFirstSocial);
    } else if (p.u > 0.9f && Inside(0.2f, p.v, 0.4f)) {
        OpenLinkedPage(*this, LinkedPage::kSecondSocial);
    }
}

// Mode choice and continue or new.

void Game::DrawModeChoice() {
    BeginMenuDraw(renderer);
    DrawBackButton(renderer);
    DrawPicture(renderer, "menu_campaign.png", 0.5f, 0.37f, kAnchorCentre, kAnchorCentre);
    DrawPicture(renderer, "menu_onslaught.png", 0.5f, 0.62f, kAnchorCentre, kAnchorCentre);
    EndMenuDraw(renderer);
}

void Game::HandleModeChoiceInput(const InputEvent& event) {
    HandleAboutInput(event);
    MenuPoint p;
    if (!IsPress(event) || !ToMenuPoint(*this, event, p) || !Inside(0.25f, p.u, 0.75f)) return;
    if (Inside(0.3f, p.v, 0.44f)) {
        if (HasSavedGame(kModeCampaign)) {
            screen = kScreenContinueOrNew;
        } else {
            screen = kScreenMainMenu;
            StartGame(kModeCampaign, false);
        }
    } else if (Inside(0.55f, p.v, 0.69f)) {
        screen = kScreenMainMenu;
        StartGame(kModeOnslaught, false);
    }
}

void Game::DrawContinueOrNew() {
    BeginMenuDraw(renderer);
    DrawBackButton(renderer);
    DrawPicture(renderer, "menu_continue.png", 0.5f, 0.37f, kAnchorCentre, kAnchorCentre);
    DrawPicture(renderer, "menu_newgame.png", 0.5f, 0.62f, kAnchorCentre, kAnchorCentre);
    EndMenuDraw(renderer);
}

void Game::HandleContinueOrNewInput(const InputEvent& event) {
    if (event.type == kInputBack) {
        screen = kScreenModeChoice;
        return;
    }
    MenuPoint p;
    if (!IsPress(event) || !ToMenuPoint(*this, event, p)) return;
    if (OnBackButton(*this, p)) {
        screen = kScreenModeChoice;
    } else if (Inside(0.25f, p.u, 0.75f) && Inside(0.3f, p.v, 0.44f)) {
        screen = kScreenMainMenu;
        StartGame(kModeCampaign, true);
    } else if (Inside(0.25f, p.u, 0.75f) && Inside(0.55f, p.v, 0.69f)) {
        // A new campaign: starting it clears the saved one.
        screen = kScreenMainMenu;
        StartGame(kModeCampaign, false);
    }
}

// Options, from the main menu and from the pause menu.

void Game::DrawOptions() {
    BeginMenuDraw(renderer);
    DrawBackButton(renderer);
    DrawPicture(renderer, "SubMenu_Options.png", 0.5f, kOptionsTitleTop, kAnchorCentre,
                kAnchorStart);
    // Read afresh at every frame: the boxes always show what the file says.
    const Settings settings;
    DrawPicture(renderer, settings.IsSoundOn() ? "CheckBox_ON.png" : "CheckBox_OFF.png", kBoxColumn,
                kSoundRow, kAnchorStart, kAnchorStart);
    DrawPicture(renderer, settings.IsMusicOn() ? "CheckBox_ON.png" : "CheckBox_OFF.png", kBoxColumn,
                kMusicRow, kAnchorStart, kAnchorStart);
    const float box = HeightFraction(*this, "CheckBox_OFF.png");
    DrawMenuText("Sound", kOptionLabelEnd, kSoundRow + box / 2, kOptionTextSize, kWhite, kAnchorEnd);
    DrawMenuText("Music", kOptionLabelEnd, kMusicRow + box / 2, kOptionTextSize, kWhite, kAnchorEnd);
    DrawMenuText("Reset Tips", 0.5f, 0.8f, kOptionTextSize, tipsReset ? kSpentGrey : kWhite,
                 kAnchorCentre);
    EndMenuDraw(renderer);
}

void Game::HandleOptionsInput(const InputEvent& event) {
    // Screen 0 is the pause menu again while paused.
    if (event.type == kInputBack) {
        screen = kScreenMainMenu;
        return;
    }
    MenuPoint p;
    if (!IsPress(event) || !ToMenuPoint(*this, event, p)) return;
    // The music box's region reaches into the band of "Reset Tips": the first region that
    // holds the press takes it, so one press never does two things.
    if (Inside(0.2f, p.u, 0.8f) && Inside(0.7f, p.v, 0.9f)) {
        ResetTutorialStats();
        tipsReset = true;
        return;
    }
    if (OnBackButton(*this, p)) {
        screen = kScreenMainMenu;
        return;
    }
    const float cw = WidthFraction(*this, "CheckBox_OFF.png");
    const float ch = HeightFraction(*this, "CheckBox_OFF.png");
    if (!Inside(kBoxColumn, p.u, kBoxColumn + 2 * cw)) return;
    // Read afresh, flipped and written at once; what already plays is left as it is.
    Settings settings;
    if (Inside(kSoundRow, p.v, kSoundRow + 2 * ch)) {
        settings.SetSoundOn(settings.IsSoundOn() ? 0 : 1);
    } else if (Inside(kMusicRow, p.v, kMusicRow + 2 * ch)) {
        settings.SetMusicOn(settings.IsMusicOn() ? 0 : 1);
    }
}

// About.

void Game::DrawAbout() {
    BeginMenuDraw(renderer);
    DrawPicture(renderer, "AboutScreen.png", 0.5f, 0.5f, kAnchorCentre, kAnchorCentre);
    DrawBackButton(renderer);
    DrawMenuText("Quorvane Lite - Version 1.0", 0.5f, 0.11f, 0.065f, kWhite, kAnchorCentre);
    EndMenuDraw(renderer);
}

void Game::HandleAboutInput(const InputEvent& event) {
    MenuPoint p;
    if (event.type == kInputBack ||
        (IsPress(event) && ToMenuPoint(*this, event, p) && OnBackButton(*this, p))) {
        screen = kScreenMainMenu;
    }
}

// Pause menu.

void Game::DrawPauseMenu() {
    BeginMenuDraw(renderer);
    DrawPicture(renderer, "SubMenu_Continue.png", 0.5f, kContinueRow, kAnchorCentre, kAnchorStart);
    DrawPicture(renderer, "SubMenu_Restart.png", 0.5f, kRestartRow, kAnchorCentre, kAnchorStart);
    DrawPicture(renderer, "SubMenu_Options.png", 0.5f, kOptionsRow, kAnchorCentre, kAnchorStart);
    DrawPicture(renderer, "SubMenu_MainMenu.png", 0.5f, kMainMenuRow, kAnchorCentre, kAnchorStart);
    EndMenuDraw(renderer);
}

void Game::HandlePauseMenuInput(const InputEvent& event) {
    if (event.type == kInputBack) {
        SetPaused(false);
        return;
    }
    MenuPoint p;
    if (!IsPress(event) || !ToMenuPoint(*this, event, p)) return;
    const float bw = WidthFraction(*this, "SubMenu_Continue.png");
    const float bh = HeightFraction(*this, "SubMenu_Continue.png");
    if (!Inside(0.5f - bw / 2, p.u, 0.5f + bw / 2)) return;
    if (Inside(kContinueRow, p.v, kContinueRow + bh)) {
        SetPaused(false);
    } else if (Inside(kRestartRow, p.v, kRestartRow + bh)) {
        // The campaign starts its current wave again from the saved progress.
        ResetPlayState();
        StartGame(mode, true);
    } else if (Inside(kOptionsRow, p.v, kOptionsRow + bh)) {
        screen = kScreenOptions;
    } else if (Inside(kMainMenuRow, p.v, kMainMenuRow + bh)) {
        screen = kScreenMainMenu;
        EnterMenus();
    }
}

// Game over.

void Game::DrawGameOver() {
    BeginMenuDraw(renderer);
    DrawPicture(renderer, "SubMenu_TryAgain.png", 0.5f, 0.85f, kAnchorEnd, kAnchorStart);
    DrawPicture(renderer, "SubMenu_MainMenu.png", 0.5f, 0.85f, kAnchorStart, kAnchorStart);
    if (mode == kModeOnslaught) {
        char line[64];
        std::snprintf(line, sizeof line, "SCORE: %s", FormatThousands(int(score)).c_str());
        DrawMenuText(line, 0.5f, 0.3f, 0.12f, kWhite, kAnchorCentre);
        // Read afresh: the best is what the file holds now, this game's own included.
        const Settings settings;
        std::snprintf(line, sizeof line, "YOUR BEST: %s",
                      FormatThousands(settings.GetBestScore()).c_str());
        DrawMenuText(line, 0.5f, 0.42f, 0.065f, kWhite, kAnchorCentre);
        if (newHighScore) DrawMenuText("New highscore!", 0.5f, 0.51f, 0.065f, kWhite, kAnchorCentre);
    } else if (!victory && waveManager) {
        // A lost campaign says what happened and what Try Again does: the saved progress
        // brings the bunker back to the start of the wave it fell in.
        const int wave = waveManager->GetWaveNumber();
        const int waves = wave - 1 + waveManager->RemainingWaves();
        char line[64];
        DrawMenuText("THE BUNKER HAS FALLEN", 0.5f, 0.3f, 0.1f, kWhite, kAnchorCentre);
        if (waves >= wave) std::snprintf(line, sizeof line, "Wave %d of %d", wave, waves);
        else std::snprintf(line, sizeof line, "Wave %d", wave);
        DrawMenuText(line, 0.5f, 0.42f, 0.065f, kWhite, kAnchorCentre);
        DrawMenuText("Try again from the start of this wave", 0.5f, 0.51f, 0.065f, kSubtleGrey,
                     kAnchorCentre);
    }
    BeginMenuDraw(renderer);
    screenFlash.Draw(renderer);
    EndMenuDraw(renderer);
}

void Game::HandleGameOverInput(const InputEvent& event) {
    MenuPoint p;
    if (!IsPress(event) || !ToMenuPoint(*this, event, p) || !(p.v > 0.84f)) return;
    const float tw = WidthFraction(*this, "SubMenu_TryAgain.png");
    if (Inside(0.5f, p.u, 0.5f + tw)) {
        screen = kScreenMainMenu;
        EnterMenus();
    } else if (Inside(0.5f - tw, p.u, 0.5f)) {
        ResetPlayState();
        StartGame(mode, true);
    }
}
