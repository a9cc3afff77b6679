// The stand-in's window: where the picture sits at any window size and what the mouse touches
// through the bars, how the surface becomes the picture, and which keys are the stand-in's
// rather than the game's.
#include "platform/letterbox.h"
#include "platform/picture_scaler.h"
#include "platform/present_plan.h"
#include "platform/toggle_keys.h"

#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using standin::FitLetterbox;
using standin::Letterbox;
using standin::LandscapeToWindow;
using standin::PresentFilter;
using standin::ToggleKeys;
using standin::WindowToLandscape;

struct FitCase {
    int landscapeWidth, landscapeHeight, windowWidth, windowHeight;
    int left, top, pictureWidth, pictureHeight, wholeScale;
};

TEST(Letterbox, LargestPictureOfThePhonesShapeCentredInTheWindow) {
    const FitCase cases[] = {
        {480, 320, 960, 640, 0, 0, 960, 640, 2},        // exactly the window: no bars
        {480, 320, 1920, 1080, 150, 0, 1620, 1080, 0},  // the height limits it
        {480, 320, 1280, 720, 100, 0, 1080, 720, 0},
        {480, 320, 700, 700, 0, 116, 700, 467, 0},      // the width limits it; rounded
        {480, 320, 1600, 1200, 0, 66, 1600, 1067, 0},
        {480, 320, 1366, 768, 107, 0, 1152, 768, 0},
        {480, 320, 2560, 1440, 200, 0, 2160, 1440, 0},
        {480, 320, 1440, 1000, 0, 20, 1440, 960, 3},
        {400, 320, 1920, 1080, 285, 0, 1350, 1080, 0},  // the smaller phone
        {400, 320, 800, 640, 0, 0, 800, 640, 2},
        {480, 320, 481, 321, 0, 0, 481, 321, 0},
        {480, 320, 963, 1000, 0, 179, 963, 642, 0},
        {480, 320, 479, 1000, 0, 340, 479, 319, 0},     // smaller than the phone: still shown
        {480, 320, 1, 1000, 0, 499, 1, 1, 0},
        {480, 320, 0, 0, 0, 0, 0, 0, 0},                // no window, no picture
        {480, 320, 500, 0, 0, 0, 0, 0, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.landscapeWidth << " on " << c.windowWidth << " x " << c.windowHeight);
        const Letterbox box = FitLetterbox(c.landscapeWidth, c.landscapeHeight, c.windowWidth, c.windowHeight);
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.top, c.top);
        EXPECT_EQ(box.pictureWidth, c.pictureWidth);
        EXPECT_EQ(box.pictureHeight, c.pictureHeight);
        EXPECT_EQ(box.WholeScale(), c.wholeScale);
        EXPECT_EQ(box.HasPicture(), c.pictureWidth > 0);
        EXPECT_LE(box.left + box.pictureWidth, c.windowWidth);
        EXPECT_LE(box.top + box.pictureHeight, c.windowHeight);
        if (box.HasPicture()) {
            // One side fills the window; the bars on the other are shared out evenly.
            EXPECT_TRUE(box.pictureWidth == c.windowWidth || box.pictureHeight == c.windowHeight);
            EXPECT_LE(std::abs(2 * box.left + box.pictureWidth - c.windowWidth), 1);
            EXPECT_LE(std::abs(2 * box.top + box.pictureHeight - c.windowHeight), 1);
            // The phone's shape, to within the rounding to whole pixels.
            EXPECT_NEAR(double(box.pictureWidth) / box.pictureHeight,
                        double(c.landscapeWidth) / c.landscapeHeight, 1.0 / box.pictureHeight + 1e-9);
        }
    }
}

struct PointCase {
    int wx, wy;
    int lx, ly;
    bool onPicture;
};

TEST(Letterbox, WindowPointsReachTheLandscapePixelSeenThereOrTheNearestEdge) {
    // 1620 x 1080 at (150, 0) in a 1920 x 1080 window: 3.375 window pixels to a landscape pixel.
    const Letterbox box = FitLetterbox(480, 320, 1920, 1080);
    const PointCase cases[] = {
        {150, 0, 0, 0, true},           // the picture's first pixel
        {153, 3, 0, 0, true},           // still inside the first landscape pixel
        {154, 4, 1, 1, true},
        {1769, 1079, 479, 319, true},   // its last pixel
        {319, 102, 50, 30, true},
        {318, 101, 49, 29, true},
        {149, 0, 0, 0, false},          // just left of the picture
        {147, 600, 0, 177, false},      // three pixels left: not the first column either
        {1770, 1079, 479, 319, false},
        {0, 600, 0, 177, false},        // each bar maps to the edge beside it
        {1919, 600, 479, 177, false},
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
    // In the window that is all picture, its corners are the picture's.
    const Letterbox exact = FitLetterbox(480, 320, 960, 640);
    int lx = -1, ly = -1;
    EXPECT_TRUE(WindowToLandscape(exact, 0, 0, lx, ly));
    EXPECT_TRUE(WindowToLandscape(exact, 959, 639, lx, ly));
    EXPECT_EQ(lx, 479);
    EXPECT_EQ(ly, 319);
    EXPECT_FALSE(WindowToLandscape(Letterbox{}, 10, 10, lx, ly));  // no picture: nothing to touch
}

TEST(Letterbox, EveryLandscapePixelHasAWindowPixelThatTakesItBack) {
    const int windows[][2] = {{960, 640}, {1920, 1080}, {1280, 720}, {700, 700}, {481, 321},
                              {1600, 1200}, {2560, 1600}, {480, 320}, {803, 1000}};
    for (const auto& w : windows) {
        for (const int landscapeWidth : {480, 400}) {
            const Letterbox box = FitLetterbox(landscapeWidth, 320, w[0], w[1]);
            SCOPED_TRACE(testing::Message() << landscapeWidth << " on " << w[0] << " x " << w[1]);
            int mismatches = 0;
            for (int ly = 0; ly < 320; ++ly) {
                for (int lx = 0; lx < landscapeWidth; ++lx) {
                    int wx = 0, wy = 0, bx = -1, by = -1;
                    LandscapeToWindow(box, lx, ly, wx, wy);
                    if (!WindowToLandscape(box, wx, wy, bx, by) || bx != lx || by != ly) ++mismatches;
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
    // At a whole scale it is the block's first pixel, as the window always had it.
    int wx = 0, wy = 0;
    LandscapeToWindow(FitLetterbox(480, 320, 960, 640), 50, 30, wx, wy);
    EXPECT_EQ(wx, 100);
    EXPECT_EQ(wy, 60);
}

struct PlanCase {
    int surfaceScale, windowWidth, windowHeight;
    PresentFilter filter;
    int prescale;
    int sharpScale;  // the sharp surface's multiple for this window
};

TEST(PresentPlan, WholeBlocksStayExactFractionsAreSmoothedAtTheirEdgesOnly) {
    const PlanCase cases[] = {
        {1, 960, 640, PresentFilter::Exact, 1, 2},
        {2, 960, 640, PresentFilter::Exact, 1, 2},      // the sharp surface shown 1:1
        {1, 1440, 960, PresentFilter::Exact, 1, 3},
        {1, 1920, 1080, PresentFilter::Blocks, 4, 4},   // 3.375: blocks of 4, brought down
        {4, 1920, 1080, PresentFilter::Smooth, 1, 4},   // the sharp surface brought down
        {2, 1920, 1280, PresentFilter::Exact, 1, 4},    // 2 x 2 blocks of the sharp surface
        {1, 1280, 720, PresentFilter::Blocks, 3, 3},
        {1, 700, 700, PresentFilter::Blocks, 2, 2},
        {1, 480, 320, PresentFilter::Exact, 1, 1},
        {1, 300, 200, PresentFilter::Smooth, 1, 1},     // smaller than the phone
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.surfaceScale << "x surface in " << c.windowWidth << " x " << c.windowHeight);
        const Letterbox box = FitLetterbox(480, 320, c.windowWidth, c.windowHeight);
        const standin::PresentPlan plan = standin::PlanPresent(c.surfaceScale, box);
        EXPECT_EQ(plan.filter, c.filter);
        EXPECT_EQ(plan.prescale, c.prescale);
        EXPECT_EQ(standin::SharpSurfaceScale(box, 8), c.sharpScale);
    }
    EXPECT_EQ(standin::SharpSurfaceScale(FitLetterbox(480, 320, 1920, 1080), 3), 3);  // the driver's limit
    EXPECT_EQ(standin::SharpSurfaceScale(Letterbox{}, 8), 1);
}

// A landscape picture with a different colour in every pixel.
std::vector<uint32_t> Noise(int width, int height) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    uint32_t state = 12345;
    for (uint32_t& p : pixels) {
        state = state * 1103515245u + 12345u;
        p = (state >> 8) & 0xFFFFFFu;
    }
    return pixels;
}

std::vector<uint32_t> Scaled(const std::vector<uint32_t>& source, int sw, int sh, int pw, int ph) {
    standin::PictureScaler scaler;
    scaler.Configure(sw, sh, pw, ph);
    std::vector<uint32_t> picture(size_t(pw) * size_t(ph), 0);
    scaler.Scale(source.data(), picture.data(), size_t(pw));
    return picture;
}

int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

TEST(PictureScaler, AWholeScaleCopiesEveryPixelIntoItsBlock) {
    const std::vector<uint32_t> source = Noise(48, 32);
    for (const int s : {1, 2, 3, 4}) {
        SCOPED_TRACE(s);
        const std::vector<uint32_t> picture = Scaled(source, 48, 32, 48 * s, 32 * s);
        int wrong = 0;
        for (int y = 0; y < 32 * s; ++y) {
            for (int x = 0; x < 48 * s; ++x) {
                if (picture[size_t(y * 48 * s + x)] != (source[size_t((y / s) * 48 + x / s)] | 0xFF000000u)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PictureScaler, AFractionalScaleKeepsEveryLineOfPixelsEquallyThick) {
    // A one-pixel line across the source, at every row in turn, enlarged 3.375 times: its
    // light in every window column adds up to 3.375 pixels' worth, so no line comes out
    // thicker than another, and it is lit fully over the 2 or 3 window rows wholly inside it.
    const int sw = 48, sh = 32, pw = 162, ph = 108;
    for (int row = 0; row < sh; ++row) {
        std::vector<uint32_t> source(size_t(sw) * size_t(sh), 0);
        for (int x = 0; x < sw; ++x) source[size_t(row * sw + x)] = 0xFFFFFF;
        const std::vector<uint32_t> picture = Scaled(source, sw, sh, pw, ph);
        for (const int x : {0, 50, 161}) {
            int light = 0, full = 0;
            for (int y = 0; y < ph; ++y) {
                const int g = Channel(picture[size_t(y * pw + x)], 8);
                light += g;
                full += g == 255;
            }
            EXPECT_NEAR(light / 255.0, 3.375, 0.1) << "row " << row << ", column " << x;
            EXPECT_GE(full, 2) << "row " << row;
            EXPECT_LE(full, 4) << "row " << row;
        }
    }
    // A flat colour stays flat: no seams where the blocks meet.
    const std::vector<uint32_t> flat(size_t(sw) * size_t(sh), 0x336699);
    for (const uint32_t p : Scaled(flat, sw, sh, pw, ph)) ASSERT_EQ(p, 0xFF336699u);
}

TEST(PictureScaler, CornersAndBlockCentresKeepTheirSourceColours) {
    const std::vector<uint32_t> source = Noise(48, 32);
    for (const auto& size : std::vector<std::pair<int, int>>{{162, 108}, {70, 47}, {108, 72}}) {
        const int pw = size.first, ph = size.second;
        const std::vector<uint32_t> picture = Scaled(source, 48, 32, pw, ph);
        EXPECT_EQ(picture[0], source[0] | 0xFF000000u);
        EXPECT_EQ(picture[size_t(pw * ph - 1)], source.back() | 0xFF000000u);
        if (pw >= 96) {
            // Enlarged more than twice, each source pixel's centre is its own colour.
            for (int ly = 0; ly < 32; ly += 7) {
                for (int lx = 0; lx < 48; lx += 5) {
                    const int x = int((lx + 0.5) * pw / 48), y = int((ly + 0.5) * ph / 32);
                    EXPECT_EQ(picture[size_t(y * pw + x)], source[size_t(ly * 48 + lx)] | 0xFF000000u)
                        << pw << ": (" << lx << ", " << ly << ")";
                }
            }
        }
    }
}

TEST(PictureScaler, TheSurfaceTurnsUprightAsThePhoneIsHeldSideways) {
    // A 2 x 3 portrait surface, rows bottom first as OpenGL reads them: its top edge becomes
    // the landscape's right edge.
    const uint32_t surface[] = {1, 2,   // bottom row
                                3, 4,
                                5, 6};  // top row
    uint32_t landscape[6] = {};
    standin::TurnUpright(surface, 2, 3, landscape);
    const uint32_t expected[] = {6, 4, 2,   // landscape top row: the surface's right column
                                 5, 3, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(landscape[i], expected[i] | 0xFF000000u) << i;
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
