// The game: the one application object. It owns the battlefield scene and everything of one
// game, runs play in a fixed order, and offers the services every battlefield object calls.
#pragma once

#include "battlefield/objects.h"
#include "engine/font.h"
#include "engine/progress_bar.h"
#include "engine/scene_graph.h"
#include "engine/sprite_effect.h"
#include "engine/text_effect.h"
#include "frontend/overlays.h"
#include "frontend/upgrade_screen.h"
#include "game/achievements.h"
#include "game/flash_pacer.h"
#include "game/radar.h"
#include "shell/game_foundation.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class Base;
class Enemy;
class UpgradeManager;
class WaveManager;
struct UpgradeEntry;

// The application frame filled with the game: set-up, the play frame, the end of a game, the
// battlefield services and the touch controls.
class Game : public GameFoundation {
public:
    static constexpr float kSpawnDistance = 2000.0f;
    static constexpr float kQuickSpawnDistance = 1500.0f;
    static constexpr int32_t kModeCampaign = 0;
    static constexpr int32_t kModeOnslaught = 1;

    Game();
    ~Game() override;

    // The frame's operations, in the frame's order.
    void LoadStep() override;
    // Deletes the scene with every object still in it (and the viewer's enemy), then the
    // frame's shutdown.
    void Shutdown() override;
    void ReloadGraphics() override;
    // The frame's reset, then a fresh battlefield with a new bunker at (0, 30, 0).
    void ResetPlayState() override;
    void StartGame(int mode, bool continueSaved = false) override;
    bool HasSavedGame(int mode) override;
    bool HasScore() override;
    std::string GetModeName() override;
    void SetPaused(bool paused) override;
    void GameOver() override;
    void UpdateMenus(float dt) override;
    void UpdatePaused(float dt) override;
    void UpdateGameOver(float dt) override;
    // The play frame.
    void UpdateGame(float dt) override;
    void DrawGame() override;
    float GetScore() override;
    std::string GetScoreText() override;
    // The touch controls of play.
    void HandleGameInput(const InputEvent& event) override;
    // The menu screens, with the pause menu and the game-over screen (frontend/menus.cpp).
    void DrawMainMenu() override;
    void DrawOptions() override;
    void DrawAbout() override;
    void DrawPauseMenu() override;
    void DrawGameOver() override;
    void DrawModeChoice() override;
    void DrawContinueOrNew() override;
    void HandleMainMenuInput(const InputEvent& event) override;
    void HandlePauseMenuInput(const InputEvent& event) override;
    void HandleGameOverInput(const InputEvent& event) override;
    void HandleOptionsInput(const InputEvent& event) override;
    void HandleAboutInput(const InputEvent& event) override;
    void HandleModeChoiceInput(const InputEvent& event) override;
    void HandleContinueOrNewInput(const InputEvent& event) override;
    // Shows a linked page in the platform's browser (an empty address opens nothing); false
    // when the page could not be opened. Virtual so that a test can see which page would open
    // without starting a browser.
    virtual bool OpenPage(const std::string& address);

    // Every sound of play goes through here: during the end countdown the volume fades with
    // the square of the time left. -1 when nothing plays.
    virtual int PlaySound(std::string_view name, bool loop, float volume, float pan);

    // Loads the music, the sound effects, the fonts, the textures and the enemy meshes; a
    // reload only rebuilds graphics.
    void LoadResources(bool firstTime);

    // The object registry: an id is entered once; a lookup of an id that has gone is null.
    void RegisterObject(GameObject* object) { registry.emplace(object->id, object); }
    void UnregisterObject(uint32_t id) { registry.erase(id); }
    GameObject* FindObject(uint32_t id) const {
        const auto found = registry.find(id);
        return found == registry.end() ? nullptr : found->second;
    }
    // True when o is this game's current bunker.
    bool IsCurrentBunker(const GameObject* o) const;

    // The scene's queries over its objects list, in list order, self excluded. The result is
    // the game's own list, reused by every query: walk it before the next query starts, and
    // make no query while walking it.
    const SceneObjectList& QuerySphere(const Vector3& centre, float radius,
                                       const SceneObject* self) {
        PrepareQuery(self);
        if (scene) scene->QuerySphere(queryResults_, centre, radius, queryExclude_);
        return queryResults_;
    }
    const SceneObjectList& QuerySegment(const Vector3& p0, const Vector3& p1, float radiusScale,
                                        const SceneObject* self) {
        PrepareQuery(self);
        if (scene) scene->QuerySegment(queryResults_, p0, p1, radiusScale, queryExclude_);
        return queryResults_;
    }

    // Enemies: names are compared exactly ("Nightjar" makes a StealthTank); others make
    // nothing. The new enemy is not in the scene yet.
    Enemy* CreateEnemy(std::string_view className, GameObject* target);
    // Creates it with the bunker as target and places it in the scene on side 0 to 3.
    Enemy* SpawnEnemy(std::string_view className, int side);
    // Shows a new enemy of that class in the enemy viewer; the game disposes of the previous
    // one (after its StopSounds) and, at a new game or shutdown, of the last.
    void IntroduceEnemy(std::string_view className);
    void ShowInViewer(Enemy* enemy);
    int CountEnemies() const;
    bool IsMiningActive() const;

    // Scoring: recycle also pays the bunker its share of the points in resources.
    void AddScore(float points, bool recycle);
    void SetQuickSpawn(bool on);
    void WaveStarted() {}
    void WaveCompleted();
    void Victory();
    void StartDeathSequence();
    void OnGameEvent(std::string_view eventName);
    // Upgrades belong to the upgrade catalogue's issue; null does nothing.
    void ApplyUpgrade(UpgradeEntry* upgrade);
    void ApplyUpgradeByName(std::string_view upgradeId);
    void ShowUpgradeScreen();
    // An empty id shows the text every time; any other id only while the tip is new.
    void ShowTutorial(std::string_view tutorialId, const std::string& text);
    void ShowWaveTitle(const std::string& text);
    void ShowCentreMessage(const std::string& text, uint32_t colour);
    void OnShieldStateChanged(bool up);
    // The full-screen flashes begin at most three times in any second (see FlashPacer): a hit
    // soon after another extends the flash that shows instead of restarting it.
    void FlashBunkerHit(float intensity);
    void FlashShieldHit(float intensity);
    void FlashScreen(uint32_t colour, float alpha, float seconds, bool radiation);
    void SpawnDeathGlow(const GameObject* object, bool full);
    // Volume by distance from the listener (at least 0.2), pan by the listener's facing.
    int PlaySoundAt(std::string_view name, const Vector3& position, const GameObject* listener,
                    float maxDistance);
    void SetChannelVolume(int channel, float volume) { audio.SetChannelVolume(channel, volume); }
    // The first time in a game that one of the eight ids is met, its notice slides in, after
    // any notice before it (see AchievementNotices); repeats and other ids show nothing.
    // Virtual so that a test can see which ids the game's rules unlock.
    virtual void UnlockAchievement(std::string_view achievementId);

    // Touch controls, in landscape pixels.
    void HandlePress(float x, float y);
    void HandleDrag(float x, float y);
    void HandleRelease();
    // The targetable object nearest the press on the screen, within the pick thresholds.
    GameObject* PickTarget(float x, float y);

    // The HUD and the accessory panel (game/hud.cpp). LayoutHud places the bars and the panel
    // for the mode and the screen width; UpdateHud eases them (the panel's slide is per frame,
    // so it goes on while paused, with dt 0); DrawHud draws them with the radar in 2D.
    void LayoutHud();
    void UpdateHud(float dt);
    void DrawHud();
    // The first look at a press in play: true when the panel or its corner button took it.
    bool HandlePanelPress(float x, float y);
    void OpenPanel();
    void ClosePanel(bool used);

    std::map<uint32_t, GameObject*> registry;  // not owning
    SceneGraph3D* scene = nullptr;
    WaveManager* waveManager = nullptr;
    UpgradeManager* upgradeManager = nullptr;
    std::vector<std::string> purchasedUpgrades;
    Base* base = nullptr;  // owned by scene
    float lastTapX = 0;
    float lastTapY = 0;
    float tapTimer = 0;  // the double-tap window, falling from 0.5 at each press
    bool gestureDone = false;
    Radar radar;
    float score = 0;
    float spawnDistance = kSpawnDistance;
    uint32_t fogColour = 0;
    bool quickSpawn = false;
    int32_t difficulty = 2;
    float endCountdown = -1.0f;  // 0 or less: not running
    float endCountdownLength = 0;
    bool victory = false;
    bool shieldWasDown = false;
    float lastPlayTime = 0;
    float hudAlphaTarget = 1.0f;
    float hudAlpha = 0;
    ProgressBar shieldBar;
    ProgressBar bunkerBar;
    ProgressBar rechargeBar;
    float barX = 230.0f;
    float barTop = 269.0f;
    float barWidth = 120.0f;
    float barHeight = 12.0f;
    float barGap = 5.0f;
    float panelArtWidth = 323.0f;
    float panelWidth = 242.25f;
    float panelHeight = 85.0f;
    float panelMargin = 33.0f;
    int32_t panelButtons = 3;
    float panelHiddenX = 0;
    float panelShownX = 0;
    float panelX = 0;
    float panelTargetX = 0;
    float panelAutoHide = 0;
    float targetFlash = 0;
    bool overlayBlocking = false;
    bool audioHeldByOverlay = false;
    TutorialDialog tutorialDialog;
    ObjectViewer objectViewer;
    UpgradeScreen upgradeScreen;
    bool upgradeScreenPending = false;
    SpriteEffect hitFlash;
    SpriteEffect screenFlash;
    SpriteEffect radiationFlash;
    FlashPacer flashPacer;  // of hitFlash and screenFlash
    TextEffect centreMessage;
    SpriteEffect menuSprite;
    Font titleFont;
    Font textFont;
    Font hudFont;
    int32_t warningChannel = -1;
    bool newHighScore = false;
    bool tipsReset = false;
    AchievementLog unlockedAchievements;  // of this game
    AchievementNotices achievementNotices;

private:
    // Deletes every object in both lists of the scene, then the scene itself.
    void DeleteScene();
    // Deletes the enemy the viewer shows, after ending its sounds.
    void DisposeViewerEnemy();
    void PaceFlash(SpriteEffect& flash, float seconds, uint32_t colour, float alpha);
    // One line of menu text in the menu font, drawn through menuText_.
    void DrawMenuText(const char* text, float x, float y, float size, uint32_t colour,
                      int32_t horizontalAlign);

    void PrepareQuery(const SceneObject* self) {
        queryResults_.clear();
        queryExclude_.clear();
        if (self) queryExclude_.push_back(const_cast<SceneObject*>(self));
    }

    // The queries' reused lists, grown when needed and kept.
    SceneObjectList queryResults_;
    SceneObjectList queryExclude_;
    // Reused by every menu text, so that drawing the menus builds no strings once warm.
    TextDesc menuText_;
};

// The one game, set by its constructor.
extern Game* g_game;
