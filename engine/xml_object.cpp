#include "engine/xml_object.h"

#include "files/paths.h"
#include "files/xml_text.h"

#include <cstdlib>
#include <tinyxml.h>

bool XMLBasedObject::Parse(const std::string&) { return true; }

void XMLBasedObject::Load(const std::string& objectName) {
    name = objectName;
    // Names come from data files as well as from the code (the wave list names its waves);
    // none of them may reach outside the configuration folder or be cut short at a NUL.
    if (objectName.find_first_of(std::string("/\0", 2)) != std::string::npos) return;
    std::string path;
    if (JoinPath(GetConfigFolder(), objectName + ".xml", path)) LoadFromFile(path);
}

void XMLBasedObject::LoadFromFile(const std::string& path) {
    const std::string text = ReadTextFile(path);
    if (text.empty()) return;
    // The derived parser reads the text again into a document of its own; this parse only
    // decides whether the file is worth handing on.
    TiXmlDocument doc("file");
    if (ParseXmlRoot(doc, text)) Parse(text);
}

std::string PrintXmlElement(const TiXmlNode& node) { return PrintXmlNode(node, false); }

const TiXmlElement* ParseXmlRoot(TiXmlDocument& doc, const std::string& text) {
    // TinyXML keeps whatever it built before an error; half a file is treated as no file.
    if (!ParseXmlText(doc, text)) return nullptr;
    return TiXmlHandle(&doc).FirstChildElement().ToElement();
}

const TiXmlElement* FirstChildIfElement(const TiXmlNode& parent) {
    const TiXmlNode* first = parent.FirstChild();
    return first ? first->ToElement() : nullptr;
}

double AttributeReal(const TiXmlElement& element, const char* attribute, double fallback) {
    const char* value = element.Attribute(attribute);
    return value ? std::strtod(value, nullptr) : fallback;
}

long AttributeInteger(const TiXmlElement& element, const char* attribute, long fallback) {
    const char* value = element.Attribute(attribute);
    return value ? std::strtol(value, nullptr, 10) : fallback;
}
