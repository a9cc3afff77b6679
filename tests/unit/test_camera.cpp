#include "engine/camera.h"

#include "camera_planes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// A target that, like a game object, supplies its own orientation.
class Turret : public SceneObject3D {
public:
    const Matrix4* GetWorldMatrix() const override { return &orientation; }
    Matrix4 orientation;
};

// An axis-aligned box: 1 <= z <= 100, |x| <= 10, |y| <= 10. Every distance is exact in floats.
void UseBoxFrustum(Camera& camera) {
    SetPlane(camera, Camera::kPlaneFar, 0, 0, -1, 100);
    SetPlane(camera, Camera::kPlaneNear, 0, 0, 1, -1);
    SetPlane(camera, Camera::kPlaneRight, -1, 0, 0, 10);
    SetPlane(camera, Camera::kPlaneLeft, 1, 0, 0, 10);
    SetPlane(camera, Camera::kPlaneBottom, 0, 1, 0, 10);
    SetPlane(camera, Camera::kPlaneTop, 0, -1, 0, 10);
}

void UseGameProjection(Camera& camera) {
    Matrix4 projection;
    Perspective(projection, 1, 1000, 90, 1);
    camera.SetProjectionMatrix(projection);
}

float Sine(float time, float frequency, float amplitude) {
    return static_cast<float>(std::sin(static_cast<double>(time * frequency)) * amplitude);
}

Vector3 Translation(const Matrix4& m) { return {m.m[12], m.m[13], m.m[14]}; }

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(CameraTest, SphereVisibility) {
    struct Case {
        Vector3 centre;
        float radius;
        bool visible;
    };
    const Case cases[] = {
        {{0, 0, -1}, 2, false},    // exactly its radius behind the near plane
        {{0, 0, -0.5f}, 2, true},  // still reaching over it
        {{0, 0, 50}, 1, true},
        {{12, 0, 50}, 2, false},  // exactly its radius outside the right plane
        {{11.5f, 0, 50}, 2, true},
        {{0, 0, 102}, 2, false},  // the far plane counts for spheres
        {{0, -13, 50}, 2, false},
    };
    Camera camera;
    UseBoxFrustum(camera);
    for (const Case& c : cases) {
        EXPECT_EQ(camera.IsSphereVisible(c.centre, c.radius), c.visible)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " r " << c.radius;
    }
}

TEST(CameraTest, PointVisibility) {
    struct Case {
        Vector3 p;
        bool includeFar;
        bool visible;
    };
    const Case cases[] = {
        {{10, 0, 50}, true, true},  // on the right plane
        {{0, -10, 1}, true, true},  // on the bottom and near planes at once
        {{0, 0, 100}, true, true},  // on the far plane
        {{0, 0, 150}, true, false},
        {{0, 0, 150}, false, true},    // beyond the far plane, which is skipped
        {{0, 0, 0.5f}, false, false},  // the near plane is still tested
        {{0, 10.5f, 50}, false, false},
        {{-10.5f, 0, 150}, false, false},
    };
    Camera camera;
    UseBoxFrustum(camera);
    for (const Case& c : cases) {
        EXPECT_EQ(camera.IsPointVisible(c.p, c.includeFar), c.visible)
            << c.p.x << ", " << c.p.y << ", " << c.p.z << " includeFar " << c.includeFar;
    }
    EXPECT_FLOAT_EQ(camera.NearPlaneDistance({3, 4, 7}), 6);
}

TEST(CameraTest, FrustumPlanesFollowProjectionAndView) {
    Camera camera;
    UseGameProjection(camera);
    camera.Update(0);

    const float r = 1 / sqrtf(2.0f);
    const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-r, 0, r},
                                {r, 0, r},  {0, r, r}, {0, -r, r}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ExpectNear({camera.planes[i][0], camera.planes[i][1], camera.planes[i][2]}, normals[i]);
    }
    // Clip w is z + 1, so the side planes meet one unit behind the eye.
    EXPECT_TRUE(camera.IsPointVisible({10.9f, 0, 10}, true));
    EXPECT_FALSE(camera.IsPointVisible({11.1f, 0, 10}, true));
    EXPECT_FALSE(camera.IsPointVisible({0, -11.1f, 10}, true));
    EXPECT_TRUE(camera.IsPointVisible({0, 0, 1500}, true));
    EXPECT_FALSE(camera.IsPointVisible({0, 0, 2500}, true));
    EXPECT_TRUE(camera.IsPointVisible({0, 0, 2500}, false));
    EXPECT_NEAR(camera.NearPlaneDistance({0, 0, 10}), 10, 1e-3f);

    // Looking along +x from x = 100 puts the world's +x in front.
    camera.SetLookAt({100, 0, 0}, {1, 0, 0}, {0, 1, 0});
    camera.Update(0);
    EXPECT_NEAR(camera.NearPlaneDistance({150, 0, 0}), 50, 1e-3f);
    EXPECT_TRUE(camera.IsSphereVisible({150, 0, 0}, 1));
    EXPECT_FALSE(camera.IsSphereVisible({50, 0, 0}, 1));
}

TEST(CameraTest, ProjectionChangesAreHandedToTheRenderer) {
    Camera camera;
    EXPECT_TRUE(camera.projectionDirty);
    UseGameProjection(camera);
    EXPECT_FALSE(camera.projectionDirty);
    camera.SetProjectionParams(1, 20000, 68);
    EXPECT_TRUE(camera.projectionDirty);
    EXPECT_EQ(camera.near, 1);
    EXPECT_EQ(camera.far, 20000);
    EXPECT_EQ(camera.fovY, 68);
}

TEST(CameraTest, FollowsTargetWithUnrotatedOffset) {
    Turret turret;
    turret.position = {100, 0, 0};
    RotationY(turret.orientation, 90);
    turret.orientation.m[12] = 55;  // the target's position wins over any translation here
    Camera camera;
    UseGameProjection(camera);
    camera.Attach(&turret, {0, 0, 5}, 0, 5, 0);
    camera.Update(0.016f);

    ExpectNear(Translation(camera.world), {100, 0, 5});
    // Forward is the turret's +x, tipped 5 degrees down.
    const float down = 5 * kDegreesToRadians;
    ExpectNear({camera.world.m[8], camera.world.m[9], camera.world.m[10]},
               {cosf(down), -sinf(down), 0});
    Vector3 eye{100, 0, 5};
    TransformPoint(eye, camera.view);
    ExpectNear(eye, {0, 0, 0}, 1e-4f);
    EXPECT_NEAR(camera.NearPlaneDistance({150, 0, 5}), 50 * cosf(down), 1e-2f);
    EXPECT_FALSE(camera.IsPointVisible({50, 0, 5}, true));

    // Each frame starts again from the target; effects act along the camera's own axes.
    turret.position = {0, 0, 0};
    camera.effectsPaused = true;
    CameraEffect* sway = camera.AddEffect(kCameraEffectOscillation, {1, 0, 0}, 1, 2, true, 0);
    sway->Advance(0.5f);
    camera.Update(0.016f);
    camera.Update(0.016f);
    const float s = Sine(0.5f, 1, 2);
    ExpectNear(Translation(camera.world), Vector3{0, 0, 5} + Vector3{0, 0, -1} * s);
}

TEST(CameraTest, WithoutTargetEffectsBuildOnTheLastView) {
    Turret turret;
    Camera camera;
    camera.Attach(&turret, {1, 2, 3}, 0, 0, 0);
    camera.SetLookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    EXPECT_EQ(camera.target, nullptr);
    ExpectNear(camera.offset, {0, 0, 0}, 0);

    camera.effectsPaused = true;
    CameraEffect* sway = camera.AddEffect(kCameraEffectOscillation, {1, 0, 0}, 1, 1, true, 0);
    sway->Advance(0.5f);
    const float s = Sine(0.5f, 1, 1);
    camera.Update(0.016f);
    EXPECT_NEAR(camera.world.m[12], s, 1e-6f);
    camera.Update(0.016f);
    EXPECT_NEAR(camera.world.m[12], 2 * s, 1e-6f);
    camera.SetLookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    camera.Update(0.016f);
    EXPECT_NEAR(camera.world.m[12], s, 1e-6f);
}

TEST(CameraTest, OneShotEffectFadesToZeroThenGoes) {
    Camera camera;
    camera.AddEffect(kCameraEffectOscillation, {1, 0, 0}, 1, 1, false, 2);
    camera.Update(1.0f);
    EXPECT_NEAR(camera.world.m[12], Sine(1, 1, 1) * 0.5f, 1e-6f);

    camera.SetLookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    camera.Update(1.0f);  // time 2: fully decayed, but not yet over
    EXPECT_EQ(camera.world.m[12], 0);
    ASSERT_EQ(camera.effects.size(), 1u);
    camera.Update(0.001f);
    EXPECT_TRUE(camera.effects.empty());
}

TEST(CameraTest, StoppedLoopFadesOutAndStays) {
    Camera camera;
    CameraEffect* e = camera.AddEffect(kCameraEffectOscillation, {0, 1, 0}, 3, 2, true, 0);
    e->Advance(1.0f);
    EXPECT_NEAR(e->ComputeMatrix().m[13], Sine(1, 3, 2), 1e-6f);  // looping: no decay

    e->Stop(0.1f);
    e->Stop(5.0f);  // the first end stands
    EXPECT_TRUE(e->stopping);
    EXPECT_FLOAT_EQ(e->duration, 1.1f);
    e->Advance(0.05f);
    EXPECT_NEAR(e->ComputeMatrix().m[13], Sine(e->time, 3, 2) * (1 - e->time / 1.1f), 1e-6f);

    e->Advance(0.1f);
    EXPECT_TRUE(IsIdentity(e->ComputeMatrix()));
    EXPECT_FALSE(e->IsFinished());
    camera.Update(10);
    ASSERT_EQ(camera.effects.size(), 1u);
    EXPECT_TRUE(IsIdentity(camera.world));

    // A stopping shake keeps its full noise until its end, then falls silent.
    CameraEffect* shake = camera.AddEffect(kCameraEffectScreenShake, {1, 0, 0}, 16, 1.2f, true, 0);
    shake->Advance(0.5f);
    shake->Stop(0.1f);
    shake->Advance(0.05f);
    g_shakeOffset[0] = 0;
    shake->ComputeMatrix();
    EXPECT_NEAR(g_shakeOffset[0], camera.Noise(0, shake->time * 16) * 1.2f, 1e-6f);
    ASSERT_NE(g_shakeOffset[0], 0);
    shake->Advance(0.1f);
    g_shakeOffset[0] = 0;
    shake->ComputeMatrix();
    EXPECT_EQ(g_shakeOffset[0], 0);

    e->Init(kCameraEffectOscillation, {0, 1, 0}, 3, 2, true, 0);
    EXPECT_FALSE(e->stopping);
    EXPECT_EQ(e->time, 0);
    e->Advance(1.0f);
    EXPECT_NEAR(e->ComputeMatrix().m[13], Sine(1, 3, 2), 1e-6f);
}

TEST(CameraTest, EffectsComposeInCameraSpaceInOrder) {
    Camera camera;
    camera.effectsPaused = true;
    CameraEffect* turn = camera.AddEffect(kCameraEffectRotation, {0, 0, 1}, 1, 1, true, 0);
    CameraEffect* sway = camera.AddEffect(kCameraEffectOscillation, {1, 0, 0}, 1, 1, true, 0);
    const float quarter = 1.5707964f;  // the sine at its peak: a turn of 1 radian, a sway of 1
    turn->Advance(quarter);
    sway->Advance(quarter);
    camera.Update(0);
    // A later effect multiplies from the left: the earlier turn does not turn its sway.
    ExpectNear(Translation(camera.world), {1, 0, 0});
    ExpectNear({camera.world.m[0], camera.world.m[1], camera.world.m[2]}, {cosf(1), -sinf(1), 0});
}

TEST(CameraTest, EffectMatrixByType) {
    Camera camera;
    const float time = 0.7f;
    const float frequency = 2.5f;
    const float amplitude = 0.5f;
    const float u = time * frequency;
    const float s = Sine(time, frequency, amplitude);

    CameraEffect* rotation =
        camera.AddEffect(kCameraEffectRotation, {0, 0, 1}, frequency, amplitude, true, 0);
    CameraEffect* noise =
        camera.AddEffect(kCameraEffectNoise, {1, 2, 3}, frequency, amplitude, true, 0);
    CameraEffect* fading =
        camera.AddEffect(kCameraEffectNoise, {1, 2, 3}, frequency, amplitude, false, 1.4f);
    for (CameraEffect* e : camera.effects) e->Advance(time);

    // The strength is an angle in radians; the turn is clockwise about +z.
    Vector3 x{1, 0, 0};
    TransformPoint(x, rotation->ComputeMatrix());
    ExpectNear(x, {cosf(s), -sinf(s), 0});

    const Vector3 full{camera.Noise(0, u) * amplitude, camera.Noise(1, u) * amplitude * 2,
                       camera.Noise(2, u) * amplitude * 3};
    ExpectNear(Translation(noise->ComputeMatrix()), full);
    ExpectNear(Translation(fading->ComputeMatrix()), full * 0.5f);  // half its life gone

    g_shakeOffset[0] = g_shakeOffset[1] = 0;
    for (int type : {kCameraEffectRotation, kCameraEffectOscillation, kCameraEffectNoise}) {
        noise->type = type;
        noise->ComputeMatrix();
    }
    EXPECT_EQ(g_shakeOffset[0], 0);
    EXPECT_EQ(g_shakeOffset[1], 0);
}

TEST(CameraTest, ScreenShakeAccumulatesAndResets) {
    Camera camera;
    camera.AddEffect(kCameraEffectScreenShake, {1, 0.5f, 0}, 16, 1.2f, true, 0);
    camera.AddEffect(kCameraEffectScreenShake, {0.25f, 2, 0}, 7, 3, false, 4);
    camera.Update(0.5f);

    // The looping shake keeps full strength; the one-shot one has lost an eighth.
    const float x = camera.Noise(0, 8) * 1.2f + camera.Noise(0, 3.5f) * 0.875f * 3 * 0.25f;
    const float y = camera.Noise(1, 8) * 1.2f * 0.5f + camera.Noise(1, 3.5f) * 0.875f * 3 * 2;
    ASSERT_NE(x, 0);
    EXPECT_NEAR(g_shakeOffset[0], x, 1e-5f);
    EXPECT_NEAR(g_shakeOffset[1], y, 1e-5f);
    EXPECT_TRUE(IsIdentity(camera.world));

    camera.effectsPaused = true;
    camera.Update(0.5f);  // the same moment again: replaced, not added
    EXPECT_NEAR(g_shakeOffset[0], x, 1e-5f);
    EXPECT_NEAR(g_shakeOffset[1], y, 1e-5f);

    camera.effectsSuppressed = true;
    camera.Update(0.5f);
    EXPECT_EQ(g_shakeOffset[0], 0);
    EXPECT_EQ(g_shakeOffset[1], 0);
}

TEST(CameraTest, PausedEffectsApplyWithoutAgeing) {
    Camera camera;
    camera.effectsPaused = true;
    CameraEffect* e = camera.AddEffect(kCameraEffectOscillation, {1, 0, 0}, 1, 1, false, 2);
    e->Advance(0.5f);
    camera.Update(10);
    ASSERT_EQ(camera.effects.size(), 1u);
    EXPECT_EQ(e->time, 0.5f);
    EXPECT_NEAR(camera.world.m[12], Sine(0.5f, 1, 1) * 0.75f, 1e-6f);

    // A one-shot effect of no duration must not turn the view into NaNs while paused.
    camera.ClearEffects();
    camera.SetLookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    camera.AddEffect(kCameraEffectNoise, {1, 1, 1}, 1, 1, false, 0);
    camera.Update(0.016f);
    EXPECT_TRUE(IsIdentity(camera.view));
}

TEST(CameraTest, SuppressedEffectsAgeButDoNotApply) {
    Camera camera;
    camera.effectsSuppressed = true;
    CameraEffect* e = camera.AddEffect(kCameraEffectOscillation, {1, 0, 0}, 1, 1, false, 2);
    camera.AddEffect(kCameraEffectScreenShake, {1, 1, 0}, 5, 3, true, 0);
    camera.Update(1.0f);
    EXPECT_EQ(e->time, 1.0f);
    EXPECT_TRUE(IsIdentity(camera.world));
    EXPECT_EQ(g_shakeOffset[0], 0);
    EXPECT_EQ(g_shakeOffset[1], 0);

    camera.Update(1.5f);
    ASSERT_EQ(camera.effects.size(), 1u);  // only the looping shake is left
    EXPECT_TRUE(camera.effects[0]->loop);
    camera.ClearEffects();
    EXPECT_TRUE(camera.effects.empty());
}

TEST(CameraTest, NoiseTables) {
    Camera camera;
    const float step = Camera::kNoisePeriod / Camera::kNoiseSize;
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_EQ(camera.Noise(axis, 0), 0);
        std::set<float> values;
        float table[Camera::kNoiseSize];
        for (int k = 0; k < Camera::kNoiseSize; ++k) {
            table[k] = camera.Noise(axis, k * step);
            EXPECT_GE(table[k], -1.0f - 1e-4f);
            EXPECT_LT(table[k], 1.0f);
            values.insert(table[k]);
        }
        EXPECT_GT(values.size(), 250u);
        // Halfway between table points the cubic gives (5 (y1 + y2) - y0 - y3) / 8.
        for (int k : {0, 1, 150, 298, 299}) {
            const auto y = [&](int i) {
                return table[(i + Camera::kNoiseSize) % Camera::kNoiseSize];
            };
            const float expected = (5 * (y(k) + y(k + 1)) - y(k - 1) - y(k + 2)) / 8;
            EXPECT_NEAR(camera.Noise(axis, (k + 0.5f) * step), expected, 1e-3f) << k;
        }
        for (float u : {0.37f, 5.0f, 17.5f, 59.9f, 123.4f}) {
            EXPECT_NEAR(camera.Noise(axis, u), camera.Noise(axis, u + 60), 1e-3f) << u;
            // Before the start, too, the tables repeat instead of being read out of range.
            EXPECT_NEAR(camera.Noise(axis, -u), camera.Noise(axis, 120 - u), 1e-3f) << u;
        }
        // Either side of the seam, and input that is not a number at all.
        EXPECT_NEAR(camera.Noise(axis, 60 - 1e-5f), 0, 1e-3f);
        EXPECT_NEAR(camera.Noise(axis, -1e-9f), 0, 1e-3f);
        EXPECT_EQ(camera.Noise(axis, NAN), 0);
        EXPECT_EQ(camera.Noise(axis, INFINITY), 0);
    }
}
