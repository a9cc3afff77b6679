// Whole-screen pictures and the title: the splash shown while loading, the two menu logos,
// the about screen and the overlay shown while a link opens. The splash and the about screen
// are 480 x 320 and drawn centred, so on the 400-pixel screen 40 columns fall off each side:
// everything that matters stays in the middle 400.
#include "lettering.h"
#include "pictures.h"
#include "symbols.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pictures {

namespace {

// "Quorvane Lite" in the title's own style: wide capitals whose strokes carry a faint second
// trace below them, as on a vector display, and the word "LITE" spaced out between rules.
void Title(Canvas& c, double cx, double baseline, double cap) {
    cairo_t* cr = c.cr();
    LetterStyle big;
    big.capHeight = cap;
    big.widthScale = 1.3;
    big.tracking = 1.5;
    const double stroke = cap * 0.065;
    c.BeginGlow();
    cairo_save(cr);
    cairo_translate(cr, 0, cap * 0.09);
    TextPath(cr, "QUORVANE", cx, baseline, big, Align::kCentre);
    SetColour(cr, palette::kDeepCyan, 0.55);
    cairo_set_line_width(cr, stroke * 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    TextPath(cr, "QUORVANE", cx, baseline, big, Align::kCentre);
    GlowStroke(cr, stroke, palette::kInk, palette::kCyan);
    cairo_new_path(cr);

    LetterStyle small;
    small.capHeight = cap * 0.34;
    small.tracking = 7;
    const double liteY = baseline + cap * 0.62;
    const double liteW = TextWidth("LITE", small);
    TextPath(cr, "LITE", cx, liteY, small, Align::kCentre);
    GlowStroke(cr, stroke * 0.7, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    const double half = TextWidth("QUORVANE", big) / 2;
    const double ruleY = liteY - small.capHeight / 2;
    const double gap = liteW / 2 + cap * 0.3;
    cairo_move_to(cr, cx - half + cap * 0.1, ruleY);
    cairo_line_to(cr, cx - gap, ruleY);
    cairo_move_to(cr, cx + gap, ruleY);
    cairo_line_to(cr, cx + half - cap * 0.1, ruleY);
    GlowStroke(cr, stroke * 0.45, palette::kInk, palette::kCyan, 0.8);
    cairo_new_path(cr);
    c.EndGlow(cap * 0.09, 1.0);
}

// Logos: centred at the top of the main menu, between the link buttons (0.1 of the width at
// the right edge, kept clear on the left too) and above the first button at v 0.4.
void Logo(Canvas& c) {
    const double cap = c.Width() >= 384 ? 40 : 33;
    // Title and "LITE" together are about 1.62 capitals tall: centre them in the picture.
    Title(c, c.Width() / 2.0, (c.Height() - 1.62 * cap) / 2 + cap, cap);
}

// A fixed, seeded sequence: the same stars on every run.
struct Lcg {
    uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
};

// The skyline: a far, higher range and a near, low ridge, as the battlefield's horizon has.
// Points every 12 pixels, heights from a seeded sequence, so every run draws the same hills.
struct Skyline {
    static constexpr int kStep = 12, kPoints = 42;
    double far[kPoints], near[kPoints];
    Skyline() {
        Lcg rng{77031u};
        for (int i = 0; i < kPoints; ++i) {
            const double x = i * kStep;
            const double peak = std::exp(-std::pow((x - 330) / 70.0, 2)) * 26 +
                                std::exp(-std::pow((x - 120) / 50.0, 2)) * 14;
            far[i] = 196 - peak - rng.Next() * 9 - 4 * std::sin(x * 0.05);
            near[i] = 214 - rng.Next() * 5 - 5 * std::sin(x * 0.017 + 1.3);
        }
    }
    void Path(cairo_t* cr, const double* ys) const {
        for (int i = 0; i < kPoints; ++i) {
            if (i == 0)
                cairo_move_to(cr, -6, ys[i]);
            else
                cairo_line_to(cr, i * kStep - 6, ys[i]);
        }
    }
    double FarAt(double x) const {
        const int i = std::clamp(static_cast<int>((x + 6) / kStep), 0, kPoints - 2);
        const double t = (x + 6 - i * kStep) / kStep;
        return far[i] + (far[i + 1] - far[i]) * t;
    }
};

void Splash(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.Width(), h = c.Height();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.012, 0.02, 0.045);
    cairo_pattern_add_color_stop_rgb(sky, 0.64, 0.035, 0.03, 0.055);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.008, 0.008, 0.016);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    const Skyline hills;
    Lcg rng{20240611u};
    for (int i = 0; i < 130; ++i) {
        const double x = rng.Next() * w, y = rng.Next() * 190;
        const double r = 0.45 + rng.Next() * 0.8, b = 0.25 + rng.Next() * 0.75;
        if (y > hills.FarAt(x) - 6) continue;
        Circle(cr, x, y, r);
        SetColour(cr, {0.85, 0.92, 1.0}, b);
        cairo_fill(cr);
    }

    c.BeginGlow();
    // The moon and the hills, in the battlefield's colour.
    Circle(cr, 372, 52, 12);
    GlowStroke(cr, 1.4, {0.75, 0.42, 0.42}, palette::kField);
    cairo_new_path(cr);
    hills.Path(cr, hills.far);
    GlowStroke(cr, 1.1, {0.62, 0.34, 0.34}, palette::kField, 0.8);
    cairo_new_path(cr);
    hills.Path(cr, hills.near);
    GlowStroke(cr, 1.3, {0.72, 0.40, 0.40}, palette::kField);
    cairo_new_path(cr);
    // Range rings on the ground around the bunker, in perspective, in front of the near ridge.
    cairo_save(cr);
    hills.Path(cr, hills.near);
    cairo_line_to(cr, w + 6, h);
    cairo_line_to(cr, -6, h);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (int i = 1; i <= 5; ++i) {
        const double rx = 46.0 * i * i * 0.55 + 30 * i, ry = rx * 0.16;
        cairo_save(cr);
        cairo_translate(cr, w / 2, 262);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColour(cr, palette::kField, 0.75 - 0.1 * i);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The bunker.
    BunkerPath(cr, w / 2, 252, 40);
    GlowStroke(cr, 1.6, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    c.EndGlow(2.5, 0.9);
    Title(c, w / 2, 116, 42);
    LetterStyle tag;
    tag.capHeight = 7;
    tag.tracking = 4;
    c.BeginGlow();
    TextPath(cr, "HOLD THE LINE", w / 2, 306, tag, Align::kCentre);
    GlowStroke(cr, 1.0, palette::kInk, palette::kCyan, 0.7);
    cairo_new_path(cr);
    c.EndGlow(1.5, 0.6);
}

using RowIcon = std::function<void(cairo_t*, double, double)>;

// A key of the keyboard, its top-left corner at (x, y): a small chamfered cap with its label,
// or with an arrow ("<", ">", "v") drawn in strokes. Returns the cap's width.
double KeyCap(cairo_t* cr, double x, double y, const std::string& label) {
    LetterStyle style;
    style.capHeight = 6;
    style.tracking = 1.5;
    const bool arrow = label == "<" || label == ">" || label == "v";
    const double h = 13, w = arrow ? 13 : std::max(13.0, TextWidth(label, style) + 8);
    ChamferRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 2.5);
    const double cx = x + w / 2, cy = y + h / 2;
    if (label == "<" || label == ">") {
        const double d = label == "<" ? -1 : 1;
        cairo_move_to(cr, cx - 3 * d, cy);
        cairo_line_to(cr, cx + 3 * d, cy);
        cairo_move_to(cr, cx + 0.5 * d, cy - 2.5);
        cairo_line_to(cr, cx + 3 * d, cy);
        cairo_line_to(cr, cx + 0.5 * d, cy + 2.5);
    } else if (label == "v") {
        cairo_move_to(cr, cx, cy - 3);
        cairo_line_to(cr, cx, cy + 3);
        cairo_move_to(cr, cx - 2.5, cy + 0.5);
        cairo_line_to(cr, cx, cy + 3);
        cairo_line_to(cr, cx + 2.5, cy + 0.5);
    } else {
        TextPath(cr, label, cx, cy + 3, style, Align::kCentre);
    }
    return w;
}

void About(Canvas& c) {
    cairo_t* cr = c.cr();
    const double x0 = 46, y0 = 58, x1 = 434, y1 = 308;
    ChamferRect(cr, x0, y0, x1 - x0, y1 - y0, 14);
    SetColour(cr, palette::kPanel, 0.9);
    cairo_fill(cr);
    c.BeginGlow();
    ChamferRect(cr, x0, y0, x1 - x0, y1 - y0, 14);
    GlowStroke(cr, 1.3, palette::kInk, palette::kCyan);
    cairo_new_path(cr);

    LetterStyle head;
    head.capHeight = 12;
    head.tracking = 3;
    TextPath(cr, "HOW TO PLAY", 240, 86, head, Align::kCentre);
    GlowStroke(cr, 1.5, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    cairo_move_to(cr, 70, 96.5);
    cairo_line_to(cr, 410, 96.5);
    SetColour(cr, palette::kCyan, 0.4);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // Each gesture, and on the right the keys that make it on a desktop.
    const struct {
        const char* text;
        RowIcon icon;
        std::vector<std::string> keys;
    } rows[] = {
        {"TAP AN ENEMY TO LOCK THE GUN ON IT",
         [](cairo_t* cr, double x, double y) {
             Circle(cr, x, y, 6);
             Circle(cr, x, y, 1.2);
         },
         {}},
        {"TAP IT TWICE TO FIRE A ROCKET",
         [](cairo_t* cr, double x, double y) { RocketPath(cr, x, y, 15); }, {"SPACE"}},
        {"SWIPE LEFT OR RIGHT TO TURN",
         [](cairo_t* cr, double x, double y) {
             ArrowLeftPath(cr, x - 3, y, 12);
             cairo_move_to(cr, x + 1.8, y - 3.6);
             cairo_line_to(cr, x + 5.4, y);
             cairo_line_to(cr, x + 1.8, y + 3.6);
         },
         {"<", ">"}},
        {"SWIPE UP OR DOWN TO TURN AROUND",
         [](cairo_t* cr, double x, double y) {
             cairo_move_to(cr, x - 4, y - 2);
             cairo_line_to(cr, x, y - 6);
             cairo_line_to(cr, x + 4, y - 2);
             cairo_move_to(cr, x - 4, y + 2);
             cairo_line_to(cr, x, y + 6);
             cairo_line_to(cr, x + 4, y + 2);
         },
         {"v"}},
        {"CORNER BUTTON: EMP, NUKE AND PAUSE",
         [](cairo_t* cr, double x, double y) { EmpPath(cr, x, y, 16); }, {"P"}},
        {"WRECKS LEAVE RESOURCES FOR UPGRADES",
         [](cairo_t* cr, double x, double y) { CrystalPath(cr, x, y, 14); }, {}},
        {"A BROKEN SHIELD RECHARGES IN TIME",
         [](cairo_t* cr, double x, double y) { ShieldPath(cr, x, y, 14); }, {}},
    };
    LetterStyle text;
    text.capHeight = 8;
    text.tracking = 1.5;
    double y = 117;
    for (const auto& row : rows) {
        row.icon(cr, 80, y - 4);
        GlowStroke(cr, 1.2, palette::kInk, palette::kCyan);
        cairo_new_path(cr);
        TextPath(cr, row.text, 100, y, text);
        SetColour(cr, palette::kInk);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        // The keys stand right-aligned at the panel's inner edge.
        double width = 0;
        for (const std::string& key : row.keys) width += (key.size() > 1 ? TextWidth(key, LetterStyle{6, 1.5}) + 8 : 13) + 3;
        double x = 414 - width + 3;
        for (const std::string& key : row.keys) x += KeyCap(cr, x, y - 10.5, key) + 3;
        if (!row.keys.empty()) {
            GlowStroke(cr, 0.9, palette::kInk, palette::kCyan, 0.8);
            cairo_new_path(cr);
        }
        y += 21;
    }
    // The rest of the keyboard, in small print.
    LetterStyle small;
    small.capHeight = 6;
    small.tracking = 2;
    const char* keyLines[] = {
        "SPACE AND THE RIGHT BUTTON TAP TWICE WHERE THE POINTER IS",
        "A, D, S AS THE ARROWS   ESC: BACK   F11: FULL SCREEN   CTRL+Q: QUIT",
    };
    double ky = 266;
    for (const char* line : keyLines) {
        TextPath(cr, line, 240, ky, small, Align::kCentre);
        SetColour(cr, palette::kInk, 0.85);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        ky += 13;
    }
    TextPath(cr, "PICTURES, SOUNDS AND MUSIC MADE FOR QUORVANE LITE", 240, 298, small,
             Align::kCentre);
    SetColour(cr, palette::kCyan, 0.75);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    c.EndGlow(2, 0.6);
}

// 512 x 512, centred on the screen (a sprite effect with coordinates 0..1): it darkens
// everything visible on either screen width and shows that a link is on its way.
void LoadingOverlay(Canvas& c) {
    cairo_t* cr = c.cr();
    SetColour(cr, {0.01, 0.02, 0.035}, 0.82);
    cairo_paint(cr);
    const double cx = 256, cy = 240;
    c.BeginGlow();
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 26, a + 0.12, a + M_PI / 4 - 0.12);
        GlowStroke(cr, 2.4, palette::kInk, palette::kCyan, 0.25 + 0.75 * i / 7.0);
        cairo_new_path(cr);
    }
    Circle(cr, cx, cy, 14);
    GlowStroke(cr, 1.0, palette::kInk, palette::kCyan, 0.6);
    cairo_new_path(cr);
    LetterStyle s;
    s.capHeight = 12;
    s.tracking = 3;
    TextPath(cr, "OPENING LINK", cx, 300, s, Align::kCentre);
    GlowStroke(cr, 1.5, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    c.EndGlow(3, 0.9);
}

}  // namespace

void AddScreenPictures(std::vector<Picture>& out) {
    out.push_back({"Splash_lite.png", 480, 320, false, Splash});
    out.push_back({"logo_lite_480.png", 384, 120, false, Logo});
    out.push_back({"logo_lite_400.png", 320, 120, false, Logo});
    out.push_back({"AboutScreen.png", 480, 320, false, About});
    out.push_back({"LoadingOverlay.png", 512, 512, false, LoadingOverlay});
}

}  // namespace pictures
