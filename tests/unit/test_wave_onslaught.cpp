// The endless onslaught script: the opening generated after the wave file's own events (the
// pause lengths of each sequence, the single holding group at its end, the level groups 101 to
// 103 between), each extension (level group 104 and twelve class-C groups back to back, the last
// holding), and the manager extending the one wave instead of moving on.
#include "test_wave_fixture.h"

#include "waves/spawn_group.h"
#include "waves/wave_events.h"

#include <string>
#include <vector>

namespace {

const char kOnslaughtWave[] =
    "<wave name=\"Onslaught\">"
    "<advance class=\"A\"><enemy>Tank</enemy></advance>"
    "<advance class=\"A\"><enemy>ThermalDroid</enemy></advance>"
    "<advance class=\"B\"><enemy>HeavyTank</enemy></advance>"
    "<advance class=\"C\"><enemy>Kestrel</enemy></advance>"
    "<advance id=\"101\"><enemy>Tank</enemy></advance>"
    "<advance id=\"102\"><enemy>Nightjar</enemy></advance>"
    "<advance id=\"103\"><enemy>Cormorant</enemy></advance>"
    "<advance id=\"104\"><enemy>ThermalDart</enemy></advance>"
    "<events><pause>1</pause></events>"
    "</wave>";

// One step of the generated script: a sequence of class groups with the pause after each group,
// round by round (four groups a round), or a single level group.
struct ScriptStep {
    const char* groupClass;     // null for a level group
    std::vector<float> pauses;  // one per round
    int levelId;
};

class OnslaughtTest : public WaveFixture {
protected:
    void SetUp() override {
        WaveFixture::SetUp();
        if (HasFatalFailure()) return;
        Start(Game::kModeOnslaught);
    }

    // Walks the events from index `from` against the expected steps; returns where it ended.
    size_t ExpectScript(const Wave& wave, size_t from, const std::vector<ScriptStep>& steps) {
        size_t i = from;
        for (size_t s = 0; s < steps.size(); ++s) {
            const ScriptStep& step = steps[s];
            if (!step.groupClass) {
                const auto* level = At<WaveAdvanceEvent>(wave, i++);
                if (!level) return i;
                EXPECT_NE(level->group, nullptr) << "step " << s;
                if (level->group) {
                    EXPECT_EQ(level->group->id, step.levelId) << "step " << s;
                }
                EXPECT_FALSE(level->hold) << "step " << s;
                continue;
            }
            for (size_t round = 0; round < step.pauses.size(); ++round) {
                for (int p = 0; p < 4; ++p) {
                    const auto* group = At<WaveAdvanceEvent>(wave, i++);
                    const auto* pause = At<PauseEvent>(wave, i++);
                    if (!group || !pause) return i;
                    const bool last = round + 1 == step.pauses.size() && p == 3;
                    EXPECT_EQ(group->hold, last)
                        << "step " << s << ", round " << round << ", group " << p;
                    EXPECT_NE(group->group, nullptr);
                    if (group->group) {
                        EXPECT_EQ(group->group->groupClass, step.groupClass) << "step " << s;
                    }
                    EXPECT_FLOAT_EQ(pause->remaining, step.pauses[round])
                        << "step " << s << ", round " << round;
                }
            }
        }
        return i;
    }

    template <class T>
    const T* At(const Wave& wave, size_t i) {
        EXPECT_LT(i, wave.events.size());
        if (i >= wave.events.size()) return nullptr;
        const T* event = dynamic_cast<const T*>(wave.events[i].get());
        EXPECT_NE(event, nullptr) << "event " << i << " is of another kind";
        return event;
    }

    const std::vector<ScriptStep> kExtension = {{nullptr, {}, 104}, {"C", {0, 0, 0}, 0}};
};

TEST_F(OnslaughtTest, TheOpeningFollowsTheFilesOwnEvents) {
    auto wave = LoadWave(kOnslaughtWave, Game::kModeOnslaught);
    ASSERT_TRUE(wave->loaded);
    ASSERT_NE(At<PauseEvent>(*wave, 0), nullptr);
    const std::vector<ScriptStep> opening = {
        {"A", {12, 8, 4}, 0}, {"B", {15, 10, 5}, 0},      {nullptr, {}, 101},
        {"C", {12, 9, 6}, 0}, {nullptr, {}, 102},         {"B", {10, 7, 4, 1, 0}, 0},
        {nullptr, {}, 103},   {"C", {10, 7, 4, 1, 0}, 0},
    };
    EXPECT_EQ(ExpectScript(*wave, 1, opening), wave->events.size());
    EXPECT_EQ(wave->onslaughtClass, "C");
    EXPECT_EQ(wave->onslaughtInterval, 0.0f);
    EXPECT_EQ(wave->onslaughtLevel, 3);

    auto campaign = LoadWave(kOnslaughtWave, Game::kModeCampaign);
    EXPECT_EQ(campaign->events.size(), 1u) << "only onslaught appends the opening";
}

TEST_F(OnslaughtTest, EachExtensionAddsTheTopLevelGroupAndTwelveClassCGroups) {
    auto wave = LoadWave(kOnslaughtWave, Game::kModeOnslaught);
    for (int extension = 1; extension <= 3; ++extension) {
        // As the script leaves it once it has run out.
        wave->nextEvent = int32_t(wave->events.size());
        wave->finished = true;
        wave->ExtendOnslaught();
        EXPECT_FALSE(wave->finished);
        EXPECT_EQ(wave->nextEvent, 0) << "the events already run are released";
        EXPECT_EQ(ExpectScript(*wave, 0, kExtension), wave->events.size())
            << "extension " << extension;
        EXPECT_EQ(wave->onslaughtLevel, 4);
    }
}

TEST_F(OnslaughtTest, ASequenceHoldsOnlyAtItsEndAndASequenceOfOneGroupNeitherHoldsNorPauses) {
    const struct {
        int groups, perGroup;
        std::vector<float> pauses;  // after each group event, in order; empty: none appended
        int holdingIndex;           // the one holding group event, -1 for none
        float intervalAfter;        // what the next extension starts from
    } kCases[] = {
        {1, 1, {}, -1, 6},       {1, 2, {6, 6}, 1, 6},       {2, 1, {6, 4}, 1, 4},
        {3, 1, {6, 4, 2}, 2, 2}, {4, 1, {6, 4, 2, 0}, 3, 0},
    };
    for (const auto& c : kCases) {
        auto wave = LoadWave(kOnslaughtWave, Game::kModeCampaign);
        wave->events.clear();
        wave->BuildOnslaughtSequence(c.groups, c.perGroup, "A", 6.0f, 2.0f);
        const size_t groupEvents = size_t(c.groups * c.perGroup);
        ASSERT_EQ(wave->events.size(), groupEvents + c.pauses.size())
            << c.groups << "x" << c.perGroup;
        EXPECT_FLOAT_EQ(wave->onslaughtInterval, c.intervalAfter) << c.groups << "x" << c.perGroup;
        EXPECT_EQ(wave->onslaughtClass, "A");
        const size_t stride = c.pauses.empty() ? 1 : 2;
        for (size_t g = 0; g < groupEvents; ++g) {
            const auto* group = At<WaveAdvanceEvent>(*wave, g * stride);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->hold, int(g) == c.holdingIndex)
                << c.groups << "x" << c.perGroup << ", group " << g;
            if (c.pauses.empty()) continue;
            const auto* pause = At<PauseEvent>(*wave, g * stride + 1);
            ASSERT_NE(pause, nullptr);
            EXPECT_FLOAT_EQ(pause->remaining, c.pauses[g])
                << c.groups << "x" << c.perGroup << ", group " << g;
        }
    }
}

TEST_F(OnslaughtTest, TheManagerExtendsTheOneWaveWhenItsScriptRunsOut) {
    // Groups without enemies complete on their first run and long frames end every pause at
    // once, so each of the file's and the opening's 156 events takes exactly one frame.
    WriteConfig("levelslite_1",
                "<waves><wave>onslaught_test</wave><wave>never_reached</wave></waves>");
    WriteConfig(
        "onslaught_test",
        "<wave><advance class=\"A\"/><advance class=\"B\"/><advance class=\"C\"/>"
        "<advance id=\"101\"/><advance id=\"102\"/><advance id=\"103\"/><advance id=\"104\"/>"
        "<events><pause>1</pause></events></wave>");
    Start(Game::kModeOnslaught);
    WaveManager& manager = *game->waveManager;
    constexpr float kLongFrame = 20.0f;
    manager.Update(*game, kLongFrame);
    ASSERT_NE(manager.currentWave, nullptr);
    const Wave* wave = manager.currentWave.get();
    ASSERT_EQ(wave->events.size(), 156u);
    for (int frame = 2; frame < 156; ++frame) manager.Update(*game, kLongFrame);
    EXPECT_EQ(wave->events.size(), 156u) << "not run out yet";
    manager.Update(*game, kLongFrame);
    EXPECT_EQ(manager.currentWave.get(), wave) << "the same wave goes on";
    EXPECT_EQ(ExpectScript(*wave, 0, kExtension), wave->events.size());
    EXPECT_EQ(manager.GetWaveNumber(), 1);
    EXPECT_FALSE(game->upgradeScreenPending) << "no wave is completed in onslaught";
    EXPECT_FALSE(game->victory);
}

TEST_F(OnslaughtTest, TheLevelGroupsArriveAsTheOpeningPlays) {
    // Only the level groups have enemies, so the enemies on the field tell which have come.
    WriteConfig("levelslite_1", "<waves><wave>onslaught_test</wave></waves>");
    WriteConfig("onslaught_test",
                "<wave><advance class=\"A\"/><advance class=\"B\"/><advance class=\"C\"/>"
                "<advance id=\"101\"><enemy>Tank</enemy></advance>"
                "<advance id=\"102\"><enemy>HeavyTank</enemy></advance>"
                "<advance id=\"103\"><enemy>Nightjar</enemy></advance>"
                "<advance id=\"104\"><enemy>Cormorant</enemy></advance></wave>");
    Start(Game::kModeOnslaught);
    std::vector<std::string> arrivals;
    for (int frame = 0; frame < 400; ++frame) {
        const size_t before = Enemies().size();
        game->waveManager->Update(*game, 20.0f);
        for (size_t n = before; n < Enemies().size(); ++n) arrivals.push_back(Enemies()[n]->name);
    }
    ASSERT_GE(arrivals.size(), 5u);
    const std::vector<std::string> expected = {DisplayName("Tank"), DisplayName("HeavyTank"),
                                               DisplayName("Nightjar"), DisplayName("Cormorant"),
                                               DisplayName("Cormorant")};
    EXPECT_EQ(std::vector<std::string>(arrivals.begin(), arrivals.begin() + 5), expected);
}

}  // namespace
