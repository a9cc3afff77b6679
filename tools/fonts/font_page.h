// Renders one FreeType face into a square font page and its glyph table in the game's .fnt
// layout. Every record spans its glyph's advance (widened only where ink would otherwise be
// cut off) and the full line box, so the game can size a glyph from the record's aspect ratio
// alone. Records start on multiples of the padding P with at least P empty pixels after each,
// which keeps mipmap levels up to log2(P) from mixing neighbouring glyphs.
#pragma once
#include <string>

#include "fnt_file.h"
#include "png_file.h"

struct FontPageSettings {
    std::string facePath;
    int pageSize = 512;       // square, a power of two
    int padding = 8;          // P, a power of two
    int maxLineHeight = 64;   // the largest line box tried, in page pixels
    double leading = 0.05;    // empty band above the highest and below the lowest ink, as a
                              // fraction of the ink's height: the gap between wrapped lines
    bool hinted = false;      // light hinting, for a page drawn at about its own size
    double widthScale = 1.0;  // horizontal scale of the outlines, below 1 to narrow a face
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
