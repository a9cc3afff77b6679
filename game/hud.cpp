// The heads-up display and the accessory panel: the counters and the score at the top right and
// left, the bars and the radar at the bottom left, the lock triangles on the target, and the
// strip of buttons that slides in from the right edge.
#include "game/game.h"

#include "battlefield/bunker.h"
#include "battlefield/weapons.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "shell/application.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

// Four of these make the 323 pixels of the button strip in the full picture; the campaign's three
// make 242.25.
constexpr float kPanelButtonPitch = 80.75f;
constexpr float kPanelAutoHideSeconds = 2.0f;
// The share of the remaining way the panel slides each frame, whatever the frame's length.
constexpr float kPanelSlideShare = 0.2f;
// The slide covers a share of what is left, so it nears its target without landing on it. Anything
// within this many pixels counts as arrived, both for the motion and for deciding whether the
// panel is drawn.
constexpr float kPanelSettled = 0.1f;
// The press area reaches a little below the strip: 1.1 times 85 is 93.5 pixels from the top of the
// screen.
constexpr float kPanelTouchHeightFactor = 1.1f;
// The panel picture starts above the screen: only its lower part, round the buttons, shows.
constexpr float kPanelTop = -28.0f;
constexpr float kPanelAlpha = 0.95f;
constexpr float kPanelGlowShare = 0.3f;
constexpr float kPanelButtonSize = 64.0f;
// Both sides of the corner button's press area are this share of the screen's width.
constexpr float kCornerShare = 0.12f;

constexpr float kCounterX = 0.95f;
constexpr float kCounterTop = 0.05f;
constexpr float kCounterRowStep = 0.0816f;
constexpr float kCounterSize = 0.068f;
constexpr float kIconX = 0.97f;
constexpr float kIconSize = 32.0f;
constexpr float kEmptyCounterShare = 0.4f;
constexpr int32_t kFewRockets = 5;
constexpr uint32_t kFewRocketsColour = 0xFF0000;

constexpr float kLabelOffset = 130.0f;  // the labels stand this far left of the bars
constexpr float kLabelWidth = 128.0f;
constexpr float kLabelHeight = 16.0f;
constexpr float kLabelAlpha = 0.8f;

constexpr float kTargetFlashSeconds = 0.15f;
constexpr float kLockAlpha = 0.5f;
// Degrees round the target's centre: one triangle above it and two below, left and right.
constexpr float kLockAngles[] = {0.0f, 135.0f, 225.0f};

// The picture, or null when it cannot be had (a null texture draws a flat quad).
Texture* Picture(Renderer& r, std::string_view name, bool smooth = true) {
    return r.GetTexture(name, false, smooth);
}

// Draws the whole picture about its centre. It leaves the picture bound and uses whatever blend
// mode the caller has set.
void DrawCentred(Renderer& r, Texture* picture, float cx, float cy, float w, float h,
                 uint32_t colour, float alpha, float degrees = 0) {
    r.BindTexture(picture);
    r.DrawQuad2D(cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f, colour, alpha,
                 degrees, 0, 0, 1, 1);
}

// A count for the screen: truncated toward zero; a value no int can hold (an edited save's
// resources) shows as the nearest one instead of being undefined.
int32_t WholeNumber(float v) {
    // The negated comparison also catches NaN, which fails every comparison and shows as 0. The
    // bounds are the last floats before 2^31 in size, where floats lie 128 apart, so whatever
    // passes both tests converts without overflow.
    if (!(v > -2147483520.0f)) return v < 0 ? INT32_MIN : 0;
    if (!(v < 2147483520.0f)) return INT32_MAX;
    return int32_t(v);
}

// A weapon the bunker lacks counts as empty, so its counter dims and its panel button refuses the
// press.
int32_t AmmoOf(const Base& base, int index) {
    const Weapon* weapon = base.GetWeapon(index);
    return weapon ? weapon->GetAmmo() : 0;
}

}  // namespace

// Reads the mode and the screen width, so it must run again when either changes. It also puts the
// panel straight back to hidden, without a slide, and stops its timer and the target flash.
void Game::LayoutHud() {
    barX = ScreenClass == kScreenClassSmall ? 200.0f : 230.0f;
    barTop = 269.0f;
    barWidth = 120.0f;
    barHeight = 12.0f;
    barGap = 5.0f;
    // With these sizes the shield bar gets y 280 and the bunker bar 297, one bar height and one
    // gap further down.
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
    const Texture* art = Picture(renderer, "ap_background.png");
    const float a = art ? float(art->width) : 0;
    // The picture's width cancels out for the buttons, whose strip is the picture's last 323
    // pixels. Hidden, the strip starts 33 pixels beyond the right edge of the screen. Shown, three
    // buttons start at w - 242.25 and the unused fourth place hangs off the edge; four start at w
    // - 323. The way between the two positions is therefore panelWidth + panelMargin.
    panelHiddenX = w - a + panelArtWidth + panelMargin;
    panelShownX = w - a + float(4 - panelButtons) * kPanelButtonPitch;
    panelX = panelHiddenX;
    panelTargetX = panelHiddenX;
    panelAutoHide = 0;
    targetFlash = 0;
}

// Opacity moves by one per second and is clamped at its target so that it cannot swing past it.
// The panel alone ignores dt: with dt 0 it still slides, but the fade and both timers stand still.
void Game::UpdateHud(float dt) {
    if (hudAlpha < hudAlphaTarget) {
        hudAlpha = hudAlpha + dt < hudAlphaTarget ? hudAlpha + dt : hudAlphaTarget;
    } else if (hudAlpha > hudAlphaTarget) {
        hudAlpha = hudAlpha - dt > hudAlphaTarget ? hudAlpha - dt : hudAlphaTarget;
    }

    if (base) {
        shieldBar.SetValue(base->GetShieldFraction());
        bunkerBar.SetValue(base->GetIntegrityFraction());
        // The recharge bar is fed only while the shield is down, which is also the only time
        // DrawHud shows it.
        if (!base->IsShieldUp()) rechargeBar.SetValue(base->GetShieldRechargeProgress());
    }

    // Each call takes a fifth of the remaining way: 356 pixels become 284.8, then 227.8, and fall
    // under 0.1 after 37 frames. The hide timer sits in the other branch, so its two seconds start
    // only once the panel has come to rest in view.
    if (fabsf(panelTargetX - panelX) > kPanelSettled) {
        panelX += (panelTargetX - panelX) * kPanelSlideShare;
    } else if (panelAutoHide > 0 && fabsf(panelX - panelHiddenX) >= kPanelSettled) {
        panelAutoHide -= dt;
        // Runs once for each opening: the timer is now spent, and the test above needs it
        // positive.
        if (panelAutoHide <= 0) ClosePanel(false);
    }

    targetFlash = targetFlash - dt > 0 ? targetFlash - dt : 0;
}

void Game::DrawHud() {
    if (!base) return;
    const float w = float(renderer.GetScreenWidth());
    const float h = float(renderer.GetScreenHeight());
    const int32_t rockets = AmmoOf(*base, Base::kRocketLauncher);
    const int32_t emps = AmmoOf(*base, Base::kEmpGenerator);
    const int32_t nukes = AmmoOf(*base, Base::kNukeLauncher);

    // Short numbers stay within the string's own buffer: drawing the counters allocates nothing.
    TextDesc text;
    text.font = &hudFont;
    text.colour = 0xFFFFFF;
    text.alpha = hudAlpha;
    text.horizontalAlign = 1;
    text.verticalAlign = 2;
    text.x = kCounterX;
    text.size = kCounterSize;
    struct Counter {
        std::string_view icon;
        int32_t value;
        uint32_t colour;
        float alpha;
    } const counters[] = {
        {"hudicon_resources.png", WholeNumber(base->resources), 0xFFFFFF, hudAlpha},
        {"hudicon_rockets.png", rockets,
         rockets >= 1 && rockets <= kFewRockets ? kFewRocketsColour : 0xFFFFFF,
         rockets == 0 ? hudAlpha * kEmptyCounterShare : hudAlpha},
        {"hudicon_emps.png", emps, 0xFFFFFF, emps == 0 ? hudAlpha * kEmptyCounterShare : hudAlpha},
        {"hudicon_nukes.png", nukes, 0xFFFFFF,
         nukes == 0 ? hudAlpha * kEmptyCounterShare : hudAlpha},
    };
    // The longest value, -2147483648, takes 11 characters and the terminator, so nothing is cut.
    char number[16];
    float row = kCounterTop;
    // The number is placed in shares of the screen, the icon in pixels, hence the factors w and h.
    // Both take the same tint: three rockets show red, while none show white at 40 percent
    // strength.
    for (const Counter& counter : counters) {
        std::snprintf(number, sizeof number, "%d", int(counter.value));
        text.text.assign(number);
        text.colour = counter.colour;
        text.alpha = counter.alpha;
        text.y = row;
        DrawText(renderer, text);
        // The text leaves additive blending behind.
        renderer.Set2DMode(true, false);
        renderer.SetBlendMode(kBlendTransparent);
        DrawCentred(renderer, Picture(renderer, counter.icon), kIconX * w, row * h, kIconSize,
                    kIconSize, counter.colour, counter.alpha);
        row += kCounterRowStep;
    }

    if (mode == kModeOnslaught) {
        std::snprintf(number, sizeof number, "%d", int(WholeNumber(score)));
        text.text.assign(number);
        text.horizontalAlign = 0;
        text.colour = 0xFFFFFF;
        text.alpha = hudAlpha;
        text.x = 0.015f;
        text.y = 0.06f;
        text.size = 0.1f;
        DrawText(renderer, text);
    }

    renderer.Set2DMode(true, false);
    renderer.SetBlendMode(kBlendTransparent);
    const float lx = barX - kLabelOffset;
    if (!base->IsShieldUp()) rechargeBar.Draw(renderer, hudAlpha);
    renderer.BindTexture(Picture(renderer, "label_shield.png", false));
    renderer.DrawQuad2D(lx, shieldBar.y, lx + kLabelWidth, shieldBar.y + kLabelHeight, 0xFFFFFF,
                        kLabelAlpha * hudAlpha, 0, 0, 0, 1, 1);
    shieldBar.Draw(renderer, hudAlpha);
    renderer.BindTexture(Picture(renderer, "label_bunker.png", false));
    renderer.DrawQuad2D(lx, bunkerBar.y, lx + kLabelWidth, bunkerBar.y + kLabelHeight, 0xFFFFFF,
                        kLabelAlpha * hudAlpha, 0, 0, 0, 1, 1);
    bunkerBar.Draw(renderer, hudAlpha);

    radar.Draw(renderer, hudAlpha);

    renderer.SetBlendMode(kBlendTransparent);
    // The target is held by id and looked up every frame, so one that has left the registry gives
    // null instead of a stale pointer. Id 0 means no target.
    const GameObject* target = base->targetId ? FindObject(base->targetId) : nullptr;
    if (target && renderer.camera.IsSphereVisible(target->position, target->GetRadius())) {
        const Vector4 p = renderer.Project(target->position);
        // The flash runs t from 1 down to 0, drawing the triangles in from 50 to 4 pixels off the
        // centre while they shrink from 20 to 14.
        const float t = targetFlash / kTargetFlashSeconds;
        const float distance = 46.0f * t + 4.0f;
        const float side = 6.0f * t + 14.0f;
        Texture* triangle = Picture(renderer, "lock_triangle.png");
        for (const float angle : kLockAngles) {
            Matrix4 turn;
            RotationZ(turn, angle);
            Vector3 offset(0, -distance, 0);
            TransformPoint(offset, turn);
            DrawCentred(renderer, triangle, p.x + offset.x, p.y + offset.y, side, side, 0xFFFFFF,
                        kLockAlpha * hudAlpha, angle);
        }
    }

    Texture* corner = Picture(renderer, "accessories_panel_button.png");
    const float b = corner ? float(corner->width) : 0;
    DrawCentred(renderer, corner, 0.95f * w, 0.92f * h, b, b, 0xFFFFFF, hudAlpha);
    if (fabsf(panelX - panelHiddenX) >= kPanelSettled) {
        Texture* art = Picture(renderer, "ap_background.png");
        const float a = art ? float(art->width) : 0;
        const float c = art ? float(art->height) : 0;
        renderer.BindTexture(art);
        renderer.DrawQuad2D(panelX, kPanelTop, panelX + a, c + kPanelTop, 0xFFFFFF,
                            kPanelAlpha * hudAlpha, 0, 0, 0, 1, 1);
        renderer.SetBlendMode(kBlendAdditive);
        renderer.BindTexture(Picture(renderer, "ap_background_glow.png"));
        renderer.DrawQuad2D(panelX, kPanelTop, panelX + a, c + kPanelTop, 0xFFFFFF,
                            kPanelGlowShare * kPanelAlpha * hudAlpha, 0, 0, 0, 1, 1);
        // The glow is added to the picture's light; the buttons need ordinary transparency again.
        renderer.SetBlendMode(kBlendTransparent);

        const float shown = kPanelAlpha * hudAlpha;
        struct Button {
            std::string_view picture;
            float alpha;
        } const buttons[] = {
            {"panel_emp.png", emps < 1 ? shown * 0.25f : shown},
            {"panel_nuke.png", nukes < 1 ? shown * 0.25f : shown},
            {"panel_resources.png", shown},
            {"panel_pause.png", shown},
        };
        const float pitch = panelWidth / float(panelButtons);
        const float cy = c * 0.5f + kPanelTop;
        // With the panel fully out in the campaign, the centres fall at w - 201.875, w - 121.125
        // and w - 40.375. A skipped button does not advance cx, so pause moves into the third
        // place, and HandlePanelPress has to number the places the same way.
        float cx = panelX + (a - panelArtWidth) + pitch * 0.5f;
        for (const Button& button : buttons) {
            // The campaign has no shop to open.
            if (mode != kModeOnslaught && button.picture == "panel_resources.png") continue;
            DrawCentred(renderer, Picture(renderer, button.picture), cx, cy, kPanelButtonSize,
                        kPanelButtonSize, 0xFFFFFF, button.alpha);
            cx += pitch;
        }
    }
    renderer.BindTexture(nullptr);
}

bool Game::HandlePanelPress(float x, float y) {
    // The layout counts whole pixels of the landscape screen.
    const float w = float(renderer.GetScreenWidth());
    const float h = float(renderer.GetScreenHeight());

    // The width sets both sides, so the area is square: on a 480 by 320 screen it is x above 422.4
    // and y above 262.4.
    if (x > w - kCornerShare * w && y > h - kCornerShare * w) {
        // Goes by where the panel is, not where it is heading. The full way is 33 pixels longer
        // than panelWidth, so this test and the next cannot both hold.
        if (fabsf(panelX - panelHiddenX) <= 0.5f * panelWidth) {
            gestureDone = true;
            OpenPanel();
            return true;
        }
        if (fabsf(panelX - panelShownX) <= 0.5f * panelWidth) {
            gestureDone = true;
            ClosePanel(false);
            return true;
        }
        // Half-way out: the press is for the panel's buttons or the battlefield.
    }

    // Shifting the press by the slide still to go lets the buttons work while they move. Hidden,
    // the shift is so large that no press on the screen reaches the strip.
    const float o = panelX - panelShownX;
    if (!(y < kPanelTouchHeightFactor * panelHeight && x - o > w - panelWidth)) return false;

    const float inner = panelWidth - panelMargin;
    const int pitch = int(inner / float(panelButtons));
    // Truncated toward zero, so that a press in the left margin still counts as the first button.
    const int index = pitch > 0 ? int(x - o - (w - inner)) / pitch : 0;
    switch (index) {
        case 0:
        case 1: {
            const int weaponIndex = index == 0 ? Base::kEmpGenerator : Base::kNukeLauncher;
            // An empty weapon leaves the panel open, and the press still counts as taken.
            if (!base || AmmoOf(*base, weaponIndex) < 1) {
                PlaySound("no_ammo", false, 1.0f, 0);
                break;
            }
            if (index == 0) base->SetEmpTrigger(true);
            else base->SetNukeTrigger(true);
            ClosePanel(true);
            break;
        }
        case 2:
            if (mode == kModeOnslaught) {
                // Only a request; ShowUpgradeScreen clears it when the screen opens.
                upgradeScreenPending = true;
                ClosePanel(true);
            } else {
                SetPaused(true);
                ClosePanel(false);
            }
            break;
        case 3:
            SetPaused(true);
            ClosePanel(false);
            break;
        default: break;
    }
    return true;
}

// Sets only the target and the timer; UpdateHud does the moving.
void Game::OpenPanel() {
    panelTargetX = panelShownX;
    panelAutoHide = kPanelAutoHideSeconds;
    PlaySound("accessories_panel_swipe", false, 0.3f, 0);
}

void Game::ClosePanel(bool used) {
    // Set before the early return, so the panel leaves even when no sound is due.
    panelTargetX = panelHiddenX;
    // A panel closed by one of its own buttons slides away silently, as it does at the end.
    if (used || endCountdown > 0 || gameOver) return;
    // Reached by the hide timer, the corner button and the pause button, which all pass false.
    PlaySound("accessories_panel_swipe", false, 0.2f, 0);
}
