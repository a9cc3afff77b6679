#include "font_page.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Glyph {
    std::vector<uint8_t> coverage;  // bitmap rows, width bytes each
    int width = 0;
    int rows = 0;
    int left = 0;        // bitmap's left edge from the record's left edge, pixels
    int top = 0;         // bitmap's top row below the record's top, pixels
    double advance = 0;  // record width, pixels (fractional for unhinted faces)
};

struct LibraryHandle {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~LibraryHandle() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

// Ink extents of the printable characters, in font units, before any scaling or hinting: the
// line box must not depend on the size being tried.
bool InkExtents(FT_Face face, long& top, long& bottom) {
    top = 0;
    bottom = 0;
    bool any = false;
    for (int c = kFirstChar + 1; c < kFirstChar + kGlyphCount - 1; ++c) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            continue;
        }
        FT_BBox box;
        FT_Outline_Get_BBox(&face->glyph->outline, &box);
        if (box.yMax <= box.yMin) continue;
        top = any ? std::max(top, static_cast<long>(box.yMax)) : box.yMax;
        bottom = any ? std::min(bottom, static_cast<long>(box.yMin)) : box.yMin;
        any = true;
    }
    return any;
}

// Renders character c with the baseline `baseline` pixels below the record's top.
bool RenderGlyph(FT_Face face, int c, const FontPageSettings& settings, int baseline,
                 double blankAdvance, Glyph& glyph, bool& widened) {
    widened = false;
    glyph = Glyph{};
    glyph.advance = blankAdvance;
    const FT_UInt index = c < kFirstChar + kGlyphCount - 1 ? FT_Get_Char_Index(face, c) : 0;
    if (index == 0) return false;
    const FT_Int32 flags = settings.hinted ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING;
    if (FT_Load_Glyph(face, index, flags) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    // Unhinted faces keep their designed advance; rounding it would drift long lines.
    const double advance = settings.hinted ? slot->advance.x / 64.0
                                       : slot->linearHoriAdvance / 65536.0 * settings.widthScale;
    glyph.advance = advance;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return true;
    FT_BBox box;
    FT_Outline_Get_BBox(&slot->outline, &box);
    // Ink left of the origin or right of the advance (a hooked J, a wide brace) would be cut
    // off by the record's edges; the record grows to hold it instead, in whole pixels on the
    // left so the hinted outline stays on the pixel grid.
    const int shift = box.xMin < 0 ? static_cast<int>(std::ceil(-box.xMin / 64.0)) : 0;
    const double inkRight = box.xMax / 64.0;
    if (shift > 0 || inkRight > advance + 1e-6) widened = true;
    glyph.advance = shift + std::max(advance, inkRight);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left + shift;
    glyph.top = baseline - slot->bitmap_top;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::copy(row, row + glyph.width, glyph.coverage.begin() + y * glyph.width);
    }
    return true;
}

struct Placement {
    int x = 0;
    int y = 0;
};

// Shelf packing in character order; false when the cells do not fit.
bool Pack(const std::vector<Glyph>& glyphs, int lineHeight, const FontPageSettings& settings,
          std::vector<Placement>& places) {
    const int p = settings.padding;
    const int size = settings.pageSize;
    const int rowStep = RoundUp(lineHeight + p, p);
    places.assign(glyphs.size(), Placement{});
    int x = p;
    int y = p;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const int width = static_cast<int>(std::ceil(glyphs[i].advance));
        if (x + width > size - p) {
            x = p;
            y += rowStep;
        }
        if (x + width > size - p || y + lineHeight > size - p) return false;
        places[i] = {x, y};
        x += RoundUp(width + p, p);
    }
    return true;
}

}  // namespace

bool BuildFontPage(const FontPageSettings& settings, FontPage& page, std::string& error) {
    LibraryHandle ft;
    if (FT_Init_FreeType(&ft.library) != 0) {
        error = "FreeType could not start";
        return false;
    }
    if (FT_New_Face(ft.library, settings.facePath.c_str(), 0, &ft.face) != 0) {
        error = "cannot open the face " + settings.facePath;
        return false;
    }
    FT_Face face = ft.face;
    page = FontPage{};
    page.faceName = std::string(face->family_name ? face->family_name : "?") + " " +
                    (face->style_name ? face->style_name : "");
    long inkTop = 0;
    long inkBottom = 0;
    if (!FT_IS_SCALABLE(face) || !InkExtents(face, inkTop, inkBottom)) {
        error = settings.facePath + " has no scalable outlines for the printable characters";
        return false;
    }
    const double inkHeight = static_cast<double>(inkTop - inkBottom);
    const double lineTop = inkTop + settings.leading * inkHeight;
    const double lineUnits = inkHeight * (1.0 + 2.0 * settings.leading);

    std::vector<Glyph> glyphs(kGlyphCount);
    std::vector<Placement> places;
    int lineHeight = settings.maxLineHeight;
    for (; lineHeight >= 8; --lineHeight) {
        const double emPixels = lineHeight * face->units_per_EM / lineUnits;
        if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(emPixels * 64)), 72,
                             72) != 0) {
            error = "cannot size the face " + settings.facePath;
            return false;
        }
        // The transform narrows outlines and hinted advances alike; the designed advance
        // is scaled by hand where it is used.
        FT_Matrix narrow = {static_cast<FT_Fixed>(std::lround(settings.widthScale * 65536)), 0,
                            0, 0x10000};
        FT_Set_Transform(face, &narrow, nullptr);
        const double scale = emPixels / face->units_per_EM;
        const int baseline = static_cast<int>(std::lround(lineTop * scale));
        Glyph space;
        bool unused = false;
        RenderGlyph(face, kFirstChar, settings, baseline, emPixels * settings.widthScale * 0.25,
                    space, unused);
        page.missing.clear();
        page.widened.clear();
        for (int i = 0; i < kGlyphCount; ++i) {
            const int c = kFirstChar + i;
            bool widened = false;
            if (!RenderGlyph(face, c, settings, baseline, space.advance, glyphs[i], widened) &&
                c != kFirstChar + kGlyphCount - 1) {
                page.missing += static_cast<char>(c);
            }
            if (widened) page.widened += static_cast<char>(c);
        }
        if (Pack(glyphs, lineHeight, settings, places)) break;
    }
    if (lineHeight < 8) {
        error = settings.facePath + " does not fit a page of " +
                std::to_string(settings.pageSize);
        return false;
    }

    const int size = settings.pageSize;
    page.image.width = size;
    page.image.height = size;
    // Transparent texels stay white so filtering never pulls dark fringes into the glyphs.
    page.image.pixels.assign(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) page.image.At(x, y)[3] = 0;
    }
    for (int i = 0; i < kGlyphCount; ++i) {
        const Glyph& g = glyphs[i];
        const Placement& at = places[i];
        const int boxWidth = static_cast<int>(std::ceil(g.advance));
        for (int y = 0; y < g.rows; ++y) {
            for (int x = 0; x < g.width; ++x) {
                const uint8_t a = g.coverage[y * g.width + x];
                if (a == 0) continue;
                const int bx = g.left + x;
                const int by = g.top + y;
                if (bx < 0 || bx >= boxWidth || by < 0 || by >= lineHeight) {
                    ++page.clippedPixels;
                    continue;
                }
                page.image.At(at.x + bx, at.y + by)[3] = a;
            }
        }
        page.fnt.glyphs[i] = {static_cast<float>(at.x) / size, static_cast<float>(at.y) / size,
                              static_cast<float>((at.x + g.advance) / size),
                              static_cast<float>(at.y + lineHeight) / size};
    }
    page.fnt.pageSize = size;
    page.fnt.lineHeight = lineHeight;
    page.fnt.padding = settings.padding;
    return true;
}
