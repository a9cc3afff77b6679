// The guarded way into TinyXML: hostile text must never crash the parser or make it read
// outside the text, and ordinary text must parse exactly as TinyXML alone would parse it.
#include "files/xml_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <tinyxml.h>

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    text.reserve(piece.size() * size_t(times));
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// How deep the parsed tree nests: TinyXML links every element it starts, even one it then
// gives up on, so this is how deep its parser recursed.
int TreeDepth(const TiXmlNode* node) {
    int deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        deepest = std::max(deepest, TreeDepth(child) + (child->ToElement() ? 1 : 0));
    }
    return deepest;
}

TEST(XmlTextTest, OrdinaryTextParses) {
    TiXmlDocument doc;
    ASSERT_TRUE(ParseXmlText(doc,
                             "\xEF\xBB\xBF<?xml version=\"1.0\" ?>\n<wave name=\"caf\xC3\xA9\">"
                             "<!-- a <b> -->\n<spawn count=\"3\"/><![CDATA[<x>]]></wave>"));
    const TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "wave");
    EXPECT_STREQ(root->Attribute("name"), "caf\xC3\xA9");
    ASSERT_NE(root->FirstChildElement("spawn"), nullptr);
}

TEST(XmlTextTest, ParsingStartsFromAnEmptyDocumentAndEndsAtTheFirstNul) {
    TiXmlDocument doc;
    ASSERT_TRUE(ParseXmlText(doc, "<old/>"));
    ASSERT_TRUE(ParseXmlText(doc, std::string("<a/>\0<b>", 8)));
    EXPECT_STREQ(doc.RootElement()->Value(), "a");
    EXPECT_EQ(doc.RootElement()->NextSibling(), nullptr);
    EXPECT_FALSE(ParseXmlText(doc, ""));
}

TEST(XmlTextTest, ACharacterCutOffAtTheEndIsRefusedWithoutReadingPastTheText) {
    // Each of these makes TinyXML step over the terminator when handed the bare text.
    for (const char* text : {"\xEF\xBB\xBF<a>\xC3", "<a b=\"\xE2\x82", "<a>\xF0\x9F\x98", "\xC3"}) {
        TiXmlDocument doc;
        EXPECT_FALSE(ParseXmlText(doc, text)) << text;
        EXPECT_EQ(doc.FirstChild(), nullptr);
    }
}

TEST(XmlTextTest, NestingIsAllowedUpToTheBoundAndRefusedPastIt) {
    for (int depth : {kMaxXmlNesting, kMaxXmlNesting + 1}) {
        std::string text = Repeat("<a>", depth) + Repeat("</a>", depth);
        TiXmlDocument doc;
        EXPECT_EQ(ParseXmlText(doc, text), depth <= kMaxXmlNesting) << depth;
        EXPECT_EQ(XmlNestingBound(text), depth);
    }
}

// Deep enough to overflow the stack of any parser that recursed into it. Each prefix hides
// the nesting that follows from a reader that does not read the text the way TinyXML does.
TEST(XmlTextTest, DeepNestingIsRefusedHoweverItIsDisguised) {
    const std::string deep = Repeat("<a x=\"1\">", 100000);
    const char* disguises[] = {
        "",
        "<r>&#x<!--x;",                      // a character reference swallows a comment start
        "<r>&#<![CDATA[#1;",                 // the same with a CDATA start
        "<r a=\"&#x\"x;\">",                 // ... and a closing quote
        "<?xml version=\"><!--\" ?><r>",     // a quoted '>' inside the declaration
        "<r a='/>' b=\"</r>\">",             // end markers inside attribute values
        "<r><!-- --><![CDATA[]]><!x><?pi?>", // every kind of skipped markup
        "<r/><s>",                           // a second top-level element
        "<r>text / > </ ",                   // a broken end tag, where TinyXML would give up
    };
    for (const char* disguise : disguises) {
        TiXmlDocument doc;
        EXPECT_FALSE(ParseXmlText(doc, disguise + deep)) << disguise;
        EXPECT_EQ(doc.FirstChild(), nullptr) << disguise;
    }
}

TEST(XmlTextTest, TextThatCouldReadDifferentlyUnderAnotherEncodingIsRefused) {
    for (const char* text : {"<a>\xE9t\xE9</a>",       // Latin-1, not UTF-8
                             "<a x=\"\xC3\"></a>",       // a lead byte that swallows the quote
                             "<a>\xEF\xBB\xBF</a>",       // a byte-order mark inside
                             "\xEF\xBF\xBE<a/>"}) {
        TiXmlDocument doc;
        EXPECT_FALSE(ParseXmlText(doc, text)) << text;
        EXPECT_EQ(XmlNestingBound(text), -1) << text;
    }
}

// The bound is checked against TinyXML itself on text built from the pieces its reading
// turns on: it must never fall short of the depth TinyXML reaches, and on well-formed text
// it must be that depth exactly (or the guard would refuse good files).
TEST(XmlTextTest, NestingBoundNeverFallsShortOfTinyXml) {
    const char* pieces[] = {"<", "<", ">", "/", "a", " ", "=", "\"", "'", "&", "#", "x", ";",
                            "1", "!", "-", "?", "<?xml", "version", "[CDATA[", "]]>", "-->",
                            "<!--", "&#x", "&#", "</a>", "<a>", "<a ", "x=", "\xC3\xA9", "/>",
                            "<a/>", "<!x>", "<![CDATA[", "&amp;", "\n"};
    std::mt19937 random(20240611);
    for (int i = 0; i < 40000; ++i) {
        std::string text;
        for (int n = 1 + int(random() % 30); n > 0; --n) {
            text += pieces[random() % std::size(pieces)];
        }
        int bound = XmlNestingBound(text);
        ASSERT_GE(bound, 0) << text;
        TiXmlDocument doc;
        doc.Parse(text.c_str());
        ASSERT_GE(bound, TreeDepth(&doc)) << text;
    }
}

// Past a point where TinyXML gives up, nothing it could still read is left uncounted.
TEST(XmlTextTest, WhereTinyXmlWouldGiveUpEveryLaterElementStartCounts) {
    struct Case {
        const char* text;
        int bound;
    } cases[] = {
        {"<a b<a><a></a></a>", 3},
        {"<a>&#xZ;<b><c/></b></a>", 3},
        {"<?xml version<a><a>", 2},
        {"<a/>text<b><c/><d/></b>", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(XmlNestingBound(c.text), c.bound) << c.text;
}

TEST(XmlTextTest, NestingBoundIsExactOnWellFormedText) {
    const char* texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><a><b x='>' y=\"/>\"><c/></b><d>&lt;</d></a>",
        "<a><!-- <b><c> --><![CDATA[<b><c>]]><?pi <b> ?><!DOCTYPE x><b>&#x3C;<c>t</c></b></a>",
        "<a x=v><b/><b></b ><b\n>\n</b></a>",
    };
    for (const char* text : texts) {
        TiXmlDocument doc;
        ASSERT_TRUE(ParseXmlText(doc, text)) << text;
        EXPECT_EQ(XmlNestingBound(text), TreeDepth(&doc)) << text;
    }
}

}  // namespace
