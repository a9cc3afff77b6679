// The achievement notice: its panel (256 x 64, drawn at its own size with coordinates 0..1),
// the glow added over it, and the eight 32 x 32 icons (the notice draws an icon as a square of
// half the panel's height at the panel's left end, centred vertically).
#include "lettering.h"
#include "pictures.h"
#include "symbols.h"

#include <functional>

namespace pictures {

namespace {

constexpr Rgb kGold{1.0, 0.93, 0.76};

void PanelShape(cairo_t* cr) {
    // Flush with the screen's left edge, so the left side is off the picture.
    cairo_move_to(cr, -4, 5);
    cairo_line_to(cr, 238, 5);
    cairo_line_to(cr, 252, 19);
    cairo_line_to(cr, 252, 45);
    cairo_line_to(cr, 238, 59);
    cairo_line_to(cr, -4, 59);
}

void AchievementPanel(Canvas& c) {
    cairo_t* cr = c.cr();
    PanelShape(cr);
    cairo_close_path(cr);
    SetColour(cr, palette::kPanel, 0.88);
    cairo_fill(cr);
    // A darker socket behind the icon.
    Circle(cr, 16, 32, 18);
    SetColour(cr, {0, 0, 0}, 0.5);
    cairo_fill(cr);
    c.BeginGlow();
    PanelShape(cr);
    GlowStroke(cr, 1.3, kGold, palette::kAmber);
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 14);
    cairo_line_to(cr, 40, 50);
    SetColour(cr, palette::kAmber, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    LetterStyle small;
    small.capHeight = 8;
    small.tracking = 2.2;
    TextPath(cr, "ACHIEVEMENT", 50, 26, small);
    SetColour(cr, palette::kAmber);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    LetterStyle big;
    big.capHeight = 13;
    big.tracking = 1.8;
    TextPath(cr, "UNLOCKED", 50, 48, big);
    GlowStroke(cr, 1.5, kGold, palette::kAmber);
    cairo_new_path(cr);
    c.EndGlow(2, 0.8);
}

// Added with (one, one) blending, where alpha plays no part: the picture is opaque, black
// wherever nothing is to be added.
void AchievementPanelGlow(Canvas& c) {
    cairo_t* cr = c.cr();
    c.BeginGlow();
    PanelShape(cr);
    SetColour(cr, palette::kAmber, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.EndGlow(4, 1.4);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
}

void Icon(Canvas& c, const std::function<void(cairo_t*)>& path) {
    cairo_t* cr = c.cr();
    c.BeginGlow();
    path(cr);
    GlowStroke(cr, 1.5, kGold, palette::kAmber);
    cairo_new_path(cr);
    c.EndGlow(1.5, 0.8);
}

}  // namespace

void AddAchievementPictures(std::vector<Picture>& out) {
    out.push_back({"achievement_panel.png", 256, 64, false, AchievementPanel});
    out.push_back({"achievement_panel_glow.png", 256, 64, false, AchievementPanelGlow});
    out.push_back({"achievement_therminator.png", 32, 32, false, [](Canvas& c) {
                       Icon(c, [](cairo_t* cr) { DroidPath(cr, 16, 17, 27); });
                   }});
    out.push_back({"achievement_tankbuster.png", 32, 32, false, [](Canvas& c) {
                       Icon(c, [](cairo_t* cr) {
                           TankPath(cr, 15, 19, 24);
                           StarPath(cr, 24, 8, 5, 2, 4);
                       });
                   }});
    out.push_back({"achievement_jackal.png", 32, 32, false, [](Canvas& c) {
                       Icon(c, [](cairo_t* cr) { BomberPath(cr, 16, 17, 27); });
                   }});
    out.push_back({"achievement_miser.png", 32, 32, false, [](Canvas& c) {
                       Icon(c, [](cairo_t* cr) {
                           CrystalPath(cr, 10, 18, 15);
                           CrystalPath(cr, 22, 18, 15);
                           CrystalPath(cr, 16, 11, 16);
                       });
                   }});
    out.push_back({"achievement_unscathed.png", 32, 32, false, [](Canvas& c) {
                       Icon(c, [](cairo_t* cr) {
                           ShieldPath(cr, 16, 16, 26);
                           CheckPath(cr, 16, 15, 14);
                       });
                   }});
    out.push_back({"achievement_survivalism.png", 32, 32, false, [](Canvas& c) {
                       Icon(c, [](cairo_t* cr) { ClockPath(cr, 16, 16, 26); });
                   }});
    out.push_back({"achievement_herosoter.png", 32, 32, false, [](Canvas& c) {
                       Icon(c, [](cairo_t* cr) { StarPath(cr, 16, 17, 12, 5, 5); });
                   }});
    out.push_back({"achievement_legendsoter.png", 32, 32, false, [](Canvas& c) {
                       Icon(c, [](cairo_t* cr) {
                           LaurelPath(cr, 16, 17, 27);
                           StarPath(cr, 16, 15, 7, 3, 5);
                       });
                   }});
}

}  // namespace pictures
