// Loading by name from the configuration folder: only a well-formed document with a root
// element reaches the parser, every load parses again, and the walk over an element's
// children follows the data files' convention (a first child that is not an element hides
// them all), also after an element has been printed and parsed again on its own.
#include "engine/xml_object.h"

#include "temp_app_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RecordingObject : public XMLBasedObject {
public:
    bool Parse(const std::string& xmlText) override {
        texts.push_back(xmlText);
        return true;
    }
    std::vector<std::string> texts;
};

class XmlObjectTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.Root().empty());
        fs::create_directory(temp.App() + "Config");
    }
    void WriteConfig(const std::string& fileName, const std::string& content) const {
        std::ofstream(temp.App() + "Config/" + fileName, std::ios::binary) << content;
    }

    TempAppFolder temp{"xml-object"};
};

TEST_F(XmlObjectTest, LoadReadsTheNamedFileOfTheConfigurationFolder) {
    WriteConfig("kestrel.xml", "<mesh name=\"k\">\r\n<part/>\r</mesh>\r\n");
    RecordingObject object;
    object.Load("kestrel");
    EXPECT_EQ(object.name, "kestrel");
    // The whole file, line ends as the file reader hands them on.
    ASSERT_EQ(object.texts.size(), 1u);
    EXPECT_EQ(object.texts[0], "<mesh name=\"k\">\n<part/>\n</mesh>\n");
}

TEST_F(XmlObjectTest, AMissingFileLeavesTheObjectEmptyButNamed) {
    RecordingObject object;
    object.Load("kestrel");
    EXPECT_EQ(object.name, "kestrel");
    EXPECT_TRUE(object.texts.empty());
}

TEST_F(XmlObjectTest, LoadingTwiceParsesTwice) {
    WriteConfig("waves.xml", "<list><wave>one</wave></list>");
    RecordingObject object;
    object.Load("waves");
    object.Load("waves");
    EXPECT_EQ(object.texts.size(), 2u);
}

TEST_F(XmlObjectTest, OnlyADocumentWithARootElementReachesTheParser) {
    struct Case {
        const char* what;
        std::string text;
        bool parsed;
    };
    const Case cases[] = {
        {"declaration and comment", "<?xml version=\"1.0\"?>\n<!-- nothing here -->\n", false},
        {"empty file", "", false},
        {"only text", "just words", false},
        {"root never closed", "<mesh><part name=\"a\">", false},
        {"nested deeper than any game file",
         [] {
             std::string t;
             for (int i = 0; i < 1000; ++i) t += "<a>";
             for (int i = 0; i < 1000; ++i) t += "</a>";
             return t;
         }(),
         false},
        {"declaration, comment and root", "<?xml version=\"1.0\"?><!-- c --><mesh/>", true},
        {"root holding only a comment", "<mesh><!-- c --></mesh>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteConfig("case.xml", c.text);
        RecordingObject object;
        object.Load("case");
        EXPECT_EQ(object.texts.size(), c.parsed ? 1u : 0u);
    }
}

// A name from a data file must not lead out of the configuration folder, nor be cut short.
TEST_F(XmlObjectTest, ANameThatIsNotAPlainFileNameReadsNothing) {
    std::ofstream(temp.App() + "outside.xml") << "<outside/>";
    WriteConfig("kestrel.xml", "<mesh/>");
    for (const std::string& name : {std::string("../outside"), std::string("kestrel.xml\0x", 13),
                                    std::string("./kestrel")}) {
        RecordingObject object;
        object.Load(name);
        EXPECT_EQ(object.name, name);
        EXPECT_TRUE(object.texts.empty()) << name;
    }
}

TEST_F(XmlObjectTest, LoadFromFileReadsAnyPath) {
    const std::string path = temp.App() + "elsewhere.xml";
    std::ofstream(path) << "<upgrades/>";
    RecordingObject object;
    object.LoadFromFile(path);
    ASSERT_EQ(object.texts.size(), 1u);
    EXPECT_EQ(object.texts[0], "<upgrades/>");
    EXPECT_TRUE(object.name.empty());
}

// The names of the children a walk over the element's children visits.
std::vector<std::string> ChildNames(const TiXmlElement& element) {
    std::vector<std::string> names;
    for (const TiXmlElement* c = FirstChildIfElement(element); c; c = c->NextSiblingElement()) {
        names.push_back(c->Value());
    }
    return names;
}

TEST(XmlChildWalkTest, AFirstChildThatIsNotAnElementHidesAllChildren) {
    struct Case {
        const char* text;
        std::vector<std::string> children;
    };
    const Case cases[] = {
        {"<r><a/><b/></r>", {"a", "b"}},
        {"<r><a/><!-- between --><b/>words<c/></r>", {"a", "b", "c"}},
        {"<r>\n  <a/>\n  <b/>\n</r>", {"a", "b"}},  // white space alone is no text node
        {"<r><!-- first --><a/><b/></r>", {}},
        {"<r>first<a/><b/></r>", {}},
        {"<r/>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TiXmlDocument doc("file");
        const TiXmlElement* root = ParseXmlRoot(doc, c.text);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(ChildNames(*root), c.children);
    }
}

// A sub-parser sees exactly what the element held: attributes, text, children, and the
// comment that hides the children of its own child.
TEST(XmlChildWalkTest, APrintedElementParsesAgainAsTheSameElement) {
    TiXmlDocument doc("file");
    const TiXmlElement* root = ParseXmlRoot(
        doc, "<mesh><part name=\"a &amp; b\" x=\"1.5\"><!-- off --><vertex/></part>"
             "<part_instance><part>hull</part></part_instance></mesh>");
    ASSERT_NE(root, nullptr);
    const TiXmlElement* part = FirstChildIfElement(*root);
    ASSERT_NE(part, nullptr);

    TiXmlDocument partDoc("file");
    const TiXmlElement* again = ParseXmlRoot(partDoc, PrintXmlElement(*part));
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->Value(), "part");
    EXPECT_STREQ(again->Attribute("name"), "a & b");
    EXPECT_DOUBLE_EQ(AttributeReal(*again, "x", 0), 1.5);
    EXPECT_TRUE(ChildNames(*again).empty());
    EXPECT_EQ(again->NextSiblingElement(), nullptr);  // the next part stayed behind

    TiXmlDocument instanceDoc("file");
    const TiXmlElement* instance =
        ParseXmlRoot(instanceDoc, PrintXmlElement(*part->NextSiblingElement()));
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(FirstChildIfElement(*instance), nullptr);
    EXPECT_STREQ(FirstChildIfElement(*instance)->GetText(), "hull");
}

TEST(XmlChildWalkTest, NumbersReadAsTheStandardConversionsReadThem) {
    TiXmlDocument doc("file");
    const TiXmlElement* e =
        ParseXmlRoot(doc, "<e real=\"-2.5e1\" junk=\"abc\" count=\"12 apples\" hex=\"0x10\"/>");
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(AttributeReal(*e, "real", 7), -25.0);
    EXPECT_DOUBLE_EQ(AttributeReal(*e, "junk", 7), 0.0);
    EXPECT_DOUBLE_EQ(AttributeReal(*e, "absent", 7), 7.0);
    EXPECT_EQ(AttributeInteger(*e, "count", 3), 12);
    EXPECT_EQ(AttributeInteger(*e, "hex", 3), 0);  // base 10: the x ends the number
    EXPECT_EQ(AttributeInteger(*e, "absent", 3), 3);
}

}  // namespace
