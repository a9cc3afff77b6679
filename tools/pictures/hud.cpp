// The heads-up display: counter icons, bar labels, the lock marker, the corner button and the
// accessory panel with its buttons. Positions inside the panel pictures follow the panel's
// press regions, so each icon sits over the stretch of the panel that a press on it acts on.
#include "lettering.h"
#include "pictures.h"
#include "symbols.h"

#include <functional>

namespace pictures {

namespace {

using PathFn = std::function<void(cairo_t*)>;

void GlowIcon(Canvas& c, const PathFn& path, double width, Rgb core, Rgb glow, double blur) {
    cairo_t* cr = c.cr();
    c.BeginGlow();
    path(cr);
    GlowStroke(cr, width, core, glow);
    cairo_new_path(cr);
    c.EndGlow(blur, 0.8);
}

// Counter icons: 32 x 32 quads at 1:1, white so that the HUD can tint them (a low rocket
// count turns its icon red). The quad's centre stands at 0.97 of the width, its counter's
// digits end at 0.95 less 2.5 pixels: the icon's ink keeps to columns 11 to 27 (the quad
// begins 8 pixels left of the digits' end on the small screen and runs 4 pixels past its
// right edge) and to rows 6 to 26 (rows are 26 pixels apart), drawn right of the quad's
// middle, so that digits and icons never touch on either screen width.
constexpr double kHudIconX = 19.5, kHudIconY = 16.0, kHudIconSize = 17.0;

void HudIcon(Canvas& c, const PathFn& path) {
    GlowIcon(c, path, 1.35, palette::kWhite, palette::kWhite, 1.0);
}

// The bar labels sit left of the bars (a 128 x 16 quad ending 2 pixels before the bar) and
// are drawn without filtering, so the words are placed on whole pixels, right-aligned, their
// middle level with the middle of the 12-pixel bar.
void BarLabel(Canvas& c, const char* word) {
    cairo_t* cr = c.cr();
    LetterStyle s;
    s.capHeight = 8;
    s.tracking = 1.6;
    c.BeginGlow();
    TextPath(cr, word, 123.5, 10.5, s, Align::kRight);
    SetColour(cr, palette::kInk);
    cairo_set_line_width(cr, 1.15);
    cairo_stroke(cr);
    c.EndGlow(1.2, 0.6);
}

// Points at the target from above (the HUD turns copies of it around the target).
void LockTriangle(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 5, 8);
    cairo_line_to(cr, 27, 8);
    cairo_line_to(cr, 16, 25);
    cairo_close_path(cr);
    SetColour(cr, palette::kWhite, 0.3);
    cairo_fill_preserve(cr);
    c.BeginGlow();
    GlowStroke(cr, 2.4, palette::kWhite, palette::kWhite);
    cairo_new_path(cr);
    c.EndGlow(1.5, 0.8);
}

// The corner button is a 64 x 64 square centred at (0.95 W, 0.92 H); its press region is the
// corner square of 0.12 W, so the visible button is kept to the part of the picture that lies
// inside that region on both screen widths: centred at (28, 29), radius 22.
void CornerButton(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = 28, cy = 29;
    Circle(cr, cx, cy, 21);
    SetColour(cr, palette::kPanel, 0.75);
    cairo_fill_preserve(cr);
    c.BeginGlow();
    GlowStroke(cr, 1.5, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        const double x = cx - 9 + (i % 2) * 10, y = cy - 9 + (i / 2) * 10;
        RoundedRect(cr, x, y, 8, 8, 1.5);
    }
    GlowStroke(cr, 1.4, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    c.EndGlow(2, 0.9);
}

// The accessory panel picture: 512 x 128, drawn from 28 pixels above the screen's top. Its
// rightmost 323 pixels hold the buttons; it is hidden 356 pixels further right, so columns
// left of 156 must stay empty. Dividers stand where the press regions of neighbouring
// buttons meet (both layouts, three and four buttons, put their borders within 3 pixels of
// these columns). It is opaque within its rim, so that the counters it slides over do not
// show through (the HUD draws it at 0.95 of full opacity at most), and its bottom rim runs
// between the third and fourth counters (82 pixels down the screen), so that it never cuts
// through one. Its left end is where its press region begins (the panel's margin of 33
// pixels is left bare): onslaught's four buttons on the small screen then end 77 pixels from
// the left, clear of a score of five figures.
constexpr double kPanelLeft = 189, kPanelBottom = 110, kChamfer = 34;
constexpr double kDividers[] = {292.5, 363, 436};

void PanelOutline(cairo_t* cr) {
    cairo_move_to(cr, 520, kPanelBottom);
    cairo_line_to(cr, kPanelLeft + kChamfer, kPanelBottom);
    cairo_line_to(cr, kPanelLeft, kPanelBottom - kChamfer);
    cairo_line_to(cr, kPanelLeft, -8);
}

void PanelBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    PanelOutline(cr);
    cairo_line_to(cr, 520, -8);
    cairo_close_path(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 28, 0, kPanelBottom);
    cairo_pattern_add_color_stop_rgba(fill, 0, 0.035, 0.08, 0.12, 1.0);
    cairo_pattern_add_color_stop_rgba(fill, 1, 0.02, 0.05, 0.08, 1.0);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    // A faint hatching over the fill: the panel reads as a solid plate, and what little of the
    // counters beneath the HUD's 95 % opacity lets through is lost in it.
    cairo_save(cr);
    cairo_clip(cr);
    for (double x = -128; x < 520; x += 4) {
        cairo_move_to(cr, x, 128);
        cairo_line_to(cr, x + 128, 0);
    }
    SetColour(cr, palette::kCyan, 0.07);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);

    c.BeginGlow();
    PanelOutline(cr);
    GlowStroke(cr, 1.3, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    // An inner rule, and short dividers between the buttons.
    cairo_move_to(cr, 520, kPanelBottom - 5);
    cairo_line_to(cr, kPanelLeft + kChamfer + 2, kPanelBottom - 5);
    SetColour(cr, palette::kCyan, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (double x : kDividers) {
        cairo_move_to(cr, x, 40);
        cairo_line_to(cr, x, kPanelBottom - 14);
    }
    SetColour(cr, palette::kCyan, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    c.EndGlow(2, 0.7);
}

// Added over the panel at low opacity: a soft cyan light along the rim and the dividers.
void PanelGlow(Canvas& c) {
    cairo_t* cr = c.cr();
    c.BeginGlow();
    PanelOutline(cr);
    SetColour(cr, palette::kCyan, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double x : kDividers) {
        cairo_move_to(cr, x, 44);
        cairo_line_to(cr, x, kPanelBottom - 18);
    }
    SetColour(cr, palette::kCyan, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.EndGlow(6, 1.6);
}

// Panel buttons are 64 x 64 quads whose centres the HUD spaces evenly; the icons are moved
// right inside their pictures (and a little down) towards the middle of their press regions.
void PanelButton(Canvas& c, double shiftX, const std::function<void(cairo_t*, double, double)>& icon,
                 Rgb core, Rgb glow) {
    cairo_t* cr = c.cr();
    const double cx = 32 + shiftX, cy = 38;
    c.BeginGlow();
    icon(cr, cx, cy);
    GlowStroke(cr, 2.0, core, glow);
    cairo_new_path(cr);
    c.EndGlow(2.5, 0.9);
}

}  // namespace

void AddHudPictures(std::vector<Picture>& out) {
    out.push_back({"pause_icon.png", 32, 32, true, [](Canvas& c) {
                       HudIcon(c, [](cairo_t* cr) { PauseBarsPath(cr, 16, 16, 24); });
                   }});
    out.push_back({"hudicon_resources.png", 32, 32, true, [](Canvas& c) {
                       HudIcon(c, [](cairo_t* cr) {
                           CrystalPath(cr, kHudIconX, kHudIconY, kHudIconSize);
                       });
                   }});
    out.push_back({"hudicon_rockets.png", 32, 32, true, [](Canvas& c) {
                       HudIcon(c, [](cairo_t* cr) {
                           RocketPath(cr, kHudIconX, kHudIconY, kHudIconSize + 1);
                       });
                   }});
    out.push_back({"hudicon_emps.png", 32, 32, true, [](Canvas& c) {
                       HudIcon(c, [](cairo_t* cr) {
                           EmpPath(cr, kHudIconX, kHudIconY, kHudIconSize - 2);
                       });
                   }});
    out.push_back({"hudicon_nukes.png", 32, 32, true, [](Canvas& c) {
                       HudIcon(c, [](cairo_t* cr) {
                           TrefoilPath(cr, kHudIconX, kHudIconY, 7.0, 2.7, 1.6);
                       });
                   }});
    out.push_back({"label_shield.png", 128, 16, false, [](Canvas& c) { BarLabel(c, "SHIELD"); }});
    out.push_back({"label_bunker.png", 128, 16, false, [](Canvas& c) { BarLabel(c, "BUNKER"); }});
    // Drawn 14 to 20 pixels wide: a power-of-two square with strokes heavy enough to survive.
    out.push_back({"lock_triangle.png", 32, 32, true, LockTriangle});
    out.push_back({"accessories_panel_button.png", 64, 64, false, CornerButton});
    out.push_back({"ap_background.png", 512, 128, false, PanelBackground});
    out.push_back({"ap_background_glow.png", 512, 128, false, PanelGlow});
    out.push_back({"panel_emp.png", 64, 64, false, [](Canvas& c) {
                       PanelButton(c, 10, [](cairo_t* cr, double x, double y) { EmpPath(cr, x, y, 38); },
                                   palette::kInk, palette::kCyan);
                   }});
    out.push_back({"panel_nuke.png", 64, 64, false, [](Canvas& c) {
                       PanelButton(c, 12, [](cairo_t* cr, double x, double y) {
                           TrefoilPath(cr, x, y, 16, 6, 3.4);
                       }, {1.0, 0.92, 0.78}, palette::kAmber);
                   }});
    out.push_back({"panel_resources.png", 64, 64, false, [](Canvas& c) {
                       PanelButton(c, 11, [](cairo_t* cr, double x, double y) {
                           CrystalPath(cr, x - 4, y, 30);
                           cairo_move_to(cr, x + 9, y - 8);
                           cairo_line_to(cr, x + 9, y + 4);
                           cairo_move_to(cr, x + 3, y - 2);
                           cairo_line_to(cr, x + 15, y - 2);
                       }, palette::kInk, palette::kCyan);
                   }});
    out.push_back({"panel_pause.png", 64, 64, false, [](Canvas& c) {
                       PanelButton(c, 3, [](cairo_t* cr, double x, double y) { PauseBarsPath(cr, x, y, 36); },
                                   palette::kInk, palette::kCyan);
                   }});
}

}  // namespace pictures
