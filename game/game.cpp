#include "game/game.h"

#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/flying_units.h"
#include "battlefield/upgrades.h"
#include "engine/camera.h"
#include "files/paths.h"
#include "files/settings.h"
#include "game/background.h"
#include "game/progress.h"
#include "game/sound_names.h"
#include "shell/application.h"
#include "waves/wave_manager.h"

#include <SDL/SDL.h>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Set by the constructor and cleared by the destructor, so it is null when no game exists.
Game* g_game = nullptr;

namespace {

// As the main menu and the menu sprite show them (smooth).
const char* const kMenuPictures[] = {
    "LoadingOverlay.png", "menu_info.png", "menu_options.png", "menu_moregames.png",
    "PlayButton.png", "facebook_button.png", "twitter_button.png",
};

// Fetched again on each graphics reload, unlike the sounds, which are read on the first load only.
const char* const kTextures[] = {
    "pause_icon.png", "label_shield.png", "label_bunker.png", "progressbar_highlight.png",
    "radiation_symbol.png", "explosion_full.png", "explosion_half.png", "radar_border.png",
    "radar_underlay.png", "radar_shine.png", "radar_border_small.png", "radar_underlay_small.png",
    "radar_shine_small.png", "radar_blip.png", "radar_n.png", "radar_s.png", "radar_e.png",
    "radar_w.png", "upgrade_buy.png", "upgrade_panel.png", "upgrade_panel_highlight.png",
    "bunker.png", "emps.png", "mining.png", "nukes.png", "radar_color.png", "radar_distance.png",
    "recycling.png", "rockets.png", "shield.png", "weapon_upgrade.png", "bunker_disabled.png",
    "emps_disabled.png", "mining_disabled.png", "nukes_disabled.png", "radar_color_disabled.png",
    "radar_distance_disabled.png", "recycling_disabled.png", "rockets_disabled.png",
    "shield_disabled.png", "weapon_upgrade_disabled.png", "ap_background.png",
    "accessories_panel_button.png", "panel_emp.png", "panel_nuke.png", "panel_resources.png",
    "panel_pause.png", "hudicon_resources.png", "hudicon_rockets.png", "hudicon_emps.png",
    "hudicon_nukes.png", "lock_triangle.png", "achievement_panel.png",
    "achievement_panel_glow.png", "achievement_therminator.png", "achievement_tankbuster.png",
    "achievement_jackal.png", "achievement_unscathed.png", "achievement_miser.png",
    "achievement_survivalism.png", "achievement_herosoter.png", "achievement_legendsoter.png",
    "smooth_line_segment.png",
};

// Asked for sharp: the two labels are drawn at their own pixel size.
bool IsSharpTexture(std::string_view name) {
    // The match is on the exact file name. LoadResources passes the opposite of this answer as
    // GetTexture's smoothing argument.
    return name == "label_shield.png" || name == "label_bunker.png";
}

// Seconds between the bunker's death and GameOver; PlaySound and DrawGame scale their fades by the
// same length.
constexpr float kDeathCountdownSeconds = 4.0f;
constexpr float kVictoryCountdownSeconds = 1.0f;
// Ten minutes of play time, after which onslaught grants its survival achievement.
constexpr float kSurvivalSeconds = 600.0f;
const Vector3 kBaseStart(0, 30.0f, 0);

}  // namespace

Game::Game() {
    clearColour[0] = clearColour[1] = clearColour[2] = 0;
    // Must equal the last value LoadStep gives loadingStepsDone.
    loadingStepsTotal = 3;
    g_game = this;
    SetOverlay(0, 0.25f, 0.3f);
    BuildStarList();
}

// The scene goes first, while the managers and g_game are still in place for any object destructor
// that reaches for them.
Game::~Game() {
    Shutdown();
    delete waveManager;
    waveManager = nullptr;
    delete upgradeManager;
    upgradeManager = nullptr;
    // A Game built later has already taken the pointer over, and destroying this one must not
    // clear it.
    if (g_game == this) g_game = nullptr;
}

void Game::LoadStep() {
    if (loadingStepsDone < 1) {
        GameFoundation::LoadStep();
        renderer.SetCulling(false);
        renderer.camera.SetProjectionParams(1.0f, 20000.0f, 60.0f);
        renderer.fogEnabled = true;
        renderer.SetFog(400.0f, spawnDistance, fogColour);
        loadingStepsDone = 1;
    } else if (loadingStepsDone == 1) {
        loadingStepsDone = 2;  // one more frame shows the splash before the long load
    } else if (loadingStepsDone == 2) {
        LoadResources(true);
#ifdef __GLIBC__
        // Loading freed its decoding buffers all over the heap, and glibc keeps what it can
        // not return from the top resident for later allocations that never come: give
        // those pages back.
        malloc_trim(0);
#endif
        loadingStepsDone = 3;
    }
}

void Game::ReloadGraphics() { LoadResources(false); }

void Game::LoadResources(bool firstTime) {
    const bool small = ScreenClass == kScreenClassSmall;
    if (firstTime) {
        // Without its data the game can show nothing: one message says where the data should
        // be and what is missing (on the window's title too), instead of one per file.
        const std::string missing = DescribeMissingData();
        if (!missing.empty()) {
            std::fprintf(stderr, "quorvane: %s\n", missing.c_str());
            SDL_WM_SetCaption(("Quorvane Lite: " + missing).c_str(), "Quorvane Lite");
            return;
        }
        audio.LoadMusic(small ? "vuve_qvmix_pixi" : "vuve_qvmix");
        for (const char* sound : kSoundNames) audio.LoadSound(sound);
        LoadFont(titleFont, "Eurostile", renderer);
        LoadFont(textFont, small ? "OCR A Extended_pixi" : "OCR A Extended", renderer);
        LoadFont(hudFont, small ? "Sydnie_pixi" : "Sydnie", renderer);
    } else {
        ReloadFontTexture(titleFont, renderer);
        ReloadFontTexture(textFont, renderer);
        ReloadFontTexture(hudFont, renderer);
    }
    for (const char* name : kTextures) renderer.GetTexture(name, false, !IsSharpTexture(name));
    // The main menu's pictures as well: read on the first menu frame instead, they would make
    // that frame late after the splash's five seconds.
    for (const char* name : kMenuPictures) renderer.GetTexture(name, false, true);
    renderer.GetTexture(small ? "logo_lite_400.png" : "logo_lite_480.png", false, true);
    renderer.BindTexture(nullptr);
    if (!firstTime) return;
    // A reload keeps the meshes: they hold no graphics of their own.
    Kestrel::LoadMesh(false);
    ThermalDroid::LoadMesh(false);
    ThermalDart::LoadMesh(false);
    Tank::LoadMesh(false);
    HeavyTank::LoadMesh(false);
    StealthTank::LoadMesh(false);
    Cormorant::LoadMesh(false);
}

// Sounds started during the end countdown are quieter by the square of the time left: with 2 of 4
// seconds to go the volume is multiplied by 0.25. Sounds already playing are not changed here.
int Game::PlaySound(std::string_view name, bool loop, float volume, float pan) {
    if (endCountdown > 0) {
        const float remaining = endCountdown / endCountdownLength;
        volume *= remaining * remaining;
    }
    return GameFoundation::PlaySound(name, loop, volume, pan);
}

// The null test matters when there is no bunker: without it, a null object would equal a null
// base.
bool Game::IsCurrentBunker(const GameObject* o) const { return o != nullptr && o == base; }

// The objects are released and deleted before the foundation they were built on shuts down.
void Game::Shutdown() {
    DisposeViewerEnemy();
    DeleteScene();
    GameFoundation::Shutdown();
}

// Deletes the scene with everything in it, the bunker included. With no scene it returns early, so
// calling it twice does no harm.
void Game::DeleteScene() {
    // The camera must not go on following a bunker that is about to be deleted.
    if (base && renderer.camera.target == base) renderer.camera.target = nullptr;
    // Not deleted here: the bunker is in the scene's object list and dies in the loop below.
    // Clearing the pointer first makes IsCurrentBunker answer false throughout.
    base = nullptr;
    SceneGraph3D* old = scene;
    scene = nullptr;
    if (!old) return;
    // The lists are emptied and the graph gone before any object dies, so a destructor that
    // reaches for the battlefield finds none.
    std::vector<SceneObject*> doomed;
    doomed.reserve(old->objects.Size() + old->overlays.Size());
    for (SceneObject* o : old->objects) doomed.push_back(o);
    for (SceneObject* o : old->overlays) doomed.push_back(o);
    old->objects.Clear();
    old->overlays.Clear();
    delete old;
    for (SceneObject* o : doomed) {
        o->Release();
        delete o;
    }
}

void Game::ResetPlayState() {
    GameFoundation::ResetPlayState();

    registry.clear();
    endCountdown = -1.0f;
    lastPlayTime = 0;
    tapTimer = 0;
    targetFlash = 0;
    victory = false;
    gestureDone = false;
    upgradeScreenPending = false;
    shieldWasDown = false;

    achievementNotices.Clear();
    AchievementsPopup::ResetStack();
    unlockedAchievements.Clear();
    renderer.camera.effectsSuppressed = false;

    Tank::killCount = 0;
    ThermalDroid::killCount = 0;
    Cormorant::killCount = 0;

    g_shakeScale = float(renderer.GetScreenWidth()) / 700.0f;

    spawnDistance = kSpawnDistance;
    SetQuickSpawn(false);

    DisposeViewerEnemy();
    DeleteScene();
    scene = new SceneGraph3D;
    scene->cullEnabled = true;
    delete waveManager;
    waveManager = new WaveManager;
    delete upgradeManager;
    upgradeManager = new UpgradeManager;
    base = new Base(this);
    scene->AddObject(base, kBaseStart.x, kBaseStart.y, kBaseStart.z);

    renderer.camera.Attach(base, Vector3(0, 0, 0), 0, 5.0f, 0);
    radar.Setup(base, 68.0f, 250.0f, 128.0f);

    purchasedUpgrades.clear();
    hitFlash.finished = true;
    screenFlash.finished = true;
    radiationFlash.finished = true;
    flashPacer.Reset();
    centreMessage.finished = true;
    tutorialDialog.Hide();
    objectViewer.Hide();
    upgradeScreen.Hide();
    warningChannel = -1;

    tutorialDialog.SetFonts(&titleFont, &textFont);
    objectViewer.SetFonts(&titleFont, &textFont);
    upgradeScreen.SetFont(&titleFont);

    overlayBlocking = false;
    audioHeldByOverlay = false;
    hudAlphaTarget = 1.0f;
    hudAlpha = 0;
    score = 0;

    LayoutHud();
    menuSprite.texture = renderer.GetTexture("LoadingOverlay.png", false, true);
}

void Game::StartGame(int newMode, bool continueSaved) {
    GameFoundation::StartGame(newMode, continueSaved);
    // A new campaign always starts from its first wave with a fresh bunker, whatever was saved.
    if (mode == kModeCampaign && !continueSaved) ClearProgress();
    // The longest int takes 11 characters, so the longer name needs at most 23 bytes with its
    // terminator. Mode 2 would give "levelslite_2" and "upgrades_2".
    char fileName[64];
    std::snprintf(fileName, sizeof fileName, "levelslite_%d", mode);
    waveManager->Load(fileName);
    std::snprintf(fileName, sizeof fileName, "upgrades_%d", mode);
    upgradeManager->Load(fileName);
    if (mode == kModeCampaign) {
        // After the wave list and the catalogue: the saved wave is checked against the list,
        // and the saved upgrades are bought again from the catalogue. A new campaign reads
        // nothing: when the clearing failed (a full disk), the old save is still there.
        if (continueSaved) LoadProgress(*this);
        // Past the first wave the player gets the upgrade screen before play goes on. UpdateGame
        // acts on this flag at the end of its first frame not blocked by a panel.
        if (waveManager->GetWaveNumber() > 1) upgradeScreenPending = true;
    }
    audio.RewindMusic();
    audio.PlayOrResumeMusic();
}

// Progress is looked up for the campaign only; for other modes the answer is no without asking.
bool Game::HasSavedGame(int gameMode) { return gameMode == kModeCampaign && HasProgress(); }

bool Game::HasScore() { return mode != kModeCampaign; }

std::string Game::GetModeName() { return mode == kModeOnslaught ? "onslaught" : std::string(); }

void Game::SetPaused(bool pause) {
    GameFoundation::SetPaused(pause);
    menuSprite.finished = true;
}

// The first ending wins: a death is ignored while a countdown runs or after the game is over, so
// it cannot undo a victory already under way.
void Game::StartDeathSequence() {
    if (endCountdown > 0 || gameOver) return;
    if (base) base->ClearTarget();
    victory = false;
    // endCountdown runs down while endCountdownLength stays put as the divisor for the fades.
    endCountdown = endCountdownLength = kDeathCountdownSeconds;
    FlashScreen(0xCC0000, 0.9f, 3.0f, false);
    // Starts at full volume although the countdown is already set, because the share of time left
    // is still 1.
    PlaySound("death_crescendo", false, 1.0f, 0);
}

// Same guard as the death sequence: a bunker already lost cannot turn into a win.
void Game::Victory() {
    if (endCountdown > 0 || gameOver) return;
    if (base) base->ClearTarget();
    victory = true;
    endCountdown = endCountdownLength = kVictoryCountdownSeconds;
}

void Game::GameOver() {
    if (warningChannel >= 0) {
        StopChannel(warningChannel);
        // Forgets the channel so that a later call does not stop another sound that has since been
        // given the same number.
        warningChannel = -1;
    }
    if (scene) {
        // The cast is unchecked, so everything put in the scene's object list must be a
        // GameObject. The overlays list is not visited.
        for (SceneObject* o : scene->objects) static_cast<GameObject*>(o)->StopSounds();
    }
    renderer.camera.effectsSuppressed = true;
    GameFoundation::GameOver();

    Settings settings;
    // Only a strictly higher score counts as a new best, and its fraction is cut off when stored.
    if (score > float(settings.GetBestScore())) {
        settings.SetBestScore(int(score));
        newHighScore = true;
    } else {
        newHighScore = false;
    }
}

// The battlefield keeps moving behind the menus, but the wave manager is not updated, so no wave
// advances.
void Game::UpdateMenus(float dt) {
    SetOverlay(0, 0.25f, 0.3f);
    if (base) {
        base->SetBackdropMode(true);
        base->AdvanceBackdrop(dt);
    }
    if (scene) scene->Update(dt);
    menuSprite.Update(dt);
}

// Notices move on every screen of a game, the pause menu and the game-over screen included:
// one that stood still there would stay for good.
void Game::UpdatePaused(float dt) {
    UpdateHud(0);
    achievementNotices.Update(dt);
}

void Game::UpdateGameOver(float dt) {
    UpdateHud(dt);
    achievementNotices.Update(dt);
    flashPacer.Advance(dt);
    hitFlash.Update(dt);
    screenFlash.Update(dt);
    radiationFlash.Update(dt);
    centreMessage.Update(dt);
}

void Game::UpdateGame(float dt) {
    UpdateHud(dt);
    // Also while a panel holds play: it may open in the frame a notice came in.
    achievementNotices.Update(dt);
    if (base) base->SetBackdropMode(false);
    overlayTarget = 0.75f;
    fadeDuration = 0.3f;

    if (endCountdown > 0) {
        endCountdown -= dt;
        if (endCountdown <= 0) GameOver();
    }

    overlayBlocking = false;
    ScreenOverlay* const overlays[] = {&tutorialDialog, &objectViewer, &upgradeScreen};
    for (ScreenOverlay* overlay : overlays) {
        if (!overlay->IsVisible()) continue;
        overlay->Update(dt);
        overlayBlocking = true;
    }

    if (overlayBlocking) {
        // The music plays on behind the panel; only the battlefield's sounds hold their breath.
        if (!audioHeldByOverlay) {
            audio.PauseAllChannels(true);
            audioHeldByOverlay = true;
        }
        playTimeFrozen = true;
        hudAlphaTarget = 0;
        return;
    }

    if (audioHeldByOverlay) {
        audio.PauseAllChannels(false);
        audioHeldByOverlay = false;
    }
    playTimeFrozen = false;
    hudAlphaTarget = 1.0f;
    tapTimer -= dt;

    flashPacer.Advance(dt);
    hitFlash.Update(dt);
    screenFlash.Update(dt);
    radiationFlash.Update(dt);
    centreMessage.Update(dt);

    if (waveManager) waveManager->Update(*this, dt);
    if (scene) scene->Update(dt);

    if (mode == kModeOnslaught && lastPlayTime < kSurvivalSeconds && playTime >= kSurvivalSeconds) {
        UnlockAchievement("survivalism");
    }
    if (upgradeScreenPending) ShowUpgradeScreen();
    lastPlayTime = playTime;
}

void Game::DrawGame() {
    const float w = float(renderer.GetScreenWidth());
    const float h = float(renderer.GetScreenHeight());

    renderer.Set2DMode(false, true);
    renderer.SetAlphaBlend(false);
    renderer.BindTexture(nullptr);
    if (base) renderer.camera.Attach(base, Vector3(0, 0, 0), 0, 5.0f, 0);
    renderer.BeginFrame3D(0);
    renderer.SetModel(Matrix4());

    DrawMoon(renderer, kMoonRadius, kMoonPosition, kSkyColour, ScreenClass);
    DrawRangeRings(renderer, kSkyColour, ScreenClass);
    DrawHorizon(renderer, kSkyColour, ScreenClass);
    DrawStars(renderer, ScreenClass);

    if (scene) scene->Draw(renderer);

    if (gameOver) {
        // The game-over screen shows its own dimming at once, without the pause's fade.
        overlayTarget = 0;
        fadeDuration = 0;
        renderer.SetBlendMode(kBlendTransparent);
        renderer.BindTexture(nullptr);
        renderer.Set2DMode(true, false);
        renderer.DrawQuad2D(0, 0, w, h, 0x000000, 0.5f, 0, 0, 0, 1, 1);
        TextDesc line;
        line.font = &hudFont;
        line.colour = 0xFFFFFF;
        line.alpha = 1.0f;
        line.horizontalAlign = 2;
        line.verticalAlign = 2;
        line.x = 0.5f;
        line.y = 0.12f;
        line.size = 0.18f;
        if (mode == kModeOnslaught) line.text = "GAME OVER";
        else if (victory) line.text = "Victory!";
        DrawText(renderer, line);
        achievementNotices.Draw(renderer);
        return;
    }

    const Phase phase = GetPhase();
    if (phase != Phase::Menus) {
        renderer.SetBlendMode(kBlendTransparent);
        hitFlash.Draw(renderer);
        screenFlash.Draw(renderer);
        radiationFlash.Draw(renderer);
        centreMessage.Draw(renderer);
        DrawHud();
        achievementNotices.Draw(renderer);
    }
    ScreenOverlay* const overlays[] = {&tutorialDialog, &objectViewer, &upgradeScreen};
    for (ScreenOverlay* overlay : overlays) {
        if (overlay->IsVisible()) overlay->Draw(renderer);
    }
    if (endCountdown > 0) {
        const float ratio = endCountdown / endCountdownLength;
        renderer.Set2DMode(true, false);
        renderer.SetBlendMode(kBlendTransparent);
        renderer.BindTexture(nullptr);
        renderer.DrawQuad2D(0, 0, w, h, 0x000000, (1.0f - ratio) * 0.5f, 0, 0, 0, 1, 1);
    }
    if (phase == Phase::Playing && overlayAlpha <= 0) return;
    renderer.Set2DMode(true, false);
    renderer.SetAlphaBlend(true);
    renderer.BindTexture(nullptr);
    renderer.DrawQuad2D(0, 0, w, h, uint32_t(overlayColour), overlayAlpha, 0, 0, 0, 1, 1);
    DrawMenus();
}

float Game::GetScore() { return score; }

// Cuts the fraction rather than rounding: 1234.9 reads "1234".
std::string Game::GetScoreText() {
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(score));
    return text;
}
