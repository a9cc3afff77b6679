// The application frame: the base of the one application object. It owns the renderer, the
// audio object and the frame clock, runs the loading steps behind the splash, keeps the
// phase, computes each frame's time step, dims the game behind the menus, and sends each
// frame's update, draw and input to the operation for the current phase and screen.
#pragma once

#include "audio/audio.h"
#include "engine/renderer.h"
#include "shell/input_event.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/time.h>

class ProfileSection;

enum class Phase : int32_t {
    Loading = 0,
    Menus = 1,
    Playing = 2,
    Paused = 3,
    GameOver = 5,
};

// Menu screens, the values of the screen field.
enum MenuScreen : int32_t {
    kScreenMainMenu = 0,
    kScreenModeChoice = 1,
    kScreenContinueOrNew = 2,
    kScreenOptions = 4,
    kScreenAbout = 5,
};

class GameFoundation {
public:
    GameFoundation();
    virtual ~GameFoundation();

    virtual void SetScreenSize(int width, int height);
    virtual void LoadStep();
    virtual bool LoadingComplete();
    virtual void Shutdown();
    virtual void ReloadGraphics();
    virtual void EnterMenus();
    virtual void ResetPlayState();
    virtual void StartGame(int mode, bool continueSaved = false);
    virtual bool HasSavedGame(int mode);
    virtual bool HasScore();
    virtual std::string GetModeName();
    virtual void SetPaused(bool paused);
    virtual void GameOver();
    virtual void UpdateMenus(float dt);
    virtual void UpdatePaused(float dt);
    virtual void UpdateGameOver(float dt);
    virtual void UpdateGame(float dt);
    virtual void DrawGame();
    virtual float GetScore();
    virtual std::string GetScoreText();
    virtual void DrawMenus();
    virtual void DrawMainMenu();
    virtual void DrawOptions();
    virtual void DrawAbout();
    virtual void DrawPauseMenu();
    virtual void DrawGameOver();
    virtual void DrawModeChoice();
    virtual void DrawContinueOrNew();
    virtual void HandleGameInput(const InputEvent& event);
    virtual void HandleMenuInput(const InputEvent& event);
    virtual void HandleMainMenuInput(const InputEvent& event);
    virtual void HandlePauseMenuInput(const InputEvent& event);
    virtual void HandleGameOverInput(const InputEvent& event);
    virtual void HandleOptionsInput(const InputEvent& event);
    virtual void HandleAboutInput(const InputEvent& event);
    virtual void HandleModeChoiceInput(const InputEvent& event);
    virtual void HandleContinueOrNewInput(const InputEvent& event);

    // Called by the main loop once per frame and once per input event.
    void Update();
    void Draw();
    void RouteInput(const InputEvent& event);

    Phase GetPhase() const;
    void SetOverlay(int colour, float alpha, float duration);
    float AverageFps() const;
    int PlaySound(std::string_view name, bool loop, float volume, float pan);
    void StopChannel(int channel);
    static std::string FormatThousands(int n);

    static constexpr int kFrameRing = 30;

    int32_t mode = 0;
    int32_t screen = kScreenMainMenu;
    int32_t loadingStepsDone = 0;
    int32_t loadingStepsTotal = 1;
    float splashAlpha = 1.0f;
    ProfileSection* profilerScope = nullptr;
    Renderer renderer;
    int32_t screenWidth = -1;
    int32_t screenHeight = -1;
    float clearColour[3] = {0, 0, 0};
    Audio audio;
    bool menusActive = false;
    bool inGame = false;
    bool gameOver = false;
    bool paused = false;
    float playTime = 0;
    bool playTimeFrozen = false;
    timeval lastFrameTime{};
    timeval gameStartTime{};
    int32_t overlayColour = 0;
    float overlayAlpha = 1.0f;
    float fadeDuration = 0.2f;
    float overlayTarget = 0.7f;
    float frameTimes[kFrameRing] = {};
    int32_t frameCounter = 0;

private:
    GameFoundation(const GameFoundation&) = delete;
    GameFoundation& operator=(const GameFoundation&) = delete;
};
