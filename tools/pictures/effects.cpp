// Battlefield effects: the soft line profile, the bar highlight, explosion glows and the
// radiation symbol. All white: the game tints them and mostly adds them to the screen.
#include "pictures.h"
#include "symbols.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

double Smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Across the band (v) a bright core inside a soft halo, reaching zero at both edges so that
// neighbouring bands meet without a seam; along the band (u) nothing changes.
void SmoothLineSegment(Canvas& c) {
    const double h = c.Height();
    c.PaintField([h](double, double y, Rgb&, double& a) {
        const double d = std::fabs(y / h - 0.5) * 2;  // 0 in the middle, 1 at the edges
        a = 0.6 * std::exp(-std::pow(d / 0.2, 2)) + 0.4 * std::pow(1 - d * d, 3);
    });
}

// Drawn over the upper half of a bar at 30 %: strongest along the top, fading downwards
// and towards both ends.
void ProgressbarHighlight(Canvas& c) {
    const double w = c.Width(), h = c.Height();
    c.PaintField([w, h](double x, double y, Rgb&, double& a) {
        const double ends = Smooth(0, 6, x) * Smooth(0, 6, w - x);
        const double fall = 1 - 0.8 * (y / h);
        a = ends * fall * (y < 2 ? 1.0 : 0.8);
    });
}

double Burst(double r, double theta, double rays) {
    const double core = 0.95 * std::exp(-std::pow(r / 0.09, 2));
    const double body = 0.55 * std::exp(-std::pow(r / 0.34, 2));
    const double halo = 0.18 * std::exp(-std::pow(r / 0.62, 2));
    const double spikes =
        0.22 * std::exp(-std::pow(r / 0.55, 2)) * std::pow(std::fabs(std::cos(rays * theta)), 24);
    return (core + body + halo + spikes) * (1 - Smooth(0.82, 1.0, r));
}

// The flash of something blowing up in the air: a hot core, a round body and faint rays.
void ExplosionFull(Canvas& c) {
    const double half = c.Width() / 2.0;
    c.PaintField([half](double x, double y, Rgb&, double& a) {
        const double dx = (x - half) / half, dy = (y - half) / half;
        a = Burst(std::hypot(dx, dy), std::atan2(dy, dx) + 0.3, 4);
    });
}

// The same flash for something on the ground: the lower half is cut off at the ground line
// (the glow's centre), where a flat streak spreads sideways along the ground.
void ExplosionHalf(Canvas& c) {
    const double half = c.Width() / 2.0;
    c.PaintField([half](double x, double y, Rgb&, double& a) {
        const double dx = (x - half) / half, dy = (y - half) / half;
        const double dome = Burst(std::hypot(dx, dy * 1.15), std::atan2(dy, dx) + 0.3, 4);
        const double below = dy > 0 ? std::exp(-std::pow(dy / 0.05, 2)) : 1.0;
        const double streak = 0.6 * std::exp(-std::pow(dy / 0.035, 2)) *
                              std::exp(-std::pow(dx / 0.55, 2)) * (1 - Smooth(0.85, 1.0, std::fabs(dx)));
        a = dome * below + streak;
    });
}

void RadiationSymbol(Canvas& c) {
    cairo_t* cr = c.cr();
    const double m = c.Width() / 2.0;
    // A faint filled trefoil inside glowing outlines and a ring.
    TrefoilPath(cr, m, m, m * 0.82, m * 0.26, m * 0.17);
    SetColour(cr, palette::kWhite, 0.35);
    cairo_fill_preserve(cr);
    c.BeginGlow();
    GlowStroke(cr, 3.0, palette::kWhite, palette::kWhite, 0.9);
    cairo_new_path(cr);
    Circle(cr, m, m, m * 0.93);
    GlowStroke(cr, 2.5, palette::kWhite, palette::kWhite, 0.7);
    cairo_new_path(cr);
    c.EndGlow(5, 0.9);
}

}  // namespace

void AddEffectPictures(std::vector<Picture>& out) {
    // Bands map u along and v across a line; only v has a profile.
    out.push_back({"smooth_line_segment.png", 16, 32, true, SmoothLineSegment});
    out.push_back({"progressbar_highlight.png", 64, 16, true, ProgressbarHighlight});
    // Glow sprites are 150 x 150 quads (scaled) with coordinates 0..1: power-of-two squares.
    out.push_back({"explosion_full.png", 256, 256, true, ExplosionFull});
    out.push_back({"explosion_half.png", 256, 256, true, ExplosionHalf});
    // A 256 x 256 quad over the nuke's flash.
    out.push_back({"radiation_symbol.png", 256, 256, true, RadiationSymbol});
}

}  // namespace pictures
