// Ground units on a small, quiet battlefield (no wave script: only what a test places): driving
// in and stopping, the tanks' engage and evade cycles, the Mark II's paired shells, the
// Nightjar's cloak, the EMP's freeze, contact charges, rewards and recycling, the kill counters
// with their achievements, steering and avoidance.
#include "battlefield/enemies.h"

#include "battlefield/bunker.h"
#include "battlefield/explosions.h"
#include "battlefield/flying_units.h"
#include "battlefield/projectiles.h"
#include "battlefield/weapons.h"
#include "engine/camera.h"
#include "engine/renderer.h"
#include "game/game.h"
#include "tests/unit/game_fixture.h"
#include "tests/unit/gl_recorder.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The fixed clock's steps are whole milliseconds, 16 or 17.
constexpr float kLongestFrame = 0.017f;

// Turn from one heading to another the shorter way, in (-180, 180].
float HeadingDifference(float from, float to) {
    float d = fmodf(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

class EnemyTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartField(Game::kModeOnslaught);
    }

    // A fresh battlefield without its wave script and without mining, so that every enemy
    // and every resource is the test's own; damage is dealt unscaled.
    void StartField(int mode) {
        StartQuiet(mode);
        game->difficulty = 2;
        game->base->miningRate = 0;
        Frame();  // the camera rides the turret from here on
    }

    // The primary gun never fires, so that selecting a target does not shoot at it.
    void SilenceBunkerGun() { game->base->GetWeapon(Base::kPrimaryGun)->intervalMs = 1e12f; }

    float BunkerHealth() const { return game->base->shield + game->base->integrity; }
};

// ---------------------------------------------------------------------------------------------
// Driving in, stopping and firing

TEST_F(EnemyTest, UnitsWithoutATargetNeitherTurnMoveNorFire) {
    for (const char* className : kEnemyClassNames) {
        Enemy* unit = game->CreateEnemy(className, nullptr);
        ASSERT_NE(unit, nullptr) << className;
        game->scene->AddObject(unit, 300, 10, 200);
        EXPECT_EQ(unit->targetId, 0u);
        Step(1.0f);
        EXPECT_EQ(unit->position.x, 300) << className;
        EXPECT_EQ(unit->position.y, 10) << className;
        EXPECT_EQ(unit->position.z, 200) << className;
        EXPECT_EQ(unit->turner.GetAngle(), 0) << className;
        EXPECT_EQ(unit->targetDistance, 999999.0f) << className;
        if (auto* tank = dynamic_cast<Tank*>(unit)) {
            EXPECT_FALSE(tank->engaging) << className;
            for (Weapon* weapon : tank->weapons) EXPECT_FALSE(weapon->firing) << className;
        }
    }
}

TEST_F(EnemyTest, TalwarDrivesInAtItsSpeedAndStopsAtItsStopDistance) {
    Tank* tank = PlaceAs<Tank>("Tank", {0, 0, 2200});
    tank->SetSpawnFacing(0);
    EXPECT_GE(tank->stopDistance, 200.0f);
    EXPECT_LE(tank->stopDistance, 400.0f);

    const float z0 = tank->position.z, t0 = game->playTime;
    Step(1.0f);
    EXPECT_NEAR((z0 - tank->position.z) / (game->playTime - t0), 125.0f, 1.0f);

    ASSERT_GT(StepUntil([&] { return tank->engaging; }, 30.0f), 0);
    // It stops at the first frame inside its stop distance.
    EXPECT_LE(tank->targetDistance, tank->stopDistance);
    EXPECT_GT(tank->targetDistance, tank->stopDistance - 125.0f * kLongestFrame);
    EXPECT_EQ(tank->moveSpeed, 0);
    EXPECT_TRUE(tank->weapons[0]->firing);

    const Vector3 stopped = tank->position;
    Step(2.0f);
    EXPECT_EQ(tank->position.x, stopped.x);
    EXPECT_EQ(tank->position.z, stopped.z);
}

TEST_F(EnemyTest, AnEngagingTanksTurretSwingsOntoTheBunkerAheadOfItsHull) {
    // Close in, facing -x, with the bunker towards -z: it engages at once and turns.
    Tank* tank = PlaceAs<Tank>("Tank", {0, 0, 150});
    tank->SetSpawnFacing(1);
    Frame();
    ASSERT_TRUE(tank->engaging);
    // Where the hull was steered once as it stopped: towards the bunker.
    const float bearing = tank->turner.target;
    EXPECT_NEAR(HeadingDifference(180.0f, bearing), 0, 15.0f);
    Step(0.5f);
    const float hull = tank->turner.GetAngle();
    const float gun = hull + tank->turretTurner.GetAngle();
    EXPECT_LT(std::fabs(HeadingDifference(bearing, gun)),
              std::fabs(HeadingDifference(bearing, hull)) - 20.0f);
    Step(3.0f);
    EXPECT_NEAR(HeadingDifference(bearing, tank->turner.GetAngle()), 0, 1.0f);
    EXPECT_NEAR(HeadingDifference(0, tank->turretTurner.GetAngle()), 0, 1.0f);
}

TEST_F(EnemyTest, MarkIIFiresTwoShellsTogetherEveryThreeSecondsAndABulletEveryHalfSecond) {
    HeavyTank* tank = PlaceAs<HeavyTank>("HeavyTank", {0, 0, 390});
    ASSERT_EQ(tank->weapons.size(), 3u);
    std::vector<float> shellTimes, bulletTimes;
    // The earliest evasion comes 7 seconds after it engages.
    while (game->playTime < 6.9f) {
        const uint32_t firstNew = GameObject::nextObjectId;
        Frame();
        const int shells = CountNew<TankShell>(firstNew);
        const int bullets = CountNew<TankBullet>(firstNew);
        if (shells > 0) {
            EXPECT_EQ(shells, 2) << "at " << game->playTime;
            shellTimes.push_back(game->playTime);
        }
        if (bullets > 0) {
            EXPECT_EQ(bullets, 1) << "at " << game->playTime;
            bulletTimes.push_back(game->playTime);
        }
    }
    EXPECT_TRUE(tank->engaging);
    ASSERT_GE(shellTimes.size(), 2u);
    ASSERT_GE(bulletTimes.size(), 12u);
    for (size_t i = 1; i < shellTimes.size(); ++i) {
        EXPECT_NEAR(shellTimes[i] - shellTimes[i - 1], 3.0f, kLongestFrame);
    }
    for (size_t i = 1; i < bulletTimes.size(); ++i) {
        EXPECT_NEAR(bulletTimes[i] - bulletTimes[i - 1], 0.5f, kLongestFrame);
    }
}

// ---------------------------------------------------------------------------------------------
// Engage and evade

struct EvasionCase {
    const char* className;
    bool periodic;
    float interval;
    float engageMin, engageMax;
    float cruiseSpeed;
};

class TankEvasionTest : public EnemyTest, public testing::WithParamInterface<EvasionCase> {};

TEST_P(TankEvasionTest, EngagedTanksEvadeAtTheirIntervalAndComeBackToEngage) {
    const EvasionCase& c = GetParam();
    Tank* tank = PlaceAs<Tank>(c.className, {0, 0, 250});
    ASSERT_GT(StepUntil([&] { return tank->engaging; }, 5.0f), 0);
    const float engagedAt = game->playTime;

    if (!c.periodic) {
        EXPECT_LT(StepUntil([&] { return !tank->engaging; }, 25.0f), 0);
        EXPECT_EQ(tank->nextEvadeTime, -1.0f);
        return;
    }
    EXPECT_GE(tank->nextEvadeTime - engagedAt, c.interval);
    EXPECT_LT(tank->nextEvadeTime - engagedAt, 2 * c.interval);

    float headingBefore = tank->turner.GetAngle();
    const float untilEvasion = StepUntil(
        [&] {
            if (tank->evading) return true;
            headingBefore = tank->turner.GetAngle();
            return false;
        },
        2 * c.interval + 1.0f);
    ASSERT_GT(untilEvasion, 0);
    EXPECT_GE(untilEvasion, c.interval - kLongestFrame);
    // Weapons silent, driving off at cruise speed, turned 45 to 85 degrees either way.
    EXPECT_FALSE(tank->engaging);
    for (Weapon* weapon : tank->weapons) EXPECT_FALSE(weapon->firing);
    EXPECT_EQ(tank->moveSpeed, c.cruiseSpeed);
    EXPECT_EQ(tank->nextEvadeTime, -1.0f);
    const float turn = std::fabs(HeadingDifference(headingBefore, tank->turner.target));
    EXPECT_GE(turn, 45.0f - 1.0f);
    EXPECT_LE(turn, 85.0f + 1.0f);
    const float length = tank->evadeEndTime - game->playTime;
    EXPECT_GE(length, 3.0f - kLongestFrame);
    EXPECT_LE(length, 6.0f);

    // No steering while it evades: the heading goes only where the evasion sent it.
    const float evasionTarget = tank->turner.target;
    ASSERT_GT(StepUntil([&] { return !tank->evading; }, 7.0f), 0);
    EXPECT_NEAR(HeadingDifference(evasionTarget, tank->turner.GetAngle()), 0, 0.01f);
    EXPECT_EQ(tank->evadeEndTime, -1.0f);
    EXPECT_GE(tank->stopDistance, c.engageMin);
    EXPECT_LE(tank->stopDistance, c.engageMax);

    ASSERT_GT(StepUntil([&] { return tank->engaging; }, 30.0f), 0);
    EXPECT_EQ(tank->moveSpeed, 0);
    for (Weapon* weapon : tank->weapons) EXPECT_TRUE(weapon->firing);
    EXPECT_LE(tank->targetDistance, tank->stopDistance);
}

INSTANTIATE_TEST_SUITE_P(
    Tanks, TankEvasionTest,
    testing::Values(EvasionCase{"Tank", false, 5, 200, 400, 125},
                    EvasionCase{"HeavyTank", true, 7, 400, 600, 100},
                    EvasionCase{"Nightjar", true, 5, 300, 700, 150}),
    [](const testing::TestParamInfo<EvasionCase>& info) { return info.param.className; });

TEST_F(EnemyTest, OnlyTheNightjarEvadesATenthOfASecondAfterAHitWhileEngaging) {
    StealthTank* nightjar = PlaceAs<StealthTank>("Nightjar", {-60, 0, 250});
    Tank* talwar = PlaceAs<Tank>("Tank", {60, 0, 150});
    Frame();
    ASSERT_TRUE(nightjar->engaging);
    ASSERT_TRUE(talwar->engaging);

    const float hitAt = game->playTime;
    nightjar->TakeDamage(1);
    talwar->TakeDamage(1);
    EXPECT_FLOAT_EQ(nightjar->nextEvadeTime, hitAt + 0.1f);
    EXPECT_EQ(talwar->nextEvadeTime, -1.0f);
    ASSERT_GT(StepUntil([&] { return nightjar->evading; }, 1.0f), 0);
    EXPECT_NEAR(game->playTime - hitAt, 0.1f, kLongestFrame);
    EXPECT_TRUE(talwar->engaging);

    // A hit while it is not engaging plans nothing.
    nightjar->TakeDamage(1);
    EXPECT_EQ(nightjar->nextEvadeTime, -1.0f);
}

// ---------------------------------------------------------------------------------------------
// The Nightjar's cloak

class NightjarRevealTest : public EnemyTest, public testing::WithParamInterface<int> {};

TEST_P(NightjarRevealTest, AHitRevealsItAndCloakingAgainDropsTheBunkersLockOnce) {
    const int difficulty = GetParam();
    const float revealSeconds[] = {3.0f, 2.0f, 1.0f};
    game->difficulty = difficulty;
    SilenceBunkerGun();
    // Far enough out to be still driving in (not engaging, so a hit plans no evasion), and
    // in the turret's view, so that the bunker keeps it selected.
    StealthTank* nightjar = PlaceAs<StealthTank>("Nightjar", {0, 0, 1800});
    nightjar->SetSpawnFacing(0);
    Frame();
    game->base->SetTarget(nightjar);
    EXPECT_EQ(nightjar->GetRadarStealth(), StealthTank::kCloakedStealth);

    nightjar->TakeDamage(1);
    EXPECT_FLOAT_EQ(nightjar->revealTimer, revealSeconds[difficulty]);
    EXPECT_EQ(nightjar->GetRadarStealth(), 0);
    Step(0.5f);
    // A second hit while revealed does not lengthen the reveal.
    const float left = nightjar->revealTimer;
    nightjar->TakeDamage(1);
    EXPECT_EQ(nightjar->revealTimer, left);

    bool heldUntilCloaked = true;
    const float cloakedAfter = StepUntil(
        [&] {
            if (nightjar->revealTimer > 0) {
                heldUntilCloaked = heldUntilCloaked && game->base->targetId == nightjar->id;
                return false;
            }
            return true;
        },
        4.0f);
    ASSERT_GT(cloakedAfter, 0);
    EXPECT_NEAR(cloakedAfter + 0.5f, revealSeconds[difficulty], 2 * kLongestFrame);
    EXPECT_TRUE(heldUntilCloaked);
    EXPECT_EQ(game->base->targetId, 0u);
    EXPECT_FALSE(game->base->GetWeapon(Base::kPrimaryGun)->firing);
    EXPECT_EQ(nightjar->GetRadarStealth(), StealthTank::kCloakedStealth);

    // Selected again while cloaked: the lock is lost only at the moment the cloak returns.
    game->base->SetTarget(nightjar);
    Step(1.0f);
    EXPECT_EQ(game->base->targetId, nightjar->id);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, NightjarRevealTest, testing::Values(0, 1, 2));

TEST_F(EnemyTest, ACloakedNightjarIsDrawnOnlyWhenStunnedOrInTheViewerAndFlickersWhenRevealed) {
    StealthTank* nightjar = PlaceAs<StealthTank>("Nightjar", {0, 0, 300});
    Frame();
    // Frames out of 200 in which it draws anything.
    auto framesDrawn = [&] {
        int drawn = 0;
        for (int i = 0; i < 200; ++i) {
            glrec::Reset();
            nightjar->Draw(game->renderer);
            if (!glrec::Get().draws.empty()) ++drawn;
        }
        glrec::SetRecording(false);
        return drawn;
    };

    EXPECT_EQ(framesDrawn(), 0);
    nightjar->revealTimer = 1.0f;
    const int flickered = framesDrawn();
    EXPECT_GT(flickered, 60);
    EXPECT_LT(flickered, 140);
    nightjar->stunTimer = 5.0f;  // stunned while revealed: steady
    EXPECT_EQ(framesDrawn(), 200);
    EXPECT_EQ(nightjar->GetRadarStealth(), 0);
    nightjar->revealTimer = -1.0f;
    EXPECT_EQ(framesDrawn(), 200);
    EXPECT_EQ(nightjar->GetRadarStealth(), 0);
    nightjar->stunTimer = -1.0f;
    nightjar->SetInViewer(true);
    EXPECT_EQ(framesDrawn(), 200);
    nightjar->SetInViewer(false);
    game->difficulty = 0;
    EXPECT_EQ(framesDrawn(), 200);
}

TEST_F(EnemyTest, TheNightjarsDescriptionSpeaksOfTheNakedEyeAboveTheEasiestDifficulty) {
    game->difficulty = 0;
    const std::string easy = PlaceAs<StealthTank>("Nightjar", {0, 0, 3000})->GetDescription();
    game->difficulty = 1;
    const std::string hard = PlaceAs<StealthTank>("Nightjar", {0, 0, 3000})->GetDescription();
    EXPECT_EQ(easy.find("naked eye"), std::string::npos);
    EXPECT_EQ(hard, std::string(StealthTank::kDescriptionStart) + StealthTank::kDescriptionEye +
                        StealthTank::kDescriptionEnd);
}

// ---------------------------------------------------------------------------------------------
// The EMP's freeze

TEST_F(EnemyTest, AStunnedTankNeitherMovesTurnsNorFiresAndIsTintedGrey) {
    HeavyTank* engaged = PlaceAs<HeavyTank>("HeavyTank", {-100, 0, 380});
    Tank* driving = PlaceAs<Tank>("Tank", {600, 0, 1500});
    Frame();
    ASSERT_TRUE(engaged->engaging);
    ASSERT_FALSE(driving->engaging);

    // Colours as drawn, near enough that no fog changes them.
    auto drawnColour = [&] {
        glrec::Reset();
        engaged->Draw(game->renderer);
        glrec::SetRecording(false);
        const auto& draws = glrec::Get().draws;
        return draws.empty() ? -1.0f : draws.front().colour[0];
    };
    const float plain = drawnColour();
    ASSERT_GE(plain, 0);

    engaged->Stun();
    driving->Stun();
    EXPECT_GE(driving->stunTimer, 12.0f);
    EXPECT_LE(driving->stunTimer, 18.0f);
    const Vector3 at = driving->position;
    const float heading = driving->turner.GetAngle();
    const float lastShot = engaged->weapons.back()->lastFireTime;
    Step(5.0f);
    EXPECT_EQ(driving->position.x, at.x);
    EXPECT_EQ(driving->position.z, at.z);
    EXPECT_EQ(driving->turner.GetAngle(), heading);
    for (Weapon* weapon : engaged->weapons) EXPECT_LE(weapon->lastFireTime, lastShot);
    // The trigger stays held, so the guns fire again once the stun is over.
    for (Weapon* weapon : engaged->weapons) EXPECT_TRUE(weapon->firing);

    const float grey = float(0x44) / 255.0f;
    EXPECT_NEAR(drawnColour(), plain + (grey - plain) * 0.75f, 1.5f / 255.0f);
    engaged->stunTimer = 0.5f;  // the tint fades over the stun's last second
    EXPECT_NEAR(drawnColour(), plain + (grey - plain) * 0.375f, 1.5f / 255.0f);

    engaged->stunTimer = 0.01f;
    driving->stunTimer = 0.01f;
    Step(0.6f);
    EXPECT_GT(engaged->weapons.back()->lastFireTime, lastShot);
    EXPECT_NE(driving->position.z, at.z);
    EXPECT_EQ(drawnColour(), plain);
}

// ---------------------------------------------------------------------------------------------
// Contact charges, kills and rewards

struct ContactCase {
    const char* className;
    Vector3 at;  // touching the bunker
    int difficulty;
    float bunkerLoss;  // after the bunker's own scaling
};

class ContactTest : public EnemyTest, public testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTest, AChargeTouchingTheBunkerDetonatesWithoutReward) {
    const ContactCase& c = GetParam();
    game->difficulty = c.difficulty;
    Enemy* charge = Place(c.className, c.at);
    ASSERT_NE(charge, nullptr);
    const uint32_t chargeId = charge->id;
    const float health = BunkerHealth(), score = game->score, resources = game->base->resources;
    const size_t effects = game->renderer.camera.effects.size();
    const int32_t droidKills = ThermalDroid::killCount;

    Frame();
    EXPECT_TRUE(charge->IsDeadOrDying());
    EXPECT_EQ(charge->moveSpeed, 0);
    EXPECT_NEAR(health - BunkerHealth(), c.bunkerLoss, 1e-3f);
    EXPECT_EQ(game->score, score);
    EXPECT_EQ(game->base->resources, resources);
    EXPECT_EQ(ThermalDroid::killCount, droidKills);
    EXPECT_EQ(game->renderer.camera.effects.size(), effects + 2);

    // Gone once its quarter-second death delay has run, and it detonated only once.
    const float afterHit = BunkerHealth();
    Step(0.3f);
    EXPECT_EQ(game->FindObject(chargeId), nullptr);
    EXPECT_GE(BunkerHealth(), afterHit);
}

INSTANTIATE_TEST_SUITE_P(
    Charges, ContactTest,
    testing::Values(ContactCase{"ThermalDroid", {0, 0, 20}, 2, 12.0f},
                    ContactCase{"ThermalDroid", {0, 0, 20}, 1, 9.6f},
                    ContactCase{"ThermalDroid", {0, 0, 20}, 0, 6.0f},
                    ContactCase{"ThermalDart", {0, 30, 30}, 2, 20.0f},
                    ContactCase{"ThermalDart", {0, 30, 30}, 1, 16.0f},
                    ContactCase{"ThermalDart", {0, 30, 30}, 0, 10.0f}),
    [](const testing::TestParamInfo<ContactCase>& info) {
        return std::string(info.param.className) + "AtDifficulty" +
               std::to_string(info.param.difficulty);
    });

TEST_F(EnemyTest, ADartFlashesTheScreenInItsColourButADroidDoesNot) {
    Place("ThermalDroid", {0, 0, 20});
    Frame();
    EXPECT_TRUE(game->screenFlash.finished);
    const uint32_t dartColour = Place("ThermalDart", {0, 30, 30})->GetColor();
    Frame();
    // The droid's hit flashed the shield a frame before: the dart's flash begins once the
    // flashes' gap is over.
    EXPECT_GT(StepUntil([&] { return !game->screenFlash.finished; }, FlashPacer::kMinGap), -1.0f);
    EXPECT_FALSE(game->screenFlash.finished);
    EXPECT_EQ(game->screenFlash.colour, dartColour);
}

struct KillCase {
    const char* className;
    float reward;
    bool fullGlow;       // aircraft glow full size, ground units half
    float glowDivisor;   // the glow starts at the radius over this
    float glowDuration;  // seconds, of which the glow lasts 0.7
};

class KillTest : public EnemyTest, public testing::WithParamInterface<KillCase> {
protected:
    // Kills a fresh unit of the case's class with one overwhelming hit (twice: the second
    // lands on a dying unit), optionally as a nuke's; the score and resources it brought.
    void Kill(bool nuked, float& scoreGained, float& resourcesGained) {
        Enemy* unit = Place(GetParam().className, {0, 0, 1500});
        const float score = game->score, resources = game->base->resources;
        unit->nukedThisFrame = nuked;
        unit->TakeDamage(1e7f);
        unit->TakeDamage(1e7f);
        EXPECT_TRUE(unit->IsDeadOrDying());
        scoreGained = game->score - score;
        resourcesGained = game->base->resources - resources;
    }
};

TEST_P(KillTest, APlayersKillScoresItsRewardAndRecyclesItUnlessNukedInOnslaught) {
    const float reward = GetParam().reward;
    const float recycled = reward * game->base->recyclingRate;
    float score = 0, resources = 0;
    Kill(false, score, resources);
    EXPECT_FLOAT_EQ(score, reward);
    EXPECT_NEAR(resources, recycled, 1e-3f);
    Kill(true, score, resources);
    EXPECT_FLOAT_EQ(score, reward);
    EXPECT_EQ(resources, 0);

    StartField(Game::kModeCampaign);
    Kill(true, score, resources);
    EXPECT_EQ(score, 0);
    EXPECT_NEAR(resources, recycled, 1e-3f);
}

TEST_P(KillTest, AKillLeavesAGlowInTheUnitsColourSizedByItsClass) {
    const KillCase& c = GetParam();
    Enemy* unit = Place(c.className, {0, 0, 1500});
    const size_t overlays = game->scene->overlays.Size();
    unit->Destroy(false);
    ASSERT_EQ(game->scene->overlays.Size(), overlays + 1);
    const ExplosionGlow* glow = nullptr;
    for (SceneObject* o : game->scene->overlays) glow = dynamic_cast<const ExplosionGlow*>(o);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->fullSize, c.fullGlow);
    EXPECT_FLOAT_EQ(glow->startSize, unit->GetRadius() / c.glowDivisor);
    EXPECT_FLOAT_EQ(glow->endSize, 2 * glow->startSize);
    EXPECT_NEAR(glow->lifetime, 0.7f * c.glowDuration, 1e-5f);
    EXPECT_EQ(glow->colour, unit->GetColor());
}

INSTANTIATE_TEST_SUITE_P(
    Classes, KillTest,
    testing::Values(KillCase{"Tank", 50, false, 50, 1.0f},
                    KillCase{"HeavyTank", 150, false, 50, 2.0f},
                    KillCase{"Nightjar", 100, false, 50, 1.0f},
                    KillCase{"ThermalDroid", 20, false, 20, 1.0f},
                    KillCase{"Kestrel", 75, true, 50, 1.5f},
                    KillCase{"ThermalDart", 30, true, 50, 1.0f},
                    KillCase{"Cormorant", 1000, true, 50, 5.0f}),
    [](const testing::TestParamInfo<KillCase>& info) { return info.param.className; });

TEST_F(EnemyTest, AKillStopsTheUnitGlowsExplodesAndLeavesAfterAQuarterSecond) {
    Tank* tank = PlaceAs<Tank>("Tank", {0, 0, 1500});
    Frame();
    const uint32_t tankId = tank->id;
    const size_t overlays = game->scene->overlays.Size();
    const int explosions = recording->SoundCount("enemy_explode");

    tank->TakeDamage(1e6f);
    EXPECT_EQ(tank->moveSpeed, 0);
    EXPECT_EQ(game->scene->overlays.Size(), overlays + 1);
    EXPECT_EQ(recording->SoundCount("enemy_explode"), explosions + 1);
    EXPECT_TRUE(Mix_Playing(recording->sounds.back().channel));
    Step(0.2f);
    EXPECT_NE(game->FindObject(tankId), nullptr);
    Step(0.1f);
    EXPECT_EQ(game->FindObject(tankId), nullptr);
}

// The per-game kill counters and the achievements they unlock.
class KillCounterTest : public EnemyTest {
protected:
    void Kill(const char* className, bool byPlayer) {
        Enemy* unit = Place(className, {0, 0, 1500});
        if (byPlayer) unit->TakeDamage(1e7f);
        else unit->Destroy(false);
    }
};

struct CounterCase {
    std::vector<const char*> classes;  // killed in turn
    int32_t* counter;
    int32_t needed;
    const char* achievement;
};

TEST_F(KillCounterTest, TheExactKillUnlocksEachClassAchievementOncePerGame) {
    const CounterCase cases[] = {
        {{"Tank", "HeavyTank", "Nightjar"}, &Tank::killCount, 20, "tankbuster"},
        {{"ThermalDroid"}, &ThermalDroid::killCount, 40, "therminator"},
        {{"Cormorant"}, &Cormorant::killCount, 1, "jackal"},
    };
    for (const CounterCase& c : cases) {
        StartField(Game::kModeOnslaught);
        recording->achievements.clear();
        EXPECT_EQ(*c.counter, 0) << c.achievement;
        // Units destroyed otherwise than by the player do not count.
        for (const char* className : c.classes) Kill(className, false);
        EXPECT_EQ(*c.counter, 0) << c.achievement;
        for (int32_t n = 1; n <= c.needed + 1; ++n) {
            Kill(c.classes[size_t(n) % c.classes.size()], true);
            EXPECT_EQ(*c.counter, n) << c.achievement;
            EXPECT_EQ(recording->AchievementCount(c.achievement), n >= c.needed ? 1 : 0)
                << c.achievement << " after " << n;
        }
        for (const CounterCase& other : cases) {
            if (&other == &c) continue;
            EXPECT_EQ(recording->AchievementCount(other.achievement), 0) << c.achievement;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Steering and avoidance

TEST_F(EnemyTest, QuickSpawnFacingPointsEachSideAtTheBunker) {
    const Vector3 offsets[] = {{0, 0, 1500}, {1500, 0, 0}, {0, 0, -1500}, {-1500, 0, 0}};
    for (int side = 0; side < 4; ++side) {
        Enemy* unit = Place("Tank", game->base->position + offsets[side]);
        unit->position.y = 0;
        unit->SetSpawnFacing(side);
        EXPECT_TRUE(unit->turner.IsIdle());
        const Vector3 toBunker = DirectionTowards(unit->position, {0, 0, 0});
        EXPECT_NEAR(Dot(unit->GetFacing(), toBunker), 1.0f, 1e-5f) << "side " << side;
    }
}

TEST_F(EnemyTest, AUnitTurnsTheShorterWayAtItsTurnSpeedUntilItFacesTheBunker) {
    // Heading 0 (away to +z), bunker behind and to the left: the shorter way is downwards.
    Tank* tank = PlaceAs<Tank>("Tank", {1200, 0, 1200});
    Frame();
    EXPECT_NEAR(HeadingDifference(0, tank->turner.target), -135.0f, 1.0f);
    const float before = tank->turner.GetAngle(), t0 = game->playTime;
    Step(1.0f);
    EXPECT_NEAR(HeadingDifference(before, tank->turner.GetAngle()),
                -50.0f * (game->playTime - t0), 0.01f);
    Step(3.0f);
    const Vector3 toBunker = DirectionTowards(tank->position, game->base->position);
    EXPECT_GT(Dot(tank->GetFacing(), toBunker), 0.999f);
}

TEST_F(EnemyTest, OnlyLargerNeighboursPushAUnitAsideAndTheSameSpotPushesNowhere) {
    Tank* left = PlaceAs<Tank>("Tank", {-20, 0, 1500});
    Tank* right = PlaceAs<Tank>("Tank", {20, 0, 1500});
    // Far enough apart that the three groups never see one another.
    Enemy* droid = Place("ThermalDroid", {3000, 0, 1500});
    Tank* besideDroid = PlaceAs<Tank>("Tank", {3000, 0, 1530});
    Tank* twinA = PlaceAs<Tank>("Tank", {-3000, 0, 1500});
    Tank* twinB = PlaceAs<Tank>("Tank", {-3000, 0, 1500});
    ASSERT_GT(left->GetRadius(), 10.0f);
    ASSERT_LE(droid->GetRadius(), 10.0f);
    Frame();

    // One neighbour of the same size 40 away: ((R - 40) / 40) x 40 / R along x. (The right
    // one thinks after the left one has moved on a little.)
    const float reach = 10.0f * left->GetRadius();
    EXPECT_NEAR(left->avoidance.x, -(reach - 40.0f) / reach, 1e-4f);
    EXPECT_NEAR(right->avoidance.x, (reach - 40.0f) / reach, 1e-2f);
    EXPECT_EQ(left->avoidance.y, 0);
    EXPECT_EQ(left->avoidance.z, 0);
    // Each bends its course away from the other: the left one further towards -x.
    EXPECT_GT(HeadingDifference(180.0f, left->turner.target), 10.0f);
    EXPECT_LT(HeadingDifference(180.0f, right->turner.target), -10.0f);

    // The droid is too small to be avoided; and on the very same spot there is no way out
    // (the second twin thinks once the first has moved off, and is pushed straight away).
    EXPECT_EQ(besideDroid->avoidance.x, 0);
    EXPECT_EQ(besideDroid->avoidance.z, 0);
    EXPECT_EQ(twinA->avoidance.x, 0);
    EXPECT_EQ(twinA->avoidance.z, 0);
    EXPECT_FALSE(std::isnan(twinA->turner.target));
    EXPECT_NEAR(twinB->avoidance.Length(), 1.0f, 0.02f);
    EXPECT_FALSE(std::isnan(twinB->turner.target));
}

TEST_F(EnemyTest, ADroidAvoidsOthersOnlyWhileFarFromItsTarget) {
    struct Case {
        float targetDistance;
        float weight;
    };
    const Case cases[] = {{3000, 1.0f}, {2000, 1.0f}, {1500, 0.5f}, {1000, 0}, {300, 0}};
    auto* droid = dynamic_cast<ThermalDroid*>(Place("ThermalDroid", {0, 0, 2500}));
    ASSERT_NE(droid, nullptr);
    for (const Case& c : cases) {
        droid->targetDistance = c.targetDistance;
        EXPECT_FLOAT_EQ(droid->GetAvoidanceWeight(), c.weight) << c.targetDistance;
    }
}
