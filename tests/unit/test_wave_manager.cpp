// The wave list and the waves played one after another: the list and wave readers' convention
// (a first child that is a comment or text hides every child), empty and missing waves,
// WaveCompleted on the frame a campaign wave ends, resuming at a saved wave, victory asked for
// on every update after the last wave, and a small campaign played to victory by the real frame.
#include "test_wave_fixture.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// Writes small wave lists and wave files, starts a game on them and steps its wave manager,
// checking which wave is current and what the game is told when one ends. The manager belongs to
// the game and reads the list when the game starts, so files must be written before Start; a
// wave's own file is read only on the update that needs it. Most tests call the manager's Update
// alone, which leaves the rest of the game still. The last one runs whole frames, where the
// manager's requests take effect.
class WaveManagerTest : public WaveFixture {
protected:
    // A campaign of the given wave files, each holding the given script, started.
    void StartCampaign(const std::vector<std::string>& waves, const std::string& script) {
        std::string list = "<waves>";
        for (const std::string& name : waves) {
            list += "<wave>" + name + "</wave>";
            // The same string serves as list entry, file name and title, so a test can tell by
            // name which wave is current.
            WriteConfig(name, "<wave name=\"" + name + "\"><events>" + script + "</events></wave>");
        }
        WriteConfig("levelslite_0", list + "</waves>");
        Start(Game::kModeCampaign);
        // Shows that the game really took its list from the file just written and not from the
        // copied one of that name.
        ASSERT_EQ(game->waveManager->waveNames, waves);
    }

    WaveManager& Manager() { return *game->waveManager; }
    void Update(float dt = kTick) { Manager().Update(*game, dt); }
};

TEST_F(WaveManagerTest, TheListNamesEveryWaveElementInOrder) {
    // An empty wave element still takes a place, as an empty name, while elements of other names
    // are passed over.
    const struct {
        const char* xml;
        std::vector<std::string> names;
    } kCases[] = {
        {"<list><wave>w1</wave><comment>next</comment><wave>w2</wave><text/><wave>w3</wave></list>",
         {"w1", "w2", "w3"}},
        {"<list><wave>w1</wave><!-- later comments are skipped --><wave/><other>x</other></list>",
         {"w1", ""}},
        {"<list><!-- a leading comment hides them all --><wave>w1</wave></list>", {}},
        {"<list>leading text hides them too<wave>w1</wave></list>", {}},
        {"<?xml version=\"1.0\"?><!-- no root element -->", {}},
    };
    for (const auto& c : kCases) {
        WriteConfig("list_under_test", c.xml);
        // A new manager for each case, since Load adds to the names already held.
        WaveManager manager;
        manager.Load("list_under_test");
        EXPECT_EQ(manager.waveNames, c.names) << c.xml;
    }
    WaveManager twice;
    WriteConfig("list_under_test", "<list><wave>a</wave></list>");
    twice.Load("list_under_test");
    twice.Load("list_under_test");
    EXPECT_EQ(twice.waveNames, (std::vector<std::string>{"a", "a"})) << "loading appends";
}

TEST_F(WaveManagerTest, AWaveWhoseFirstChildIsACommentIsLoadedButEmpty) {
    auto wave = LoadWave(
        "<wave name=\"Quiet\"><!-- hides the rest -->"
        "<advance><enemy>Tank</enemy></advance><events><pause>5</pause></events></wave>");
    EXPECT_TRUE(wave->loaded);
    EXPECT_EQ(wave->title, "Quiet");
    EXPECT_TRUE(wave->spawnGroups.empty());
    EXPECT_TRUE(wave->events.empty());
    // Had the pause been read, the wave would need twenty frames; finishing on the first update
    // shows there was nothing to run.
    EXPECT_TRUE(wave->Update(*game, kTick));

    // The rule holds one level down too: a comment that leads the events section hides its events.
    auto hidden =
        LoadWave("<wave><events><!-- hides the events --><pause>5</pause></events></wave>");
    EXPECT_TRUE(hidden->events.empty());
}

TEST_F(WaveManagerTest, AWaveThatCannotBeReadNeverRunsAndNeverEnds) {
    // The null entry stands for a file that doesn't exist: nothing is written for it, and a name
    // without a file is loaded.
    const char* kFiles[] = {nullptr, "", "<wave><events>", "not xml at all",
                            "<?xml version=\"1.0\"?>"};
    for (const char* file : kFiles) {
        auto wave = std::make_unique<Wave>();
        if (file) WriteConfig("broken_wave", file);
        wave->Load(file ? "broken_wave" : "no_such_wave");
        EXPECT_FALSE(wave->loaded) << (file ? file : "(missing)");
        // FramesToFinish gives 0 when the limit passes without an end. An empty but readable wave
        // would give 1.
        EXPECT_EQ(FramesToFinish(*wave, 20), 0) << (file ? file : "(missing)");
    }
}

TEST_F(WaveManagerTest, AnEmptyWaveCompletesOnItsFirstUpdateAndTheNextFollows) {
    StartCampaign({"m1", "m2", "m3"}, "");
    // Switched on beforehand so that the reset at the end of the wave can be seen.
    game->SetQuickSpawn(true);
    Update();
    EXPECT_EQ(Manager().currentWave, nullptr) << "destroyed once finished";
    // The number moves on as soon as a wave ends, while the next wave is not loaded until the
    // following update; in between there is no current wave.
    EXPECT_EQ(Manager().GetWaveNumber(), 2);
    EXPECT_TRUE(game->upgradeScreenPending) << "WaveCompleted on the same frame";
    EXPECT_FALSE(game->quickSpawn);

    // Cleared so that the check below can only pass if the second wave raises it again.
    game->upgradeScreenPending = false;
    Update();
    EXPECT_EQ(Manager().GetWaveNumber(), 3) << "the second wave was loaded and ran on this update";
    EXPECT_TRUE(game->upgradeScreenPending);
}

TEST_F(WaveManagerTest, AWaveEndsOnlyWhenItsScriptHasRunOut) {
    StartCampaign({"m1", "m2"}, "<pause>1</pause><pause>0.5</pause>");
    // The pauses take four and two frames, so the wave is still running after five and ends in the
    // sixth.
    for (int frame = 1; frame <= 5; ++frame) {
        Update();
        ASSERT_NE(Manager().currentWave, nullptr) << frame;
        EXPECT_EQ(Manager().currentWave->name, "m1");
        EXPECT_EQ(Manager().currentWave->title, "m1");
    }
    EXPECT_FALSE(game->upgradeScreenPending);
    Update();
    EXPECT_EQ(Manager().GetWaveNumber(), 2);
    // The count includes the wave about to be played: at number 2 of 2, one remains.
    EXPECT_EQ(Manager().RemainingWaves(), 1);
    EXPECT_TRUE(game->upgradeScreenPending);
}

TEST_F(WaveManagerTest, AMissingWaveHoldsPlayInIt) {
    StartCampaign({"m1"}, "");
    // StartCampaign would write a file for every name it is given, so the missing one is put in
    // front afterwards, before any update has loaded a wave. If it were skipped, m1 would complete
    // and raise the upgrade screen.
    Manager().waveNames.insert(Manager().waveNames.begin(), "no_such_wave");
    for (int frame = 0; frame < 30; ++frame) Update();
    EXPECT_EQ(Manager().GetWaveNumber(), 1);
    EXPECT_FALSE(game->upgradeScreenPending);
    EXPECT_FALSE(game->victory);
}

TEST_F(WaveManagerTest, ResumingLoadsTheSavedWaveOnTheNextUpdate) {
    StartCampaign({"m1", "m2", "m3", "m4"}, "<pause>10</pause>");
    Update();
    ASSERT_EQ(Manager().currentWave->name, "m1");
    game->SetQuickSpawn(true);
    // Numbers start at 1, so 3 means m3. The call drops the running wave and resets quick spawn at
    // once but leaves the loading to the next update.
    Manager().SetCurrentWave(*game, 3);
    EXPECT_EQ(Manager().currentWave, nullptr);
    EXPECT_FALSE(game->quickSpawn);
    EXPECT_EQ(Manager().GetWaveNumber(), 3);
    Update();
    ASSERT_NE(Manager().currentWave, nullptr);
    EXPECT_EQ(Manager().currentWave->name, "m3");
}

TEST_F(WaveManagerTest, AWaveNumberBelowTheFirstResumesAtTheFirst) {
    StartCampaign({"m1", "m2"}, "<pause>10</pause>");
    // INT_MIN is here because taking one from it to get an index overflows, which is undefined for
    // a signed int; the number has to be limited before such a step.
    for (int number : {0, -5, INT_MIN}) {
        Manager().SetCurrentWave(*game, number);
        EXPECT_EQ(Manager().GetWaveNumber(), 1) << number;
        Update();
        ASSERT_NE(Manager().currentWave, nullptr) << number;
        EXPECT_EQ(Manager().currentWave->name, "m1") << number;
    }
}

TEST_F(WaveManagerTest, AfterTheLastWaveVictoryIsAskedForOnEveryUpdate) {
    StartCampaign({"m1", "m2"}, "");
    Update();
    EXPECT_TRUE(game->upgradeScreenPending);
    game->upgradeScreenPending = false;
    Update();
    EXPECT_FALSE(game->upgradeScreenPending) << "no upgrade screen after the last wave";
    EXPECT_FALSE(game->victory) << "victory comes on the update after the last wave ended";
    for (int frame = 0; frame < 3; ++frame) {
        // Undone each time, so that the game takes the next call as a first one.
        game->victory = false;
        // Set to a value other than 1, so that reading 1 afterwards proves this update started the
        // countdown.
        game->endCountdown = -1.0f;
        Update();
        EXPECT_TRUE(game->victory) << frame;
        EXPECT_FLOAT_EQ(game->endCountdown, 1.0f) << frame;
    }
    EXPECT_EQ(Manager().currentWave, nullptr);
}

TEST_F(WaveManagerTest, AnEmptyListNeitherSpawnsNorEnds) {
    WriteConfig("levelslite_0", "<waves/>");
    Start(Game::kModeCampaign);
    for (int frame = 0; frame < 10; ++frame) Update();
    // With no waves, the first index already equals the count, so a plain check for being past the
    // last wave would report victory at once.
    EXPECT_FALSE(game->victory);
    EXPECT_EQ(Manager().currentWave, nullptr);
}

TEST_F(WaveManagerTest, TheRealFramePlaysASmallCampaignToVictory) {
    StartCampaign({"m1", "m2"}, "<pause>0.5</pause><game_event>quick_spawn</game_event>");
    std::vector<int> waveNumbers;
    // The limit only stops the loop if the game never ends; the last check then fails.
    for (int frame = 0; frame < 240 && !game->gameOver; ++frame) {
        // Whatever the overlays become, nothing here waits for a player to close them.
        game->tutorialDialog.Hide();
        game->objectViewer.Hide();
        game->upgradeScreen.Hide();
        Frame();
        // Keeps a number only when it changes. The opening pause holds m1 beyond the first frame,
        // so 1 gets recorded, and the final 3 is the position past the second and last wave.
        if (waveNumbers.empty() || waveNumbers.back() != Manager().GetWaveNumber()) {
            waveNumbers.push_back(Manager().GetWaveNumber());
        }
    }
    EXPECT_EQ(waveNumbers, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(game->victory);
    EXPECT_TRUE(game->gameOver);
}

}  // namespace
