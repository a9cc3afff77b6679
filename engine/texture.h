// One image of the graphics folder as an OpenGL ES texture, padded to power-of-two sides with
// the picture in the top-left corner. Textures are made and owned by the renderer's cache.
#pragma once

#include <cstdint>
#include <string>

// The largest picture side the game loads: as large as the phone's textures go. A bigger
// image is treated as undecodable rather than decoded into memory it could not upload.
constexpr int kMaxTextureSide = 4096;

class Texture {
public:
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
};

// The smallest power of two that is at least n (1 for n below 2), at most 2^30.
int NextPowerOfTwo(int n);
