/*
 * Carries the game through one frame at a time: Update measures the time since the last frame,
 * fades the splash and the dimming overlay and calls the update method that fits the flags, Draw
 * paints, and RouteInput hands an event to play or to the menus. The flags record what was asked
 * for, while GetPhase also weighs the overlay's opacity, so a menu appears and takes input only
 * once the overlay reaches its target. SetScreenSize has to come before the first Update, because
 * LoadStep passes that size to the renderer.
 */
#include "shell/game_foundation.h"

#include "engine/profiler.h"
#include "files/settings.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Whole milliseconds from a to b, as the phone's frame clock counts them.
long ElapsedMilliseconds(const timeval& a, const timeval& b) {
    // Seconds and microseconds are cut to milliseconds separately, so crossing a second can shift
    // the result by one: 16.6 ms within a second gives 16, but from 1.9999 s to 2.0165 s gives
    // 1000 - 983 = 17.
    return long(b.tv_sec - a.tv_sec) * 1000 + long(b.tv_usec - a.tv_usec) / 1000;
}

}  // namespace

GameFoundation::GameFoundation() {
    Settings settings;
    srand(unsigned(time(nullptr) >> 1));
    overlayAlpha = overlayTarget;
    profilerScope = new ProfileSection(0, "GameFoundation");
}

// A virtual call made in a destructor does not reach a derived override, so this runs
// GameFoundation's own Shutdown. It may be the second run, which is why Shutdown nulls
// profilerScope after deleting it.
GameFoundation::~GameFoundation() { Shutdown(); }

void GameFoundation::SetScreenSize(int width, int height) {
    // The main loop calls this every frame; the initial size of -1 lets the first real size
    // through.
    if (width == screenWidth && height == screenHeight) return;
    screenWidth = width;
    screenHeight = height;
    renderer.SetViewport(width, height);
}

void GameFoundation::LoadStep() {
    if (loadingStepsDone >= 1) return;
    audio.Open();
    renderer.SetScreen(screenWidth, screenHeight, true);
    renderer.Clear(clearColour);
    loadingStepsDone = 1;
}

bool GameFoundation::LoadingComplete() { return loadingStepsDone == loadingStepsTotal; }

void GameFoundation::Shutdown() {
    renderer.ReleaseAllGraphics();
    audio.Close();
    delete profilerScope;
    profilerScope = nullptr;
}

void GameFoundation::ReloadGraphics() {}

void GameFoundation::EnterMenus() {
    inGame = false;
    ResetPlayState();
    menusActive = true;
    gettimeofday(&lastFrameTime, nullptr);
}

void GameFoundation::ResetPlayState() {
    audio.StopAll();
    paused = false;
    gameOver = false;
    playTime = 0;
    for (float& t : frameTimes) t = 0;
    frameCounter = 0;
    renderer.camera.ClearEffects();
}

void GameFoundation::StartGame(int newMode, bool) {
    ResetProfile();
    if (newMode >= 0) mode = newMode;
    ResetPlayState();
    gettimeofday(&lastFrameTime, nullptr);
    gameStartTime = lastFrameTime;
    inGame = true;
    menusActive = false;
}

bool GameFoundation::HasSavedGame(int) { return false; }

bool GameFoundation::HasScore() { return true; }

std::string GameFoundation::GetModeName() { return std::string(); }

void GameFoundation::SetPaused(bool pause) {
    // The platform can ask for a pause at any moment, so requests outside a running game, or
    // repeating the current state, stop before they touch the audio.
    if (!inGame || gameOver || pause == paused) return;
    paused = pause;
    if (pause) {
        audio.PauseMusic();
        audio.PauseAllChannels(true);
    } else {
        audio.PlayOrResumeMusic();
        audio.PauseAllChannels(false);
    }
}

void GameFoundation::GameOver() {
    Report();
    gameOver = true;
    audio.PauseMusic();
}

void GameFoundation::UpdateMenus(float) {}
void GameFoundation::UpdatePaused(float) {}
void GameFoundation::UpdateGameOver(float) {}
void GameFoundation::UpdateGame(float) {}
void GameFoundation::DrawGame() {}

float GameFoundation::GetScore() { return 0; }

std::string GameFoundation::GetScoreText() { return "0"; }

void GameFoundation::DrawMenus() {
    switch (GetPhase()) {
        case Phase::Menus:
            switch (screen) {
                case kScreenMainMenu: DrawMainMenu(); break;
                case kScreenModeChoice: DrawModeChoice(); break;
                case kScreenContinueOrNew: DrawContinueOrNew(); break;
                case kScreenOptions: DrawOptions(); break;
                case kScreenAbout: DrawAbout(); break;
                default: break;
            }
            break;
        case Phase::Paused:
            if (screen == kScreenOptions) {
                DrawOptions();
            } else {
                DrawPauseMenu();
            }
            break;
        case Phase::GameOver: DrawGameOver(); break;
        default: break;
    }
}

void GameFoundation::DrawMainMenu() {}
void GameFoundation::DrawOptions() {}
void GameFoundation::DrawAbout() {}
void GameFoundation::DrawPauseMenu() {}
void GameFoundation::DrawGameOver() {}
void GameFoundation::DrawModeChoice() {}
void GameFoundation::DrawContinueOrNew() {}

void GameFoundation::HandleGameInput(const InputEvent&) {}

// Has to choose by the same phase and screen as DrawMenus, or a touch would reach a screen that is
// not shown.
void GameFoundation::HandleMenuInput(const InputEvent& event) {
    switch (GetPhase()) {
        case Phase::Menus:
            switch (screen) {
                case kScreenMainMenu: HandleMainMenuInput(event); break;
                case kScreenModeChoice: HandleModeChoiceInput(event); break;
                case kScreenContinueOrNew: HandleContinueOrNewInput(event); break;
                case kScreenOptions: HandleOptionsInput(event); break;
                case kScreenAbout: HandleAboutInput(event); break;
                default: break;
            }
            break;
        case Phase::Paused:
            if (screen == kScreenOptions) {
                HandleOptionsInput(event);
            } else {
                HandlePauseMenuInput(event);
            }
            break;
        case Phase::GameOver: HandleGameOverInput(event); break;
        default: break;
    }
}

void GameFoundation::HandleMainMenuInput(const InputEvent&) {}
void GameFoundation::HandlePauseMenuInput(const InputEvent&) {}
void GameFoundation::HandleGameOverInput(const InputEvent&) {}
void GameFoundation::HandleOptionsInput(const InputEvent&) {}
void GameFoundation::HandleAboutInput(const InputEvent&) {}
void GameFoundation::HandleModeChoiceInput(const InputEvent&) {}
void GameFoundation::HandleContinueOrNewInput(const InputEvent&) {}

void GameFoundation::Update() {
    ProfileSection section(1, "GameFoundation::Update");
    const timeval previous = lastFrameTime;
    gettimeofday(&lastFrameTime, nullptr);
    float dt = float(ElapsedMilliseconds(previous, lastFrameTime)) / 1000.0f;
    if (dt > 1.0f || dt < 0) dt = 0;  // a stalled or backward frame counts as no time
    frameTimes[frameCounter % kFrameRing] = dt;
    ++frameCounter;

    if (!inGame && !menusActive) {
        LoadStep();
        return;
    }
    // The splash loses a fixed 0.2 per frame, not per second, so it is gone after about five
    // frames with a measurable time step.
    if (splashAlpha > 0 && dt > 0) splashAlpha -= 0.2f;

    // A zero fade duration (the game sets one once a game is over) means the fade is done at
    // once; dividing by it would leave the overlay's opacity undefined for good.
    if (inGame && !gameOver && !paused) {
        if (overlayAlpha > 0) {
            // The cap keeps one slow frame from wiping the overlay at once: with target 0.7 and
            // duration 0.2, a frame removes at most 0.04 * 0.7 / 0.2 = 0.14.
            const float step = dt < 0.04f ? dt : 0.04f;
            overlayAlpha = fadeDuration > 0 ? overlayAlpha - step * overlayTarget / fadeDuration : 0;
            if (overlayAlpha < 0) overlayAlpha = 0;
        }
    } else if (overlayAlpha < overlayTarget) {
        overlayAlpha = fadeDuration > 0 ? overlayAlpha + dt * overlayTarget / fadeDuration : overlayTarget;
        if (overlayAlpha > overlayTarget) overlayAlpha = overlayTarget;
    }

    // This choice reads the flags and not GetPhase, so UpdatePaused and UpdateGameOver already run
    // while the overlay is still darkening and GetPhase still answers Playing.
    if (!inGame) {
        UpdateMenus(dt);
    } else if (paused) {
        UpdatePaused(dt);
    } else if (!gameOver) {
        if (!playTimeFrozen) playTime += dt;
        UpdateGame(dt);
        renderer.BeginFrame3D(dt);
    } else {
        UpdateGameOver(dt);
    }
}

void GameFoundation::Draw() {
    ProfileSection section(1, "GameFoundation::Draw");
    renderer.Clear(clearColour);
    renderer.BeginFrame3D(0);
    const Phase phase = GetPhase();
    const float w = float(renderer.GetScreenWidth()), h = float(renderer.GetScreenHeight());
    if (phase != Phase::Loading) {
        DrawGame();
        // A leftover overlay is still drawn while it fades in play, but DrawMenus here has no case
        // for Playing and adds nothing.
        if (phase != Phase::Playing || overlayAlpha > 0) {
            renderer.Set2DMode(true, false);
            renderer.DrawQuad2D(0, 0, w, h, uint32_t(overlayColour), overlayAlpha, 0, 0, 0, 1, 1);
            DrawMenus();
        }
    }
    // With the default of one loading step the splash is not drawn; loadingStepsTotal has to be
    // raised first.
    if (splashAlpha > 0 && loadingStepsTotal > 1) {
        const float alpha = splashAlpha < 1 ? splashAlpha : 1;
        renderer.Set2DMode(true, false);
        renderer.BindTexture(nullptr);
        renderer.DrawQuad2D(0, 0, w, h, 0x000000, alpha, 0, 0, 0, 1, 1);
        SpriteDesc splash;
        splash.texture = renderer.GetTexture("Splash_lite.png", false, true);
        splash.alpha = alpha;
        splash.positionMode = 10;
        splash.x = 0.5f;
        splash.y = 0.5f;
        splash.horizontalAnchor = 2;
        splash.verticalAnchor = 2;
        renderer.DrawSprite(splash);
    }
}

// The phase is read once, before the handler runs, so an event that changes the phase does not
// reach a second handler.
void GameFoundation::RouteInput(const InputEvent& event) {
    const InputEvent copy = event;
    if (GetPhase() == Phase::Playing) {
        HandleGameInput(copy);
    } else {
        HandleMenuInput(copy);
    }
}

// A pause at overlay 0 with target 0.7 answers Playing until the fade reaches 0.7, then Paused; a
// finished game waits in the same way. Resuming answers Playing at once, with the overlay still
// fading out.
Phase GameFoundation::GetPhase() const {
    if (!inGame) {
        if (!menusActive) return Phase::Loading;
        return overlayAlpha >= overlayTarget ? Phase::Menus : Phase::Loading;
    }
    if (gameOver && overlayAlpha >= overlayTarget) return Phase::GameOver;
    if (!paused) return Phase::Playing;
    return overlayAlpha >= overlayTarget ? Phase::Paused : Phase::Playing;
}

// Opacity and target are set together, so GetPhase counts the overlay as fully up at once. In play
// it fades from there: alpha 0.5 over 1 s loses 0.01 in a 0.02 s frame.
void GameFoundation::SetOverlay(int colour, float alpha, float duration) {
    overlayColour = colour;
    overlayAlpha = alpha;
    overlayTarget = alpha;
    fadeDuration = duration;
}

// Dividing by kFrameRing assumes a full ring, which takes 30 frames after ResetPlayState clears
// it. Thirty steps of 0.02 s then give 50.
float GameFoundation::AverageFps() const {
    float sum = 0;
    for (float t : frameTimes) sum += t;
    return 1.0f / (sum / kFrameRing);
}

int GameFoundation::PlaySound(std::string_view name, bool loop, float volume, float pan) {
    return audio.PlaySound(name, loop, volume, pan);
}

void GameFoundation::StopChannel(int channel) { audio.StopChannel(channel); }

// The padding keeps inner zeros, so 12005 becomes "12,005". Only one comma is placed: 1234567
// becomes "1234,567".
std::string GameFoundation::FormatThousands(int n) {
    char text[32];
    if (n < 1000) {
        std::snprintf(text, sizeof text, "%d", n);
    } else {
        std::snprintf(text, sizeof text, "%d,%03d", n / 1000, n % 1000);
    }
    return text;
}
