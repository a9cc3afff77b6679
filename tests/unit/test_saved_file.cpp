// Saved-state files are replaced whole or not at all.
#include "files/saved_file.h"

#include "temp_app_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Drives ReplaceFileWhole with writer callbacks and checks what is left on disk. The tests work in
// a temporary folder: reading the target back shows its bytes, and listing the folder shows a
// leftover temporary file as an extra name. A writer that returns false must count as a failed
// save, just like a path that cannot be written.
class SavedFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(root.empty()); }

    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(root)) {
            names.insert(entry.path().filename());
        }
        return names;
    }
    static std::string Content(const std::string& path) {
        // A file that cannot be opened reads as an empty string, so an empty result alone does not
        // prove that the file exists.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::function<bool(std::FILE*)> Writes(const std::string& text, bool result = true) {
        return [text, result](std::FILE* file) {
            std::fwrite(text.data(), 1, text.size(), file);
            return result;
        };
    }

    // Only paths handed in are used, so the application folder stays as it is.
    TempAppFolder temp{"saved", TempAppFolder::kLeaveAppDir};
    // Members are initialised in declaration order, so temp must stay above root, and root above
    // target.
    const std::string root = temp.Root();
    const std::string target = root + "/ProgressState.xml";
};

TEST_F(SavedFileTest, NewContentReplacesTheOldWhole) {
    // 5000 old bytes against 3 new ones: writing over the start without cutting the rest would
    // leave a tail.
    std::ofstream(target, std::ios::binary) << std::string(5000, 'o');
    ASSERT_TRUE(ReplaceFileWhole(target, Writes("new")));
    EXPECT_EQ(Content(target), "new");
    EXPECT_EQ(Entries(), std::set<std::string>{"ProgressState.xml"});

    ASSERT_TRUE(ReplaceFileWhole(root + "/fresh", Writes("")));
    EXPECT_TRUE(fs::exists(root + "/fresh"));
    EXPECT_EQ(Content(root + "/fresh"), "");
}

TEST_F(SavedFileTest, AReplacedFileGetsTheUsualPermissionsNotPrivateOnes) {
    mode_t previous = umask(022);
    ASSERT_TRUE(ReplaceFileWhole(target, Writes("x")));
    umask(previous);
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // Asking for 0666 under the mask 022 gives 0644; a private file of mode 0600 would fail here.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(SavedFileTest, AFailedSaveLeavesTheOldFileByteForByteAndNoTemporaryFile) {
    // The literal has 13 characters and the 14th byte is its closing zero, so old is 3014 bytes
    // long.
    const std::string old = std::string("old\0content\r\n", 14) + std::string(3000, 'x');
    struct Case {
        const char* what;
        std::string path;
        std::function<bool(std::FILE*)> writer;
    } cases[] = {
        {"writer gives up", target, Writes("partial", false)},
        {"writer gives up after a lot", target, Writes(std::string(1 << 20, 'p'), false)},
        {"folder missing", root + "/missing/ProgressState.xml", Writes("new")},
        {"target is a folder", root + "/occupied", Writes("new")},
        {"no path", "", Writes("new")},
    };
    fs::create_directory(root + "/occupied");
    fs::create_directory(root + "/occupied/inside");
    for (const Case& c : cases) {
        // Written afresh for each case, so damage done by one cannot fail the next.
        std::ofstream(target, std::ios::binary) << old;
        EXPECT_FALSE(ReplaceFileWhole(c.path, c.writer)) << c.what;
        EXPECT_EQ(Content(target), old) << c.what;
        EXPECT_EQ(Entries(), (std::set<std::string>{"ProgressState.xml", "occupied"})) << c.what;
        EXPECT_TRUE(fs::is_directory(root + "/occupied/inside")) << c.what;
    }
}

}  // namespace
