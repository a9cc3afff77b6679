// The base of every object read from an XML file in the configuration folder (meshes, which
// tools/meshes generates, and the upgrade table, the wave list and its waves, written by hand). Load turns a short name into
// Config/<name>.xml and hands the whole text to the derived class's Parse, only when the text
// is well-formed XML with a root element; an object whose file is missing or bad simply stays
// as it was. Loading again parses again into the same object.
//
// Every parser built on it works on text holding one root element: a child element meant for
// a sub-parser is printed back to text (PrintXmlElement) and parsed again as a document of its
// own (ParseXmlRoot). All parsing goes through the guarded ParseXmlText.
#pragma once

#include <string>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

class XMLBasedObject {
public:
    virtual ~XMLBasedObject() = default;

    // Interprets the text of one document; true when it could. Accepts anything here.
    virtual bool Parse(const std::string& xmlText);

    // Keeps the name whatever happens, then reads Config/<name>.xml. A name that is not a
    // plain file name in that folder (it holds a '/' or a NUL byte) reads nothing.
    void Load(const std::string& name);
    // Hands the file's text to Parse when it holds a root element; nothing is returned.
    void LoadFromFile(const std::string& path);

    std::string name;  // as given to Load; empty until then
};

// The element as TinyXML's stream output writes it, ready to be parsed again on its own: what
// TinyXML would print so that ParseXmlText refuses it or reads it otherwise is written as
// character references (see PrintXmlNode), so no element that parsed is lost on the way to its
// sub-parser.
std::string PrintXmlElement(const TiXmlNode& node);

// Parses text into doc (named "file" by the caller) and returns its root, the document's first
// child element; null when the text is empty, refused or not well-formed, or has no element.
const TiXmlElement* ParseXmlRoot(TiXmlDocument& doc, const std::string& text);

// Where a walk over an element's children starts: its first child node, but only when that
// node is an element. An element whose first child is a comment or text yields no children;
// continue the walk with NextSiblingElement, which skips later comments and text.
const TiXmlElement* FirstChildIfElement(const TiXmlNode& parent);

// An attribute read as strtod (reals) or strtol base 10 (integers) read it: fallback when the
// attribute is absent; text that does not start as a number reads as 0.
double AttributeReal(const TiXmlElement& element, const char* attribute, double fallback);
long AttributeInteger(const TiXmlElement& element, const char* attribute, long fallback);
