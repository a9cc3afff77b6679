// Weapons: a held trigger's timing, ammunition and the single empty click; the primary gun's
// tracer and barrel patterns, loop and shake; rockets with and without a target; the EMP's and
// the nuke's blasts; and the enemies' guns and bomb rack.
#include "battlefield/bunker.h"
#include "battlefield/explosions.h"
#include "battlefield/projectiles.h"
#include "battlefield/weapons.h"
#include "engine/camera.h"
#include "game/game.h"
#include "game_fixture.h"
#include "waves/wave_manager.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Drives weapons in a quiet game and reads the outcome from the scene, the recorded sounds and the
// camera's effects. Timing tests either set game->playTime by hand and call Weapon::Update, or
// step the whole game; the others call Fire() directly, which skips both the interval and the
// ammunition count. A shot is added at the end of scene->objects, so Last() right after Fire()
// yields it. Dummies stand in as targets and carriers, tied to the weapons through their
// registered ids. Tests that run several cases on the bunker call StartQuiet() for each one,
// because upgrades and effects stay with the game.
constexpr float kFrame = 1.0f / 60.0f;

// Something to aim at or to carry a weapon: registered, so that ids find it, but never in the
// scene, so that shots pass through it.
class Dummy : public GameObject {
public:
    // Registration comes before any test reads the id, which is what the weapons' targetId and
    // ownerId refer to.
    Dummy(Game* game_, const Vector3& at, bool enemy = false) : GameObject(game_), enemy_(enemy) {
        position = at;
        game->RegisterObject(this);
        registered = true;
    }
    bool IsEnemy() const override { return enemy_; }
    bool IsDamageable() const override { return true; }
    uint32_t GetTargetId() const override { return targetId; }

    // Chosen by the test: a weapon carried by this object asks GetTargetId() what to aim at, and 0
    // means no target.
    uint32_t targetId = 0;

private:
    bool enemy_;
};

// Matches by dynamic_cast, so objects of types derived from T are collected too.
template <class T>
std::vector<T*> Collect(const SceneList& list) {
    std::vector<T*> found;
    for (SceneObject* object : list) {
        if (T* t = dynamic_cast<T*>(object)) found.push_back(t);
    }
    return found;
}

// Returns null for an empty list. The last entry is the newest one only until something else is
// added, so it must be read straight after the shot.
SceneObject* Last(const SceneList& list) {
    SceneObject* last = nullptr;
    for (SceneObject* object : list) last = object;
    return last;
}

// Compares each component separately, so the tolerance is not a distance. A tolerance of 0 demands
// exact equality, and a NaN component fails with any tolerance.
void ExpectVector(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// What one trigger pull did to the shot: when it went and what the weapon held then.
struct ShotRecord {
    float now;
    float lastFireTime;
    int32_t ammo;
};

// Leaves all timing and counting to Weapon and only notes what it sees when its hooks are called.
// Fire() changes neither lastFireTime nor ammo, so every change to them comes from the base class.
class RecordingWeapon : public Weapon {
public:
    RecordingWeapon(Game* game_, GameObject* owner_) : Weapon(game_, owner_) {}
    void Fire() override { shots.push_back({game->playTime, lastFireTime, ammo}); }
    void OnStartFiring() override { ++starts; }
    // Counts a stop only if the firing flag is still set when the hook runs, which fixes the
    // order: hook first, flag cleared afterwards. A second StopFiring() adds nothing.
    void OnStopFiring() override { stopsWhileFiring += firing ? 1 : 0; }

    std::vector<ShotRecord> shots;
    int starts = 0;
    int stopsWhileFiring = 0;
};

class WeaponTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartQuiet();
        base = game->base;
        ASSERT_NE(base, nullptr);
        Step(kFrame);
    }

    // Belongs to the running game, so a test that calls StartQuiet() again has to fetch it again.
    Base* base = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The trigger

TEST_F(WeaponTest, ShotsKeepTheIntervalAndAnEmptyWeaponClicksOncePerPull) {
    // Take() returns the requests for this sound since the last Take() and starts again from zero,
    // so each check covers only the steps just before it.
    SoundCounter click(recording, "no_ammo");
    // Set before construction, because the weapon's first interval counts from the play time at
    // which it is made.
    game->playTime = 10.0f;
    RecordingWeapon weapon(game, base);
    weapon.intervalMs = 300;
    weapon.SetAmmo(2);
    weapon.Update(0);
    EXPECT_TRUE(weapon.shots.empty());  // not firing

    weapon.StartFiring();
    weapon.StartFiring();
    EXPECT_EQ(weapon.starts, 1);
    weapon.Update(0);
    EXPECT_TRUE(weapon.shots.empty());  // less than an interval since construction

    // One interval of 300 ms after 10.0, and reaching it exactly is enough.
    game->playTime = 10.3f;
    weapon.Update(0);
    ASSERT_EQ(weapon.shots.size(), 1u);
    // The time is stamped before the shot, the round taken after it.
    EXPECT_EQ(weapon.shots[0].lastFireTime, 10.3f);
    EXPECT_EQ(weapon.shots[0].ammo, 2);
    EXPECT_EQ(weapon.GetAmmo(), 1);

    game->playTime = 10.5f;
    weapon.Update(0);
    EXPECT_EQ(weapon.shots.size(), 1u);
    // Over thirty intervals have passed since 10.3, but missed shots are not made up. The first
    // update stamps 20.0, so the second one, at the same time, finds no interval elapsed.
    game->playTime = 20.0f;  // long after: still one shot per update
    weapon.Update(0);
    weapon.Update(0);
    EXPECT_EQ(weapon.shots.size(), 2u);
    EXPECT_EQ(weapon.GetAmmo(), 0);
    EXPECT_EQ(click.Take(), 0);

    game->playTime = 21.0f;
    weapon.Update(0);
    EXPECT_EQ(click.Take(), 1);
    game->playTime = 22.0f;
    weapon.Update(0);
    EXPECT_EQ(click.Take(), 0);  // once per pull
    EXPECT_EQ(weapon.GetAmmo(), 0);

    weapon.StopFiring();
    weapon.StopFiring();
    EXPECT_EQ(weapon.stopsWhileFiring, 1);
    EXPECT_FALSE(weapon.firing);
    weapon.StartFiring();
    weapon.Update(0);
    EXPECT_EQ(click.Take(), 1);  // the next pull clicks again
    EXPECT_EQ(weapon.shots.size(), 2u);
}

TEST_F(WeaponTest, AmmunitionCountsOnlyOnceLimited) {
    RecordingWeapon weapon(game, base);
    EXPECT_TRUE(weapon.unlimitedAmmo);
    EXPECT_EQ(weapon.GetAmmo(), 0);  // unlimited shows as 0, not as a count
    EXPECT_EQ(base->GetWeapon(Base::kPrimaryGun)->GetAmmo(), 0);
    // The first rounds added to an unlimited weapon count from zero and make it limited.
    weapon.AddAmmo(2);
    EXPECT_FALSE(weapon.unlimitedAmmo);
    EXPECT_EQ(weapon.GetAmmo(), 2);
    // Empty and unlimited both read 0 from GetAmmo(); only unlimitedAmmo tells them apart.
    weapon.SetAmmo(0);
    EXPECT_EQ(weapon.GetAmmo(), 0);
    EXPECT_FALSE(weapon.unlimitedAmmo);
}

TEST_F(WeaponTest, HeldRocketTriggerFiresAtOnceThenEveryThreeTenthsThenClicksOnce) {
    SoundCounter click(recording, "no_ammo");
    Weapon* launcher = base->GetWeapon(Base::kRocketLauncher);
    launcher->SetAmmo(3);
    game->lastTapX = 240;
    game->lastTapY = 60;  // no target: along the touch ray, up into the sky

    base->SetRocketTrigger(true);
    std::vector<float> shots;
    std::vector<float> clicks;
    int32_t ammo = launcher->GetAmmo();
    const float pulled = game->playTime;
    // 90 frames are 1.5 s, enough for the shots at about 0, 0.3 and 0.6 s and the click at about
    // 0.9 s, with time left for a second click to show up if there were one.
    for (int frame = 0; frame < 90; ++frame) {
        Step(kFrame);
        // A shot is recognised by the drop in ammunition, which works because the launcher was
        // given a limited supply.
        if (launcher->GetAmmo() < ammo) shots.push_back(game->playTime - pulled);
        ammo = launcher->GetAmmo();
        if (click.Take()) clicks.push_back(game->playTime - pulled);
    }
    ASSERT_EQ(shots.size(), 3u);
    const float frame = 0.0175f;  // a frame of the fixed clock, at most
    EXPECT_LE(shots[0], frame);
    EXPECT_NEAR(shots[1] - shots[0], 0.3f, frame);
    EXPECT_NEAR(shots[2] - shots[1], 0.3f, frame);
    EXPECT_GE(shots[1] - shots[0], 0.3f - 1e-4f);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0] - shots[2], 0.3f, frame);

    // Letting go and pulling again is what re-arms the click; holding the trigger longer would
    // not.
    base->SetRocketTrigger(false);
    base->SetRocketTrigger(true);
    Step(kFrame);
    EXPECT_EQ(click.Take(), 1);
    EXPECT_EQ(launcher->GetAmmo(), 0);
}

TEST_F(WeaponTest, ARepeatedPullWithinTheIntervalWaitsForTheRest) {
    Weapon* emp = base->GetWeapon(Base::kEmpGenerator);
    base->SetEmpTrigger(true);
    Step(kFrame);
    ASSERT_EQ(emp->GetAmmo(), 2);
    const float firstShot = emp->lastFireTime;
    base->SetEmpTrigger(false);
    Step(1.0f);
    // The interval runs from the last shot, not from this pull. With 4 s between shots, the second
    // comes 4 s after the first; counted from here it would come at about 5 s, which is also where
    // the loop below gives up.
    base->SetEmpTrigger(true);
    while (emp->GetAmmo() == 2 && game->playTime < firstShot + 5) Step(kFrame);
    EXPECT_EQ(emp->GetAmmo(), 1);
    EXPECT_GE(game->playTime - firstShot, 4.0f);
    EXPECT_LT(game->playTime - firstShot, 4.0f + 0.0175f);
}

// Each weapon kind held down for six seconds from its construction: the first shot comes at
// once for the launchers (their clocks start an interval back), after an interval for the guns.
struct RateCase {
    const char* what;
    // A plain function pointer, so the factories below must be lambdas without captures.
    Weapon* (*make)(Game*, GameObject*);
    int shots;
};

TEST_F(WeaponTest, EachKindKeepsItsRate) {
    // The counts cover 0 to 6.05 s. The rocket launcher's 0.3 s gives shots at 0, 0.3 and so on up
    // to 6.0, which makes 21; the EMP generator's 4 s gives shots at 0 and 4, which makes 2. The
    // guns miss the shot at 0, as their first interval has to pass.
    const RateCase cases[] = {
        {"rocket launcher", [](Game* g, GameObject* o) -> Weapon* { return new RocketLauncher(g, o); }, 21},
        {"EMP generator", [](Game* g, GameObject* o) -> Weapon* { return new EMPGenerator(g, o); }, 2},
        {"nuke launcher", [](Game* g, GameObject* o) -> Weapon* { return new NukeLauncher(g, o); }, 2},
        {"tank cannon", [](Game* g, GameObject* o) -> Weapon* { return new TankCannon(g, o); }, 2},
        {"tank gun", [](Game* g, GameObject* o) -> Weapon* { return new TankGun(g, o); }, 12},
        {"Nightjar cannon", [](Game* g, GameObject* o) -> Weapon* { return new NightjarCannon(g, o); }, 3},
        {"Kestrel gun", [](Game* g, GameObject* o) -> Weapon* { return new KestrelGun(g, o); }, 10},
        {"bomb rack", [](Game* g, GameObject* o) -> Weapon* { return new CormorantBombLauncher(g, o); }, 13},
    };
    Dummy carrier(game, Vector3(0, 100, 900), true);
    // Gives the weapons that fire only at a target something to fire at.
    carrier.targetId = base->id;
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock goes back before the weapon is made, because its first shot is timed from
        // construction.
        game->playTime = 0;
        std::unique_ptr<Weapon> weapon(c.make(game, &carrier));
        weapon->StartFiring();
        int fired = 0;
        // Shots are recognised by a changed time stamp, since the ammunition of an unlimited
        // weapon does not move. A launcher's stamp starts below zero, so its shot at time 0 still
        // counts as a change. Each interval runs from the actual shot, so lateness adds up: at one
        // step per shot the 21st rocket may be 20 ms late, which the extra 50 ms of the loop
        // absorb.
        float lastShot = weapon->lastFireTime;
        // Millisecond steps: each shot comes at most a step late.
        for (int ms = 0; ms <= 6050; ++ms) {
            game->playTime = float(ms) / 1000.0f;
            weapon->Update(0.001f);
            if (weapon->lastFireTime != lastShot) ++fired;
            lastShot = weapon->lastFireTime;
        }
        EXPECT_EQ(fired, c.shots);
    }
}

// ---------------------------------------------------------------------------------------------
// The primary gun

struct PatternCase {
    const char* what;
    int upgrades;  // 0: level 1, 1: level 2, 2: level 4
    float heading;
    // Muzzle positions relative to the bunker, one for each tracer in firing order.
    Vector3 tracerOffsets[4];
};

TEST_F(WeaponTest, TracersAlternateWithBulletsFromTheBarrelPattern) {
    // Level 2 has two barrels and goes back and forth between them; level 4 walks round four
    // corners. At heading 90 an offset (x, y, 0) becomes (0, y, -x), so the first corner (-2, -2,
    // 0) turns into (0, -2, 2).
    const PatternCase cases[] = {
        {"level 2", 1, 0, {{2, 2, 0}, {-2, 2, 0}, {2, 2, 0}, {-2, 2, 0}}},
        {"level 4", 2, 0, {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}},
        // Turned with the turret: at heading 90, +x of the muzzle points along -z.
        {"level 4 turned", 2, 90, {{0, -2, 2}, {0, -2, -2}, {0, 2, -2}, {0, 2, 2}}},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartQuiet();
        base = game->base;
        Weapon1* gun = static_cast<Weapon1*>(base->GetWeapon(Base::kPrimaryGun));
        for (int i = 0; i < c.upgrades; ++i) gun->Upgrade();
        // Both the angle and its target are set, so that the turret rests at the heading and has
        // no turn left to make.
        base->turner.SetAngle(c.heading);
        base->turner.SetTarget(c.heading);
        Dummy target(game, Vector3(300, 60, 800));
        base->targetId = target.id;

        // Even shots are tracers and odd ones bullets, so eight shots give four tracers, and shot
        // / 2 is the tracer's place in the pattern.
        for (int shot = 0; shot < 8; ++shot) {
            gun->Fire();
            auto* fired = dynamic_cast<Projectile*>(Last(game->scene->objects));
            ASSERT_NE(fired, nullptr);
            const Vector3 offset = fired->start - base->position;
            // The direction is worked out from this shot's own muzzle, so shots from different
            // barrels meet at the target and do not fly parallel.
            const Vector3 towards = DirectionTowards(fired->start, target.position);
            ExpectVector(fired->direction, towards);
            EXPECT_EQ(fired->targetId, target.id);
            if (shot % 2 == 0) {
                EXPECT_NE(dynamic_cast<Tracer*>(fired), nullptr);
                ExpectVector(offset, c.tracerOffsets[shot / 2]);
            } else {
                // Bullets keep the random muzzle offset, turned with the turret.
                EXPECT_NE(dynamic_cast<Projectile1*>(fired), nullptr);
                EXPECT_NEAR(offset.y, -2.0f, 1e-4f);
                // Measures the offset along the muzzle's own x axis: world x at heading 0, world
                // -z at heading 90. The random part lies on that axis alone, between 0 and 0.5.
                const float along = c.heading == 0 ? offset.x : -offset.z;
                const float across = c.heading == 0 ? offset.z : offset.x;
                EXPECT_GE(along, -1e-4f);
                EXPECT_LT(along, 0.5f);
                EXPECT_NEAR(across, 0.0f, 1e-4f);
            }
        }
        // Only tracers advance the index, so eight shots leave it at 4. It runs past level 2's two
        // barrels, and the third tracer there starts from the first barrel again.
        EXPECT_EQ(gun->barrelIndex, 4);
        // The target lives only for this pass of the loop, so the bunker lets go of its id here.
        base->targetId = 0;
    }
}

TEST_F(WeaponTest, LevelOneTracersKeepTheRandomOffset) {
    Weapon1* gun = static_cast<Weapon1*>(base->GetWeapon(Base::kPrimaryGun));
    Dummy target(game, Vector3(0, 30, 800));
    base->targetId = target.id;
    // Six shots cover tracers and bullets alike: at level 1 both leave from the same random
    // offset. The bunker faces heading 0, so that offset lies along world x.
    for (int shot = 0; shot < 6; ++shot) {
        gun->Fire();
        auto* fired = dynamic_cast<Projectile*>(Last(game->scene->objects));
        ASSERT_NE(fired, nullptr);
        const Vector3 offset = fired->start - base->position;
        EXPECT_GE(offset.x, 0.0f);
        EXPECT_LT(offset.x, 0.5f);
        EXPECT_EQ(offset.y, -2.0f);
        EXPECT_EQ(offset.z, 0.0f);
    }
    // The barrel pattern is not used at level 1, so its index does not move and the first upgrade
    // begins at the first barrel.
    EXPECT_EQ(gun->barrelIndex, 0);
}

TEST_F(WeaponTest, UpgradesGoOneTwoFourAndStop) {
    Weapon1* gun = static_cast<Weapon1*>(base->GetWeapon(Base::kPrimaryGun));
    const struct {
        int32_t level;
        float intervalMs;
        float tracerSpeed;
    } steps[] = {{1, 75, 1000}, {2, 50, 1200}, {4, 30, 1500}, {4, 30, 1500}};
    // Each row is checked before the upgrade, so it holds the state after as many upgrades as
    // there are rows above it. The repeated last row shows that a third upgrade changes nothing.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.level);
        EXPECT_EQ(gun->level, step.level);
        EXPECT_EQ(gun->intervalMs, step.intervalMs);
        EXPECT_EQ(gun->tracerSpeed, step.tracerSpeed);
        gun->Upgrade();
    }
}

TEST_F(WeaponTest, AShotWithNoWayToGoGetsNoDirection) {
    Weapon1* gun = static_cast<Weapon1*>(base->GetWeapon(Base::kPrimaryGun));
    base->targetId = 0;
    // With no target the shot still enters the scene, but its start and direction stay at zero.
    gun->Fire();
    auto* fired = dynamic_cast<Projectile*>(Last(game->scene->objects));
    ASSERT_NE(fired, nullptr);
    ExpectVector(fired->start, kVectorZero, 0);
    ExpectVector(fired->direction, kVectorZero, 0);

    // A target standing exactly at the muzzle of the next tracer: level 4's first corner.
    gun->Upgrade();
    gun->Upgrade();
    // Makes the next shot a tracer, since only tracers use the corners; the shot above had moved
    // the index on. The barrel index is still 0 from level 1, so the corner used is (-2, -2, 0).
    gun->shotIndex = 0;
    Dummy onMuzzle(game, base->position + Vector3(-2, -2, 0));
    base->targetId = onMuzzle.id;
    gun->Fire();
    fired = dynamic_cast<Projectile*>(Last(game->scene->objects));
    ASSERT_NE(fired, nullptr);
    // Muzzle and target coincide, so the vector between them has length zero, and dividing by that
    // length would give NaN in the shot's direction and then in its path.
    EXPECT_FALSE(std::isnan(fired->direction.x));
    ExpectVector(fired->direction, kVectorZero, 0);
}

TEST_F(WeaponTest, GunLoopFadesAndTheShakeIsKeptForTheNextBurst) {
    SoundCounter stop(recording, "primary_weapon_stop");
    SoundCounter loop(recording, "primary_weapon_1");
    Weapon1* gun = static_cast<Weapon1*>(base->GetWeapon(Base::kPrimaryGun));
    Dummy target(game, Vector3(0, 30, 800));  // straight ahead, in view
    // Giving the bunker a target is enough to start the gun on the next frame; no trigger is
    // pulled here.
    base->SetTarget(&target);
    Step(kFrame);
    ASSERT_TRUE(gun->firing);
    EXPECT_EQ(loop.Take(), 1);
    // Kept for later, because the gun forgets its channel when it stops and the test must still
    // ask whether that channel has gone quiet.
    const int loopChannel = gun->loopChannel;
    ASSERT_GE(loopChannel, 0);
    EXPECT_EQ(loopChannel, LastChannel(recording, "primary_weapon_1"));
    EXPECT_TRUE(Mix_Playing(loopChannel));
    const RecordingGame::Sound* loopRequest = LastRequest(recording, "primary_weapon_1");
    ASSERT_NE(loopRequest, nullptr);
    EXPECT_TRUE(loopRequest->loop);
    EXPECT_EQ(loopRequest->volume, 0.4f);
    CameraEffect* shake = gun->shake;
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->type, kCameraEffectScreenShake);
    EXPECT_TRUE(shake->loop);
    EXPECT_EQ(shake->amplitude, 1.2f);
    EXPECT_EQ(shake->frequency, 16.0f);

    const float started = game->playTime;
    Step(5.0f);
    // Measured on the game's clock and not taken as 5.0, because stepping moves in whole frames.
    const float fadeTime = game->playTime - started;
    // The volume drops by 0.02 per second, from 0.4 to about 0.3 after five seconds. It would
    // reach 0.2 after ten, so the further six seconds run past the end of the fade.
    EXPECT_NEAR(gun->loopVolume, 0.4f - 0.02f * fadeTime, 0.002f);
    Step(6.0f);
    EXPECT_EQ(gun->loopVolume, 0.2f);  // not below the end volume

    base->ClearTarget();
    EXPECT_FALSE(gun->firing);
    EXPECT_EQ(gun->loopChannel, -1);
    EXPECT_FALSE(Mix_Playing(loopChannel));
    EXPECT_EQ(stop.Take(), 1);
    // The effect is told to stop but is not deleted: the gun keeps its pointer and uses it again
    // for the next burst.
    EXPECT_TRUE(shake->stopping);

    gun->Upgrade();
    base->SetTarget(&target);
    Step(kFrame);
    ASSERT_TRUE(gun->firing);
    // Reusing the one effect keeps repeated bursts from piling up shakes on the camera. The new
    // strength and frequency belong to level 2, so they must be written again at each start.
    EXPECT_EQ(gun->shake, shake);  // re-armed, not a second effect
    EXPECT_FALSE(shake->stopping);
    EXPECT_EQ(shake->amplitude, 1.5f);
    EXPECT_EQ(shake->frequency, 18.0f);
    // One frame's fade is 0.02 / 60, about 0.0003, well inside the tolerance.
    EXPECT_NEAR(gun->loopVolume, 0.4f, 0.001f);  // back at the start, one frame faded
    EXPECT_EQ(gun->loopChannel, LastChannel(recording, "primary_weapon_2"));
    EXPECT_GE(gun->loopChannel, 0);
    base->ClearTarget();
}

TEST_F(WeaponTest, OnlyTheCurrentBunkersGunShakesTheView) {
    // A second bunker that is not game->base, so its gun is not the player's.
    Base other(game);
    Weapon1* gun = static_cast<Weapon1*>(other.GetWeapon(Base::kPrimaryGun));
    const size_t effects = game->renderer.camera.effects.size();
    gun->StartFiring();
    EXPECT_EQ(gun->shake, nullptr);
    EXPECT_EQ(game->renderer.camera.effects.size(), effects);
    gun->StopFiring();  // no shake to stop: must be harmless
    EXPECT_FALSE(gun->firing);
}

// ---------------------------------------------------------------------------------------------
// Rockets, the EMP and the nuke

TEST_F(WeaponTest, RocketsGoAtTheTargetOrAlongTheTouchRay) {
    SoundCounter whoosh(recording, "fire_rocket");
    Weapon* launcher = base->GetWeapon(Base::kRocketLauncher);
    game->lastTapX = 100;
    game->lastTapY = 120;
    base->targetId = 0;
    // Taken before the first shot, so the counts below add up: two effects for each of the
    // bunker's own two rockets, and none for the third, fired by another bunker.
    const size_t effects = game->renderer.camera.effects.size();
    launcher->Fire();
    auto* rocket = dynamic_cast<Rocket*>(Last(game->scene->objects));
    ASSERT_NE(rocket, nullptr);
    Vector3 origin, direction;
    // No frame has run since the shot, so the camera still gives the ray the launcher used.
    // Without a target the rocket starts from that ray, lowered by 2, and not from the bunker.
    game->renderer.PickRay(100, 120, origin, direction);
    ExpectVector(rocket->start, origin + Vector3(0, -2, 0));
    ExpectVector(rocket->direction, direction);
    EXPECT_EQ(rocket->targetId, 0u);
    EXPECT_EQ(game->renderer.camera.effects.size(), effects + 2);
    EXPECT_EQ(whoosh.Take(), 1);

    Dummy target(game, Vector3(-400, 0, 900));
    base->targetId = target.id;
    launcher->Fire();
    rocket = dynamic_cast<Rocket*>(Last(game->scene->objects));
    ASSERT_NE(rocket, nullptr);
    const Vector3 start = base->position + Vector3(0, -2, 0);
    ExpectVector(rocket->start, start);
    // With a target the touch position no longer matters: both start and direction come from the
    // bunker and the target.
    ExpectVector(rocket->direction, DirectionTowards(start, target.position));
    EXPECT_EQ(rocket->targetId, target.id);
    EXPECT_EQ(rocket->ownerId, base->id);
    base->targetId = 0;

    // Another bunker's rocket flies the same, quietly.
    whoosh.Take();
    Base other(game);
    other.GetWeapon(Base::kRocketLauncher)->Fire();
    EXPECT_EQ(game->renderer.camera.effects.size(), effects + 4);
    EXPECT_EQ(whoosh.Take(), 0);
}

struct AreaCase {
    const char* what;
    int weapon;
    bool quickSpawn;
    // Expected for both the blast and the sphere drawn for it, so that what the player sees
    // matches what is hit. Quick spawning shortens it from 2000 to 1500.
    float reach;
    float damage;
    uint32_t colour;
    float lineWidth;
    int32_t maxRings;
    int32_t divisions;
    uint32_t flashColour;
    // How many effects the player's own blast adds; one from another carrier adds none.
    int cameraEffects;
    const char* sound;
};

TEST_F(WeaponTest, EmpAndNukeSpreadFromTheGroundUnderTheBunkerToTheSpawnDistance) {
    const AreaCase cases[] = {
        {"EMP", Base::kEmpGenerator, false, 2000, 0, 0xFFFFFF, 1, 1, 5, 0xFFFFFF, 1, "empmine"},
        {"EMP under quick spawning", Base::kEmpGenerator, true, 1500, 0, 0xFFFFFF, 1, 1, 5,
         0xFFFFFF, 1, "empmine"},
        {"nuke", Base::kNukeLauncher, false, 2000, 750, 0xF65215, 2, 0, 10, 0xC53D09, 3, "nuke"},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartQuiet();
        base = game->base;
        // Has to come before the shot, since the blast gets its reach when it is fired.
        game->SetQuickSpawn(c.quickSpawn);
        SoundCounter sound(recording, c.sound);
        const size_t effects = game->renderer.camera.effects.size();
        // A direct call, so the nuke goes off here although a new game gives the bunker none to
        // launch.
        base->GetWeapon(c.weapon)->Fire();

        auto* blast = dynamic_cast<Explosion*>(Last(game->scene->objects));
        ASSERT_NE(blast, nullptr);
        if (c.weapon == Base::kEmpGenerator) EXPECT_NE(dynamic_cast<EMP*>(blast), nullptr);
        else EXPECT_NE(dynamic_cast<NukeExplosion*>(blast), nullptr);
        // The bunker's height serves as z: (0, 30, 0) puts the centre at (0, 0, 30).
        ExpectVector(blast->position, Vector3(0, 0, 30), 0);
        EXPECT_EQ(blast->ownerId, base->id);
        EXPECT_EQ(blast->endRadius, c.reach);
        EXPECT_EQ(blast->duration, 2.0f);
        EXPECT_EQ(blast->damage, c.damage);

        // The drawn sphere is a separate object among the overlays. It has its own radius and
        // centre, so both are checked against those of the blast.
        auto* sphere = dynamic_cast<ExplosionSphere*>(Last(game->scene->overlays));
        ASSERT_NE(sphere, nullptr);
        ExpectVector(sphere->position, Vector3(0, 0, 30), 0);
        EXPECT_EQ(sphere->endRadius, c.reach);
        EXPECT_EQ(sphere->color, c.colour);
        EXPECT_EQ(sphere->lineWidth, c.lineWidth);
        EXPECT_EQ(sphere->maxRings, c.maxRings);
        EXPECT_EQ(sphere->divisions, c.divisions);

        EXPECT_EQ(game->screenFlash.colour, c.flashColour);
        EXPECT_EQ(game->renderer.camera.effects.size(), effects + size_t(c.cameraEffects));
        EXPECT_EQ(sound.Take(), 1);

        // Another carrier's blast: the same blast, without the player's feedback.
        Dummy carrier(game, Vector3(100, 30, 0));
        std::unique_ptr<Weapon> weapon;
        if (c.weapon == Base::kEmpGenerator) weapon.reset(new EMPGenerator(game, &carrier));
        else weapon.reset(new NukeLauncher(game, &carrier));
        weapon->Fire();
        blast = dynamic_cast<Explosion*>(Last(game->scene->objects));
        ASSERT_NE(blast, nullptr);
        ExpectVector(blast->position, Vector3(100, 0, 30), 0);
        // The same total as before this shot, so the second blast added no camera effect.
        EXPECT_EQ(game->renderer.camera.effects.size(), effects + size_t(c.cameraEffects));
        EXPECT_EQ(sound.Take(), 0);
    }
}

TEST_F(WeaponTest, TheNukeStartsEmptyAndClicks) {
    SoundCounter click(recording, "no_ammo");
    base->SetNukeTrigger(true);
    int clicks = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step(kFrame);
        // Summed frame by frame, because Take() clears its count each time.
        clicks += click.Take();
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Collect<NukeExplosion>(game->scene->objects).empty());
    base->SetNukeTrigger(false);
}

// ---------------------------------------------------------------------------------------------
// The enemies' weapons

struct GroundGunCase {
    const char* what;
    Weapon* (*make)(Game*, GameObject*);
    // Checks the shot's class through a function, as a table cannot hold a type to cast to.
    bool (*isShot)(const Projectile*);
    const char* sound;  // null: silent
};

TEST_F(WeaponTest, GroundGunsFireStraightAtTheTargetsFootOnlyWithATarget) {
    const GroundGunCase cases[] = {
        {"tank cannon", [](Game* g, GameObject* o) -> Weapon* { return new TankCannon(g, o); },
         [](const Projectile* p) { return dynamic_cast<const TankShell*>(p) != nullptr; },
         "tank_fire"},
        {"tank gun", [](Game* g, GameObject* o) -> Weapon* { return new TankGun(g, o); },
         [](const Projectile* p) { return dynamic_cast<const TankBullet*>(p) != nullptr; },
         nullptr},
        {"Nightjar cannon",
         [](Game* g, GameObject* o) -> Weapon* { return new NightjarCannon(g, o); },
         [](const Projectile* p) { return dynamic_cast<const NightjarShell*>(p) != nullptr; },
         nullptr},
    };
    SoundCounter tankFire(recording, "tank_fire");
    Dummy tank(game, Vector3(150, 0, 300), true);
    for (const GroundGunCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Weapon> gun(c.make(game, &tank));
        tank.targetId = 0;
        // Shots are appended, so an unchanged last object proves that nothing was fired.
        SceneObject* before = Last(game->scene->objects);
        gun->Fire();
        EXPECT_EQ(Last(game->scene->objects), before);  // nothing to shoot at

        tank.targetId = base->id;
        // Clears any sound from the attempt without a target, so the count below belongs to this
        // one shot.
        tankFire.Take();
        gun->Fire();
        auto* shot = dynamic_cast<Projectile*>(Last(game->scene->objects));
        ASSERT_NE(shot, nullptr);
        ASSERT_NE(shot, before);
        EXPECT_TRUE(c.isShot(shot));
        const Vector3 start = tank.position + Vector3(0, 2.3f, 0);
        ExpectVector(shot->start, start);
        // The aim point keeps the bunker's x and z but uses height 5, not the bunker's own 30, so
        // the line from a muzzle at 2.3 stays almost level.
        ExpectVector(shot->direction, DirectionTowards(start, Vector3(0, 5, 0)));
        EXPECT_FALSE(shot->homing);
        EXPECT_TRUE(shot->hostile);
        EXPECT_EQ(shot->ownerId, tank.id);
        EXPECT_EQ(tankFire.Take(), c.sound ? 1 : 0);
    }
}

TEST_F(WeaponTest, KestrelShellsScatterAroundTheTargetFromBelowTheDrone) {
    Dummy kestrel(game, Vector3(-200, 150, 600), true);
    kestrel.targetId = base->id;
    KestrelGun gun(game, &kestrel);
    const Vector3 start = kestrel.position + Vector3(0, -2.3f, 0);
    // Started at the opposite ends of the allowed range of -1 to 1, so that shots inside it
    // replace them.
    float lowestX = 1, highestX = -1;
    for (int shot = 0; shot < 40; ++shot) {
        gun.Fire();
        auto* shell = dynamic_cast<KestrelShell*>(Last(game->scene->objects));
        ASSERT_NE(shell, nullptr);
        ExpectVector(shell->start, start);
        EXPECT_FALSE(shell->homing);
        // Where the line of flight crosses the target's depth.
        const float t = (base->position.z - start.z) / shell->direction.z;
        // The flight line is followed until its z equals the bunker's: from z 600 to 0, t is -600
        // divided by the direction's z. What remains at that point is the scatter, at most 1
        // sideways and 1 up or down around height 5.
        const Vector3 aim = start + shell->direction * t;
        EXPECT_LE(std::fabs(aim.x - base->position.x), 1.0f + 1e-3f);
        EXPECT_LE(std::fabs(aim.y - 5.0f), 1.0f + 1e-3f);
        if (aim.x < lowestX) lowestX = aim.x;
        if (aim.x > highestX) highestX = aim.x;
    }
    EXPECT_GT(highestX - lowestX, 0.5f);  // scattered, not one line

    kestrel.targetId = 0;
    SceneObject* before = Last(game->scene->objects);
    gun.Fire();
    EXPECT_EQ(Last(game->scene->objects), before);
}

TEST_F(WeaponTest, BombsFallStraightDownFromAScatterUnderTheBomber) {
    Dummy bomber(game, Vector3(300, 400, 300), true);
    bomber.targetId = base->id;  // bombs ignore it
    CormorantBombLauncher rack(game, &bomber);
    // Forty drops sample the random start. It spreads 50 to either side in x and y, so a bomb may
    // begin above the bomber, but in z it lies only on the positive side, from 0 up to 50.
    for (int drop = 0; drop < 40; ++drop) {
        rack.Fire();
        auto* bomb = dynamic_cast<CormorantBomb*>(Last(game->scene->objects));
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->targetId, 0u);
        // Compared exactly: the direction is a fixed vector and is not worked out from any target.
        ExpectVector(bomb->direction, Vector3(0, -1, 0), 0);
        const Vector3 offset = bomb->start - bomber.position;
        EXPECT_GE(offset.x, -50.0f);
        EXPECT_LT(offset.x, 50.0f);
        EXPECT_GE(offset.y, -50.0f);
        EXPECT_LT(offset.y, 50.0f);
        EXPECT_GE(offset.z, 0.0f);
        EXPECT_LT(offset.z, 50.0f);
    }
}

}  // namespace
