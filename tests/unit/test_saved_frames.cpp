// The test mode's saved frames: the portrait surface, read back from GL bottom row first, is
// written as the landscape picture the player sees.
#include "platform/png_writer.h"
#include "temp_app_folder.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SavedFrames, APortraitSurfaceIsWrittenTurnedToLandscape) {
    // A 2 x 3 surface whose pixels are numbered by (column, row from the bottom).
    const int width = 2, height = 3;
    std::vector<uint8_t> surface(size_t(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            uint8_t* p = &surface[(size_t(row) * width + col) * 4];
            p[0] = uint8_t(10 * col + row);
            p[1] = uint8_t(100 + row);
            p[2] = uint8_t(200 + col);
            p[3] = 7;  // dropped
        }
    }
    TempAppFolder folder("saved_frames", TempAppFolder::kLeaveAppDir);
    const std::string path = folder.Root() + "/frame.png";
    ASSERT_TRUE(standin::WriteSurfaceAsLandscape(path, surface.data(), width, height));

    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    ASSERT_EQ(picture->w, height);
    ASSERT_EQ(picture->h, width);
    ASSERT_EQ(picture->format->BytesPerPixel, 3);
    // The phone stands on its right side: the landscape picture's top row is the surface's
    // right column, its left end the surface's top row.
    for (int ly = 0; ly < picture->h; ++ly) {
        for (int lx = 0; lx < picture->w; ++lx) {
            const int col = width - 1 - ly, row = height - 1 - lx;
            const uint8_t* got =
                static_cast<const uint8_t*>(picture->pixels) + ly * picture->pitch + lx * 3;
            EXPECT_EQ(got[0], 10 * col + row) << lx << "," << ly;
            EXPECT_EQ(got[1], 100 + row) << lx << "," << ly;
            EXPECT_EQ(got[2], 200 + col) << lx << "," << ly;
        }
    }
    SDL_FreeSurface(picture);
}

}  // namespace
