// The campaign's progress file: what a save writes comes back whole in a continued game (the
// upgrades bought again once each, with their prices and limits), a file that holds no
// campaign restores nothing, edited values cannot leave play without a wave to run, and a file
// that cannot be written leaves the game going and nothing behind.
#include "game/progress.h"

#include "battlefield/bunker.h"
#include "battlefield/upgrades.h"
#include "battlefield/weapons.h"
#include "files/paths.h"
#include "saved_xml.h"
#include "temp_app_folder.h"
#include "test_wave_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <sys/resource.h>
#include <tinyxml.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kCampaignWaves = 5;

// A full disk for as long as it lives: no file may grow beyond the limit (root is held to it
// too), and a write past it fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

class ProgressTest : public WaveFixture {
protected:
    void SetUp() override {
        WaveFixture::SetUp();
        if (HasFatalFailure()) return;
        // A campaign of short waves that end on their own, so that a test can play it through.
        std::string list = "<levels>";
        for (int i = 1; i <= kCampaignWaves; ++i) {
            const std::string name = "short_" + std::to_string(i);
            list += "<wave>" + name + "</wave>";
            WriteConfig(name, "<wave name=\"Short\"><events><pause>0.2</pause></events></wave>");
        }
        WriteConfig("levelslite_0", list + "</levels>");
        Start(Game::kModeCampaign);
        ASSERT_EQ(game->waveManager->waveNames.size(), size_t(kCampaignWaves));
        fresh = Describe();
    }

    std::string FilePath() const { return GetAppFolder() + "ProgressState.xml"; }
    void WriteFile(const std::string& content) const {
        std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << content;
    }
    std::string FileText() const {
        std::ifstream in(FilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The root's attribute as the file holds it, or "(none)".
    std::string Saved(const char* name) const {
        TiXmlDocument doc;
        doc.Parse(FileText().c_str());
        const TiXmlElement* root = doc.RootElement();
        const char* value = root ? root->Attribute(name) : nullptr;
        return value ? value : "(none)";
    }

    // Temporary files a failed save left in the application folder.
    std::vector<std::string> LeftOver() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(GetAppFolder())) {
            const std::string name = e.path().filename();
            if (name != "ProgressState.xml" && name.rfind("ProgressState", 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    }

    Weapon* WeaponAt(int index) const { return game->base->GetWeapon(index); }
    int GunLevel() const { return static_cast<Weapon1*>(WeaponAt(Base::kPrimaryGun))->level; }

    // Everything the file restores, and everything the replayed upgrades change, in one line
    // that shows what differs.
    std::string Describe() const {
        const Base& b = *game->base;
        char line[512];
        std::snprintf(line, sizeof line,
                      "difficulty %d wave %d bunker %.9g resources %.9g ammo %d/%d/%d "
                      "regen %.9g mining %.9g recycling %.9g gun %d radar %d%s upgrades [",
                      game->difficulty, game->waveManager->GetWaveNumber(),
                      b.GetIntegrityFraction(), b.resources,
                      WeaponAt(Base::kRocketLauncher)->GetAmmo(),
                      WeaponAt(Base::kEmpGenerator)->GetAmmo(),
                      WeaponAt(Base::kNukeLauncher)->GetAmmo(), b.shieldRegen, b.miningRate,
                      b.recyclingRate, GunLevel(), game->radar.level,
                      game->radar.colourBlips ? " coloured" : "");
        std::string text = line;
        for (const std::string& id : game->purchasedUpgrades) text += id + " ";
        text += "] catalogue [";
        for (const UpgradeEntry* e : game->upgradeManager->entries) {
            std::snprintf(line, sizeof line, "%s %.9g x%d, ", e->id.c_str(), e->cost,
                          e->purchases);
            text += line;
        }
        return text + "]";
    }

    void Continue() { game->StartGame(Game::kModeCampaign, true); }

    std::string fresh;  // a new campaign, as it starts
};

TEST_F(ProgressTest, ASavedCampaignComesBackWholeAndIsSavedAgainTheSame) {
    game->difficulty = 1;
    game->waveManager->currentIndex = 3;
    game->base->SetIntegrityFraction(0.85f);
    game->base->resources = 212.5f;
    WeaponAt(Base::kRocketLauncher)->SetAmmo(7);  // the start is 10: 7 must come from the file
    WeaponAt(Base::kEmpGenerator)->SetAmmo(3);
    WeaponAt(Base::kNukeLauncher)->SetAmmo(1);
    // Lasting upgrades only: the others leave no trace in the file. Two of these reach their
    // limit of one and leave the catalogue; the shield is bought twice.
    for (const char* id : {"shield", "radar_color", "mining", "shield", "weapon_upgrade",
                           "radar_distance", "recycling"}) {
        game->ApplyUpgradeByName(id);
    }
    ASSERT_EQ(game->upgradeManager->Find("radar_color"), nullptr);
    const std::string saved = Describe();
    ASSERT_NE(saved, fresh);
    ASSERT_TRUE(SaveProgress(*game));
    const std::string file = FileText();

    Continue();
    EXPECT_EQ(Describe(), saved);
    EXPECT_TRUE(game->upgradeScreenPending);  // wave 4: the shop opens before play
    EXPECT_FALSE(game->quickSpawn);

    // The replayed purchases are recorded once each, not on top of the saved list.
    ASSERT_TRUE(SaveProgress(*game));
    EXPECT_EQ(FileText(), file);
    Continue();
    EXPECT_EQ(Describe(), saved);
}

TEST_F(ProgressTest, TheFileIsADeclarationAndOneRootCarryingEveryValueInOrder) {
    game->base->resources = 212.5f;
    game->ApplyUpgradeByName("shield");
    game->ApplyUpgradeByName("radar_color");
    ASSERT_TRUE(SaveProgress(*game));

    TiXmlDocument doc;
    ASSERT_TRUE(ParsesWithBareDeclaration(FileText(), doc));
    const TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "Quorvane");
    EXPECT_EQ(root->FirstChild(), nullptr);
    std::vector<std::string> attributes;
    for (const TiXmlAttribute* a = root->FirstAttribute(); a; a = a->Next()) {
        attributes.push_back(std::string(a->Name()) + "=" + a->Value());
    }
    const std::vector<std::string> expected = {
        "key=1",   "difficulty=2", "wave=1", "bunker=1", "resources=212.5",
        "rockets=10", "emps=3",    "nukes=0", "upgrades=shield radar_color ",
    };
    EXPECT_EQ(attributes, expected);

    ASSERT_TRUE(ClearProgress());
    EXPECT_EQ(FileText(), "<?xml version=\"1.0\" ?>\n<Quorvane key=\"0\" />\n");
}

// The saved example written by hand: another root name, another order, other quotes, spread
// over lines after a comment. Only the first element counts and any layout reads.
TEST_F(ProgressTest, AHandWrittenFileLoadsWhateverItsRootNameAndLayout) {
    game->difficulty = 0;
    game->waveManager->currentIndex = 3;
    game->base->SetIntegrityFraction(0.85f);
    game->base->resources = 212.5f;
    WeaponAt(Base::kRocketLauncher)->SetAmmo(7);
    WeaponAt(Base::kEmpGenerator)->SetAmmo(3);
    WeaponAt(Base::kNukeLauncher)->SetAmmo(1);
    for (const char* id : {"shield", "radar_color", "mining"}) game->ApplyUpgradeByName(id);
    const std::string expected = Describe();

    WriteFile("<!-- a campaign -->\n<Campaign upgrades='shield\tradar_color  mining '\n"
              "    nukes=\"1\" emps=\"3\" rockets=\"7\"\n    resources=\"212.5\" bunker=\"0.85\"\n"
              "    wave=\"4\" difficulty=\"0\" key=\"1\"/>\n<Quorvane key=\"0\"/>\n");
    EXPECT_TRUE(game->HasSavedGame(Game::kModeCampaign));
    Continue();
    EXPECT_EQ(Describe(), expected);

    ASSERT_TRUE(SaveProgress(*game));
    EXPECT_EQ(Saved("upgrades"), "shield radar_color mining ");
}

TEST_F(ProgressTest, AFileHoldingNoCampaignOffersNothingAndRestoresNothing) {
    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += "<a>";
    const std::string holdingNothing[] = {
        "<?xml version=\"1.0\" ?>\n<Quorvane key=\"0\" />\n",
        "<Quorvane key=\"0\" difficulty=\"0\" wave=\"3\" rockets=\"1\" upgrades=\"shield \"/>",
        "<Quorvane wave=\"3\" rockets=\"1\" upgrades=\"shield \"/>",
        "<Quorvane key=\"saved\" wave=\"3\"/>",
        "<Quorvane key=\"\" wave=\"3\"/>",
        "<?xml version=\"1.0\" ?>",
        "<?xml version=\"1.0\" ?>\n<!-- nothing saved -->\n",
        "<Quorvane key=\"1\" wave=\"3\"",
        "<Quorvane key=\"1\" wave=\"3\"><a></Quorvane>",
        "\xEF\xBB\xBF<Quorvane key=\"1\" wave=\"3\">\xC3",
        "not xml at all",
        "",
        nested,
    };
    for (const std::string& content : holdingNothing) {
        WriteFile(content);
        EXPECT_FALSE(game->HasSavedGame(Game::kModeCampaign)) << content.substr(0, 60);
        Continue();
        EXPECT_EQ(Describe(), fresh) << content.substr(0, 60);
        EXPECT_FALSE(game->upgradeScreenPending) << content.substr(0, 60);
        EXPECT_EQ(FileText(), content) << content.substr(0, 60);
    }
    fs::remove(FilePath());
    EXPECT_FALSE(game->HasSavedGame(Game::kModeCampaign));
    Continue();
    EXPECT_EQ(Describe(), fresh);
    EXPECT_FALSE(fs::exists(FilePath()));
}

TEST_F(ProgressTest, AnyNonZeroKeyHoldsACampaignForTheCampaignOnly) {
    for (const char* key : {"1", "7", "-1", " 2", "3 saves"}) {
        WriteFile(std::string("<Quorvane key=\"") + key + "\"/>");
        EXPECT_TRUE(game->HasSavedGame(Game::kModeCampaign)) << key;
        EXPECT_FALSE(game->HasSavedGame(Game::kModeOnslaught)) << key;
        // Nothing but the key: every value stays as the new game set it.
        Continue();
        EXPECT_EQ(Describe(), fresh) << key;
    }
}

// Each row: one attribute of an otherwise empty saved campaign, and what the game holds after
// continuing it. Text that is not a number reads as 0; the wave and the difficulty are brought
// into what the campaign can play.
TEST_F(ProgressTest, SavedValuesReadAsNumbersAndAreBroughtIntoRange) {
    using Reading = std::function<double()>;
    const Reading wave = [this] { return game->waveManager->GetWaveNumber(); };
    const Reading difficulty = [this] { return game->difficulty; };
    const Reading rockets = [this] { return WeaponAt(Base::kRocketLauncher)->GetAmmo(); };
    const Reading nukes = [this] { return WeaponAt(Base::kNukeLauncher)->GetAmmo(); };
    const Reading bunker = [this] { return game->base->GetIntegrityFraction(); };
    const Reading resources = [this] { return game->base->resources; };
    struct Case {
        const char* attribute;
        const char* text;
        const Reading* read;
        double expected;
    } cases[] = {
        {"wave", "3", &wave, 3},
        {"wave", "5", &wave, kCampaignWaves},
        {"wave", "6", &wave, kCampaignWaves},
        {"wave", "99999999999", &wave, kCampaignWaves},
        {"wave", "0", &wave, 1},
        {"wave", "-3", &wave, 1},
        {"wave", "-99999999999", &wave, 1},
        {"wave", "4.9", &wave, 4},
        {"wave", "next", &wave, 1},
        {"difficulty", "1", &difficulty, 1},
        {"difficulty", "0", &difficulty, 0},
        {"difficulty", "3", &difficulty, 2},
        {"difficulty", "-1", &difficulty, 0},
        {"difficulty", "hard", &difficulty, 0},
        {"rockets", "7", &rockets, 7},
        {"rockets", "0", &rockets, 0},
        {"rockets", "5 left", &rockets, 5},
        {"rockets", "many", &rockets, 0},
        {"rockets", "", &rockets, 0},
        {"rockets", "-4", &rockets, 0},
        {"rockets", "99999999999", &rockets, 1000000},
        {"nukes", "2", &nukes, 2},
        {"bunker", "1", &bunker, 1},
        {"bunker", "0.25", &bunker, 0.25},
        {"bunker", "2.5e-1", &bunker, 0.25},
        {"bunker", "full", &bunker, 0},
        {"bunker", "nan", &bunker, 0},
        {"resources", "212.5", &resources, 212.5},
        {"resources", " 40", &resources, 40},
        {"resources", "inf", &resources, 0},
        {"resources", "1e39", &resources, 0},
    };
    for (const Case& c : cases) {
        WriteFile(std::string("<Quorvane key=\"1\" ") + c.attribute + "=\"" + c.text + "\"/>");
        Continue();
        EXPECT_DOUBLE_EQ((*c.read)(), c.expected) << c.attribute << "=\"" << c.text << "\"";
        EXPECT_GE(game->waveManager->RemainingWaves(), 1) << c.attribute << "=\"" << c.text << "\"";
    }
}

TEST_F(ProgressTest, UnknownAndRepeatedUpgradeWordsBuyNothingBeyondTheLimits) {
    WriteFile("<Quorvane key=\"1\" upgrades=\"radar_color radar_color laser  rockets bunker "
              "Shield shield\"/>");
    Continue();
    // radar_color has a limit of one: the second word finds no entry. The others are no
    // lasting upgrade or no entry at all; words are compared exactly.
    EXPECT_EQ(game->purchasedUpgrades, (std::vector<std::string>{"radar_color", "shield"}));
    EXPECT_TRUE(game->radar.colourBlips);
    const UpgradeEntry* shield = game->upgradeManager->Find("shield");
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->purchases, 1);
}

TEST_F(ProgressTest, ACampaignIsSavedAfterEveryWaveButTheLastAndContinuesFromThere) {
    WriteFile("<Quorvane key=\"1\" wave=\"3\"/>");
    Start(Game::kModeCampaign);  // a new campaign: the old save goes at once
    EXPECT_EQ(Saved("key"), "0");
    EXPECT_FALSE(game->HasSavedGame(Game::kModeCampaign));
    EXPECT_EQ(Describe(), fresh);

    std::vector<std::string> savedWaves;
    int number = 1;
    for (int frame = 0; frame < 60 * 60 && !game->victory; ++frame) {
        game->upgradeScreen.Hide();
        Frame();
        if (game->waveManager->GetWaveNumber() != number) {
            number = game->waveManager->GetWaveNumber();
            savedWaves.push_back(Saved("wave"));
            // The bunker is saved as it left the wave.
            EXPECT_EQ(Saved("rockets"),
                      std::to_string(WeaponAt(Base::kRocketLauncher)->GetAmmo()));
        }
    }
    ASSERT_TRUE(game->victory);
    // After the last wave nothing is written: the file still holds the start of the last one.
    EXPECT_EQ(savedWaves, (std::vector<std::string>{"2", "3", "4", "5", "5"}));
    EXPECT_TRUE(game->HasSavedGame(Game::kModeCampaign));

    Continue();
    EXPECT_EQ(game->waveManager->GetWaveNumber(), kCampaignWaves);
    EXPECT_TRUE(game->upgradeScreenPending);
}

TEST_F(ProgressTest, OnslaughtNeverTouchesTheFile) {
    WriteFile("<Quorvane key=\"1\" wave=\"3\" rockets=\"1\"/>");
    const std::string before = FileText();
    Start(Game::kModeOnslaught);
    EXPECT_EQ(WeaponAt(Base::kRocketLauncher)->GetAmmo(), Base::kStartRockets);
    EXPECT_FALSE(game->upgradeScreenPending);
    game->WaveCompleted();
    EXPECT_FALSE(game->HasSavedGame(Game::kModeOnslaught));
    EXPECT_EQ(FileText(), before);
}

// Tests run as root, where permissions stop nothing: a folder stands where the file should be.
TEST_F(ProgressTest, AFileThatCannotBeWrittenLeavesTheGameGoingAndNothingBehind) {
    fs::remove(FilePath());  // the cleared file of the campaign the fixture started
    ASSERT_TRUE(fs::create_directory(FilePath()));
    std::ofstream(FilePath() + "/inside") << "kept";

    EXPECT_FALSE(ClearProgress());
    EXPECT_FALSE(SaveProgress(*game));
    Start(Game::kModeCampaign);
    game->waveManager->currentIndex = 1;  // as the manager leaves it after the first wave
    game->WaveCompleted();
    EXPECT_TRUE(game->upgradeScreenPending);
    EXPECT_FALSE(game->HasSavedGame(Game::kModeCampaign));
    Continue();
    EXPECT_EQ(Describe(), fresh);

    EXPECT_TRUE(fs::is_directory(FilePath()));
    std::set<std::string> inside;
    for (const auto& e : fs::directory_iterator(FilePath())) inside.insert(e.path().filename());
    EXPECT_EQ(inside, std::set<std::string>{"inside"});
    EXPECT_EQ(LeftOver(), std::vector<std::string>{});
}

// The clearing of a new campaign fails on a full disk: the old save stays, to be continued
// later, and the new campaign still starts from its first wave with a fresh bunker.
TEST_F(ProgressTest, ANewCampaignStartsFreshWhenTheOldSaveCannotBeCleared) {
    WriteFile("<Quorvane key=\"1\" wave=\"3\" rockets=\"1\" upgrades=\"shield \"/>");
    const std::string before = FileText();
    bool cleared = true;
    std::string started;
    {
        const FileSizeLimit full(0);
        cleared = ClearProgress();
        Start(Game::kModeCampaign);
        started = Describe();
    }
    EXPECT_FALSE(cleared);
    EXPECT_EQ(started, fresh);
    EXPECT_FALSE(game->upgradeScreenPending);
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(LeftOver(), std::vector<std::string>{});

    EXPECT_TRUE(game->HasSavedGame(Game::kModeCampaign));
    Continue();
    EXPECT_EQ(game->waveManager->GetWaveNumber(), 3);
    EXPECT_EQ(WeaponAt(Base::kRocketLauncher)->GetAmmo(), 1);
}

// A path cut to the buffer would name some other file: the game neither reads nor writes it.
TEST(ProgressPathTest, AnApplicationFolderTooLongForTheFileIsNeitherReadNorWritten) {
    TempAppFolder temp("progress");
    ASSERT_FALSE(temp.Root().empty());
    const std::string folder =
        temp.App() + std::string(kMaxPathLength - temp.App().size() - 10, 'f') + "/";
    fs::create_directories(folder);
    setenv("QUORVANE_APP_DIR", folder.c_str(), 1);
    // Where a path cut to the platform's buffer would end.
    const std::string name = "ProgressState.xml";
    const std::string cut = name.substr(0, kMaxPathLength - folder.size());
    const std::string saved = "<Quorvane key=\"1\" wave=\"3\"/>";
    for (const std::string& file : {name, cut}) std::ofstream(folder + file) << saved;

    EXPECT_FALSE(HasProgress());
    EXPECT_FALSE(ClearProgress());
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{cut, name}));
    std::ifstream in(folder + cut);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
}

}  // namespace
