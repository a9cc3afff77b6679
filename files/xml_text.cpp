#include "files/xml_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <tinyxml.h>

// The nesting bound follows TinyXML 2.6.2's own reading of the text step by step: which '<'
// opens an element, what it skips as a comment, a CDATA section, a declaration, an unknown
// tag, a quoted attribute value or a character reference, and where an element ends. Where
// TinyXML would give up on the text, the bound counts every element start that follows as one
// more level: if the two readings ever differed there, the bound would still not fall short.

namespace {

// Bytes TinyXML may step over past the terminator when a multi-byte character is cut off.
constexpr size_t kPadding = 8;

// TinyXML's own character classes, locale and all.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r';
}
bool IsNameStart(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return (b < 127 ? std::isalpha(b) != 0 : true) || c == '_';
}
bool IsNameChar(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return (b < 127 ? std::isalnum(b) != 0 : true) || c == '_' || c == '-' || c == '.' || c == ':';
}
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool StartsWith(const char* p, const char* tag) {
    while (*tag && *p == *tag) ++p, ++tag;
    return *tag == '\0';
}
bool StartsWithNoCase(const char* p, const char* lowerTag) {
    while (*lowerTag && std::tolower(static_cast<unsigned char>(*p)) == *lowerTag) ++p, ++lowerTag;
    return *lowerTag == '\0';
}

const char* SkipSpace(const char* p) {
    while (*p && IsSpace(*p)) ++p;
    return p;
}

// Just past the first `end` from p on, or the terminator.
const char* SkipPast(const char* p, const char* end) {
    const char* found = std::strstr(p, end);
    return found ? found + std::strlen(end) : p + std::strlen(p);
}

int CountElementStarts(const char* p) {
    int count = 0;
    for (; *p; ++p) {
        if (*p == '<' && IsNameStart(p[1])) ++count;
    }
    return count;
}

// Past what TinyXML reads as one character at '&'. A numeric reference runs to the next ';'
// wherever that is, and may swallow markup; null where TinyXML rejects it.
const char* SkipReference(const char* p) {
    if (p[1] != '#' || !p[2]) return p + 1;
    bool hex = p[2] == 'x';
    if (hex && !p[3]) return nullptr;
    const char* semicolon = std::strchr(p + (hex ? 3 : 2), ';');
    if (!semicolon) return nullptr;
    for (const char* q = semicolon - 1; *q != (hex ? 'x' : '#'); --q) {
        if (hex ? !IsHexDigit(*q) : !(*q >= '0' && *q <= '9')) return nullptr;
    }
    return semicolon + 1;
}

// The position of the first `end` in character data from p on, or null where TinyXML gives up.
const char* SkipCharacterData(const char* p, char end) {
    while (*p && *p != end) {
        p = *p == '&' ? SkipReference(p) : p + 1;
        if (!p) return nullptr;
    }
    return *p ? p : nullptr;
}

// Past one name="value" (quoted or not), or null where TinyXML gives up.
const char* SkipAttribute(const char* p) {
    p = SkipSpace(p);
    if (!IsNameStart(*p)) return nullptr;
    while (*p && IsNameChar(*p)) ++p;
    p = SkipSpace(p);
    if (*p != '=') return nullptr;
    p = SkipSpace(p + 1);
    if (*p == '"' || *p == '\'') {
        const char* close = SkipCharacterData(p + 1, *p);
        return close ? close + 1 : nullptr;
    }
    if (!*p) return nullptr;
    for (; *p && !IsSpace(*p) && *p != '/' && *p != '>'; ++p) {
        if (*p == '"' || *p == '\'') return nullptr;
    }
    return p;
}

// Past the start tag of the element at p, or null where TinyXML gives up; empty tells a tag
// closed by "/>", which opens no level.
const char* SkipStartTag(const char* p, bool& empty) {
    p = SkipSpace(p + 1);
    while (*p && IsNameChar(*p)) ++p;
    for (;;) {
        p = SkipSpace(p);
        if (!*p) return nullptr;
        if (*p == '/') {
            if (p[1] != '>') return nullptr;
            empty = true;
            return p + 2;
        }
        if (*p == '>') {
            empty = false;
            return p + 1;
        }
        p = SkipAttribute(p);
        if (!p) return nullptr;
    }
}

// Past a declaration, p just after "<?xml". Only the three attributes TinyXML knows have their
// quotes honoured; anything else is skipped up to a space or '>'.
const char* SkipDeclaration(const char* p) {
    while (*p) {
        if (*p == '>') return p + 1;
        p = SkipSpace(p);
        if (StartsWithNoCase(p, "version") || StartsWithNoCase(p, "encoding") ||
            StartsWithNoCase(p, "standalone")) {
            p = SkipAttribute(p);
            if (!p) return nullptr;
        } else {
            while (*p && *p != '>' && !IsSpace(*p)) ++p;
        }
    }
    return nullptr;
}

bool IsByteOrderMarkLike(const unsigned char* b) {
    return b[0] == 0xEF && ((b[1] == 0xBB && b[2] == 0xBF) || (b[1] == 0xBF && b[2] >= 0xBE));
}

// A byte-order mark is welcome only as the text's first character.
bool IsStrayMark(const unsigned char* text, size_t i) {
    return IsByteOrderMarkLike(text + i) && !(i == 0 && text[1] == 0xBB);
}

// How many bytes belong to the character whose first byte is at b: the length its lead byte
// announces, or 0 when the sequence is cut short.
size_t WholeSequenceLength(const unsigned char* b) {
    const unsigned char lead = b[0];
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 1;
    for (size_t k = 1; k < length; ++k) {
        if (b[k] < 0x80 || b[k] > 0xBF) return 0;
    }
    return length;
}

// TinyXML steps over a multi-byte character by the length its lead byte announces, and in
// UTF-8 mode skips byte-order marks as white space; both would let it read the markup
// differently from the byte-wise reading above. Well-formed UTF-8 with at most a leading mark
// reads the same either way.
bool ReadsTheSameInEveryEncoding(const char* text) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; b[i];) {
        const size_t length = WholeSequenceLength(b + i);
        if (length == 0 || IsStrayMark(b, i)) return false;
        i += length;
    }
    return true;
}

void AppendReference(std::string& out, unsigned char byte) {
    static const char kHex[] = "0123456789ABCDEF";
    const char reference[] = {'&', '#', 'x', kHex[byte >> 4], kHex[byte & 15], ';'};
    out.append(reference, sizeof reference);
}

int NestingBound(const char* p) {
    if (!ReadsTheSameInEveryEncoding(p)) return -1;
    int depth = 0;
    int deepest = 0;
    auto givingUpAt = [&](const char* at) {
        return std::max(deepest, depth + CountElementStarts(at));
    };
    if (StartsWith(p, "\xEF\xBB\xBF")) p += 3;
    for (;;) {
        p = SkipSpace(p);
        if (!*p) return deepest;
        if (*p != '<') {
            // Text outside every element ends the document for TinyXML.
            const char* next = depth > 0 ? SkipCharacterData(p, '<') : nullptr;
            if (!next) return givingUpAt(p);
            p = next;
        } else if (depth > 0 && p[1] == '/') {
            --depth;
            p = SkipPast(p + 2, ">");
        } else if (StartsWithNoCase(p, "<?xml")) {
            const char* next = SkipDeclaration(p + 5);
            if (!next) return givingUpAt(p);
            p = next;
        } else if (StartsWith(p, "<!--")) {
            p = SkipPast(p + 4, "-->");
        } else if (StartsWith(p, "<![CDATA[")) {
            p = SkipPast(p + 9, "]]>");
        } else if (IsNameStart(p[1])) {
            deepest = std::max(deepest, ++depth);
            bool empty = false;
            const char* next = SkipStartTag(p, empty);
            if (!next) return givingUpAt(p + 1);
            if (empty) --depth;
            p = next;
        } else {
            // Everything else TinyXML keeps as an unknown node up to the next '>'.
            p = SkipPast(p + 1, ">");
        }
    }
}

}  // namespace

int XmlNestingBound(const std::string& text) { return NestingBound(text.c_str()); }

std::string EscapeRefusedBytes(const std::string& printed) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(printed.c_str());
    std::string out;
    out.reserve(printed.size());
    for (size_t i = 0; b[i];) {
        const size_t length = WholeSequenceLength(b + i);
        const size_t refused = IsStrayMark(b, i) ? 3 : length == 0 ? 1 : 0;
        for (size_t k = 0; k < refused; ++k) AppendReference(out, b[i + k]);
        if (refused == 0) out.append(printed, i, length);
        i += refused ? refused : length;
    }
    return out;
}

namespace {

// TinyXML reads a declaration's values as attribute values, references and all, but prints them
// as they are: a value holding a quote or a '>' ("&quot;", "&gt;") would end the declaration
// early, and what follows it would be lost.
class EscapingPrinter : public TiXmlPrinter {
public:
    bool Visit(const TiXmlDeclaration& declaration) override {
        std::string version, encoding, standalone;
        TiXmlBase::EncodeString(declaration.Version(), &version);
        TiXmlBase::EncodeString(declaration.Encoding(), &encoding);
        TiXmlBase::EncodeString(declaration.Standalone(), &standalone);
        return TiXmlPrinter::Visit(TiXmlDeclaration(version, encoding, standalone));
    }
};

}  // namespace

std::string PrintXmlNode(const TiXmlNode& node, bool asFile) {
    EscapingPrinter printer;
    if (!asFile) printer.SetStreamPrinting();
    node.Accept(&printer);
    return EscapeRefusedBytes(printer.Str());
}

bool WriteXmlDocument(const TiXmlDocument& doc, std::FILE* file) {
    const std::string text = PrintXmlNode(doc, true);
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

bool ParseXmlText(TiXmlDocument& doc, const std::string& text) {
    doc.Clear();
    const char* start = text.c_str();
    int bound = NestingBound(start);
    if (bound < 0 || bound > kMaxXmlNesting) return false;
    std::string padded(start);
    padded.append(kPadding, '\0');
    doc.Parse(padded.c_str());
    return !doc.Error();
}
