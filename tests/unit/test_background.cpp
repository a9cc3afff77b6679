// The sky and ground behind the battlefield, drawn through the real renderer onto the recording
// GL stand-in: which stretch of the horizon is drawn, which stars, the moon, the rings, and the
// fixed tables they come from.
#include "game/background.h"

#include "engine/renderer.h"
#include "platform/gles.h"
#include "shell/application.h"
#include "tests/unit/gl_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// The tests compare each textured draw's recorded texture with this number, so it must stay
// different from the name recorded when no band texture is bound.
constexpr unsigned kBandTextureName = 4242;
constexpr float kTwoPi = 6.28318530718f;

// Bearing in degrees from +z toward +x, the same sense as the view yaw. atan2 gives -180 to 180
// and negative results are moved up a turn: (-1, 0, 0) gives -90, so 270. A tiny negative angle
// can round to exactly 360 in a float, so callers that index by bearing must fold that value.
float Bearing(const Vector3& p) {
    const float degrees = std::atan2(p.x, p.z) * 57.2957795f;
    return degrees < 0 ? degrees + 360.0f : degrees;
}
// Distance from the vertical axis with the height left out, so a tall hill and a low one at the
// same range compare equal.
float Flat(const Vector3& p) { return std::hypot(p.x, p.z); }

// The phone's 320 x 480 surface turned to landscape, the game's projection, and the band
// texture in the cache under a GL name of its own.
class BackgroundTest : public ::testing::Test {
protected:
    // Every test gets a fresh recorder and renderer. The star list is a global that outlives the
    // fixture, so this call relies on a repeated build leaving the count unchanged, which the
    // table test checks.
    void SetUp() override {
        glrec::Reset();
        renderer = std::make_unique<Renderer>();
        Texture* band = new Texture;
        band->glName = int32_t(kBandTextureName);
        renderer->textures.emplace("smooth_line_segment.png", band);
        BuildStarList();
    }
    // The renderer goes first, so that any GL calls its destructor makes are cleared with the
    // recording and do not reach the next test.
    void TearDown() override {
        renderer.reset();
        glrec::Reset();
    }

    // The turret's view from the bunker: yaw from +z toward +x, 5 degrees down. Two frames,
    // because the planes of the frame that rebuilds the projection still use the old one.
    void LookFromBunker(float yaw, float far = 20000.0f) {
        // The columns of the rotation are the view's axes: elements 8 to 10 hold forward and 4 to
        // 6 hold up. The eye stands 30 above the ground at the origin.
        Matrix4 turn;
        RotationRollPitchYaw(turn, 0, 5.0f, yaw);
        Look(Vector3(0, 30, 0), Vector3(turn.m[8], turn.m[9], turn.m[10]),
             Vector3(turn.m[4], turn.m[5], turn.m[6]), far);
    }
    // Starts the recording afresh: only what is drawn after this is looked at.
    void Look(const Vector3& eye, const Vector3& forward, const Vector3& up, float far = 20000.0f) {
        // The reset has to come before the surface is described, and the camera must be complete
        // before the frames begin, because the frame start takes its planes from it.
        glrec::Reset();
        // The surface is given in portrait size with the landscape flag set, so surfaceHeight
        // becomes the width on the screen: 480 gives a 480 x 320 picture.
        glrec::SetSurface(320, surfaceHeight, true);
        renderer->SetViewport(320, surfaceHeight);
        renderer->SetScreen(320, surfaceHeight, true);
        renderer->camera.SetProjectionParams(1.0f, far, 68.0f);
        renderer->camera.SetLookAt(eye, forward, up);
        renderer->BeginFrame3D(0);
        renderer->BeginFrame3D(0);
        renderer->SetModel(Matrix4());
        // Setting up must leave no draw calls, since the tests count from zero. A fatal failure
        // here ends this helper alone; the calling test runs on.
        ASSERT_TRUE(glrec::Get().draws.empty());
    }

    // A draw call after the one under test shows the state that call left behind.
    void ExpectLeftIn3DWithoutTexture() {
        // The probe point is itself recorded and raises the draw count by one, so call this after
        // the counts and contents have been checked, or before a new Look, which clears it.
        EXPECT_FALSE(renderer->in2D);
        renderer->DrawPoint3D(Vector3(0, 0, 100), 1, 0xFFFFFF, 1);
        EXPECT_FALSE(glrec::Get().draws.back().texturing);
    }

    std::unique_ptr<Renderer> renderer;
    // Look reads this, so a test that changes it must do so before it sets the view. The screen
    // class is passed to the drawing calls separately and does not follow from this value.
    int surfaceHeight = 480;  // 400 for the small screen
};

// Holds the star and horizon tables to exact sample rows, then to bounds that every row must meet.
// The samples catch a changed generator or table, the bounds a bad row elsewhere.
TEST_F(BackgroundTest, TablesKeepTheirFirstRowsAndBounds) {
    // Fatal on a mismatch, because the rows below are read by index.
    ASSERT_EQ(g_starList.size(), size_t(kStarCount));
    BuildStarList();
    EXPECT_EQ(g_starList.size(), size_t(kStarCount)) << "a second build adds stars";

    // Columns are x, y, z, size and brightness. They are compared exactly, not within a tolerance,
    // so a change in the order of the arithmetic or of the random draws behind the list can fail
    // here.
    const float firstStars[5][5] = {
        {-9760.039f, 2050.633f, 732.485f, 2.754f, 0.385f},
        {-355.926f, 1482.847f, -9883.040f, 2.407f, 0.650f},
        {8406.950f, 3951.124f, -3702.947f, 2.758f, 0.681f},
        {-9859.904f, 1483.384f, 762.795f, 2.895f, 0.837f},
        {-6369.411f, 1988.354f, -7448.292f, 2.091f, 0.789f},
    };
    for (int i = 0; i < 5; ++i) {
        const Star& s = g_starList[size_t(i)];
        EXPECT_EQ(s.GetPosition().x, firstStars[i][0]);
        EXPECT_EQ(s.GetPosition().y, firstStars[i][1]);
        EXPECT_EQ(s.GetPosition().z, firstStars[i][2]);
        EXPECT_EQ(s.GetSize(), firstStars[i][3]);
        EXPECT_EQ(s.GetBrightness(), firstStars[i][4]);
    }
    int perQuarter[4] = {};
    for (const Star& s : g_starList) {
        const Vector3& p = s.GetPosition();
        // Stars lie on a sphere of radius 10000 about the origin. The height limits below
        // therefore mean elevations of about 5 to 25 degrees: 884 / 10000 is the sine of 5.1 and
        // 4210 / 10000 that of 24.9.
        EXPECT_NEAR(p.Length(), 10000.0f, 0.01f);
        EXPECT_GE(p.y, 884.0f);
        EXPECT_LE(p.y, 4210.0f);
        EXPECT_GE(s.GetSize(), 2.0f);
        EXPECT_LE(s.GetSize(), 3.0f);
        EXPECT_GE(s.GetBrightness(), 0.25f);
        EXPECT_LE(s.GetBrightness(), 1.0f);
        // Bearing 100 falls in quarter 1 and 359 in quarter 3. The remainder folds a bearing
        // rounded up to 360 back into quarter 0 instead of past the end of the array.
        ++perQuarter[int(Bearing(p) / 90.0f) % 4];
    }
    for (int q = 0; q < 4; ++q) EXPECT_GE(perQuarter[q], 20) << "quarter " << q;

    const struct {
        int k;
        float x, y, z;
    } firstPoints[] = {{0, 0, 0, 10000}, {1, 871.083f, 73.516f, 9678.521f},
                       {2, 1676.042f, 175.086f, 9235.755f}, {23, 17611.910f, 233.865f, -9477.373f},
                       {41, -8308.363f, 1352.931f, -13905.858f}};
    for (const auto& row : firstPoints) {
        EXPECT_EQ(kHorizonPoints[row.k].x, row.x) << row.k;
        EXPECT_EQ(kHorizonPoints[row.k].y, row.y) << row.k;
        EXPECT_EQ(kHorizonPoints[row.k].z, row.z) << row.k;
    }
    for (int k = 0; k < kHorizonPointCount; ++k) {
        const Vector3& p = kHorizonPoints[k];
        // Points are evenly spaced by bearing, 360 / 70 or about 5.14 degrees apart, so point 41
        // stands at 210.86. The horizon tests rely on this to tell which points a given yaw brings
        // into view.
        EXPECT_NEAR(Bearing(p), float(k) * 360.0f / 70.0f, 0.01f) << k;
        // Points 0 to 22 form a nearer ridge, 5200 to 10000 out; the others stand 9100 to 20000
        // out. The odd hundredths allow for rounding.
        const bool ridge = k <= 22;
        EXPECT_GE(Flat(p), ridge ? 5199.0f : 9099.0f) << k;
        EXPECT_LE(Flat(p), ridge ? 10000.01f : 20000.01f) << k;
        EXPECT_GE(p.y, 0.0f) << k;
        // Point 41 is the summit and cannot be lower than itself; the strict comparison for the
        // others also rules out a second point of equal height.
        if (k != 41) {
            EXPECT_LT(p.y, kHorizonPoints[41].y) << k << " rises above the summit";
        }
        // Each index pair is one line segment, k to k + 1. The remainder makes the last pair 69 to
        // 0, which closes the ring.
        EXPECT_EQ(kHorizonIndices[2 * k], k);
        EXPECT_EQ(kHorizonIndices[2 * k + 1], (k + 1) % kHorizonPointCount);
    }
}

// The horizon segment a recorded band was drawn for, found by its two ends on the screen; -1
// when it matches none.
int SegmentOf(const Renderer& renderer, const glrec::DrawCall& band) {
    // Vertices 0 and 1 are the top corners at the two ends, and vertex 5 is the bottom corner
    // below vertex 0. The band is spread vertically about the horizon line, so the mean of top and
    // bottom gives the line's own height at the first end.
    if (band.vertices.size() != 6) return -1;
    const glrec::RecordedVertex& topA = band.vertices[0];
    const glrec::RecordedVertex& topB = band.vertices[1];
    const glrec::RecordedVertex& bottomA = band.vertices[5];
    const float ya = (topA.landscapeY + bottomA.landscapeY) / 2;
    for (int s = 0; s < kHorizonPointCount; ++s) {
        // Projection uses the renderer's current camera, so a band must be identified before the
        // view changes. Matching both ends to a twentieth of a pixel separates neighbouring
        // segments, which share one end.
        const Vector4 a = renderer.Project(kHorizonPoints[s]);
        const Vector4 b = renderer.Project(kHorizonPoints[(s + 1) % kHorizonPointCount]);
        if (std::fabs(a.x - topA.landscapeX) < 0.05f && std::fabs(a.y - ya) < 0.05f &&
            std::fabs(b.x - topB.landscapeX) < 0.05f)
            return s;
    }
    return -1;
}

struct StretchCase {
    const char* name;
    float yaw;
    // Distance of the far plane, which decides whether hills can be seen at all.
    float far;
    // Stretches as (first segment, last segment), in drawing order.
    std::vector<std::pair<int, int>> stretches;
};
// GoogleTest finds this by argument type and prints the name when a case fails, instead of the raw
// bytes of the struct.
void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

class HorizonStretchTest : public BackgroundTest,
                           public ::testing::WithParamInterface<StretchCase> {};

// At the play field of view (68 degrees high, about 90.6 wide) a view along +z sees points 0
// to 8 and 62 to 69; along -z points 27 to 43. A stretch runs from the segment entering the
// view to one past the segment leaving it; the closing stretch starts one segment earlier.
TEST_P(HorizonStretchTest, DrawsTheStretchInViewTwice) {
    const StretchCase& c = GetParam();
    LookFromBunker(c.yaw, c.far);
    DrawHorizon(*renderer, 0x703434, kScreenClassNormal);

    // Builds the expected draws in order. Each stretch is finished in both passes before the next
    // starts: along +z that is segments 0 to 9 wide, 0 to 9 narrow, then 60 to 69 wide and narrow,
    // 40 bands in all. The view straddles point 0, where the numbering wraps, hence two stretches.
    std::vector<int> expected;
    std::vector<float> expectedHalfWidth, expectedAlpha;
    for (const auto& stretch : c.stretches) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int s = stretch.first; s <= stretch.second; ++s) {
                expected.push_back(s);
                expectedHalfWidth.push_back(pass == 0 ? 8.0f : 1.0f);
                expectedAlpha.push_back(pass == 0 ? 0.4f : 0.3f);
            }
        }
    }
    const auto& draws = glrec::Get().draws;
    // Fatal, so that the loop cannot index past the expected lists.
    ASSERT_EQ(draws.size(), expected.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        const glrec::DrawCall& band = draws[i];
        EXPECT_EQ(SegmentOf(*renderer, band), expected[i]) << "band " << i;
        // Landscape y grows downward, so bottom minus top is the full height: 16 pixels for the
        // wide pass and 2 for the narrow one.
        EXPECT_NEAR(band.vertices[5].landscapeY - band.vertices[0].landscapeY,
                    2 * expectedHalfWidth[i], 1e-2f);
        EXPECT_FLOAT_EQ(band.colour[3], expectedAlpha[i]);
        EXPECT_FLOAT_EQ(band.colour[0], float(0x70) / 255.0f);
        EXPECT_TRUE(band.texturing);
        EXPECT_EQ(band.texture, kBandTextureName);
    }
    ExpectLeftIn3DWithoutTexture();
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// hold letters, digits or underscores only. In the third case the nearest hills, about 5200 away,
// are well beyond a far plane at 2000.
INSTANTIATE_TEST_SUITE_P(
    Views, HorizonStretchTest,
    ::testing::Values(StretchCase{"AlongPlusZ", 0, 20000, {{0, 9}, {60, 69}}},
                      StretchCase{"AlongMinusZ", 180, 20000, {{26, 44}}},
                      // Every hill lies past the far plane: the closing segment alone is left.
                      StretchCase{"AllBeyondTheFarPlane", 0, 2000, {{69, 69}}}),
    [](const ::testing::TestParamInfo<StretchCase>& info) { return info.param.name; });

TEST_F(BackgroundTest, SmallScreenDrawsTheWholeHorizonAsPlainLines) {
    surfaceHeight = 400;
    LookFromBunker(180);
    DrawHorizon(*renderer, 0x703434, kScreenClassSmall);
    const auto& draws = glrec::Get().draws;
    // One call carries all 70 segments although the view faces -z, so nothing is culled by bearing
    // here.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].mode, unsigned(GL_LINES));
    EXPECT_FALSE(draws[0].texturing);
    EXPECT_EQ(draws[0].lineWidth, 2.0f);
    EXPECT_FLOAT_EQ(draws[0].colour[3], 0.5f);
    ASSERT_EQ(draws[0].vertices.size(), size_t(2 * kHorizonPointCount));
    for (int i = 0; i < 2 * kHorizonPointCount; ++i) {
        // Vertex i belongs to segment i / 2, and odd vertices are its far end. Vertices 2 and 3
        // give points 1 and 2; vertex 139 gives 69 + 1, which wraps to point 0.
        const Vector3& p = kHorizonPoints[(i / 2 + i % 2) % kHorizonPointCount];
        EXPECT_EQ(draws[0].vertices[size_t(i)].x, p.x) << i;
        EXPECT_EQ(draws[0].vertices[size_t(i)].z, p.z) << i;
    }
}

// From far behind the sphere every star is in view.
TEST_F(BackgroundTest, StarsInListOrderEveryThirdOnTheSmallScreen) {
    for (int screenClass : {kScreenClassNormal, kScreenClassSmall}) {
        // The sphere is 50000 to 70000 away, beyond the default far plane of 20000, so this also
        // needs the stars to be exempt from that plane.
        Look(Vector3(0, 2500, -60000), kAxisZ, kAxisY);
        DrawStars(*renderer, screenClass);
        const int step = screenClass == kScreenClassSmall ? 3 : 1;
        const auto& draws = glrec::Get().draws;
        // Indices 0, 3, 6 and so on number exactly kStarCount / 3 when the count divides by three.
        // With any other count one more star falls on the step than this quotient allows.
        ASSERT_EQ(draws.size(), size_t(kStarCount / step));
        for (size_t d = 0; d < draws.size(); ++d) {
            const Star& star = g_starList[d * size_t(step)];
            const glrec::DrawCall& point = draws[d];
            EXPECT_EQ(point.mode, unsigned(GL_POINTS));
            ASSERT_EQ(point.vertices.size(), 1u);
            EXPECT_EQ(point.vertices[0].x, star.GetPosition().x);
            EXPECT_EQ(point.vertices[0].z, star.GetPosition().z);
            // The point size is half the stored size, so the table's 2 to 3 becomes 1 to 1.5.
            EXPECT_EQ(point.pointSize, star.GetSize() * 0.5f);
            EXPECT_EQ(point.colour[0], 1.0f);
            EXPECT_EQ(point.colour[2], 1.0f);
            EXPECT_EQ(point.colour[3], star.GetBrightness());
        }
    }
}

// With the far plane nearer than the sky (the hills vanish, see above), the stars in the view's
// other five planes are still drawn, and none outside them.
TEST_F(BackgroundTest, StarsIgnoreTheFarPlaneButNotTheEdgesOfTheView) {
    for (float yaw : {0.0f, 100.0f, 250.0f}) {
        LookFromBunker(yaw, 2000.0f);
        Matrix4 turn;
        RotationRollPitchYaw(turn, 0, 5.0f, yaw);
        const Vector3 forward(turn.m[8], turn.m[9], turn.m[10]);
        std::vector<Vector3> onScreen;
        for (const Star& star : g_starList) {
            const Vector3& p = star.GetPosition();
            const Vector4 q = renderer->Project(p);
            // The dot product is needed because a point behind the eye can still project to
            // coordinates inside the screen after the perspective divide. The limits 480 and 320
            // are the landscape size for the default surfaceHeight.
            if (Dot(p - Vector3(0, 30, 0), forward) > 0 && q.x >= 0 && q.x <= 480 && q.y >= 0 &&
                q.y <= 320)
                onScreen.push_back(p);
        }
        DrawStars(*renderer, kScreenClassNormal);
        const auto& draws = glrec::Get().draws;
        // Without this, a yaw with no stars in view would pass by comparing two empty lists.
        EXPECT_FALSE(onScreen.empty());
        ASSERT_EQ(draws.size(), onScreen.size()) << "yaw " << yaw;
        // Comparing by index also checks that culling keeps the list order.
        for (size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(draws[i].vertices[0].x, onScreen[i].x);
    }
}

// Looking away from the moon, and a point between the eye and the near plane.
TEST_F(BackgroundTest, MoonBehindTheViewerIsNotDrawn) {
    for (int screenClass : {kScreenClassNormal, kScreenClassSmall}) {
        // The moon stands at yaw 26.6, so half a turn more looks directly away from it.
        LookFromBunker(180 + 26.6f);
        DrawMoon(*renderer, kMoonRadius, kMoonPosition, kSkyColour, screenClass);
        EXPECT_TRUE(glrec::Get().draws.empty());
        // This probe leaves a draw in the recording; the next LookFromBunker clears it before the
        // second emptiness check.
        ExpectLeftIn3DWithoutTexture();

        LookFromBunker(0);
        // The point is half a unit in front of the eye while the near plane is at 1, so it is
        // ahead of the viewer and still must not be drawn.
        DrawMoon(*renderer, kMoonRadius, Vector3(0, 30, 0.5f), kSkyColour, screenClass);
        EXPECT_TRUE(glrec::Get().draws.empty());
    }
}

// Measured in landscape pixels, which is why the moon tests can compare it directly with
// kMoonRadius: the disc has a fixed size on the screen.
float DistanceFrom(const glrec::RecordedVertex& v, const Vector4& centre) {
    return std::hypot(v.landscapeX - centre.x, v.landscapeY - centre.y);
}

TEST_F(BackgroundTest, MoonIsASoftDiscWithASharpRim) {
    LookFromBunker(26.6f);  // straight at it
    const Vector4 centre = renderer->Project(kMoonPosition);
    ASSERT_LT(centre.z, 1.0f);
    DrawMoon(*renderer, kMoonRadius, kMoonPosition, kSkyColour, kScreenClassNormal);
    const auto& draws = glrec::Get().draws;
    ASSERT_EQ(draws.size(), 2u);
    // The first pass is a soft ring 40 pixels across its band, the second a rim 2 pixels across
    // drawn over it.
    const float halfWidth[2] = {20.0f, 1.0f}, alpha[2] = {0.5f, 0.6f};
    for (int pass = 0; pass < 2; ++pass) {
        const glrec::DrawCall& ring = draws[size_t(pass)];
        EXPECT_EQ(ring.mode, unsigned(GL_TRIANGLE_STRIP));
        EXPECT_TRUE(ring.texturing);
        EXPECT_EQ(ring.texture, kBandTextureName);
        EXPECT_FLOAT_EQ(ring.colour[3], alpha[pass]);
        EXPECT_FLOAT_EQ(ring.colour[1], float(0x34) / 255.0f);
        // Sixteen segments need 17 pairs of vertices, the last pair repeating the first.
        ASSERT_EQ(ring.vertices.size(), 34u);
        for (size_t i = 0; i < 34; ++i) {
            // Even vertices are on the inner edge with v = 0 and odd ones on the outer edge with v
            // = 1, so the texture's profile runs across the band.
            const float r = i % 2 ? kMoonRadius + halfWidth[pass] : kMoonRadius - halfWidth[pass];
            EXPECT_NEAR(DistanceFrom(ring.vertices[i], centre), r, 1e-2f) << pass << "/" << i;
            EXPECT_EQ(ring.vertices[i].v, float(i % 2));
        }
        // Closed: the strip ends where it began.
        EXPECT_NEAR(ring.vertices[32].landscapeX, ring.vertices[0].landscapeX, 1e-3f);
        EXPECT_NEAR(ring.vertices[33].landscapeY, ring.vertices[1].landscapeY, 1e-3f);
    }
    ExpectLeftIn3DWithoutTexture();
}

TEST_F(BackgroundTest, SmallScreenMoonIsAnOutline) {
    surfaceHeight = 400;
    LookFromBunker(26.6f);
    const Vector4 centre = renderer->Project(kMoonPosition);
    DrawMoon(*renderer, kMoonRadius, kMoonPosition, kSkyColour, kScreenClassSmall);
    const auto& draws = glrec::Get().draws;
    ASSERT_EQ(draws.size(), 1u);
    const glrec::DrawCall& outline = draws[0];
    EXPECT_EQ(outline.mode, unsigned(GL_LINES));
    EXPECT_FALSE(outline.texturing);
    EXPECT_EQ(outline.lineWidth, 2.0f);
    EXPECT_EQ(outline.colour[3], 1.0f);
    ASSERT_EQ(outline.vertices.size(), 32u);
    for (size_t i = 0; i < 32; ++i)
        EXPECT_NEAR(DistanceFrom(outline.vertices[i], centre), kMoonRadius, 1e-2f) << i;
    // Each segment ends where the next begins, the last one at the first point.
    for (size_t k = 0; k < 16; ++k) {
        const glrec::RecordedVertex& end = outline.vertices[2 * k + 1];
        // For k = 15 the index 32 wraps to 0, which makes the last comparison the closing one.
        const glrec::RecordedVertex& next = outline.vertices[(2 * k + 2) % 32];
        EXPECT_NEAR(end.landscapeX, next.landscapeX, 1e-3f) << k;
        EXPECT_NEAR(end.landscapeY, next.landscapeY, 1e-3f) << k;
    }
    ExpectLeftIn3DWithoutTexture();
}

struct RingCase {
    int screenClass;
    // Number of rings, counted from the innermost.
    int rings;
    // How many of the innermost rings also get a soft textured band.
    int bands;
};

void PrintTo(const RingCase& c, std::ostream* os) { *os << "screen class " << c.screenClass; }

class RangeRingTest : public BackgroundTest, public ::testing::WithParamInterface<RingCase> {};

// Fog toward blue so that the pull toward the fog colour shows.
TEST_P(RangeRingTest, RingsOnTheGroundFadeTowardTheFog) {
    const RingCase& c = GetParam();
    LookFromBunker(0);
    // Set after the view and before drawing. Against a sky colour of red 0x70 and blue 0x34, blue
    // fog makes red fall and blue rise, so the two channels show the blend separately.
    renderer->fogColour = 0x0000FF;
    DrawRangeRings(*renderer, kSkyColour, c.screenClass);
    const auto& draws = glrec::Get().draws;
    // Sixteen separate line calls per ring plus one call per band: 7 * 16 + 2 = 114 on the normal
    // screen, 6 * 16 + 0 = 96 on the small one.
    ASSERT_EQ(draws.size(), size_t(c.rings * 16 + c.bands));
    const int outermost = c.rings - 1;
    size_t d = 0;
    for (int i = 0; i < c.rings; ++i) {
        // Radii run 150, 300, 600, 900 and on by 300, so the innermost ring breaks the even
        // spacing and the seventh lies at 1800.
        const float radius = i == 0 ? 150.0f : 300.0f * float(i);
        // A ring's band is recorded before its lines, so d must step past it first.
        if (i < c.bands) {
            const glrec::DrawCall& band = draws[d++];
            EXPECT_EQ(band.mode, unsigned(GL_TRIANGLE_STRIP)) << i;
            EXPECT_TRUE(band.texturing);
            EXPECT_EQ(band.texture, kBandTextureName);
            // Opacity falls with the ring number: with seven rings the first band has 1 / 3 and
            // the second 5 / 6 of that, about 0.278.
            EXPECT_FLOAT_EQ(band.colour[3], (1.0f - float(i) / float(outermost)) / 3.0f);
            ASSERT_EQ(band.vertices.size(), 18u);
            for (size_t v = 0; v < 18; ++v) {
                const glrec::RecordedVertex& p = band.vertices[v];
                EXPECT_EQ(p.y, 0.0f);
                EXPECT_NEAR(std::hypot(p.x, p.z), v % 2 ? radius + 50 : radius - 50, 1e-2f);
                // Pairs are 45 degrees apart starting at +z. The remainder brings the expected
                // angle into atan2's range: pair 5 is at 225 degrees, which atan2 reports as -135.
                EXPECT_NEAR(std::atan2(p.x, p.z), std::remainder(float(v / 2) * kTwoPi / 8, kTwoPi),
                            1e-4f);
            }
        }
        // Each line must start where the previous one ended, beginning on the +z axis; coming back
        // to that point after 16 lines proves the ring closed.
        Vector3 previousEnd(0, 0, radius);
        for (int k = 0; k < 16; ++k) {
            const glrec::DrawCall& line = draws[d++];
            ASSERT_EQ(line.mode, unsigned(GL_LINES));
            ASSERT_EQ(line.vertices.size(), 2u);
            EXPECT_FALSE(line.texturing);
            EXPECT_EQ(line.lineWidth, 2.0f);
            EXPECT_FLOAT_EQ(line.colour[3], 0.5f);
            const glrec::RecordedVertex &a = line.vertices[0], &b = line.vertices[1];
            EXPECT_NEAR(a.x, previousEnd.x, 1e-3f);
            EXPECT_NEAR(a.z, previousEnd.z, 1e-3f);
            EXPECT_EQ(a.y, 0.0f);
            EXPECT_NEAR(std::hypot(b.x, b.z), radius, 1e-2f);
            previousEnd = Vector3(b.x, b.y, b.z);
        }
        EXPECT_NEAR(previousEnd.x, 0, 1e-2f) << "ring " << i << " is not closed";
        EXPECT_NEAR(previousEnd.z, radius, 1e-2f);

        // d has already moved past this ring, so d - 1 is its last line. That line's colour stands
        // for the ring: sky colour at the centre, full fog at the outermost, and shifted from sky
        // toward fog between.
        const float* colour = draws[d - 1].colour;
        if (i == 0) {
            EXPECT_FLOAT_EQ(colour[0], float(0x70) / 255.0f);
            EXPECT_FLOAT_EQ(colour[2], float(0x34) / 255.0f);
        } else if (i == outermost) {
            EXPECT_EQ(colour[0], 0.0f);
            EXPECT_EQ(colour[2], 1.0f);
        } else {
            EXPECT_LT(colour[0], float(0x70) / 255.0f);
            EXPECT_GT(colour[2], float(0x34) / 255.0f);
        }
    }
    ExpectLeftIn3DWithoutTexture();
}

// The small screen has one ring fewer and no bands, so its outermost ring, the one fully in fog
// colour, is at 1500 instead of 1800.
INSTANTIATE_TEST_SUITE_P(ScreenClasses, RangeRingTest,
                         ::testing::Values(RingCase{kScreenClassNormal, 7, 2},
                                           RingCase{kScreenClassSmall, 6, 0}),
                         [](const ::testing::TestParamInfo<RingCase>& info) {
                             return info.param.screenClass == kScreenClassSmall ? "Small"
                                                                                : "Normal";
                         });

}  // namespace
