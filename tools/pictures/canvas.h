// A cairo drawing surface for one picture, with the game's glowing-line look and the export
// that the game's textures need: straight alpha, and fully transparent pixels that carry the
// colour of their nearest visible neighbour (or white) instead of cairo's black.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace pictures {

struct Rgb {
    double r, g, b;
};

// The palette: cool, clean lines for the HUD and menus; warm accents only where a picture
// warns (nukes, radiation) or rewards (achievements).
namespace palette {
constexpr Rgb kWhite{1.0, 1.0, 1.0};
constexpr Rgb kInk{0.88, 0.97, 1.0};       // line cores
constexpr Rgb kCyan{0.36, 0.80, 1.0};      // glows and accents
constexpr Rgb kDeepCyan{0.10, 0.42, 0.62};
constexpr Rgb kPanel{0.025, 0.06, 0.095};  // panel fill, used translucent
constexpr Rgb kAmber{1.0, 0.74, 0.32};
constexpr Rgb kRed{1.0, 0.32, 0.26};
constexpr Rgb kGreen{0.45, 1.0, 0.55};
constexpr Rgb kField{0.44, 0.20, 0.20};    // the battlefield's horizon and rings
}  // namespace palette

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Everything drawn between BeginGlow and EndGlow is composited twice: once blurred by a
    // Gaussian of the given radius (standard deviation, pixels) at the given strength, once
    // sharp on top. Glows may not nest.
    void BeginGlow();
    void EndGlow(double blurRadius, double strength);

    // Replaces every pixel with the straight-alpha colour the field gives for the pixel's
    // centre (x + 0.5, y + 0.5); for procedural glows whose profile matters exactly.
    void PaintField(const std::function<void(double x, double y, Rgb& colour, double& alpha)>& f);

    // Turns the picture grey and darker: the look of an upgrade the player cannot afford.
    void Desaturate(double brightness);

    // Writes the picture as an 8-bit RGBA PNG. whiteSprite: every pixel's colour is white and
    // only alpha varies (for pictures the game tints). Returns false if the file could not be
    // written.
    bool WritePng(const std::string& path, bool whiteSprite) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    bool inGlow_ = false;
};

// Small path helpers shared by every family of pictures.
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ChamferRect(cairo_t* cr, double x, double y, double w, double h, double c);
void Circle(cairo_t* cr, double x, double y, double r);
// Strokes the current path as a glowing line: a soft halo of the glow colour under a core.
// Keeps the path.
void GlowStroke(cairo_t* cr, double width, Rgb core, Rgb glow, double alpha = 1.0);

}  // namespace pictures
