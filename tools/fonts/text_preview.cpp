/*
 * Draws text lines into a float canvas from a glyph table and the alpha channel of a font page;
 * the page's own colours are not used. MipChain is built once from the page, then DrawText places
 * a quad for each drawable character, picks a level of detail from its size on screen and blends
 * the line's colour through the sampled alpha. MeasureLine and DrawText share one advance rule, so
 * aligned text starts where its measured width says. Canvas converts the result to 8-bit pixels at
 * the end.
 */
#include "text_preview.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kScreenWidth = 480;
constexpr float kScreenHeight = 320;

// On a square page the u and v spans share a scale, so their ratio is the glyph's aspect: a record
// 0.05 wide and 0.1 high on a 20-pixel line advances 10 pixels. An empty record advances 0 instead
// of dividing by zero. The index is not checked, so callers filter c to the glyph range first.
float Advance(const FntFile& fnt, unsigned char c, float lineHeight) {
    const GlyphRecord& g = fnt.glyphs[c - kFirstChar];
    const float tall = g.v1 - g.v0;
    return tall == 0 ? 0 : (g.u1 - g.u0) / tall * lineHeight;
}

}  // namespace

// Only the width is read, so the page must be square, and its side a power of two for the halving
// to pair texels exactly. A 512-pixel page gives ten levels, 512 down to 1.
MipChain::MipChain(const RgbaImage& page) {
    int size = page.width;
    std::vector<float> level(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) level[y * size + x] = page.At(x, y)[3] / 255.0f;
    }
    sizes.push_back(size);
    alpha.push_back(level);
    while (size > 1) {
        const int next = size / 2;
        std::vector<float> down(static_cast<size_t>(next) * next);
        // This refers into alpha, so its last use must come before the push_back below, which may
        // move the levels. For the same reason of order, size stays the parent's side until the
        // loops are done.
        const std::vector<float>& up = alpha.back();
        for (int y = 0; y < next; ++y) {
            for (int x = 0; x < next; ++x) {
                down[y * next + x] = (up[2 * y * size + 2 * x] + up[2 * y * size + 2 * x + 1] +
                                      up[(2 * y + 1) * size + 2 * x] +
                                      up[(2 * y + 1) * size + 2 * x + 1]) * 0.25f;
            }
        }
        size = next;
        sizes.push_back(size);
        alpha.push_back(std::move(down));
    }
}

float MipChain::Bilinear(int level, float u, float v) const {
    const int size = sizes[level];
    const std::vector<float>& a = alpha[level];
    // Texel centres lie at half positions: u = 0.5 on a 4-texel level gives 1.5, an even mix of
    // texels 1 and 2. At u = 0 the result is -0.5, which needs floor rather than a plain cast to
    // keep the fraction between 0 and 1; the clamp then repeats the edge texel.
    const float tx = u * size - 0.5f;
    const float ty = v * size - 0.5f;
    const int x0 = static_cast<int>(std::floor(tx));
    const int y0 = static_cast<int>(std::floor(ty));
    const float fx = tx - x0;
    const float fy = ty - y0;
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, size - 1);
        y = std::clamp(y, 0, size - 1);
        return a[y * size + x];
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

// A level of 1.25 mixes three quarters of level 1 with one quarter of level 2. Zero or below means
// the page is magnified and uses level 0 alone; values past the end stay on the smallest level.
float MipChain::Trilinear(float lod, float u, float v) const {
    if (lod <= 0) return Bilinear(0, u, v);
    const int last = static_cast<int>(sizes.size()) - 1;
    lod = std::min(lod, static_cast<float>(last));
    const int lower = std::min(static_cast<int>(lod), last);
    const int upper = std::min(lower + 1, last);
    const float f = lod - lower;
    return Bilinear(lower, u, v) * (1 - f) + Bilinear(upper, u, v) * f;
}

Canvas::Canvas(int w, int h, uint32_t background) : width(w), height(h) {
    rgb.resize(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = (background >> 16 & 0xFF) / 255.0f;
        rgb[i + 1] = (background >> 8 & 0xFF) / 255.0f;
        rgb[i + 2] = (background & 0xFF) / 255.0f;
    }
}

RgbaImage Canvas::ToImage(int zoom) const {
    RgbaImage image;
    image.width = width * zoom;
    image.height = height * zoom;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Integer division repeats source pixels: at zoom 2, output columns 6 and 7 both read
            // column 3. Zoom must be at least 1.
            const float* c = &rgb[(static_cast<size_t>(y / zoom) * width + x / zoom) * 3];
            uint8_t* p = image.At(x, y);
            for (int k = 0; k < 3; ++k) {
                p[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
            }
            p[3] = 255;
        }
    }
    return image;
}

float MeasureLine(const FntFile& fnt, const std::string& text, float lineHeight) {
    float width = 2.0f;
    for (unsigned char c : text) {
        if (c == '\n') break;
        // Characters without a record add no width here and are skipped by DrawText too, so the
        // two stay in step.
        if (c >= kFirstChar && c < kFirstChar + kGlyphCount) width += Advance(fnt, c, lineHeight);
    }
    return width;
}

void DrawText(Canvas& canvas, const FntFile& fnt, const MipChain& mips, const TextLine& line) {
    const float h = line.size * kScreenHeight;
    const float x0 = line.x * kScreenWidth;
    float y = line.y * kScreenHeight;
    // With the anchor at 160 and a 20-pixel line, the first line spans 160 to 180 by default, 150
    // to 170 for 2, 140 to 160 for 3 and 180 to 200 for 4, before the half-pixel shift.
    float voff = 0;
    if (line.verticalAlign == 2) voff = h / 2;
    if (line.verticalAlign == 3) voff = h;
    if (line.verticalAlign == 4) voff = -h;
    // Each line is aligned by its own width. After a newline that ends the text, from equals the
    // text's length, which substr accepts and turns into an empty line.
    auto lineStart = [&](size_t from) {
        const float width = MeasureLine(fnt, line.text.substr(from), h);
        if (line.horizontalAlign == 1) return x0 - width;
        if (line.horizontalAlign == 2) return x0 - width / 2;
        return x0;
    };
    const float pageSize = static_cast<float>(mips.sizes[0]);
    const float r = (line.colour >> 16 & 0xFF) / 255.0f;
    const float g = (line.colour >> 8 & 0xFF) / 255.0f;
    const float b = (line.colour & 0xFF) / 255.0f;
    float x = lineStart(0);
    for (size_t i = 0; i < line.text.size(); ++i) {
        const unsigned char c = line.text[i];
        if (c == '\n') {
            y += h;
            x = lineStart(i + 1);
            continue;
        }
        if (c < kFirstChar || c >= kFirstChar + kGlyphCount) continue;
        const GlyphRecord& rec = fnt.glyphs[c - kFirstChar];
        const float w = Advance(fnt, c, h);
        // A space moves the pen but draws nothing. The width test also keeps empty records away
        // from the logarithm below.
        if (c != ' ' && w > 0) {
            const float left = x - 0.5f;
            const float right = x + w - 0.5f;
            const float top = y - voff + 0.5f;
            const float bottom = y + h - voff + 0.5f;
            // OpenGL's level of detail for this quad: page texels per screen pixel.
            const float lod = std::log2((rec.v1 - rec.v0) * pageSize / h);
            // Covers the pixels whose centres lie in the quad, left edge included and right edge
            // excluded. A 10-pixel glyph at x = 10 spans 9.5 to 19.5 and fills columns 9 to 18;
            // the next glyph starts at column 19, so neighbours share no pixel.
            const int px0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
            const int px1 = std::min(canvas.width, static_cast<int>(std::ceil(right - 0.5f)));
            const int py0 = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
            const int py1 = std::min(canvas.height, static_cast<int>(std::ceil(bottom - 0.5f)));
            for (int py = py0; py < py1; ++py) {
                const float v = rec.v0 + (py + 0.5f - top) / (bottom - top) * (rec.v1 - rec.v0);
                for (int px = px0; px < px1; ++px) {
                    const float u =
                        rec.u0 + (px + 0.5f - left) / (right - left) * (rec.u1 - rec.u0);
                    const float a = mips.Trilinear(lod, u, v);
                    float* d = &canvas.rgb[(static_cast<size_t>(py) * canvas.width + px) * 3];
                    d[0] = d[0] * (1 - a) + r * a;
                    d[1] = d[1] * (1 - a) + g * a;
                    d[2] = d[2] * (1 - a) + b * a;
                }
            }
        }
        x += w;
    }
}
