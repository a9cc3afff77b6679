// The touch controls of play: a tap picks the target, a second tap near the first launches a
// rocket, a swipe swivels the turret.
#include "game/game.h"

#include "battlefield/bunker.h"

#include <cmath>

namespace {

constexpr float kDoubleTapWindow = 0.5f;
// A small target is hard to hit twice in a row by accident: its double tap is tighter and quicker.
constexpr float kDoubleTapRadius = 55.0f;
constexpr float kSmallDoubleTapRadius = 25.0f;
constexpr float kSmallDoubleTapThreshold = 0.25f;
constexpr float kSwipeDistance = 100.0f;
// Squared pixel distances: the current target keeps its lock from a little further away.
constexpr float kPickCurrentTarget = 2500.0f;
constexpr float kPickOtherTarget = 1500.0f;
constexpr float kTargetFlashSeconds = 0.15f;

}  // namespace

void Game::HandleGameInput(const InputEvent& event) {
    // The surface is portrait; play is laid out in landscape pixels.
    const float x = event.y;
    const float y = float(screenWidth) - event.x;

    if (endCountdown > 0 || paused) return;
    ScreenOverlay* const overlays[] = {&tutorialDialog, &objectViewer, &upgradeScreen};
    for (ScreenOverlay* overlay : overlays) {
        if (overlay->IsVisible()) {
            overlay->HandleInput(event.type, x, y);
            return;
        }
    }
    if (gameOver) return;
    switch (event.type) {
        case kInputPress: HandlePress(x, y); break;
        case kInputDrag: HandleDrag(x, y); break;
        case kInputRelease: HandleRelease(); break;
        default: break;
    }
}

void Game::HandlePress(float x, float y) {
    if (HandlePanelPress(x, y)) return;

    // Tested before this press picks anything: the window belongs to the target of the first tap.
    const GameObject* current = base ? FindObject(base->targetId) : nullptr;
    const bool small = current && current->IsSmallTarget();
    const float radius = small ? kSmallDoubleTapRadius : kDoubleTapRadius;
    const float threshold = small ? kSmallDoubleTapThreshold : 0.0f;
    if (base && threshold < tapTimer && fabsf(x - lastTapX) < radius && fabsf(y - lastTapY) < radius) {
        base->SetRocketTrigger(true);
    }

    lastTapX = x;
    lastTapY = y;

    GameObject* picked = PickTarget(x, y);
    if (picked && base) {
        if (picked->id != base->targetId) targetFlash = kTargetFlashSeconds;
        base->SetTarget(picked);
    }
    tapTimer = kDoubleTapWindow;
}

void Game::HandleDrag(float x, float y) {
    if (gestureDone || !base) return;
    // Independent tests: one diagonal swipe can order a quarter turn and an about-face together.
    if (x - lastTapX > kSwipeDistance) {
        base->SwivelMinus(true);
        gestureDone = true;
    }
    if (lastTapX - x > kSwipeDistance) {
        base->SwivelPlus(true);
        gestureDone = true;
    }
    if (fabsf(lastTapY - y) > kSwipeDistance) {
        base->SwivelAround(true);
        gestureDone = true;
    }
}

void Game::HandleRelease() {
    if (base) {
        base->SwivelMinus(false);
        base->SwivelPlus(false);
        base->SwivelAround(false);
        base->SetRocketTrigger(false);
        base->SetEmpTrigger(false);
        base->SetNukeTrigger(false);
    }
    gestureDone = false;
}

GameObject* Game::PickTarget(float x, float y) {
    if (!scene) return nullptr;
    const Camera& camera = renderer.camera;
    const uint32_t currentId = base ? base->targetId : 0;
    GameObject* best = nullptr;
    float bestQ = 0;
    for (SceneObject* object : scene->objects) {
        GameObject* candidate = static_cast<GameObject*>(object);
        if (candidate == base || !candidate->IsTargetable()) continue;
        if (!camera.IsSphereVisible(candidate->position, candidate->GetRadius())) continue;
        if (camera.NearPlaneDistance(candidate->position) > spawnDistance) continue;
        const Vector4 p = renderer.Project(candidate->position);
        const float q = (y - p.y) * (y - p.y) + (x - p.x) * (x - p.x);
        const float limit = candidate->id == currentId ? kPickCurrentTarget : kPickOtherTarget;
        if (!(q < limit)) continue;
        // Strictly smaller: on a tie the first in scene order keeps it.
        if (!best || q < bestQ) {
            best = candidate;
            bestQ = q;
        }
    }
    return best;
}
