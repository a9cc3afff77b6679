// The processor's half of the software present: the portrait surface turned upright, then
// enlarged to the window's picture. At a whole scale every landscape pixel becomes an exact
// block; at any other scale the blocks keep their hard look and only the one window pixel
// where two of them meet is blended, so that no row or column of the phone's pixels comes out
// a pixel thicker than its neighbours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace standin {

// The surface as OpenGL reads it (rows bottom first, width x height, portrait) into landscape
// rows top first (height x width): the surface's top edge is the landscape's right edge.
void TurnUpright(const uint32_t* surface, int width, int height, uint32_t* landscape);

class PictureScaler {
public:
    // Pixels are 0x00RRGGBB words (any byte order of the four channels works alike).
    void Configure(int sourceWidth, int sourceHeight, int pictureWidth, int pictureHeight);
    // Writes the picture's rows, stride words apart.
    void Scale(const uint32_t* source, uint32_t* picture, size_t stride);

private:
    // Per window column (or row): the first source pixel and the weight of the next, 0..256.
    struct Tap {
        int index;
        int weight;
    };
    // Window columns that all show one source pixel whole (weight 0, count > 1), or one that
    // blends two: the columns in runs, so that a row is mostly filled rather than looked up.
    struct Run {
        int first;
        int count;
        Tap tap;
    };
    static void Taps(int source, int picture, std::vector<Tap>& taps);

    int sourceWidth_ = 0, sourceHeight_ = 0, pictureWidth_ = 0, pictureHeight_ = 0;
    std::vector<Tap> columns_, rows_;
    std::vector<Run> runs_;
    std::vector<uint32_t> wideRows_;  // each source row enlarged across, once per frame
};

}  // namespace standin
