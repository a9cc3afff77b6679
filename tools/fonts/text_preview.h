// A software stand-in for the game's text drawing, for checking font files without a display:
// lays a line out from the glyph records exactly as the game does (advance = record aspect x
// line height, quads offset by half a pixel) and samples the page the way OpenGL does with
// generated mipmaps, trilinear minification, linear magnification and clamped edges.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fnt_file.h"
#include "png_file.h"

// Alpha of every mipmap level, each a 2 x 2 box average of the one above, as
// GL_GENERATE_MIPMAP makes them from a square power-of-two page.
struct MipChain {
    std::vector<int> sizes;
    std::vector<std::vector<float>> alpha;

    explicit MipChain(const RgbaImage& page);
    float Bilinear(int level, float u, float v) const;
    float Trilinear(float lod, float u, float v) const;
};

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<float> rgb;  // 0..1, rows top to bottom

    Canvas(int w, int h, uint32_t background);
    RgbaImage ToImage(int zoom) const;  // nearest-neighbour zoom, like the game's window
};

struct TextLine {
    std::string text;
    float x = 0;       // fractions of the 480 x 320 landscape screen
    float y = 0;
    float size = 0.05f;
    uint32_t colour = 0xFFFFFF;
    int horizontalAlign = 0;  // 0 left, 1 right, 2 centred, as the game's TextDesc
    int verticalAlign = 3;    // 0 top, 2 centred, 3 bottom of the first line, 4 one line down
};

// Width in pixels of the first line, starting from the game's 2 pixels.
float MeasureLine(const FntFile& fnt, const std::string& text, float lineHeight);
void DrawText(Canvas& canvas, const FntFile& fnt, const MipChain& mips, const TextLine& line);
