#include "engine/font.h"

#include "engine/held_number.h"
#include "engine/renderer.h"
#include "files/paths.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr size_t kHeaderBytes = 12;
constexpr size_t kTableBytes = Font::kGlyphCount * 16;
constexpr int kSeparateTriangles = 0;
// Indices are 16-bit: one draw holds at most this many quads of four vertices.
constexpr size_t kMaxQuadsPerDraw = 65536 / 4;

// The glyph of c, or null for what the table does not cover (control characters and
// anything above 127), which then neither draws nor advances.
const Glyph* GlyphFor(const Font& font, char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < Font::kFirstChar || u >= Font::kFirstChar + Font::kGlyphCount) return nullptr;
    return &font.glyphs[u - Font::kFirstChar];
}

// An empty or broken cell (a zeroed table gives 0/0) is a glyph of no width, not a NaN that
// would spread through the whole line.
// A cell a thousand times wider than high is no glyph either: it would run the text off to
// positions no float holds.
constexpr float kMaxGlyphAspect = 1000.0f;

float GlyphWidth(const Glyph& g, float lineHeight) {
    const float aspect = (g.u1 - g.u0) / (g.v1 - g.v0);
    return std::isfinite(aspect) ? HeldReal(aspect, -kMaxGlyphAspect, kMaxGlyphAspect) * lineHeight
                                 : 0.0f;
}

float Advance(const TextDesc& d, const Glyph& g, float lineHeight) {
    return GlyphWidth(g, lineHeight) + d.size * d.spacing;
}

float LineWidth(const TextDesc& d, size_t start, float lineHeight) {
    // The 2 pixels count even for an empty line or a missing font. In DrawText they move
    // right-aligned text 2 pixels left and centred text 1 pixel left.
    float width = 2.0f;
    if (!d.font) return width;
    for (size_t i = start; i < d.text.size() && d.text[i] != '\n'; ++i) {
        if (const Glyph* g = GlyphFor(*d.font, d.text[i])) width += Advance(d, *g, lineHeight);
    }
    return width;
}

// Assembles the value from little-endian bytes, so the result does not depend on the host's byte
// order: 00 00 80 3F becomes 0x3F800000, which is 1.0. Copying the bits avoids an aliasing or
// misaligned read.
float ReadFloat(const unsigned char* p) {
    const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                          uint32_t(p[3]) << 24;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool ReadGlyphTable(const std::string& path, Glyph* glyphs) {
    std::FILE* in = OpenRegularFile(path);
    if (!in) return false;
    unsigned char bytes[kHeaderBytes + kTableBytes];
    const bool whole = std::fread(bytes, 1, sizeof bytes, in) == sizeof bytes;
    std::fclose(in);
    if (!whole) return false;
    const unsigned char* p = bytes + kHeaderBytes;
    // Texture coordinates of a cell on the page: each held to the page, 0 to 1, and NaN
    // read as 0, so that a glyph's width (and every position after it) is a finite number.
    const auto onPage = [](float f) { return HeldReal(f, 0, 1); };
    for (int i = 0; i < Font::kGlyphCount; ++i, p += 16) {
        glyphs[i] = {onPage(ReadFloat(p)), onPage(ReadFloat(p + 4)), onPage(ReadFloat(p + 8)),
                     onPage(ReadFloat(p + 12))};
    }
    return true;
}

// The arrays of one text batch, kept across calls and grown to the longest text drawn so far.
struct TextBatch {
    std::vector<float> xy;
    std::vector<float> uv;
    std::vector<uint16_t> indices;  // the fixed pattern of every quad, filled once per growth
    // Quads filled but not yet drawn; also the slot the next quad goes into.
    size_t quads = 0;

    void Reserve(size_t count) {
        if (count > kMaxQuadsPerDraw) count = kMaxQuadsPerDraw;
        // The three arrays grow together, so the size of xy speaks for all of them. They never
        // shrink.
        if (xy.size() >= count * 8) return;
        xy.resize(count * 8);
        uv.resize(count * 8);
        const size_t had = indices.size() / 6;
        indices.resize(count * 6);
        // A quad's indices depend only on its number, so earlier entries stay valid. Quad 2 gets
        // 8, 9, 10 and 11, 10, 9: two triangles sharing the edge 9-10. The last permitted quad
        // ends at vertex 65535, the largest 16-bit index.
        for (size_t q = had; q < count; ++q) {
            const uint16_t base = uint16_t(4 * q);
            const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                      uint16_t(base + 3), uint16_t(base + 2), uint16_t(base + 1)};
            std::memcpy(&indices[6 * q], quad, sizeof quad);
        }
    }
};

TextBatch g_batch;

void Flush(Renderer& r, const TextDesc& d) {
    if (g_batch.quads == 0) return;
    r.DrawTriangles2D(kSeparateTriangles, g_batch.xy.data(), g_batch.indices.data(),
                      g_batch.uv.data(), int(g_batch.quads * 6), d.colour, d.alpha);
    g_batch.quads = 0;
}

}  // namespace

bool LoadFont(Font& font, const std::string& name, Renderer& r) {
    // Stored before anything can fail, because ReloadFontTexture builds the page's file name from
    // it.
    font.name = name;
    std::string path;
    if (!JoinPath(GetGraphicsFolder(), name + ".fnt", path) ||
        !ReadGlyphTable(path, font.glyphs)) {
        // A table read in part is no table: the font must draw nothing rather than garbage.
        for (Glyph& g : font.glyphs) g = Glyph();
        return false;
    }
    font.texture = r.GetTexture(name + ".png", font.mipmaps, true);
    return font.texture != nullptr;
}

void ReloadFontTexture(Font& font, Renderer& r) {
    font.texture = r.GetTexture(font.name + ".png", true, true);
}

float MeasureLine(const TextDesc& d, float screenHeight) {
    return LineWidth(d, 0, d.size * screenHeight);
}

void WrapText(TextDesc& d, float screenHeight) {
    // Only spaces ever become line breaks, so the text can be rewritten where it stands.
    if (!d.font || !(d.maxWidth > 0)) return;
    const float h = d.size * screenHeight;
    std::string& text = d.text;
    const size_t none = std::string::npos;
    float width = 0;
    size_t lastSpace = none;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            width = 0;
            lastSpace = none;
            continue;
        }
        if (c == ' ') lastSpace = i;
        if (const Glyph* g = GlyphFor(*d.font, c)) width += Advance(d, *g, h);
        // With a limit of 100 and advances of 20, "aaa bbb" reaches 120 at the second b. The space
        // at index 3 becomes the break and scanning resumes at index 4 with width 0, so the first
        // b is measured again on its new line.
        if (width > d.maxWidth) {
            if (lastSpace == none) return;
            text[lastSpace] = '\n';
            width = 0;
            i = lastSpace;
            lastSpace = none;
        }
    }
}

void DrawText(Renderer& r, TextDesc& d) {
    if (!d.font) return;
    const float W = float(r.GetScreenWidth()), H = float(r.GetScreenHeight());
    if (d.maxWidth > 0) WrapText(d, H);

    const float h = d.size * H;
    float voff = 0;
    switch (d.verticalAlign) {
        case 2: voff = h / 2; break;
        case 3: voff = h; break;
        case 4: voff = -h; break;
        default: break;
    }
    const float x0 = d.x * W;
    auto lineStart = [&](size_t start) {
        const float L = LineWidth(d, start, h);
        if (d.horizontalAlign == 1) return x0 - L;
        if (d.horizontalAlign == 2) return x0 - L / 2;
        return x0;
    };

    r.Set2DMode(true, false);
    r.BindTexture(d.font->texture);
    r.SetAlphaBlend(true);
    // Text the blending makes invisible, and glyphs off the screen, are not drawn at all.
    // (A glyph's quad spans its whole cell, but at the sizes text is drawn its pixels fall
    // between the sampler's steps, where a part of the quad would not be drawn exactly as
    // the whole, so it is drawn whole.)
    const bool shows = r.BlendingShows(d.colour, d.alpha);

    g_batch.Reserve(d.text.size());
    g_batch.quads = 0;
    float x = lineStart(0), y = d.y * H;
    const std::string& text = d.text;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            x = lineStart(i + 1);
            y += h;
            continue;
        }
        const Glyph* g = GlyphFor(*d.font, c);
        if (!g) continue;
        const float w = GlyphWidth(*g, h);
        const float left = x - 0.5f, right = x + w - 0.5f;
        const float top = y - voff + 0.5f, bottom = y + h - voff + 0.5f;
        if (c != ' ' && shows && r.OnScreen(left, top, right, bottom)) {
            if (g_batch.quads == kMaxQuadsPerDraw) Flush(r, d);
            const float xy[8] = {left, bottom, left, top, right, bottom, right, top};
            const float uv[8] = {g->u0, g->v1, g->u0, g->v0, g->u1, g->v1, g->u1, g->v0};
            std::memcpy(&g_batch.xy[8 * g_batch.quads], xy, sizeof xy);
            std::memcpy(&g_batch.uv[8 * g_batch.quads], uv, sizeof uv);
            ++g_batch.quads;
        }
        x += w + d.size * d.spacing;
    }
    Flush(r, d);

    r.BindTexture(nullptr);
    r.SetAlphaBlend(false);
    r.Set2DMode(false, false);
}
