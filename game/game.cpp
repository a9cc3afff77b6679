#include "game/game.h"

#include "battlefield/bunker.h"
#include "shell/application.h"

Game* g_game = nullptr;

namespace {

const char* const kSounds[] = {
    "bomb", "bomb2", "button_down", "button_over", "cormorant_engine", "empmine",
    "enemy_explode", "fast_swivel", "fire_rocket", "kestrel_hit", "kestrel1", "kestrel2",
    "new_enemy", "no_ammo", "nuke", "primary_weapon_1", "primary_weapon_2", "primary_weapon_4",
    "primary_weapon_stop", "purchased_beep", "rocket_explosion", "swivel", "tank_fire",
    "tank_shell_impact", "thermal_droid_impact", "warning", "upgrade_swipe",
    "accessories_panel_swipe", "button_close", "death_crescendo",
};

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

}  // namespace

Game::Game() {
    clearColour[0] = clearColour[1] = clearColour[2] = 0;
    loadingStepsTotal = 3;
    g_game = this;
    SetOverlay(0, 0.25f, 0.3f);
}

Game::~Game() {
    Shutdown();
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
        loadingStepsDone = 3;
    }
}

void Game::ReloadGraphics() { LoadResources(false); }

void Game::LoadResources(bool firstTime) {
    if (firstTime) {
        audio.LoadMusic(ScreenClass == kScreenClassSmall ? "vuve_qvmix_pixi" : "vuve_qvmix");
        for (const char* sound : kSounds) audio.LoadSound(sound);
    }
    for (const char* name : kTextures) {
        const bool smooth = std::string(name) != "label_shield.png" && std::string(name) != "label_bunker.png";
        renderer.GetTexture(name, false, smooth);
    }
    renderer.BindTexture(nullptr);
}

int Game::PlaySound(std::string_view name, bool loop, float volume, float pan) {
    if (endCountdown > 0) {
        const float remaining = endCountdown / endCountdownLength;
        volume *= remaining * remaining;
    }
    return GameFoundation::PlaySound(name, loop, volume, pan);
}

bool Game::IsCurrentBunker(const GameObject* o) const { return o != nullptr && o == base; }

// Until play is built on them, these keep the frame's own behaviour.
void Game::Shutdown() { GameFoundation::Shutdown(); }
void Game::ResetPlayState() { GameFoundation::ResetPlayState(); }
void Game::StartGame(int newMode, bool continueSaved) {
    GameFoundation::StartGame(newMode, continueSaved);
}
bool Game::HasSavedGame(int gameMode) { return GameFoundation::HasSavedGame(gameMode); }
bool Game::HasScore() { return GameFoundation::HasScore(); }
std::string Game::GetModeName() { return GameFoundation::GetModeName(); }
void Game::SetPaused(bool pause) { GameFoundation::SetPaused(pause); }
void Game::GameOver() { GameFoundation::GameOver(); }
void Game::UpdateMenus(float dt) { GameFoundation::UpdateMenus(dt); }
void Game::UpdatePaused(float dt) { GameFoundation::UpdatePaused(dt); }
void Game::UpdateGameOver(float dt) { GameFoundation::UpdateGameOver(dt); }
void Game::UpdateGame(float dt) { GameFoundation::UpdateGame(dt); }
void Game::DrawGame() { GameFoundation::DrawGame(); }
float Game::GetScore() { return GameFoundation::GetScore(); }
std::string Game::GetScoreText() { return GameFoundation::GetScoreText(); }
void Game::HandleGameInput(const InputEvent& event) { GameFoundation::HandleGameInput(event); }
