// Bitmap fonts and text layout. A font is a PNG page plus a ".fnt" table of each printable
// ASCII character's rectangle on it; glyphs are sized from the line height and their own
// aspect ratio, so one page serves every size. A TextDesc places text in fractions of the
// landscape screen; DrawText lays it out as one batch of textured quads. The font's page
// belongs to the renderer's cache, which may drop it: ReloadFontTexture re-links it.
#pragma once

#include <cstdint>
#include <string>

class Renderer;
class Texture;

// Texture coordinates of one character's cell: left, top, right, bottom (v grows downward).
struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class Font {
public:
    static constexpr int kFirstChar = 32;
    static constexpr int kGlyphCount = 96;  // characters 32 to 127

    std::string name;
    Glyph glyphs[kGlyphCount];
    Texture* texture = nullptr;
    bool mipmaps = true;
};

struct TextDesc {
    Font* font = nullptr;
    uint32_t colour = 0x555555;
    float alpha = 1.0f;
    int32_t horizontalAlign = 0;  // 0: left edge at x, 1: right edge at x, 2: centred on x
    // 0: top of the first line at y, 2: first line centred on y, 3: its bottom at y,
    // 4: its top one line height below y; other values act as 0.
    int32_t verticalAlign = 3;
    float x = 0;        // fraction of the landscape width
    float y = 0;        // fraction of the landscape height
    float size = 0.05f;  // line height, fraction of the landscape height
    std::string text;   // ASCII; "\n" starts a line, other characters below 32 are skipped
    float spacing = 0;  // extra advance per character, times size
    float maxWidth = 0;  // wrapping width in pixels; 0 or less: no wrapping
};

// Reads Graphics/<name>.fnt and fetches the page <name>.png. False when the table cannot be
// read whole (the glyphs are then all zero, so the font draws nothing); otherwise true when the
// renderer handed out a page texture.
bool LoadFont(Font& font, const std::string& name, Renderer& r);
void ReloadFontTexture(Font& font, Renderer& r);

// The pixel width of d.text's first line, from a start of 2 pixels.
float MeasureLine(const TextDesc& d, float screenHeight);
// Turns spaces of d.text into line breaks so that no line is wider than d.maxWidth. A word
// that alone is too wide ends the wrapping there: the rest of the text stays as it is.
void WrapText(TextDesc& d, float screenHeight);
// Wraps d.text in place first when d.maxWidth > 0. Leaves the renderer in 3D mode with
// additive blending and no texture.
void DrawText(Renderer& r, TextDesc& d);
