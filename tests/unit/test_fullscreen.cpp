// The stand-in's full screen: where the picture sits and what the mouse touches through the
// bars, and which keys are the stand-in's rather than the game's.
#include "platform/letterbox.h"
#include "platform/toggle_keys.h"

#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using standin::FitLetterbox;
using standin::Letterbox;
using standin::ToggleKeys;
using standin::WindowToLandscape;

struct FitCase {
    int landscapeWidth, landscapeHeight, windowWidth, windowHeight;
    int scale, left, top;
};

TEST(Letterbox, LargestWholeScaleCentredInTheScreen) {
    const FitCase cases[] = {
        {480, 320, 1600, 1200, 3, 80, 120},
        {480, 320, 1920, 1080, 3, 240, 60},    // the height limits it
        {480, 320, 1366, 768, 2, 203, 64},
        {480, 320, 2560, 1440, 4, 320, 80},
        {480, 320, 3840, 2160, 6, 480, 120},
        {400, 320, 1920, 1080, 3, 360, 60},    // the smaller phone
        {480, 320, 960, 640, 2, 0, 0},         // exactly the window: no bars
        {480, 320, 481, 321, 1, 0, 0},         // an odd leftover pixel goes right and down
        {480, 320, 963, 1000, 2, 1, 180},
        {480, 320, 479, 1000, 0, 0, 0},        // too narrow for even one pixel each
        {480, 320, 1000, 319, 0, 0, 0},
        {480, 320, 0, 0, 0, 0, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << " x " << c.windowHeight);
        const Letterbox box = FitLetterbox(c.landscapeWidth, c.landscapeHeight, c.windowWidth, c.windowHeight);
        EXPECT_EQ(box.scale, c.scale);
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.top, c.top);
        EXPECT_EQ(box.pictureWidth, c.landscapeWidth * c.scale);
        EXPECT_EQ(box.pictureHeight, c.landscapeHeight * c.scale);
        EXPECT_LE(box.left + box.pictureWidth, c.windowWidth > 0 ? c.windowWidth : 0);
        EXPECT_LE(box.top + box.pictureHeight, c.windowHeight > 0 ? c.windowHeight : 0);
    }
}

struct PointCase {
    int wx, wy;
    int lx, ly;
    bool onPicture;
};

TEST(Letterbox, WindowPointsReachTheLandscapePixelSeenThereOrTheNearestEdge) {
    // 1440 x 960 at (80, 120) in a 1600 x 1200 screen.
    const Letterbox box = FitLetterbox(480, 320, 1600, 1200);
    const PointCase cases[] = {
        {80, 120, 0, 0, true},          // the picture's first pixel
        {82, 122, 0, 0, true},          // still inside its 3 x 3 block
        {83, 123, 1, 1, true},
        {1519, 1079, 479, 319, true},   // its last pixel
        {230, 210, 50, 30, true},
        {79, 120, 0, 0, false},         // just left of the picture
        {78, 600, 0, 160, false},       // two pixels left: not the first column either
        {80, 119, 0, 0, false},
        {1520, 1079, 479, 319, false},
        {1519, 1080, 479, 319, false},
        {0, 600, 0, 160, false},        // each bar maps to the edge beside it
        {1599, 600, 479, 160, false},
        {800, 0, 240, 0, false},
        {800, 1199, 240, 319, false},
        {-221, -200, 0, 0, false},      // dragged off the window altogether
        {4000, 3000, 479, 319, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "window (" << c.wx << ", " << c.wy << ")");
        int lx = -1, ly = -1;
        EXPECT_EQ(WindowToLandscape(box, c.wx, c.wy, lx, ly), c.onPicture);
        EXPECT_EQ(lx, c.lx);
        EXPECT_EQ(ly, c.ly);
    }
}

TEST(Letterbox, TheWindowIsAllPicture) {
    const Letterbox box = standin::ExactLetterbox(480, 320, 2);
    EXPECT_EQ(box.windowWidth, 960);
    EXPECT_EQ(box.windowHeight, 640);
    int lx = -1, ly = -1;
    EXPECT_TRUE(WindowToLandscape(box, 0, 0, lx, ly));
    EXPECT_TRUE(WindowToLandscape(box, 959, 639, lx, ly));
    EXPECT_EQ(lx, 479);
    EXPECT_EQ(ly, 319);
    EXPECT_FALSE(WindowToLandscape(Letterbox{}, 10, 10, lx, ly));  // no picture: nothing to touch
}

struct Key {
    bool down;
    int symbol;
    int modifiers;
    ToggleKeys::Verdict verdict;
};

TEST(ToggleKeys, F11AndAltEnterAreTheStandInsAndNothingElseIs) {
    using V = ToggleKeys::Verdict;
    const std::vector<std::vector<Key>> sequences = {
        {{true, SDLK_F11, 0, V::Toggle}, {false, SDLK_F11, 0, V::Swallow}},
        {{true, SDLK_F11, KMOD_LSHIFT, V::Toggle}, {false, SDLK_F11, KMOD_LSHIFT, V::Swallow}},
        {{true, SDLK_RETURN, KMOD_LALT, V::Toggle}, {false, SDLK_RETURN, KMOD_LALT, V::Swallow}},
        {{true, SDLK_KP_ENTER, KMOD_RALT, V::Toggle}, {false, SDLK_KP_ENTER, KMOD_RALT, V::Swallow}},
        // Alt let go before Enter: the release still belongs to the toggle.
        {{true, SDLK_RETURN, KMOD_LALT, V::Toggle}, {false, SDLK_RETURN, 0, V::Swallow},
         {true, SDLK_RETURN, 0, V::Game}, {false, SDLK_RETURN, 0, V::Game}},
        // Enter alone is the game's, even when Alt comes down before its release.
        {{true, SDLK_RETURN, 0, V::Game}, {false, SDLK_RETURN, KMOD_LALT, V::Game}},
        {{true, SDLK_ESCAPE, 0, V::Game}, {false, SDLK_ESCAPE, 0, V::Game}},
        {{true, SDLK_ESCAPE, KMOD_LALT, V::Game}, {false, SDLK_ESCAPE, KMOD_LALT, V::Game}},
        {{true, SDLK_LALT, KMOD_LALT, V::Game}, {false, SDLK_LALT, 0, V::Game}},
        {{true, SDLK_F10, 0, V::Game}, {false, SDLK_F10, 0, V::Game}},
    };
    for (size_t i = 0; i < sequences.size(); ++i) {
        ToggleKeys keys;
        for (size_t k = 0; k < sequences[i].size(); ++k) {
            const Key& key = sequences[i][k];
            EXPECT_EQ(keys.Take(key.down, key.symbol, key.modifiers), key.verdict)
                << "sequence " << i << ", key " << k;
        }
    }
}

}  // namespace
