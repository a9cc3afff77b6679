/*
 * Turns one font face into a page image and a table of texture coordinates by rendering the whole
 * character set at a trial line height and shrinking that height until the cells fit.
 * BuildFontPage first measures the ink in face units, then for each height renders the glyphs into
 * memory and tries to pack them, so the page is not drawn until a height has succeeded. Each glyph
 * is kept as coverage plus offsets from its record's top-left corner, which lets rendering,
 * packing and copying work independently. Outlines are handled in 64ths of a pixel with y up,
 * while bitmaps and the page count whole pixels with y down; the baseline row joins the two.
 */
#include "font_page.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Offsets and advance are relative to the record, not the page, so a glyph can be placed anywhere
// without being rendered again. A blank glyph has no coverage but still needs an advance, because
// that is what Pack reserves for it.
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
        // The face has to go first: closing the library also destroys the faces it still owns, so
        // the opposite order would release the face twice. The null checks cover returns taken
        // before either was opened.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Meant for non-negative values and a positive step: RoundUp(58, 8) gives 65 / 8 * 8 = 64, and a
// value that is already a multiple stays as it is.
int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

// Ink extents of the printable characters, in font units, before any scaling or hinting: the
// line box must not depend on the size being tried.
bool InkExtents(FT_Face face, long& top, long& bottom) {
    top = 0;
    bottom = 0;
    bool any = false;
    // Covers 33 to 126: the space has no ink, and 127 is not a printable character.
    for (int c = kFirstChar + 1; c < kFirstChar + kGlyphCount - 1; ++c) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            continue;
        }
        FT_BBox box;
        FT_Outline_Get_BBox(&face->glyph->outline, &box);
        if (box.yMax <= box.yMin) continue;
        // The first inked glyph replaces the zeros instead of being compared with them; otherwise
        // a set lying wholly above the baseline would still report a bottom of 0.
        top = any ? std::max(top, static_cast<long>(box.yMax)) : box.yMax;
        bottom = any ? std::min(bottom, static_cast<long>(box.yMin)) : box.yMin;
        any = true;
    }
    return any;
}

// The first edit for a character wins. The result points into settings.edits, so it is valid only
// while that vector is unchanged.
const GlyphEdit* FindEdit(const FontPageSettings& settings, int c) {
    for (const GlyphEdit& e : settings.edits) {
        if (e.ch == c) return &e;
    }
    return nullptr;
}

// An outline of our own polygons, scaled (and narrowed) as the face's glyphs are.
struct OwnOutline {
    FT_Library library = nullptr;
    FT_Outline outline{};
    bool made = false;
    ~OwnOutline() {
        if (made) FT_Outline_Done(library, &outline);
    }
    bool Make(FT_Library lib, const std::vector<GlyphPolygon>& polygons, double scaleX,
              double scaleY, bool whole) {
        library = lib;
        FT_Int points = 0;
        for (const GlyphPolygon& p : polygons) points += FT_Int(p.size());
        if (FT_Outline_New(lib, FT_UInt(points), FT_Int(polygons.size()), &outline) != 0) {
            return false;
        }
        made = true;
        FT_Int n = 0;
        for (size_t k = 0; k < polygons.size(); ++k) {
            for (const auto& [x, y] : polygons[k]) {
                // FreeType outlines use 64ths of a pixel, hence the factor 64.
                long px = std::lround(x * scaleX * 64), py = std::lround(y * scaleY * 64);
                // A hinted page keeps its strokes on whole pixels.
                if (whole) {
                    // Adding half a pixel and clearing the low six bits rounds to the nearest
                    // whole pixel, for negative values too: 100 becomes 128 (2 pixels) and -40
                    // becomes -64 (-1 pixel).
                    px = (px + 32) & ~63L;
                    py = (py + 32) & ~63L;
                }
                outline.points[n] = {px, py};
                outline.tags[n] = FT_CURVE_TAG_ON;
                ++n;
            }
            // A contour is stored as the index of its last point, so polygons of 4 and 3 points
            // give 3 and 6.
            outline.contours[k] = short(n - 1);
        }
        outline.flags = FT_OUTLINE_EVEN_ODD_FILL;
        return true;
    }
};

// Renders an outline into the glyph's coverage, as FT_Render_Glyph renders a slot's.
bool RenderOutline(FT_Library library, FT_Outline& outline, int baseline, int shift,
                   Glyph& glyph) {
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    // The box is widened outwards to whole pixels so that partly covered edge pixels are kept:
    // xMin -10 gives left -1 and xMax 130 gives right 3, a bitmap 4 pixels wide.
    const long left = box.xMin >> 6, bottom = box.yMin >> 6;
    const long right = (box.xMax + 63) >> 6, top = (box.yMax + 63) >> 6;
    FT_Bitmap bitmap;
    FT_Bitmap_Init(&bitmap);
    bitmap.width = unsigned(std::max(0L, right - left));
    bitmap.rows = unsigned(std::max(0L, top - bottom));
    // A positive pitch puts the top row first, the order in which coverage is read later.
    bitmap.pitch = int(bitmap.width);
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    bitmap.num_grays = 256;
    std::vector<unsigned char> buffer(size_t(bitmap.width) * bitmap.rows, 0);
    bitmap.buffer = buffer.data();
    // The rasterizer draws relative to the bitmap's lower-left corner, so the outline is moved
    // there and back again afterwards. The move is in whole pixels, which leaves the antialiasing
    // unchanged.
    FT_Outline_Translate(&outline, -left * 64, -bottom * 64);
    // An outline without area has an empty buffer and counts as a success with no ink.
    const bool ok = buffer.empty() || FT_Outline_Get_Bitmap(library, &outline, &bitmap) == 0;
    FT_Outline_Translate(&outline, left * 64, bottom * 64);
    if (!ok) return false;
    glyph.width = int(bitmap.width);
    glyph.rows = int(bitmap.rows);
    glyph.left = int(left) + shift;
    glyph.top = baseline - int(top);
    glyph.coverage = std::move(buffer);
    return true;
}

// Renders character c with the baseline `baseline` pixels below the record's top; scale is
// pixels per face unit.
bool RenderGlyph(FT_Face face, int c, const FontPageSettings& settings, int baseline,
                 double scale, double blankAdvance, Glyph& glyph, bool& widened) {
    widened = false;
    glyph = Glyph{};
    // Set before anything can fail, so that a character the face lacks still gets a cell of usable
    // width.
    glyph.advance = blankAdvance;
    // Character 127 is forced to index 0 and so takes the blank path whatever the face holds for
    // it.
    const FT_UInt index = c < kFirstChar + kGlyphCount - 1 ? FT_Get_Char_Index(face, c) : 0;
    if (index == 0) return false;
    const FT_Int32 flags = settings.hinted ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING;
    if (FT_Load_Glyph(face, index, flags) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    // Unhinted faces keep their designed advance; rounding it would drift long lines.
    const double advance = settings.hinted ? slot->advance.x / 64.0
                                       : slot->linearHoriAdvance / 65536.0 * settings.widthScale;
    glyph.advance = advance;
    // A character without an outline, such as the space, is a success: it keeps its own advance
    // and has no coverage.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return true;

    const GlyphEdit* edit = FindEdit(settings, c);
    OwnOutline own;
    FT_Outline* outline = &slot->outline;
    if (edit && !edit->outline.empty()) {
        // The face's transform acts on glyphs as they are loaded and not on these polygons, so the
        // narrowing is passed in with the horizontal scale.
        if (!own.Make(slot->library, edit->outline, scale * settings.widthScale, scale,
                      settings.hinted)) {
            return false;
        }
        outline = &own.outline;
    } else if (edit) {
        long dx = std::lround(edit->dx * scale * settings.widthScale * 64);
        long dy = std::lround(edit->dy * scale * 64);
        if (settings.hinted) {
            // Moving a hinted outline by a fraction of a pixel would blur the edges that hinting
            // has aligned, so the offset is rounded to whole pixels.
            dx = (dx + 32) & ~63L;
            dy = (dy + 32) & ~63L;
        }
        FT_Outline_Translate(outline, dx, dy);
    }
    FT_BBox box;
    FT_Outline_Get_BBox(outline, &box);
    // A glyph taller than the chosen band is squeezed into it.
    if (settings.lineTop > settings.lineBottom) {
        const double bandTop = settings.lineTop * scale * 64,
                     bandBottom = settings.lineBottom * scale * 64;
        // Taking the band's own edge where the ink stays inside it means a glyph that overshoots
        // on one side is squeezed from that side. With a band of 700 to -180 and ink from 900 to
        // -100, hi is 900 and lo is -180, so k = 880 / 1080 = 0.815: 900 lands on 700 and -180
        // stays put. The baseline moves as well, to about -33. The tolerance of 1 is a 64th of a
        // pixel, for rounding.
        const double hi = std::max(double(box.yMax), bandTop),
                     lo = std::min(double(box.yMin), bandBottom);
        if (hi > bandTop + 1 || lo < bandBottom - 1) {
            const double k = (bandTop - bandBottom) / (hi - lo);
            FT_Matrix squeeze = {0x10000, 0, 0, FT_Fixed(std::lround(k * 65536))};
            FT_Outline_Transform(outline, &squeeze);
            FT_Outline_Translate(outline, 0, std::lround(bandBottom - lo * k));
            FT_Outline_Get_BBox(outline, &box);
        }
    }
    // Ink left of the origin or right of the advance (a hooked J, a wide brace) would be cut
    // off by the record's edges; the record grows to hold it instead, in whole pixels on the
    // left so the hinted outline stays on the pixel grid.
    const int shift = box.xMin < 0 ? static_cast<int>(std::ceil(-box.xMin / 64.0)) : 0;
    const double inkRight = box.xMax / 64.0;
    if (shift > 0 || inkRight > advance + 1e-6) widened = true;
    // With xMin -70, an advance of 20 and ink reaching 21.5, shift is 2 and the record becomes
    // 23.5 pixels wide. The same shift must go into glyph.left, or the ink would still start
    // outside the record.
    glyph.advance = shift + std::max(advance, inkRight);
    // FT_Render_Glyph draws the slot's own outline, so a replaced one has to be rasterized
    // separately. An outline that was merely moved is still the slot's and can take the shorter
    // way when no band is set.
    if (outline != &slot->outline || settings.lineTop > settings.lineBottom) {
        return RenderOutline(slot->library, *outline, baseline, shift, glyph);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left + shift;
    glyph.top = baseline - slot->bitmap_top;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y) {
        // Rows are copied one at a time because the pitch may differ from the width, while
        // coverage is packed without gaps.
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
    // The step grows in jumps of the padding, so one pixel of line height can change the number of
    // rows. On a 512 page with padding 8, a height of 49 steps by 64 and fits 7 rows, while 48
    // steps by 56 and fits 9.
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
        // Tested again after the wrap: a cell too wide even for an empty row fails here, as does a
        // row that would run into the bottom margin.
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
    // Starts from an empty page, so nothing from an earlier call, such as the clipped pixel count,
    // carries over.
    page = FontPage{};
    page.faceName = std::string(face->family_name ? face->family_name : "?") + " " +
                    (face->style_name ? face->style_name : "");
    long inkTop = 0;
    long inkBottom = 0;
    if (!FT_IS_SCALABLE(face) || !InkExtents(face, inkTop, inkBottom)) {
        error = settings.facePath + " has no scalable outlines for the printable characters";
        return false;
    }
    // A chosen band replaces the measured ink, and RenderGlyph squeezes to the same limits under
    // the same condition; the two must agree or glyphs would leave the line box.
    if (settings.lineTop > settings.lineBottom) {
        inkTop = std::lround(settings.lineTop);
        inkBottom = std::lround(settings.lineBottom);
    }
    const double inkHeight = static_cast<double>(inkTop - inkBottom);
    // In face units. A band of 700 to -180 with leading 0.06 has an ink height of 880, so the
    // line's top lies at 752.8 and the whole line spans 985.6.
    const double lineTop = inkTop + settings.leading * inkHeight;
    const double lineUnits = inkHeight * (1.0 + 2.0 * settings.leading);

    std::vector<Glyph> glyphs(kGlyphCount);
    std::vector<Placement> places;
    int lineHeight = settings.maxLineHeight;
    // Goes down one pixel at a time, so the first height that packs is the largest that fits.
    // Running out leaves 7, which the check after the loop reports as a failure.
    for (; lineHeight >= 8; --lineHeight) {
        // Sizes the em so that lineUnits fills lineHeight exactly: for 985.6 units, a 64-pixel
        // line and 1000 units per em this is about 64.9 pixels, and a line top of 752.8 puts the
        // baseline at row 49.
        const double emPixels = lineHeight * face->units_per_EM / lineUnits;
        // At 72 dpi a point equals a pixel, so the pixel size can be passed directly, in 64ths.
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
        // The space is rendered first because its advance becomes the width of the blank cells. If
        // the face has no space, a quarter of the narrowed em serves. The result can be ignored,
        // since the advance is set either way.
        RenderGlyph(face, kFirstChar, settings, baseline, scale,
                    emPixels * settings.widthScale * 0.25, space, unused);
        // Each attempt renders the whole set again, so without clearing, characters would be
        // listed once per height tried.
        page.missing.clear();
        page.widened.clear();
        for (int i = 0; i < kGlyphCount; ++i) {
            const int c = kFirstChar + i;
            bool widened = false;
            if (!RenderGlyph(face, c, settings, baseline, scale, space.advance, glyphs[i], widened) &&
                c != kFirstChar + kGlyphCount - 1) {
                page.missing += static_cast<char>(c);
            }
            if (widened) page.widened += static_cast<char>(c);
        }
        // Leaving here keeps glyphs, places and lineHeight from the same attempt, which the
        // copying below relies on.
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
                // Ink outside its own record is dropped and counted rather than written, since it
                // could land in a neighbouring cell or off the page.
                if (bx < 0 || bx >= boxWidth || by < 0 || by >= lineHeight) {
                    ++page.clippedPixels;
                    continue;
                }
                page.image.At(at.x + bx, at.y + by)[3] = a;
            }
        }
        // The right edge uses the fractional advance although the cell was packed at its
        // rounded-up width: at x 8 with an advance of 20.4 the record ends at 28.4 / 512. Rounding
        // here would change the width the game derives from the record.
        page.fnt.glyphs[i] = {static_cast<float>(at.x) / size, static_cast<float>(at.y) / size,
                              static_cast<float>((at.x + g.advance) / size),
                              static_cast<float>(at.y + lineHeight) / size};
    }
    page.fnt.pageSize = size;
    page.fnt.lineHeight = lineHeight;
    page.fnt.padding = settings.padding;
    return true;
}
