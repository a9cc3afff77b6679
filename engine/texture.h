// One image of the graphics folder as an OpenGL ES texture, padded to power-of-two sides with
// the picture in the top-left corner. Textures are made and owned by the renderer's cache.
#pragma once

#include <cstdint>
#include <string>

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
};

// The smallest power of two that is at least n (1 for n below 2), at most 2^30.
int NextPowerOfTwo(int n);
