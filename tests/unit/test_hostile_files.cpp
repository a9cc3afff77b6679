// Things in the place of the game's files that once made it hang, grow or lie: a FIFO where
// any file should be, pictures that decode to far more memory than their files hold, a saved
// file's private mode, the test script pointed at a device, a folder or a FIFO, repeated
// requests to open a page, a clock stepped back during the splash, and an application folder
// without the game's data.
#include "game_fixture.h"

#include "engine/font.h"
#include "engine/texture.h"
#include "files/paths.h"
#include "files/tutorial_stats.h"
#include "game/progress.h"
#include "platform/pdl.h"
#include "platform/png_writer.h"
#include "platform/test_mode.h"
#include "shell/main_loop.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path AppFolder() { return fs::path(std::getenv("QUORVANE_APP_DIR")); }

// Runs read while a FIFO stands at path; fails (after letting the reader go) when it is still
// waiting after some seconds.
void ExpectNoWaitOnFifo(const fs::path& path, const std::function<void()>& read,
                        const std::string& what) {
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
    auto done = std::async(std::launch::async, read);
    const bool waited = done.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (waited) {
        // A writer that closes at once gives the waiting reader its end of file.
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    }
    done.wait();
    fs::remove(path);
    EXPECT_FALSE(waited) << what << " waited on a FIFO at " << path;
}

class HostileFiles : public GameFixture {
protected:
    // Graphics/ and Audio/ as folders of links to the shipped files, so that a test can put
    // something of its own beside them.
    void OwnFolder(const char* name) {
        const fs::path folder = AppFolder() / name;
        fs::remove(folder);
        fs::create_directory(folder);
        for (const auto& e : fs::directory_iterator(fs::path(QUORVANE_TEST_DATA_DIR) / name)) {
            fs::create_symlink(e.path(), folder / e.path().filename());
        }
    }
};

TEST_F(HostileFiles, AFifoInThePlaceOfAnyFileIsRefusedAtOnce) {
    OwnFolder("Graphics");
    OwnFolder("Audio");
    const fs::path app = AppFolder();
    ExpectNoWaitOnFifo(app / "VRData.txt", [] { Settings().Load(); }, "the settings");
    ExpectNoWaitOnFifo(app / "TutorialStats.xml", [] { IsTutorialNew("tut_intro"); },
                       "the tutorial statistics");
    ExpectNoWaitOnFifo(app / "ProgressState.xml", [] { HasProgress(); }, "the progress file");
    ExpectNoWaitOnFifo(app / "Config/upgrades_0.xml", [this] { game->StartGame(0, false); },
                       "a Config XML file");
    ExpectNoWaitOnFifo(app / "Graphics/fifo.png",
                       [this] { game->renderer.GetTexture("fifo.png", false, true); }, "a picture");
    Font font;
    ExpectNoWaitOnFifo(app / "Graphics/Fifo.fnt",
                       [this, &font] { LoadFont(font, "Fifo", game->renderer); }, "a font");
    ExpectNoWaitOnFifo(app / "Audio/fifo.wav", [this] { game->audio.LoadSound("fifo"); },
                       "a sound");
    ExpectNoWaitOnFifo(app / "Audio/fifo.mp3", [this] { game->audio.LoadMusic("fifo"); },
                       "the music");
    std::string text, error;
    ExpectNoWaitOnFifo(app / "script.txt",
                       [&] { standin::ReadScriptFile((app / "script.txt").string(), text, error); },
                       "the test script");
}

TEST_F(HostileFiles, PicturesCannotAmplifyMemory) {
    OwnFolder("Graphics");
    // A picture of 2,048 x 2,048: 16 MB once decoded and as much again as a texture (a file
    // that compresses well holds one in a few kilobytes).
    const int big = 2048;
    std::vector<uint8_t> pixels(size_t(big) * big * 3, 0x40);
    ASSERT_TRUE(standin::WritePng((AppFolder() / "Graphics/big.png").string(), pixels.data(), big, big));
    const Texture* t = game->renderer.GetTexture("big.png", false, true);
    EXPECT_EQ(t->glName, 0);
    EXPECT_EQ(t->width, 0);

    // Pictures of the largest side loaded one after another stop at the budget.
    const int side = kMaxTextureSide;
    pixels.assign(size_t(side) * side * 3, 0x80);
    ASSERT_TRUE(standin::WritePng((AppFolder() / "Graphics/side.png").string(), pixels.data(), side, side));
    int loaded = 0, refused = 0;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "side" + std::to_string(i) + ".png";
        fs::create_symlink(AppFolder() / "Graphics/side.png", AppFolder() / "Graphics" / name);
        const Texture* each = game->renderer.GetTexture(name, false, true);
        (each->glName > 0 ? loaded : refused)++;
        EXPECT_LE(TexturePixelsInUse(), kMaxTexturePixels);
    }
    EXPECT_GT(loaded, 20);
    EXPECT_GT(refused, 0);
    // Cleared, the budget is whole again.
    game->renderer.ClearTextures();
    EXPECT_EQ(TexturePixelsInUse(), 0);
}

TEST_F(HostileFiles, ASaveKeepsTheFilesMode) {
    const fs::path path = AppFolder() / "VRData.txt";
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0644)}) {
        { std::ofstream(path) << "1 1 1 1 10"; }
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        Settings().SetMusicOn(0);
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
    // A file the game makes anew has the usual mode.
    fs::remove(path);
    Settings().SetMusicOn(1);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST(TestScriptFile, OnlyARegularFileOfAPlausibleSizeIsRead) {
    TempAppFolder temp("script");
    const std::string folder = temp.App();
    std::string text, error;
    { std::ofstream(folder + "ok.script") << "10 quit\n"; }
    EXPECT_TRUE(standin::ReadScriptFile(folder + "ok.script", text, error));
    EXPECT_EQ(text, "10 quit\n");
    // A device that never ends, a folder, nothing: refused, with a reason, without reading.
    for (const std::string& path : {std::string("/dev/zero"), folder, folder + "missing"}) {
        EXPECT_FALSE(standin::ReadScriptFile(path, text, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_TRUE(text.empty()) << path;
    }
}

// A fake browser on PATH that notes every page it is asked to open.
TEST(LinkLaunch, RepeatedRequestsOpenThePageOnce) {
    TempAppFolder temp("browser", TempAppFolder::kLeaveAppDir);
    const std::string folder = temp.App(), log = folder + "opened.txt";
    {
        std::ofstream script(folder + "xdg-open");
        script << "#!/bin/sh\necho \"$1\" >>" << log << "\n";
    }
    ASSERT_EQ(chmod((folder + "xdg-open").c_str(), 0755), 0);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (folder + ":" + oldPath).c_str(), 1);
    const auto lines = [&] {
        std::ifstream in(log);
        int n = 0;
        for (std::string line; std::getline(in, line);) ++n;
        return n;
    };
    const auto waitFor = [&](int n) {
        for (int i = 0; i < 200 && lines() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    };
    // Five taps in quick succession: one browser.
    for (int i = 0; i < 5; ++i) PDL_LaunchBrowser("file:///more-games", nullptr);
    waitFor(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(lines(), 1);
    // After a quiet moment the next tap opens the page again.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    PDL_LaunchBrowser("file:///more-games", nullptr);
    waitFor(2);
    EXPECT_EQ(lines(), 2);
    setenv("PATH", oldPath.c_str(), 1);
}

timeval At(int64_t seconds, int64_t micros = 0) {
    timeval t;
    t.tv_sec = time_t(seconds);
    t.tv_usec = suseconds_t(micros);
    return t;
}

TEST(SplashClock, ABackwardStepOfTheClockDoesNotHoldTheSplash) {
    SplashClock clock(At(1000));
    EXPECT_EQ(clock.ElapsedMilliseconds(At(1002, 500000)), 2500);
    // An hour back: the time before the step still counts, the step does not.
    EXPECT_EQ(clock.ElapsedMilliseconds(At(1002 - 3600, 500000)), 2500);
    EXPECT_EQ(clock.ElapsedMilliseconds(At(1005 - 3600, 600000)), 5600);
    // Whole milliseconds as the phone counts them, the microseconds truncated apart.
    SplashClock plain(At(10, 999999));
    EXPECT_EQ(plain.ElapsedMilliseconds(At(15, 999)), 4001);
    EXPECT_EQ(plain.ElapsedMilliseconds(At(16, 1000)), 5002);
}

TEST(MissingData, OneSentenceNamesTheFolderAndWhatItLacks) {
    TempAppFolder temp("nodata");
    const std::string app = temp.App();
    std::string report = DescribeMissingData();
    EXPECT_NE(report.find(app), std::string::npos) << report;
    EXPECT_NE(report.find("Config/, Audio/, Graphics/"), std::string::npos) << report;
    fs::create_directory(app + "Config");
    fs::create_directory(app + "Graphics");
    report = DescribeMissingData();
    EXPECT_NE(report.find("lacks Audio/ ("), std::string::npos) << report;
    fs::create_directory(app + "Audio");
    EXPECT_EQ(DescribeMissingData(), "");

    // A folder whose path leaves no room for the game's file names says so, not "no usable
    // path for bomb.wav".
    std::string deep = app;
    while (deep.size() < 240) deep += "deeper/";
    fs::create_directories(deep);
    setenv("QUORVANE_APP_DIR", deep.c_str(), 1);
    report = DescribeMissingData();
    EXPECT_NE(report.find("too long a path"), std::string::npos) << report;
    setenv("QUORVANE_APP_DIR", app.c_str(), 1);
}

}  // namespace
