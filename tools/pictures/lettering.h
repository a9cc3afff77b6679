// The game's own vector lettering: capitals, digits and a little punctuation built from
// straight strokes with chamfered corners, so that every word in the pictures is drawn in the
// same thin-line style as the battlefield. Lower-case letters are drawn as small capitals.
// The functions only build cairo paths; the caller strokes them (usually with GlowStroke).
#pragma once

#include <cairo.h>

#include <string>

namespace pictures {

enum class Align { kLeft, kCentre, kRight };

struct LetterStyle {
    double capHeight = 10;  // pixels from the baseline to the top of a capital
    double tracking = 1.0;  // extra space between letters, in stroke-grid units (cap = 6)
    double widthScale = 1.0;  // horizontal stretch of the letters (the title face is wide)
    double slant = 0.0;       // horizontal shift per pixel of height (positive leans right)
};

// Width in pixels of a line of text.
double TextWidth(const std::string& text, const LetterStyle& style);

// Adds the strokes of one line to the current path; y is the baseline. Dots (of "." ":" "!"
// "i" etc.) are added as tiny closed circles so that a stroke draws them as round points.
void TextPath(cairo_t* cr, const std::string& text, double x, double y, const LetterStyle& style,
              Align align = Align::kLeft);

}  // namespace pictures
