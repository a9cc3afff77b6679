#include "frontend/overlays.h"

#include "battlefield/enemies.h"
#include "engine/camera.h"
#include "engine/math.h"
#include "engine/renderer.h"
#include "game/game.h"
#include "shell/application.h"
#include "shell/input_event.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

// The backdrop covers the larger screen; on the smaller one the rest falls outside.
constexpr float kBackdropWidth = 480.0f;
constexpr float kBackdropHeight = 320.0f;

constexpr float kCloseVolume = 0.2f;

constexpr float kTextLeft = 0.03f;
// Titles are centred on their line, level with the close button beside them; the texts below
// hang from their first line (a tip) or stand on it (a description near the bottom edge).
constexpr float kTitleY = 0.08f;
constexpr float kTitleSize = 0.115f;
constexpr int32_t kCentred = 2;
constexpr int32_t kHanging = 0;
constexpr int32_t kStanding = 3;
constexpr float kWrapWidth = 450.0f;
constexpr float kWrapWidthSmall = 380.0f;

constexpr float kGlowSize = 800.0f;
constexpr float kGlowAlpha = 0.4f;
constexpr float kDescriptionY = 0.75f;
constexpr float kDescriptionYSmall = 0.72f;
constexpr float kDescriptionSize = 0.055f;
constexpr float kViewPitch = 15.0f;
constexpr float kEyeDrop = -1.5f;

constexpr float kTipTop = kTitleY + kTitleSize;
constexpr float kTipSize = 0.065f;

bool SmallScreen() { return ScreenClass == kScreenClassSmall; }

void SetUpText(TextDesc& d, Font* font, float alpha, float x, float y, int32_t verticalAlign,
               float size, float maxWidth, std::string_view text) {
    d.font = font;
    d.verticalAlign = verticalAlign;
    d.colour = 0xFFFFFF;
    d.alpha = alpha;
    d.x = x;
    d.y = y;
    d.size = size;
    d.maxWidth = maxWidth;
    // Wrapping rewrites the text in place: start each frame from the unwrapped one. Assigning
    // into the kept string reuses its storage once it has grown to the text's length.
    d.text.assign(text.data(), text.size());
}

}  // namespace

void ScreenOverlay::Show() {
    visible = true;
    targetAlpha = shownAlpha;
    if (!g_game) return;
    g_game->renderer.camera.effectsPaused = true;
    OnShow(*g_game);
}

void ScreenOverlay::Update(float dt) {
    if (alpha != targetAlpha) {
        const float step = 2.0f * shownAlpha * dt;
        if (alpha < targetAlpha) {
            alpha = std::min(alpha + step, targetAlpha);
        } else {
            alpha -= step;
            // Landing exactly on the target counts as gone too: an overlay left visible at
            // alpha 0 would ignore every press and hold play for ever.
            if (alpha <= targetAlpha) Conceal();
        }
    }
    OnUpdate(dt);
}

void ScreenOverlay::Draw(Renderer& r) {
    r.Set2DMode(true, false);
    r.SetAlphaBlend(true);
    r.BindTexture(nullptr);
    r.DrawQuad2D(0, 0, kBackdropWidth, kBackdropHeight, 0x000000, alpha, 0, 0, 0, 1, 1);

    OnDraw(r);

    if (!closable) return;
    closeTexture = r.GetTexture("close_icon.png", false, true);
    closeIcon.texture = closeTexture;
    closeIcon.Start(float(r.GetScreenWidth()) - kCloseIconInset, kCloseIconInset, kCloseIconSize,
                    kCloseIconSize, 0, 0xFFFFFF, ContentAlpha());
    r.SetAlphaBlend(true);
    closeIcon.Draw(r);
}

void ScreenOverlay::HandleInput(int32_t type, float x, float y) {
    if (type == kInputPress) {
        // Only a panel standing still takes presses: none while it fades in or out.
        if (targetAlpha == 0 || alpha != targetAlpha) return;
        if (closable && InCloseArea(x, y)) {
            if (g_game) g_game->PlaySound("button_close", false, kCloseVolume, 0);
            targetAlpha = 0;
            return;
        }
    }
    OnInput(type, x, y);
}

void ScreenOverlay::Hide() { Conceal(); }

float ScreenOverlay::ContentAlpha() const { return shownAlpha > 0 ? alpha / shownAlpha : 0; }

bool ScreenOverlay::InCloseArea(float x, float y) {
    const bool small = SmallScreen();
    const float left = small ? kCloseLeftSmall : kCloseLeft;
    const float right = small ? kCloseRightSmall : kCloseRight;
    return x >= left && x <= right && y >= 0 && y <= kCloseBottom;
}

void ScreenOverlay::Conceal() {
    alpha = targetAlpha = 0;
    visible = false;
    if (!g_game) return;
    // A tip and a new enemy often arrive together: the camera stays still until both have gone.
    const ScreenOverlay* const panels[] = {&g_game->tutorialDialog, &g_game->objectViewer,
                                           &g_game->upgradeScreen};
    for (const ScreenOverlay* panel : panels) {
        if (panel->IsVisible()) return;
    }
    g_game->renderer.camera.effectsPaused = false;
}

float ObjectViewer::ViewDistance(float radius) { return std::max(2.0f * radius, kMinViewDistance); }

void ObjectViewer::OnShow(Game&) {
    updates = 0;
    angle = kShownAngle;
}

void ObjectViewer::OnUpdate(float dt) {
    // Kept within a turn so that a viewer left open for hours keeps its precision.
    angle = std::fmod(angle + kTurnRate * dt, 360.0f);
    // Not on the first update: that is the frame on which play's own sounds are paused.
    if (updates == 1 && g_game) g_game->PlaySound("new_enemy", false, 1.0f, 0);
    if (updates < INT32_MAX) ++updates;
}

void ObjectViewer::OnDraw(Renderer& r) {
    if (!object) return;
    const float a = ContentAlpha();
    const float L = float(r.GetScreenWidth()), S = float(r.GetScreenHeight());
    const bool small = SmallScreen();

    // Additive, as every glow of the game: it lights the backdrop in the unit's colour.
    r.SetBlendMode(kBlendAdditive);
    r.BindTexture(r.GetTexture("explosion_full.png", false, true));
    const float half = kGlowSize / 2, cx = 0.5f * L, cy = 0.45f * S;
    r.DrawQuad2D(cx - half, cy - half, cx + half, cy + half, object->GetColor(), kGlowAlpha * a, 0,
                 0, 0, 1, 1);
    r.BindTexture(nullptr);

    SetUpText(title_, titleFont, a, kTextLeft, kTitleY, kCentred, kTitleSize, 0, object->GetName());
    DrawText(r, title_);
    SetUpText(body_, textFont, a, kTextLeft, small ? kDescriptionYSmall : kDescriptionY, kStanding,
              kDescriptionSize, small ? kWrapWidthSmall : kWrapWidth, object->GetDescription());
    DrawText(r, body_);

    // The camera circles the unit, which stands at the origin: one rotation turns the eye,
    // the view direction and the up direction alike.
    r.Set2DMode(false, false);
    r.BindTexture(nullptr);
    Matrix4 turn;
    RotationRollPitchYaw(turn, 0, kViewPitch, angle);
    Vector3 eye(0, kEyeDrop, -ViewDistance(object->GetRadius()));
    Vector3 forward(0, 0, 1);
    Vector3 up(0, 1, 0);
    TransformPoint(eye, turn);
    TransformPoint(forward, turn);
    TransformPoint(up, turn);
    Camera& camera = r.camera;
    camera.SetLookAt(eye, forward, up);
    // Play's shakes must not move the showcase; the flag is put back as it was, since the end
    // of a game sets it for play too.
    const bool suppressed = camera.effectsSuppressed;
    camera.effectsSuppressed = true;
    r.BeginFrame3D(0);
    object->DrawModel(r, a);
    camera.effectsSuppressed = suppressed;
}

void TutorialDialog::OnDraw(Renderer& r) {
    const float a = ContentAlpha();
    SetUpText(title_, titleFont, a, kTextLeft, kTitleY, kCentred, kTitleSize, 0, "Information:");
    DrawText(r, title_);
    SetUpText(body_, textFont, a, kTextLeft, kTipTop, kHanging, kTipSize,
              SmallScreen() ? kWrapWidthSmall : kWrapWidth, text);
    DrawText(r, body_);
}
