// The services the battlefield calls on the game: making and placing enemies, the mining rule,
// scoring, positioned sound, flashes and messages, and the enemy made for the viewer.
#include "game_fixture.h"

#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/flying_units.h"
#include "waves/wave_manager.h"

#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Gives each test a quiet onslaught game to call services on. Tests about the campaign either
// start another game or overwrite game->mode, which leaves the rest of the state alone. Results
// are read from the game's fields and from the recorded sounds and achievements.
class GameServices : public GameFixture {
protected:
    void SetUp() override {
        // The fixture's own set-up has to run first, since StartQuiet works on the game it
        // provides.
        GameFixture::SetUp();
        StartQuiet(Game::kModeOnslaught);
    }

    // How many random draws the given step takes, so that a test can line up the fractions
    // that follow it.
    template <typename Step>
    static int DrawsTakenBy(Step step) {
        // The step runs from a known seed and the draw after it is noted. The same seed is then
        // replayed until that value turns up: after a step that took three draws, the noted value
        // is the fourth, found at n = 3. The result is -1 if it doesn't appear within 1000 draws.
        // The random sequence is left in the middle of the replay, so callers must seed again.
        srand(77);
        step();
        const int next = rand();
        srand(77);
        for (int n = 0; n < 1000; ++n) {
            if (rand() == next) return n;
        }
        return -1;
    }
};

TEST_F(GameServices, CreateEnemyKnowsTheSevenNamesExactly) {
    // Names are matched exactly, so a different case, a trailing space or an empty name makes
    // nothing. "Nightjar" is the name that makes a StealthTank; "StealthTank" itself is refused.
    struct Case {
        const char* name;
        const char* className;  // the display name of the class made, or null for none
        bool airborne;
    } const cases[] = {
        {"Kestrel", Kestrel::kName, true},
        {"ThermalDroid", ThermalDroid::kName, false},
        {"ThermalDart", ThermalDart::kName, true},
        {"Tank", Tank::kName, false},
        {"HeavyTank", HeavyTank::kName, false},
        {"Nightjar", StealthTank::kName, false},
        {"Cormorant", Cormorant::kName, true},
        {"nightjar", nullptr, false},
        {"StealthTank", nullptr, false},
        {"Tank ", nullptr, false},
        {"", nullptr, false},
    };
    for (const Case& c : cases) {
        // Counted afresh for each case, since creation must leave the scene unchanged whether or
        // not the name is known.
        const size_t objects = game->scene->objects.Size();
        Enemy* enemy = game->CreateEnemy(c.name, game->base);
        EXPECT_EQ(game->scene->objects.Size(), objects) << "made enemies are not placed";
        if (!c.className) {
            EXPECT_EQ(enemy, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(enemy, nullptr) << c.name;
        EXPECT_EQ(enemy->GetName(), c.className);
        EXPECT_EQ(enemy->IsAirborne(), c.airborne) << c.name;
        EXPECT_EQ(enemy->targetId, game->base->id);
        EXPECT_EQ(game->FindObject(enemy->id), enemy) << "enemies register themselves";
        // An enemy that was never placed belongs to the caller, so the test deletes it. Its sounds
        // are stopped first, because a Cormorant, for one, comes with a running engine loop.
        enemy->StopSounds();
        delete enemy;
    }
    // Spawning passes the refusal on: an unknown name gives null here as well.
    EXPECT_EQ(game->SpawnEnemy("Dreadnought", 0), nullptr);
}

TEST_F(GameServices, SpawnEnemyPlacesOnEachSideWithinTheSpreadAndDepth) {
    struct Case {
        int side;
        Vector3 outward;  // from the bunker towards the spawn point
        Vector3 facing;   // under quick spawning: straight at the bunker
    } const cases[] = {
        {0, {0, 0, 1}, {0, 0, -1}},
        {1, {1, 0, 0}, {-1, 0, 0}},
        {2, {0, 0, -1}, {0, 0, 1}},
        {3, {-1, 0, 0}, {1, 0, 0}},
        {7, {0, 0, 1}, {0, 0, -1}},  // an unknown side acts as 0
        {-1, {0, 0, 1}, {0, 0, -1}},
    };
    for (bool quick : {false, true}) {
        game->SetQuickSpawn(quick);
        const float near = quick ? 1500.0f : 2000.0f;
        for (const Case& c : cases) {
            // The position is random, so each side is tried twenty times. The tanks stay in the
            // scene, which doesn't matter because nothing here counts them.
            for (int i = 0; i < 20; ++i) {
                Enemy* tank = game->SpawnEnemy("Tank", c.side);
                ASSERT_NE(tank, nullptr);
                ASSERT_TRUE(game->scene->objects.Contains(tank));
                const Vector3 offset = tank->position - game->base->position;
                // The offset is split into the part along the outward direction and the rest. On
                // side 1, a tank at x 2100 and z 40 has a depth of 2100 and lies 40 across. The
                // bunker's own height remains in across.y, so only x and z are used below.
                const float depth = Dot(offset, c.outward);
                const Vector3 across = offset - c.outward * depth;
                EXPECT_GE(depth, near) << "side " << c.side;
                // The upper limit is exclusive: the depth is the spawn distance plus a fraction
                // below 1 of 500.
                EXPECT_LT(depth, near + 500.0f) << "side " << c.side;
                // The outward direction lies on an axis, so one of the two terms is zero and the
                // sum is the plain sideways distance. Half the spread is allowed to either side.
                EXPECT_LE(fabsf(across.x) + fabsf(across.z), tank->spawnSpread * 0.5f);
                EXPECT_EQ(tank->position.y, 0.0f);
                if (quick) {
                    const Vector3 f = tank->GetFacing();
                    EXPECT_NEAR(f.x, c.facing.x, 1e-5f) << "side " << c.side;
                    EXPECT_NEAR(f.z, c.facing.z, 1e-5f) << "side " << c.side;
                }
            }
        }
    }
}

TEST_F(GameServices, SpawnDrawsTheLateralOffsetBeforeTheDistance) {
    // Side 1 puts the lateral offset on z and the distance on x, so the two draws can be told
    // apart.
    const int construction = DrawsTakenBy([this] { delete game->CreateEnemy("Tank", game->base); });
    ASSERT_GE(construction, 0);
    // Creating the tank uses up random draws before its place is chosen. Skipping that many from
    // seed 9 makes the next two fractions the ones SpawnEnemy will use when the same seed is set
    // again. An extra draw between creation and placing, or the two draws swapped, breaks the
    // match.
    srand(9);
    for (int i = 0; i < construction; ++i) rand();
    const float lateralFraction = RandomFraction();
    const float depthFraction = RandomFraction();
    srand(9);
    Enemy* tank = game->SpawnEnemy("Tank", 1);
    ASSERT_NE(tank, nullptr);
    const float spread = tank->spawnSpread;
    // The fraction is centred on the bunker: 0 gives minus half the spread, 0.5 gives 0.
    EXPECT_FLOAT_EQ(tank->position.z, spread * lateralFraction - spread * 0.5f);
    // The depth fraction only adds to the normal spawn distance, so 0.5 gives 2250.
    EXPECT_FLOAT_EQ(tank->position.x, 2000.0f + depthFraction * 500.0f);
}

TEST_F(GameServices, AircraftAppearAtTheirCruiseHeight) {
    for (const char* name : {"Kestrel", "ThermalDart", "Cormorant"}) {
        Enemy* enemy = game->SpawnEnemy(name, 2);
        ASSERT_NE(enemy, nullptr) << name;
        // The height is the cruise height itself, measured from the ground and not from the
        // bunker's position.
        EXPECT_EQ(enemy->position.y, enemy->GetCruiseHeight()) << name;
        EXPECT_GT(enemy->position.y, 0.0f) << name;
    }
}

TEST_F(GameServices, ServicesWaitForABattlefield) {
    // After this there is no scene and no bunker, so each service must answer with null, zero or
    // false instead of reaching through them. The empty registry at the end shows that SpawnEnemy
    // didn't create a tank and then lose it.
    game->Shutdown();
    EXPECT_EQ(game->SpawnEnemy("Tank", 0), nullptr);
    EXPECT_EQ(game->CountEnemies(), 0);
    EXPECT_FALSE(game->IsMiningActive());
    EXPECT_EQ(game->PickTarget(240, 160), nullptr);
    EXPECT_TRUE(game->registry.empty());
}

TEST_F(GameServices, MiningStallsWithFewOldEnemiesLeft) {
    EXPECT_TRUE(game->IsMiningActive()) << "an empty battlefield mines";
    Enemy* enemies[5];
    for (int i = 0; i < 4; ++i) enemies[i] = Place("Tank", Vector3(float(i) * 100, 0, 1500));
    // Only one of the four is made old, since a single enemy past the limit is enough to stall the
    // mine.
    enemies[0]->age = 61.0f;
    EXPECT_FALSE(game->IsMiningActive()) << "four enemies, the oldest 61 s";
    // The limit is exclusive: 60 s still mines, 61 s does not.
    enemies[0]->age = 60.0f;
    EXPECT_TRUE(game->IsMiningActive()) << "60 s is not yet old";
    enemies[0]->age = 61.0f;
    // The first tank is still 61 s old, so it is the number of enemies alone that starts the mine
    // again.
    enemies[4] = Place("ThermalDroid", Vector3(0, 0, 1800));
    EXPECT_TRUE(game->IsMiningActive()) << "a fifth enemy";
    // Taken out of the scene before it is deleted, or the scene would keep a dangling pointer for
    // the next count.
    game->scene->objects.Remove(enemies[4]);
    delete enemies[4];
    EXPECT_FALSE(game->IsMiningActive());

    // A bomber never counts as old, however long it circles.
    for (int i = 0; i < 4; ++i) enemies[i]->age = 0;
    Enemy* bomber = Place("Cormorant", Vector3(0, 400, 1500));
    bomber->age = 500.0f;
    EXPECT_TRUE(game->IsMiningActive());

    // Only during play.
    game->SetPaused(true);
    EXPECT_FALSE(game->IsMiningActive());
    // Play resumes first, so that the next refusal comes from the menus and not from the pause.
    game->SetPaused(false);
    game->EnterMenus();
    EXPECT_FALSE(game->IsMiningActive());
}

TEST_F(GameServices, AddScoreRecyclesAndUnlocksUnscathedOnTheCrossing) {
    // The achievement needs the score to be below 1000 before the points and at least 1000 after
    // them. So 900 + 500 earns it by jumping past, while 1000 + 50 does not because the line was
    // already reached.
    struct Case {
        int mode;
        bool shieldWasDown;
        float before, points;
        float score;  // afterwards
        bool unscathed;
    } const cases[] = {
        {1, false, 999.0f, 1.0f, 1000.0f, true},  // reaching exactly 1000 counts
        {1, false, 900.0f, 500.0f, 1400.0f, true},
        {1, false, 1000.0f, 50.0f, 1050.0f, false},  // already past it
        {1, false, 500.0f, 100.0f, 600.0f, false},
        {1, true, 999.0f, 1.0f, 1000.0f, false},  // the shield broke in this game
        {0, false, 0.0f, 2000.0f, 0.0f, false},   // the campaign keeps no score
    };
    for (const Case& c : cases) {
        // The fields are set directly, as starting a new game would reset the score and
        // shieldWasDown.
        game->mode = c.mode;
        game->shieldWasDown = c.shieldWasDown;
        game->score = c.before;
        recording->achievements.clear();
        const float resources = game->base->resources;
        game->AddScore(c.points, true);
        EXPECT_FLOAT_EQ(game->score, c.score) << c.before << " + " << c.points;
        EXPECT_EQ(recording->AchievementCount("unscathed"), c.unscathed ? 1 : 0)
            << c.before << " + " << c.points << " mode " << c.mode;
        // Compared as a difference, because the resources carry over from one case to the next.
        EXPECT_NEAR(game->base->resources - resources, c.points * game->base->recyclingRate, 1e-3f)
            << "recycling pays in every mode";
        const float kept = game->base->resources;
        game->AddScore(1.0f, false);
        EXPECT_EQ(game->base->resources, kept) << "no recycling without the flag";
    }
}

TEST_F(GameServices, QuickSpawnMovesTheSpawnDistanceAndTheFog) {
    game->SetQuickSpawn(true);
    EXPECT_TRUE(game->quickSpawn);
    EXPECT_EQ(game->spawnDistance, 1500.0f);
    // The fog ends at the spawn distance. Enemies appear at least that far from the bunker, so the
    // two values must change together or new arrivals would pop up in view.
    EXPECT_EQ(game->renderer.fogFar, 1500.0f);
    EXPECT_EQ(game->renderer.fogNear, 500.0f);
    EXPECT_EQ(game->renderer.camera.fovY, 68.0f);
    // The events work the same switch as SetQuickSpawn. Their names are matched exactly, as the
    // capitalised one below shows.
    game->OnGameEvent("normal_spawn");
    EXPECT_FALSE(game->quickSpawn);
    EXPECT_EQ(game->spawnDistance, 2000.0f);
    EXPECT_EQ(game->renderer.fogFar, 2000.0f);
    game->OnGameEvent("quick_spawn");
    EXPECT_EQ(game->spawnDistance, 1500.0f);
    game->OnGameEvent("Quick_Spawn");  // unknown events do nothing
    EXPECT_EQ(game->spawnDistance, 1500.0f);
}

TEST_F(GameServices, GameCompleteRewardsOnlyTheCampaign) {
    // An integrity of exactly one half still earns the second achievement, and 0.49 does not. In
    // onslaught even an undamaged bunker earns neither.
    struct Case {
        int mode;
        float integrity;
        int hero, legend;
    } const cases[] = {
        {0, 0.5f, 1, 1},
        {0, 0.49f, 1, 0},
        {1, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        game->mode = c.mode;
        game->base->SetIntegrityFraction(c.integrity);
        recording->achievements.clear();
        game->OnGameEvent("game_complete");
        EXPECT_EQ(recording->AchievementCount("herosoter"), c.hero);
        EXPECT_EQ(recording->AchievementCount("legendsoter"), c.legend) << c.integrity;
        if (c.hero && c.legend) {
            // When both are earned their order is fixed too, with the one for finishing reported
            // first.
            EXPECT_EQ(recording->achievements.front(), "herosoter");
        }
    }
}

TEST_F(GameServices, ACampaignWaveWithWavesLeftOpensTheShopAndMendsTheShield) {
    StartQuiet(Game::kModeCampaign);
    game->waveManager->waveNames = {"first", "second", "third"};
    game->waveManager->currentIndex = 1;  // the manager has moved on past the finished wave
    game->SetQuickSpawn(true);
    // This much damage breaks the shield and starts the warning loop, so the mending below has two
    // things to undo.
    game->base->TakeDamage(100);
    ASSERT_FALSE(game->base->IsShieldUp());
    ASSERT_GE(game->warningChannel, 0);

    game->WaveCompleted();
    EXPECT_FALSE(game->quickSpawn);
    // WaveCompleted only raises this flag. The shop itself opens in the next frame, which also
    // clears the flag.
    EXPECT_TRUE(game->upgradeScreenPending);
    EXPECT_TRUE(game->base->IsShieldUp());
    EXPECT_EQ(game->base->shield, game->base->maxShield);
    EXPECT_EQ(game->warningChannel, -1);

    Frame();
    EXPECT_FALSE(game->upgradeScreenPending) << "the frame opened the shop";
    EXPECT_EQ(game->upgradeScreen.catalogue, game->upgradeManager);

    // After the last wave, or in onslaught, there is nothing to shop for.
    game->waveManager->currentIndex = 3;
    game->WaveCompleted();
    EXPECT_FALSE(game->upgradeScreenPending);
    StartQuiet(Game::kModeOnslaught);
    game->waveManager->waveNames = {"endless"};
    game->WaveCompleted();
    EXPECT_FALSE(game->upgradeScreenPending);
}

TEST_F(GameServices, SoundsAreHeardByDistanceAndPannedByTheListenersFacing) {
    Base* listener = game->base;
    const Vector3 at = listener->position;
    // The volumes fit 1.2 minus distance over range, held between 0.2 and 1: 200 of 400 gives 0.7,
    // while 141 of 1000 gives 1.06 and is held at 1. The pan is 0.8 times the rightward part of
    // the direction, so a sound ahead and to the right at 45 degrees gives about 0.57. Right of a
    // facing (x, z) is (z, -x), which puts +z on the left when facing +x.
    struct Case {
        Vector3 facing;
        Vector3 offset;
        float maxDistance;
        float volume, pan;
    } const cases[] = {
        {{0, 0, 1}, {0, 0, 0}, 400, 1.0f, 0.0f},          // at the listener: full and centred
        {{0, 0, 1}, {0, 0, 200}, 400, 0.7f, 0.0f},        // ahead
        {{0, 0, 1}, {0, 500, 200}, 400, 0.7f, 0.0f},      // height does not count
        {{0, 0, 1}, {100, 0, 0}, 400, 0.95f, 0.8f},       // right
        {{0, 0, 1}, {-100, 0, 0}, 400, 0.95f, -0.8f},     // left
        {{0, 0, 1}, {100, 0, 100}, 1000, 1.0f, 0.8f * sqrtf(0.5f)},
        {{0, 0, 1}, {0, 0, -300}, 400, 0.45f, 0.0f},      // behind: centred again
        {{0, 0, 1}, {400, 0, 0}, 400, 0.2f, 0.8f},        // at the limit: faintly
        {{0, 0, 1}, {0, 0, 5000}, 400, 0.2f, 0.0f},       // beyond it: faintly all the same
        {{0, 0, 1}, {0, 0, 10}, 0, 0.2f, 0.0f},           // no range at all
        {{1, 0, 0}, {0, 0, 100}, 400, 0.95f, -0.8f},      // facing +x, +z is on the left
        {{1, 0, 0}, {0, 0, -100}, 400, 0.95f, 0.8f},
    };
    for (const Case& c : cases) {
        listener->facing = c.facing;
        // Cleared for each case, so that the one sound expected below belongs to this call.
        recording->sounds.clear();
        game->PlaySoundAt("tank_fire", at + c.offset, listener, c.maxDistance);
        ASSERT_EQ(recording->sounds.size(), 1u);
        const RecordingGame::Sound& s = recording->sounds[0];
        EXPECT_EQ(s.name, "tank_fire");
        EXPECT_FALSE(s.loop);
        EXPECT_NEAR(s.volume, c.volume, 1e-5f) << c.offset.x << "," << c.offset.z;
        EXPECT_NEAR(s.pan, c.pan, 1e-3f) << c.offset.x << "," << c.offset.z;
    }
    recording->sounds.clear();
    // Without a listener there is no distance or side to work out, so nothing is played and the
    // answer is -1, the value for no channel.
    EXPECT_EQ(game->PlaySoundAt("tank_fire", at, nullptr, 400), -1);
    EXPECT_TRUE(recording->sounds.empty());
}

TEST_F(GameServices, HitFlashesScaleWithTheHit) {
    // The intensity is held between 0.4 and 1 and becomes the lifetime in seconds. The alpha is
    // that value times 0.75 for the bunker and 0.5 for the shield: a bunker hit of 0.1 acts as 0.4
    // and gives 0.3, a shield hit of 1.5 acts as 1 and gives 0.5.
    struct Case {
        bool shield;
        float intensity;
        float seconds, alpha;
        uint32_t colour;
    } const cases[] = {
        {false, 2.0f, 1.0f, 0.75f, 0x990000}, {false, 1.0f, 1.0f, 0.75f, 0x990000},
        {false, 0.7f, 0.7f, 0.525f, 0x990000}, {false, 0.4f, 0.4f, 0.3f, 0x990000},
        {false, 0.1f, 0.4f, 0.3f, 0x990000},  {true, 1.5f, 1.0f, 0.5f, 0xC1C6D7},
        {true, 0.6f, 0.6f, 0.3f, 0xC1C6D7},   {true, 0.0f, 0.4f, 0.2f, 0xC1C6D7},
    };
    for (const Case& c : cases) {
        if (c.shield) game->FlashShieldHit(c.intensity);
        else game->FlashBunkerHit(c.intensity);
        // No frame passes between the cases, so the flashes all fall in one instant and each
        // starts at full strength instead of being held back by the minimum gap.
        const SpriteEffect& f = game->hitFlash;
        EXPECT_FALSE(f.finished);
        EXPECT_FLOAT_EQ(f.lifetime, c.seconds) << c.intensity;
        EXPECT_FLOAT_EQ(f.alpha, c.alpha) << c.intensity;
        EXPECT_EQ(f.colour, c.colour);
        EXPECT_EQ(f.width, 480.0f);
        EXPECT_EQ(f.height, 320.0f);
        EXPECT_EQ(f.x, 240.0f);
    }
}

// What a full-screen flash adds to the screen this frame: the hit flash and the screen flash.
float FlashStrength(const Game& g) {
    // Takes the stronger of the two flashes, not their sum. One that has finished counts as
    // nothing, whatever alpha it was left with.
    float a = 0;
    for (const SpriteEffect* f : {&g.hitFlash, &g.screenFlash}) {
        if (!f->finished) a = std::max(a, f->CurrentAlpha());
    }
    return a;
}

TEST_F(GameServices, SustainedFireNeverFlashesTheScreenMoreThanThreeTimesASecond) {
    // Twenty hits a second for six seconds: the shield breaks part-way, so both the shield's
    // and the bunker's flashes are asked for, every third frame.
    std::vector<float> onsets;  // play times at which the screen brightened
    float before = FlashStrength(*game), darkest = 1.0f;
    for (int frame = 0; frame < 360; ++frame) {
        if (frame % 3 == 0) game->base->TakeDamage(1.5f);
        // Read after the hit and before the frame, so that a flash started by the hit is seen
        // before it begins to fade. One that was waiting for the gap starts during a frame and
        // shows up in the next reading.
        const float now = FlashStrength(*game);
        // Only a rise counts as an onset; the small margin keeps rounding from passing for one.
        if (now > before + 1e-4f) onsets.push_back(game->playTime);
        if (frame > 0) darkest = std::min(darkest, now);
        before = now;
        Frame();
    }
    EXPECT_FALSE(game->base->IsShieldUp()) << "both kinds of hit were seen";
    // Twelve onsets in six seconds are two a second on average. This lower limit keeps the test
    // from passing when flashes are simply suppressed.
    ASSERT_GE(onsets.size(), 12u) << "the flash still marks the hits, up to three times a second";
    for (size_t i = 0; i < onsets.size(); ++i) {
        size_t inOneSecond = 0;
        // A window of one second is laid from each onset in turn, both ends included, so that a
        // burst lying across two whole seconds is caught as well.
        for (size_t k = i; k < onsets.size() && onsets[k] - onsets[i] <= 1.0f; ++k) ++inOneSecond;
        EXPECT_LE(inOneSecond, 3u) << "from " << onsets[i] << " s";
        if (i > 0) {
            // The gap between neighbours is checked as well as the count, with a little slack for
            // the rounding of the play time.
            EXPECT_GE(onsets[i] - onsets[i - 1], FlashPacer::kMinGap - 1e-4f);
        }
    }
    EXPECT_GT(darkest, 0.05f) << "between onsets the flash is extended, not dropped";
}

TEST_F(GameServices, AHitInsideTheGapExtendsTheFlashWithoutBrightening) {
    game->FlashShieldHit(1.0f);  // 1 s at 0.5
    // 0.2 s is still within the minimum gap, yet long enough for the flash to have faded visibly.
    Step(0.2f);
    const float faded = game->hitFlash.CurrentAlpha();
    ASSERT_LT(faded, 0.5f);
    game->FlashShieldHit(1.0f);
    EXPECT_FLOAT_EQ(game->hitFlash.CurrentAlpha(), faded) << "no jump back up";
    EXPECT_FLOAT_EQ(game->hitFlash.lifetime, 1.0f) << "it fades out over the new hit's time";
    EXPECT_EQ(game->hitFlash.colour, 0xC1C6D7u);
    // 1.1 s have now passed since the first hit. Its flash would have ended at 1.0 s; the extended
    // one runs until 1.2 s.
    Step(0.9f);
    EXPECT_FALSE(game->hitFlash.finished) << "still showing after the first flash would have ended";
    // Once the gap is over, a hit flashes afresh at full strength.
    game->FlashBunkerHit(1.0f);
    EXPECT_FLOAT_EQ(game->hitFlash.CurrentAlpha(), 0.75f);
    EXPECT_EQ(game->hitFlash.colour, 0x990000u);
}

TEST_F(GameServices, AFlashAskedForInsideTheGapWaitsForItAndIsNotLost) {
    game->FlashShieldHit(0.5f);
    Step(0.1f);
    // The bunker's death comes just after: its red flash is not showing yet, so it waits for
    // the end of the gap instead of flashing a second time within it.
    game->FlashScreen(0xCC0000, 0.9f, 3.0f, false);
    EXPECT_TRUE(game->screenFlash.finished);
    // The wait is counted from 0.1 s after the shield's flash, so it comes out shorter than the
    // gap itself.
    const float waited = StepUntil([&] { return !game->screenFlash.finished; }, 1.0f);
    EXPECT_GT(waited, 0.2f);
    EXPECT_LE(waited, FlashPacer::kMinGap);
    EXPECT_EQ(game->screenFlash.colour, 0xCC0000u);
    // The tolerance allows for the flash having faded a little in the frame that started it.
    EXPECT_NEAR(game->screenFlash.CurrentAlpha(), 0.9f, 0.02f);
    EXPECT_FLOAT_EQ(game->screenFlash.lifetime, 3.0f);
    // Flashes asked for in one instant begin together, as one: a dart's hit flashes its
    // colour and the shield at once.
    Step(1.0f);
    // The count is taken after a second without new flashes, so the gap is over and the next
    // request may start at once.
    const int before = game->flashPacer.Onsets();
    game->FlashScreen(0xFFE23A, 0.4f, 0.6f, false);
    game->FlashShieldHit(0.3f);
    EXPECT_EQ(game->flashPacer.Onsets(), before + 1);
    EXPECT_FLOAT_EQ(game->screenFlash.alpha, 0.4f);
    // The intensity of 0.3 is raised to the minimum of 0.4, and half of that is the shield's
    // alpha.
    EXPECT_FLOAT_EQ(game->hitFlash.alpha, 0.2f);
}

TEST_F(GameServices, ScreenFlashWithTheRadiationSymbol) {
    game->FlashScreen(0xFFFFFF, 0.8f, 2.0f, false);
    EXPECT_FALSE(game->screenFlash.finished);
    EXPECT_TRUE(game->radiationFlash.finished);
    game->FlashScreen(0x33FF33, 0.6f, 2.0f, true);
    EXPECT_EQ(game->screenFlash.colour, 0x33FF33u);
    EXPECT_FLOAT_EQ(game->screenFlash.lifetime, 2.0f);
    const SpriteEffect& r = game->radiationFlash;
    EXPECT_FALSE(r.finished);
    // The symbol has a shorter life than the 2 s flash behind it.
    EXPECT_FLOAT_EQ(r.lifetime, 0.6f);
    EXPECT_EQ(r.width, 256.0f);
    EXPECT_EQ(r.y, 320.0f * 0.45f);
    EXPECT_EQ(r.colour, 0x880000u);
    EXPECT_NE(r.texture, nullptr);
}

TEST_F(GameServices, ShieldMessagesAndTheWarningLoop) {
    game->OnShieldStateChanged(false);
    EXPECT_STREQ(game->centreMessage.text, "SHIELD DOWN");
    EXPECT_EQ(game->centreMessage.colour, 0xBB0000u);
    EXPECT_FLOAT_EQ(game->centreMessage.lifetime, 2.0f);
    EXPECT_EQ(game->centreMessage.y, 160.0f - 32.0f);
    EXPECT_TRUE(game->shieldWasDown);
    ASSERT_GE(game->warningChannel, 0);
    // Copied because the field becomes -1 once the shield is back, and Mix_Playing(-1) would ask
    // about all channels together.
    const int channel = game->warningChannel;
    EXPECT_TRUE(recording->sounds.back().loop);
    EXPECT_EQ(Mix_Playing(channel), 1);

    game->OnShieldStateChanged(true);
    EXPECT_STREQ(game->centreMessage.text, "SHIELD REPAIRED");
    EXPECT_EQ(game->centreMessage.colour, 0xBBBBFFu);
    EXPECT_EQ(game->warningChannel, -1);
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_TRUE(game->shieldWasDown) << "remembered for the rest of the game";
}

TEST_F(GameServices, WaveTitlesAndDeathGlowsGoToTheSceneOverlays) {
    const size_t before = game->scene->overlays.Size();
    game->ShowWaveTitle("Tanks from the north");
    ASSERT_EQ(game->scene->overlays.Size(), before + 2);
    std::vector<const TextEffect*> titles;
    // New overlays join at the end, so the two titles are the entries at before and before + 1.
    // Only those two are read as text.
    for (SceneObject* o : game->scene->overlays) titles.push_back(static_cast<const TextEffect*>(o));
    const TextEffect* number = titles[before];
    const TextEffect* text = titles[before + 1];
    EXPECT_STREQ(number->text, "Wave 1");
    EXPECT_STREQ(text->text, "Tanks from the north");
    EXPECT_EQ(number->font, &game->titleFont);
    EXPECT_EQ(text->font, &game->hudFont);
    EXPECT_EQ(number->y, 18.0f);
    EXPECT_EQ(text->y, 50.0f);
    EXPECT_FLOAT_EQ(text->lifetime, 5.0f);
    // A little longer than the 5 s lifetime, so that both titles have ended and left the scene.
    Step(5.3f);
    EXPECT_EQ(game->scene->overlays.Size(), before) << "the titles remove themselves";

    Enemy* tank = Place("Tank", Vector3(0, 0, 800));
    game->SpawnDeathGlow(tank, false);
    EXPECT_EQ(game->scene->overlays.Size(), before + 1);
}

TEST_F(GameServices, TutorialsShowOnceUnlessTheirIdIsEmpty) {
    game->ShowTutorial("swipe_tip", "Swipe to turn.");
    EXPECT_EQ(game->tutorialDialog.text, "Swipe to turn.");
    // The dialog is blanked, so that a tip shown a second time could be told from the text left by
    // the first.
    game->tutorialDialog.SetText("");
    game->ShowTutorial("swipe_tip", "Swipe to turn.");
    EXPECT_EQ(game->tutorialDialog.text, "") << "a tip already seen";
    // An empty id is never remembered as seen, so the same text comes up again on the second call
    // too.
    game->ShowTutorial("", "Every time.");
    EXPECT_EQ(game->tutorialDialog.text, "Every time.");
    game->tutorialDialog.SetText("");
    game->ShowTutorial("", "Every time.");
    EXPECT_EQ(game->tutorialDialog.text, "Every time.");
}

TEST_F(GameServices, TheViewersEnemyIsDisposedOfWhenReplacedAndAtANewGame) {
    game->IntroduceEnemy("Cormorant");
    Enemy* bomber = game->objectViewer.GetObject();
    ASSERT_NE(bomber, nullptr);
    EXPECT_FALSE(game->scene->objects.Contains(bomber)) << "never part of the battlefield";
    EXPECT_TRUE(bomber->inViewer);
    EXPECT_EQ(bomber->targetId, 0u);
    // An aircraft's height in the viewer follows its size: a radius of 10 would put it at 2.
    EXPECT_FLOAT_EQ(bomber->position.y, bomber->GetRadius() / 5.0f);
    // The id and the engine channel are noted now, because the pointer must not be used once
    // another enemy has taken the bomber's place.
    const uint32_t bomberId = bomber->id;
    EXPECT_EQ(game->FindObject(bomberId), bomber);
    const int engine = static_cast<Cormorant*>(bomber)->engineChannel;
    ASSERT_GE(engine, 0);
    EXPECT_EQ(Mix_Playing(engine), 1) << "the engine loop runs, silently";

    game->IntroduceEnemy("HeavyTank");
    Enemy* tank = game->objectViewer.GetObject();
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(game->FindObject(bomberId), nullptr) << "the bomber was deleted";
    EXPECT_EQ(Mix_Playing(engine), 0) << "and its engine ended with it";
    // Ground enemies use another rule, in which a radius of 40 would also give 2.
    EXPECT_FLOAT_EQ(tank->position.y, tank->GetRadius() / 40.0f + 1.0f);

    game->IntroduceEnemy("Zeppelin");
    // The new enemy has to be made before the old one is dropped, or an unknown name would empty
    // the viewer.
    EXPECT_EQ(game->objectViewer.GetObject(), tank) << "an unknown name changes nothing";

    const uint32_t tankId = tank->id;
    StartQuiet(Game::kModeOnslaught);
    EXPECT_EQ(game->objectViewer.GetObject(), nullptr);
    EXPECT_EQ(game->FindObject(tankId), nullptr);
}

TEST_F(GameServices, CountEnemiesCountsOnlyEnemies) {
    EXPECT_EQ(game->CountEnemies(), 0) << "the bunker is no enemy";
    Place("Tank", Vector3(0, 0, 900));
    Place("Kestrel", Vector3(0, 200, 900));
    // The scene holds three objects by now, the bunker included, and the count leaves that one
    // out.
    EXPECT_EQ(game->CountEnemies(), 2);
}

}  // namespace
