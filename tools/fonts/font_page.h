// Renders one FreeType face into a square font page and its glyph table in the game's .fnt
// layout. Every record spans its glyph's advance (widened only where ink would otherwise be
// cut off) and the full line box, so the game can size a glyph from the record's aspect ratio
// alone. Records start on multiples of the padding P with at least P empty pixels after each,
// which keeps mipmap levels up to log2(P) from mixing neighbouring glyphs.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "fnt_file.h"
#include "png_file.h"

// A closed polygon in the face's own units (y up from the baseline).
using GlyphPolygon = std::vector<std::pair<double, double>>;

// Our own change to one character of a face, where its design fails at the sizes the game
// draws it: its outline moved (a mark set on the baseline), or replaced by polygons of ours
// (filled even-odd), keeping the face's advance.
struct GlyphEdit {
    char ch = 0;
    double dx = 0, dy = 0;              // face units
    std::vector<GlyphPolygon> outline;  // empty: the face's own, moved by dx, dy
};

struct FontPageSettings {
    std::string facePath;
    int pageSize = 512;       // square, a power of two
    int padding = 8;          // P, a power of two
    int maxLineHeight = 64;   // the largest line box tried, in page pixels
    double leading = 0.05;    // empty band above the highest and below the lowest ink, as a
                              // fraction of the ink's height: the gap between wrapped lines
    bool hinted = false;      // light hinting, for a page drawn at about its own size
    double widthScale = 1.0;  // horizontal scale of the outlines, below 1 to narrow a face
    // The band of ink the line box holds, in face units (y up from the baseline); both 0: from
    // the highest to the lowest ink of the printable characters. A glyph reaching outside a
    // band set here is squeezed into it (tall brackets), so that the band can be chosen for
    // the letters and figures the game shows, which then draw larger in the same line.
    double lineTop = 0, lineBottom = 0;
    std::vector<GlyphEdit> edits;
};

struct FontPage {
    RgbaImage image;
    FntFile fnt;
    std::string faceName;     // family and style as the face names them
    std::string missing;      // printable characters the face lacks (given blank cells)
    std::string widened;      // characters whose ink reaches outside their advance
    int clippedPixels = 0;    // inked pixels outside the line box (should be none)
};

// Chooses the largest line height up to maxLineHeight whose cells fit on the page.
bool BuildFontPage(const FontPageSettings& settings, FontPage& page, std::string& error);
