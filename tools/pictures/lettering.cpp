/*
 * Turns a line of text into cairo path segments by reading the strokes of each character from a
 * table of polylines written as text. Look picks the glyph and its scale, and Advance gives the
 * step to the next letter. Measuring and drawing both walk the text through these two, so a line
 * takes up exactly the width that was measured for it. Steps are summed in grid units, a sixth of
 * the capital height, and become pixels only when a width is returned or a point is placed.
 */
#include "lettering.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace pictures {

namespace {

// Strokes on a grid 6 units high (y 0 at the cap line, 6 on the baseline). "|" separates
// polylines; a point written "dX,Y" is a dot.
struct Glyph {
    // Excludes the tracking; 0 suits signs drawn on a single vertical, such as I, which then take
    // up only the tracking.
    double width;
    const char* strokes;
};

// Built on the first call and never changed afterwards, so the glyph pointers handed out by Look
// stay valid.
const std::map<char, Glyph>& Glyphs() {
    static const std::map<char, Glyph> glyphs = {
        {'A', {4, "0,6 0,1.2 1.2,0 2.8,0 4,1.2 4,6|0,3.6 4,3.6"}},
        {'B', {4, "0,3 3,3 4,4 4,5 3,6 0,6 0,0 2.8,0 3.8,1 3.8,2 2.8,3"}},
        {'C', {4, "4,0 1.2,0 0,1.2 0,4.8 1.2,6 4,6"}},
        {'D', {4, "0,0 2.8,0 4,1.2 4,4.8 2.8,6 0,6 0,0"}},
        {'E', {3.6, "3.6,0 0,0 0,6 3.6,6|0,3 2.8,3"}},
        {'F', {3.6, "3.6,0 0,0 0,6|0,3 2.8,3"}},
        {'G', {4, "4,1 3,0 1.2,0 0,1.2 0,4.8 1.2,6 2.8,6 4,4.8 4,3.4 2.2,3.4"}},
        {'H', {4, "0,0 0,6|4,0 4,6|0,3 4,3"}},
        {'I', {0, "0,0 0,6"}},
        {'J', {3.6, "3.6,0 3.6,4.8 2.4,6 1.2,6 0,4.8"}},
        {'K', {4, "0,0 0,6|0,3.2 1.4,3.2 4,0|1.4,3.2 4,6"}},
        {'L', {3.4, "0,0 0,6 3.4,6"}},
        {'M', {5, "0,6 0,0 2.5,3.4 5,0 5,6"}},
        {'N', {4, "0,6 0,0 4,6 4,0"}},
        {'O', {4.2, "1.2,0 3,0 4.2,1.2 4.2,4.8 3,6 1.2,6 0,4.8 0,1.2 1.2,0"}},
        {'P', {4, "0,6 0,0 2.8,0 4,1.2 4,2.4 2.8,3.6 0,3.6"}},
        {'Q', {4.2, "1.2,0 3,0 4.2,1.2 4.2,4.8 3,6 1.2,6 0,4.8 0,1.2 1.2,0|2.8,4.6 4.4,6.3"}},
        {'R', {4, "0,6 0,0 2.8,0 4,1.2 4,2.4 2.8,3.6 0,3.6|2.2,3.6 4,6"}},
        {'S', {4, "4,1 3,0 1.2,0 0,1.2 0,1.9 1.1,3 2.9,3 4,4.1 4,4.8 2.8,6 1,6 0,5"}},
        {'T', {4, "0,0 4,0|2,0 2,6"}},
        {'U', {4, "0,0 0,4.8 1.2,6 2.8,6 4,4.8 4,0"}},
        {'V', {4.2, "0,0 2.1,6 4.2,0"}},
        {'W', {5.6, "0,0 1.4,6 2.8,2.4 4.2,6 5.6,0"}},
        {'X', {4, "0,0 4,6|4,0 0,6"}},
        {'Y', {4, "0,0 2,3 4,0|2,3 2,6"}},
        {'Z', {4, "0,0 4,0 0,6 4,6"}},
        {'0', {4, "1.2,0 2.8,0 4,1.2 4,4.8 2.8,6 1.2,6 0,4.8 0,1.2 1.2,0|2.9,1.6 1.1,4.4"}},
        {'1', {2.2, "0,1.2 1.4,0 1.4,6|0,6 2.8,6"}},
        {'2', {4, "0,1.2 1.2,0 2.8,0 4,1.2 4,2 3,3 1,3 0,4 0,6 4,6"}},
        {'3', {4, "0,1 1,0 2.8,0 4,1.2 4,1.8 2.8,3 1.4,3|2.8,3 4,4.2 4,4.8 2.8,6 1,6 0,5"}},
        {'4', {4, "3,6 3,0 0,4.2 4,4.2"}},
        {'5', {4, "4,0 0.2,0 0,2.9 2.8,2.9 4,4.1 4,4.8 2.8,6 1,6 0,5"}},
        {'6', {4, "3.8,0 1.2,0 0,1.2 0,4.8 1.2,6 2.8,6 4,4.8 4,4.1 2.8,2.9 0,2.9"}},
        {'7', {4, "0,0 4,0 4,1 1.4,6"}},
        {'8', {4, "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"}},
        {'9', {4, "0.2,6 2.8,6 4,4.8 4,1.2 2.8,0 1.2,0 0,1.2 0,1.9 1.2,3.1 4,3.1"}},
        {'.', {0, "d0,6"}},
        {',', {0.6, "0.6,5.6 0,7"}},
        {':', {0, "d0,1.8|d0,6"}},
        {'!', {0, "0,0 0,4|d0,6"}},
        {'?', {3.6, "0,1 1,0 2.6,0 3.6,1 3.6,1.8 1.8,3.2 1.8,4|d1.8,6"}},
        {'-', {2.8, "0,3.4 2.8,3.4"}},
        {'+', {3.4, "0,3.2 3.4,3.2|1.7,1.5 1.7,4.9"}},
        {'/', {3, "0,6.4 3,-0.4"}},
        {'%', {4, "0,6 4,0|d0.4,0.6|d3.6,5.4"}},
        {'\'', {0, "0,0 0,1.6"}},
        {'(', {1.4, "1.4,-0.4 0,1.2 0,4.8 1.4,6.4"}},
        {')', {1.4, "0,-0.4 1.4,1.2 1.4,4.8 0,6.4"}},
        {'>', {3, "0,0.8 3,3 0,5.2"}},
        {'<', {3, "3,0.8 0,3 3,5.2"}},
        {'&', {4.2, "4.2,6 0.8,2.4 0.8,1 1.8,0 2.8,0 3.6,0.8 3.6,1.6 0,4.2 0,5 1,6 2.4,6 4.2,3.6"}},
        {'#', {4, "1.2,0.5 0.8,5.5|3.2,0.5 2.8,5.5|0,2 4,2|0,4 4,4"}},
    };
    return glyphs;
}

constexpr double kSpaceWidth = 2.6;
constexpr double kSmallCaps = 0.74;

struct Placed {
    // Null for a space or a character missing from the table: nothing is drawn, but the pen still
    // moves on.
    const Glyph* glyph;
    double scale;  // 1 for capitals, kSmallCaps for lower case
};

Placed Look(char ch) {
    const auto& glyphs = Glyphs();
    double scale = 1.0;
    // The casts matter because the cctype functions are undefined for negative values, which a
    // plain char may hold.
    if (std::islower(static_cast<unsigned char>(ch))) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        scale = kSmallCaps;
    }
    auto it = glyphs.find(ch);
    return {it == glyphs.end() ? nullptr : &it->second, scale};
}

// The second term gives back the tracking that the scale took away, so small capitals are spaced
// as widely as capitals. With width 4, tracking 1 and scale 0.74 the step is 5 * 0.74 + 0.26 =
// 3.96, which is 4 * 0.74 + 1.
double Advance(const Placed& p, const LetterStyle& s) {
    if (!p.glyph) return kSpaceWidth * s.widthScale;
    return (p.glyph->width * s.widthScale + s.tracking) * p.scale + (1 - p.scale) * s.tracking;
}

}  // namespace

// For "INFO" at height 12 and tracking 1.7 the glyph widths add up to 11.8 and the three gaps to
// 5.1, so the result is 16.9 * 2 = 33.8 pixels. Slant is not counted.
double TextWidth(const std::string& text, const LetterStyle& style) {
    const double unit = style.capHeight / 6.0;
    double w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const Placed p = Look(text[i]);
        w += Advance(p, style);
    }
    if (!text.empty()) w -= style.tracking;  // no space after the last letter
    return w * unit;
}

void TextPath(cairo_t* cr, const std::string& text, double x, double y, const LetterStyle& style,
              Align align) {
    const double unit = style.capHeight / 6.0;
    const double width = TextWidth(text, style);
    // From here on x is the left end of the line, whatever the alignment.
    if (align == Align::kCentre) x -= width / 2;
    if (align == Align::kRight) x -= width;
    double pen = 0;
    for (char ch : text) {
        const Placed p = Look(ch);
        if (p.glyph) {
            const double s = unit * p.scale;
            const double top = y - 6 * s;  // small capitals stand on the baseline
            // The pen is multiplied by unit, not s, because Advance has already applied the
            // letter's scale. The slant term is zero on the baseline, so letters lean about their
            // feet.
            auto point = [&](double gx, double gy, double& px, double& py) {
                py = top + gy * s;
                px = x + pen * unit + gx * s * style.widthScale + (y - py) * style.slant;
            };
            const char* c = p.glyph->strokes;
            // True while the next point must start a new polyline instead of being joined to the
            // previous one.
            bool first = true;
            while (*c) {
                if (*c == '|') {
                    first = true;
                    ++c;
                    continue;
                }
                if (*c == ' ') {
                    ++c;
                    continue;
                }
                const bool dot = *c == 'd';
                if (dot) ++c;
                char* end = nullptr;
                // Each number ends where strtod stops, so this relies on a numeric locale with a
                // decimal point; a decimal comma would swallow "0,6" as one number.
                const double gx = std::strtod(c, &end);
                c = end + 1;  // the comma
                const double gy = std::strtod(c, &end);
                c = end;
                double px, py;
                point(gx, gy, px, py);
                if (dot) {
                    // Without a new sub-path cairo would draw a line from the previous point to
                    // the start of the arc.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, px, py, 0.05 * s, 0, 2 * M_PI);
                    cairo_close_path(cr);
                    // A point following a dot must not be joined to it.
                    first = true;
                } else if (first) {
                    cairo_move_to(cr, px, py);
                    first = false;
                } else {
                    cairo_line_to(cr, px, py);
                }
            }
        }
        pen += Advance(p, style);
    }
}

}  // namespace pictures
