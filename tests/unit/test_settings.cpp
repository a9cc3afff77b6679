// The settings file: what it reads, what it writes, and what it never touches.
#include "files/settings.h"

#include "temp_app_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks Settings through the text of VRData.txt and through its getters. Constructing a Settings
// reads the file into values that all objects share, and a setter changes one value and writes all
// five back. Because those values outlive the objects, the fixture restores the start values, 1 1
// 1 1 0, around every test. The last two tests point the environment variable at folders whose
// paths are too long to use.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root.empty());
        Settings::RestoreStartValues();
    }
    void TearDown() override { Settings::RestoreStartValues(); }
    void UseAppFolder(const std::string& folder) { setenv("QUORVANE_APP_DIR", folder.c_str(), 1); }
    void WriteFile(const std::string& content) {
        std::ofstream(app + "VRData.txt", std::ios::binary) << content;
    }
    std::string FileText() const {
        std::ifstream in(app + "VRData.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::set<std::string> Entries(const std::string& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename());
        }
        return names;
    }

    TempAppFolder temp{"settings"};
    const std::string root = temp.Root();
    std::string app = temp.App();  // a test may move the application folder deeper
};

TEST_F(SettingsTest, WithoutAFileTheStartValuesHoldAndNothingIsWritten) {
    Settings settings;
    EXPECT_TRUE(settings.IsSoundOn());
    EXPECT_TRUE(settings.IsMusicOn());
    EXPECT_EQ(settings.GetBestScore(), 0);
    EXPECT_TRUE(Entries(root).empty());
}

// Each file is read, then the sound is switched off, which writes back all five values: the
// written text shows what the reading kept.
TEST_F(SettingsTest, ReadingStopsAtTheFirstTextThatIsNotANumber) {
    // Values read before the stop are kept and the rest hold their start values: "1 0 7 x 9" keeps
    // 1, 0 and 7, stops at x, never reaches 9, and so leaves the fourth at 1 and the best score at
    // 0.
    struct Case {
        const char* file;
        bool soundOn;
        bool musicOn;
        int best;
        const char* afterSoundOff;
    } cases[] = {
        {"1 1 0 0 5", true, true, 5, "0 1 0 0 5"},  // switches 3 and 4 survive
        {"0 1", false, true, 0, "0 1 1 1 0"},
        {"not numbers", true, true, 0, "0 1 1 1 0"},
        {"", true, true, 0, "0 1 1 1 0"},
        {" 0\r\n0\t1\n1   42 trailing", false, false, 42, "0 0 1 1 42"},
        {"1 0 7 x 9", true, false, 0, "0 0 7 1 0"},
        {"1 1 1 1 -12", true, true, -12, "0 1 1 1 -12"},
        {"1 1 1 1 99999999999", true, true, 2147483647, "0 1 1 1 2147483647"},
    };
    for (const Case& c : cases) {
        // Without this, values a short file does not supply would come from the case before: "0 1"
        // would still show the best score 5.
        Settings::RestoreStartValues();
        WriteFile(c.file);
        Settings settings;
        EXPECT_EQ(settings.IsSoundOn(), c.soundOn) << c.file;
        EXPECT_EQ(settings.IsMusicOn(), c.musicOn) << c.file;
        EXPECT_EQ(settings.GetBestScore(), c.best) << c.file;
        // Writes even when the sound is already off: the file "0 1" must still grow to five
        // values.
        settings.SetSoundOn(0);
        EXPECT_EQ(FileText(), c.afterSoundOff) << c.file;
    }
}

TEST_F(SettingsTest, EachSetterWritesTheWholeFile) {
    Settings().SetMusicOn(0);
    EXPECT_EQ(FileText(), "1 0 1 1 0");
    Settings::RestoreStartValues();
    // The old file must go too, or the next construction would read music off back from it.
    fs::remove(app + "VRData.txt");
    Settings().SetBestScore(48250);
    EXPECT_EQ(FileText(), "1 1 1 1 48250");
    Settings().SetSoundOn(0);
    EXPECT_EQ(FileText(), "0 1 1 1 48250");
    EXPECT_EQ(Entries(root), std::set<std::string>{"VRData.txt"});
}

TEST_F(SettingsTest, AllObjectsShareOneStoreThatEveryConstructionRereads) {
    Settings first;
    Settings second;
    second.SetBestScore(300);
    EXPECT_EQ(first.GetBestScore(), 300);

    WriteFile("0 0 1 1 700");  // changed behind the game's back
    // Getters answer from the shared values; only the construction of third below picks up the
    // 700.
    EXPECT_EQ(first.GetBestScore(), 300);
    Settings third;
    EXPECT_EQ(first.GetBestScore(), 700);
    EXPECT_FALSE(first.IsSoundOn());
}

TEST_F(SettingsTest, AnApplicationFolderTooLongForItsFileIsNeitherReadNorWritten) {
    // The folder fits the platform's buffer; the file's path in it does not. A cut path would
    // name another file in the same folder.
    std::string folder = app + std::string(250 - app.size() - 1, 'f') + "/";
    // The folder's path is exactly 250 characters with its slash, and the 10 of VRData.txt make
    // 260. This needs app to be shorter than 249.
    fs::create_directories(folder);
    UseAppFolder(folder);
    app = folder;
    WriteFile("0 0 0 0 99");

    Settings settings;
    EXPECT_TRUE(settings.IsSoundOn());
    EXPECT_EQ(settings.GetBestScore(), 0);
    settings.SetMusicOn(0);
    settings.SetBestScore(5);
    EXPECT_EQ(FileText(), "0 0 0 0 99");
    // A file written under a cut name would appear here as a second entry.
    EXPECT_EQ(Entries(folder), std::set<std::string>{"VRData.txt"});
}

TEST_F(SettingsTest, WithoutAnApplicationFolderNothingLandsInTheWorkingDirectory) {
    std::string tooLong = root + "/app";
    while (tooLong.size() < 300) tooLong += "/deeper";
    // Built from many short names, since file systems commonly limit a single name to 255 bytes.
    fs::create_directories(tooLong);
    UseAppFolder(tooLong + "/");
    fs::create_directory(root + "/cwd");
    const fs::path previous = fs::current_path();
    // A bare file name would resolve against this empty folder, where a stray file is easy to see.
    fs::current_path(root + "/cwd");

    Settings settings;
    settings.SetSoundOn(0);
    settings.SetBestScore(10);
    fs::current_path(previous);
    EXPECT_TRUE(Entries(root + "/cwd").empty());
    EXPECT_TRUE(Entries(tooLong).empty());
}

}  // namespace
