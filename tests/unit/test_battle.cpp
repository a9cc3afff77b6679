// A whole battle, headless: every enemy class arrives on every side of the bunker over two
// and a half minutes of play, and a simple player taps targets, swipes the turret round, fires
// rockets at the heavy units and spends an EMP and a nuke. The summary it prints is the
// record of the run; the checks hold it to the rules a player relies on.
#include "game_fixture.h"

#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/flying_units.h"
#include "battlefield/weapons.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The order the battle brings the classes in: every class once, each side in turn.
const char* const kSchedule[kEnemyClassCount] = {"Tank", "ThermalDroid", "Kestrel", "HeavyTank",
                                                 "ThermalDart", "Nightjar", "Cormorant"};
constexpr int kSides = 4;
const char* const kSideNames[kSides] = {"north", "east", "south", "west"};

// What the player bot and the summary keep of one enemy.
struct Seen {
    std::string className;
    int side = 0;
    float reward = 0;
    bool ended = false;
    bool killedByPlayer = false;
};

class Battle : public GameFixture {
protected:
    static constexpr float kPlaySeconds = 150.0f;
    static constexpr float kSpawnEvery = 3.5f;
    static constexpr float kFirstSpawn = 2.0f;

    void SetUp() override {
        GameFixture::SetUp();
        StartQuiet(Game::kModeOnslaught);
        game->difficulty = 0;
    }

    Base& Bunker() const { return *game->base; }

    // The i-th spawn: sides in turn, and over every four spawns a class further on, so that
    // the 28 spawns give each side each class once. The bombers come first on each round:
    // they take longest to bring down.
    void SpawnNext() {
        const int side = nextSpawn_ % kSides;
        const int round = nextSpawn_ / kSides;
        const int classIndex = (kEnemyClassCount - 1 + 5 * round + side) % kEnemyClassCount;
        Enemy* enemy = game->SpawnEnemy(kSchedule[classIndex], side);
        ASSERT_NE(enemy, nullptr);
        Seen& s = seen_[enemy->id];
        s.className = kSchedule[classIndex];
        s.side = side;
        s.reward = enemy->reward;
        spawned_.insert(std::make_pair(s.className, side));
        ++nextSpawn_;
    }

    // Notes every enemy whose death has begun: a kill by the player's fire has run its health
    // out, a thermal unit that reached the bunker has not.
    void NoteEndings() {
        for (SceneObject* o : game->scene->objects) {
            auto* object = static_cast<GameObject*>(o);
            if (!object->IsEnemy()) continue;
            auto found = seen_.find(object->id);
            if (found == seen_.end() || found->second.ended || !object->IsDeadOrDying()) continue;
            found->second.ended = true;
            found->second.killedByPlayer = object->health <= 0;
        }
        // An enemy can also leave between two looks (it explodes and is removed at once).
        for (auto& entry : seen_) {
            if (!entry.second.ended && !game->FindObject(entry.first)) entry.second.ended = true;
        }
        const bool shieldUp = Bunker().IsShieldUp();
        if (shieldWasUp_ && !shieldUp) ++shieldBreaks_;
        if (!shieldWasUp_ && shieldUp) ++shieldRepairs_;
        shieldWasUp_ = shieldUp;
    }

    // The living enemy nearest the bunker, flat; null when the field is empty.
    Enemy* Nearest() const {
        Enemy* best = nullptr;
        float bestDistance = 0;
        for (SceneObject* o : game->scene->objects) {
            auto* object = static_cast<GameObject*>(o);
            if (!object->IsEnemy() || object->IsDeadOrDying()) continue;
            const float dx = object->position.x - Bunker().position.x;
            const float dz = object->position.z - Bunker().position.z;
            const float d = sqrtf(dx * dx + dz * dz);
            if (!best || d < bestDistance) {
                best = static_cast<Enemy*>(object);
                bestDistance = d;
            }
        }
        return best;
    }

    // The turret heading (a multiple of 90) that looks towards a point.
    float HeadingTowards(const Vector3& p) const {
        float bearing = atan2f(p.x - Bunker().position.x, p.z - Bunker().position.z) / kDegreesToRadians;
        if (bearing < 0) bearing += 360.0f;
        return fmodf(roundf(bearing / 90.0f) * 90.0f, 360.0f);
    }

    // A swipe across the middle of the screen, as a finger makes it.
    void Swipe(float dx, float dy) {
        Touch(kInputPress, 240, 160);
        Touch(kInputDrag, 240 + dx, 160 + dy);
        Touch(kInputRelease, 240 + dx, 160 + dy);
        ++swipes_;
    }

    // The player: turn towards the nearest enemy, tap it, and hold the rocket trigger while
    // the target is one of the heavy units.
    void Play() {
        Base& b = Bunker();
        GameObject* target = game->FindObject(b.targetId);
        if (target && target->IsDeadOrDying()) target = nullptr;
        Enemy* wanted = Nearest();
        if (!target && wanted && b.turnQueue.empty() && b.turner.IsIdle()) {
            const float turn = fmodf(HeadingTowards(wanted->position) - b.heading + 360.0f, 360.0f);
            if (turn == 90.0f) Swipe(-150, 0);        // a swipe to the left turns the heading up
            else if (turn == 270.0f) Swipe(150, 0);
            else if (turn == 180.0f) Swipe(0, 150);
            else if (game->renderer.camera.IsSphereVisible(wanted->position, wanted->GetRadius())) {
                const Vector4 p = ScreenPoint(wanted->position);
                Touch(kInputPress, p.x, p.y);
                Touch(kInputRelease, p.x, p.y);
                ++taps_;
            }
            target = game->FindObject(b.targetId);
        }
        const bool heavy = target && target->IsEnemy() &&
                           (target->GetName() == Cormorant::kName || target->GetName() == HeavyTank::kName ||
                            target->GetName() == StealthTank::kName);
        Weapon* rockets = b.GetWeapon(Base::kRocketLauncher);
        if (rockets->GetAmmo() < 5) {
            rockets->AddAmmo(20);
            rocketsGiven_ += 20;
        }
        b.SetRocketTrigger(heavy);
    }

    int nextSpawn_ = 0;
    std::map<uint32_t, Seen> seen_;
    std::set<std::pair<std::string, int>> spawned_;
    bool shieldWasUp_ = true;
    int shieldBreaks_ = 0;
    int shieldRepairs_ = 0;
    int swipes_ = 0;
    int taps_ = 0;
    int rocketsGiven_ = 0;
};

TEST_F(Battle, EveryClassFromEverySideAgainstTheBunker) {
    Base& b = Bunker();
    const int rocketsAtStart = b.GetWeapon(Base::kRocketLauncher)->GetAmmo();
    const int empsAtStart = b.GetWeapon(Base::kEmpGenerator)->GetAmmo();
    b.GetWeapon(Base::kNukeLauncher)->AddAmmo(1);
    bool empUsed = false, nukeUsed = false;
    float empAt = 0, nukeAt = 0;
    std::set<int> enemiesStunned;
    int maxOnField = 0;

    while (game->playTime < kPlaySeconds && !game->gameOver && !HasFatalFailure()) {
        const float t = game->playTime;
        if (nextSpawn_ < kEnemyClassCount * kSides && t >= kFirstSpawn + kSpawnEvery * float(nextSpawn_)) {
            SpawnNext();
        }
        // The EMP once the field is crowded with ground units, the nuke later on.
        if (!empUsed && t > 40.0f) {
            b.SetEmpTrigger(true);
            empUsed = true;
            empAt = t;
        } else if (empUsed && b.GetWeapon(Base::kEmpGenerator)->firing) {
            b.SetEmpTrigger(false);
        }
        if (!nukeUsed && t > 75.0f) {
            b.SetNukeTrigger(true);
            nukeUsed = true;
            nukeAt = t;
        } else if (nukeUsed && b.GetWeapon(Base::kNukeLauncher)->firing) {
            b.SetNukeTrigger(false);
        }
        Play();
        Frame();
        NoteEndings();
        if (empUsed && game->playTime < empAt + 1.0f) {
            for (SceneObject* o : game->scene->objects) {
                auto* object = static_cast<GameObject*>(o);
                if (object->IsEnemy() && object->stunTimer > 0) enemiesStunned.insert(int(object->id));
            }
        }
        maxOnField = std::max(maxOnField, game->CountEnemies());
    }
    const float played = game->playTime;

    // The record of the run.
    std::map<std::string, int> kills, spawns;
    float rewards = 0;
    for (const auto& entry : seen_) {
        ++spawns[entry.second.className];
        if (entry.second.killedByPlayer) {
            ++kills[entry.second.className];
            rewards += entry.second.reward;
        }
    }
    const int rocketsFired = rocketsAtStart + rocketsGiven_ - b.GetWeapon(Base::kRocketLauncher)->GetAmmo();
    std::printf("battle: %.1f s of play, %d enemies spawned (each class on %s), at most %d on the field\n",
                played, nextSpawn_, "north, east, south and west", maxOnField);
    for (const char* c : kEnemyClassNames) {
        std::printf("battle:   %-12s spawned %d, destroyed by the player %d\n", c, spawns[c], kills[c]);
    }
    std::printf("battle: %d taps and %d swipes; rockets fired %d (sound %d), EMPs fired %d at %.1f s "
                "(sound %d, %zu enemies stunned), nukes fired %d at %.1f s (sound %d)\n",
                taps_, swipes_, rocketsFired, recording->SoundCount("fire_rocket"),
                empsAtStart - b.GetWeapon(Base::kEmpGenerator)->GetAmmo(), empAt,
                recording->SoundCount("empmine"), enemiesStunned.size(),
                1 - b.GetWeapon(Base::kNukeLauncher)->GetAmmo(), nukeAt, recording->SoundCount("nuke"));
    std::printf("battle: shield broken %d times, repaired %d times; integrity %.0f of %.0f; score %.0f; "
                "resources %.1f\n",
                shieldBreaks_, shieldRepairs_, b.integrity, b.maxIntegrity, game->score, b.resources);

    EXPECT_GE(played, 120.0f) << "the bunker fell early";
    EXPECT_FALSE(game->gameOver);
    for (const char* c : kEnemyClassNames) {
        for (int side = 0; side < kSides; ++side) {
            EXPECT_TRUE(spawned_.count(std::make_pair(std::string(c), side))) << c << " " << kSideNames[side];
        }
        EXPECT_GE(kills[c], 1) << "no " << c << " destroyed";
    }
    EXPECT_GE(rocketsFired, 1);
    EXPECT_EQ(recording->SoundCount("fire_rocket"), rocketsFired) << "every rocket launched is heard";
    EXPECT_EQ(empsAtStart - b.GetWeapon(Base::kEmpGenerator)->GetAmmo(), 1);
    EXPECT_FALSE(enemiesStunned.empty()) << "the EMP stunned nothing";
    EXPECT_EQ(b.GetWeapon(Base::kNukeLauncher)->GetAmmo(), 0);
    EXPECT_EQ(recording->SoundCount("nuke"), 1);
    EXPECT_GE(shieldBreaks_, 1);
    EXPECT_GE(shieldRepairs_, 1);
    EXPECT_EQ(recording->SoundCount("warning"), shieldBreaks_) << "one warning loop per break";
    // Onslaught scores exactly the rewards of the player's kills.
    EXPECT_FLOAT_EQ(game->score, rewards);

    // Whatever is still on the field goes with the scene, and the registry with it.
    const size_t left = game->scene->objects.Size() + game->scene->overlays.Size();
    game->Shutdown();
    std::printf("battle: the scene held %zu objects when it was deleted; %zu left in the registry\n", left,
                game->registry.size());
    EXPECT_TRUE(game->registry.empty());
}

}  // namespace
