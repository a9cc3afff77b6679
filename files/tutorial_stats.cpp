#include "files/tutorial_stats.h"

#include "files/paths.h"
#include "files/saved_file.h"
#include "files/xml_text.h"

#include <cctype>
#include <tinyxml.h>

namespace {

const char kFileName[] = "TutorialStats.xml";
const char kRootName[] = "Mirrowen";

bool FilePath(std::string& path) { return JoinPath(GetAppFolder(), kFileName, path); }

// TinyXML writes attribute names as they are: anything but a plain name would make a file it
// cannot read back, and lose every prompt recorded in it.
bool IsRecordableId(const std::string& id) {
    if (id.empty()) return false;
    unsigned char first = static_cast<unsigned char>(id[0]);
    if (!(std::isalpha(first) || first == '_') || first >= 0x80) return false;
    for (unsigned char c : id) {
        if (c >= 0x80 || !(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':')) {
            return false;
        }
    }
    return true;
}

// The record's root element, or null when the file is missing, does not parse or has none.
TiXmlElement* LoadRecord(TiXmlDocument& doc) {
    std::string path;
    if (!FilePath(path) || !ParseXmlText(doc, ReadTextFile(path))) return nullptr;
    return doc.RootElement();
}

void NewRecord(TiXmlDocument& doc) {
    doc.Clear();
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    doc.LinkEndChild(new TiXmlElement(kRootName));
}

void SaveRecord(const TiXmlDocument& doc) {
    std::string path;
    if (!FilePath(path)) return;
    // A failed save is not reported: the prompt simply shows again next time.
    ReplaceFileWhole(path, [&doc](std::FILE* file) { return WriteXmlDocument(doc, file); });
}

// A decimal integer's value is 0 exactly when its digits are all zeros; anything that does not
// start as a number reads as 0.
bool ReadsAsNonZero(const char* value) {
    const char* p = value;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '+' || *p == '-') ++p;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        if (*p != '0') return true;
    }
    return false;
}

}  // namespace

void ResetTutorialStats() {
    TiXmlDocument doc;
    NewRecord(doc);
    SaveRecord(doc);
}

void SetTutorialState(const std::string& id, int value) {
    if (!IsRecordableId(id)) return;
    TiXmlDocument doc;
    TiXmlElement* root = LoadRecord(doc);
    if (!root) {
        NewRecord(doc);
        root = doc.RootElement();
    }
    root->SetAttribute(id, value);
    SaveRecord(doc);
}

bool IsTutorialNew(const std::string& id) {
    if (!IsRecordableId(id)) return true;
    TiXmlDocument doc;
    if (TiXmlElement* root = LoadRecord(doc)) {
        if (const char* value = root->Attribute(id.c_str())) return ReadsAsNonZero(value);
    }
    SetTutorialState(id, 1);
    return true;
}
