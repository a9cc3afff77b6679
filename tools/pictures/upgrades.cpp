// The upgrade screen: the card panel (a 512 x 256 quad centred on the 310 x 231 card, tinted
// with the upgrade's colour), the highlight over it, the buy button and the ten upgrade icons
// with their greyed "_disabled" forms (60 x 60 quads: power-of-two 64 x 64 pictures).
#include "lettering.h"
#include "pictures.h"
#include "symbols.h"

#include <cmath>
#include <functional>
#include <string>

namespace pictures {

namespace {

// Where the card lies inside the panel picture.
constexpr double kCardX = (512 - 310) / 2.0, kCardY = (256 - 231) / 2.0;
constexpr double kCardW = 310, kCardH = 231, kCardChamfer = 14;

void CardShape(cairo_t* cr, double inset) {
    ChamferRect(cr, kCardX + inset, kCardY + inset, kCardW - 2 * inset, kCardH - 2 * inset,
                kCardChamfer - inset * 0.4);
}

// Drawn in greys so that the tint gives the frame the upgrade's colour; the inside stays dark.
// The game draws the card's texts, icon and buy button over it.
void UpgradePanel(Canvas& c) {
    cairo_t* cr = c.cr();
    CardShape(cr, 1);
    SetColour(cr, {0.06, 0.06, 0.06}, 0.9);
    cairo_fill(cr);
    c.BeginGlow();
    CardShape(cr, 1);
    GlowStroke(cr, 1.6, palette::kWhite, {0.8, 0.8, 0.8});
    cairo_new_path(cr);
    // A faint inner frame; the texts' places depend on the font, so the card keeps its middle
    // free of lines.
    CardShape(cr, 5);
    SetColour(cr, palette::kWhite, 0.2);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    c.EndGlow(3, 0.7);
}

// Laid over the card at about a third of its opacity: light falling on the top of the glass.
void UpgradePanelHighlight(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    CardShape(cr, 2);
    cairo_clip(cr);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, kCardY, 0, kCardY + kCardH * 0.45);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
    cairo_rectangle(cr, kCardX, kCardY, kCardW, kCardH);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);
    CardShape(cr, 2);
    SetColour(cr, palette::kWhite, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The game stretches this picture over the 200 x 80 buy area; it is drawn in that area's
// proportions (design units of the 200 x 80 area, scaled to the 256 x 128 picture).
// The buy button's press area is 200 x 80 below a card's third line of description; the
// visible button keeps to its lower part (rows 27 to 71 of the 80), clear of that line and of
// the card's bottom rim.
void UpgradeBuy(Canvas& c) {
    constexpr double kTop = 27, kHeight = 44;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_scale(cr, 256.0 / 200.0, 128.0 / 80.0);
    ChamferRect(cr, 14, kTop, 172, kHeight, 10);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, kTop, 0, kTop + kHeight);
    cairo_pattern_add_color_stop_rgba(fill, 0, 0.10, 0.36, 0.52, 0.92);
    cairo_pattern_add_color_stop_rgba(fill, 1, 0.03, 0.13, 0.21, 0.92);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
    c.BeginGlow();
    cairo_save(cr);
    cairo_scale(cr, 256.0 / 200.0, 128.0 / 80.0);
    ChamferRect(cr, 14, kTop, 172, kHeight, 10);
    GlowStroke(cr, 1.6, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    CrystalPath(cr, 64, kTop + kHeight / 2, 19);
    LetterStyle s;
    s.capHeight = 17;
    s.tracking = 2.2;
    TextPath(cr, "BUY", 80, kTop + (kHeight + s.capHeight) / 2, s);
    GlowStroke(cr, 2.2, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    cairo_restore(cr);
    c.EndGlow(2, 0.9);
}

using IconFn = std::function<void(cairo_t*, double cx, double cy)>;

void UpgradeIcon(Canvas& c, const IconFn& icon, Rgb core, Rgb glow) {
    cairo_t* cr = c.cr();
    RoundedRect(cr, 3.5, 3.5, 57, 57, 8);
    SetColour(cr, palette::kPanel, 0.7);
    cairo_fill_preserve(cr);
    SetColour(cr, palette::kCyan, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    c.BeginGlow();
    icon(cr, 32, 32);
    GlowStroke(cr, 2.2, core, glow);
    cairo_new_path(cr);
    c.EndGlow(2.5, 0.9);
}

void Plus(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x - s, y);
    cairo_line_to(cr, x + s, y);
    cairo_move_to(cr, x, y - s);
    cairo_line_to(cr, x, y + s);
}

void OutwardArrows(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 4; ++i) {
        const double a = M_PI / 4 + i * M_PI / 2;
        const double ux = std::cos(a), uy = std::sin(a);
        const double tx = cx + ux * r, ty = cy + uy * r;
        cairo_move_to(cr, cx + ux * (r - 6), cy + uy * (r - 6));
        cairo_line_to(cr, tx, ty);
        cairo_line_to(cr, tx - ux * 4 - uy * 3, ty - uy * 4 + ux * 3);
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, tx - ux * 4 + uy * 3, ty - uy * 4 - ux * 3);
    }
}

struct IconDesign {
    const char* id;
    IconFn draw;
    Rgb core, glow;
    std::function<void(Canvas&)> extra;  // parts in colours of their own
};

std::vector<IconDesign> Icons() {
    return {
        {"bunker", [](cairo_t* cr, double x, double y) {
             BunkerPath(cr, x - 2, y + 2, 46);
             Plus(cr, x + 16, y - 14, 5);
         }, palette::kInk, palette::kCyan, nullptr},
        {"shield", [](cairo_t* cr, double x, double y) {
             ShieldPath(cr, x, y, 42);
             ShieldPath(cr, x, y + 1, 26);
         }, palette::kInk, palette::kCyan, nullptr},
        {"rockets", [](cairo_t* cr, double x, double y) { RocketPath(cr, x, y, 42); },
         palette::kInk, palette::kCyan, nullptr},
        {"emps", [](cairo_t* cr, double x, double y) { EmpPath(cr, x, y, 44); }, palette::kInk,
         palette::kCyan, nullptr},
        {"nukes", [](cairo_t* cr, double x, double y) { TrefoilPath(cr, x, y, 19, 7, 4); },
         {1.0, 0.92, 0.78}, palette::kAmber, nullptr},
        {"weapon_upgrade", [](cairo_t* cr, double x, double y) {
             GunPath(cr, x - 7, y + 2, 36);
             ChevronsPath(cr, x + 13, y - 2, 22, 3);
         }, palette::kInk, palette::kCyan, nullptr},
        {"radar_distance", [](cairo_t* cr, double x, double y) {
             RadarPath(cr, x, y, 28);
             OutwardArrows(cr, x, y, 21);
         }, palette::kInk, palette::kCyan, nullptr},
        {"radar_color", [](cairo_t* cr, double x, double y) { RadarPath(cr, x, y, 42); },
         palette::kInk, palette::kCyan,
         [](Canvas& c) {
             cairo_t* cr = c.cr();
             const struct {
                 double x, y;
                 Rgb colour;
             } blips[] = {{41, 25, palette::kRed}, {22, 38, palette::kGreen}, {38, 42, palette::kAmber}};
             c.BeginGlow();
             for (const auto& b : blips) {
                 Circle(cr, b.x, b.y, 3.2);
                 SetColour(cr, b.colour);
                 cairo_fill(cr);
             }
             c.EndGlow(2, 1.0);
         }},
        {"recycling", [](cairo_t* cr, double x, double y) {
             RecyclePath(cr, x, y, 44);
             CrystalPath(cr, x, y, 12);
         }, palette::kInk, palette::kCyan, nullptr},
        {"mining", [](cairo_t* cr, double x, double y) { DrillPath(cr, x, y, 44); }, palette::kInk,
         palette::kCyan, nullptr},
    };
}

}  // namespace

void AddUpgradePictures(std::vector<Picture>& out) {
    out.push_back({"upgrade_panel.png", 512, 256, false, UpgradePanel});
    out.push_back({"upgrade_panel_highlight.png", 512, 256, true, UpgradePanelHighlight});
    out.push_back({"upgrade_buy.png", 256, 128, false, UpgradeBuy});
    for (const auto& design : Icons()) {
        for (bool disabled : {false, true}) {
            const std::string name = std::string(design.id) + (disabled ? "_disabled.png" : ".png");
            out.push_back({name, 64, 64, false, [design, disabled](Canvas& c) {
                               UpgradeIcon(c, design.draw, design.core, design.glow);
                               if (design.extra) design.extra(c);
                               if (disabled) c.Desaturate(0.5);
                           }});
        }
    }
}

}  // namespace pictures
