// The game-object base: ids, the timed death and its update order, damage scaled by difficulty,
// the EMP stun's immunities, and the registry entry an object leaves behind.
#include "battlefield/enemies.h"
#include "battlefield/objects.h"
#include "game/game.h"
#include "game_fixture.h"
#include "waves/wave_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A plain object whose class-level answers a test can choose, and which dies as enemies do:
// a short countdown after Destroy.
class Probe : public GameObject {
public:
    explicit Probe(Game* game_) : GameObject(game_) {}
    bool IsDamageable() const override { return damageable; }
    bool IsAirborne() const override { return airborne; }
    bool LingersAfterDeath() const override { return lingers; }
    void Destroy(bool byPlayer) override {
        ++destroyCount;
        destroyedByPlayer = byPlayer;
        SetLifetime(0.25f);
    }

    bool damageable = true;
    bool airborne = false;
    bool lingers = false;
    int destroyCount = 0;
    bool destroyedByPlayer = false;
};

using ObjectsTest = GameFixture;

TEST_F(ObjectsTest, IdsRiseAndAreNeverIssuedTwice) {
    std::vector<uint32_t> ids;
    auto first = std::make_unique<Probe>(game);
    ids.push_back(first->id);
    first.reset();  // a deleted object's id must not come back
    for (int i = 0; i < 3; ++i) ids.push_back(Probe(game).id);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], 0u);
        if (i > 0) {
            EXPECT_GT(ids[i], ids[i - 1]);
        }
    }
}

TEST_F(ObjectsTest, TimedDeathKeepsTheFirstLifetimeAndEndsBelowZero) {
    Probe probe(game);
    EXPECT_FALSE(probe.IsDeadOrDying());
    EXPECT_EQ(probe.GetLifeFraction(), 0);

    probe.SetLifetime(0.5f);
    probe.SetLifetime(3.0f);  // a countdown already runs: ignored
    EXPECT_EQ(probe.lifetimeTotal, 0.5f);
    EXPECT_TRUE(probe.IsDeadOrDying());

    EXPECT_FALSE(probe.Update(0.25f));
    EXPECT_FLOAT_EQ(probe.lifeFraction, 0.5f);
    EXPECT_FLOAT_EQ(probe.GetLifeFraction(), 0.5f);
    EXPECT_FALSE(probe.dead);
    // Reaching exactly 0 is not yet below it.
    EXPECT_FALSE(probe.Update(0.25f));
    EXPECT_FALSE(probe.dead);
    EXPECT_TRUE(probe.Update(0.01f));
    EXPECT_TRUE(probe.dead);
    EXPECT_FLOAT_EQ(probe.age, 0.51f);
}

TEST_F(ObjectsTest, OnlyAKeptObjectClearsItsNukeMark) {
    Probe kept(game);
    kept.nukedThisFrame = true;
    EXPECT_FALSE(kept.Update(0.1f));
    EXPECT_FALSE(kept.nukedThisFrame);

    // The bunker lingers: dead, it still stays and its update goes on clearing the mark.
    Probe lingering(game);
    lingering.lingers = true;
    lingering.dead = true;
    lingering.nukedThisFrame = true;
    EXPECT_FALSE(lingering.Update(0.1f));
    EXPECT_FALSE(lingering.nukedThisFrame);

    Probe removed(game);
    removed.dead = true;
    removed.nukedThisFrame = true;
    EXPECT_TRUE(removed.Update(0.1f));
    EXPECT_TRUE(removed.nukedThisFrame);
}

TEST_F(ObjectsTest, ZeroLifetimeDiesOnTheNextUpdateWithoutDividingByZero) {
    Probe probe(game);
    probe.SetLifetime(0);
    EXPECT_TRUE(probe.IsDeadOrDying());
    EXPECT_EQ(probe.GetLifeFraction(), 0);
    EXPECT_TRUE(probe.Update(1.0f / 60));
    EXPECT_EQ(probe.lifeFraction, 0);
}

struct DamageCase {
    int32_t difficulty;
    float hit;
    float healthAfter;
};

TEST_F(ObjectsTest, EnemiesTakeMoreDamageOnTheEasierSettings) {
    const DamageCase cases[] = {
        {0, 25, 50},  // doubled
        {1, 25, 65},  // x 1.4
        {2, 25, 75},  // as dealt
        {7, 25, 75},  // anything else counts as the default
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        game->difficulty = c.difficulty;
        Probe probe(game);
        probe.health = 100;
        probe.TakeDamage(c.hit);
        EXPECT_FLOAT_EQ(probe.health, c.healthAfter);
        EXPECT_EQ(probe.destroyCount, 0);
    }
}

TEST_F(ObjectsTest, KillingBlowDestroysOnceAsThePlayersAndADyingObjectTakesNothing) {
    Probe probe(game);
    probe.health = 10;
    probe.TakeDamage(10);  // exactly 0 is a kill
    EXPECT_EQ(probe.destroyCount, 1);
    EXPECT_TRUE(probe.destroyedByPlayer);
    EXPECT_FLOAT_EQ(probe.health, 0);

    probe.TakeDamage(50);  // dying: no second kill, no second reward
    EXPECT_EQ(probe.destroyCount, 1);
    EXPECT_FLOAT_EQ(probe.health, 0);

    Probe dead(game);
    dead.health = 10;
    dead.dead = true;
    dead.TakeDamage(50);
    EXPECT_EQ(dead.destroyCount, 0);

    Probe scenery(game);
    scenery.damageable = false;
    scenery.health = 10;
    scenery.TakeDamage(50);
    EXPECT_FLOAT_EQ(scenery.health, 10);
    EXPECT_EQ(scenery.destroyCount, 0);
}

struct StunCase {
    const char* what;
    bool damageable;
    bool dead;
    bool dying;
    bool airborne;
    bool stunned;
};

TEST_F(ObjectsTest, OnlyLivingGroundObjectsThatCanBeHurtAreStunned) {
    const StunCase cases[] = {
        {"a ground unit", true, false, false, false, true},
        {"an airborne unit", true, false, false, true, false},
        {"a dying unit", true, false, true, false, false},
        {"a dead unit", true, true, false, false, false},
        {"an object that cannot be hurt", false, false, false, false, false},
    };
    for (const StunCase& c : cases) {
        SCOPED_TRACE(c.what);
        Probe probe(game);
        probe.damageable = c.damageable;
        probe.dead = c.dead;
        probe.airborne = c.airborne;
        if (c.dying) probe.SetLifetime(0.25f);
        probe.Stun();
        if (c.stunned) {
            EXPECT_GE(probe.stunTimer, GameObject::kStunBase);
            EXPECT_LT(probe.stunTimer, GameObject::kStunBase + GameObject::kStunSpread);
        } else {
            EXPECT_EQ(probe.stunTimer, -1.0f);
        }
    }
}

TEST_F(ObjectsTest, StunRunsDownWithTheUpdates) {
    Probe probe(game);
    probe.Stun();
    const float stun = probe.stunTimer;
    probe.Update(2.0f);
    EXPECT_FLOAT_EQ(probe.stunTimer, stun - 2.0f);
}

TEST_F(ObjectsTest, OnlyARegisteredObjectLeavesTheRegistry) {
    auto registered = std::make_unique<Probe>(game);
    game->RegisterObject(registered.get());
    registered->registered = true;
    const uint32_t id = registered->id;
    {
        // An object that was never entered must not take another's entry with it, even one
        // under the same id.
        Probe stranger(game);
        stranger.id = id;
    }
    EXPECT_EQ(game->FindObject(id), registered.get());
    registered.reset();
    EXPECT_EQ(game->FindObject(id), nullptr);
}

TEST_F(ObjectsTest, AnEnemyDestroyedInAnEarlierFrameIsGoneFromTheRegistry) {
    Start();
    game->waveManager->waveNames.clear();  // nothing on the field but this tank
    Enemy* tank = Place("Tank", Vector3(0, 0, 1800));
    ASSERT_NE(tank, nullptr);
    const uint32_t id = tank->id;
    EXPECT_EQ(game->FindObject(id), tank);
    tank->Destroy(false);
    Step(0.1f);
    ASSERT_NE(game->FindObject(id), nullptr);  // still in its death delay
    EXPECT_TRUE(game->FindObject(id)->IsDeadOrDying());
    Step(0.3f);
    EXPECT_EQ(game->FindObject(id), nullptr);
}

}  // namespace
