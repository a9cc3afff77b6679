// The text-file reader and the guarded XML path, as every XML reader of the game starts: the
// file read whole with its line endings made LF, parsed through ParseXmlText, and each element
// printed and parsed again as the sub-parsers do. Beyond the sanitizers, the target checks the
// reader's line endings, that the nesting bound never falls short of what TinyXML built, and
// that what the round trip hands a sub-parser parses again (else a part of the file would
// vanish unseen). The text itself may change on the way: TinyXML drops the spaces around an
// element's text, and a bare '&' with them.
#include "engine/xml_object.h"
#include "files/paths.h"
#include "files/xml_text.h"
#include "fuzz/fuzz_support.h"

#include <string>
#include <tinyxml.h>
#include <utility>
#include <vector>

namespace {

const char kFile[] = "Config/fuzz_text.xml";

std::string WithLineFeeds(const uint8_t* data, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r') {
            out += '\n';
            if (i + 1 < size && data[i + 1] == '\n') ++i;
        } else {
            out += char(data[i]);
        }
    }
    return out;
}

// The deepest element level of the tree, walked without recursion: a tree deeper than the
// bound is what the check is there to find.
int ElementDepth(const TiXmlNode& top) {
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&top, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (node->ToElement()) ++depth;
        if (depth > deepest) deepest = depth;
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            pending.emplace_back(child, depth);
        }
    }
    return deepest;
}

// What Mesh, Wave and the catalogue do with a child element: print it, parse it as a document
// of its own, and read that document's root.
void RoundTrip(const TiXmlElement& element, int level) {
    const std::string printed = PrintXmlElement(element);
    TiXmlDocument again("file");
    const TiXmlElement* root = ParseXmlRoot(again, printed);
    fuzz::Check(root != nullptr, "a printed element does not parse again");
    if (level >= 2) return;
    for (const TiXmlElement* child = FirstChildIfElement(*root); child;
         child = child->NextSiblingElement()) {
        RoundTrip(*child, level + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput(kFile, data, size);
    const std::string text = ReadTextFile(fuzz::AppFolder() + kFile);
    fuzz::Check(text == WithLineFeeds(data, size), "the reader changed more than line endings");

    TiXmlDocument doc("file");
    const bool parsed = ParseXmlText(doc, text);
    const int bound = XmlNestingBound(text);
    if (bound < 0 || bound > kMaxXmlNesting) {
        fuzz::Check(!parsed && !doc.FirstChild(), "refused text was parsed");
        return 0;
    }
    // TinyXML keeps what it built up to an error, so the tree shows how deep it went.
    fuzz::Check(ElementDepth(doc) <= bound, "TinyXML nested deeper than the bound");
    if (!parsed) return 0;
    if (const TiXmlElement* root = TiXmlHandle(&doc).FirstChildElement().ToElement()) {
        RoundTrip(*root, 0);
    }
    return 0;
}
