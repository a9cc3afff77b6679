// The browser's C library made to behave as the desktop's where the game can tell.
#include "platform/web/libc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// glibc's rand() for these seeds, written down from glibc 2.36 (Debian 12).
struct GlibcSequence {
    // Unsigned, since the last row seeds with 4294967295, which an int cannot hold.
    unsigned seed;
    int first[5];
};
// Seeds 0 and 1 share one sequence because glibc turns a seed of 0 into 1, so those two rows must
// stay equal.
const GlibcSequence kGlibc[] = {
    {1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
    {0, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
    {42, {71876166, 708592740, 1483128881, 907283241, 442951012}},
    {631152000u, {416395812, 1563558362, 715010387, 1920082523, 915681029}},
    {4294967295u, {254925627, 1205188300, 366127624, 1401405153, 76053476}},
};

}  // namespace

TEST(WebLibc, RandGivesGlibcsSequence) {
    for (const GlibcSequence& s : kGlibc) {
        // Seeding again for each row restarts the sequence, so no row depends on how many numbers
        // the one before it drew.
        std::srand(s.seed);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(std::rand(), s.first[i]) << "seed " << s.seed << ", call " << i;
    }
}

TEST(WebLibc, CreatedFilesCanBeReadBack) {
    const char* path = "/tmp/quorvane-web-mode-test";
    std::FILE* f = std::fopen(path, "w");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    struct stat st;
    ASSERT_EQ(stat(path, &st), 0);
    // fopen asks for 0666 and a umask of 022 leaves 0644. An existing file keeps its old mode,
    // hence the unlink at the end.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    f = std::fopen(path, "r");
    ASSERT_NE(f, nullptr) << "a file the game wrote must open again";
    EXPECT_EQ(std::fgetc(f), 'x');
    std::fclose(f);
    unlink(path);
}
