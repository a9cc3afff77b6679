/*
 * Drives the profiler with a hand-moved clock and compares its node tree and report text with
 * exact expectations. A ProfileSection opens a node when constructed and closes it when destroyed,
 * so scopes and explicit deletes decide the nesting. The clock has to be moved before a section
 * opens or closes for that time to count. Tree, clock and report stream are shared by the whole
 * process, which is why the fixture sets them up and restores them around each test.
 */
#include "engine/profiler.h"
#include "platform/standin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The flush and rewind are needed to go from writing to reading on one stream. Reading ends at the
// end of the file, so a later call returns the earlier text plus whatever was added since.
std::string ReadAll(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
    return text;
}

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

constexpr int64_t kClockStartMicros = 1262304000LL * 1000000LL;

// Expected whenever no outermost section is open, both before the first one and after it has
// closed.
const char kNothing[] = "\nPROFILE SESSION: nothing to profile\n\n";
// The report of a session whose only timed section is the outermost one.
const char kOnlyOutermost[] = "\nPROFILE SESSION:\n\n\n";

// Runs every case on the stand-in's fixed clock, with the tree as at program start and the
// reports of closing outermost sections collected in a file of their own.
class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::UseFixedClock(kClockStartMicros, 0);
        ClearProfileTree();
        closeReports_ = std::tmpfile();
        ASSERT_NE(closeReports_, nullptr);
        SetProfileReportStream(closeReports_);
    }

    // TearDown also runs when SetUp failed, hence the null check. The stream is detached before it
    // is closed, so the profiler never holds a closed file.
    void TearDown() override {
        SetProfileReportStream(nullptr);
        if (closeReports_) std::fclose(closeReports_);
        ClearProfileTree();
        standin::UseRealClock();
    }

    // Takes an offset from the start of the test, not a step from the current time.
    static void At(int64_t ms) { standin::SetFixedClock(kClockStartMicros + ms * 1000); }

    static std::string ReportText() {
        std::FILE* f = std::tmpfile();
        Report(f);
        std::string text = ReadAll(f);
        std::fclose(f);
        return text;
    }

    std::string CloseReports() { return ReadAll(closeReports_); }

    std::FILE* closeReports_ = nullptr;
};

}  // namespace

TEST_F(ProfilerTest, ReportBeforeAnySection) {
    EXPECT_EQ(ReportText(), kNothing);
    { ProfileSection perFrame(1, "GameFoundation::Update"); }
    // A section opened with 1 leaves no trace in the tree or the reports, unlike those opened with
    // 0.
    EXPECT_EQ(ReportText(), kNothing);
    EXPECT_EQ(ProfileRoot().calls, 0);
    EXPECT_EQ(CloseReports(), "");
}

TEST_F(ProfilerTest, ApplicationFrameSession) {
    At(0);
    // Held by pointer so that it can be closed at a chosen clock time rather than at the end of
    // the scope.
    auto* lifetime = new ProfileSection(0, "GameFoundation");
    ASSERT_EQ(ProfileRoot().children.size(), 1u);
    const ProfileNode& child = *ProfileRoot().children[0];
    EXPECT_STREQ(child.name, "GameFoundation");
    EXPECT_EQ(child.calls, 0);  // the section is timed on the root instead
    EXPECT_EQ(ProfileRoot().calls, 1);

    At(100);
    ResetProfile();
    for (int frame = 0; frame < 3; ++frame) {
        { ProfileSection update(1, "GameFoundation::Update"); }
        { ProfileSection draw(1, "GameFoundation::Draw"); }
    }
    EXPECT_EQ(ProfileRoot().children.size(), 1u);
    At(200);
    EXPECT_EQ(ReportText(), kOnlyOutermost);

    At(300);
    // Closing the outermost section writes its report and drops the child nodes, but the root's
    // own figures stay readable. Its total covers all 300 ms, although the profile was reset at
    // 100.
    delete lifetime;
    EXPECT_EQ(CloseReports(), kOnlyOutermost);
    EXPECT_TRUE(ProfileRoot().children.empty());
    EXPECT_EQ(ProfileRoot().totalTime, 3000u);  // 0.1 ms units since the section opened
    EXPECT_EQ(ReportText(), kNothing);
}

TEST_F(ProfilerTest, NestedSectionsReuseNodesAndReportShares) {
    At(0);
    auto frame = std::make_unique<ProfileSection>(0, "Frame");
    for (const int64_t start : {0, 50}) {
        // A runs 40 then 50 ms; B inside it 20 then 10 ms.
        At(start);
        // Destroyed at the end of each loop pass, after the clock was set to 40 or 100.
        ProfileSection a(0, "A");
        At(start + 10);
        {
            ProfileSection b(0, "B");
            At(start + (start == 0 ? 30 : 20));
        }
        At(start == 0 ? 40 : 100);
    }
    // The first child is the untimed node named after the outermost section; A comes second.
    ASSERT_EQ(ProfileRoot().children.size(), 2u);
    ASSERT_EQ(ProfileRoot().children[1]->children.size(), 1u);

    At(100);
    // A has 40 + 50 = 90 of 100 ms, and B has 20 + 10 = 30 of A's 90. B's maximum is its share of
    // a single A, 20 of 40 ms. A's maximum is still zero because the frame around it has not
    // closed.
    EXPECT_EQ(ReportText(),
              "\nPROFILE SESSION:\n"
              "\n"
              "90.00% A (max: 0.00%, max calls: 2) \n"
              "\t33.33% B (max: 50.00%, max calls: 1) \n"
              "\n");
    EXPECT_EQ(CloseReports(), "");

    // Another 100 ms without A halves its share to 90 of 200, and closing the frame now records
    // that as the maximum.
    At(200);
    frame.reset();
    EXPECT_EQ(CloseReports(),
              "\nPROFILE SESSION:\n"
              "\n"
              "45.00% A (max: 45.00%, max calls: 2) \n"
              "\t33.33% B (max: 50.00%, max calls: 1) \n"
              "\n");
    EXPECT_TRUE(ProfileRoot().children.empty());
}

TEST_F(ProfilerTest, ResetRestartsStatisticsButKeepsCalls) {
    At(0);
    ProfileSection frame(0, "Frame");
    {
        ProfileSection a(0, "A");
        At(20);
    }
    // Without the reset A would show 30 of 50 ms, or 60%.
    ResetProfile();
    At(30);
    {
        ProfileSection a(0, "A");
        At(40);
    }
    At(50);
    // 10 ms of A in the 30 ms since the reset; both openings still count.
    EXPECT_EQ(ReportText(), "\nPROFILE SESSION:\n\n33.33% A (max: 0.00%, max calls: 2) \n\n");
}

TEST_F(ProfilerTest, ReportRightAfterResetShowsNoTimeRatherThanNaN) {
    At(0);
    ProfileSection frame(0, "Frame");
    {
        ProfileSection a(0, "A");
        At(10);
    }
    ResetProfile();
    // No time has passed since the reset, so the share would be zero divided by zero.
    EXPECT_EQ(ReportText(), "\nPROFILE SESSION:\n\n0.00% A (max: 0.00%, max calls: 1) \n\n");
}

TEST_F(ProfilerTest, NodesAreFoundByName) {
    const char longName[] = "AVeryLongSectionNameThatDoesNotFitInANode";
    At(0);
    auto frame = std::make_unique<ProfileSection>(0, "Frame");
    // The second opening must match the name as cut to 31 characters; otherwise it would add
    // another node.
    for (int i = 0; i < 2; ++i) { ProfileSection s(0, longName); }
    ASSERT_EQ(ProfileRoot().children.size(), 2u);
    EXPECT_EQ(std::strlen(ProfileRoot().children[1]->name), 31u);
    EXPECT_EQ(ProfileRoot().children[1]->calls, 2);

    // A name nested in itself shares one node; closing both leads back to its parent.
    {
        ProfileSection outer(0, "R");
        { ProfileSection inner(0, "R"); }
    }
    { ProfileSection after(0, "C"); }
    { ProfileSection unnamed(0, ""); }  // the root answers to no name, not even the empty one
    // No report yet: closing the inner R must not close the frame as well.
    EXPECT_EQ(CloseReports(), "");
    ASSERT_EQ(ProfileRoot().children.size(), 5u);
    EXPECT_STREQ(ProfileRoot().children[2]->name, "R");
    EXPECT_EQ(ProfileRoot().children[2]->calls, 2);
    EXPECT_STREQ(ProfileRoot().children[3]->name, "C");

    frame.reset();
    EXPECT_EQ(Count(CloseReports(), "PROFILE SESSION"), 1);
}
