// The table of extreme-value files (extreme_values.h), played: each file read by the game's own
// reader and the game then played and drawn with it for a few seconds. Under the sanitizer
// build any undefined operation the value reaches (an overflow, a conversion of a float no
// integer holds, an index outside its array) fails the test; in both builds the battlefield
// must keep finite positions, ammunition and prices in their ranges, and play must go on.
#include "extreme_values.h"
#include "game_fixture.h"

#include "battlefield/bunker.h"
#include "battlefield/flying_units.h"
#include "battlefield/upgrades.h"
#include "battlefield/weapons.h"
#include "engine/font.h"
#include "game/progress.h"
#include "files/tutorial_stats.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

class ExtremeValues : public GameFixture {
protected:
    fs::path App() const { return fs::path(std::getenv("QUORVANE_APP_DIR")); }

    void Write(const fs::path& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        ASSERT_TRUE(out.good()) << path;
    }

    // Every object where a number can be, and the play clock moving.
    void ExpectSaneBattlefield(const extreme::File& f) {
        SCOPED_TRACE(f.reader + " " + f.field + "=" + f.value);
        ASSERT_NE(game->base, nullptr);
        for (SceneObject* o : game->scene->objects) {
            const float* p = o->GetPosition();
            ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
        }
        const Base& base = *game->base;
        EXPECT_TRUE(std::isfinite(base.resources));
        EXPECT_TRUE(std::isfinite(base.GetIntegrityFraction()));
        for (int i = 0; i < 4; ++i) {
            if (const Weapon* w = base.GetWeapon(i)) {
                EXPECT_GE(w->GetAmmo(), 0);
                EXPECT_LE(w->GetAmmo(), Weapon::kMaxAmmo);
            }
        }
        if (game->upgradeManager) {
            for (const UpgradeEntry* e : game->upgradeManager->entries) {
                EXPECT_GE(e->cost, 0);
                EXPECT_LE(e->cost, UpgradeEntry::kMaxCost);
            }
        }
    }

    // Seconds of play, every third frame drawn, with the upgrade screen or an overlay closed
    // whenever one opens so that play goes on.
    void Play(float seconds) {
        const long frames = std::lround(seconds * 60.0f);
        for (long i = 0; i < frames; ++i) {
            Frame(i % 3 == 0);
            if (game->upgradeScreen.IsVisible()) game->upgradeScreen.Hide();
            if (game->tutorialDialog.IsVisible()) game->tutorialDialog.Hide();
        }
    }

    void ReloadEnemyMeshes() {
        Tank::LoadMesh(true);
        HeavyTank::LoadMesh(true);
        StealthTank::LoadMesh(true);
        ThermalDroid::LoadMesh(true);
        Kestrel::LoadMesh(true);
        ThermalDart::LoadMesh(true);
        Cormorant::LoadMesh(true);
    }
};

const char* const kMeshNames[] = {"tank", "heavytank", "stealthtank", "thermaldroid",
                                  "kestrel", "thermaldart", "cormorant"};

TEST_F(ExtremeValues, WavesAndSpawnGroupsPlayInBothModes) {
    Write(App() / "Config/levelslite_0.xml",
          "<levels><wave>extreme_wave</wave><wave>extreme_wave</wave></levels>");
    Write(App() / "Config/levelslite_1.xml", "<levels><wave>extreme_wave</wave></levels>");
    for (const extreme::File& f : extreme::FilesFor("wave")) {
        Write(App() / "Config/extreme_wave.xml", f.content);
        for (int mode : {0, 1}) {
            game->StartGame(mode, false);
            Play(6);
            ExpectSaneBattlefield(f);
        }
    }
}

TEST_F(ExtremeValues, UpgradeCataloguesBoughtAndSavedAndRestored) {
    for (const extreme::File& f : extreme::FilesFor("upgrades")) {
        Write(App() / "Config/upgrades_0.xml", f.content);
        game->StartGame(0, false);
        ASSERT_NE(game->upgradeManager, nullptr);
        // Each entry bought three times, as the upgrade screen and a restored campaign do.
        for (int round = 0; round < 3; ++round) {
            const std::vector<UpgradeEntry*> entries = game->upgradeManager->entries;
            for (UpgradeEntry* e : entries) {
                if (game->upgradeManager->Find(e->id) != e) continue;  // gone at its limit
                game->upgradeManager->GetRemaining(e);
                game->ApplyUpgrade(e);
            }
        }
        game->ShowUpgradeScreen();
        Play(1);
        ExpectSaneBattlefield(f);
        // The progress written with these upgrades reads back into a game that plays.
        ASSERT_TRUE(SaveProgress(*game));
        game->StartGame(0, true);
        Play(2);
        ExpectSaneBattlefield(f);
    }
}

TEST_F(ExtremeValues, MeshesDrawOnEveryEnemyAndTheColouredRadar) {
    for (const extreme::File& f : extreme::FilesFor("mesh")) {
        for (const char* name : kMeshNames) {
            Write(App() / "Config" / (std::string(name) + ".xml"), f.content);
        }
        ReloadEnemyMeshes();
        StartQuiet(1);
        game->radar.colourBlips = true;
        float z = 150;
        for (const char* name : {"Tank", "HeavyTank", "StealthTank", "ThermalDroid", "Kestrel",
                                 "ThermalDart", "Cormorant", "Nightjar"}) {
            Place(name, Vector3(40, 0, z));
            z += 30;
        }
        Play(2);
        ExpectSaneBattlefield(f);
    }
    // The shipped meshes again, for whatever runs after this in the process.
    for (const char* name : kMeshNames) {
        fs::copy_file(fs::path(QUORVANE_TEST_DATA_DIR) / "Config" / (std::string(name) + ".xml"),
                      App() / "Config" / (std::string(name) + ".xml"),
                      fs::copy_options::overwrite_existing);
    }
    ReloadEnemyMeshes();
}

TEST_F(ExtremeValues, FontsDrawTheMenusTheHudAndTheTexts) {
    // Graphics/ as a folder of links to the shipped pictures, with the test's font beside them.
    const fs::path graphics = App() / "Graphics";
    fs::remove(graphics);
    fs::create_directory(graphics);
    for (const auto& entry : fs::directory_iterator(fs::path(QUORVANE_TEST_DATA_DIR) / "Graphics")) {
        fs::create_symlink(entry.path(), graphics / entry.path().filename());
    }
    fs::copy_file(fs::path(QUORVANE_TEST_DATA_DIR) / "Graphics/Eurostile.png",
                  graphics / "Extreme.png");
    for (const extreme::File& f : extreme::FilesFor("font")) {
        Write(graphics / "Extreme.fnt", f.content);
        for (Font* font : {&game->titleFont, &game->textFont, &game->hudFont}) {
            ASSERT_TRUE(LoadFont(*font, "Extreme", game->renderer));
        }
        // The menus and the options, then play with its HUD, a wave title and a tip.
        game->EnterMenus();
        Play(0.5f);
        game->screen = kScreenOptions;
        Play(0.2f);
        StartQuiet(1);
        game->ShowWaveTitle("Extreme");
        game->ShowTutorial("", "A tip long enough to wrap over more than one line of the dialog.");
        Play(1);
        ExpectSaneBattlefield(f);
    }
}

TEST_F(ExtremeValues, SavedProgressContinuesACampaign) {
    for (const extreme::File& f : extreme::FilesFor("progress")) {
        Write(App() / "ProgressState.xml", f.content);
        HasProgress();
        game->StartGame(0, true);
        Play(2);
        ExpectSaneBattlefield(f);
        EXPECT_GE(game->difficulty, 0);
        EXPECT_LE(game->difficulty, 2);
        EXPECT_GE(game->waveManager->GetWaveNumber(), 1);
        EXPECT_LE(game->waveManager->RemainingWaves(),
                  int(game->waveManager->waveNames.size()));
        SaveProgress(*game);
    }
}

TEST_F(ExtremeValues, SettingsAndTutorialStatisticsSurviveAGame) {
    for (const extreme::File& f : extreme::FilesFor("settings")) {
        Write(App() / "VRData.txt", f.content);
        Settings().Load();
        game->EnterMenus();
        game->screen = kScreenOptions;
        Play(0.2f);
        // An onslaught lost at once: the score against the best, and the game-over screen.
        StartQuiet(1);
        game->base->SetIntegrityFraction(0);
        Play(3);
        ExpectSaneBattlefield(f);
    }
    for (const extreme::File& f : extreme::FilesFor("tutorial_stats")) {
        Write(App() / "TutorialStats.xml", f.content);
        for (const char* id : {"tut_intro", "tut_upgrades", "tut_radar", "tut_new"}) {
            IsTutorialNew(id);
        }
        game->StartGame(0, false);
        Play(2);
        ExpectSaneBattlefield(f);
    }
}

}  // namespace
