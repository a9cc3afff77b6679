// Shots in flight on a small battlefield: homing and how it is lost, the first qualifying object
// in scene order, whom a shot may hurt, the ways a flight ends, what each impact leaves behind,
// and the cubes and trails drawn over the recording GL stand-in.
#include "battlefield/projectiles.h"

#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/explosions.h"
#include "engine/camera.h"
#include "engine/renderer.h"
#include "game/game.h"
#include "platform/gles.h"
#include "tests/unit/game_fixture.h"
#include "tests/unit/gl_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A shot that notes its impacts, with a damage of its own; the empty row keeps the defaults.
constexpr ProjectileStats kProbeStats{};

class ProbeShot : public Projectile {
public:
    ProbeShot(Game* game_, GameObject* owner, uint32_t target, float damage_ = 1.0f)
        : Projectile(game_, owner, target, kProbeStats), damage(damage_) {}
    void Impact(GameObject* hit) override {
        ++impacts;
        lastHit = hit;
    }
    float GetDamage() const override { return damage; }

    float damage;
    int impacts = 0;
    GameObject* lastHit = nullptr;
};

class ProjectileTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartQuiet();  // only what a test places is on the field
        game->difficulty = 2;  // damage as dealt, unscaled
        Step(kFrame);          // the camera rides the turret from here on
    }


    // Updates a shot that is not in the scene until it asks to be removed; the frame count, or
    // -1 when it still flies after maxFrames.
    static int Fly(Projectile& shot, int maxFrames = 5000) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            if (shot.Update(kFrame)) return frame;
        }
        return -1;
    }

    float BunkerHealth() const { return game->base->shield + game->base->integrity; }

    // The objects of one class in a scene list, in list order.
    template <typename T>
    std::vector<T*> Find(const SceneList& list) const {
        std::vector<T*> found;
        for (SceneObject* o : list) {
            if (T* t = dynamic_cast<T*>(o)) found.push_back(t);
        }
        return found;
    }
};

TEST_F(ProjectileTest, HomingTurnsTheShotOntoItsTargetAndStraightShotsKeepTheirLine) {
    for (const bool homing : {true, false}) {
        SCOPED_TRACE(homing ? "homing" : "straight");
        Enemy* tank = Idle("HeavyTank", Vector3(300, 0, 300));
        const float health = tank->health;
        ProbeShot shot(game, game->base, tank->id, 3.0f);
        shot.speed = 400;
        shot.SetHoming(homing);
        shot.Launch(Vector3(0, 5, 0), kAxisZ);  // straight ahead, not at the target

        ASSERT_FALSE(shot.Update(kFrame));
        if (homing) {
            EXPECT_NEAR(shot.direction.x, shot.direction.z, 1e-3f);  // turned towards (300, 300)
        } else {
            EXPECT_EQ(shot.direction.x, 0);
            EXPECT_EQ(shot.direction.z, 1);
        }
        EXPECT_GT(Fly(shot), 0);
        EXPECT_EQ(shot.impacts, homing ? 1 : 0);
        EXPECT_EQ(shot.lastHit, homing ? tank : nullptr);
        EXPECT_FLOAT_EQ(tank->health, homing ? health - 3.0f : health);
        Remove(tank);
    }
}

// Through the real frame: the bunker's rocket chases a tank that drives in and its blast ends it.
TEST_F(ProjectileTest, ARocketFromTheBunkerHomesOnADrivingTankAndItsBlastFinishesIt) {
    Enemy* tank = Place("Tank", Vector3(200, 0, 700));
    ASSERT_NE(tank, nullptr);
    const uint32_t tankId = tank->id;
    game->base->SetTarget(tank);
    game->base->SetRocketTrigger(true);
    Frame();
    game->base->SetRocketTrigger(false);
    const auto rockets = Find<Rocket>(game->scene->objects);
    ASSERT_EQ(rockets.size(), 1u);
    EXPECT_EQ(rockets[0]->targetId, tankId);
    const Vector3 launchedAlong = rockets[0]->direction;

    bool turned = false;
    for (int frame = 0; frame < 180 && game->scene->objects.Contains(rockets[0]); ++frame) {
        turned = turned || (rockets[0]->direction - launchedAlong).Length() > 1e-3f;
        Frame();
    }
    EXPECT_FALSE(game->scene->objects.Contains(rockets[0]));
    EXPECT_TRUE(turned);  // the tank moved, so the rocket had to turn after it
    GameObject* found = game->FindObject(tankId);
    EXPECT_TRUE(found == nullptr || found->IsDeadOrDying());
    EXPECT_EQ(recording->SoundCount("rocket_explosion"), 1);
}

// A target seen dead or dying ends the homing for good; one that cannot be found (gone from
// the registry) leaves the id in place; one that merely moves is followed.
TEST_F(ProjectileTest, HomingEndsForGoodOnlyWhenTheTargetIsSeenDeadOrDying) {
    enum class Loss { kNone, kDying, kDead, kGone };
    const struct {
        const char* name;
        Loss loss;
        bool keepsId;
        bool followsMove;
    } cases[] = {
        {"target alive", Loss::kNone, true, true},
        {"target dying", Loss::kDying, false, false},
        {"target dead", Loss::kDead, false, false},
        {"target gone", Loss::kGone, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* tank = Idle("HeavyTank", Vector3(0, 0, 1500));
        const uint32_t tankId = tank->id;
        ProbeShot shot(game, game->base, tankId);
        shot.speed = 100;
        shot.Launch(Vector3(0, 60, 100), kAxisX);
        for (int i = 0; i < 5; ++i) ASSERT_FALSE(shot.Update(kFrame));
        const Vector3 before = shot.direction;

        if (c.loss == Loss::kDying) tank->SetLifetime(5.0f);
        if (c.loss == Loss::kDead) tank->dead = true;
        if (c.loss == Loss::kGone) {
            Remove(tank);
            tank = nullptr;
        }
        ASSERT_FALSE(shot.Update(kFrame));
        EXPECT_EQ(shot.targetId, c.keepsId ? tankId : 0u);

        // Back to life, or moved far aside: only a shot still homing notices.
        if (tank) {
            tank->dead = false;
            tank->lifetimeLeft = -1.0f;
            tank->position.x = 1000;
        }
        for (int i = 0; i < 5; ++i) ASSERT_FALSE(shot.Update(kFrame));
        if (c.followsMove) {
            EXPECT_GT(shot.direction.x, 0.3f);
        } else {
            EXPECT_EQ(shot.direction.x, before.x);
            EXPECT_EQ(shot.direction.y, before.y);
            EXPECT_EQ(shot.direction.z, before.z);
        }
        if (tank) Remove(tank);
    }
}

TEST_F(ProjectileTest, TracerAtATargetThatDiesInFlightFliesOnAndHitsWhatIsBehind) {
    // Raised off the ground, so that a shot aimed at the first one's centre flies level.
    Enemy* front = Idle("HeavyTank", Vector3(0, 10, 300));
    Enemy* behind = Idle("HeavyTank", Vector3(0, 10, 600));
    const float behindHealth = behind->health;
    Tracer tracer(game, game->base, front->id, 1000.0f);
    tracer.Launch(Vector3(0, 10, 50), DirectionTowards(Vector3(0, 10, 50), front->position));
    ASSERT_FALSE(tracer.Update(kFrame));
    front->Destroy(true);
    front->position.y = 500;  // out of the way: only its death should matter now

    EXPECT_GT(Fly(tracer), 0);
    EXPECT_EQ(tracer.targetId, 0u);
    EXPECT_FLOAT_EQ(behind->health, behindHealth - Tracer::kStats.damage);
}

// A fast shot whose one-frame path crosses two enemies hurts only the one the scene lists
// first, whichever is nearer.
TEST_F(ProjectileTest, TheFirstQualifyingObjectInSceneOrderIsHitNotTheNearest) {
    for (const bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one listed first" : "far one listed first");
        Enemy* first = Idle("HeavyTank", Vector3(0, 0, nearFirst ? 300 : 500));
        Enemy* second = Idle("HeavyTank", Vector3(0, 0, nearFirst ? 500 : 300));
        const float health = first->health;
        ProbeShot shot(game, game->base, 0, 4.0f);
        shot.speed = 30000;  // 500 units in one frame
        shot.Launch(Vector3(0, 2, 150), kAxisZ);

        EXPECT_TRUE(shot.Update(kFrame));
        EXPECT_EQ(shot.lastHit, first);
        EXPECT_FLOAT_EQ(first->health, health - 4.0f);
        EXPECT_FLOAT_EQ(second->health, health);
        Remove(first);
        Remove(second);
    }
}

// A shot flies from z = 400 towards the bunker through an enemy at z = 200. The owner's side is
// read when the shot is made: an enemy's shot stays hostile after its owner has gone.
TEST_F(ProjectileTest, EnemyShotsPassThroughEnemiesAndStopAtTheBunker) {
    enum class Owner { kEnemy, kGoneEnemy, kBunker, kNone };
    const struct {
        const char* name;
        Owner owner;
        bool hostile;
    } cases[] = {
        {"fired by an enemy", Owner::kEnemy, true},
        {"fired by an enemy that has gone", Owner::kGoneEnemy, true},
        {"fired by the bunker", Owner::kBunker, false},
        {"fired by no one", Owner::kNone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* shooter = Idle("Tank", Vector3(0, 0, 900));
        Enemy* between = Idle("HeavyTank", Vector3(0, 0, 200));
        const float betweenHealth = between->health;
        const float bunkerHealth = BunkerHealth();
        GameObject* owner = shooter;
        if (c.owner == Owner::kBunker) owner = game->base;
        if (c.owner == Owner::kNone) owner = nullptr;
        ProbeShot shot(game, owner, 0, 5.0f);
        EXPECT_EQ(shot.hostile, c.hostile);
        EXPECT_EQ(shot.ownerId, owner ? owner->id : 0u);
        if (c.owner == Owner::kGoneEnemy) {
            Remove(shooter);
            shooter = nullptr;
        }
        shot.speed = 200;
        const float height = between->GetRadius() / 2;
        shot.Launch(Vector3(0, height, 400), Vector3(0, 0, -1));

        EXPECT_GT(Fly(shot), 0);
        EXPECT_EQ(shot.impacts, 1);
        if (c.hostile) {
            EXPECT_EQ(shot.lastHit, game->base);
            EXPECT_FLOAT_EQ(between->health, betweenHealth);
            EXPECT_LT(BunkerHealth(), bunkerHealth);
        } else {
            EXPECT_EQ(shot.lastHit, between);
            EXPECT_FLOAT_EQ(between->health, betweenHealth - 5.0f);
            EXPECT_FLOAT_EQ(BunkerHealth(), bunkerHealth);
        }
        Remove(between);
        if (shooter) Remove(shooter);
        game->base->RestoreShield();
    }
}

TEST_F(ProjectileTest, PlayerShotLeavingTheBunkerSkipsItsOwnerAndObjectsThatTakeNoDamage) {
    Enemy* tank = Idle("HeavyTank", Vector3(0, 30, 45));
    const float health = tank->health;
    // A blast (never damageable) lies on the path and is listed before the tank.
    game->scene->objects.Remove(tank);
    Explosion* blast = new Explosion(game, 0);
    blast->Setup(Vector3(0, 30, 20), 15, 15, 10, 0);
    game->scene->AddObject(blast);
    game->scene->AddObject(tank);
    ProbeShot shot(game, game->base, 0, 2.0f);
    shot.speed = 6000;
    shot.Launch(game->base->position, kAxisZ);  // from inside the bunker's sphere

    EXPECT_TRUE(shot.Update(kFrame));
    EXPECT_EQ(shot.lastHit, tank);
    EXPECT_FLOAT_EQ(tank->health, health - 2.0f);
}

// How a flight ends, always from a point clear of everything; the spawn distance is 2000.
TEST_F(ProjectileTest, FlightsEndSilentlyOutOfRangeOrTooOldAndWithAnImpactOnTheGround) {
    ASSERT_FLOAT_EQ(game->spawnDistance, Game::kSpawnDistance);
    const struct {
        const char* name;
        Vector3 start;
        Vector3 direction;
        float speed;
        int minFrames, maxFrames;
        bool impact;
    } cases[] = {
        // No direction to fly in: gone at the first update.
        {"no direction", {0, 300, 0}, {0, 0, 0}, 1000, 1, 1, false},
        {"beyond the spawn distance", {0, 300, 0}, {1, 0, 0}, 1000, 120, 122, false},
        {"older than ten seconds", {0, 300, 0}, {1, 0, 0}, 10, 600, 602, false},
        {"into the ground", {500, 50, 0}, {0, -1, 0}, 600, 5, 6, true},
        // Range comes before the ground: one huge step does both, and nothing explodes.
        {"out of range and into the ground at once", {500, 100, 0}, {0, -1, 0}, 200000, 1, 1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeShot shot(game, game->base, 0);
        shot.speed = c.speed;
        shot.Launch(c.start, c.direction);
        const int frames = Fly(shot);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(shot.impacts, c.impact ? 1 : 0);
        if (c.impact) {
            EXPECT_EQ(shot.lastHit, nullptr);
            EXPECT_EQ(shot.position.y, 0);
        }
    }
}

TEST_F(ProjectileTest, ATankShellFliesStraightAtItsAimAndAMissGoesOnToTheGround) {
    Enemy* tank = Idle("Tank", Vector3(0, 0, 300));
    const Vector3 aim(0, 5, 0);
    TankShell shell(game, tank, game->base->id);
    const Vector3 from = tank->position + Vector3(0, 2.3f, 0);
    shell.Launch(from, DirectionTowards(from, aim));
    shell.SetHoming(false);
    const float bunkerHealth = BunkerHealth();
    EXPECT_GT(Fly(shell), 0);
    EXPECT_LT(BunkerHealth(), bunkerHealth);

    // Aimed wide of the bunker and downwards, the same shell ends on the ground.
    TankShell miss(game, tank, game->base->id);
    const Vector3 wide(200, 0, 0);
    miss.Launch(from, DirectionTowards(from, wide));
    miss.SetHoming(false);
    const Vector3 line = miss.direction;
    const int frames = Fly(miss);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(miss.position.y, 0);
    EXPECT_EQ(miss.direction.x, line.x);
    EXPECT_EQ(miss.direction.z, line.z);
}

TEST_F(ProjectileTest, ARocketLeavesABlastAGlowAndASphereFlattenedOnlyOnTheGround) {
    const struct {
        const char* name;
        Vector3 start;
        Vector3 direction;
        float impactHeight;
        float shrink;
    } cases[] = {
        {"ground hit", {0, 20, 300}, {0, -1, 0}, 0, 0.1f},
        {"air burst", {0, 200, 300}, {0, 1, 0}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rocket* rocket = new Rocket(game, game->base, 0);
        rocket->Launch(c.start, c.direction);
        game->scene->AddObject(rocket);
        const size_t objectsBefore = game->scene->objects.Size();
        const size_t overlaysBefore = game->scene->overlays.Size();
        Vector3 at;
        if (c.impactHeight < 0) {
            // A rocket that meets something in the air: its impact as the hit test calls it.
            rocket->position = Vector3(0, 200, 300);
            rocket->Impact(nullptr);
            at = rocket->position;
            game->scene->objects.Remove(rocket);
            delete rocket;
        } else {
            for (int i = 0; i < 120 && game->scene->objects.Contains(rocket); ++i) {
                at = rocket->position + rocket->direction * (kFrame * rocket->speed);
                game->scene->Update(kFrame);
            }
            ASSERT_FALSE(game->scene->objects.Contains(rocket));
            at.y = 0;
        }
        const auto blasts = Find<Explosion>(game->scene->objects);
        const auto spheres = Find<ExplosionSphere>(game->scene->overlays);
        const auto glows = Find<ExplosionGlow>(game->scene->overlays);
        ASSERT_FALSE(blasts.empty());
        ASSERT_FALSE(spheres.empty());
        ASSERT_FALSE(glows.empty());
        EXPECT_GE(game->scene->objects.Size(), objectsBefore);
        EXPECT_GE(game->scene->overlays.Size(), overlaysBefore + 2);

        const Explosion& blast = *blasts.back();
        EXPECT_EQ(blast.ownerId, game->base->id);
        EXPECT_NEAR(blast.position.x, at.x, 1e-3f);
        EXPECT_NEAR(blast.position.y, at.y, 1e-3f);
        EXPECT_NEAR(blast.position.z, at.z, 1e-3f);
        EXPECT_FLOAT_EQ(blast.endRadius, 80);
        EXPECT_FLOAT_EQ(blast.duration, 0.5f);
        EXPECT_FLOAT_EQ(blast.damage, 50);
        const ExplosionSphere& sphere = *spheres.back();
        EXPECT_FLOAT_EQ(sphere.startRadius, 10);
        EXPECT_FLOAT_EQ(sphere.endRadius, 30);
        EXPECT_FLOAT_EQ(sphere.duration, 0.4f);
        EXPECT_EQ(sphere.color, 0xDDEEFFu);
        EXPECT_FLOAT_EQ(sphere.lineWidth, 4);
        EXPECT_FLOAT_EQ(sphere.opacity, 0.1f);
        EXPECT_FLOAT_EQ(sphere.shrink, c.shrink);
        const ExplosionGlow& glow = *glows.back();
        EXPECT_TRUE(glow.fullSize);
        EXPECT_FLOAT_EQ(glow.endSize, 1.0f);
        EXPECT_EQ(glow.colour, 0xFFEEBBu);
        EXPECT_NEAR(glow.lifetime, 0.7f * 0.375f, 1e-6f);
        game->scene->Update(1.0f);  // let them all run out before the next case
    }
}

// Bombs shake the view by how near they land to the bunker, measured flat; on the ground their
// sphere is a single flat ring.
TEST_F(ProjectileTest, ABombShakesTheViewByItsFlatDistanceFromTheBunker) {
    const struct {
        const char* name;
        Vector3 at;
        float amplitude;  // 0: no shake
        bool flatRing;
    } cases[] = {
        {"350 away on the ground", {350, 0, 0}, 5.0f, true},
        {"just above the ground", {0, 0.9f, -350}, 5.0f, true},
        {"right above the bunker", {0, 60, 0}, 10.0f, false},
        {"800 away", {0, 0, 800}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& camera = game->renderer.camera;
        const size_t effects = camera.effects.size();
        CormorantBomb bomb(game, nullptr, 0);
        bomb.position = c.at;
        bomb.Impact(nullptr);
        if (c.amplitude > 0) {
            ASSERT_EQ(camera.effects.size(), effects + 1);
            const CameraEffect& shake = *camera.effects.back();
            EXPECT_EQ(shake.type, kCameraEffectScreenShake);
            EXPECT_NEAR(shake.amplitude, c.amplitude, 1e-4f);
            EXPECT_FLOAT_EQ(shake.frequency, 20);
            EXPECT_FLOAT_EQ(shake.duration, 0.5f);
            EXPECT_FALSE(shake.loop);
            EXPECT_FLOAT_EQ(shake.vector.x, 1);
            EXPECT_FLOAT_EQ(shake.vector.y, 0.7f);
        } else {
            EXPECT_EQ(camera.effects.size(), effects);
        }
        const ExplosionSphere& sphere = *Find<ExplosionSphere>(game->scene->overlays).back();
        EXPECT_FLOAT_EQ(sphere.endRadius, 50);
        EXPECT_EQ(sphere.color, 0xFFAA33u);
        EXPECT_EQ(sphere.maxRings, c.flatRing ? 1 : 0);
        EXPECT_FLOAT_EQ(sphere.shrink, c.flatRing ? 0.05f : 0);
        const Explosion& blast = *Find<Explosion>(game->scene->objects).back();
        EXPECT_EQ(blast.ownerId, 0u);
        EXPECT_FLOAT_EQ(blast.endRadius, 120);
        EXPECT_FLOAT_EQ(blast.damage, 35);
        EXPECT_TRUE(Find<ExplosionGlow>(game->scene->overlays).empty());
    }
}

// Shell hits shake the view and sound only when they strike the player's bunker.
TEST_F(ProjectileTest, ShellsShakeTheViewAndSoundOnlyWhenTheyHitTheBunker) {
    Enemy* tank = Idle("Tank", Vector3(0, 0, 300));
    using Make = std::function<std::unique_ptr<Projectile>()>;
    const struct {
        const char* name;
        Make make;
        bool shakes;
        const char* sound;
    } shells[] = {
        {"tank shell", [&] { return std::make_unique<TankShell>(game, tank, 0); }, true,
         "tank_shell_impact"},
        {"nightjar shell", [&] { return std::make_unique<NightjarShell>(game, tank, 0); }, true,
         "tank_shell_impact"},
        {"kestrel shell", [&] { return std::make_unique<KestrelShell>(game, tank, 0); }, false,
         "kestrel_hit"},
    };
    Enemy* other = Idle("HeavyTank", Vector3(0, 0, 200));
    for (const auto& s : shells) {
        for (GameObject* hit : {static_cast<GameObject*>(game->base), static_cast<GameObject*>(other)}) {
            SCOPED_TRACE(std::string(s.name) + (hit == game->base ? " on the bunker" : " on an enemy"));
            Camera& camera = game->renderer.camera;
            const size_t effects = camera.effects.size();
            const size_t sounds = recording->sounds.size();
            std::unique_ptr<Projectile> shell = s.make();
            shell->position = Vector3(0, 10, 20);
            shell->Impact(hit);
            if (hit == game->base) {
                ASSERT_EQ(recording->sounds.size(), sounds + 1);
                EXPECT_EQ(recording->sounds.back().name, s.sound);
            } else {
                EXPECT_EQ(recording->sounds.size(), sounds);
            }
            if (s.shakes && hit == game->base) {
                ASSERT_EQ(camera.effects.size(), effects + 2);
                const CameraEffect& noise = *camera.effects[effects];
                const CameraEffect& screen = *camera.effects[effects + 1];
                EXPECT_EQ(noise.type, kCameraEffectNoise);
                EXPECT_FLOAT_EQ(noise.frequency, 4);
                EXPECT_FLOAT_EQ(noise.amplitude, 1);
                EXPECT_FLOAT_EQ(noise.vector.z, 1);
                EXPECT_EQ(screen.type, kCameraEffectScreenShake);
                EXPECT_FLOAT_EQ(screen.frequency, 20);
                EXPECT_FLOAT_EQ(screen.amplitude, 1);
                EXPECT_FLOAT_EQ(noise.duration, 0.5f);
                EXPECT_FLOAT_EQ(screen.duration, 0.5f);
            } else {
                EXPECT_EQ(camera.effects.size(), effects);
            }
        }
    }
}

// The Nightjar's hit is played straight, not placed: centred, at 0.1 to 0.6 of full volume.
TEST_F(ProjectileTest, TheNightjarShellsHitSoundsCentredAtARandomLoudness) {
    int loudnessSteps = 0;
    float lastVolume = -1;
    for (int i = 0; i < 20; ++i) {
        NightjarShell shell(game, nullptr, 0);
        shell.position = Vector3(500, 10, 20);  // far to one side: a placed sound would pan
        shell.Impact(game->base);
        const RecordingGame::Sound& sound = recording->sounds.back();
        ASSERT_EQ(sound.name, "tank_shell_impact");
        EXPECT_FALSE(sound.loop);
        EXPECT_EQ(sound.pan, 0);
        EXPECT_GE(sound.volume, 0.1f);
        EXPECT_LT(sound.volume, 0.6f);
        loudnessSteps += sound.volume != lastVolume ? 1 : 0;
        lastVolume = sound.volume;
    }
    EXPECT_GT(loudnessSteps, 10);
}

// Impacts that blow up are heard from the bunker: the rocket always, the bomb as one of two.
TEST_F(ProjectileTest, RocketsAndBombsExplodeAudibly) {
    Rocket rocket(game, game->base, 0);
    rocket.position = Vector3(0, 0, 300);
    rocket.Impact(nullptr);
    EXPECT_EQ(recording->SoundCount("rocket_explosion"), 1);
    for (int i = 0; i < 40; ++i) {
        CormorantBomb bomb(game, nullptr, 0);
        bomb.position = Vector3(0, 0, 300);
        bomb.Impact(nullptr);
    }
    EXPECT_EQ(recording->SoundCount("bomb") + recording->SoundCount("bomb2"), 40);
    EXPECT_GT(recording->SoundCount("bomb"), 5);
    EXPECT_GT(recording->SoundCount("bomb2"), 5);
}

TEST_F(ProjectileTest, EachShotClassFliesAtItsSpeedWithItsTrailAndDamage) {
    Enemy* tank = Idle("Tank", Vector3(0, 0, 300));
    using Make = std::function<Projectile*()>;
    const struct {
        const char* name;
        Make make;
        float speed, trail, damage;
        bool hostile;
    } classes[] = {
        {"bullet", [&] { return new Projectile1(game, game->base, 0); }, 5000, 50, 0.5f, false},
        {"rocket", [&] { return new Rocket(game, game->base, 0); }, 500, 25, 10, false},
        {"tank bullet", [&] { return new TankBullet(game, tank, 0); }, 1000, 20, 2, true},
        {"tank shell", [&] { return new TankShell(game, tank, 0); }, 200, 10, 15, true},
        {"nightjar shell", [&] { return new NightjarShell(game, tank, 0); }, 200, 10, 10, true},
        {"bomb", [&] { return new CormorantBomb(game, tank, 0); }, 100, 25, 10, true},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Projectile> shot(c.make());
        EXPECT_FLOAT_EQ(shot->speed, c.speed);
        EXPECT_FLOAT_EQ(shot->trailLength, c.trail);
        EXPECT_FLOAT_EQ(shot->size, c.trail);
        EXPECT_FLOAT_EQ(shot->GetDamage(), c.damage);
        EXPECT_EQ(shot->hostile, c.hostile);
        EXPECT_TRUE(shot->homing);
        EXPECT_FALSE(shot->registered);
        EXPECT_EQ(game->FindObject(shot->id), nullptr);
    }

    // The varied ones: every draw stays within its range.
    for (int i = 0; i < 200; ++i) {
        Tracer tracer(game, game->base, 0, 1200.0f);
        EXPECT_GE(tracer.speed, 1200.0f * (1 - 0.075f) - 1e-3f);
        EXPECT_LT(tracer.speed, 1200.0f * (1 + 0.075f));
        EXPECT_GE(tracer.trailLength, 10);
        EXPECT_LT(tracer.trailLength, 30);
        EXPECT_FLOAT_EQ(tracer.size, tracer.trailLength);
        EXPECT_GE(tracer.width, 1);
        EXPECT_LT(tracer.width, 3);
        KestrelShell kestrel(game, tank, 0);
        EXPECT_GE(kestrel.trailLength, 20);
        EXPECT_LT(kestrel.trailLength, 30);
        EXPECT_FLOAT_EQ(kestrel.speed, 1500);
    }
}

TEST_F(ProjectileTest, SpinningShotsTurnAtTheirRateBeforeTheyMove) {
    const struct {
        const char* name;
        std::function<SpinningProjectile*()> make;
        float rate;
    } classes[] = {
        {"rocket", [&] { return new Rocket(game, game->base, 0); }, 286.48f},
        {"tank shell", [&] { return new TankShell(game, nullptr, 0); }, 286.48f},
        {"nightjar shell", [&] { return new NightjarShell(game, nullptr, 0); }, 572.96f},
        {"bomb", [&] { return new CormorantBomb(game, nullptr, 0); }, 114.59f},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SpinningProjectile> shot(c.make());
        shot->Launch(Vector3(0, 500, 0), kAxisX);
        ASSERT_FALSE(shot->Update(0.5f));
        EXPECT_FLOAT_EQ(shot->spin, c.rate * 0.5f);
        // A shot that ends on its first update has still spun.
        std::unique_ptr<SpinningProjectile> still(c.make());
        still->Launch(Vector3(0, 500, 0), kVectorZero);
        EXPECT_TRUE(still->Update(0.25f));
        EXPECT_FLOAT_EQ(still->spin, c.rate * 0.25f);
    }
}

// Drawing: the cubes and trails over the recorder, in front of the turret.
class ProjectileDrawTest : public ProjectileTest {
protected:
    // Draws one object and returns what reached GL.
    std::vector<glrec::DrawCall> DrawOnly(SceneObject& object) {
        glrec::Reset();
        object.Draw(game->renderer);
        std::vector<glrec::DrawCall> draws = glrec::Get().draws;
        glrec::SetRecording(false);
        return draws;
    }
};

TEST_F(ProjectileDrawTest, CubeShotsDrawTwelveEdgesInTheirColourTurnedBySpin) {
    const struct {
        const char* name;
        std::function<SpinningProjectile*()> make;
        float half;
        uint32_t colour;
        float width;
    } classes[] = {
        {"rocket", [&] { return new Rocket(game, game->base, 0); }, 1.0f, 0xAAAAAA, 1},
        {"tank shell", [&] { return new TankShell(game, nullptr, 0); }, 1.0f, 0xAA0000, 1},
        {"nightjar shell", [&] { return new NightjarShell(game, nullptr, 0); }, 0.5f, 0x8ECEFF, 2},
        {"bomb", [&] { return new CormorantBomb(game, nullptr, 0); }, 1.0f, 0xFFAA33, 1},
    };
    // Corner pairs of a cube whose corners 0-3 and 4-7 go round opposite faces.
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SpinningProjectile> shot(c.make());
        shot->position = Vector3(10, 30, 300);  // near enough to be clear of the fog
        std::vector<Vector3> unturned;
        for (const float spin : {0.0f, 40.0f}) {
            shot->spin = spin;
            const auto draws = DrawOnly(*shot);
            ASSERT_EQ(draws.size(), 1u);
            const glrec::DrawCall& d = draws[0];
            EXPECT_EQ(d.mode, unsigned(GL_LINES));
            ASSERT_EQ(d.vertices.size(), 24u);
            EXPECT_FLOAT_EQ(d.lineWidth, c.width);
            EXPECT_NEAR(d.colour[0], ((c.colour >> 16) & 0xFF) / 255.0f, 1e-3f);
            EXPECT_NEAR(d.colour[1], ((c.colour >> 8) & 0xFF) / 255.0f, 1e-3f);
            EXPECT_NEAR(d.colour[2], (c.colour & 0xFF) / 255.0f, 1e-3f);
            EXPECT_NEAR(d.colour[3], 1.0f, 1e-3f);
            // The first ends of edges 0 to 7 are corners 0 to 7; every edge must then join
            // the right two of them.
            Vector3 corners[8];
            for (int k = 0; k < 8; ++k) {
                const glrec::RecordedVertex& v = d.vertices[size_t(2 * k)];
                corners[k] = Vector3(v.x, v.y, v.z);
            }
            for (int e = 0; e < 12; ++e) {
                const glrec::RecordedVertex& a = d.vertices[size_t(2 * e)];
                const glrec::RecordedVertex& b = d.vertices[size_t(2 * e + 1)];
                const Vector3 pa(a.x, a.y, a.z), pb(b.x, b.y, b.z);
                const Vector3 ca = corners[edges[e][0]], cb = corners[edges[e][1]];
                EXPECT_NEAR((pa - ca).Length(), 0, 1e-4f) << "edge " << e;
                EXPECT_NEAR((pb - cb).Length(), 0, 1e-4f) << "edge " << e;
                EXPECT_NEAR((pa - pb).Length(), 2 * c.half, 0.02f * c.half) << "edge " << e;
            }
            for (const Vector3& p : corners) {
                EXPECT_NEAR((p - shot->position).Length(), c.half * sqrtf(3), 0.02f * c.half);
            }
            if (spin == 0) {
                unturned.assign(corners, corners + 8);
            } else {
                EXPECT_GT((corners[0] - unturned[0]).Length(), 0.1f * c.half);
            }
        }
    }
}

TEST_F(ProjectileDrawTest, TrailsRunFromTheHeadToTheTailAndFadeIntoTheFog) {
    Enemy* tank = Idle("Tank", Vector3(0, 0, 3000));
    const struct {
        const char* name;
        std::function<Projectile*()> make;
        uint32_t colour;
    } classes[] = {
        {"tracer", [&] { return new Tracer(game, game->base, 0, 1000); }, 0xFFFFFF},
        {"tank bullet", [&] { return new TankBullet(game, tank, 0); }, 0xFFFFFF},
        {"kestrel shell", [&] { return new KestrelShell(game, tank, 0); }, 0xDDFFAA},
    };
    for (const auto& c : classes) {
        for (const float depth : {300.0f, 1200.0f}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(depth)));
            std::unique_ptr<Projectile> shot(c.make());
            shot->Launch(Vector3(0, 40, depth - 5), kAxisZ);
            ASSERT_FALSE(shot->Update(kFrame * 0.1f));
            const auto draws = DrawOnly(*shot);
            ASSERT_EQ(draws.size(), 1u);
            const glrec::DrawCall& d = draws[0];
            ASSERT_EQ(d.vertices.size(), 2u);
            EXPECT_NEAR(d.vertices[0].z, shot->position.z, 1e-3f);
            EXPECT_NEAR(d.vertices[1].z, shot->position.z - shot->trailLength, 1e-3f);
            EXPECT_FLOAT_EQ(d.lineWidth, shot->width);
            EXPECT_NEAR(d.colour[1], ((c.colour >> 8) & 0xFF) / 255.0f, 1e-3f);
            EXPECT_NEAR(d.colour[2], (c.colour & 0xFF) / 255.0f, 1e-3f);
            const float fog = game->renderer.GetFogFactor(*shot);
            if (depth > 1000) {
                EXPECT_GT(fog, 0.2f);
                EXPECT_LT(fog, 0.8f);
            }
            EXPECT_NEAR(d.colour[3], 1.0f - fog, 1e-4f);
        }
    }
    // The primary gun's bullet is never seen.
    Projectile1 bullet(game, game->base, 0);
    bullet.position = Vector3(0, 30, 300);
    EXPECT_TRUE(DrawOnly(bullet).empty());
}

// The Nightjar's shell shows itself only as it closes in: (travelled / start-to-target)^2.
TEST_F(ProjectileDrawTest, TheNightjarShellFadesInAsItClosesOnItsTarget) {
    Enemy* target = Idle("HeavyTank", Vector3(0, 0, 400));
    const struct {
        const char* name;
        Vector3 start;
        float travelled;  // along +z from the start
        bool dropTarget;
        float opacity;
    } cases[] = {
        {"a quarter of the way", {0, 0, 0}, 100, false, 0.0625f},
        {"half way", {0, 0, 0}, 200, false, 0.25f},
        {"at the target", {0, 0, 0}, 400, false, 1.0f},
        {"no target", {0, 0, 0}, 100, true, 1.0f},
        // Launched from the target's own position: nothing to fade over, and no 0 / 0.
        {"from the target's position", {0, 0, 400}, 0, false, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NightjarShell shell(game, nullptr, c.dropTarget ? 0 : target->id);
        shell.Launch(c.start, kAxisZ);
        shell.position = c.start + Vector3(0, 0, c.travelled);
        const auto draws = DrawOnly(shell);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_NEAR(draws[0].colour[3], c.opacity, 1e-4f);
    }
}

}  // namespace
