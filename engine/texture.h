// One image of the graphics folder as an OpenGL ES texture, padded to power-of-two sides with
// the picture in the top-left corner. Textures are made and owned by the renderer's cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The largest picture side the game loads: twice the side of its largest picture. A bigger
// image is treated as undecodable rather than decoded: a small file can describe a picture of
// 4,096 x 4,096 pixels, 64 MB once decoded and as much again as a texture.
constexpr int kMaxTextureSide = 1024;
// All textures loaded at a time hold at most this many pixels, padding included (128 MB):
// some ten times what the game's own pictures take. A picture beyond it fails to load like an
// undecodable one, so no set of files can make the cache grow without bound.
constexpr int64_t kMaxTexturePixels = 32LL * 1024 * 1024;

// The padded pixels of every texture loaded now.
int64_t TexturePixelsInUse();

// A rectangle of texels: columns left to right - 1, rows top to bottom - 1 (top is the first
// row of the picture). Empty when it holds no texel.
struct TexelBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

class Texture {
public:
    Texture() = default;
    ~Texture();  // gives its pixels back to the budget
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes the file and uploads it. A file that cannot be read, is not a whole PNG (see
    // png_check.h) or is larger than kMaxTextureSide leaves width and height 0 and glName 0, so
    // that binding the texture draws flat colour. Failing to make the padded copy leaves the
    // size recorded and glName 0.
    void LoadFile(const std::string& name);

    int32_t width = 0;       // the picture's size, before padding
    int32_t height = 0;
    bool clampToEdge = true;
    bool mipmaps = false;
    bool smooth = false;
    int32_t glName = -1;     // -1 until loaded; 0 after a failed load
    int64_t pixels = 0;      // padded pixels counted against kMaxTexturePixels

    // What of the padded picture can show, found when it loads: the texels whose alpha is above 0, which is all that additive or normal
    // blending can show, and those with any colour above 0, which is what blending one and
    // one shows whatever the alpha.
    TexelBox alphaInk;
    TexelBox colourInk;
    // The format the picture was uploaded in (GL_RGBA, or a smaller one that holds the same
    // texels: GL_ALPHA for a white picture, GL_LUMINANCE(_ALPHA) for a grey one, GL_RGB for
    // an opaque one); 0 before an upload.
    uint32_t uploadFormat = 0;
    // True once the picture was uploaded with its ink found. Without a picture the texture
    // draws flat colour, which the ink boxes say nothing about.
    bool inkFound = false;
    int32_t paddedWidth = 0;
    int32_t paddedHeight = 0;
};

// A quad of the 2D mode with the texture coordinates of its corners: (u0, v0) at (x1, y1),
// (u1, v1) at (x2, y2), each coordinate running linearly between them.
struct TexturedQuad {
    float x1, y1, x2, y2;
    float u0, v0, u1, v1;
};

// False when no pixel of q can reach a texel of ink in a texture of width x height texels,
// the ink box widened by margin texels on each side (beyond the texture its edge texels
// repeat): nothing of q would show. Otherwise true and, when cut is asked for, q is cut down to
// the part that can show, where that part is drawn as exactly the same pixels as the whole quad
// draws there: when q is drawn at a power of two pixels a texel (a picture at its own size, or
// scaled by two), with corners on the rasterizer's grid of 1/256 pixel and texture coordinates
// on texel edges, so that every pixel centre falls on the sampler's grid of 1/256 texel, where
// the different rounding of the part's interpolation vanishes. Any other quad is left whole.
// The caller makes sure a cut quad is drawn axis-aligned and that the 2D mode maps its pixels
// one to one.
bool CutToInk(TexturedQuad& q, const TexelBox& ink, int32_t width, int32_t height, int32_t margin,
              bool cut);

// The texels around the ink that filtering can still blend into a pixel of q: one for the
// picture's own level, more when mipmaps of a picture drawn smaller than its size reach
// coarser levels, whose texels each cover more of the picture.
int32_t FilterMargin(const Texture& texture, const TexturedQuad& q, int32_t width, int32_t height);

// The smallest power of two that is at least n (1 for n below 2), at most 2^30.
int NextPowerOfTwo(int n);
