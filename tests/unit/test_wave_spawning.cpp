// Spawn groups: how an `advance` element is read, how a group is picked, and how its event sends
// the enemies in: the arrival times for interval 0 and a positive interval, the shuffle (every
// entry moves, so a group of two arrives in file order), the sides of each pattern, and hold,
// which waits until every enemy created is gone or dying.
#include "test_wave_fixture.h"

#include "waves/spawn_group.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds small waves from XML text, drives Wave::Update by hand and reads the arrivals back
// through Enemies(). SetUp starts one campaign, so the looping tests call ResetPlayState() before
// each wave to keep one case's enemies out of the next one's count. Loading a wave already ties
// each event to its group and draws the circular start, which is why tests that depend on chance
// call srand() before they build the wave. Enemies() is read as a list in arrival order, so its
// positions stand for who came first.
class SpawnTest : public WaveFixture {
protected:
    void SetUp() override {
        WaveFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the campaign would be started on a half-built fixture.
        if (HasFatalFailure()) return;
        Start(Game::kModeCampaign);
    }

    // A wave of one group (id 1) spawned by one `id` event.
    std::unique_ptr<Wave> GroupWave(const std::string& enemies, const std::string& attributes = "",
                                    bool hold = false) {
        // The advance element has to stand before the events, because an event finds only the
        // groups already read. The attributes go into the tag verbatim, and hold is written only
        // when asked for, so the other tests also run on its default.
        return LoadWave("<wave><advance id=\"1\" " + attributes + ">" + enemies +
                        "</advance><events><id" + (hold ? " hold=\"true\"" : "") +
                        ">1</id></events></wave>");
    }

    static std::string EnemyXml(const std::string& name) { return "<enemy>" + name + "</enemy>"; }
    static std::string Repeat(const std::string& name, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += EnemyXml(name);
        return out;
    }

    // The cast is unchecked: it is valid only for waves whose first event is an id or class
    // element.
    WaveAdvanceEvent& TheEvent(Wave& wave) {
        return static_cast<WaveAdvanceEvent&>(*wave.events[0]);
    }

    // These are display names, so expectations must go through DisplayName() and not use the class
    // names written in the XML.
    std::vector<std::string> SpawnedNames() const {
        std::vector<std::string> names;
        for (const Enemy* e : Enemies()) names.push_back(e->name);
        return names;
    }
};

TEST_F(SpawnTest, AnAdvanceElementIsReadWithItsDefaults) {
    // Five enemy elements are written, but only two names survive, both in the first group: the
    // empty element and the note are skipped, and the blanks around HeavyTank are trimmed. The
    // third group shows that a comment as the first child leaves the list empty even though a Tank
    // follows it.
    auto wave = LoadWave(
        "<wave>"
        "<advance>" +
        EnemyXml("Tank") + "<enemy/><note>Kestrel</note>" + EnemyXml("  HeavyTank  ") +
        "</advance>"
        "<advance id=\"12\" class=\"B\" spawn_pattern=\"west\" spawn_interval=\"1.5s\"/>"
        "<advance><!-- a leading comment hides the enemies -->" +
        EnemyXml("Tank") +
        "</advance>"
        "</wave>");
    ASSERT_EQ(wave->spawnGroups.size(), 3u);
    const WaveAdvance& plain = *wave->spawnGroups[0];
    EXPECT_EQ(plain.id, -1);
    EXPECT_EQ(plain.groupClass, "generic");
    EXPECT_EQ(plain.spawnPattern, "");
    EXPECT_EQ(plain.spawnInterval, 0.0f);
    EXPECT_EQ(plain.enemies, (std::vector<std::string>{"Tank", "HeavyTank"}));
    const WaveAdvance& full = *wave->spawnGroups[1];
    EXPECT_EQ(full.id, 12);
    EXPECT_EQ(full.groupClass, "B");
    EXPECT_EQ(full.spawnPattern, "west");
    EXPECT_FLOAT_EQ(full.spawnInterval, 1.5f);
    EXPECT_TRUE(wave->spawnGroups[2]->enemies.empty());
}

TEST_F(SpawnTest, AGroupIsPickedByClassFirstOrElseById) {
    auto wave = LoadWave(
        "<wave>"
        "<advance id=\"7\" class=\"A\"/><advance id=\"8\" class=\"A\"/>"
        "<advance id=\"7\" class=\"B\"/><advance class=\"C\"/>"
        "</wave>");
    const WaveAdvance* a1 = wave->spawnGroups[0].get();
    const WaveAdvance* a2 = wave->spawnGroups[1].get();
    const WaveAdvance* b = wave->spawnGroups[2].get();
    // Id 8 belongs to a class A group, yet the class B group with id 7 is returned: once a class
    // is given, the id plays no part.
    EXPECT_EQ(wave->PickGroup("B", 8), b) << "the class filter wins over the id";
    EXPECT_EQ(wave->PickGroup("D", -1), nullptr);
    EXPECT_EQ(wave->PickGroup("", 9), nullptr);
    // The class C group has no id attribute and so carries -1 itself. A null result shows that -1
    // means "no id given" and is not compared with the groups.
    EXPECT_EQ(wave->PickGroup("", -1), nullptr) << "no filter and no id pick nothing";
    EXPECT_EQ(wave->PickGroup("", 8), a2);
    // Both numbers exceed the 32-bit range, so both end at INT32_MAX and the event finds the group
    // although the two ids differ in the text.
    auto huge = LoadWave(
        "<wave><advance id=\"99999999999\"/>"
        "<events><id>88888888888</id></events></wave>");
    EXPECT_EQ(huge->spawnGroups[0]->id, INT32_MAX) << "pinned, not wrapped";
    EXPECT_EQ(static_cast<WaveAdvanceEvent&>(*huge->events[0]).group, huge->spawnGroups[0].get());
    std::set<const WaveAdvance*> byClass, byId;
    // Both groups that fit must turn up. If each is equally likely, 40 draws miss one of them
    // about twice in a million million runs. Id 7 is shared by a class A and a class B group, so
    // the id search crosses classes.
    for (int i = 0; i < 40; ++i) {
        byClass.insert(wave->PickGroup("A", -1));
        byId.insert(wave->PickGroup("", 7));
    }
    EXPECT_EQ(byClass, (std::set<const WaveAdvance*>{a1, a2}));
    EXPECT_EQ(byId, (std::set<const WaveAdvance*>{a1, b}));
}

TEST_F(SpawnTest, WithIntervalZeroTheWholeGroupArrivesInTheFirstFrame) {
    auto wave = GroupWave(Repeat("Tank", 5));
    EXPECT_TRUE(wave->Update(*game, kTick)) << "without hold the event ends with its last arrival";
    EXPECT_EQ(Enemies().size(), 5u);
}

TEST_F(SpawnTest, WithAPositiveIntervalOneArrivesPerElapsedInterval) {
    // The expected frames fit a tick of 0.25 s: four ticks make the interval of 1 and eight the
    // interval of 2. The first enemy waits a full interval too, so three at interval 1 come in
    // frames 4, 8 and 12, not 0, 4 and 8.
    const struct {
        const char* interval;
        int count;
        float dt;
        std::vector<int> arrivalFrames;
    } kCases[] = {
        {"2", 1, kTick, {8}},
        {"1", 3, kTick, {4, 8, 12}},
        // A long frame still lets only one through: the timer starts again at each arrival.
        {"1", 3, 5.0f, {1, 2, 3}},
        // Nothing to wait for: the timer is never below these.
        {"-1", 3, kTick, {1, 1, 1}},
        {"nan", 3, kTick, {1, 1, 1}},
    };
    for (const auto& c : kCases) {
        game->ResetPlayState();
        auto wave = GroupWave(Repeat("Kestrel", c.count),
                              std::string("spawn_interval=\"") + c.interval + "\"");
        std::vector<int> arrivals;
        int finishedFrame = 0;
        for (int frame = 1; frame <= 20 && !finishedFrame; ++frame) {
            // Comparing the count before and after the update gives one entry per enemy, so three
            // in one frame read {1, 1, 1}. This works because nothing here removes an enemy. The
            // limit of 20 frames ends a run that never finishes, with finishedFrame still 0.
            const size_t before = Enemies().size();
            if (wave->Update(*game, c.dt)) finishedFrame = frame;
            for (size_t n = before; n < Enemies().size(); ++n) arrivals.push_back(frame);
        }
        EXPECT_EQ(arrivals, c.arrivalFrames) << "interval " << c.interval << ", dt " << c.dt;
        EXPECT_EQ(finishedFrame, c.arrivalFrames.back()) << "interval " << c.interval;
    }
}

TEST_F(SpawnTest, AGroupOfTwoAlwaysArrivesInFileOrder) {
    // Two entries that must both move can only swap: the list becomes Kestrel, Tank, and sending
    // from the back gives Tank, Kestrel again. Twenty seeds show that the order does not depend on
    // the draw.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        game->ResetPlayState();
        srand(seed);
        auto wave = GroupWave(EnemyXml("Tank") + EnemyXml("Kestrel"));
        wave->Update(*game, kTick);
        EXPECT_EQ(SpawnedNames(),
                  (std::vector<std::string>{DisplayName("Tank"), DisplayName("Kestrel")}))
            << "seed " << seed;
    }
}

TEST_F(SpawnTest, TheShuffleMovesEveryEnemyFromItsPlace) {
    const std::vector<std::string> file = {DisplayName("Tank"), DisplayName("HeavyTank"),
                                           DisplayName("Kestrel")};
    std::set<std::vector<std::string>> orders;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        game->ResetPlayState();
        srand(seed);
        auto wave = GroupWave(EnemyXml("Tank") + EnemyXml("HeavyTank") + EnemyXml("Kestrel"));
        wave->Update(*game, kTick);
        const std::vector<std::string> arrived = SpawnedNames();
        // This has to stop the test, since the loop below indexes three arrivals.
        ASSERT_EQ(arrived.size(), 3u);
        // Sent from the back of the shuffled list: arrival k is shuffled entry 2 - k.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NE(arrived[2 - i], file[i]) << "seed " << seed << ", entry " << i;
        orders.insert(arrived);
    }
    // Of the six orders of three, only the two rotations leave no entry in place. For example, the
    // shuffled list HeavyTank, Kestrel, Tank arrives as Tank, Kestrel, HeavyTank. Thirty seeds
    // must produce both.
    EXPECT_EQ(orders.size(), 2u) << "both rotations of three come up";
}

TEST_F(SpawnTest, EachPatternGivesItsSides) {
    // Sides are numbered from north through east and south to west. The name is matched with its
    // case, so "East" falls back to north just as a missing, empty or unknown pattern does.
    const struct {
        const char* pattern;  // null: no attribute
        int side;
    } kCases[] = {{"north", 0}, {"east", 1}, {"south", 2}, {"west", 3},
                  {nullptr, 0}, {"", 0},     {"East", 0},  {"sideways", 0}};
    for (const auto& c : kCases) {
        game->ResetPlayState();
        auto wave = GroupWave(Repeat("Tank", 3),
                              c.pattern ? std::string("spawn_pattern=\"") + c.pattern + "\"" : "");
        wave->Update(*game, kTick);
        ASSERT_EQ(Enemies().size(), 3u);
        for (const Enemy* e : Enemies())
            EXPECT_EQ(SideOf(e), c.side) << (c.pattern ? c.pattern : "(none)");
    }
}

TEST_F(SpawnTest, TheRandomPatternReachesEverySide) {
    // With evenly drawn sides, 40 enemies leave one of the four sides empty in about 4 runs of
    // 100,000.
    auto wave = GroupWave(Repeat("ThermalDroid", 40), "spawn_pattern=\"random\"");
    wave->Update(*game, kTick);
    std::set<int> sides;
    for (const Enemy* e : Enemies()) sides.insert(SideOf(e));
    EXPECT_EQ(sides, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(SpawnTest, TheCircularPatternTurnsFromItsRandomStartAndWrapsToNorth) {
    std::set<int> starts;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        game->ResetPlayState();
        // The start is already drawn when the wave has been loaded, so seeding after GroupWave()
        // would not affect it.
        srand(seed);
        auto wave = GroupWave(Repeat("Tank", 5), "spawn_pattern=\"circular\"");
        const int start = TheEvent(*wave).circularSide;
        ASSERT_GE(start, 0);
        ASSERT_LT(start, 4);
        starts.insert(start);
        wave->Update(*game, kTick);
        // Five enemies go one past a full turn: a start of 2 gives the sides 2, 3, 0, 1, 2, which
        // covers both the wrap to north and the return to the start.
        const std::vector<Enemy*> enemies = Enemies();
        ASSERT_EQ(enemies.size(), 5u);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(SideOf(enemies[k]), (start + k) % 4) << "seed " << seed << ", arrival " << k;
    }
    EXPECT_GT(starts.size(), 1u) << "the start is drawn, not fixed";
}

TEST_F(SpawnTest, HoldWaitsUntilEveryEnemyCreatedIsGoneOrDying) {
    auto wave = GroupWave(Repeat("Tank", 5), "", true);
    EXPECT_FALSE(wave->Update(*game, kTick));
    std::vector<Enemy*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 5u);

    enemies[0]->Destroy(true);   // dying, the player's kill
    enemies[1]->Destroy(false);  // dying, no reward
    enemies[2]->dead = true;     // dead and not yet removed
    RemoveEnemy(enemies[3]);     // gone from the registry
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_FALSE(wave->Update(*game, kTick)) << "one is left";
    // Five updates have passed since the four went, and the count is still 4: each enemy is
    // counted once, not once per frame.
    EXPECT_EQ(TheEvent(*wave).destroyedCount, 4);

    // Nothing steps the game between this and the update, so the last tank is still present when
    // the hold ends.
    enemies[4]->SetLifetime(0.25f);
    EXPECT_TRUE(wave->Update(*game, kTick)) << "its dying is enough, on the next update";
    EXPECT_EQ(TheEvent(*wave).destroyedCount, 5);
}

TEST_F(SpawnTest, HoldDoesNotWaitForANameTheGameCannotCreate) {
    // Only "Tank" can be created, as class names are matched with their case. The hold has to
    // count enemies created; counting the three names listed would keep the wave waiting for two
    // that never come.
    auto wave = GroupWave(EnemyXml("Tank") + EnemyXml("tank") + EnemyXml("Dragon"), "", true);
    EXPECT_FALSE(wave->Update(*game, kTick));
    ASSERT_EQ(Enemies().size(), 1u);
    RemoveEnemy(Enemies()[0]);
    EXPECT_TRUE(wave->Update(*game, kTick));
}

// Completes on its first run, spawning nothing, in every form: hold or not.
TEST_F(SpawnTest, AnEventWithoutGroupOrEnemiesCompletesAtOnce) {
    // The four forms are a missing id, a missing class with hold, an empty group with an interval,
    // and a group whose only enemy element is empty, with hold. Neither the interval of 2 nor the
    // hold may delay an event that has nothing to send.
    const char* kWaves[] = {
        "<wave><events><id>3</id></events></wave>",
        "<wave><events><class hold=\"true\">A</class></events></wave>",
        "<wave><advance id=\"3\" spawn_interval=\"2\"/><events><id>3</id></events></wave>",
        "<wave><advance id=\"3\"><enemy/></advance><events><id "
        "hold=\"true\">3</id></events></wave>",
    };
    for (const char* xml : kWaves) {
        auto wave = LoadWave(xml);
        EXPECT_EQ(FramesToFinish(*wave, 20), 1) << xml;
        EXPECT_TRUE(Enemies().empty()) << xml;
    }
}

TEST_F(SpawnTest, AnEventUsesOnlyTheGroupsReadBeforeIt) {
    // The first event keeps a null group although id 4 appears later in the same wave: the lookup
    // happens once, while the file is read, and is not repeated.
    auto wave = LoadWave(
        "<wave><events><id>4</id></events>"
        "<advance id=\"4\">" +
        EnemyXml("Tank") +
        "</advance>"
        "<events><id>4</id></events></wave>");
    ASSERT_EQ(wave->events.size(), 2u);
    EXPECT_EQ(TheEvent(*wave).group, nullptr);
    EXPECT_EQ(static_cast<WaveAdvanceEvent&>(*wave->events[1]).group, wave->spawnGroups[0].get());
}

}  // namespace
