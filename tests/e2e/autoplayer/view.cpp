/*
 * Turns the game's state after a drawn frame into a PlayerView. LookAt clears the lists and the
 * card, then settles which screen is up, and that choice decides what else is read: the HUD during
 * any game, the shop card only under the upgrade screen, the battlefield only when nothing covers
 * it. The helpers share no state but the view, whose width and height must be set first because
 * the battlefield and shop code use them. A helper that returns early leaves its remaining fields
 * as they stood.
 */
#include "view.h"

#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/flying_units.h"
#include "battlefield/projectiles.h"
#include "battlefield/upgrades.h"
#include "battlefield/weapons.h"
#include "engine/texture.h"
#include "game/game.h"
#include "waves/wave_manager.h"

#include <cmath>

namespace {

// Beyond this share of the fog a unit's lines have all but faded into the night.
constexpr float kFoggedOut = 0.9f;

UnitKind KindOf(const GameObject& o) {
    // The derived classes first: a Nightjar and a Mark II are tanks too.
    if (dynamic_cast<const StealthTank*>(&o)) return UnitKind::Nightjar;
    if (dynamic_cast<const HeavyTank*>(&o)) return UnitKind::HeavyTank;
    if (dynamic_cast<const Tank*>(&o)) return UnitKind::Tank;
    if (dynamic_cast<const ThermalDroid*>(&o)) return UnitKind::Droid;
    if (dynamic_cast<const Kestrel*>(&o)) return UnitKind::Kestrel;
    if (dynamic_cast<const ThermalDart*>(&o)) return UnitKind::Dart;
    if (dynamic_cast<const Cormorant*>(&o)) return UnitKind::Bomber;
    return UnitKind::Other;
}

// A cloaked Nightjar is drawn only while stunned, and flickers while a hit reveals it.
bool ShowsItself(const Game& game, const GameObject& o) {
    const StealthTank* nightjar = dynamic_cast<const StealthTank*>(&o);
    // At difficulty 0 a Nightjar counts as showing itself whatever its timers say.
    if (!nightjar || game.difficulty == 0) return true;
    return nightjar->stunTimer > 0 || nightjar->revealTimer > 0;
}

// Tests only x and y, edges included, so callers first ask the camera whether the object is
// visible. A unit whose rim is in view but whose centre lies off the screen fails here.
bool OnScreen(const Vector4& p, float w, float h) {
    return p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h;
}

int AmmoOf(const Base& base, int index) {
    const Weapon* weapon = base.GetWeapon(index);
    return weapon ? weapon->GetAmmo() : 0;
}

// A target of 0 means the overlay is leaving, so it is never ready then. The exact comparison also
// rejects a fade still short of its target.
bool Ready(const ScreenOverlay& overlay) {
    return overlay.targetAlpha > 0 && overlay.alpha == overlay.targetAlpha;
}

ScreenKind MenuScreen(int screen) {
    switch (screen) {
        case kScreenMainMenu: return ScreenKind::MainMenu;
        case kScreenModeChoice: return ScreenKind::ModeChoice;
        case kScreenContinueOrNew: return ScreenKind::ContinueOrNew;
        case kScreenOptions: return ScreenKind::Options;
        case kScreenAbout: return ScreenKind::About;
        default: return ScreenKind::Loading;
    }
}

// The first match wins, so the order matters: a finished game hides the countdown, the countdown
// hides a pause, and a pause hides the overlays.
void LookAtScreen(Game& game, PlayerView& view) {
    const Phase phase = game.GetPhase();
    view.overlayReady = false;
    if (!game.inGame) {
        // The menus take presses once they have faded in.
        view.screen = phase == Phase::Menus ? MenuScreen(game.screen) : ScreenKind::Loading;
        return;
    }
    if (game.gameOver) {
        view.screen = phase == Phase::GameOver ? ScreenKind::GameOver : ScreenKind::Ending;
        return;
    }
    if (game.endCountdown > 0) {
        view.screen = ScreenKind::Ending;
        return;
    }
    if (game.paused) {
        // Paused but not yet in the paused phase reads as Loading, so that no menu is reported
        // before it is up.
        if (phase != Phase::Paused) view.screen = ScreenKind::Loading;
        else view.screen = game.screen == kScreenOptions ? ScreenKind::Options : ScreenKind::Pause;
        return;
    }
    const struct {
        const ScreenOverlay* overlay;
        ScreenKind kind;
    } overlays[] = {{&game.tutorialDialog, ScreenKind::Tutorial},
                    {&game.objectViewer, ScreenKind::Viewer},
                    {&game.upgradeScreen, ScreenKind::Upgrades}};
    // The first visible overlay is reported even while it fades; overlayReady tells the two cases
    // apart.
    for (const auto& o : overlays) {
        if (!o.overlay->IsVisible()) continue;
        view.screen = o.kind;
        view.overlayReady = Ready(*o.overlay);
        return;
    }
    view.screen = ScreenKind::Play;
}

void LookAtHud(Game& game, PlayerView& view) {
    const Base* base = game.base;
    if (!base) return;
    view.resources = int(base->resources);
    view.rockets = AmmoOf(*base, Base::kRocketLauncher);
    view.emps = AmmoOf(*base, Base::kEmpGenerator);
    view.nukes = AmmoOf(*base, Base::kNukeLauncher);
    view.score = int(game.score);
    view.integrity = base->GetIntegrityFraction();
    view.shield = base->GetShieldFraction();
    // Partway through its slide the panel is neither hidden nor shown, so both flags can be false
    // at once.
    view.panelHidden = std::fabs(game.panelX - game.panelHiddenX) < 0.1f;
    view.panelShown = std::fabs(game.panelX - game.panelShownX) < 0.5f;
    view.turning = !base->turner.IsIdle();
    const Texture* art = game.renderer.GetTexture("ap_background.png", false, true);
    const float a = art ? float(art->width) : 0, artHeight = art ? float(art->height) : 0;
    // panelButtonX holds four entries, so the count is capped before the loop. A count of zero
    // gives a pitch of 0 instead of a division by zero.
    view.panelButtons = game.panelButtons > 4 ? 4 : game.panelButtons;
    const float pitch = view.panelButtons > 0 ? game.panelWidth / float(view.panelButtons) : 0;
    view.panelButtonY = artHeight * 0.5f - 28.0f;  // the picture starts above the screen
    for (int i = 0; i < view.panelButtons; ++i) {
        // Each centre is half a pitch into its slot: a width of 180 with three buttons gives
        // offsets of 30, 90 and 150. It starts from panelShownX, not panelX, so a sliding panel
        // doesn't shift the result.
        view.panelButtonX[i] = game.panelShownX + (a - game.panelArtWidth) + pitch * (float(i) + 0.5f);
    }
    // The lock triangles stand only on a target in view.
    const GameObject* target = base->targetId ? game.FindObject(base->targetId) : nullptr;
    view.lockedId =
        target && game.renderer.camera.IsSphereVisible(target->position, target->GetRadius())
            ? target->id
            : 0;
}

void LookAtBattlefield(Game& game, PlayerView& view) {
    if (!game.scene || !game.base) return;
    const Camera& camera = game.renderer.camera;
    const Base& base = *game.base;
    const Radar& radar = game.radar;
    const float R = radar.GetBlipRadius();
    const float D = radar.GetRimDistance(game.spawnDistance);
    // The radar's own turn: its top is the way the turret faces.
    const float h = -base.GetHeading() * kDegreesToRadians;
    // Turns map offsets by the heading. With heading 90 and an enemy at +x halfway to the rim, u =
    // R/2 and v = 0 become bx = 0 and by = -R/2: bearing 0, reach 0.5.
    const float s = sinf(h), c = cosf(h);

    for (SceneObject* object : game.scene->objects) {
        const GameObject& o = *static_cast<const GameObject*>(object);
        if (&o == &base || o.IsDeadOrDying()) continue;

        // Blips are taken before any camera test, so enemies behind the view count too, and one in
        // view can yield both a blip and a unit. D and R must be positive because both are divided
        // by.
        if (o.IsEnemy() && o.GetRadarStealth() <= radar.level && D > 0 && R > 0) {
            const float u = (o.position.x - base.position.x) / D * R;
            const float v = -(o.position.z - base.position.z) / D * R;
            const float bx = u * c - v * s, by = u * s + v * c;
            const float r = sqrtf(bx * bx + by * by);
            if (r < R) {
                Blip blip;
                blip.bearing = atan2f(bx, -by) / kDegreesToRadians;
                blip.reach = r / R;
                view.blips.push_back(blip);
            }
        }

        // Shells always end here, in view or not, so they are never listed among the units.
        if (dynamic_cast<const NightjarShell*>(&o)) {
            if (!camera.IsSphereVisible(o.position, 2.0f)) continue;
            const Vector4 p = game.renderer.Project(o.position);
            if (OnScreen(p, view.width, view.height)) view.shells.push_back({o.id, p.x, p.y});
            continue;
        }

        if (!o.IsTargetable() || !ShowsItself(game, o)) continue;
        if (!camera.IsSphereVisible(o.position, o.GetRadius())) continue;
        const float fog = game.renderer.GetFogFactor(o);
        if (fog > kFoggedOut) continue;
        const Vector4 p = game.renderer.Project(o.position);
        if (!OnScreen(p, view.width, view.height)) continue;
        SeenUnit unit;
        unit.id = o.id;
        unit.kind = KindOf(o);
        unit.x = p.x;
        unit.y = p.y;
        unit.range = camera.NearPlaneDistance(o.position);
        unit.fog = fog;
        unit.stunned = o.stunTimer > 0;
        view.units.push_back(unit);
    }
}

void LookAtUpgrades(Game& game, PlayerView& view) {
    UpgradeScreen& shop = game.upgradeScreen;
    view.cardCount = shop.UpgradeCount();
    view.carouselAtRest = std::fabs(shop.dragOffset) < 1.0f && !shop.dragging && shop.cooldown <= 0;
    const UpgradeEntry* card = shop.SelectedUpgrade();
    // With no card selected, the blank card set by LookAt stays, and its buyButton is false.
    if (!card || !game.base || !shop.catalogue) return;
    shop.Layout(view.width, view.height);
    view.card.buyX = shop.centreX + shop.cardWidth * 0.5f;
    view.card.buyY = shop.cardY + shop.buyButtonY;
    view.card.id = card->id;
    view.card.cost = int(card->cost);
    // The cost is truncated to match the whole number in card.cost: at a cost of 99.9, resources
    // of 99.2 are enough.
    view.card.buyButton = shop.catalogue->GetRemaining(card) != 0 &&
                          game.base->resources >= std::trunc(card->cost);
}

}  // namespace

void LookAt(Game& game, PlayerView& view) {
    view.width = float(game.renderer.GetScreenWidth());
    view.height = float(game.renderer.GetScreenHeight());
    view.campaign = game.mode == Game::kModeCampaign;
    // Cleared before the early return below, so a menu never shows units or blips from the last
    // battle.
    view.units.clear();
    view.blips.clear();
    view.shells.clear();
    view.card = SeenCard();
    view.cardCount = 0;
    view.victory = game.gameOver && game.victory;
    view.wave = game.waveManager ? game.waveManager->GetWaveNumber() : 0;
    LookAtScreen(game, view);
    if (!game.inGame) return;
    LookAtHud(game, view);
    if (view.screen == ScreenKind::Upgrades) LookAtUpgrades(game, view);
    if (view.screen == ScreenKind::Play) LookAtBattlefield(game, view);
}
