// The base folders, the path joiner and the text reader that every data file goes through.
#include "files/paths.h"

#include "temp_app_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh temporary folder made the application folder for one test.
class PathsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(root.empty()); }
    // The final argument makes setenv replace a value already present. The folder has to bring its
    // own closing slash.
    void UseAppFolder(const std::string& folder) { setenv("QUORVANE_APP_DIR", folder.c_str(), 1); }
    // The unnamed stream is destroyed when its statement ends, so the content is flushed and
    // closed before a test reads the path. Binary mode keeps carriage returns as given.
    std::string Write(const std::string& name, const std::string& content) {
        std::string path = root + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    TempAppFolder temp{"paths"};
    // Members initialise in declaration order, so this must stay below temp, which it reads.
    const std::string root = temp.Root();
};

TEST_F(PathsTest, DataFoldersFollowTheApplicationFolderText) {
    const std::string app = GetAppFolder();
    EXPECT_EQ(app, root + "/");
    EXPECT_EQ(GetConfigFolder(), app + "Config/");
    EXPECT_EQ(GetAudioFolder(), app + "Audio/");
    EXPECT_EQ(GetGraphicsFolder(), app + "Graphics/");
}

TEST_F(PathsTest, AFolderThePlatformCannotReportLeavesEveryPathUnbuilt) {
    std::string tooLong = root;
    while (tooLong.size() < 300) tooLong += "/deep-folder";
    UseAppFolder(tooLong + "/");

    EXPECT_EQ(GetAppFolder(), "");
    // The non-empty start value shows that a refused join clears its output instead of leaving it
    // alone.
    std::string path = "untouched";
    EXPECT_FALSE(JoinPath(GetAppFolder(), "VRData.txt", path));
    EXPECT_EQ(path, "");
    for (const std::string& folder : {GetConfigFolder(), GetAudioFolder(), GetGraphicsFolder()}) {
        EXPECT_EQ(folder, "");
    }
}

TEST_F(PathsTest, DataFolderThatWouldNotFitIsEmptyRatherThanCut) {
    // 250 characters with the separator: the application folder fits, its "Graphics/" does not.
    std::string folder = root + "/";
    // One character is held back for the separator: with 21 characters so far, 228 fill characters
    // and the slash make 250. The start must be shorter than 250, or the unsigned subtraction
    // wraps.
    folder += std::string(250 - folder.size() - 1, 'g') + "/";
    ASSERT_EQ(folder.size(), 250u);
    UseAppFolder(folder);
    EXPECT_EQ(GetAppFolder(), folder);
    // Even the shortest data folder is refused here: "Config/" brings the path to 257 characters,
    // past the limit of 255.
    EXPECT_EQ(GetConfigFolder(), "");
    EXPECT_EQ(GetGraphicsFolder(), "");
}

TEST(JoinPathTest, RefusesInsteadOfCuttingAtTheBufferSize) {
    const std::string folder = "/" + std::string(248, 'f') + "/";  // 250 characters
    struct Case {
        std::string folder;
        std::string name;
        bool fits;
    } cases[] = {
        {folder, "12345", true},    // 255: the longest that fits with its terminator
        {folder, "123456", false},  // 256
        {folder, std::string(1000, 'n'), false},
        {"", "VRData.txt", false},  // never relative to the working directory
        {"/app/", "", true},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(JoinPath(c.folder, c.name, out), c.fits) << c.folder.size() + c.name.size();
        EXPECT_EQ(out, c.fits ? c.folder + c.name : "");
    }
}

TEST_F(PathsTest, ReadTextFileTurnsEveryLineEndIntoLineFeed) {
    // A carriage return directly followed by a line feed is one line end, so "\r\r\n\n" holds
    // three, while "\n\r" is two. The explicit length of 8 keeps the text behind the embedded
    // zero, which a plain literal would lose.
    struct Case {
        std::string content;
        std::string text;
    } cases[] = {
        {"a\r\nb\rc", "a\nb\nc"},
        {"\r\r\n\n", "\n\n\n"},
        {"a\n\rb", "a\n\nb"},
        {"end\r", "end\n"},
        {std::string("nul\0kept", 8), std::string("nul\0kept", 8)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadTextFile(Write("text", c.content)), c.text);
    }
}

TEST_F(PathsTest, ReadTextFileGivesEmptyTextForAnythingButAReadableFile) {
    // An empty result does not tell an empty file from a missing one, a folder or an empty path.
    fs::create_directory(root + "/folder");
    for (const std::string& path :
         {Write("empty", ""), root + "/missing", root + "/folder", std::string()}) {
        EXPECT_EQ(ReadTextFile(path), "") << path;
    }
}

}  // namespace

// OpenBrowser on the desktop hands the address to xdg-open, found on the path: here a script
// of the test's own that notes the address and then acts as a launcher with or without a
// browser would.
class BrowserTest : public PathsTest {
protected:
    void SetUp() override {
        PathsTest::SetUp();
        const char* path = std::getenv("PATH");
        hadPath_ = path != nullptr;
        if (path) path_ = path;
        setenv("PATH", (root + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override {
        if (hadPath_) setenv("PATH", path_.c_str(), 1);
        else unsetenv("PATH");
    }
    void Launcher(const std::string& thenDo) {
        const std::string script = Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" +
                                                         root + "/opened'\n" + thenDo + "\n");
        fs::permissions(script, fs::perms::owner_all);
    }
    std::string Opened() {
        std::ifstream in(root + "/opened");
        std::string line;
        std::getline(in, line);
        return line;
    }

private:
    bool hadPath_ = false;
    std::string path_;
};

TEST_F(BrowserTest, ALaunchThatFailsAtOnceIsReportedAndOneThatRunsOnIsNotWaitedFor) {
    Launcher("exit 0");
    EXPECT_TRUE(OpenBrowser("file:///tmp/a b#c"));
    EXPECT_EQ(Opened(), "file:///tmp/a b#c") << "one argument, as it stood";

    fs::remove(root + "/opened");
    Launcher("exit 3");  // xdg-open's answer when it finds no browser
    EXPECT_FALSE(OpenBrowser("file:///tmp/page"));
    EXPECT_EQ(Opened(), "file:///tmp/page");

    fs::remove(root + "/xdg-open");
    setenv("PATH", root.c_str(), 1);  // no launcher at all
    EXPECT_FALSE(OpenBrowser("file:///tmp/page"));

    // A launcher that stays with its browser: the game goes on after a moment's look.
    setenv("PATH", (root + ":/usr/bin:/bin").c_str(), 1);
    Launcher("exec sleep 3 </dev/null >/dev/null 2>&1");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(OpenBrowser("file:///tmp/page"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}
