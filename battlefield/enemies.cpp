/*
 * Drives the enemy units: steering, fighting, dying and drawing. Each update of an unstunned unit
 * with a target runs Think, which turns and moves it and measures the target's distance, then the
 * class's own Attack, which acts on that distance. Tanks switch between approaching, engaging and
 * evading, while the droid simply runs into its target. Targets are kept as ids and looked up at
 * each use, so one that has gone is found as null. Instances of a class draw one shared mesh.
 */
#include "battlefield/enemies.h"

#include "battlefield/weapons.h"
#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/renderer.h"
#include "engine/scene_graph.h"
#include "game/game.h"

#include <cmath>

namespace {

// Drawn towards this grey while an EMP holds the unit, fading out over the stun's last second.
constexpr uint32_t kStunTint = 0x444444;
constexpr float kStunTintFactor = 0.75f;
// Only neighbours larger than this push a unit aside.
constexpr float kAvoidedRadius = 10.0f;
constexpr float kEvadeWhenHitDelay = 0.1f;
constexpr float kRevealSeconds[3] = {3.0f, 2.0f, 1.0f};

// Heading in degrees of a direction: 0 faces +z, 90 faces +x, negative towards -x. acos is
// fed a clamped value: rounding can push a normalised component just past 1.
float HeadingOf(const Vector3& v) {
    float z = v.z;
    if (z > 1.0f) z = 1.0f;
    if (z < -1.0f) z = -1.0f;
    const float degrees = acosf(z) / kDegreesToRadians;
    return v.x < 0 ? -degrees : degrees;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Enemy

// Nothing keeps the old pointer (every instance asks its class for the mesh when it draws), so
// the mesh a reload replaces can go.
void Enemy::LoadClassMesh(Mesh*& mesh, const char* meshName, bool force) {
    if (mesh && !force) return;
    Mesh* fresh = new Mesh();
    fresh->Load(meshName);
    delete mesh;
    mesh = fresh;
}

// The game must not be null, as the unit registers itself with it. A null target is stored as id
// 0, which keeps Update from calling Think and Attack.
Enemy::Enemy(Game* game_, GameObject* target) : GameObject(game_) {
    targetId = target ? target->id : 0;
    turner.SetSpeed(turnSpeed);
    turner.SetTarget(180.0f);
    game->RegisterObject(this);
    registered = true;
}

float Enemy::GetRadius() const {
    const Mesh* mesh = GetMesh();
    return mesh ? mesh->GetRadius() : radius;
}

uint32_t Enemy::GetColor() const {
    const Mesh* mesh = GetMesh();
    return mesh ? mesh->GetMainColour() : 0xFFFFFF;
}

bool Enemy::Update(float dt) {
    // A stun freezes turning, moving, firing and whatever timers Attack runs; the base update
    // still goes on.
    if (targetId != 0 && !(stunTimer > 0)) {
        Think(dt);
        Attack(dt);
    }
    return GameObject::Update(dt);
}

Vector3 Enemy::GetFacing() const {
    const float heading = turner.GetAngle() * kDegreesToRadians;
    return Vector3(sinf(heading), 0, cosf(heading));
}

void Enemy::Think(float dt) {
    turner.SetSpeed(turnSpeed);
    // Turning comes before the speed test, so a unit standing still can finish its turn.
    turner.Update(dt);
    if (moveSpeed > 0) {
        if (ShouldSteer()) {
            // Neighbours are queried and a new heading chosen only once per rethink interval; in
            // between, the unit keeps turning towards the last one.
            rethinkTimer -= dt;
            if (rethinkTimer <= 0) {
                avoidance = kVectorZero;
                if (GetAvoidanceWeight() > 0) ComputeAvoidance();
                Steer();
                rethinkTimer = GetRethinkInterval();
            }
        }
        // Movement follows the current facing, not the heading ordered, so a turning unit travels
        // in a curve.
        const Vector3 heading = GetFacing();
        position.x += moveSpeed * heading.x * dt;
        position.z += moveSpeed * heading.z * dt;
    }
    const GameObject* target = game->FindObject(targetId);
    // The unit's own height is taken off: 500 away at height 100 counts as 400. A lost target
    // gives 0.
    targetDistance = target ? Length(target->position - position) - position.y : 0;
}

// Sums a push away from each larger enemy nearby, stronger when it is close or big. With own
// radius 20 the reach is 200; a neighbour of radius 40 at distance 50 pushes with 2 * 2 * 150 =
// 600, which the final scaling by 1 / (1 * 200) turns into 3. The result is added to a direction
// in Steer, so it has to stay on that small scale. The caller clears avoidance first.
void Enemy::ComputeAvoidance() {
    const float ownRadius = GetRadius();
    if (!(ownRadius > 0)) return;
    const float reach = 10.0f * ownRadius;
    int counted = 0;
    for (SceneObject* found : game->QuerySphere(position, reach, this)) {
        // The battlefield's main list holds game objects only.
        const GameObject* other = static_cast<const GameObject*>(found);
        if (!other->IsEnemy()) continue;
        const float otherRadius = other->GetRadius();
        if (!(otherRadius > kAvoidedRadius)) continue;
        const Vector3 away = position - other->position;
        const float d = away.Length();
        // A neighbour on the very same spot gives no direction to push in.
        if (!(d > 0)) continue;
        const float share = otherRadius / ownRadius;
        avoidance += away * (share * share * (reach - d) / d);
        ++counted;
    }
    if (counted > 0) avoidance *= 1.0f / (float(counted) * reach);
    if (!IsAirborne()) avoidance.y = 0;
}

// Uses the avoidance left by the last rethink; StartEngaging calls this directly without computing
// a new one.
void Enemy::Steer() {
    const GameObject* target = game->FindObject(targetId);
    if (!target) return;
    Vector3 v = DirectionTowards(position, target->position) + avoidance * GetAvoidanceWeight();
    // Sitting on the target with nothing pushing: no way to turn is better than another.
    if (!(v.Length() > 0)) return;
    v.Normalise();
    turner.SetTarget(HeadingOf(v));
}

float Enemy::BearingTo(const Vector3& point) const {
    const Vector3 direction = DirectionTowards(position, point);
    // On the very same spot the current heading is returned, so a turret aimed by the difference
    // stays at 0.
    if (!(direction.Length() > 0)) return turner.GetAngle();
    return HeadingOf(direction);
}

void Enemy::DetonateOnContact(const ContactBlast& blast) {
    GameObject* target = game->FindObject(targetId);
    if (!target || IsDeadOrDying()) return;
    if (!SpheresOverlap(position, GetRadius(), target->position, target->GetRadius())) return;
    // Passing false means the player gets neither score nor a counted kill for a unit that blew
    // itself up.
    Destroy(false);
    target->TakeDamage(blast.damage);
    // The screen and camera effects and the impact sound are for the player's current bunker only.
    if (!game->IsCurrentBunker(target)) return;
    if (blast.flash) game->FlashScreen(GetColor(), 0.4f, 0.6f, false);
    Camera& camera = game->renderer.camera;
    camera.AddEffect(kCameraEffectNoise, Vector3(1, 1, 0.5f), 4.0f, 4.0f, false, 0.8f);
    camera.AddEffect(kCameraEffectScreenShake, Vector3(1, 0.7f, 0), blast.shake, blast.shakeFade,
                     false, 0.5f);
    game->PlaySoundAt("thermal_droid_impact", position, target, kExplodeSoundDistance);
}

// Starts the death rather than removing the unit: it stops, and the lifetime set here lets
// DrawModel fade it out.
void Enemy::Destroy(bool byPlayer) {
    moveSpeed = 0;
    SetLifetime(kDeathDelay);
    game->SpawnDeathGlow(this, IsAirborne());
    if (byPlayer) {
        // Onslaught pays no resources for the nuke's sweep: only its score.
        const bool recycle = !(game->mode == Game::kModeOnslaught && nukedThisFrame);
        game->AddScore(reward, recycle);
    }
    game->PlaySoundAt("enemy_explode", position, game->base, kExplodeSoundDistance);
}

void Enemy::DrawModel(Renderer& r, float opacity) {
    const Mesh* mesh = GetMesh();
    if (!mesh) return;
    Matrix4 model;
    RotationRollPitchYaw(model, bank, 0, turner.GetAngle());
    model.m[12] = position.x;
    model.m[13] = position.y;
    model.m[14] = position.z;
    r.SetModel(model);
    // A negative lifetimeLeft means no countdown is running, so the unit is drawn at the opacity
    // given.
    const float alpha = lifetimeLeft >= 0 ? opacity * lifeFraction : opacity;
    float tint = 0;
    if (stunTimer > 0) tint = kStunTintFactor * (stunTimer < 1.0f ? stunTimer : 1.0f);
    mesh->Draw(r, alpha, r.GetFogFactor(*this), tint, kStunTint);
    // Whatever draws next in world coordinates expects no leftover placement.
    r.SetModel(kIdentityMatrix);
}

void Enemy::SetSpawnFacing(int side) {
    float heading = 180.0f;
    if (side == 1) heading = -90.0f;
    if (side == 2) heading = 0;
    if (side == 3) heading = 90.0f;
    // Angle and target are set together, so the unit does not start by swinging round.
    turner.SetAngle(heading);
    turner.SetTarget(heading);
}

// Each constructor calls this after its base's, so a derived tank's figures replace those Tank has
// just set.
void Enemy::ApplyStats(const EnemyStats& stats) {
    health = stats.health;
    moveSpeed = stats.moveSpeed;
    turnSpeed = stats.turnSpeed;
    reward = stats.reward;
    spawnSpread = stats.spawnSpread;
    // The base constructor set the turner up before the class's own speed was known.
    turner.SetSpeed(turnSpeed);
}

// ---------------------------------------------------------------------------------------------
// Tanks

void Tank::LoadMesh(bool force) { LoadClassMesh(classMesh, kMeshName, force); }
void HeavyTank::LoadMesh(bool force) { LoadClassMesh(classMesh, kMeshName, force); }
void StealthTank::LoadMesh(bool force) { LoadClassMesh(classMesh, kMeshName, force); }
void ThermalDroid::LoadMesh(bool force) { LoadClassMesh(classMesh, kMeshName, force); }

// Also runs first for HeavyTank and StealthTank, which therefore begin with this cannon and load
// the plain tank's mesh as well as their own.
Tank::Tank(Game* game_, GameObject* target) : Enemy(game_, target) {
    ApplyStats(kStats);
    ApplyTankStats(kTankStats);
    turretTurner.SetTarget(180.0f);
    turretTurner.SetSpeed(turretSpeed);
    weapons.push_back(new TankCannon(game, this));
    name = kName;
    description = kDescription;
    LoadMesh(false);
}

Tank::~Tank() {
    for (Weapon* weapon : weapons) delete weapon;
}

void Tank::ApplyTankStats(const TankStats& stats) {
    cruiseSpeed = stats.cruiseSpeed;
    engageMin = stats.engageMin;
    engageMax = stats.engageMax;
    periodicEvade = stats.periodicEvade;
    evadeInterval = stats.evadeInterval;
    evadeWhenHit = stats.evadeWhenHit;
    // The range has just changed, so a distance drawn from the old one no longer applies.
    DrawStopDistance();
}

void Tank::DrawStopDistance() {
    const float f = RandomFraction();
    // Differing distances keep tanks from all halting on one ring: a range of 300 to 500 with f =
    // 0.25 gives 350.
    stopDistance = engageMin + (engageMax - engageMin) * f;
}

void Tank::TakeDamage(float amount) {
    // Replaces any evasion time already set, including the periodic one.
    if (engaging && evadeWhenHit) nextEvadeTime = game->playTime + kEvadeWhenHitDelay;
    GameObject::TakeDamage(amount);
}

void Tank::Destroy(bool byPlayer) {
    if (byPlayer) {
        ++killCount;
        // Tested for equality, so kills beyond the count do not ask for the achievement again.
        if (killCount == kKillsForAchievement) game->UnlockAchievement(kKillAchievement);
    }
    Enemy::Destroy(byPlayer);
}

void Tank::Attack(float dt) {
    const float now = game->playTime;
    // Both times count as armed only above 0; -1 disarms them. They are handled before the
    // weapons, so a tank that starts evading does not fire in the same update, and one that ends
    // evading can engage at once if it is in range.
    if (nextEvadeTime > 0 && nextEvadeTime <= now) StartEvasion();
    if (evadeEndTime > 0 && evadeEndTime <= now) EndEvasion();
    if (engaging && !IsDeadOrDying()) {
        for (Weapon* weapon : weapons) weapon->Update(dt);
    } else if (!evading && targetDistance <= stopDistance) {
        StartEngaging();
    }

    float turretTarget = 0;
    if (engaging) {
        if (const GameObject* target = game->FindObject(targetId)) {
            // The turret's angle is relative to the hull: a bearing of 90 with the hull at 60
            // needs 30. When not engaging, the target stays 0 and the turret swings back to the
            // front.
            turretTarget = BearingTo(target->position) - turner.GetAngle();
        }
    }
    turretTurner.SetTarget(turretTarget);
    turretTurner.SetSpeed(turretSpeed);
    turretTurner.Update(dt);

    TankUpdateExtra(dt);
}

void Tank::StartEngaging() {
    engaging = true;
    moveSpeed = 0;
    evading = false;
    // With moveSpeed at 0, Think no longer steers, so the hull gets its final heading towards the
    // target here.
    Steer();
    for (Weapon* weapon : weapons) weapon->StartFiring();
    if (periodicEvade) {
        const float f = RandomFraction();
        // The wait lies between one and two intervals: an interval of 10 with f = 0.5 gives 15
        // seconds.
        nextEvadeTime = game->playTime + evadeInterval + f * evadeInterval;
    }
}

void Tank::StartEvasion() {
    nextEvadeTime = -1.0f;
    for (Weapon* weapon : weapons) weapon->StopFiring();
    engaging = false;
    evading = true;
    const float turnFraction = RandomFraction();
    // Veers 45 to 85 degrees off the current heading, to either side; a fraction of 0.25 gives 55.
    float turn = 45.0f + 40.0f * turnFraction;
    const float sideFraction = RandomFraction();
    if (sideFraction > 0.5f) turn = -turn;
    turner.SetTarget(turner.GetAngle() + turn);
    moveSpeed = cruiseSpeed;
    const float lengthFraction = RandomFraction();
    evadeEndTime = evadeDuration + game->playTime + lengthFraction * evadeDuration;
}

void Tank::EndEvasion() {
    evadeEndTime = -1.0f;
    evading = false;
    // A fresh distance, so the tank need not stop where it stopped before.
    DrawStopDistance();
}

void Tank::DrawModel(Renderer& r, float opacity) {
    if (Mesh* mesh = GetMesh()) {
        Matrix4 pose;
        RotationRollPitchYaw(pose, bank, 0, turretTurner.GetAngle());
        // The class mesh is shared: each tank sets its own turret pose right before drawing.
        mesh->SetInstancePose("turret", pose);
        mesh->SetInstancePose("cannon", pose);
        mesh->SetInstancePose("gun", pose);
    }
    Enemy::DrawModel(r, opacity);
}

HeavyTank::HeavyTank(Game* game_, GameObject* target) : Tank(game_, target) {
    ApplyStats(kStats);
    ApplyTankStats(kTankStats);
    // The second cannon: Tank's constructor has already added one.
    weapons.push_back(new TankCannon(game, this));
    weapons.push_back(new TankGun(game, this));
    name = kName;
    description = kDescription;
    LoadMesh(false);
}

StealthTank::StealthTank(Game* game_, GameObject* target) : Tank(game_, target) {
    ApplyStats(kStats);
    ApplyTankStats(kTankStats);
    // The cannon from Tank's constructor is replaced, not joined, and must be deleted before the
    // list is cleared.
    for (Weapon* weapon : weapons) delete weapon;
    weapons.clear();
    weapons.push_back(new NightjarCannon(game, this));
    name = kName;
    description = kDescriptionStart;
    // Left out at difficulty 0, where DrawModel always shows the tank.
    if (game->difficulty != 0) description += kDescriptionEye;
    description += kDescriptionEnd;
    LoadMesh(false);
}

void StealthTank::TakeDamage(float amount) {
    // Further hits during a reveal do not prolong it. Any difficulty other than 0 or 1 uses the
    // last entry, which keeps the index inside the array.
    if (revealTimer <= 0) {
        const int32_t d = game->difficulty;
        revealTimer = kRevealSeconds[d == 0 ? 0 : (d == 1 ? 1 : 2)];
    }
    Tank::TakeDamage(amount);
}

void StealthTank::DrawModel(Renderer& r, float opacity) {
    const bool stunned = stunTimer > 0;
    bool visible = false;
    if (game->difficulty == 0) {
        visible = true;
    } else if (revealTimer > 0 && !stunned) {
        // A new draw for each call makes a revealed tank flicker; a stunned one is shown steadily,
        // and a cloaked one only while inViewer is set.
        const float f = RandomFraction();
        visible = f > 0.5f;
    } else {
        visible = stunned || inViewer;
    }
    if (visible) Tank::DrawModel(r, opacity);
}

int32_t StealthTank::GetRadarStealth() const {
    return (revealTimer > 0 || stunTimer > 0) ? 0 : kCloakedStealth;
}

// Called at the end of Tank::Attack, so a stun also halts this countdown. Only the update in which
// the timer runs out gets past both returns, so the lock is dropped once per reveal.
void StealthTank::TankUpdateExtra(float dt) {
    if (!(revealTimer > 0)) return;
    revealTimer -= dt;
    if (revealTimer > 0) return;
    // Cloaked again: the lock the player had on it is lost.
    Base* bunker = game->base;
    if (bunker && bunker->targetId == id) bunker->ClearTarget();
}

// ---------------------------------------------------------------------------------------------
// Thermal Droid

ThermalDroid::ThermalDroid(Game* game_, GameObject* target) : Enemy(game_, target) {
    ApplyStats(kStats);
    name = kName;
    description = kDescription;
    LoadMesh(false);
}

void ThermalDroid::Destroy(bool byPlayer) {
    if (byPlayer) {
        ++killCount;
        if (killCount == kKillsForAchievement) game->UnlockAchievement(kKillAchievement);
    }
    Enemy::Destroy(byPlayer);
}

float ThermalDroid::GetAvoidanceWeight() const {
    // Neighbours count fully from 2000 away, half at 1500 and not at all within 1000, where the
    // droid heads straight for its target. Think then skips the neighbour query altogether.
    const float weight = (targetDistance - 1000.0f) / 1000.0f;
    if (weight < 0) return 0;
    return weight > 1.0f ? 1.0f : weight;
}

void ThermalDroid::Attack(float /*dt*/) {
    // Tested on every update, since touching the target is the droid's whole attack.
    DetonateOnContact({kContactDamage, 15.0f, 5.0f, false});
}
