/*
 * Holds one cairo picture, adds blurred glows to it, edits its pixels and exports it as a PNG.
 * Drawing between BeginGlow and EndGlow goes to a separate group, which EndGlow reads back, blurs
 * with three pairs of box passes and lays on the picture under its sharp self. Pixels in cairo's
 * surface are 32-bit words with alpha on top and colours premultiplied, so code that writes them
 * must keep each channel at or below alpha. Direct access is bracketed by a flush before and,
 * after writing, a dirty mark. WritePng turns the colours back to straight alpha.
 */
#include "canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

namespace pictures {

namespace {

// Three box passes approximate a Gaussian; the box radii follow from the standard deviation.
void BoxRadii(double sigma, int radii[3]) {
    // The ideal box width is rarely an odd whole number, so the passes mix the odd widths on
    // either side of it. For sigma 2 the ideal is about 4.12, giving widths 3 and 5; m is 1.5,
    // rounded to 2, so the radii are 1, 1 and 2. Sigma 0 gives three radii of 0, which means no
    // blur.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m = (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) /
                     (-4.0 * lower - 4.0);
    const int smaller = static_cast<int>(std::lround(m));
    for (int i = 0; i < 3; ++i) radii[i] = ((i < smaller ? lower : upper) - 1) / 2;
}

// One box pass along rows (stride 1) or columns; pixels outside count as transparent, so a
// glow near the edge fades instead of smearing the border pixel.
void BoxPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, int r,
             bool horizontal) {
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    // prefix[i] is the sum of the first i pixels of the line, so any window costs one subtraction
    // however large r is. Doubles keep that difference accurate.
    std::vector<double> prefix(static_cast<size_t>(len) + 1);
    for (int line = 0; line < lines; ++line) {
        for (int ch = 0; ch < 4; ++ch) {
            prefix[0] = 0;
            for (int i = 0; i < len; ++i) {
                const int x = horizontal ? i : line, y = horizontal ? line : i;
                prefix[i + 1] = prefix[i] + in[(static_cast<size_t>(y) * w + x) * 4 + ch];
            }
            for (int i = 0; i < len; ++i) {
                // The window is half open, from a up to but not including b. With r = 1 at i = 0
                // it holds two pixels, yet the sum is still divided by three, which produces the
                // fade at the border.
                const int a = std::max(0, i - r), b = std::min(len, i + r + 1);
                const int x = horizontal ? i : line, y = horizontal ? line : i;
                out[(static_cast<size_t>(y) * w + x) * 4 + ch] =
                    static_cast<float>(prefix[b] - prefix[a]) * scale;
            }
        }
    }
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}

Canvas::~Canvas() {
    // The context goes first because it draws on the surface.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Must be paired with EndGlow, which closes both the saved state and the group opened here. The
// current path is not part of cairo's saved state, so a path left over inside the glow is still
// there afterwards unless the caller clears it.
void Canvas::BeginGlow() {
    inGlow_ = true;
    cairo_save(cr_);
    cairo_push_group(cr_);
}

void Canvas::EndGlow(double blurRadius, double strength) {
    // Without an open group, popping one would put the cairo context into an error state.
    if (!inGlow_) return;
    inGlow_ = false;
    cairo_pattern_t* group = cairo_pop_group(cr_);
    cairo_restore(cr_);
    cairo_surface_t* groupSurface = nullptr;
    // The surface still belongs to the pattern, so it is not destroyed separately.
    cairo_pattern_get_surface(group, &groupSurface);
    cairo_surface_flush(groupSurface);

    // The group may be a similar surface; draw it into an image we can read.
    cairo_surface_t* sharp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    {
        cairo_t* c = cairo_create(sharp);
        cairo_set_source(c, group);
        cairo_paint(c);
        cairo_destroy(c);
    }
    cairo_surface_flush(sharp);
    const int stride = cairo_image_surface_get_stride(sharp);
    const unsigned char* data = cairo_image_surface_get_data(sharp);
    // Blurring works on the premultiplied values, so clear pixels add no dark colour to the
    // average. Each pixel takes four floats in the order red, green, blue, alpha.
    std::vector<float> a(static_cast<size_t>(width_) * height_ * 4), b(a.size());
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            float* q = &a[(static_cast<size_t>(y) * width_ + x) * 4];
            q[0] = (p >> 16) & 255;
            q[1] = (p >> 8) & 255;
            q[2] = p & 255;
            q[3] = (p >> 24) & 255;
        }
    }
    int radii[3];
    BoxRadii(blurRadius, radii);
    // Each round goes from a to b along rows and back to a along columns, so the result is in a
    // when the loop ends.
    for (int i = 0; i < 3; ++i) {
        BoxPass(a, b, width_, height_, radii[i], true);
        BoxPass(b, a, width_, height_, radii[i], false);
    }
    cairo_surface_t* blurred = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_surface_flush(blurred);
    unsigned char* out = cairo_image_surface_get_data(blurred);
    const int outStride = cairo_image_surface_get_stride(blurred);
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(out + y * outStride);
        for (int x = 0; x < width_; ++x) {
            const float* q = &a[(static_cast<size_t>(y) * width_ + x) * 4];
            // A strength above 1 brightens the halo until alpha reaches its cap. At strength 1.4,
            // alpha 100 becomes 140 and a red of 90 becomes 126; alpha 200 would become 280 and
            // stops at 255.
            const float al = std::min(255.0f, q[3] * static_cast<float>(strength));
            // Premultiplied data: no channel may exceed alpha.
            auto ch = [&](float v) {
                return static_cast<uint32_t>(
                    std::lround(std::min(al, v * static_cast<float>(strength))));
            };
            row[x] = (static_cast<uint32_t>(std::lround(al)) << 24) | (ch(q[0]) << 16) |
                     (ch(q[1]) << 8) | ch(q[2]);
        }
    }
    cairo_surface_mark_dirty(blurred);

    cairo_save(cr_);
    // Both images are in the picture's own pixels, so a scale or shift set by the caller must not
    // apply to them again. The blurred one is painted first to lie underneath.
    cairo_identity_matrix(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr_, blurred, 0, 0);
    cairo_paint(cr_);
    cairo_set_source_surface(cr_, sharp, 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);

    cairo_surface_destroy(blurred);
    cairo_surface_destroy(sharp);
    cairo_pattern_destroy(group);
}

void Canvas::PaintField(
    const std::function<void(double x, double y, Rgb& colour, double& alpha)>& f) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            // A field that sets neither value leaves a fully transparent pixel. What was there
            // before is overwritten, not blended.
            Rgb c{1, 1, 1};
            double a = 0;
            f(x + 0.5, y + 0.5, c, a);
            a = std::clamp(a, 0.0, 1.0);
            const uint32_t al = static_cast<uint32_t>(std::lround(a * 255));
            auto ch = [&](double v) {
                // Multiplying by the rounded alpha, not the original one, keeps the channel within
                // it. Alpha 0.5 is stored as 128, and a channel of 0.5 as 64.
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * al));
            };
            row[x] = (al << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

// The weights add up to 1, so with brightness from 0 to 1 the grey never exceeds alpha and the
// pixel stays validly premultiplied. Red 200, green 100 and blue 50 give 122.5, which at
// brightness 0.5 is stored as 61. Alpha is unchanged.
void Canvas::Desaturate(double brightness) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            const double r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            const uint32_t v = static_cast<uint32_t>(
                std::lround((0.30 * r + 0.55 * g + 0.15 * b) * brightness));
            row[x] = (p & 0xFF000000u) | (v << 16) | (v << 8) | v;
        }
    }
    cairo_surface_mark_dirty(surface_);
}

bool Canvas::WritePng(const std::string& path, bool whiteSprite) const {
    cairo_surface_flush(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const size_t count = static_cast<size_t>(width_) * height_;
    std::vector<unsigned char> rgba(count * 4);

    // Colours of faint pixels are poorly defined after premultiplication (alpha 3 leaves
    // three levels per channel), so they and the fully transparent ones take the colour of the
    // nearest pixel that is solid enough to trust.
    constexpr unsigned kTrusted = 12;
    // For each pixel, the index of the solid pixel whose colour it will take; -1 means not reached
    // yet.
    std::vector<int> source(count, -1);
    std::deque<int> queue;
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            const unsigned a = (p >> 24) & 255;
            const size_t i = static_cast<size_t>(y) * width_ + x;
            unsigned char* q = &rgba[i * 4];
            q[3] = static_cast<unsigned char>(a);
            if (whiteSprite) {
                q[0] = q[1] = q[2] = 255;
                // Skips the queue as well, so the colour spreading below does not run for white
                // sprites.
                continue;
            }
            if (a > 0) {
                for (int c = 0; c < 3; ++c) {
                    const unsigned v = (p >> (16 - 8 * c)) & 255;
                    // Undoes the premultiplication, with a / 2 added to round to nearest: a stored
                    // 64 at alpha 128 gives (16320 + 64) / 128 = 128.
                    q[c] = static_cast<unsigned char>(std::min(255u, (v * 255 + a / 2) / a));
                }
            } else {
                q[0] = q[1] = q[2] = 255;
            }
            if (a >= kTrusted) {
                source[i] = static_cast<int>(i);
                queue.push_back(static_cast<int>(i));
            }
        }
    }
    // A breadth-first search from all solid pixels at once. The queue is first in, first out, so a
    // pixel is claimed by a source the fewest horizontal and vertical steps away. With at least
    // one source the search reaches the whole picture, so no -1 is left for the copy below. With
    // none, the colours from the first pass stay.
    if (!whiteSprite && !queue.empty()) {
        while (!queue.empty()) {
            const int i = queue.front();
            queue.pop_front();
            const int x = i % width_, y = i / width_;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= width_ || n[1] >= height_) continue;
                const int j = n[1] * width_ + n[0];
                if (source[j] >= 0) continue;
                source[j] = source[i];
                queue.push_back(j);
            }
        }
        for (size_t i = 0; i < count; ++i) {
            // Solid pixels are never changed, so the order of copying does not matter. Only colour
            // is copied; the faint pixel keeps its own alpha.
            if (rgba[i * 4 + 3] >= kTrusted) continue;
            const size_t s = static_cast<size_t>(source[i]);
            for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = rgba[s * 4 + c];
        }
    }

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports later errors by jumping back to this setjmp, which then returns nonzero, so
    // this branch cleans up for failures in any of the calls below. A partly written file stays on
    // disk.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y)
        png_write_row(png, &rgba[static_cast<size_t>(y) * width_ * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may only reach the disk on closing, so a failed close counts as a failed
    // write.
    return std::fclose(f) == 0;
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps the first arc from being linked by a line to whatever path came before. The arcs run
    // clockwise from the top right corner, and cairo draws the straight sides between them. The
    // radius should be at most half the shorter side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void ChamferRect(cairo_t* cr, double x, double y, double w, double h, double c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + c, y);
    cairo_line_to(cr, x + w - c, y);
    cairo_line_to(cr, x + w, y + c);
    cairo_line_to(cr, x + w, y + h - c);
    cairo_line_to(cr, x + w - c, y + h);
    cairo_line_to(cr, x + c, y + h);
    cairo_line_to(cr, x, y + h - c);
    cairo_line_to(cr, x, y + c);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Three strokes from widest to narrowest, so the core ends up on top: a width of 1.5 gives 4.8,
// 2.7 and 1.5. Colour and width are restored, but the path remains, so callers must clear it
// before starting an unrelated one.
void GlowStroke(cairo_t* cr, double width, Rgb core, Rgb glow, double alpha) {
    cairo_save(cr);
    SetColour(cr, glow, 0.16 * alpha);
    cairo_set_line_width(cr, width * 3.2);
    cairo_stroke_preserve(cr);
    SetColour(cr, glow, 0.45 * alpha);
    cairo_set_line_width(cr, width * 1.8);
    cairo_stroke_preserve(cr);
    SetColour(cr, core, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
}

}  // namespace pictures
