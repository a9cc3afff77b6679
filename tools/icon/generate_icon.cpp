// generate_icon DATA_DIR SOURCE_DIR: the desktop icon, the glowing bunker on the battlefield
// under a night sky with its moon, on a dark rounded tile so that it reads on light and dark
// panels alike. Each size is drawn on its own rather than scaled from the largest: lines keep a
// width that stays crisp at 48 pixels and the smallest sizes leave out the faintest stars.
// Deterministic: fixed shapes, no randomness.
#include "canvas.h"
#include "symbols.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

using pictures::Canvas;
namespace palette = pictures::palette;

// The sizes of the hicolor theme that desktops look up for an application icon; 192 and 512
// are also the ones a web app's manifest offers for the home screen and the splash.
const int kSizes[] = {48, 64, 128, 192, 256, 512};

// Geometry is laid out on a 256-unit square and scaled to the icon's size.
constexpr double kUnits = 256;

struct Star {
    double x, y, radius, brightness;
};
// Brightest first: the small sizes keep only the first few.
const Star kStars[] = {
    {58, 62, 2.2, 1.0},  {104, 40, 1.8, 0.9},  {218, 118, 1.7, 0.85}, {36, 112, 1.6, 0.8},
    {146, 78, 1.5, 0.7}, {80, 96, 1.3, 0.6},   {130, 30, 1.2, 0.55},  {206, 36, 1.3, 0.6},
    {162, 112, 1.1, 0.5}, {30, 78, 1.0, 0.45}, {118, 120, 1.0, 0.4},  {224, 74, 1.0, 0.45},
};

// The ridge behind the bunker, every 16 units from the left edge of the square.
const double kRidge[] = {150, 146, 139, 141, 134, 127, 133, 140, 137,
                         131, 123, 118, 126, 135, 139, 143, 146};

void MakeFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    }
}

class IconPainter {
public:
    explicit IconPainter(Canvas& canvas)
        : c_(canvas), cr_(canvas.cr()), pixelsPerUnit_(canvas.Width() / kUnits) {}

    void Paint() {
        cairo_save(cr_);
        cairo_scale(cr_, pixelsPerUnit_, pixelsPerUnit_);
        Tile();
        TilePath();
        cairo_clip(cr_);
        Stars();
        // The glow works on pixels: it starts from the unscaled matrix, and the clip keeps its
        // halo inside the tile's rounded corners.
        cairo_identity_matrix(cr_);
        c_.BeginGlow();
        cairo_save(cr_);
        cairo_scale(cr_, pixelsPerUnit_, pixelsPerUnit_);
        Moon();
        Ridge();
        RangeRings();
        Bunker();
        cairo_restore(cr_);
        c_.EndGlow(std::max(0.8, 6 * pixelsPerUnit_), 0.9);
        cairo_reset_clip(cr_);
        cairo_scale(cr_, pixelsPerUnit_, pixelsPerUnit_);
        Rim();
        cairo_restore(cr_);
    }

private:
    // A line width in units that never drops below a given number of pixels.
    double Width(double units, double minPixels) const {
        return std::max(units, minPixels / pixelsPerUnit_);
    }

    void TilePath() { pictures::RoundedRect(cr_, 12, 12, 232, 232, 44); }

    void Tile() {
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 12, 0, 244);
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.02, 0.04, 0.085);
        cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.045, 0.035, 0.075);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.012, 0.012, 0.024);
        TilePath();
        cairo_set_source(cr_, sky);
        cairo_fill(cr_);
        cairo_pattern_destroy(sky);
    }

    void Rim() {
        TilePath();
        pictures::SetColour(cr_, palette::kDeepCyan, 0.9);
        cairo_set_line_width(cr_, Width(3, 1));
        cairo_stroke(cr_);
    }

    void Stars() {
        const int keep = c_.Width() < 64 ? 4 : c_.Width() < 128 ? 7 : 12;
        for (int i = 0; i < keep; ++i) {
            const Star& s = kStars[i];
            pictures::Circle(cr_, s.x, s.y, std::max(s.radius, 0.55 / pixelsPerUnit_));
            pictures::SetColour(cr_, {0.85, 0.92, 1.0}, s.brightness);
            cairo_fill(cr_);
        }
    }

    void Moon() {
        pictures::Circle(cr_, 190, 68, 20);
        pictures::GlowStroke(cr_, Width(3.2, 1.1), {0.80, 0.45, 0.45}, palette::kField);
        cairo_new_path(cr_);
    }

    void Ridge() {
        for (size_t i = 0; i < std::size(kRidge); ++i) {
            if (i == 0)
                cairo_move_to(cr_, 0, kRidge[i]);
            else
                cairo_line_to(cr_, 16.0 * i, kRidge[i]);
        }
        pictures::GlowStroke(cr_, Width(2.6, 1.0), {0.72, 0.40, 0.40}, palette::kField);
        cairo_new_path(cr_);
    }

    // Ellipses on the ground around the bunker, as the battlefield's range rings in perspective.
    void RangeRings() {
        const double radii[][2] = {{74, 15}, {128, 28}};
        for (const auto& r : radii) {
            cairo_save(cr_);
            cairo_translate(cr_, 128, 204);
            cairo_scale(cr_, r[0], r[1]);
            cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr_);
            pictures::SetColour(cr_, palette::kField, 0.85);
            cairo_set_line_width(cr_, Width(2.4, 1.0));
            cairo_stroke(cr_);
        }
    }

    void Bunker() {
        // The bunker's ground line lies at its centre plus 0.45 of half its size: on the rings.
        const double size = 150;
        pictures::BunkerPath(cr_, 128, 204 - 0.45 * size / 2, size);
        pictures::GlowStroke(cr_, Width(5.5, 1.4), palette::kInk, palette::kCyan);
        cairo_new_path(cr_);
    }

    Canvas& c_;
    cairo_t* cr_;
    double pixelsPerUnit_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: generate_icon DATA_DIR SOURCE_DIR\n");
        return 2;
    }
    int failures = 0;
    for (int size : kSizes) {
        const std::string folder = std::string(argv[1]) + "/icons/hicolor/" +
                                   std::to_string(size) + "x" + std::to_string(size) + "/apps";
        MakeFolders(folder);
        Canvas canvas(size, size);
        IconPainter(canvas).Paint();
        if (!canvas.WritePng(folder + "/quorvane.png", false)) {
            std::fprintf(stderr, "generate_icon: cannot write %s/quorvane.png\n", folder.c_str());
            ++failures;
        }
    }
    std::printf("generate_icon: %zu sizes in %s/icons/hicolor\n", std::size(kSizes), argv[1]);
    return failures ? 1 : 0;
}
