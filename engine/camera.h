// The renderer's camera: projection parameters, view matrix and frustum, optionally following a
// target object, plus a stack of short shakes and sways (CameraEffect) that weapons and
// explosions add. The camera owns its effects; a caller may keep the pointer AddEffect returns
// for as long as the effect lives: a looping effect lives until ClearEffects or the camera's
// end, a one-shot one until the first update after its duration has passed.
#pragma once

#include "engine/math.h"
#include "engine/scene_object.h"

#include <cstdint>
#include <vector>

// Screen-space shake in pixels: cleared by every camera update, accumulated by screen-shake
// effects, and read by the renderer's viewport and HUD widgets that follow the shake, all of
// which multiply it by the scale.
extern float g_shakeOffset[2];
extern float g_shakeScale;

class Camera;

enum CameraEffectType : int32_t {
    kCameraEffectRotation = 0,     // vector is the axis; the sine's strength is an angle in radians
    kCameraEffectOscillation = 1,  // translation along vector by the sine
    kCameraEffectNoise = 2,        // translation by the noise tables, weighted per axis by vector
    kCameraEffectScreenShake = 3,  // screen-space offset by the noise tables; no matrix
};

class CameraEffect {
public:
    explicit CameraEffect(const Camera& camera) : camera_(camera) {}
    virtual ~CameraEffect() = default;
    CameraEffect(const CameraEffect&) = delete;
    CameraEffect& operator=(const CameraEffect&) = delete;

    // Also re-arms an effect that is running or was stopped.
    void Init(int type, Vector3 vector, float frequency, float amplitude, bool loop,
              float duration);
    // Fades the effect out over fadeSeconds; a second call keeps the first end time.
    void Stop(float fadeSeconds);
    void Advance(float dt);
    bool IsFinished() const;
    // The effect's camera-space transform now; a screen shake instead adds to g_shakeOffset.
    Matrix4 ComputeMatrix() const;

    float time = 0;
    Vector3 vector{0, 0, 1};
    float frequency = 1.0f;
    float amplitude = 1.0f;
    bool loop = false;
    float duration = 2.0f;
    int32_t type = kCameraEffectRotation;
    bool stopping = false;

private:
    const Camera& camera_;  // for its noise tables
};

class Camera {
public:
    static constexpr int kNoiseSize = 300;
    // Seconds of u per pass over a noise table.
    static constexpr float kNoisePeriod = 60.0f;
    enum FrustumPlane { kPlaneFar, kPlaneNear, kPlaneRight, kPlaneLeft, kPlaneBottom, kPlaneTop };

    Camera();
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Marks the projection for the renderer to rebuild; the frustum follows one frame later.
    void SetProjectionParams(float near, float far, float fovYDegrees);
    void SetProjectionMatrix(const Matrix4& P);
    // The offset is in world axes: it is not turned with the target.
    void Attach(SceneObject3D* target, Vector3 offset, float roll, float pitch, float yaw);
    // Stops following. Without a target each update starts from the last view, so effects that
    // are not suppressed build up frame after frame until the next SetLookAt.
    void SetLookAt(Vector3 eye, Vector3 forward, Vector3 up);
    void Update(float dt);

    CameraEffect* AddEffect(int type, Vector3 vector, float frequency, float amplitude, bool loop,
                            float duration);
    void ClearEffects();

    bool IsSphereVisible(const Vector3& centre, float radius) const;
    // Points on a plane count as inside; includeFar false tests every plane but the far one.
    bool IsPointVisible(const Vector3& p, bool includeFar) const;
    // Signed view depth: the distance in front of the near plane.
    float NearPlaneDistance(const Vector3& p) const;

    // Cubic interpolation through the axis's table (0, 1 or 2); periodic in u with period 60
    // and 0 at u = 0.
    float Noise(int axis, float u) const;

    SceneObject3D* target = nullptr;  // not owned
    Vector3 offset;
    Matrix4 local;
    float near = 1.0f;
    float far = 1000.0f;
    float fovY = 90.0f;
    float planes[6][4] = {};  // a, b, c, d in FrustumPlane order, (a, b, c) of unit length
    bool projectionDirty = true;
    Matrix4 view;
    Matrix4 world;
    Matrix4 projection;
    std::vector<CameraEffect*> effects;  // owned, in insertion order
    bool effectsPaused = false;          // effects neither age nor expire, but still apply
    bool effectsSuppressed = false;      // effects age and expire, but do not apply

private:
    void ExtractPlanes(const Matrix4& K);

    float noise_[3][kNoiseSize];
};
