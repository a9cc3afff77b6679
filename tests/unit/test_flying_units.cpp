// Aircraft on a small, quiet battlefield: the dive towards the target, the Kestrel's strafing
// pass with its fly-by sound, banking in turns, the bomber's bombing range and engine, and the
// EMP that cannot reach them.
#include "battlefield/flying_units.h"

#include "battlefield/bunker.h"
#include "battlefield/projectiles.h"
#include "battlefield/weapons.h"
#include "game/game.h"
#include "tests/unit/game_fixture.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The fixed clock's steps are whole milliseconds, 16 or 17.
constexpr float kLongestFrame = 0.017f;

// An angle as a signed turn from 0, in (-180, 180]: the turners keep theirs in [0, 360).
float Signed(float degrees) {
    // fmodf keeps the sign of its argument, so the remainder lies strictly between -360 and 360
    // and a single correction of one full turn is enough: 350 becomes -10, and -190 becomes 170.
    // The second test includes -180 itself, so a half turn comes out as +180 whichever way it was
    // given.
    float d = fmodf(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

// Shared ground for the aircraft tests: a quiet onslaught field that has already run one frame
// before a test places its own units.
class FlyingTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartQuiet(Game::kModeOnslaught);
        game->difficulty = 2;
        game->base->miningRate = 0;
        Frame();
    }

    // A running total over both fly-by sounds, since a pass may request either one. It never
    // resets here, so callers take the difference across a frame.
    int FlybySounds() const {
        return recording->SoundCount("kestrel1") + recording->SoundCount("kestrel2");
    }
};

// ---------------------------------------------------------------------------------------------
// Height

struct DiveCase {
    const char* className;
    float cruiseHeight;
    // Share of the cruise height lost by the time the target distance reaches 0. A Kestrel
    // cruising at 200 with 0.6 bottoms out at 200 * 0.4 = 80, a Cormorant at 400 * 0.4 = 160.
    float diveFraction;
};

class DiveTest : public FlyingTest, public testing::WithParamInterface<DiveCase> {};

TEST_P(DiveTest, AnAircraftCruisesThenSinksLinearlyAsItNearsItsTarget) {
    const DiveCase& c = GetParam();
    FlyingEnemy* unit = PlaceAs<FlyingEnemy>(c.className, {0, c.cruiseHeight, 2500});
    unit->SetSpawnFacing(0);
    const float lowest = c.cruiseHeight * (1 - c.diveFraction);
    int cruising = 0, diving = 0;
    // The condition does the checking as well: it judges the height after every step and ends the
    // run once the target is closer than 150. Within 1000 the height must lie on a straight line,
    // so a Kestrel at 500 belongs at 80 + 0.5 * 120 = 140.
    StepUntil(
        [&] {
            const float d = unit->targetDistance;
            if (d >= 1000.0f) {
                EXPECT_EQ(unit->position.y, c.cruiseHeight) << "at " << d;
                ++cruising;
            } else {
                EXPECT_NEAR(unit->position.y, lowest + d / 1000.0f * (c.cruiseHeight - lowest),
                            1e-3f)
                    << "at " << d;
                ++diving;
            }
            return d < 150.0f;
        },
        60.0f);
    // The height checks run only for frames that were seen, so both counters must show that each
    // branch was really exercised.
    EXPECT_GT(cruising, 10);
    EXPECT_GT(diving, 10);
    // The last step is within 150, so at most 15% of the dive is left. For the Kestrel that is 80
    // + 18 = 98, with 1 unit of slack.
    EXPECT_LT(unit->position.y, lowest + 0.15f * (c.cruiseHeight - lowest) + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Aircraft, DiveTest,
                         testing::Values(DiveCase{"Kestrel", 200, 0.6f},
                                         DiveCase{"ThermalDart", 200, 0.8f},
                                         DiveCase{"Cormorant", 400, 0.6f}),
                         [](const testing::TestParamInfo<DiveCase>& info) {
                             // The class name becomes the test's suffix. googletest wants suffixes
                             // unique within a suite, so a second case for the same class would
                             // need something added to it.
                             return info.param.className;
                         });

// ---------------------------------------------------------------------------------------------
// The Kestrel's pass

// One frame of a Kestrel's flight as the tests look at it.
struct FlightFrame {
    float distance;
    bool steering;
    bool gunFiring;
    int shells;  // launched this frame
    bool armed;
    int flybySounds;  // requested this frame
};

// Flies the Kestrel once through FlyTwoPasses and keeps a log entry per frame. The tests then read
// the log, comparing neighbouring entries to find where a state changed.
class KestrelPassTest : public FlyingTest {
protected:
    // Two approaches from 2000 out: in, over the bunker, out to the pass distance, back in.
    void FlyTwoPasses() {
        kestrel = PlaceAs<Kestrel>("Kestrel", {0, 200, 2000});
        kestrel->SetSpawnFacing(0);
        EXPECT_FALSE(kestrel->flybySoundArmed);
        int approaches = 0;
        bool wasSteering = true;
        while (game->playTime < 60.0f) {
            // Taken before the frame runs, so that only shells created during this frame are
            // counted.
            const uint32_t firstNew = GameObject::nextObjectId;
            const int sounds = FlybySounds();
            Frame();
            flight.push_back({kestrel->targetDistance, kestrel->steering, kestrel->gunFiring,
                              CountNew<KestrelShell>(firstNew), kestrel->flybySoundArmed,
                              FlybySounds() - sounds});
            // An approach counts as finished on the frame steering drops from on to off, not for
            // every frame of the run-out that follows.
            if (wasSteering && !kestrel->steering) ++approaches;
            wasSteering = kestrel->steering;
            // Ends after the second approach has fired and is about to overfly.
            if (approaches == 1 && kestrel->steering && kestrel->targetDistance < 300.0f) break;
        }
        ASSERT_EQ(approaches, 1) << "the first pass did not end and come back in time";
    }

    Kestrel* kestrel = nullptr;
    std::vector<FlightFrame> flight;
};

TEST_F(KestrelPassTest, ItFiresOnlyOnTheApproachThenRunsOutToThePassDistanceAndComesBack) {
    FlyTwoPasses();
    int shellsFirst = 0, shellsSecond = 0;
    // 0 stands for not seen yet. The transitions below compare with the previous entry and start
    // at index 1, so a real one can never be 0.
    size_t overflight = 0, resumed = 0;
    for (size_t i = 0; i < flight.size(); ++i) {
        const FlightFrame& f = flight[i];
        // The gun must fire on exactly these frames, no more and no fewer: still steering, farther
        // than 100 and at most 700 away.
        const bool inRange = f.steering && f.distance > 100.0f && f.distance <= 700.0f;
        EXPECT_EQ(f.gunFiring, inRange) << "frame " << i << " at " << f.distance;
        // Until steering first drops, overflight is still 0 and shells belong to the first
        // approach; later ones belong to the second.
        if (f.shells > 0) {
            EXPECT_TRUE(inRange) << "frame " << i << " at " << f.distance;
            (overflight == 0 ? shellsFirst : shellsSecond) += f.shells;
        }
        if (i > 0 && flight[i - 1].steering && !f.steering) overflight = i;
        if (i > 0 && !flight[i - 1].steering && f.steering) resumed = i;
    }
    ASSERT_GT(overflight, 0u);
    ASSERT_GT(resumed, overflight);
    // Steering stops on the first frame within 100 and resumes on the first beyond 1200.
    EXPECT_LT(flight[overflight].distance, 100.0f);
    EXPECT_GE(flight[overflight - 1].distance, 100.0f);
    // The first entry beyond 1200 still shows steering off, and steering appears in the entry
    // after it. That is why the crossing is looked for between resumed - 2 and resumed - 1.
    EXPECT_GT(flight[resumed - 1].distance, 1200.0f);
    EXPECT_LE(flight[resumed - 2].distance, 1200.0f);
    // 600 units of approach at 400 a second, a shell every 0.6 seconds.
    EXPECT_GE(shellsFirst, 2);
    EXPECT_LE(shellsFirst, 3);
    // The log ends within 300 on the second approach, leaving about 400 units of firing range, or
    // one second. At 0.6 seconds a shell, only one is certain.
    EXPECT_GE(shellsSecond, 1);
}

TEST_F(KestrelPassTest, ItPlaysOneFlybySoundPerApproachAndRearmsOnlyBeyond800) {
    FlyTwoPasses();
    std::vector<size_t> played;
    for (size_t i = 0; i < flight.size(); ++i) {
        const FlightFrame& f = flight[i];
        if (f.flybySounds > 0) {
            EXPECT_EQ(f.flybySounds, 1);
            EXPECT_LT(f.distance, 550.0f);
            // Playing the sound disarms it within the same frame, which is what limits it to one
            // per approach.
            EXPECT_FALSE(f.armed);
            played.push_back(i);
        }
        if (i > 0 && !flight[i - 1].armed && f.armed) {
            EXPECT_GT(f.distance, 800.0f) << "re-armed at frame " << i;
        }
    }
    ASSERT_EQ(played.size(), 2u);
    // The frame before each sound was still at 550 or farther, so the sound came on crossing that
    // distance and not some time later.
    EXPECT_GE(flight[played[0] - 1].distance, 550.0f);
    EXPECT_GE(flight[played[1] - 1].distance, 550.0f);

    // One of the two sounds, once, at volume 0.3 to 0.8 and pan -0.6 to 0.6, on the channel
    // the Kestrel keeps.
    RecordingGame::Sound last{};
    // Later matches overwrite earlier ones, leaving the sound of the second approach, the one
    // whose channel the Kestrel should now hold.
    for (const RecordingGame::Sound& sound : recording->sounds) {
        if (sound.name == "kestrel1" || sound.name == "kestrel2") last = sound;
    }
    EXPECT_FALSE(last.loop);
    EXPECT_GE(last.volume, 0.3f);
    EXPECT_LT(last.volume, 0.8f);
    EXPECT_GE(last.pan, -0.6f);
    EXPECT_LT(last.pan, 0.6f);
    EXPECT_EQ(kestrel->soundChannel, last.channel);
    // Must hold before the mixer is asked: Mix_Playing with -1 reports on all channels together
    // instead of one.
    ASSERT_GE(last.channel, 0);

    // Its destruction cuts the sound short.
    EXPECT_TRUE(Mix_Playing(last.channel));
    kestrel->Destroy(false);
    EXPECT_EQ(kestrel->soundChannel, -1);
    EXPECT_FALSE(Mix_Playing(last.channel));
}

// ---------------------------------------------------------------------------------------------
// Banking

struct BankCase {
    const char* className;
    Vector3 at;       // far out along the x axis, heading +z: a quarter turn to make
    // Either 1 or -1. Multiplying the signed bank by it makes a roll in the expected direction
    // positive, so one check serves both sides.
    float bankSign;   // rolls this way into the turn
    float maxBank;
    float bankSpeed;  // degrees per second
};

class BankTest : public FlyingTest, public testing::WithParamInterface<BankCase> {};

TEST_P(BankTest, AnAircraftRollsIntoItsTurnAndLevelsOutWhenFlyingStraight) {
    const BankCase& c = GetParam();
    FlyingEnemy* unit = PlaceAs<FlyingEnemy>(c.className, c.at);
    const float t0 = game->playTime;
    Step(0.5f);
    // Measured against the play time that really passed, as whole-millisecond steps need not add
    // up to exactly 0.5. At half a second a Kestrel should have rolled 15 degrees and a Cormorant
    // 5.
    EXPECT_NEAR(Signed(unit->bank) * c.bankSign, c.bankSpeed * (game->playTime - t0), 0.5f);
    float largest = 0;
    const float levelAfter = StepUntil(
        [&] {
            const float bank = std::fabs(Signed(unit->bank));
            largest = std::fmax(largest, bank);
            // Both conditions are needed: when the turner has finished, the aircraft may still be
            // rolling back to level.
            return unit->turner.IsIdle() && bank < 0.01f;
        },
        40.0f);
    ASSERT_GT(levelAfter, 0);
    EXPECT_LE(largest, c.maxBank);
    // Guards against an aircraft that hardly rolls, which would pass the upper limit too: more
    // than 9 degrees for the Kestrel, 5 for the Cormorant.
    EXPECT_GT(largest, 0.1f * c.maxBank);
}

INSTANTIATE_TEST_SUITE_P(
    Aircraft, BankTest,
    testing::Values(BankCase{"Kestrel", {6000, 200, 0}, 1.0f, 90.0f, 30.0f},
                    BankCase{"Kestrel", {-6000, 200, 0}, -1.0f, 90.0f, 30.0f},
                    BankCase{"Cormorant", {-8000, 400, 0}, -1.0f, 50.0f, 10.0f}),
    [](const testing::TestParamInfo<BankCase>& info) {
        // The side is part of the name because the two Kestrel cases would otherwise collide:
        // KestrelEast and KestrelWest.
        return std::string(info.param.className) + (info.param.at.x > 0 ? "East" : "West");
    });

// ---------------------------------------------------------------------------------------------
// The Cormorant

TEST_F(FlyingTest, TheBomberBombsWheneverItIsWithinRangeSteeringOrNot) {
    Cormorant* bomber = PlaceAs<Cormorant>("Cormorant", {0, 400, 1500});
    bomber->SetSpawnFacing(0);
    std::vector<float> bombTimes;
    bool bombedWhileRunningOut = false;
    bool wasInRange = false, passed = false;
    // Until it has flown over and out of range again.
    while (!passed && game->playTime < 60.0f) {
        const uint32_t firstNew = GameObject::nextObjectId;
        Frame();
        const bool inRange = bomber->targetDistance <= bomber->bombRange;
        EXPECT_EQ(bomber->bombing, inRange) << "at " << bomber->targetDistance;
        const int bombs = CountNew<CormorantBomb>(firstNew);
        if (bombs > 0) {
            EXPECT_TRUE(inRange);
            EXPECT_EQ(bombs, 1);
            // The rack is ready at once: the first bomb falls on entering the range.
            if (bombTimes.empty()) {
                EXPECT_FALSE(wasInRange);
            }
            bombTimes.push_back(game->playTime);
            bombedWhileRunningOut = bombedWhileRunningOut || !bomber->steering;
        }
        wasInRange = inRange;
        // Being out of range is not enough, since that also holds on the way in. Only a bomber
        // that has stopped steering has flown over.
        passed = !bomber->steering && !inRange;
    }
    ASSERT_TRUE(passed);
    ASSERT_GE(bombTimes.size(), 5u);
    EXPECT_TRUE(bombedWhileRunningOut);
    for (size_t i = 1; i < bombTimes.size(); ++i) {
        // A bomb can fall only on a frame, so an interval may be off by up to one frame.
        EXPECT_NEAR(bombTimes[i] - bombTimes[i - 1], 0.5f, kLongestFrame);
    }
}

TEST_F(FlyingTest, TheBombersEngineSwellsAsItNearsTheBunker) {
    struct Case {
        float distance;
        float level;
    };
    // From 1500 inwards the level follows 0.6 * (1 - distance / 1500), so 750 gives 0.3. At 1480
    // that would be 0.008, yet silence is expected, while 0.016 at 1460 is kept: very faint levels
    // are cut to 0.
    const Case cases[] = {{3000, 0},   {1500, 0},      {1480, 0},    {1460, 0.016f},
                          {750, 0.3f}, {375, 0.45f},   {0, 0.6f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Cormorant::EngineLevel(c.distance), c.level, 1e-5f) << c.distance;
    }
}

TEST_F(FlyingTest, TheBombersEngineLoopRunsSilentlyFromTheStartUntilItIsDestroyedOrStopped) {
    Cormorant* first = PlaceAs<Cormorant>("Cormorant", {0, 400, 3000});
    // Read straight after placing the bomber, while its engine is still the latest sound recorded.
    const RecordingGame::Sound engine = recording->sounds.back();
    EXPECT_EQ(engine.name, "cormorant_engine");
    EXPECT_TRUE(engine.loop);
    EXPECT_EQ(engine.volume, 0);
    ASSERT_GE(engine.channel, 0);
    EXPECT_EQ(first->engineChannel, engine.channel);
    EXPECT_TRUE(Mix_Playing(engine.channel));

    first->Destroy(true);
    EXPECT_EQ(first->engineChannel, -1);
    EXPECT_FALSE(Mix_Playing(engine.channel));

    Cormorant* second = PlaceAs<Cormorant>("Cormorant", {0, 400, 3000});
    EXPECT_TRUE(Mix_Playing(second->engineChannel));
    second->StopSounds();
    EXPECT_EQ(second->engineChannel, -1);
    EXPECT_FALSE(Mix_Playing(engine.channel));
    // A bomber never counts as old, however long it has flown.
    Step(1.0f);
    EXPECT_EQ(second->GetAge(), 0);
}

// ---------------------------------------------------------------------------------------------
// The EMP

TEST_F(FlyingTest, AnEmpStunsTheGroundUnitsAndLeavesEveryAircraftFlying) {
    Enemy* tank = Place("Tank", {0, 0, 1200});
    FlyingEnemy* aircraft[] = {PlaceAs<FlyingEnemy>("Kestrel", {-1200, 200, 0}),
                               PlaceAs<FlyingEnemy>("ThermalDart", {1200, 200, 0}),
                               PlaceAs<FlyingEnemy>("Cormorant", {0, 400, -1200})};
    Vector3 before[3];
    for (int i = 0; i < 3; ++i) before[i] = aircraft[i]->position;

    game->base->SetEmpTrigger(true);
    Frame();
    game->base->SetEmpTrigger(false);
    Step(2.2f);
    // The stun starts when the front reaches the tank and has been running down since, so the
    // bound sits below the shortest stun of 12 seconds.
    EXPECT_GT(tank->stunTimer, 10.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(aircraft[i]->stunTimer, 0) << aircraft[i]->GetName();
        // The distance covered shows that the aircraft really kept flying, which the timer alone
        // would not.
        EXPECT_GT(Length(aircraft[i]->position - before[i]), 100.0f) << aircraft[i]->GetName();
        // Nor does a stun given to it directly take.
        aircraft[i]->Stun();
        EXPECT_LE(aircraft[i]->stunTimer, 0) << aircraft[i]->GetName();
    }
}
