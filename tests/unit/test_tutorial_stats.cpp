// The tutorial statistics file: a prompt is new until it has been shown, the memory survives
// between calls only in the file, and no input may spoil the file for the other prompts.
#include "files/tutorial_stats.h"

#include "saved_xml.h"
#include "temp_app_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tinyxml.h>

namespace {

namespace fs = std::filesystem;

// Checks the prompt record through IsTutorialNew, SetTutorialState and ResetTutorialStats,
// comparing what they answer with what the file holds. WriteFile plants a content, FileText reads
// the raw bytes back, and Recorded parses them separately with TinyXML. FilePath is built from app
// at each call, so a test that moves app takes these helpers along with it.
class TutorialStatsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(temp.Root().empty()); }
    std::string FilePath() const { return app + "TutorialStats.xml"; }
    void WriteFile(const std::string& content) const {
        std::ofstream(FilePath(), std::ios::binary) << content;
    }
    std::string FileText() const {
        std::ifstream in(FilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // What the game does before a prompt: show it only if new, and remember it as shown.
    static bool ShowPrompt(const std::string& id) {
        // An empty id passes whatever the query answers.
        if (!IsTutorialNew(id) && !id.empty()) return false;
        SetTutorialState(id, 0);
        return true;
    }
    // The root's attribute as the file holds it, or null.
    std::string Recorded(const std::string& id) const {
        TiXmlDocument doc;
        doc.Parse(FileText().c_str());
        const TiXmlElement* rootElement = doc.RootElement();
        const char* value = rootElement ? rootElement->Attribute(id.c_str()) : nullptr;
        // A std::string cannot be built from a null pointer, so a missing root or attribute reads
        // as "(none)", distinct from a recorded "0" or "1".
        return value ? value : "(none)";
    }

    // Members are initialised in the order they are declared, so temp must stay ahead of app,
    // which is taken from it.
    TempAppFolder temp{"tutorial"};
    std::string app = temp.App();  // a test may move the application folder deeper
};

TEST_F(TutorialStatsTest, APromptShowsOnceUntilTheTipsAreReset) {
    EXPECT_TRUE(ShowPrompt("intro"));
    EXPECT_EQ(Recorded("intro"), "0");
    EXPECT_FALSE(ShowPrompt("intro"));
    EXPECT_TRUE(ShowPrompt("radar"));
    // Recording radar must not have dropped the older intro.
    EXPECT_FALSE(ShowPrompt("intro"));

    ResetTutorialStats();
    EXPECT_TRUE(ShowPrompt("intro"));
    EXPECT_TRUE(ShowPrompt("radar"));
}

TEST_F(TutorialStatsTest, AQueryRecordsAnUnknownPromptAsNotShownYet) {
    EXPECT_TRUE(IsTutorialNew("intro"));
    // The query itself writes the file, and the 1 it stores still reads as new.
    EXPECT_EQ(Recorded("intro"), "1");
    EXPECT_TRUE(IsTutorialNew("intro"));
}

TEST_F(TutorialStatsTest, TheFileIsADeclarationAndAMirrowenRoot) {
    ResetTutorialStats();
    TiXmlDocument doc;
    ASSERT_TRUE(ParsesWithBareDeclaration(FileText(), doc));
    ASSERT_NE(doc.RootElement(), nullptr);
    EXPECT_STREQ(doc.RootElement()->Value(), "Mirrowen");
    EXPECT_EQ(doc.RootElement()->FirstAttribute(), nullptr);

    SetTutorialState("intro", 0);
    SetTutorialState("radar", 1);
    // Compared byte for byte, so the layout and the attributes' order count too.
    EXPECT_EQ(FileText(), "<?xml version=\"1.0\" ?>\n<Mirrowen intro=\"0\" radar=\"1\" />\n");
}

TEST_F(TutorialStatsTest, RecordedValuesReadAsDecimalIntegers) {
    struct Case {
        const char* value;
        bool isNew;
    } cases[] = {
        {"1", true}, {"7", true}, {"-3", true}, {" 2", true}, {"5 apples", true},
        {"99999999999999999999", true}, {"0", false}, {"00", false}, {"-0", false},
        {"", false}, {"shown", false}, {"0x1", false},
    };
    // The leading integer decides: "5 apples" reads as 5 and is new, while "0x1" stops at the x
    // and "shown" has no digits, so both read as 0. The twenty-digit value must not end up as 0.
    for (const Case& c : cases) {
        WriteFile(std::string("<Mirrowen intro=\"") + c.value + "\"/>");
        EXPECT_EQ(IsTutorialNew("intro"), c.isNew) << c.value;
    }
}

TEST_F(TutorialStatsTest, TheRootIsTheFirstElementWhateverItsName) {
    WriteFile("<!-- saved --><Other intro=\"0\"/>");
    EXPECT_FALSE(IsTutorialNew("intro"));
    SetTutorialState("radar", 0);
    EXPECT_FALSE(IsTutorialNew("radar"));
    EXPECT_FALSE(IsTutorialNew("intro"));
}

TEST_F(TutorialStatsTest, AnUnusableFileCountsAsEmptyAndIsReplacedByAFreshRecord) {
    std::string nested;
    // Elements nested this deep could exhaust the stack of a parser that recurses for each level.
    for (int i = 0; i < 100000; ++i) nested += "<a>";
    const std::string unusable[] = {
        "", "not xml at all", "<?xml version=\"1.0\" ?>", "<Mirrowen intro=\"0\"",
        "\xEF\xBB\xBF<Mirrowen intro=\"0\">\xC3", nested,
    };
    for (const std::string& content : unusable) {
        WriteFile(content);
        EXPECT_TRUE(IsTutorialNew("intro")) << content.substr(0, 40);
        // Some of these contents hold intro="0", yet nothing of them is salvaged.
        EXPECT_EQ(FileText(), "<?xml version=\"1.0\" ?>\n<Mirrowen intro=\"1\" />\n")
            << content.substr(0, 40);
    }
    fs::remove(FilePath());
    SetTutorialState("intro", 0);
    EXPECT_EQ(Recorded("intro"), "0");
}

// An identity that is not a plain name would be written as it stands and make a file that
// cannot be read back: every prompt would show again.
TEST_F(TutorialStatsTest, AnIdentityThatCannotBeANameNeverTouchesTheFile) {
    SetTutorialState("intro", 0);
    const std::string before = FileText();
    // Spaces, quotes, a leading digit or hyphen and non-ASCII letters are all refused. Such an id
    // stays new even after being set, because nothing is recorded for it.
    for (const char* id : {"", "two words", "a=\"0\" b", "<x>", "1st", "caf\xC3\xA9", "-x"}) {
        EXPECT_TRUE(IsTutorialNew(id)) << id;
        SetTutorialState(id, 0);
        EXPECT_TRUE(IsTutorialNew(id)) << id;
        EXPECT_EQ(FileText(), before) << id;
    }
    EXPECT_TRUE(ShowPrompt(""));
    EXPECT_TRUE(ShowPrompt(""));
    EXPECT_FALSE(ShowPrompt("intro"));
    for (const char* id : {"a", "_x", "wave_3.enemy-viewer:tank"}) {
        EXPECT_TRUE(ShowPrompt(id)) << id;
        EXPECT_FALSE(ShowPrompt(id)) << id;
    }
}

TEST_F(TutorialStatsTest, AnApplicationFolderTooLongForTheFileIsNeitherReadNorWritten) {
    // Pads the folder to exactly 245 characters: an app of 40 gets 204 letters and the slash. The
    // 17 of TutorialStats.xml then make 262. An app longer than 244 would wrap the unsigned
    // subtraction.
    std::string folder = app + std::string(245 - app.size() - 1, 'f') + "/";
    fs::create_directories(folder);
    setenv("QUORVANE_APP_DIR", folder.c_str(), 1);
    app = folder;
    WriteFile("<Mirrowen intro=\"0\"/>");

    // The planted file says 0, so the answer "new" shows that it was not read.
    EXPECT_TRUE(IsTutorialNew("intro"));
    SetTutorialState("radar", 0);
    ResetTutorialStats();
    EXPECT_EQ(FileText(), "<Mirrowen intro=\"0\"/>");
    // The listing also catches a file written under a shortened or temporary name.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    EXPECT_EQ(names, std::set<std::string>{"TutorialStats.xml"});
}

}  // namespace
