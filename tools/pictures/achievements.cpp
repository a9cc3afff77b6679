// The achievement notice. The notice draws its panel at the panel picture's own size (from
// x, y) and the achievement's picture as a square of half the panel's height, from y plus a
// quarter of it, at the panel's left end; so that this picture can name the achievement in
// words at a size that reads, the panel is 256 x 256, transparent but for a band 50 pixels
// high at the top of that square (rows 64 to 114), and each achievement's picture is 128 x 128,
// drawn at its own size, its emblem, "ACHIEVEMENT" and the achievement's name in its top 50
// rows. The glow is added over the panel.
#include "lettering.h"
#include "pictures.h"
#include "symbols.h"

#include <algorithm>
#include <functional>
#include <string>

namespace pictures {

namespace {

constexpr Rgb kGold{1.0, 0.93, 0.76};
constexpr double kBandTop = 64, kBandBottom = 114, kBandRight = 134;

void PanelShape(cairo_t* cr) {
    // Flush with the screen's left edge, so the left side is off the picture.
    cairo_move_to(cr, -4, kBandTop);
    cairo_line_to(cr, kBandRight - 12, kBandTop);
    cairo_line_to(cr, kBandRight, kBandTop + 12);
    cairo_line_to(cr, kBandRight, kBandBottom - 12);
    cairo_line_to(cr, kBandRight - 12, kBandBottom);
    cairo_line_to(cr, -4, kBandBottom);
}

void AchievementPanel(Canvas& c) {
    cairo_t* cr = c.cr();
    PanelShape(cr);
    cairo_close_path(cr);
    SetColour(cr, palette::kPanel, 0.9);
    cairo_fill(cr);
    c.BeginGlow();
    PanelShape(cr);
    GlowStroke(cr, 1.3, kGold, palette::kAmber);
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

// One achievement's picture: its emblem (drawn on a 32-pixel grid) in a socket at the top
// left, "ACHIEVEMENT" beside it, and its name across the band below, narrowed to fit.
void Notice(Canvas& c, const char* title, const std::function<void(cairo_t*)>& emblem) {
    cairo_t* cr = c.cr();
    Circle(cr, 17, 17, 14);
    SetColour(cr, {0, 0, 0}, 0.5);
    cairo_fill(cr);
    c.BeginGlow();
    cairo_save(cr);
    cairo_translate(cr, 4, 4);
    cairo_scale(cr, 26.0 / 32.0, 26.0 / 32.0);
    emblem(cr);
    GlowStroke(cr, 1.6, kGold, palette::kAmber);
    cairo_new_path(cr);
    cairo_restore(cr);

    LetterStyle caption;
    caption.capHeight = 6;
    caption.tracking = 1.8;
    TextPath(cr, "ACHIEVEMENT", 36, 19, caption);
    SetColour(cr, palette::kAmber);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);

    LetterStyle name;
    name.capHeight = 11;
    name.tracking = 1.4;
    const double room = 120;
    name.widthScale = std::min(1.0, room / TextWidth(title, name));
    TextPath(cr, title, 64, 45, name, Align::kCentre);
    GlowStroke(cr, 1.5, kGold, palette::kAmber);
    cairo_new_path(cr);
    c.EndGlow(1.5, 0.8);
}

}  // namespace

void AddAchievementPictures(std::vector<Picture>& out) {
    out.push_back({"achievement_panel.png", 256, 256, false, AchievementPanel});
    out.push_back({"achievement_panel_glow.png", 256, 256, false, AchievementPanelGlow});
    struct Design {
        const char* id;
        const char* title;
        std::function<void(cairo_t*)> emblem;
    };
    const Design designs[] = {
        {"therminator", "THERMINATOR", [](cairo_t* cr) { DroidPath(cr, 16, 17, 27); }},
        {"tankbuster", "TANKBUSTER",
         [](cairo_t* cr) {
             TankPath(cr, 15, 19, 24);
             StarPath(cr, 24, 8, 5, 2, 4);
         }},
        {"jackal", "JACKAL", [](cairo_t* cr) { BomberPath(cr, 16, 17, 27); }},
        {"miser", "MISER",
         [](cairo_t* cr) {
             CrystalPath(cr, 10, 18, 15);
             CrystalPath(cr, 22, 18, 15);
             CrystalPath(cr, 16, 11, 16);
         }},
        {"unscathed", "UNSCATHED",
         [](cairo_t* cr) {
             ShieldPath(cr, 16, 16, 26);
             CheckPath(cr, 16, 15, 14);
         }},
        {"survivalism", "SURVIVALISM", [](cairo_t* cr) { ClockPath(cr, 16, 16, 26); }},
        {"herosoter", "HERO OF SOTER", [](cairo_t* cr) { StarPath(cr, 16, 17, 12, 5, 5); }},
        {"legendsoter", "LEGEND OF SOTER",
         [](cairo_t* cr) {
             LaurelPath(cr, 16, 17, 27);
             StarPath(cr, 16, 15, 7, 3, 5);
         }},
    };
    for (const Design& d : designs) {
        out.push_back({std::string("achievement_") + d.id + ".png", 128, 128, false,
                       [d](Canvas& c) { Notice(c, d.title, d.emblem); }});
    }
}

}  // namespace pictures
