#include "battlefield/projectiles.h"

#include "battlefield/bunker.h"
#include "battlefield/explosions.h"
#include "engine/renderer.h"
#include "game/game.h"

namespace {

// Corners 0 to 3 go round one face and 4 to 7 round the opposite face in the same order, so
// the edge list below is the same for every cube the game draws.
constexpr float kCubeCorners[8][3] = {
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
    {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},
};
constexpr uint16_t kCubeEdges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6,
                                     6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
// Deliberately not of unit length: the tumble every cube shot has always shown.
constexpr Vector3 kSpinAxis{0.71f, 0, 0.71f};

// Projectiles draw in world coordinates; an enemy drawn before them leaves its pose behind.
void UseWorldModel(Renderer& r) {
    if (!IsIdentity(r.model)) r.SetModel(kIdentityMatrix);
}

// The shell hit's two shakes, shared by the tank's and the Nightjar's shells.
void ShakeForShellHit(Game* game) {
    Camera& camera = game->renderer.camera;
    camera.AddEffect(kCameraEffectNoise, Vector3(1, 1, 1), 4.0f, 1.0f, false, 0.5f);
    camera.AddEffect(kCameraEffectScreenShake, Vector3(1, 0.7f, 0), 20.0f, 1.0f, false, 0.5f);
}

// Impact sounds are heard from the bunker; before a battlefield exists there is no listener.
void PlayAtBunker(Game* game, std::string_view sound, const Vector3& where, float maxDistance) {
    if (game->base) game->PlaySoundAt(sound, where, game->base, maxDistance);
}

}  // namespace

Projectile::Projectile(Game* game_, GameObject* owner, uint32_t target,
                       const ProjectileStats& stats_)
    : GameObject(game_),
      ownerId(owner ? owner->id : 0),
      hostile(owner && owner->IsEnemy()),
      targetId(target),
      stats(stats_) {
    if (stats.speed > 0) speed = stats.speed;
    if (stats.trailLength > 0) trailLength = stats.trailLength;
    size = trailLength;
}

bool Projectile::Update(float dt) {
    previous = position;

    if (targetId != 0) {
        // A failed lookup keeps the id: only a target seen dead or dying ends the homing.
        if (const GameObject* target = game->FindObject(targetId)) {
            if (target->IsDeadOrDying()) {
                targetId = 0;
            } else if (homing) {
                direction = DirectionTowards(position, target->position);
            }
        }
    }

    position += direction * (dt * speed);
    tail = position - direction * trailLength;

    GameObject* hit = nullptr;
    for (SceneObject* candidate : game->QuerySegment(previous, position, 1.0f, this)) {
        // The scene's main list holds battlefield objects only.
        GameObject* object = static_cast<GameObject*>(candidate);
        if (!object->IsDamageable() || object->id == ownerId) continue;
        if (hostile && object->IsEnemy()) continue;
        hit = object;
        break;
    }
    if (hit) {
        // The walk is over before the damage: dying may reach code that queries the scene.
        hit->TakeDamage(GetDamage());
        Impact(hit);
        return true;
    }

    if ((position - start).Length() > game->spawnDistance || age > kMaxAge) return true;

    if (position.y <= 0) {
        position.y = 0;
        Impact(nullptr);
        return true;
    }

    if (direction.LengthSquared() == 0) return true;

    return GameObject::Update(dt);
}

void Projectile::DrawTrail(Renderer& r) const {
    UseWorldModel(r);
    r.DrawLine3D(position, tail, width, stats.colour, 1.0f - r.GetFogFactor(*this), false);
}

bool SpinningProjectile::Update(float dt) {
    spin += dt * spinRate;
    return Projectile::Update(dt);
}

void SpinningProjectile::DrawWireCube(Renderer& r, float opacity) const {
    const float halfSize = stats.halfSize;
    Matrix4 turn;
    RotationAxisAngle(turn, kSpinAxis, spin);
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 p(kCubeCorners[i][0] * halfSize, kCubeCorners[i][1] * halfSize,
                  kCubeCorners[i][2] * halfSize);
        TransformPoint(p, turn);
        corners[i] = p + position;
    }
    UseWorldModel(r);
    r.DrawLines3D(corners, kCubeEdges, 24, stats.lineWidth, stats.colour, opacity, false);
}

Projectile1::Projectile1(Game* game_, GameObject* owner, uint32_t target)
    : Projectile(game_, owner, target, kStats) {}

Tracer::Tracer(Game* game_, GameObject* owner, uint32_t target, float tracerSpeed)
    : Projectile(game_, owner, target, kStats) {
    const float speedFraction = RandomFraction();
    speed = tracerSpeed + 0.15f * tracerSpeed * (speedFraction - 0.5f);
    const float lengthFraction = RandomFraction();
    trailLength = 10.0f + 20.0f * lengthFraction;
    size = trailLength;
    const float widthFraction = RandomFraction();
    width = 1.0f + 2.0f * widthFraction;
}

void Tracer::Draw(Renderer& r) { DrawTrail(r); }

Rocket::Rocket(Game* game_, GameObject* owner, uint32_t target)
    : SpinningProjectile(game_, owner, target, kStats) {}

void Rocket::Draw(Renderer& r) {
    DrawWireCube(r, 1.0f - r.GetFogFactor(*this));
}

void Rocket::Impact(GameObject* /*hit*/) {
    Explosion* blast = new Explosion(game, ownerId);
    blast->Setup(position, 0, 80.0f, 0.5f, 50.0f);
    ExplosionGlow* glow = new ExplosionGlow();
    glow->Setup(position, true, 0, 1.0f, 0.375f, 0xFFEEBB);
    ExplosionSphere* sphere = new ExplosionSphere(game);
    sphere->Setup(position, 10.0f, 30.0f, 0.4f, 0xDDEEFF, 4.0f, 0.1f);
    // A rocket that struck the ground flattens its dome.
    if (position.y < 4.0f) sphere->SetShrink(0.1f);
    if (game->scene) {
        game->scene->AddObject(blast);
        game->scene->AddOverlay2D(glow);
        game->scene->AddOverlay(sphere);
    } else {
        delete blast;
        delete glow;
        delete sphere;
    }
    PlayAtBunker(game, "rocket_explosion", position, 400.0f);
}

TankBullet::TankBullet(Game* game_, GameObject* owner, uint32_t target)
    : Projectile(game_, owner, target, kStats) {}

void TankBullet::Draw(Renderer& r) { DrawTrail(r); }

TankShell::TankShell(Game* game_, GameObject* owner, uint32_t target)
    : SpinningProjectile(game_, owner, target, kStats) {}

void TankShell::Draw(Renderer& r) {
    DrawWireCube(r, 1.0f - r.GetFogFactor(*this));
}

void TankShell::Impact(GameObject* hit) {
    if (!game->IsCurrentBunker(hit)) return;
    ShakeForShellHit(game);
    PlayAtBunker(game, "tank_shell_impact", position, 1000.0f);
}

NightjarShell::NightjarShell(Game* game_, GameObject* owner, uint32_t target)
    : SpinningProjectile(game_, owner, target, kStats) {}

void NightjarShell::Draw(Renderer& r) {
    float opacity = 1.0f;
    if (targetId != 0) {
        if (const GameObject* target = game->FindObject(targetId)) {
            const float travelled = (position - start).LengthSquared();
            const float total = (target->position - start).LengthSquared();
            // Fired from the target's own position there is nothing to fade in over.
            if (total > 0) opacity = travelled < total ? travelled / total : 1.0f;
        }
    }
    DrawWireCube(r, opacity);
}

void NightjarShell::Impact(GameObject* hit) {
    if (!game->IsCurrentBunker(hit)) return;
    ShakeForShellHit(game);
    const float loudness = RandomFraction();
    game->PlaySound("tank_shell_impact", false, 0.1f + 0.5f * loudness, 0);
}

KestrelShell::KestrelShell(Game* game_, GameObject* owner, uint32_t target)
    : Projectile(game_, owner, target, kStats) {
    const float lengthFraction = RandomFraction();
    trailLength = 20.0f + 10.0f * lengthFraction;
    size = trailLength;
}

void KestrelShell::Draw(Renderer& r) { DrawTrail(r); }

void KestrelShell::Impact(GameObject* hit) {
    if (!game->IsCurrentBunker(hit)) return;
    PlayAtBunker(game, "kestrel_hit", position, 400.0f);
}

CormorantBomb::CormorantBomb(Game* game_, GameObject* owner, uint32_t target)
    : SpinningProjectile(game_, owner, target, kStats) {}

void CormorantBomb::Draw(Renderer& r) {
    DrawWireCube(r, 1.0f - r.GetFogFactor(*this));
}

void CormorantBomb::Impact(GameObject* /*hit*/) {
    Explosion* blast = new Explosion(game, ownerId);
    blast->Setup(position, 0, 120.0f, 0.5f, 35.0f);
    ExplosionSphere* sphere = new ExplosionSphere(game);
    sphere->Setup(position, 10.0f, 50.0f, 0.4f, kStats.colour, 2.0f, 1.0f);
    // On the ground the bomb's shock is one flat ring.
    if (int(position.y) == 0) {
        sphere->SetShrink(0.05f);
        sphere->SetMaxRings(1);
    }
    if (game->scene) {
        game->scene->AddObject(blast);
        game->scene->AddOverlay(sphere);
    } else {
        delete blast;
        delete sphere;
    }
    if (game->base) {
        // The bunker's height plays no part: a bomb straight below it is as near as it gets.
        const float dx = position.x - game->base->position.x;
        const float dz = position.z - game->base->position.z;
        const float distance = sqrtf(dx * dx + dz * dz);
        if (distance < kShakeDistance) {
            game->renderer.camera.AddEffect(kCameraEffectScreenShake, Vector3(1, 0.7f, 0), 20.0f,
                                            10.0f * (1.0f - distance / kShakeDistance), false,
                                            0.5f);
        }
    }
    const float which = RandomFraction();
    PlayAtBunker(game, which > 0.5f ? "bomb" : "bomb2", position, 400.0f);
}
