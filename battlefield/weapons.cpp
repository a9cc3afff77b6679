/*
 * Turns a held trigger into shots, blasts and bombs. Weapon::Update checks the trigger and the
 * play clock and calls the virtual Fire, which a weapon overrides to build its projectile, aim it
 * and hand it to the scene, its owner from then on. Targets are looked up by id at the moment of
 * the shot, so a vanished target simply reads as none. StartFiring and StopFiring flip the trigger
 * and call hooks that the primary gun uses for its sound loop and camera shake. Constructors set
 * intervalMs, and the player's launchers and the bomb rack also move lastFireTime back.
 */
#include "battlefield/weapons.h"

#include "battlefield/bunker.h"
#include "battlefield/explosions.h"
#include "battlefield/projectiles.h"
#include "engine/camera.h"
#include "game/game.h"

#include <cstdio>

namespace {

// Where ground guns fire from, and the height they aim at over the target's foot.
constexpr float kGroundMuzzleHeight = 2.3f;
constexpr float kGroundAimHeight = 5.0f;
constexpr float kTankFireHearing = 400.0f;

// The primary gun's two outer levels share its table; anything else reads as level 1.
const Weapon1::Level& LevelRow(int32_t level) {
    // Rows are matched by their level field, not by index: level 4 sits at index 2.
    for (const Weapon1::Level& row : Weapon1::kLevels) {
        if (row.level == level) return row;
    }
    return Weapon1::kLevels[0];
}

// Hands a new shot to the battlefield; without one (no game running) nothing would own it.
void AddToScene(Game* game, SceneObject3D* object) {
    if (game->scene) game->scene->AddObject(object);
    else delete object;
}

// Same ownership rule as AddToScene, for the blast rings and domes that go in as overlays.
void AddOverlayToScene(Game* game, SceneObject3D* object) {
    if (game->scene) game->scene->AddOverlay(object);
    else delete object;
}

// Tank, Mark II and Nightjar guns: straight at the target's foot, never homing.
void FireAtGround(Game* game, GameObject* owner, Projectile* shot, const GameObject& target) {
    const Vector3 start = owner->position + Vector3(0, kGroundMuzzleHeight, 0);
    // The target's own height is ignored: one at (0, 30, 0) is aimed at as (0, 5, 0).
    const Vector3 aim(target.position.x, kGroundAimHeight, target.position.z);
    shot->Launch(start, DirectionTowards(start, aim));
    shot->SetHoming(false);
    AddToScene(game, shot);
}

}  // namespace

Weapon::Weapon(Game* game_, GameObject* owner_) : GameObject(game_), owner(owner_) {
    lastFireTime = game ? game->playTime : 0;
}

bool Weapon::Update(float dt) {
    const float now = game->playTime;
    // The clock is set to now, not moved on by one interval, so a late frame gives one shot and no
    // catching up. With 75 ms and updates every 50 ms, shots come 100 ms apart.
    if (firing && now - lastFireTime >= intervalMs / 1000.0f) {
        if (unlimitedAmmo) {
            lastFireTime = now;
            Fire();
        } else if (ammo > 0) {
            lastFireTime = now;
            Fire();
            --ammo;
        } else if (noAmmoSoundArmed) {
            // lastFireTime stays as it is here, so ammunition added while the trigger is held is
            // fired on the next update.
            game->PlaySound("no_ammo", false, 1.0f, 0);
            noAmmoSoundArmed = false;
        }
    }
    return GameObject::Update(dt);
}

void Weapon::StartFiring() {
    // Keeps OnStartFiring to one call per pull; a repeat would restart the primary gun's loop at
    // its starting volume.
    if (firing) return;
    // lastFireTime is not reset, so releasing and pulling again cannot beat the interval.
    firing = true;
    OnStartFiring();
}

void Weapon::StopFiring() {
    if (!firing) return;
    // Before firing is cleared: the primary gun ends its loop only while it fires.
    OnStopFiring();
    noAmmoSoundArmed = true;
    firing = false;
}

Weapon1::Weapon1(Game* game_, Base* owner_) : Weapon(game_, owner_) {
    const Level& row = LevelRow(level);
    intervalMs = row.intervalMs;
    tracerSpeed = row.tracerSpeed;
}

bool Weapon1::Update(float dt) {
    if (loopChannel >= 0) {
        if (loopVolume > loopEndVolume) {
            // The default fade takes (0.4 - 0.2) / 10 = 0.02 off the volume per second. The clamp
            // below stops the last step from undershooting the end volume.
            loopVolume -= dt * (loopStartVolume - loopEndVolume) / loopFadeSeconds;
            if (loopVolume < loopEndVolume) loopVolume = loopEndVolume;
        }
        game->SetChannelVolume(loopChannel, loopVolume);
    }
    return Weapon::Update(dt);
}

// The new interval and tracer speed count at once, even in mid-burst. Sound and shake are chosen
// by level in OnStartFiring, so they change only at the next trigger pull. At level 4 nothing
// changes.
void Weapon1::Upgrade() {
    if (level == 1) level = 2;
    else if (level == 2) level = 4;
    else return;
    const Level& row = LevelRow(level);
    intervalMs = row.intervalMs;
    tracerSpeed = row.tracerSpeed;
}

void Weapon1::OnStartFiring() {
    // A loop still running must end before its channel number is overwritten, or nothing could
    // stop it later.
    if (loopChannel >= 0) {
        game->StopChannel(loopChannel);
        loopChannel = -1;
    }
    char sound[32];
    // The level is part of the sound's name, so the three are "primary_weapon_1",
    // "primary_weapon_2" and "primary_weapon_4".
    std::snprintf(sound, sizeof sound, "primary_weapon_%d", int(level));
    loopChannel = game->PlaySound(sound, true, loopStartVolume, 0);
    loopVolume = loopStartVolume;

    const Level& row = LevelRow(level);
    Camera& camera = game->renderer.camera;
    // The camera keeps a looping effect until its effects are cleared, so one shake serves
    // every burst; only the game's current bunker shakes the view.
    if (!shake && game->IsCurrentBunker(owner)) {
        shake = camera.AddEffect(kCameraEffectScreenShake, row.shakeAxis, row.shakeFrequency,
                                 row.shakeAmplitude, true, 0);
    }
    // Done on every pull: it re-arms the shake that the last release stopped and brings in the
    // current level's values after an upgrade.
    if (shake) {
        shake->Init(kCameraEffectScreenShake, row.shakeAxis, row.shakeFrequency,
                    row.shakeAmplitude, true, 0);
    }
}

void Weapon1::OnStopFiring() {
    if (firing && loopChannel >= 0) {
        game->StopChannel(loopChannel);
        loopChannel = -1;
        game->PlaySound("primary_weapon_stop", false, 0.5f, 0);
    }
    // The pointer is kept after the stop, because the next pull re-arms this same effect.
    if (shake && !shake->stopping) shake->Stop(0.1f);
}

void Weapon1::Fire() {
    const uint32_t targetId = owner->GetTargetId();
    const bool tracer = shotIndex <= 0;
    Projectile* shot;
    if (tracer) shot = new Tracer(game, owner, targetId, tracerSpeed);
    else shot = new Projectile1(game, owner, targetId);
    // With tracerEvery at 2 the index runs 0, 1, 0, 1: tracer, bullet, tracer, bullet. At 3 it
    // would be one tracer and two bullets.
    if (++shotIndex >= tracerEvery) shotIndex = 0;

    const float f = RandomFraction();
    // Level 1 tracers, and the invisible bullets at every level, leave from just below the owner
    // with a little sideways scatter. Only tracers of the higher levels use the barrel positions
    // below.
    Vector3 offset(0.5f * f, -2.0f, 0);
    if (tracer && level == 2) {
        // barrelIndex moves on for tracers only, so the bullets between them do not upset the
        // change of sides.
        offset = (barrelIndex % 2 == 0) ? Vector3(2, 2, 0) : Vector3(-2, 2, 0);
        ++barrelIndex;
    } else if (tracer && level == 4) {
        static constexpr Vector3 kCorners[4] = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
        // The corners are taken in turn around the square; at tracerEvery 2 one round takes four
        // tracers, or eight shots.
        offset = kCorners[barrelIndex % 4];
        ++barrelIndex;
    }
    Matrix4 rotation;
    // Turns the offset with the bunker so the barrels stay in place relative to its heading. The
    // cast relies on the constructor taking only a Base as owner.
    RotationY(rotation, static_cast<const Base*>(owner)->GetHeading());
    TransformPoint(offset, rotation);

    Vector3 start;
    Vector3 direction;
    // Without a target both stay zero and the shot removes itself on its first update.
    if (const GameObject* target = game->FindObject(targetId)) {
        start = owner->position + offset;
        // Aimed from the shifted start, not the owner's centre, so shots from different barrels
        // converge on the target.
        direction = DirectionTowards(start, target->position);
    }
    shot->Launch(start, direction);
    AddToScene(game, shot);
}

RocketLauncher::RocketLauncher(Game* game_, GameObject* owner_) : Weapon(game_, owner_) {
    intervalMs = kIntervalMs;
    // Seconds taken off a millisecond interval: it only makes the first rocket ready at once.
    lastFireTime -= kIntervalMs;
}

void RocketLauncher::Fire() {
    const uint32_t targetId = owner->GetTargetId();
    const GameObject* target = game->FindObject(targetId);
    Rocket* rocket = new Rocket(game, owner, targetId);
    const Vector3 below(0, -2.0f, 0);
    if (target) {
        const Vector3 start = owner->position + below;
        rocket->Launch(start, DirectionTowards(start, target->position));
    } else {
        // No target: straight along the line of the last touch.
        Vector3 origin;
        Vector3 direction;
        game->renderer.PickRay(game->lastTapX, game->lastTapY, origin, direction);
        rocket->Launch(origin + below, direction);
    }
    AddToScene(game, rocket);

    // The rocket flies whoever owns the launcher; the camera kick and the sound are for the
    // current bunker only.
    if (game->IsCurrentBunker(owner)) {
        Camera& camera = game->renderer.camera;
        camera.AddEffect(kCameraEffectRotation, kAxisX, 4.0f, 0.08f, false, 1.5f);
        camera.AddEffect(kCameraEffectOscillation, kAxisZ, 4.0f, -5.0f, false, 2.0f);
        game->PlaySound("fire_rocket", false, 1.0f, 0);
    }
}

EMPGenerator::EMPGenerator(Game* game_, GameObject* owner_) : Weapon(game_, owner_) {
    intervalMs = kIntervalMs;
    // At play time 0 this gives -4000, far beyond the 4 seconds needed, so the first pull fires at
    // once.
    lastFireTime -= kIntervalMs;
}

void EMPGenerator::Fire() {
    const float reach = game->spawnDistance;
    // The owner's height stands in for z: for the bunker at (0, 30, 0) the centre is
    // (0, 0, 30), which the blast and its ring have always used.
    const Vector3 centre(owner->position.x, 0, owner->position.y);
    EMP* blast = new EMP(game, owner->id);
    // The last argument is the damage, as the nuke's call shows: the EMP does none.
    blast->Setup(centre, 0, reach, 2.0f, 0);
    AddToScene(game, blast);
    ExplosionSphere* ring = new ExplosionSphere(game);
    // Centre, radii and the 2.0 match the blast's, so the visible ring keeps to the real one;
    // change them together.
    ring->Setup(centre, 0, reach, 2.0f, 0xFFFFFF, 1.0f, 1.0f);
    ring->SetMaxRings(1);
    AddOverlayToScene(game, ring);

    if (game->IsCurrentBunker(owner)) {
        game->FlashScreen(0xFFFFFF, 0.75f, 5.0f, false);
        game->renderer.camera.AddEffect(kCameraEffectOscillation, kAxisZ, 4.0f, 40.0f, false,
                                        3.0f);
        game->PlaySound("empmine", false, 1.0f, 0);
    }
}

NukeLauncher::NukeLauncher(Game* game_, GameObject* owner_) : Weapon(game_, owner_) {
    intervalMs = kIntervalMs;
    lastFireTime -= kIntervalMs;
}

void NukeLauncher::Fire() {
    const float reach = game->spawnDistance;
    const Vector3 centre(owner->position.x, 0, owner->position.y);  // as the EMP's
    NukeExplosion* blast = new NukeExplosion(game, owner->id);
    // Set up like the EMP's blast, but with damage. The dome below repeats its centre, radii and
    // 2.0 and must stay in step.
    blast->Setup(centre, 0, reach, 2.0f, kDamage);
    AddToScene(game, blast);
    ExplosionSphere* dome = new ExplosionSphere(game);
    dome->Setup(centre, 0, reach, 2.0f, 0xF65215, 2.0f, 1.0f);
    dome->SetDivisions(10);
    AddOverlayToScene(game, dome);

    if (game->IsCurrentBunker(owner)) {
        game->FlashScreen(0xC53D09, 0.6f, 5.0f, true);
        Camera& camera = game->renderer.camera;
        camera.AddEffect(kCameraEffectRotation, kAxisZ, 1.0f, 0.2f, false, 6.0f);
        camera.AddEffect(kCameraEffectNoise, Vector3(1, 1, 0), 4.0f, 1.0f, false, 4.0f);
        camera.AddEffect(kCameraEffectScreenShake, Vector3(1, 0.7f, 0), 3.0f, 10.0f, false,
                         10.0f);
        game->PlaySound("nuke", false, 1.0f, 0);
    }
}

TankCannon::TankCannon(Game* game_, GameObject* owner_) : Weapon(game_, owner_) {
    // lastFireTime is left at the moment of creation, so the first shell comes 3 seconds later at
    // the earliest.
    intervalMs = kIntervalMs;
}

void TankCannon::Fire() {
    const uint32_t targetId = owner->GetTargetId();
    const GameObject* target = game->FindObject(targetId);
    // Update has already restarted the interval, so a try without a target still costs the full
    // wait.
    if (!target) return;
    FireAtGround(game, owner, new TankShell(game, owner, targetId), *target);
    // The sound is placed relative to the bunker, so without one there is none.
    if (game->base) game->PlaySoundAt("tank_fire", owner->position, game->base, kTankFireHearing);
}

TankGun::TankGun(Game* game_, GameObject* owner_) : Weapon(game_, owner_) {
    intervalMs = kIntervalMs;
}

void TankGun::Fire() {
    const uint32_t targetId = owner->GetTargetId();
    const GameObject* target = game->FindObject(targetId);
    // Leaving before the bullet is made means there is nothing to free.
    if (!target) return;
    FireAtGround(game, owner, new TankBullet(game, owner, targetId), *target);
}

NightjarCannon::NightjarCannon(Game* game_, GameObject* owner_) : Weapon(game_, owner_) {
    intervalMs = kIntervalMs;
}

void NightjarCannon::Fire() {
    const uint32_t targetId = owner->GetTargetId();
    const GameObject* target = game->FindObject(targetId);
    if (!target) return;
    // Differs from the tank gun's shot only in the projectile made.
    FireAtGround(game, owner, new NightjarShell(game, owner, targetId), *target);
}

KestrelGun::KestrelGun(Game* game_, GameObject* owner_) : Weapon(game_, owner_) {
    intervalMs = kIntervalMs;
}

void KestrelGun::Fire() {
    const uint32_t targetId = owner->GetTargetId();
    const GameObject* target = game->FindObject(targetId);
    if (!target) return;
    KestrelShell* shell = new KestrelShell(game, owner, targetId);
    const float f1 = RandomFraction();
    const float f2 = RandomFraction();
    // The muzzle hangs below the drone, and the aim is scattered, so FireAtGround does not fit
    // here.
    const Vector3 start = owner->position + Vector3(0, -kGroundMuzzleHeight, 0);
    // A fraction of 0 shifts the aim by -1, 0.5 by nothing and 1 by +1, in x and height; z is
    // exact.
    const Vector3 aim(target->position.x + (2.0f * f1 - 1.0f), kGroundAimHeight + (2.0f * f2 - 1.0f),
                      target->position.z);
    shell->Launch(start, DirectionTowards(start, aim));
    shell->SetHoming(false);
    AddToScene(game, shell);
}

CormorantBombLauncher::CormorantBombLauncher(Game* game_, GameObject* owner_)
    : Weapon(game_, owner_) {
    intervalMs = kIntervalMs;
    lastFireTime -= kIntervalMs;  // seconds against milliseconds, as the player's launchers
}

void CormorantBombLauncher::Fire() {
    // Bombs home on nothing: they fall from wherever the rack lets them go.
    CormorantBomb* bomb = new CormorantBomb(game, owner, 0);
    const float f1 = RandomFraction();
    const float f2 = RandomFraction();
    const float f3 = RandomFraction();
    // Fractions of 0.5 add nothing in x and y, where the scatter runs 50 either way; z is only
    // ever shifted forwards, by up to 50.
    const Vector3 start =
        owner->position + Vector3(100.0f * f1 - 50.0f, 100.0f * f2 - 50.0f, 50.0f * f3);
    bomb->Launch(start, Vector3(0, -1.0f, 0));
    AddToScene(game, bomb);
}
