/*
 * Flies the aircraft enemies and runs their attacks. The shared Think sets height and bank from
 * the target distance and the remaining turn, and a steering flag, cleared close to the target and
 * set again far out, splits each pass into an approach and a run-out. The Attack overrides read
 * that same distance, and in one case the flag, to fire, bomb, detonate or play sounds. Weapons
 * are updated only while their owner is neither dead nor dying, and sound channels are set to -1
 * once stopped.
 */
#include "battlefield/flying_units.h"

#include "battlefield/weapons.h"
#include "engine/camera.h"
#include "engine/scene_graph.h"
#include "game/game.h"

#include <cstdio>

namespace {

// Inside this distance of its target an aircraft stops steering and flies straight over it.
constexpr float kOverflightDistance = 100.0f;
// The fly-by sound plays inside the first distance and is armed again beyond the second.
constexpr float kFlybySoundDistance = 550.0f;
constexpr float kFlybyRearmDistance = 800.0f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// FlyingEnemy

FlyingEnemy::FlyingEnemy(Game* game_, GameObject* target) : Enemy(game_, target) {
    turnSpeed = 50.0f;
    turner.SetSpeed(turnSpeed);
    bankTurner.SetSpeed(30.0f);
}

void FlyingEnemy::ApplyFlightStats(const FlightStats& stats) {
    cruiseHeight = stats.cruiseHeight;
    diveFraction = stats.diveFraction;
}

void FlyingEnemy::Destroy(bool byPlayer) {
    if (soundChannel >= 0) {
        game->StopChannel(soundChannel);
        soundChannel = -1;
    }
    Enemy::Destroy(byPlayer);
}

// Two thresholds keep the flag from flickering: Think clears it below 100 units and only a
// distance above passDistance, 1200 by default, sets it again. In between, the last state holds.
bool FlyingEnemy::ShouldSteer() {
    if (!steering && targetDistance > passDistance) steering = true;
    return steering;
}

void FlyingEnemy::Think(float dt) {
    Enemy::Think(dt);

    const float h = cruiseHeight;
    float height = h;
    // Height is assigned outright after the Enemy step, so it replaces whatever that step left in
    // position.y. The descent is linear and joins the cruise height without a jump: with 200, 0.6
    // and 1000, distance 500 gives 80 + 60 = 140, and distance 0 gives 80.
    if (targetDistance < diveDistance) {
        height = h * (1.0f - diveFraction) + (targetDistance / diveDistance) * h * diveFraction;
    }
    position.y = height;

    if (targetDistance < kOverflightDistance) steering = false;

    const float remaining = turner.GetRemaining();
    // The bank is opposite in sign to the remaining turn and proportional to it: 90 degrees left
    // with a maximum bank of 90 gives a target of -45.
    bankTurner.SetTarget(remaining == 0 ? 0 : (remaining / -180.0f) * GetMaxBank());
    bankTurner.Update(dt);
    bank = bankTurner.GetAngle();
}

// ---------------------------------------------------------------------------------------------
// Kestrel

void Kestrel::LoadMesh(bool force) { LoadClassMesh(classMesh, kMeshName, force); }

Kestrel::Kestrel(Game* game_, GameObject* target) : FlyingEnemy(game_, target) {
    ApplyStats(kStats);
    ApplyFlightStats(kFlightStats);
    gun = new KestrelGun(game, this);
    name = kName;
    description = kDescription;
    LoadMesh(false);
}

Kestrel::~Kestrel() { delete gun; }

void Kestrel::Attack(float dt) {
    // Testing the flag as well as the range keeps the gun quiet on the run-out, when the distance
    // is again between 100 and 700.
    if (steering && targetDistance > kOverflightDistance && targetDistance <= fireRange) {
        gunFiring = true;
        gun->StartFiring();
    } else {
        gunFiring = false;
        gun->StopFiring();
    }
    if (gunFiring && !IsDeadOrDying()) gun->Update(dt);

    // The sound starts unarmed, so a Kestrel must first have been beyond 800 units. Volume falls
    // between 0.3 and 0.8, pan between -0.6 and 0.6.
    if (targetDistance < kFlybySoundDistance && flybySoundArmed) {
        const float which = RandomFraction();
        const float volume = RandomFraction();
        const float pan = RandomFraction();
        char sound[16];
        std::snprintf(sound, sizeof sound, "kestrel%c", which >= 0.5f ? '1' : '2');
        soundChannel = game->PlaySound(sound, false, 0.3f + 0.5f * volume, 1.2f * pan - 0.6f);
        flybySoundArmed = false;
    } else if (targetDistance > kFlybyRearmDistance) {
        flybySoundArmed = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Thermal Dart

void ThermalDart::LoadMesh(bool force) { LoadClassMesh(classMesh, kMeshName, force); }

ThermalDart::ThermalDart(Game* game_, GameObject* target) : FlyingEnemy(game_, target) {
    ApplyStats(kStats);
    // The larger dive share takes the dart down to 200 * 0.2 = 40 right over its target.
    ApplyFlightStats(kFlightStats);
    name = kName;
    description = kDescription;
    LoadMesh(false);
}

void ThermalDart::Attack(float /*dt*/) {
    DetonateOnContact({kContactDamage, 20.0f, 10.0f, true});
}

// ---------------------------------------------------------------------------------------------
// Cormorant

void Cormorant::LoadMesh(bool force) { LoadClassMesh(classMesh, kMeshName, force); }

Cormorant::Cormorant(Game* game_, GameObject* target) : FlyingEnemy(game_, target) {
    ApplyStats(kStats);
    ApplyFlightStats(kFlightStats);
    // Replaces the 30 set by the base constructor, so the bomber rolls more slowly.
    bankTurner.SetSpeed(10.0f);
    launcher = new CormorantBombLauncher(game, this);
    name = kName;
    description = kDescription;
    LoadMesh(false);
    // The drone runs from the start, silent until the bomber comes within earshot.
    engineChannel = game->PlaySound("cormorant_engine", true, 0, 0);
    game->SetChannelVolume(engineChannel, 0);
}

Cormorant::~Cormorant() { delete launcher; }

void Cormorant::Destroy(bool byPlayer) {
    StopSounds();
    if (byPlayer) {
        ++killCount;
        // The count is shared by all bombers, and testing for equality requests the unlock on
        // reaching the threshold, not on later kills.
        if (killCount == kKillsForAchievement) game->UnlockAchievement(kKillAchievement);
    }
    FlyingEnemy::Destroy(byPlayer);
}

void Cormorant::StopSounds() {
    if (engineChannel < 0) return;
    game->StopChannel(engineChannel);
    // The -1 makes a repeated call harmless and stops Attack from setting the volume of a released
    // channel.
    engineChannel = -1;
}

void Cormorant::Attack(float dt) {
    if (targetDistance > bombRange) {
        bombing = false;
        launcher->StopFiring();
    } else {
        bombing = true;
        launcher->StartFiring();
    }
    if (bombing && !IsDeadOrDying()) launcher->Update(dt);

    const Base* bunker = game->base;
    const float level = bunker ? EngineLevel(Length(position - bunker->position)) : 0;
    if (engineChannel >= 0) game->SetChannelVolume(engineChannel, level);
}

float Cormorant::EngineLevel(float distance) {
    // Distance 750 gives 0.3 and distance 0 gives 0.6. The cutoff below silences the engine from
    // about 1462 units, just before the formula reaches zero.
    const float level = (1.0f - distance / kEngineSilentDistance) * 0.6f;
    if (level <= 0.015f) return 0;
    return level > 1.0f ? 1.0f : level;
}
