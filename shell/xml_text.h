// The one way the game hands XML text to TinyXML 2.6.2, whose parser has two faults that bad
// text reaches: a multi-byte character cut off at the end of the text makes it read past the
// terminator, and it recurses once per nesting level without limit (tens of thousands of
// levels overflow the stack). Every reader of an XML file or string goes through here.
#pragma once

#include <string>

class TiXmlDocument;

// Deeper than any file of the game nests, and shallow enough for any stack the game runs on.
constexpr int kMaxXmlNesting = 256;

// Clears doc and parses text into it (the text ends at its first NUL byte, as it would for
// TinyXML). True when the text parsed without error. Text nested deeper than kMaxXmlNesting,
// or holding byte sequences that would make the nesting impossible to bound (malformed UTF-8,
// a byte-order mark anywhere but at the start), is refused without being parsed: false, and
// doc stays empty.
bool ParseXmlText(TiXmlDocument& doc, const std::string& text);

// The deepest element nesting TinyXML's parser reaches on text, never less than the truth, or
// -1 for text that ParseXmlText refuses outright whatever its nesting.
int XmlNestingBound(const std::string& text);
