// The one way the game hands XML text to TinyXML 2.6.2, whose parser has two faults that bad
// text reaches: a multi-byte character cut off at the end of the text makes it read past the
// terminator, and it recurses once per nesting level without limit (tens of thousands of
// levels overflow the stack). Every reader of an XML file or string goes through here.
#pragma once

#include <cstdio>
#include <string>

class TiXmlDocument;
class TiXmlNode;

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

// Text TinyXML printed from a parsed document, with each byte that would make ParseXmlText
// refuse it (the lead byte of a cut UTF-8 sequence, a byte-order mark past the start) written as
// a character reference of its own. TinyXML makes such bytes itself: a document declared in
// another encoding reads "&#233;" as the single byte 233, and any document reads "&#xFEFF;" as
// a byte-order mark. Printed as they are, an element would be refused by the sub-parser it is
// printed for, and a saved file on its next reading. Text without a declaration (a printed
// element) or declared in another encoding reads each reference back as exactly that byte;
// text declared UTF-8 reads it as the character of that number, and still parses.
std::string EscapeRefusedBytes(const std::string& printed);

// The node as TinyXML prints it, on one line as its stream output does or indented as in a file
// (asFile), made to parse again as it was read: a declaration's values are written with
// references where TinyXML would write a quote or a '>' as it is, and the result goes through
// EscapeRefusedBytes.
std::string PrintXmlNode(const TiXmlNode& node, bool asFile);

// Writes the document as PrintXmlNode prints it for a file, so that what the game saves it can
// always read again. True when every byte was written.
bool WriteXmlDocument(const TiXmlDocument& doc, std::FILE* file);
