#include "platform/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace standin {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// w / 256 of b over a, channel by channel; the top byte comes out opaque.
inline uint32_t Blend(uint32_t a, uint32_t b, int w) {
    const uint32_t v = uint32_t(w), u = 256u - v;
    const uint32_t rb = ((a & 0xFF00FFu) * u + (b & 0xFF00FFu) * v) >> 8;
    const uint32_t g = ((a & 0x00FF00u) * u + (b & 0x00FF00u) * v) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u) | kOpaque;
}

}  // namespace

void TurnUpright(const uint32_t* surface, int width, int height, uint32_t* landscape) {
    // Landscape pixel (lx, ly) is surface column width-1-ly, row height-1-lx from GL's bottom.
    const int landscapeWidth = height, landscapeHeight = width;
    for (int ly = 0; ly < landscapeHeight; ++ly) {
        uint32_t* row = landscape + size_t(ly) * size_t(landscapeWidth);
        const uint32_t* column = surface + size_t(width - 1 - ly);
        for (int lx = 0; lx < landscapeWidth; ++lx) {
            row[lx] = column[size_t(height - 1 - lx) * size_t(width)] | kOpaque;
        }
    }
}

void PictureScaler::Taps(int source, int picture, std::vector<Tap>& taps) {
    taps.resize(size_t(picture));
    const double scale = double(picture) / double(source);
    for (int x = 0; x < picture; ++x) {
        // The window pixel's centre in source pixels, whose centres lie on whole numbers.
        const double u = (x + 0.5) / scale - 0.5;
        int index = int(std::floor(u));
        const double f = u - index;
        // Enlarging, the blend is squeezed into the one window pixel that straddles the
        // meeting of two source pixels; shrinking, it is the plain linear blend.
        double w = scale > 1 ? std::clamp((f - 0.5) * scale + 0.5, 0.0, 1.0) : f;
        int weight = int(std::lround(w * 256));
        if (weight >= 256) {
            ++index;
            weight = 0;
        }
        if (index < 0) index = 0, weight = 0;
        if (index >= source - 1) index = source - 1, weight = 0;
        taps[size_t(x)] = Tap{index, weight};
    }
}

void PictureScaler::Configure(int sourceWidth, int sourceHeight, int pictureWidth, int pictureHeight) {
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    pictureWidth_ = pictureWidth;
    pictureHeight_ = pictureHeight;
    Taps(sourceWidth, pictureWidth, columns_);
    Taps(sourceHeight, pictureHeight, rows_);
    runs_.clear();
    for (int x = 0; x < pictureWidth; ++x) {
        const Tap& t = columns_[size_t(x)];
        if (!runs_.empty() && t.weight == 0 && runs_.back().tap.weight == 0 && runs_.back().tap.index == t.index) {
            ++runs_.back().count;
        } else {
            runs_.push_back(Run{x, 1, t});
        }
    }
    wideRows_.assign(size_t(sourceHeight) * size_t(pictureWidth), 0);
}

void PictureScaler::Scale(const uint32_t* source, uint32_t* picture, size_t stride) {
    const size_t pw = size_t(pictureWidth_);
    // Only the source rows some window row shows are widened.
    int lastRow = -1;
    for (const Tap& row : rows_) {
        for (int r = std::max(lastRow + 1, row.index); r <= row.index + (row.weight ? 1 : 0); ++r) {
            const uint32_t* in = source + size_t(r) * size_t(sourceWidth_);
            uint32_t* out = &wideRows_[size_t(r) * pw];
            for (const Run& run : runs_) {
                const Tap& c = run.tap;
                if (c.weight) {
                    out[run.first] = Blend(in[c.index], in[c.index + 1], c.weight);
                } else {
                    std::fill(out + run.first, out + run.first + run.count, in[c.index] | kOpaque);
                }
            }
            lastRow = r;
        }
    }
    for (int y = 0; y < pictureHeight_; ++y) {
        const Tap& row = rows_[size_t(y)];
        uint32_t* out = picture + size_t(y) * stride;
        const uint32_t* a = &wideRows_[size_t(row.index) * pw];
        if (!row.weight) {
            std::memcpy(out, a, pw * sizeof(uint32_t));
            continue;
        }
        const uint32_t* b = a + pw;
        for (size_t x = 0; x < pw; ++x) out[x] = Blend(a[x], b[x], row.weight);
    }
}

}  // namespace standin
