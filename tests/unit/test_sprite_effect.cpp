// Timed sprites (life, fades and the quad they draw) and the HUD's progress bar, over the
// recording GL stand-in.
#include "engine/progress_bar.h"
#include "engine/sprite_effect.h"

#include "engine/camera.h"
#include "engine/renderer.h"
#include "platform/gles.h"
#include "tests/unit/gl_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// A renderer on the phone's 320 x 480 portrait surface turned to landscape, as the game runs.
class SpriteDrawTest : public testing::Test {
protected:
    void SetUp() override {
        // Clears what earlier tests recorded, since the tests count draws from zero.
        glrec::Reset();
        renderer.SetScreen(320, 480, true);
        renderer.SetViewport(320, 480);
    }

    // The landscape bounding box of one recorded draw: left, top, right, bottom.
    static void Box(const glrec::DrawCall& d, float box[4]) {
        // The box starts inside out, so the first vertex sets all four sides. A draw without
        // vertices leaves it that way and fails ExpectBox. The lower bound is -max() because min()
        // is the smallest positive float.
        box[0] = box[1] = std::numeric_limits<float>::max();
        box[2] = box[3] = -std::numeric_limits<float>::max();
        for (const glrec::RecordedVertex& v : d.vertices) {
            box[0] = std::min(box[0], v.landscapeX);
            box[1] = std::min(box[1], v.landscapeY);
            box[2] = std::max(box[2], v.landscapeX);
            box[3] = std::max(box[3], v.landscapeY);
        }
    }
    static void ExpectBox(const glrec::DrawCall& d, float l, float t, float r, float b) {
        float box[4];
        Box(d, box);
        EXPECT_NEAR(box[0], l, 1e-3) << "left";
        EXPECT_NEAR(box[1], t, 1e-3) << "top";
        EXPECT_NEAR(box[2], r, 1e-3) << "right";
        EXPECT_NEAR(box[3], b, 1e-3) << "bottom";
    }
    static void ExpectColour(const glrec::DrawCall& d, float r, float g, float b, float a) {
        EXPECT_FLOAT_EQ(d.colour[0], r);
        EXPECT_FLOAT_EQ(d.colour[1], g);
        EXPECT_FLOAT_EQ(d.colour[2], b);
        EXPECT_FLOAT_EQ(d.colour[3], a);
    }

    Renderer renderer;
};

struct EnvelopeCase {
    float age;
    float alpha;
};

TEST(SpriteEffectTest, FadeEnvelopeRisesHoldsAndFallsWithoutTheBaseAlpha) {
    SpriteEffect s;
    s.Start(0, 0, 10, 10, 99, 0xFFFFFF, 0.4f);
    s.SetFades(0.5f, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(s.lifetime, 2.0f);
    const EnvelopeCase cases[] = {{0, 0}, {0.25f, 0.5f}, {1, 1}, {1.5f, 1}, {1.75f, 0.5f}, {2, 0},
                                  {3, 0}};
    for (const EnvelopeCase& c : cases) {
        // Setting the age directly tests the curve alone, without Update ending the sprite.
        s.age = c.age;
        EXPECT_FLOAT_EQ(s.CurrentAlpha(), c.alpha) << "age " << c.age;
    }
}

TEST(SpriteEffectTest, WithoutAnEnvelopeTheBaseAlphaFadesOverTheLifetime) {
    SpriteEffect s;
    s.Start(0, 0, 10, 10, 2, 0xFFFFFF, 0.8f);
    s.age = 0.5f;
    // A quarter of the life has passed: 0.8 * (1 - 0.5 / 2) = 0.6.
    EXPECT_FLOAT_EQ(s.CurrentAlpha(), 0.6f);
    // A lifetime of 0 has no end to fade towards, so the base alpha holds at whatever age.
    s.Start(0, 0, 10, 10, 0, 0xFFFFFF, 0.8f);
    s.age = 5;
    EXPECT_FLOAT_EQ(s.CurrentAlpha(), 0.8f);
}

TEST(SpriteEffectTest, EnvelopeWithoutFadeOutStaysFiniteWhenStartLengthensTheLife) {
    SpriteEffect s;
    // The fades set a life of 1, and Start then stretches it to 3 while keeping the envelope. Age
    // 2 therefore lies past the hold but within the life, where a fade-out of length 0 must not be
    // divided by.
    s.SetFades(0.5f, 0.5f, 0);
    s.Start(0, 0, 10, 10, 3, 0xFFFFFF, 1);
    s.age = 2;
    // Without the envelope, the base alpha would give about 0.33 here. A NaN would fail too, as it
    // equals nothing.
    EXPECT_EQ(s.CurrentAlpha(), 0);
}

TEST(SpriteEffectTest, FinishesOnlyOnceItsPositiveLifetimeHasPassed) {
    SpriteEffect fresh;
    EXPECT_TRUE(fresh.finished);

    SpriteEffect s;
    s.Start(0, 0, 1, 1, 1.0f, 0xFFFFFF, 1);
    EXPECT_FALSE(s.finished);
    EXPECT_FALSE(s.Update(0.5f));
    // Two steps of 0.5 add up to exactly 1 in binary, so this really tests equality.
    EXPECT_FALSE(s.Update(0.5f));  // age equal to the lifetime is not yet past it
    EXPECT_TRUE(s.Update(0.01f));
    EXPECT_TRUE(s.finished);

    // Zero and negative lifetimes both mean no end, however large the step.
    for (float lifetime : {0.0f, -1.0f}) {
        SpriteEffect endless;
        endless.Start(0, 0, 1, 1, lifetime, 0xFFFFFF, 1);
        EXPECT_FALSE(endless.Update(1000));
        EXPECT_FALSE(endless.finished);
    }
}

TEST_F(SpriteDrawTest, SpriteDrawsItsScaledQuadCentredAndReturnsTo3D) {
    SpriteEffect s;
    s.Draw(renderer);
    EXPECT_TRUE(glrec::Get().draws.empty()) << "a sprite never started draws nothing";

    s.Start(100, 50, 20, 10, 0, 0x00FF00, 0.5f);
    s.scale = 2;
    s.Draw(renderer);
    ASSERT_EQ(glrec::Get().draws.size(), 1u);
    const glrec::DrawCall& d = glrec::Get().draws[0];
    EXPECT_EQ(d.mode, unsigned(GL_TRIANGLES));
    // The position is the centre: 20 x 10 at scale 2 is 40 x 20, reaching 20 to each side of 100
    // and 10 above and below 50.
    ExpectBox(d, 80, 40, 120, 60);
    ExpectColour(d, 0, 1, 0, 0.5f);
    // No texture was given, so the quad is plain colour.
    EXPECT_FALSE(d.texturing);
    // Draw has to leave 2D mode again, or what is drawn next would still be in it.
    EXPECT_FALSE(renderer.in2D);

    s.hidden = true;
    s.Draw(renderer);
    // The count is still the one draw from before, so the hidden sprite added none.
    EXPECT_EQ(glrec::Get().draws.size(), 1u);
}

TEST_F(SpriteDrawTest, VerticalBarFillsItsLowestPartWithHighlightAndBorder) {
    ProgressBar bar;
    bar.Setup(10, 20, 30, 100, 0x00FF00, 0.5f, 0x0000FF, 2, true, true);
    bar.SetValue(0.25f);
    bar.Draw(renderer, 0.8f);

    const auto& draws = glrec::Get().draws;
    // One fill, one highlight and four border lines, in that order. The assertion also guards the
    // indexing below.
    ASSERT_EQ(draws.size(), 6u);
    // The fill: the lowest quarter, in normal alpha blending.
    ExpectBox(draws[0], 10, 95, 40, 120);
    // The bar's own alpha and the one passed to Draw multiply: 0.5 * 0.8 = 0.4.
    ExpectColour(draws[0], 0, 1, 0, 0.4f);
    EXPECT_EQ(draws[0].blendSrc, unsigned(GL_SRC_ALPHA));
    EXPECT_EQ(draws[0].blendDst, unsigned(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_FALSE(draws[0].texturing);
    // The highlight: over the upper half of the whole bar, textured, white at 0.3 of alpha.
    ExpectBox(draws[1], 12, 22, 38, 72);
    // The fill's 0.5 is left out here: only Draw's 0.8 is scaled, giving 0.24.
    ExpectColour(draws[1], 1, 1, 1, 0.8f * 0.3f);
    EXPECT_TRUE(draws[1].texturing);
    // The lookup throws if Draw did not register the texture under this name.
    Texture* highlight = renderer.textures.at("progressbar_highlight.png");
    // A negative glName counts as 0, the name GL uses for no texture.
    EXPECT_EQ(draws[1].texture, unsigned(std::max(highlight->glName, 0)));
    EXPECT_FALSE(highlight->mipmaps);
    EXPECT_TRUE(highlight->smooth);
    // The border: top, bottom, left (half a pixel long at the bottom), right.
    const float lines[4][4] = {{10, 20, 40, 20}, {10, 120, 40, 120}, {10, 20, 10, 120.5f},
                               {40, 20, 40, 120}};
    // The lines follow the fill and the highlight, hence the offset of 2. The order of the two
    // ends matters as well, since each vertex is compared by position.
    for (int i = 0; i < 4; ++i) {
        const glrec::DrawCall& line = draws[2 + i];
        SCOPED_TRACE("border line " + std::to_string(i));
        EXPECT_EQ(line.mode, unsigned(GL_LINES));
        ASSERT_EQ(line.vertices.size(), 2u);
        EXPECT_NEAR(line.vertices[0].landscapeX, lines[i][0], 1e-3);
        EXPECT_NEAR(line.vertices[0].landscapeY, lines[i][1], 1e-3);
        EXPECT_NEAR(line.vertices[1].landscapeX, lines[i][2], 1e-3);
        EXPECT_NEAR(line.vertices[1].landscapeY, lines[i][3], 1e-3);
        EXPECT_FLOAT_EQ(line.lineWidth, 2);
        EXPECT_FALSE(line.lineSmooth);
        EXPECT_FALSE(line.texturing);
        // The border takes Draw's alpha unchanged, not the fill's 0.4.
        ExpectColour(line, 0, 0, 1, 0.8f);
    }
}

TEST_F(SpriteDrawTest, HorizontalBarFillsFromTheLeftAndFollowsTheShake) {
    ProgressBar bar;
    bar.Setup(10, 20, 100, 10, 0xFF0000, 1, 0x555555, 0, false, false);
    bar.followsShake = true;
    bar.SetValue(0.5f);
    g_shakeOffset[0] = 3;
    g_shakeOffset[1] = -2;
    g_shakeScale = 2;
    bar.Draw(renderer, 1);
    // The shake is global and the fixture does not reset it, so it is cleared before an assertion
    // can leave the test early.
    g_shakeOffset[0] = g_shakeOffset[1] = 0;
    g_shakeScale = 1;

    // No highlight and no border were asked for.
    ASSERT_EQ(glrec::Get().draws.size(), 1u);
    // The offset is multiplied by the scale: x is 10 + 3 * 2 = 16 and y is 20 - 2 * 2 = 16. Half
    // of the 100 width puts the right edge at 66.
    ExpectBox(glrec::Get().draws[0], 16, 16, 66, 26);

    bar.hidden = true;
    bar.Draw(renderer, 1);
    EXPECT_EQ(glrec::Get().draws.size(), 1u);
}

TEST(ProgressBarTest, ValueIsClampedAndANaNReadsAsEmpty) {
    ProgressBar bar;
    // Comparisons with a NaN are false, so it could slip through a plain range check; it has to
    // come out as 0.
    const float cases[][2] = {{-1, 0}, {0.3f, 0.3f}, {2, 1}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        bar.SetValue(c[0]);
        EXPECT_EQ(bar.value, c[1]) << "value " << c[0];
    }
    bar.Setup(1, 2, 3, 4, 0, 1, 0, 1, true, false);
    EXPECT_EQ(bar.value, 0);
}

}  // namespace
