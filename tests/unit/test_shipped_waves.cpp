// The campaign and onslaught that ship with the game, read by the game's own readers: every
// name in them resolves, every enemy class is presented before it fights, no wave can strand
// the player, and every text fits the panel that shows it on both screen sizes.
#include "engine/font.h"
#include "game_fixture.h"
#include "waves/spawn_group.h"
#include "waves/wave.h"
#include "waves/wave_events.h"
#include "waves/wave_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The unit the campaign cannot expect the player to shoot down on the way to victory.
constexpr const char* kBomber = "Cormorant";

const char* const kPatterns[] = {"random", "circular", "north", "east", "south", "west"};

// The tutorial dialog: its text size and wrapping widths on the two screens, and the lines
// that fit below its title on the 320-pixel-high screen with room to spare.
constexpr float kScreenHeight = 320.0f;
constexpr float kPromptSize = 0.065f;
constexpr int kMaxPromptLines = 9;
// The wave title: its text size and the left margin it hangs from.
constexpr float kTitleSize = 0.11f;
constexpr float kTitleMargin = 10.0f;

struct Screen {
    const char* name;
    float width;
    const char* textFont;
    const char* hudFont;
    float promptWidth;
};
const Screen kScreens[] = {
    {"normal", 480.0f, "OCR A Extended", "Sydnie", 450.0f},
    {"small", 400.0f, "OCR A Extended_pixi", "Sydnie_pixi", 380.0f},
};

template <typename T>
const T* As(const std::unique_ptr<WaveEvent>& event) {
    return dynamic_cast<const T*>(event.get());
}

// Every group an event could send: the one it was given and, for a group with a class, every
// group of that class, since a class event draws among them at random.
std::vector<const WaveAdvance*> PossibleGroups(const Wave& wave, const WaveAdvanceEvent& event) {
    std::vector<const WaveAdvance*> groups;
    if (!event.group) return groups;
    if (event.group->groupClass == "generic") {
        groups.push_back(event.group);
        return groups;
    }
    for (const auto& g : wave.spawnGroups) {
        if (g->groupClass == event.group->groupClass) groups.push_back(g.get());
    }
    return groups;
}

bool Sends(const std::vector<const WaveAdvance*>& groups, const std::string& className) {
    for (const WaveAdvance* g : groups) {
        for (const std::string& e : g->enemies) {
            if (e == className) return true;
        }
    }
    return false;
}

class ShippedWavesTest : public GameFixture {
protected:
    struct NamedWave {
        std::string file;
        std::unique_ptr<Wave> wave;
    };

    // The mode's list and every wave it names, read as the manager reads them.
    std::vector<NamedWave> LoadMode(int mode) {
        char list[64];
        std::snprintf(list, sizeof list, "levelslite_%d", mode);
        WaveManager manager;
        manager.Load(list);
        std::vector<NamedWave> waves;
        for (const std::string& name : manager.waveNames) {
            NamedWave w{name, std::make_unique<Wave>(mode)};
            w.wave->Load(name);
            waves.push_back(std::move(w));
        }
        return waves;
    }

    bool FactoryMakes(const std::string& className) {
        std::unique_ptr<Enemy> enemy(game->CreateEnemy(className, nullptr));
        if (enemy) enemy->StopSounds();  // the bomber starts its engine when made
        return enemy != nullptr;
    }

    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        campaign = LoadMode(Game::kModeCampaign);
        onslaught = LoadMode(Game::kModeOnslaught);
    }

    std::vector<NamedWave> campaign;
    std::vector<NamedWave> onslaught;
};

TEST_F(ShippedWavesTest, TheListsNameWavesThatLoadAndShowTheirTitles) {
    EXPECT_GE(campaign.size(), 12u);
    EXPECT_EQ(onslaught.size(), 1u) << "onslaught plays one wave for ever";
    for (const auto* mode : {&campaign, &onslaught}) {
        for (const NamedWave& w : *mode) {
            ASSERT_TRUE(w.wave->loaded) << w.file;
            EXPECT_FALSE(w.wave->title.empty()) << w.file;
            int titles = 0;
            for (const auto& e : w.wave->events) {
                const auto* title = As<ShowTitleEvent>(e);
                if (!title) continue;
                ++titles;
                EXPECT_EQ(title->title, w.wave->title) << w.file;
                // A shorter title event ends before the title appears.
                EXPECT_GT(title->remaining, ShowTitleEvent::kTitleDelay) << w.file;
            }
            EXPECT_EQ(titles, 1) << w.file;
        }
    }
}

TEST_F(ShippedWavesTest, EveryGroupAndIntroductionNamesAClassTheFactoryMakes) {
    std::map<std::string, bool> made;
    auto makes = [&](const std::string& name) {
        auto found = made.find(name);
        if (found == made.end()) found = made.emplace(name, FactoryMakes(name)).first;
        return found->second;
    };
    for (const auto* mode : {&campaign, &onslaught}) {
        for (const NamedWave& w : *mode) {
            for (const auto& g : w.wave->spawnGroups) {
                EXPECT_FALSE(g->enemies.empty()) << w.file << " group " << g->id;
                for (const std::string& e : g->enemies) {
                    EXPECT_TRUE(makes(e)) << w.file << ": " << e;
                }
                // A misspelt pattern would quietly send the whole group from the north.
                EXPECT_NE(std::find(std::begin(kPatterns), std::end(kPatterns), g->spawnPattern),
                          std::end(kPatterns))
                    << w.file << " group " << g->id << ": \"" << g->spawnPattern << "\"";
                EXPECT_GE(g->spawnInterval, 0) << w.file;
            }
            for (const auto& e : w.wave->events) {
                if (const auto* intro = As<EnemyIntroductionEvent>(e)) {
                    EXPECT_TRUE(makes(intro->enemyClass)) << w.file << ": " << intro->enemyClass;
                }
                // An id or class that finds no group spawns nothing, silently.
                if (const auto* spawn = As<WaveAdvanceEvent>(e)) {
                    EXPECT_NE(spawn->group, nullptr) << w.file;
                }
            }
        }
    }
}

TEST_F(ShippedWavesTest, EachClassIsPresentedWithATipBeforeItFirstFights) {
    std::set<std::string> introduced;
    for (const NamedWave& w : campaign) {
        const auto& events = w.wave->events;
        for (size_t i = 0; i < events.size(); ++i) {
            if (const auto* intro = As<EnemyIntroductionEvent>(events[i])) {
                EXPECT_TRUE(introduced.insert(intro->enemyClass).second)
                    << intro->enemyClass << " is presented twice, again in " << w.file;
                ASSERT_LT(i + 1, events.size()) << w.file;
                EXPECT_NE(As<TutorialEvent>(events[i + 1]), nullptr)
                    << w.file << ": a prompt on how to beat the " << intro->enemyClass
                    << " follows its presentation";
            }
            const auto* spawn = As<WaveAdvanceEvent>(events[i]);
            if (!spawn) continue;
            for (const WaveAdvance* g : PossibleGroups(*w.wave, *spawn)) {
                for (const std::string& e : g->enemies) {
                    EXPECT_EQ(introduced.count(e), 1u) << w.file << " sends a " << e
                                                       << " before it was presented";
                }
            }
        }
    }
    for (const char* c : kEnemyClassNames) EXPECT_EQ(introduced.count(c), 1u) << c;
}

TEST_F(ShippedWavesTest, TheCampaignEndsInGameCompleteAndNoWaveStrandsThePlayer) {
    ASSERT_FALSE(campaign.empty());
    for (size_t n = 0; n < campaign.size(); ++n) {
        const NamedWave& w = campaign[n];
        const bool last = n + 1 == campaign.size();
        const auto& events = w.wave->events;
        int lastSpawn = -1;
        int completes = 0;
        bool clearAfterLastSpawn = false;
        bool bomberFlying = false;
        for (size_t i = 0; i < events.size(); ++i) {
            if (const auto* raised = As<GameEvent>(events[i])) {
                if (raised->eventName == "game_complete") {
                    ++completes;
                    EXPECT_GT(int(i), lastSpawn) << w.file << ": raised before its last group";
                }
            }
            // Nothing waits for the bomber's end: it may still be flying when the wave is won.
            if (bomberFlying) {
                EXPECT_FALSE(events[i]->noEnemies) << w.file << " event " << i;
            }
            const auto* spawn = As<WaveAdvanceEvent>(events[i]);
            if (events[i]->noEnemies && lastSpawn >= 0) clearAfterLastSpawn = true;
            if (!spawn) continue;
            lastSpawn = int(i);
            clearAfterLastSpawn = false;
            const auto groups = PossibleGroups(*w.wave, *spawn);
            if (Sends(groups, kBomber)) {
                EXPECT_TRUE(last) << w.file << ": a bomber before the last wave stays for the rest";
                EXPECT_FALSE(spawn->hold) << w.file << ": a hold on the bomber waits for ever";
                bomberFlying = true;
            }
        }
        EXPECT_EQ(completes, last ? 1 : 0) << w.file;
        // The shop opens when the script ends: on a clear field, with nothing carried over.
        if (!last) {
            EXPECT_TRUE(clearAfterLastSpawn) << w.file;
        }
        if (last) {
            ASSERT_GE(lastSpawn, 0);
            EXPECT_TRUE(As<WaveAdvanceEvent>(events[size_t(lastSpawn)])->hold)
                << w.file << ": the last escorts hold the victory back until they are destroyed";
        }
    }
}

TEST_F(ShippedWavesTest, PromptsAreRecordableOnceAndFitTheDialog) {
    std::vector<const TutorialEvent*> prompts;
    for (const auto* mode : {&campaign, &onslaught}) {
        for (const NamedWave& w : *mode) {
            for (const auto& e : w.wave->events) {
                if (const auto* t = As<TutorialEvent>(e)) prompts.push_back(t);
            }
        }
    }
    ASSERT_FALSE(prompts.empty());
    std::set<std::string> ids;
    for (const TutorialEvent* t : prompts) {
        // The statistics keep an id as an XML attribute name; an empty one shows every time.
        ASSERT_FALSE(t->tutorialId.empty());
        const unsigned char first = static_cast<unsigned char>(t->tutorialId[0]);
        EXPECT_TRUE(std::isalpha(first) || first == '_') << t->tutorialId;
        for (char c : t->tutorialId) {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')
                << t->tutorialId;
        }
        EXPECT_TRUE(ids.insert(t->tutorialId).second) << t->tutorialId << " is used twice";
        ASSERT_FALSE(t->text.empty()) << t->tutorialId;
        for (char c : t->text) {
            EXPECT_TRUE(c >= 32 && c < 127) << t->tutorialId << ": the fonts hold printable ASCII";
        }
    }
    for (const Screen& screen : kScreens) {
        Font font;
        ASSERT_TRUE(LoadFont(font, screen.textFont, game->renderer)) << screen.textFont;
        for (const TutorialEvent* t : prompts) {
            TextDesc d;
            d.font = &font;
            d.size = kPromptSize;
            d.maxWidth = screen.promptWidth;
            d.text = t->text;
            WrapText(d, kScreenHeight);
            std::istringstream lines(d.text);
            std::string line;
            int count = 0;
            while (std::getline(lines, line)) {
                ++count;
                TextDesc one = d;
                one.text = line;
                // A word too wide to wrap ends the wrapping: the rest would run off the panel.
                EXPECT_LE(MeasureLine(one, kScreenHeight), screen.promptWidth)
                    << screen.name << " screen, " << t->tutorialId << ": \"" << line << "\"";
            }
            EXPECT_LE(count, kMaxPromptLines) << screen.name << " screen, " << t->tutorialId;
        }
    }
}

TEST_F(ShippedWavesTest, WaveTitlesFitAcrossTheScreen) {
    for (const Screen& screen : kScreens) {
        Font font;
        ASSERT_TRUE(LoadFont(font, screen.hudFont, game->renderer)) << screen.hudFont;
        for (const auto* mode : {&campaign, &onslaught}) {
            for (const NamedWave& w : *mode) {
                TextDesc d;
                d.font = &font;
                d.size = kTitleSize;
                d.text = w.wave->title;
                EXPECT_LE(MeasureLine(d, kScreenHeight), screen.width - 2 * kTitleMargin)
                    << screen.name << " screen: " << w.wave->title;
            }
        }
    }
}

TEST_F(ShippedWavesTest, OnslaughtHoldsTheGroupsItsGeneratorPicks) {
    ASSERT_EQ(onslaught.size(), 1u);
    Wave& wave = *onslaught[0].wave;
    ASSERT_TRUE(wave.loaded);
    for (const char* groupClass : {"A", "B", "C"}) {
        EXPECT_NE(wave.PickGroup(groupClass, -1), nullptr) << groupClass;
    }
    for (int level = 1; level <= Wave::kMaxOnslaughtLevel; ++level) {
        EXPECT_NE(wave.PickGroup("", Wave::kLevelGroupBase + level), nullptr) << level;
    }
    // After the opening the rounds follow one another without a pause, so only the heavy
    // groups' own intervals keep an endless round from arriving in a dozen frames.
    for (const auto& g : wave.spawnGroups) {
        if (g->groupClass == "C") {
            EXPECT_GT(g->spawnInterval, 0) << "a class C group";
        }
    }
    wave.ExtendOnslaught();
    for (const auto& e : wave.events) {
        if (const auto* spawn = As<WaveAdvanceEvent>(e)) {
            EXPECT_NE(spawn->group, nullptr);
        }
    }
}

}  // namespace
