// The radar: underlay (turns with the world), border (fixed: the top is where the turret
// faces), shine, blip and compass letters. All are size x size quads of 128 with coordinates
// 0..1. The level-0 radar shows blips out to 40 pixels and its letters at 50; the upgraded one
// out to 50 and its letters at 60: the rims sit just outside the blip range, inside the
// letters' circle.
#include "lettering.h"
#include "pictures.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

constexpr double kCentre = 64;

void Underlay(Canvas& c, double rim) {
    cairo_t* cr = c.cr();
    Circle(cr, kCentre, kCentre, rim);
    cairo_pattern_t* fill = cairo_pattern_create_radial(kCentre, kCentre, 0, kCentre, kCentre, rim);
    cairo_pattern_add_color_stop_rgba(fill, 0, 0.45, 0.75, 1.0, 0.55);
    cairo_pattern_add_color_stop_rgba(fill, 1, 0.30, 0.60, 0.90, 0.85);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    // Range rings and a cross on the world's axes.
    for (int i = 1; i <= 3; ++i) Circle(cr, kCentre, kCentre, rim * i / 4.0);
    cairo_move_to(cr, kCentre - rim, kCentre);
    cairo_line_to(cr, kCentre + rim, kCentre);
    cairo_move_to(cr, kCentre, kCentre - rim);
    cairo_line_to(cr, kCentre, kCentre + rim);
    SetColour(cr, palette::kWhite, 1.0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Border(Canvas& c, double rim) {
    cairo_t* cr = c.cr();
    c.BeginGlow();
    Circle(cr, kCentre, kCentre, rim);
    GlowStroke(cr, 1.5, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    // Ticks every 30 degrees on the inside of the rim.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        const double len = i % 3 == 0 ? 5 : 3;
        cairo_move_to(cr, kCentre + std::cos(a) * rim, kCentre + std::sin(a) * rim);
        cairo_line_to(cr, kCentre + std::cos(a) * (rim - len), kCentre + std::sin(a) * (rim - len));
    }
    SetColour(cr, palette::kInk, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The view: a faint wedge of what the camera sees, and a marker for the turret's facing.
    for (int side = -1; side <= 1; side += 2) {
        const double a = -M_PI / 2 + side * 0.70;
        cairo_move_to(cr, kCentre + std::cos(a) * 4, kCentre + std::sin(a) * 4);
        cairo_line_to(cr, kCentre + std::cos(a) * (rim - 6), kCentre + std::sin(a) * (rim - 6));
    }
    SetColour(cr, palette::kCyan, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, kCentre - 4, kCentre - rim + 8);
    cairo_line_to(cr, kCentre, kCentre - rim + 2);
    cairo_line_to(cr, kCentre + 4, kCentre - rim + 8);
    GlowStroke(cr, 1.3, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    // The bunker at the centre.
    Circle(cr, kCentre, kCentre, 2);
    SetColour(cr, palette::kInk, 1);
    cairo_fill(cr);
    c.EndGlow(2, 0.8);
}

// Drawn at 5 %: a bright crescent of reflected light on the upper left of the glass.
void Shine(Canvas& c, double rim) {
    c.PaintField([rim](double x, double y, Rgb&, double& a) {
        const double dx = x - kCentre, dy = y - kCentre;
        const double r = std::hypot(dx, dy);
        if (r > rim) {
            a = 0;
            return;
        }
        const double hx = dx + rim * 0.28, hy = dy + rim * 0.34;  // centre of the highlight
        const double h = std::exp(-(hx * hx + hy * hy) / (2 * std::pow(rim * 0.38, 2)));
        const double edge = std::clamp((rim - r) / 3.0, 0.0, 1.0);
        a = (0.25 + 0.75 * h) * edge;
    });
}

// A blip is drawn as small as 5 x 5 pixels (in grey before the colour upgrade): a solid disc
// with a short soft edge, so that even then it shows a core of some 13 pixels at its full
// colour, not a faint glow.
void Blip(Canvas& c) {
    c.PaintField([](double x, double y, Rgb&, double& a) {
        const double r = std::hypot(x - 8, y - 8) / 8;
        a = std::clamp((1.0 - r) / 0.18, 0.0, 1.0);
    });
}

void Letter(Canvas& c, const char* letter) {
    cairo_t* cr = c.cr();
    LetterStyle s;
    s.capHeight = 9;
    c.BeginGlow();
    TextPath(cr, letter, 8, 12.5, s, Align::kCentre);
    GlowStroke(cr, 1.4, palette::kWhite, palette::kWhite);
    cairo_new_path(cr);
    c.EndGlow(1.2, 0.6);
}

}  // namespace

void AddRadarPictures(std::vector<Picture>& out) {
    constexpr double kRimSmall = 43, kRimLarge = 53;
    out.push_back({"radar_underlay.png", 128, 128, false, [](Canvas& c) { Underlay(c, kRimLarge); }});
    out.push_back({"radar_underlay_small.png", 128, 128, false,
                   [](Canvas& c) { Underlay(c, kRimSmall); }});
    out.push_back({"radar_border.png", 128, 128, false, [](Canvas& c) { Border(c, kRimLarge); }});
    out.push_back({"radar_border_small.png", 128, 128, false,
                   [](Canvas& c) { Border(c, kRimSmall); }});
    out.push_back({"radar_shine.png", 128, 128, true, [](Canvas& c) { Shine(c, kRimLarge); }});
    out.push_back({"radar_shine_small.png", 128, 128, true,
                   [](Canvas& c) { Shine(c, kRimSmall); }});
    // Blips are squares of 5 to 15 pixels; letters 14 x 14 quads.
    out.push_back({"radar_blip.png", 16, 16, true, Blip});
    out.push_back({"radar_n.png", 16, 16, true, [](Canvas& c) { Letter(c, "N"); }});
    out.push_back({"radar_e.png", 16, 16, true, [](Canvas& c) { Letter(c, "E"); }});
    out.push_back({"radar_s.png", 16, 16, true, [](Canvas& c) { Letter(c, "S"); }});
    out.push_back({"radar_w.png", 16, 16, true, [](Canvas& c) { Letter(c, "W"); }});
}

}  // namespace pictures
