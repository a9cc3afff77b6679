/*
 * Drives the renderer through its public calls and checks what reaches OpenGL, as kept by the GL
 * recorder: calls with their arguments, the current matrices, and each draw with its state and
 * final vertex positions. The fixture clears the recording, then builds a renderer on a turned 320
 * x 480 surface, so expected positions are mostly written in 480 x 320 landscape pixels with the
 * origin at the top left. Tests that count calls or draws clear the recording again just before
 * the part they count. Some state outlives a single call and shapes the next one: the 2D or 3D
 * mode, the blend mode, the model stack and the global shake scale.
 */
#include "engine/renderer.h"

#include "platform/gles.h"
#include "tests/unit/gl_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The phone's surface: 320 x 480 portrait, the game turned to landscape on it, as the
// application frame sets it up.
class RendererTest : public ::testing::Test {
protected:
    // The recording is cleared before the renderer is built, because the constructor itself makes
    // GL calls. The true passed to SetScreen asks for the quarter turn, which makes the landscape
    // 480 wide and 320 high.
    void SetUp() override {
        glrec::Reset();
        renderer = std::make_unique<Renderer>();
        renderer->SetViewport(320, 480);
        renderer->SetScreen(320, 480, true);
    }
    // The shake scale is a global that one test sets to 2. Without putting it back, a later shake
    // test in the same process would see its viewport moved twice as far.
    void TearDown() override {
        renderer.reset();
        g_shakeScale = 1.0f;
    }

    // A camera at eye looking along forward, with the game's projection, through one frame.
    void LookFrom(const Vector3& eye, const Vector3& forward) {
        // The first cross product gives a sideways axis, the second an up vector square to the
        // view direction. A direction straight up or down would make the first product zero and
        // leave nothing to normalise, so callers must keep away from those.
        Vector3 f = Normalised(forward);
        Vector3 up = Normalised(Cross(f, Cross(kAxisY, f)));
        renderer->camera.SetProjectionParams(1, 20000, 68);
        renderer->camera.SetLookAt(eye, f, up);
        renderer->BeginFrame3D(0);
    }

    // A reference into the recording, good until the next draw or reset changes the list. An
    // ASSERT cannot be used in a function that returns a value, so an empty list is reported as a
    // failure and an empty draw call is handed back in place of back(), which would be undefined
    // there.
    const glrec::DrawCall& LastDraw() const {
        const auto& draws = glrec::Get().draws;
        EXPECT_FALSE(draws.empty());
        static const glrec::DrawCall kNone;
        return draws.empty() ? kNone : draws.back();
    }

    // Held by pointer so that a test can replace the renderer halfway through and start from a
    // freshly constructed one.
    std::unique_ptr<Renderer> renderer;
};

// Compares a vertex after the recorder has taken it through the current matrices and turned it
// back to landscape, hence the tolerance of a thousandth of a pixel for the rounding on the way.
void ExpectLandscape(const glrec::RecordedVertex& v, float x, float y) {
    EXPECT_NEAR(v.landscapeX, x, 1e-3f);
    EXPECT_NEAR(v.landscapeY, y, 1e-3f);
}

// Spells a one-argument call the way the recorder writes it, for instance glDisable with its
// number in brackets. Count takes such a full call, or a bare name that matches whatever the
// arguments are.
std::string Call(const char* name, unsigned a) { return std::string(name) + "(" + std::to_string(a) + ")"; }

TEST_F(RendererTest, ConstructionTurnsOffDepthAndLighting) {
    // Drops what the fixture's own renderer did, so that the counts of 1 below belong to the fresh
    // one alone. That one has had no SetViewport or SetScreen, so it shows the default of 640 x
    // 480, unturned.
    glrec::Reset();
    Renderer fresh;
    EXPECT_EQ(glrec::Get().viewport[2], 640);
    EXPECT_EQ(glrec::Get().viewport[3], 480);
    EXPECT_EQ(glrec::Count(Call("glDisable", GL_DEPTH_TEST)), 1);
    EXPECT_EQ(glrec::Count(Call("glDisable", GL_LIGHTING)), 1);
    EXPECT_EQ(fresh.GetScreenWidth(), 640);
    EXPECT_EQ(fresh.GetScreenHeight(), 480);
}

TEST_F(RendererTest, LandscapeSizeIsTheSurfaceTurned) {
    EXPECT_EQ(renderer->GetScreenWidth(), 480);
    EXPECT_EQ(renderer->GetScreenHeight(), 320);
    // Without the turn the size is taken as it is given, so both ways end at the same 480 x 320.
    renderer->SetScreen(480, 320, false);
    EXPECT_EQ(renderer->GetScreenWidth(), 480);
    EXPECT_EQ(renderer->GetScreenHeight(), 320);
}

TEST_F(RendererTest, TwoDModeSetsTheMatricesUpOnceUnlessForced) {
    glrec::Reset();
    // The first argument chooses 2D, the second forces the matrices to be loaded again even when
    // the mode is already right. The repeated plain request must therefore add no glOrthof, and
    // the forced one below must add one.
    renderer->Set2DMode(true, false);
    renderer->Set2DMode(true, false);
    EXPECT_EQ(glrec::Count("glOrthof"), 1);
    // Together these three calls turn landscape into portrait. The rotation takes (x, y) to (y,
    // -x), the translation makes that (y, 480 - x), and the projection with its left edge at 320
    // flips the first axis, so a point lands on surface pixel (320 - y, 480 - x).
    EXPECT_EQ(glrec::Count("glOrthof(320,0,0,480,-1,1)"), 1);
    EXPECT_EQ(glrec::Count("glTranslatef(0,480,0)"), 1);
    EXPECT_EQ(glrec::Count("glRotatef(-90,0,0,1)"), 1);
    renderer->Set2DMode(true, true);
    EXPECT_EQ(glrec::Count("glOrthof"), 2);
    EXPECT_TRUE(renderer->in2D);

    // Back to 3D reloads the turned projection; a second request changes nothing.
    const int projections = glrec::Count("glMultMatrixf");
    // Counted as a difference because the setup and the 2D switches before may have multiplied
    // matrices of their own.
    renderer->Set2DMode(false, false);
    renderer->Set2DMode(false, false);
    EXPECT_EQ(glrec::Count("glMultMatrixf"), projections + 1);
    EXPECT_FALSE(renderer->in2D);
}

TEST_F(RendererTest, TwoDPointsLandOnTheirLandscapePixels) {
    renderer->Set2DMode(true, false);
    // The corners catch a swapped or mirrored axis, and the fractional point catches rounding to
    // whole pixels.
    const float points[][2] = {{0, 0}, {480, 320}, {480, 0}, {0, 320}, {123.5f, 77.25f}};
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
        ExpectLandscape(glrec::Transform(p[0], p[1], 0), p[0], p[1]);
    }
    // The landscape top-left corner is the far end of the portrait surface's y axis.
    const glrec::RecordedVertex corner = glrec::Transform(0, 0, 0);
    EXPECT_NEAR(corner.surfaceX, 320, 1e-3f);
    EXPECT_NEAR(corner.surfaceY, 480, 1e-3f);
}

TEST_F(RendererTest, BeginFrame3DStartsAdditiveWithoutAlphaAndShakesTheViewport) {
    // The effect has to be in place before the frame begins, since BeginFrame3D is what turns it
    // into an offset. The renderer is also put in 2D first, so that finding it in 3D afterwards
    // proves that the frame start switched it.
    renderer->camera.AddEffect(kCameraEffectScreenShake, Vector3(1, 1, 0), 1, 10, true, 1);
    g_shakeScale = 2.0f;
    renderer->Set2DMode(true, false);
    glrec::Reset();
    renderer->BeginFrame3D(0.5f);
    const float sx = g_shakeOffset[0], sy = g_shakeOffset[1];
    // With a zero offset the viewport checks below would pass even if the shake were ignored, so
    // the test stops here in that case.
    ASSERT_TRUE(sx != 0 || sy != 0);
    const int* vp = glrec::Get().viewport;
    EXPECT_EQ(vp[0], int(2 * sx));
    EXPECT_EQ(vp[1], int(2 * sy));
    // The offset is added to the size as well as to the origin, and the cast comes after the sum.
    // With an offset of -0.75 the origin is int(-1.5) = -1 but the width is int(318.5) = 318, not
    // 319.
    EXPECT_EQ(vp[2], int(320 + 2 * sx));
    EXPECT_EQ(vp[3], int(480 + 2 * sy));
    EXPECT_FALSE(renderer->in2D);
    EXPECT_EQ(glrec::Count(Call("glEnable", GL_BLEND)), 1);
    EXPECT_EQ(glrec::Count("glBlendFunc(" + std::to_string(GL_SRC_ALPHA) + "," +
                           std::to_string(GL_ONE) + ")"),
              1);
    const bool* mask = glrec::Get().colourMask;
    EXPECT_TRUE(mask[0] && mask[1] && mask[2]);
    // Colour is written but destination alpha is not, so drawing leaves the alpha of the surface
    // as it was.
    EXPECT_FALSE(mask[3]);
}

// One sprite and the landscape rectangle it must cover, from (x1, y1) to (x2, y2). The modes and
// anchors are plain numbers so that values outside the known sets can be tried too.
struct SpriteCase {
    const char* name;
    int sizeMode, positionMode, horizontalAnchor, verticalAnchor;
    float x, y, w, h;
    bool textured;  // the 100 x 30 texture below
    float x1, y1, x2, y2;
};

TEST_F(RendererTest, SpritesArePlacedByTheirModesAndDrawnAtTheirPaddedSize) {
    // Just the fields the sprite code needs are filled in. The size gives the image-size mode
    // something to read, and the name 7 lets the draw be traced back to this texture.
    Texture picture;
    picture.width = 100;
    picture.height = 30;
    picture.glName = 7;
    // Both sides are padded up to a power of two, so 100 x 20 is drawn as 128 x 32. Anchoring
    // normally uses the size before padding: centred on 240, the left edge is 240 - 50 = 190 and
    // the right edge 190 + 128 = 318. Modes 7 and 9 pad first, so a right anchor at 300 starts at
    // 300 - 128 = 172. An unknown size mode comes out as one pixel, and an unknown anchor acts
    // like 0.
    const SpriteCase cases[] = {
        // The padded rectangle starts where the unrounded size puts it.
        {"pixels, centred", 8, 0, 2, 2, 240, 160, 100, 20, false, 190, 150, 318, 182},
        {"no such size mode", 4, 0, 2, 2, 240, 160, 100, 20, false, 240, 160, 241, 161},
        {"size mode 10 is not a size", 10, 0, 0, 0, 12, 34, 100, 20, false, 12, 34, 13, 35},
        {"image size", 5, 0, 0, 0, 10, 20, 0, 0, true, 10, 20, 138, 52},
        {"image size, untextured", 5, 0, 0, 0, 10, 20, 0, 0, false, 10, 20, 11, 21},
        {"fractions of the landscape height", 6, 0, 0, 0, 0, 0, 0.5f, 0.25f, false, 0, 0, 256, 128},
        {"fractions rounded up first", 7, 0, 1, 4, 480, 320, 0.5f, 0.25f, false, 224, 192, 480, 320},
        {"pixels rounded up first", 9, 0, 1, 0, 300, 10, 100, 20, false, 172, 10, 300, 42},
        {"right and bottom edges", 8, 0, 1, 4, 300, 100, 100, 20, false, 200, 80, 328, 112},
        {"anchors outside the set", 8, 0, 3, 3, 50, 60, 100, 20, false, 50, 60, 178, 92},
        {"fractions of the screen", 8, 10, 2, 2, 0.5f, 0.5f, 100, 20, false, 190, 150, 318, 182},
        {"one pixel", 8, 0, 0, 0, 5, 6, 1, 1, false, 5, 6, 6, 7},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The recording is not cleared between cases, so the draw is checked as one more than
        // before, which also rules out a sprite made of several draws.
        const size_t before = glrec::Get().draws.size();
        SpriteDesc d;
        d.texture = c.textured ? &picture : nullptr;
        d.sizeMode = c.sizeMode;
        d.positionMode = c.positionMode;
        d.horizontalAnchor = c.horizontalAnchor;
        d.verticalAnchor = c.verticalAnchor;
        d.x = c.x;
        d.y = c.y;
        d.w = c.w;
        d.h = c.h;
        // Three different channel values, so that red and blue in the wrong order would show.
        d.colour = 0x336699;
        d.alpha = 0.5f;
        renderer->DrawSprite(d);
        ASSERT_EQ(glrec::Get().draws.size(), before + 1);
        const glrec::DrawCall& draw = LastDraw();
        EXPECT_EQ(draw.mode, unsigned(GL_TRIANGLES));
        ASSERT_EQ(draw.vertices.size(), 6u);
        // Indices 0, 1, 2, 0, 2, 3 over (x1, y1), (x2, y1), (x2, y2), (x1, y2).
        ExpectLandscape(draw.vertices[0], c.x1, c.y1);
        // The recorder lists vertices in index order, with shared corners repeated. That puts the
        // fourth corner at place 5, while places 3 and 4 repeat the first and third.
        ExpectLandscape(draw.vertices[1], c.x2, c.y1);
        ExpectLandscape(draw.vertices[2], c.x2, c.y2);
        ExpectLandscape(draw.vertices[5], c.x1, c.y2);
        EXPECT_EQ(draw.texturing, c.textured);
        if (c.textured) {
            EXPECT_EQ(draw.texture, 7u);
        }
        EXPECT_NEAR(draw.colour[0], 0x33 / 255.0f, 1e-6f);
        EXPECT_NEAR(draw.colour[2], 0x99 / 255.0f, 1e-6f);
        EXPECT_EQ(draw.colour[3], 0.5f);
    }
}

TEST_F(RendererTest, SpriteTextureCoordinatesAndRotationAboutTheCentre) {
    SpriteDesc d;
    d.sizeMode = 8;
    d.w = 100;
    d.h = 20;  // drawn as 128 x 32 from (0, 0), centre (64, 16)
    // Worked for the first corner: (0, 0) lies at (-64, -16) from the centre, a quarter turn takes
    // that to (16, -64), and adding the centre gives (80, -48). A rectangle that is partly off the
    // screen is still drawn.
    d.rotation = 90;
    d.u0 = 0.1f;
    d.u1 = 0.9f;
    d.v0 = 0.2f;
    d.v1 = 0.8f;
    renderer->DrawSprite(d);
    const glrec::DrawCall& draw = LastDraw();
    ASSERT_EQ(draw.vertices.size(), 6u);
    // Positive angles turn +x toward +y, which is clockwise on the screen.
    ExpectLandscape(draw.vertices[0], 80, -48);  // (0, 0)
    ExpectLandscape(draw.vertices[1], 80, 80);   // (128, 0)
    ExpectLandscape(draw.vertices[2], 48, 80);   // (128, 32)
    ExpectLandscape(draw.vertices[5], 48, -48);  // (0, 32)
    // The texture coordinates stay with their corners while the positions turn, so the picture
    // turns with the quad. They are compared exactly because they must pass through unchanged.
    const float uv[4][2] = {{0.1f, 0.2f}, {0.9f, 0.2f}, {0.9f, 0.8f}, {0.1f, 0.8f}};
    const int corner[4] = {0, 1, 2, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(draw.vertices[corner[i]].u, uv[i][0]);
        EXPECT_EQ(draw.vertices[corner[i]].v, uv[i][1]);
    }
    // A quad leaves the renderer in 2D.
    EXPECT_TRUE(renderer->in2D);
}

// A picture of 128 x 64 texels whose alpha is above 0 only in columns 10 to 39 and rows 5 to
// 19, with colour in more of it.
void MakeInkedPicture(Texture& t, bool mipmaps) {
    // The image is smaller than the texture that holds it, and the cutting works in texels of the
    // padded 128 x 64.
    t.width = 100;
    t.height = 60;
    t.paddedWidth = 128;
    t.paddedHeight = 64;
    t.glName = 9;
    t.mipmaps = mipmaps;
    t.smooth = true;
    // Ink boxes are left, top, right, bottom, with the last two one past the ink: 40 means that
    // column 39 is the last with any alpha. The boxes are filled in by hand, so no pixels are
    // needed.
    t.alphaInk = {10, 5, 40, 20};
    t.colourInk = {0, 0, 100, 60};
    t.inkFound = true;
}

// One quad as it is asked for, and the part of it that must reach the driver. When drawn is false,
// the expected rectangle and texture coordinates are not looked at.
struct CutCase {
    const char* name;
    int blend;               // 0: before the first 3D frame, blending still off
    bool mipmaps, shaken;
    uint32_t colour;
    float alpha;
    float x1, y1, x2, y2, rotation, u0, v0, u1, v1;
    bool drawn;
    float dx1, dy1, dx2, dy2;  // the quad drawn, unturned (all 0: the whole quad)
    float du0, dv0, du1, dv1;
};

// Only what can show is drawn, and a quad is cut only where its part draws the same pixels.
TEST_F(RendererTest, QuadsAreDrawnOverWhatOfThemCanShowOnly) {
    // One texel in texture coordinates, across and down. Both are powers of two, so the expected
    // values are exact in a float and can be compared without a tolerance.
    const float T = 1.0f / 128, V = 1.0f / 64;
    // Worked for the first case: columns 10 to 40 and rows 5 to 20, widened by two texels, give 8
    // to 42 and 3 to 22. At one texel a pixel from (100, 50) that is (108, 53) to (142, 72).
    // Mirrored, the columns are counted back from the right edge: 228 - 42 = 186 to 228 - 8 = 220.
    // Halved, ten texels round the ink would start below zero, so the cut is held at the quad's
    // own edge.
    const CutCase cases[] = {
        // At one texel a pixel: the ink and two texels round it (filtering reaches one).
        {"at its size", kBlendTransparent, false, false, 0xFFFFFF, 1, 100, 50, 228, 114, 0, 0, 0, 1, 1, true,
         108, 53, 142, 72, 8 * T, 3 * V, 42 * T, 22 * V},
        {"doubled", kBlendAdditive, false, false, 0xFFFFFF, 1, 100, 50, 356, 178, 0, 0, 0, 1, 1, true,
         116, 56, 184, 94, 8 * T, 3 * V, 42 * T, 22 * V},
        {"mirrored", kBlendTransparent, false, false, 0xFFFFFF, 1, 100, 50, 228, 114, 0, 1, 0, 0, 1, true,
         186, 53, 220, 72, 42 * T, 3 * V, 8 * T, 22 * V},
        // Halved with mipmaps: coarser levels reach further, ten texels round the ink.
        {"halved with mipmaps", kBlendTransparent, true, false, 0xFFFFFF, 1, 100, 50, 164, 82, 0, 0, 0, 1, 1, true,
         100, 50, 125, 65, 0, 0, 50 * T, 30 * V},
        {"at an odd scale", kBlendTransparent, false, false, 0xFFFFFF, 1, 100, 50, 200, 100, 0, 0, 0, 1, 1, true,
         0, 0, 0, 0, 0, 0, 0, 0},
        {"off the subpixel grid", kBlendTransparent, false, false, 0xFFFFFF, 1, 100.1f, 50, 228.1f, 114, 0, 0, 0, 1, 1, true,
         0, 0, 0, 0, 0, 0, 0, 0},
        {"turned", kBlendTransparent, false, false, 0xFFFFFF, 1, 100, 50, 228, 114, 30, 0, 0, 1, 1, true,
         0, 0, 0, 0, 0, 0, 0, 0},
        {"in a shaken viewport", kBlendTransparent, false, true, 0xFFFFFF, 1, 100, 50, 228, 114, 0, 0, 0, 1, 1, true,
         0, 0, 0, 0, 0, 0, 0, 0},
        {"blending one and one: the colour's ink", kBlendAddIgnoringAlpha, false, false, 0xFFFFFF, 0, 100, 50, 228, 114, 0, 0, 0, 1, 1, true,
         100, 50, 202, 112, 0, 0, 102 * T, 62 * V},
        {"before blending is on", 0, false, false, 0xFFFFFF, 0, 100, 50, 228, 114, 0, 0, 0, 1, 1, true,
         0, 0, 0, 0, 0, 0, 0, 0},
        // Nothing of these can show.
        {"a part without ink", kBlendTransparent, false, false, 0xFFFFFF, 1, 100, 50, 164, 114, 0, 0.5f, 0, 1, 1, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"without ink, shaken", kBlendTransparent, false, true, 0xFFFFFF, 1, 100, 50, 164, 114, 0, 0.5f, 0, 1, 1, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"no opacity", kBlendTransparent, false, false, 0xFFFFFF, 0, 100, 50, 228, 114, 0, 0, 0, 1, 1, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"black added", kBlendAdditive, false, false, 0x000000, 1, 100, 50, 228, 114, 0, 0, 0, 1, 1, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"off the screen", kBlendTransparent, false, false, 0xFFFFFF, 1, 481, 50, 609, 114, 0, 0, 0, 1, 1, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"turned off the screen", kBlendTransparent, false, false, 0xFFFFFF, 1, -300, 50, -172, 114, 45, 0, 0, 1, 1, false, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        glrec::Reset();
        // Each case gets a new renderer, so that blending is still off where the case wants it off
        // and no shake or blend mode is carried over from the case before.
        renderer = std::make_unique<Renderer>();
        renderer->SetViewport(320, 480);
        renderer->SetScreen(320, 480, true);
        if (c.shaken) renderer->camera.AddEffect(kCameraEffectScreenShake, {1, 1, 0}, 1, 6, true, 100);
        if (c.blend != 0) {
            // The frame start turns blending on and picks additive itself, so the case's own mode
            // can be set only after it. The time step is above zero just for the shaken cases.
            renderer->BeginFrame3D(c.shaken ? 0.7f : 0.0f);
            renderer->SetBlendMode(c.blend);
        }
        Texture picture;
        MakeInkedPicture(picture, c.mipmaps);
        // DrawQuad2D takes no texture argument. It finds the ink through the texture bound here.
        renderer->BindTexture(&picture);
        renderer->DrawQuad2D(c.x1, c.y1, c.x2, c.y2, c.colour, c.alpha, c.rotation, c.u0, c.v0, c.u1, c.v1);
        if (!c.drawn) {
            EXPECT_TRUE(glrec::Get().draws.empty());
            // Callers may go on to draw in 2D after a quad, so a skipped one has to leave the same
            // mode behind as a drawn one.
            EXPECT_TRUE(renderer->in2D) << "left in 2D all the same";
            continue;
        }
        ASSERT_EQ(glrec::Get().draws.size(), 1u);
        const glrec::DrawCall& draw = LastDraw();
        ASSERT_EQ(draw.vertices.size(), 6u);
        // Four zeros mean that the quad must come out uncut, with its own corners and texture
        // coordinates. No real cut in the table starts and ends at zero, so the two cannot be
        // confused.
        const bool whole = c.dx1 == 0 && c.dy1 == 0 && c.dx2 == 0 && c.dy2 == 0;
        const float x1 = whole ? c.x1 : c.dx1, y1 = whole ? c.y1 : c.dy1;
        const float x2 = whole ? c.x2 : c.dx2, y2 = whole ? c.y2 : c.dy2;
        const float u0 = whole ? c.u0 : c.du0, v0 = whole ? c.v0 : c.dv0;
        const float u1 = whole ? c.u1 : c.du1, v1 = whole ? c.v1 : c.dv1;
        EXPECT_EQ(draw.vertices[0].u, u0);
        EXPECT_EQ(draw.vertices[0].v, v0);
        EXPECT_EQ(draw.vertices[2].u, u1);
        EXPECT_EQ(draw.vertices[2].v, v1);
        // These are the positions as handed to the driver, before the matrices, so they can be
        // compared exactly. For a turned quad the corners move, and the texture coordinates above
        // are enough to show that it was not cut.
        if (c.rotation == 0) {
            EXPECT_EQ(draw.vertices[0].x, x1);
            EXPECT_EQ(draw.vertices[0].y, y1);
            EXPECT_EQ(draw.vertices[2].x, x2);
            EXPECT_EQ(draw.vertices[2].y, y2);
        }
    }
}

TEST_F(RendererTest, BlendModes) {
    const struct {
        int mode;
        unsigned src, dst;
    } cases[] = {
        {1, GL_SRC_ALPHA, GL_ONE},
        {2, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {3, GL_ONE, GL_ONE},
        {0, GL_ONE, GL_ONE},  // unchanged from mode 3 set first
        {4, GL_ONE, GL_ONE},
        {-1, GL_ONE, GL_ONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        glrec::Reset();
        // Starting from a known mode makes an ignored request visible: the factors stay at one and
        // one, and glBlendFunc is called once instead of twice. Asking for mode 3 again still
        // calls it, so equal requests are not filtered out.
        renderer->SetBlendMode(kBlendAddIgnoringAlpha);
        renderer->SetBlendMode(c.mode);
        renderer->DrawLine2D(0, 0, 10, 10, 1, 0xFFFFFF, 1);
        EXPECT_EQ(LastDraw().blendSrc, c.src);
        EXPECT_EQ(LastDraw().blendDst, c.dst);
        EXPECT_EQ(glrec::Count("glBlendFunc"), c.mode >= 1 && c.mode <= 3 ? 2 : 1);
    }
    // The switch is a shorthand for two of the modes: true blends over what is there, false goes
    // back to adding, whatever mode was set before.
    renderer->SetAlphaBlend(true);
    renderer->DrawLine2D(0, 0, 10, 10, 1, 0xFFFFFF, 1);
    EXPECT_EQ(LastDraw().blendDst, unsigned(GL_ONE_MINUS_SRC_ALPHA));
    renderer->SetAlphaBlend(false);
    renderer->DrawLine2D(0, 0, 10, 10, 1, 0xFFFFFF, 1);
    EXPECT_EQ(LastDraw().blendDst, unsigned(GL_ONE));
}

TEST_F(RendererTest, FogFactorFollowsTheDepthInFrontOfTheNearPlane) {
    renderer->SetFog(500, 5000, 0x0000FF);
    // Depth is z itself: the near plane through the origin, facing +z.
    float* near = renderer->camera.planes[Camera::kPlaneNear];
    // The plane is written straight into the camera, which makes the distance to it 0 * x + 0 * y
    // + 1 * z + 0. The factor then runs from 0 at 500 to 1 at 5000, so 2750 gives 2250 / 4500 =
    // 0.5.
    near[0] = 0;
    near[1] = 0;
    near[2] = 1;
    near[3] = 0;
    const struct {
        float z, factor;
    } cases[] = {
        {-100, 0}, {std::nextafter(500.0f, 0.0f), 0}, {500, 0}, {2750, 0.5f},
        {std::nextafter(5000.0f, 0.0f), 1}, {5000, 1}, {1e9f, 1},
    };
    SceneObject3D object;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        // The sideways and vertical parts are far from zero to show that they have no say in the
        // depth.
        object.position = Vector3(123, -45, c.z);
        renderer->fogEnabled = false;
        EXPECT_EQ(renderer->GetFogFactor(object), 0.0f);
        renderer->fogEnabled = true;
        EXPECT_NEAR(renderer->GetFogFactor(object), c.factor, 1e-6f);
    }
}

TEST_F(RendererTest, ApplyFogPullsEachChannelAndTruncates) {
    // Each channel moves from the colour toward the fog by the factor: 255 halfway to 0 is 127.5,
    // cut to 0x7F. Factors outside 0 to 1 are held at the ends. A NaN compares false with
    // everything and must count as no fog. White in white fog must stay 0xFF, where a sum a hair
    // below 255 would be cut to 0xFE.
    const struct {
        uint32_t colour, fog;
        float factor;
        uint32_t expected;
    } cases[] = {
        {0xFF0000, 0x0000FF, 0.5f, 0x7F007F},
        {0x808080, 0xFFFFFF, 0.25f, 0x9F9F9F},  // 159.75 each: truncated, not rounded
        {0x123456, 0xABCDEF, 0.0f, 0x123456},
        {0x123456, 0xABCDEF, -3.0f, 0x123456},
        {0x123456, 0xABCDEF, std::nanf(""), 0x123456},
        {0x123456, 0xABCDEF, 1.0f, 0xABCDEF},
        {0x123456, 0xABCDEF, 7.0f, 0xABCDEF},
        {0xFFFFFF, 0xFFFFFF, 0.7f, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        // The distances do not matter here, because the factor is passed in and not worked out
        // from a depth.
        renderer->SetFog(1, 2, c.fog);
        EXPECT_EQ(renderer->ApplyFog(c.colour, c.factor), c.expected);
    }
}

TEST_F(RendererTest, ProjectAgreesWithWhatTheDriverDraws) {
    LookFrom(Vector3(10, 20, -30), Vector3(0.3f, -0.1f, 1));
    const Vector3 points[] = {{10, 20, 100}, {60, -5, 400}, {-200, 80, 900}, {35, 10, 60}};
    for (const Vector3& p : points) {
        // A line from a point to itself is a simple way to send one world position through the
        // driver's matrices, where the recorder can read its pixel.
        renderer->DrawLine3D(p, p, 1, 0xFFFFFF, 1, true);
        const Vector4 q = renderer->Project(p);
        ASSERT_EQ(LastDraw().vertices.size(), 2u);
        EXPECT_NEAR(LastDraw().vertices[0].landscapeX, q.x, 1e-2f);
        EXPECT_NEAR(LastDraw().vertices[0].landscapeY, q.y, 1e-2f);
        EXPECT_EQ(q.w, 1.0f);
    }
    // Straight ahead is the middle of the landscape screen.
    const Vector4 ahead = renderer->Project(Vector3(10, 20, -30) + 500.0f * Normalised(Vector3(0.3f, -0.1f, 1)));
    EXPECT_NEAR(ahead.x, 240, 1e-2f);
    EXPECT_NEAR(ahead.y, 160, 1e-2f);
}

TEST_F(RendererTest, PickRayRunsBackThroughTheProjectedPixel) {
    const Vector3 eye(10, 20, -30), forward = Normalised(Vector3(0.3f, -0.1f, 1));
    LookFrom(eye, forward);
    // The projection's clip w is view depth + 1, so pixels fan out from one unit behind the
    // eye; the ray starts at the eye and runs parallel to that line.
    const Vector3 centre = eye - forward;
    const Vector3 points[] = {{10, 20, 100}, {60, -5, 400}, {-200, 80, 900}, {35, 10, 60}};
    for (const Vector3& p : points) {
        const Vector4 q = renderer->Project(p);
        Vector3 origin, direction;
        renderer->PickRay(q.x, q.y, origin, direction);
        EXPECT_NEAR(origin.x, eye.x, 1e-3f);
        EXPECT_NEAR(origin.y, eye.y, 1e-3f);
        EXPECT_NEAR(origin.z, eye.z, 1e-3f);
        // The direction is measured from one unit behind the eye, not from the eye. Using p - eye
        // would give a slightly different direction for points off the view axis, most of all for
        // near ones such as the last.
        const Vector3 expected = Normalised(p - centre);
        EXPECT_NEAR(direction.x, expected.x, 1e-4f);
        EXPECT_NEAR(direction.y, expected.y, 1e-4f);
        EXPECT_NEAR(direction.z, expected.z, 1e-4f);
        EXPECT_NEAR(Length(direction), 1.0f, 1e-5f);
    }
}

TEST_F(RendererTest, ModelStackNestsAndRestoresTheIdentityWhenEmpty) {
    // The values tell the order of multiplication apart. With a moving x by 5 and b doubling it, a
    // * b keeps 5 in m[12], while b * a would give 10.
    Matrix4 a, b;
    a.m[12] = 5;
    b.m[13] = 7;
    b.m[0] = 2;
    renderer->SetModel(a);
    renderer->PushModel(b);
    const Matrix4 ab = a * b;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(renderer->model.m[i], ab.m[i]);
    renderer->PopModel();
    EXPECT_EQ(renderer->model.m[12], 5);
    // One push is met by three pops in all. Popping with nothing left to restore must end at the
    // identity and not fail.
    renderer->PopModel();
    renderer->PopModel();
    EXPECT_TRUE(IsIdentity(renderer->model));
    EXPECT_TRUE(renderer->modelStack.empty());
    // The driver holds view * model after each change.
    const Matrix4 expected = renderer->view * renderer->model;
    const float* loaded = glrec::CurrentMatrix(GL_MODELVIEW);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(loaded[i], expected.m[i]);
}

TEST_F(RendererTest, PrimitivesUseTheirModesAndLeaveNoClientArrayOn) {
    const Vector3 v[4] = {{0, 0, 10}, {1, 0, 10}, {1, 1, 10}, {0, 1, 10}};
    const float xy[8] = {0, 0, 10, 0, 10, 10, 0, 10};
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    const uint16_t idx[4] = {0, 1, 2, 3};
    glrec::Reset();
    // The first argument picks the primitive: 2 is a strip, 3 a fan, and another number such as 7
    // falls back to separate triangles. Texture coordinates may be null, as in the next two calls.
    renderer->DrawTriangles3D(2, v, idx, uv, 4, 0xFF, 1);
    EXPECT_EQ(LastDraw().mode, unsigned(GL_TRIANGLE_STRIP));
    EXPECT_EQ(LastDraw().vertices[2].u, 1.0f);
    renderer->DrawTriangles3D(3, v, idx, nullptr, 4, 0xFF, 1);
    EXPECT_EQ(LastDraw().mode, unsigned(GL_TRIANGLE_FAN));
    renderer->DrawTriangles3D(7, v, idx, nullptr, 3, 0xFF, 1);
    EXPECT_EQ(LastDraw().mode, unsigned(GL_TRIANGLES));
    renderer->DrawTriangles2D(2, xy, idx, uv, 4, 0xFF, 1);
    EXPECT_EQ(LastDraw().mode, unsigned(GL_TRIANGLE_STRIP));
    ExpectLandscape(LastDraw().vertices[2], 10, 10);
    EXPECT_FALSE(renderer->in2D);  // back to 3D, where it started
    renderer->DrawPoint3D(v[1], 3, 0xFF, 1);
    EXPECT_EQ(LastDraw().mode, unsigned(GL_POINTS));
    EXPECT_EQ(LastDraw().pointSize, 3.0f);
    EXPECT_EQ(LastDraw().vertices[0].x, 1.0f);
    renderer->DrawLines3D(v, idx, 4, 2.5f, 0xFF, 1, true);
    EXPECT_EQ(LastDraw().mode, unsigned(GL_LINES));
    EXPECT_EQ(LastDraw().lineWidth, 2.5f);
    EXPECT_EQ(LastDraw().vertices.size(), 4u);
    renderer->DrawLines2D(xy, idx, 4, 1.5f, 0xFF, 1);
    EXPECT_EQ(LastDraw().lineWidth, 1.5f);
    ExpectLandscape(LastDraw().vertices[1], 10, 0);
    EXPECT_FALSE(renderer->in2D);
    EXPECT_EQ(glrec::Get().draws.size(), 7u);
    // An array left enabled would make a later draw read through an old pointer, so each enable
    // needs its disable, with and without texture coordinates.
    EXPECT_EQ(glrec::Count("glEnableClientState"), glrec::Count("glDisableClientState"));
    renderer->DisableLineSmoothing();
    EXPECT_EQ(glrec::Count(Call("glDisable", GL_LINE_SMOOTH)), 1);
}

TEST_F(RendererTest, BandsAreQuadsThickenedInScreenY) {
    const float xy[6] = {10, 20, 110, 40, 200, 60};
    const uint16_t idx[5] = {0, 1, 1, 2, 0};  // the odd index at the end is no pair
    glrec::Reset();
    // The width of 3 is added on both sides, so each band is 6 pixels high: the point at y 20
    // gives edges at 17 and 23. The shift is in y alone, whatever the slope, and each index pair
    // becomes its own draw.
    renderer->DrawBands2D(xy, idx, 5, 3, 0x00FF00, 0.25f);
    const auto& draws = glrec::Get().draws;
    ASSERT_EQ(draws.size(), 2u);
    const float expected[2][4][2] = {
        {{10, 17}, {110, 37}, {110, 43}, {10, 23}},
        {{110, 37}, {200, 57}, {200, 63}, {110, 43}},
    };
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int corner[4] = {0, 1, 2, 5};
    for (int band = 0; band < 2; ++band) {
        ASSERT_EQ(draws[band].vertices.size(), 6u);
        EXPECT_EQ(draws[band].mode, unsigned(GL_TRIANGLES));
        EXPECT_EQ(draws[band].colour[1], 1.0f);
        EXPECT_EQ(draws[band].colour[3], 0.25f);
        for (int i = 0; i < 4; ++i) {
            const glrec::RecordedVertex& v = draws[band].vertices[corner[i]];
            ExpectLandscape(v, expected[band][i][0], expected[band][i][1]);
            EXPECT_EQ(v.u, uv[i][0]);
            EXPECT_EQ(v.v, uv[i][1]);
        }
    }
    EXPECT_FALSE(renderer->in2D);
    EXPECT_EQ(glrec::Count("glEnableClientState"), glrec::Count("glDisableClientState"));
}

TEST_F(RendererTest, ProjectedBandsStopAtTheScratchArray) {
    LookFrom(Vector3(0, 0, 0), kAxisZ);
    Matrix4 shift;
    shift.m[12] = 3;
    renderer->SetModel(shift);
    // There are more vertices than the 512 the scratch array takes, and enough for the largest
    // index used below, so a pair is skipped for the array's limit and not for lack of input.
    std::vector<Vector3> vertices(700);
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = Vector3(float(i % 40) - 20, float(i % 7) - 3, 100 + float(i));

    // Index 511 is the last the array holds; pairs reaching 512 or beyond are skipped and
    // the rest still drawn.
    const uint16_t idx[] = {0, 511, 511, 512, 3, 4, 650, 2, 600, 699, 7};
    glrec::Reset();
    renderer->DrawProjectedBands(vertices.data(), idx, 11, 2, 0xFFFFFF, 1);
    const auto& draws = glrec::Get().draws;
    ASSERT_EQ(draws.size(), 2u);
    const int drawn[2][2] = {{0, 511}, {3, 4}};
    for (int band = 0; band < 2; ++band) {
        for (int end = 0; end < 2; ++end) {
            Vector3 p = vertices[size_t(drawn[band][end])];
            // Project takes world positions and leaves the model matrix out, so the shift that the
            // renderer applies through its model is applied here by hand.
            TransformPoint(p, shift);
            const Vector4 q = renderer->Project(p);
            // The band's top edge runs from a's point to b's, half a width above them.
            const glrec::RecordedVertex& v = draws[band].vertices[end];
            EXPECT_NEAR(v.landscapeX, q.x, 1e-2f);
            EXPECT_NEAR(v.landscapeY, q.y - 2, 1e-2f);
        }
    }
    EXPECT_FALSE(renderer->in2D);
}

}  // namespace
