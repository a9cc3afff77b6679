// The heads-up display and the accessory panel. For now only their layout and the panel's
// slide targets: the counters, bars, radar and panel are not drawn yet and take no touches.
#include "game/game.h"

#include "engine/texture.h"
#include "shell/application.h"

namespace {

constexpr float kPanelButtonPitch = 80.75f;
constexpr float kPanelAutoHideSeconds = 2.0f;

}  // namespace

void Game::LayoutHud() {
    barX = ScreenClass == kScreenClassSmall ? 200.0f : 230.0f;
    barTop = 269.0f;
    barWidth = 120.0f;
    barHeight = 12.0f;
    barGap = 5.0f;
    const float shieldY = barTop + barGap + barHeight * 0.5f;
    const float bunkerY = shieldY + barHeight + barGap;
    rechargeBar.Setup(barX, barTop, barWidth, 6.0f, 0xB20000, 0.65f, 0xAAAAAA, 1.0f, true, false);
    shieldBar.Setup(barX, shieldY, barWidth, barHeight, 0x0099FF, 0.6f, 0xAAAAAA, 1.0f, true, false);
    bunkerBar.Setup(barX, bunkerY, barWidth, barHeight, 0x777777, 0.75f, 0xAAAAAA, 1.0f, true, false);

    panelArtWidth = 323.0f;
    panelButtons = mode == kModeOnslaught ? 4 : 3;
    panelWidth = kPanelButtonPitch * float(panelButtons);
    panelHeight = 85.0f;
    panelMargin = 33.0f;
    const float w = float(renderer.GetScreenWidth());
    const Texture* art = renderer.GetTexture("ap_background.png", false, true);
    const float a = art ? float(art->width) : 0;
    panelHiddenX = w - a + panelArtWidth + panelMargin;
    panelShownX = w - a + float(4 - panelButtons) * kPanelButtonPitch;
    panelX = panelHiddenX;
    panelTargetX = panelHiddenX;
    panelAutoHide = 0;
    targetFlash = 0;
}

void Game::UpdateHud(float /*dt*/) {}

void Game::DrawHud() {}

bool Game::HandlePanelPress(float /*x*/, float /*y*/) { return false; }

void Game::OpenPanel() {
    panelTargetX = panelShownX;
    panelAutoHide = kPanelAutoHideSeconds;
    PlaySound("accessories_panel_swipe", false, 0.3f, 0);
}

void Game::ClosePanel(bool used) {
    panelTargetX = panelHiddenX;
    // A panel closed by one of its own buttons slides away silently, as it does at the end.
    if (used || endCountdown > 0 || gameOver) return;
    PlaySound("accessories_panel_swipe", false, 0.2f, 0);
}
