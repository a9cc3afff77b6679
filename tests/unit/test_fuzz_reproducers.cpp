// Inputs that broke a reader of outside data, reduced to a few lines (fuzz_reproducers/<reader>/,
// also seeds of that reader's fuzz target) and fed again to that reader, and the rule the fix
// follows. Text TinyXML prints from a parsed document may hold bytes the guarded parse refuses
// (a document declared in another encoding reads "&#233;" as the single byte 233; "&#xFEFF;"
// reads as a byte-order mark): printed for a sub-parser or saved, such an element or file was
// silently lost.
#include "engine/mesh.h"
#include "engine/xml_object.h"
#include "files/paths.h"
#include "files/tutorial_stats.h"
#include "files/xml_text.h"
#include "waves/wave.h"

#include "temp_app_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tinyxml.h>

namespace {

namespace fs = std::filesystem;

const fs::path kReproducers = fs::path(__FILE__).parent_path() / "fuzz_reproducers";

class FuzzReproducerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.Root().empty());
        fs::create_directory(fs::path(folder.Root()) / "Config");
    }
    // The reproducer where the game reads that kind of file.
    void Place(const std::string& reproducer, const std::string& appPath) const {
        fs::copy_file(kReproducers / reproducer, fs::path(folder.Root()) / appPath);
    }

    TempAppFolder folder{"fuzz-reproducer"};
};

// A mesh declared ISO-8859-1 whose part is named by character references: the part printed for
// its sub-parser held the byte 233, the part was refused, and its instance found no part.
TEST_F(FuzzReproducerTest, AMeshPartNamedByReferencesInALegacyEncodingIsKept) {
    Place("mesh/legacy_reference.xml", "Config/legacy.xml");
    Mesh mesh;
    mesh.Load("legacy");
    ASSERT_EQ(mesh.parts.size(), 1u);
    EXPECT_EQ(mesh.parts.begin()->first, "\xE9t\xE9");  // byte for byte as TinyXML read it
    ASSERT_EQ(mesh.instances.size(), 1u);
    EXPECT_EQ(mesh.instances[0]->part->VertexCount(), 2);
    EXPECT_EQ(mesh.instances[0]->part->lineLists.at(0)->IndexCount(), 2);
    EXPECT_EQ(mesh.meshName, "caf\xE9");
}

// A wave declared UTF-8 whose prompt text holds "&#xFEFF;": the events section printed for its
// sub-parser held a byte-order mark past the start, and the wave had no events at all.
TEST_F(FuzzReproducerTest, AWaveWhoseTextHoldsAByteOrderMarkKeepsItsEvents) {
    Place("wave/mark_reference.xml", "Config/mark.xml");
    Wave wave;
    wave.Load("mark");
    ASSERT_TRUE(wave.loaded);
    ASSERT_EQ(wave.events.size(), 2u);
    const auto* tutorial = dynamic_cast<const TutorialEvent*>(wave.events[1].get());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->tutorialId, "tip");
    // Read back as the same three bytes the first reading gave.
    EXPECT_EQ(tutorial->text, "Swipe\xEF\xBB\xBFnow");
}

// A statistics file declared ISO-8859-1 with a reference in some attribute: the first save
// wrote the byte 233 into the file, the next reading refused the file, and every prompt shown
// before came back as new.
TEST_F(FuzzReproducerTest, SavingTutorialStatsDeclaredInALegacyEncodingKeepsTheRecord) {
    Place("tutorial_stats/legacy_reference.xml", "TutorialStats.xml");
    EXPECT_FALSE(IsTutorialNew("tut_radar"));
    EXPECT_TRUE(IsTutorialNew("tut_target"));  // recorded as new: the file is saved
    SetTutorialState("tut_swivel", 0);
    EXPECT_FALSE(IsTutorialNew("tut_radar"));
    EXPECT_FALSE(IsTutorialNew("tut_swivel"));
    TiXmlDocument doc;
    const TiXmlElement* root = ParseXmlRoot(doc, ReadTextFile(folder.App() + "TutorialStats.xml"));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->Attribute("note"), nullptr);
    EXPECT_STREQ(root->Attribute("note"), "caf\xE9");  // the legacy reading, kept
}

// An element holding a declaration whose version reads as a quote, '>' and "</": TinyXML prints
// a declaration's values as they are, so the element printed for its sub-parser ended early
// and did not parse again.
TEST_F(FuzzReproducerTest, AnElementHoldingADeclarationWithQuotesPrintsAsItReads) {
    TiXmlDocument doc;
    const TiXmlElement* root =
        ParseXmlRoot(doc, ReadTextFile((kReproducers / "text_file/declaration_in_element.xml").string()));
    ASSERT_NE(root, nullptr);
    TiXmlDocument again;
    const TiXmlElement* printed = ParseXmlRoot(again, PrintXmlElement(*root));
    ASSERT_NE(printed, nullptr);
    ASSERT_NE(printed->FirstChild(), nullptr);
    const TiXmlDeclaration* declaration = printed->FirstChild()->ToDeclaration();
    ASSERT_NE(declaration, nullptr);
    EXPECT_STREQ(declaration->Version(), "\"></");
    EXPECT_EQ(PrintXmlElement(*printed), PrintXmlElement(*root));
}

// The same inside a wave's events section, after its first event: the section printed for its
// sub-parser ended early, was refused, and the wave had no events.
TEST_F(FuzzReproducerTest, AWaveWhoseEventsHoldADeclarationKeepsThem) {
    Place("wave/declaration_in_events.xml", "Config/declared.xml");
    Wave wave;
    wave.Load("declared");
    ASSERT_TRUE(wave.loaded);
    ASSERT_EQ(wave.events.size(), 2u);
    const auto* tutorial = dynamic_cast<const TutorialEvent*>(wave.events[1].get());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->text, "Swipe now");
}

// A statistics file whose own declaration's version reads as a quote and '>': the first save
// wrote them as they are, the next reading found the declaration ended early and no record
// after it, and every prompt shown before came back as new.
TEST_F(FuzzReproducerTest, SavingTutorialStatsWithAQuotedDeclarationKeepsTheRecord) {
    Place("tutorial_stats/quoted_declaration.xml", "TutorialStats.xml");
    EXPECT_FALSE(IsTutorialNew("tut_radar"));
    EXPECT_TRUE(IsTutorialNew("tut_target"));  // recorded as new: the file is saved
    EXPECT_FALSE(IsTutorialNew("tut_radar"));
    EXPECT_TRUE(IsTutorialNew("tut_swivel"));
    TiXmlDocument doc;
    ASSERT_NE(ParseXmlRoot(doc, ReadTextFile(folder.App() + "TutorialStats.xml")), nullptr);
    ASSERT_NE(doc.FirstChild()->ToDeclaration(), nullptr);
    EXPECT_STREQ(doc.FirstChild()->ToDeclaration()->Version(), "1.0\">");
}

// Only the bytes the guard refuses become references; everything else prints as it was, and the
// result always parses again.
TEST(EscapeRefusedBytes, TurnsExactlyTheRefusedBytesIntoReferences) {
    const struct {
        std::string printed;
        std::string escaped;
    } cases[] = {
        {"<a b=\"caf\xE9\" />", "<a b=\"caf&#xE9;\" />"},               // a lone lead byte
        {"<a>x\xEF\xBB\xBFy</a>", "<a>x&#xEF;&#xBB;&#xBF;y</a>"},      // a mark past the start
        {"<a>\xEF\xBF\xBE</a>", "<a>&#xEF;&#xBF;&#xBE;</a>"},          // the mark's other forms
        {"<a>\xF0\x9F\x98</a>", "<a>&#xF0;\x9F\x98</a>"},              // a cut four-byte one
        {"<a b=\"\xC3\xA9\xE2\x82\xAC\" />", "<a b=\"\xC3\xA9\xE2\x82\xAC\" />"},  // whole UTF-8
        {"<a b=\"\x80\xFF\" />", "<a b=\"\x80\xFF\" />"},              // single bytes
        {"<a>plain &amp; simple</a>", "<a>plain &amp; simple</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(EscapeRefusedBytes(c.printed), c.escaped);
        TiXmlDocument doc;
        EXPECT_TRUE(ParseXmlText(doc, EscapeRefusedBytes(c.printed)));
    }
}

}  // namespace
