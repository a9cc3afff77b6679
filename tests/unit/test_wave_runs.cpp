// The shipped waves played headless by a player who never misses: every prompt is closed as it
// opens and every enemy is destroyed in the frame it arrives. The campaign's first two waves
// run to their ends; onslaught runs through its opening into its first endless round. And every
// shipped wave, read slowly, never shows two panels at once.
#include "files/tutorial_stats.h"
#include "game_fixture.h"
#include "waves/spawn_group.h"
#include "waves/wave.h"
#include "waves/wave_events.h"
#include "waves/wave_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using ClassCounts = std::map<std::string, int>;  // by display name

int Total(const ClassCounts& counts) {
    int n = 0;
    for (const auto& kv : counts) n += kv.second;
    return n;
}

class WaveRunTest : public GameFixture {
protected:
    // One frame of the perfect player. The enemies it destroys are counted by display name.
    void PlayFrame(ClassCounts& destroyed) {
        // Nothing holds play: the prompt, the enemy viewer and the shop are closed at once.
        game->tutorialDialog.Hide();
        game->objectViewer.Hide();
        game->upgradeScreen.Hide();
        Frame();
        arrivals_.clear();
        for (SceneObject* o : game->scene->objects) {
            auto* object = static_cast<GameObject*>(o);
            if (object->IsEnemy() && !object->IsDeadOrDying()) {
                arrivals_.push_back(static_cast<Enemy*>(object));
            }
        }
        for (Enemy* enemy : arrivals_) {
            ++destroyed[enemy->name];
            enemy->Destroy(true);
        }
    }

    Wave* CurrentWave() const { return game->waveManager->currentWave.get(); }

    // What the wave's spawn events send, by display name, with the groups the wave chose.
    ClassCounts Sent(const Wave& wave) {
        ClassCounts sent;
        for (const auto& e : wave.events) {
            const auto* spawn = dynamic_cast<const WaveAdvanceEvent*>(e.get());
            if (!spawn || !spawn->group) continue;
            for (const std::string& name : spawn->group->enemies) ++sent[DisplayName(name)];
        }
        return sent;
    }

    std::string DisplayName(const std::string& className) {
        auto found = names_.find(className);
        if (found != names_.end()) return found->second;
        Enemy* enemy = game->CreateEnemy(className, nullptr);
        std::string name = enemy ? enemy->name : "";
        if (enemy) enemy->StopSounds();
        delete enemy;
        names_.emplace(className, name);
        return name;
    }

private:
    std::vector<Enemy*> arrivals_;
    std::map<std::string, std::string> names_;
};

TEST_F(WaveRunTest, TheCampaignsFirstTwoWavesEachEndInTheShop) {
    Start(Game::kModeCampaign);
    Base* bunker = game->base;
    ASSERT_NE(bunker, nullptr);
    ASSERT_EQ(game->upgradeScreen.catalogue, nullptr);
    // A shield that cannot recharge shows when the end of a wave restores it.
    bunker->shieldRegen = 0;
    bunker->shield = 10;

    struct WaveRun {
        int number = 0;
        float endTime = 0;
        float shieldAtEnd = 0;
        ClassCounts sent;       // what its script sends
        ClassCounts destroyed;  // what arrived and was destroyed
        std::vector<std::string> tips;
        std::vector<std::string> presented;  // display names of the classes it introduced
        std::string viewerAtEnd;
    };
    std::vector<WaveRun> runs;
    const Wave* seen = nullptr;
    constexpr int kFrameLimit = 60 * 60 * 20;  // far beyond two waves with no enemy surviving
    for (int frame = 0; frame < kFrameLimit && game->waveManager->GetWaveNumber() < 3; ++frame) {
        const int number = game->waveManager->GetWaveNumber();
        if (runs.empty() || runs.back().number != number) {
            runs.emplace_back();
            runs.back().number = number;
        }
        WaveRun& run = runs.back();
        PlayFrame(run.destroyed);
        if (const Wave* wave = CurrentWave(); wave && wave != seen) {
            seen = wave;
            run.sent = Sent(*wave);
            for (const auto& e : wave->events) {
                if (const auto* t = dynamic_cast<const TutorialEvent*>(e.get())) {
                    run.tips.push_back(t->tutorialId);
                }
                if (const auto* i = dynamic_cast<const EnemyIntroductionEvent*>(e.get())) {
                    run.presented.push_back(DisplayName(i->enemyClass));
                }
            }
        }
        if (game->waveManager->GetWaveNumber() != number) {
            run.endTime = game->playTime;
            run.shieldAtEnd = bunker->shield;
            Enemy* shown = game->objectViewer.GetObject();
            run.viewerAtEnd = shown ? shown->name : "";
            // The wave's end opened the shop with this game's catalogue.
            EXPECT_EQ(game->upgradeScreen.catalogue, game->upgradeManager) << "wave " << number;
            EXPECT_FALSE(game->upgradeScreenPending) << "wave " << number;
            EXPECT_FALSE(game->quickSpawn) << "wave " << number;
            bunker->shield = 10;
            seen = nullptr;  // the next wave may well be made where this one was
        }
    }

    ASSERT_EQ(runs.size(), 2u) << "the campaign did not reach its third wave";
    for (const WaveRun& run : runs) {
        std::printf("[ campaign ] wave %d ended at %.1f s of play: %d enemies destroyed\n",
                    run.number, run.endTime, Total(run.destroyed));
        EXPECT_GT(run.endTime, 0) << "wave " << run.number;
        EXPECT_EQ(run.shieldAtEnd, bunker->maxShield)
            << "wave " << run.number << ": no WaveCompleted";
        EXPECT_FALSE(run.sent.empty()) << "wave " << run.number;
        EXPECT_EQ(run.destroyed, run.sent) << "wave " << run.number;
        ASSERT_FALSE(run.presented.empty()) << "wave " << run.number;
        EXPECT_EQ(run.viewerAtEnd, run.presented.back()) << "wave " << run.number;
        for (const std::string& tip : run.tips) {
            EXPECT_FALSE(IsTutorialNew(tip)) << "wave " << run.number << " never showed " << tip;
        }
    }
    EXPECT_LT(runs[0].endTime, runs[1].endTime);
    EXPECT_EQ(game->endCountdown, -1.0f) << "no victory after two waves";
    EXPECT_FALSE(game->gameOver);
}

TEST_F(WaveRunTest, OnslaughtRunsItsOpeningIntoTheEndlessRounds) {
    Start(Game::kModeOnslaught);
    // Each group sent, in order: its class, or the id of a level group.
    std::vector<std::string> sent;
    std::vector<float> sentAt;
    int expectedEnemies = 0;
    ClassCounts destroyed;
    const WaveEvent* previous = nullptr;
    int countAtFirstEndlessGroup = -1;
    int expectedAtFirstEndlessGroup = -1;
    constexpr int kFrameLimit = 60 * 60 * 45;
    for (int frame = 0; frame < kFrameLimit; ++frame) {
        Wave* wave = CurrentWave();
        const WaveEvent* current = nullptr;
        if (wave && wave->nextEvent < int(wave->events.size())) {
            current = wave->events[size_t(wave->nextEvent)].get();
        }
        // The opening's events wait for nothing, so a group event is current and unprepared for
        // exactly the one frame in which it starts.
        const auto* spawn = dynamic_cast<const WaveAdvanceEvent*>(current);
        if (spawn && spawn != previous && !spawn->prepared && spawn->group) {
            const bool level = spawn->group->groupClass == "generic";
            sent.push_back(level ? std::to_string(spawn->group->id) : spawn->group->groupClass);
            sentAt.push_back(game->playTime);
            const bool firstEndless = sent.size() >= 2 && sent[sent.size() - 2] == "104";
            if (firstEndless) {
                // Everything sent before this group has arrived, and been destroyed.
                expectedAtFirstEndlessGroup = expectedEnemies;
                countAtFirstEndlessGroup = Total(destroyed);
                break;
            }
            expectedEnemies += int(spawn->group->enemies.size());
        }
        previous = current;
        PlayFrame(destroyed);
        ASSERT_EQ(game->waveManager->GetWaveNumber(), 1);
    }

    // Runs of the same class collapsed: the rounds grow from light to heavy, a level group
    // between them, and the endless part begins with the last level group.
    std::vector<std::string> phases;
    for (const std::string& s : sent) {
        if (phases.empty() || phases.back() != s) phases.push_back(s);
    }
    const std::vector<std::string> expected = {"A", "B", "101", "C", "102",
                                               "B", "103", "C", "104", "C"};
    EXPECT_EQ(phases, expected);
    for (size_t i = 0; i < sent.size(); ++i) {
        if (sent[i].size() == 3) {
            std::printf("[ onslaught ] level group %s at %.0f s of play\n", sent[i].c_str(),
                        sentAt[i]);
        }
    }
    EXPECT_EQ(countAtFirstEndlessGroup, expectedAtFirstEndlessGroup);
    EXPECT_GT(expectedAtFirstEndlessGroup, 0);
    // All seven classes came, the bomber with the last level group.
    EXPECT_EQ(destroyed.size(), 7u);
    EXPECT_EQ(game->endCountdown, -1.0f);
    EXPECT_GT(game->score, 0);
}

// A player who reads each panel (prompt, enemy viewer, shop) for a while before closing it,
// and in onslaught reaches for the shop's button whenever no panel is up. At no frame may two
// panels be open: the second would hide the first, and the first press would close the one
// the player can barely see.
class PanelTest : public WaveRunTest {
protected:
    static int OpenPanels(const Game& g) {
        return int(g.tutorialDialog.IsVisible()) + int(g.objectViewer.IsVisible()) +
               int(g.upgradeScreen.IsVisible());
    }

    // One frame; false once two panels have been open together.
    bool ReadingFrame(int readingFrames, bool wantsShop, ClassCounts& destroyed) {
        ScreenOverlay* const panels[] = {&game->tutorialDialog, &game->objectViewer, &game->upgradeScreen};
        for (ScreenOverlay* panel : panels) {
            if (!panel->IsVisible()) continue;
            if (++openFor_ >= readingFrames) {
                panel->Hide();
                openFor_ = 0;
            }
            break;
        }
        // What the resources button does when pressed (the HUD's panel, onslaught only): the
        // shop opens at the end of the next play frame, whatever else that frame opens.
        if (wantsShop && OpenPanels(*game) == 0) game->upgradeScreenPending = true;
        Frame();
        for (SceneObject* o : game->scene->objects) {
            auto* object = static_cast<GameObject*>(o);
            if (object->IsEnemy() && !object->IsDeadOrDying()) {
                ++destroyed[static_cast<Enemy*>(object)->name];
                object->Destroy(true);
            }
        }
        return OpenPanels(*game) <= 1;
    }

    int openFor_ = 0;
};

TEST_F(PanelTest, NoShippedWaveEverShowsTwoPanelsAtOnce) {
    // Read at once, and read slowly: a panel that opens while another is closing shows too.
    for (const int reading : {1, 45}) {
        SCOPED_TRACE(reading);
        ResetTutorialStats();
        Start(Game::kModeCampaign);
        ClassCounts destroyed;
        int lastWave = 0;
        constexpr int kFrameLimit = 60 * 60 * 60;
        int frame = 0;
        for (; frame < kFrameLimit && !game->gameOver; ++frame) {
            lastWave = game->waveManager->GetWaveNumber();
            ASSERT_TRUE(ReadingFrame(reading, false, destroyed))
                << OpenPanels(*game) << " panels open at once in wave " << lastWave;
        }
        EXPECT_TRUE(game->victory) << "the campaign ran out of frames in wave " << lastWave;
        openFor_ = 0;

        // A continued campaign opens the shop at the end of its first frame, before anything
        // moves; the wave it continues must not open a panel in that frame.
        const int waves = int(game->waveManager->waveNames.size());
        for (int wave = 2; wave <= waves; ++wave) {
            ResetTutorialStats();
            Start(Game::kModeCampaign);
            game->waveManager->SetCurrentWave(*game, wave);
            game->upgradeScreenPending = true;
            for (frame = 0; frame < 60 * 20; ++frame) {
                ASSERT_TRUE(ReadingFrame(reading, false, destroyed))
                    << OpenPanels(*game) << " panels open at once in wave " << wave << " continued";
            }
            openFor_ = 0;
        }

        // Onslaught's opening, with the shop asked for at every chance: from the first frame of
        // play on, since its button is on the accessory panel, which must slide out first.
        ResetTutorialStats();
        Start(Game::kModeOnslaught);
        for (frame = 0; frame < 60 * 120; ++frame) {
            ASSERT_TRUE(ReadingFrame(reading, frame > 0, destroyed))
                << OpenPanels(*game) << " panels open at once in onslaught at frame " << frame;
        }
        openFor_ = 0;
    }
}

}  // namespace
