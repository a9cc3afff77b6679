/*
 * Turns a target's transform or a look-at view, plus a list of timed effects, into world and view
 * matrices and six frustum planes. Update drives it: it ages the effects, drops finished ones,
 * multiplies the rest into the world matrix, inverts that into the view and takes the planes from
 * projection times view. The visibility tests read those planes, so what the setters change
 * reaches them at the next Update.
 */
#include "engine/camera.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

float g_shakeOffset[2] = {0, 0};
float g_shakeScale = 1.0f;

void CameraEffect::Init(int type_, Vector3 vector_, float frequency_, float amplitude_, bool loop_,
                        float duration_) {
    type = type_;
    vector = vector_;
    frequency = frequency_;
    amplitude = amplitude_;
    loop = loop_;
    duration = duration_;
    time = 0;
    stopping = false;
}

// Moves the end to fadeSeconds from now, which can also lengthen a one-shot effect: at time 1.5 of
// 2, a fade of 1 ends it at 2.5.
void CameraEffect::Stop(float fadeSeconds) {
    if (stopping) return;
    stopping = true;
    duration = time + fadeSeconds;
}

void CameraEffect::Advance(float dt) { time += dt; }

bool CameraEffect::IsFinished() const { return !loop && time > duration; }

Matrix4 CameraEffect::ComputeMatrix() const {
    Matrix4 result;
    const float s = static_cast<float>(std::sin(static_cast<double>(time * frequency)) * amplitude);
    float strength;
    float noiseFactor;
    if (loop && !stopping) {
        strength = s;
        noiseFactor = 1;
    } else {
        // A stopped looping effect stays in the list until it is re-armed; it must not act.
        if (stopping && time >= duration) return result;
        // A one-shot effect of no duration, still at time 0 while effects are paused, would
        // otherwise divide 0 by 0 and poison the view.
        const float decay = duration > 0 ? 1 - time / duration : 0;
        strength = s * decay;
        noiseFactor = loop ? 1.0f : decay;
    }
    const float u = time * frequency;
    switch (type) {
        case kCameraEffectRotation:
            // The strength is in radians and the factor turns it into degrees: an amplitude of 0.1
            // swings up to about 5.7 degrees either way.
            RotationAxisAngle(result, vector, strength * 57.29578f);
            break;
        case kCameraEffectOscillation:
            result.m[12] = vector.x * strength;
            result.m[13] = vector.y * strength;
            result.m[14] = vector.z * strength;
            break;
        case kCameraEffectNoise: {
            const float k = noiseFactor * amplitude;
            result.m[12] = camera_.Noise(0, u) * k * vector.x;
            result.m[13] = camera_.Noise(1, u) * k * vector.y;
            result.m[14] = camera_.Noise(2, u) * k * vector.z;
            break;
        }
        case kCameraEffectScreenShake: {
            const float k = noiseFactor * amplitude;
            // Added, not assigned, so that several shakes sum; a second call within one update
            // would therefore count this shake twice.
            g_shakeOffset[0] += camera_.Noise(0, u) * k * vector.x;
            g_shakeOffset[1] += camera_.Noise(1, u) * k * vector.y;
            break;
        }
        default:
            break;
    }
    return result;
}

Camera::Camera() {
    for (auto& table : noise_) {
        table[0] = 0;
        for (int i = 1; i < kNoiseSize; ++i) {
            table[i] = 2.0f * static_cast<float>(rand() % 10000) / 10000.0f - 1.0f;
        }
    }
    // Room for every effect a busy battle adds, so that adding one rarely grows the vector.
    effects.reserve(32);
}

Camera::~Camera() { ClearEffects(); }

void Camera::SetProjectionParams(float near_, float far_, float fovYDegrees) {
    near = near_;
    far = far_;
    fovY = fovYDegrees;
    projectionDirty = true;
}

void Camera::SetProjectionMatrix(const Matrix4& P) {
    projection = P;
    projectionDirty = false;
}

// Update dereferences the target each time, so it must stay alive until another Attach or
// SetLookAt replaces it.
void Camera::Attach(SceneObject3D* target_, Vector3 offset_, float roll, float pitch, float yaw) {
    target = target_;
    offset = offset_;
    RotationRollPitchYaw(local, roll, pitch, yaw);
}

void Camera::SetLookAt(Vector3 eye, Vector3 forward, Vector3 up) {
    target = nullptr;
    offset = Vector3();
    LookAt(view, eye, forward, up);
}

void Camera::Update(float dt) {
    if (target) {
        MultiplyInto(*target->GetWorldMatrix(), local, world);
        const float* p = target->GetPosition();
        world.m[12] = p[0] + offset.x;
        world.m[13] = p[1] + offset.y;
        world.m[14] = p[2] + offset.z;
    } else {
        AffineInverse(world, view);
    }

    if (effectsPaused) dt = 0;
    g_shakeOffset[0] = 0;
    g_shakeOffset[1] = 0;

    Matrix4 E;
    Matrix4 product;
    // The index advances only past an effect that stays, because erase moves the next one into the
    // same slot.
    for (size_t i = 0; i < effects.size();) {
        CameraEffect* effect = effects[i];
        effect->Advance(dt);
        if (effect->IsFinished()) {
            delete effect;
            effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Skipping ComputeMatrix also silences screen shakes, since that call is what adds to
        // g_shakeOffset.
        if (!effectsSuppressed) {
            MultiplyInto(effect->ComputeMatrix(), E, product);
            E = product;
        }
        ++i;
    }

    // With E on the right, the effects act in the camera's own axes rather than the world's.
    MultiplyInto(world, E, product);
    world = product;
    AffineInverse(view, world);

    Matrix4 K;
    MultiplyInto(projection, view, K);
    ExtractPlanes(K);
}

void Camera::ExtractPlanes(const Matrix4& K) {
    auto row = [&K](int i, int j) { return K.m[4 * j + i]; };
    // A clip-space point is inside when x, y and z lie between -w and w, so a plane is the w row
    // plus or minus another row, its normal pointing inward. The order must match FrustumPlane.
    static const struct {
        int axis;
        float sign;
    } kPlaneRows[6] = {
        {2, -1},  // far    = r3 - r2
        {2, 1},   // near   = r3 + r2
        {0, -1},  // right  = r3 - r0
        {0, 1},   // left   = r3 + r0
        {1, 1},   // bottom = r3 + r1
        {1, -1},  // top    = r3 - r1
    };
    for (int p = 0; p < 6; ++p) {
        float* plane = planes[p];
        for (int j = 0; j < 4; ++j) {
            plane[j] = row(3, j) + kPlaneRows[p].sign * row(kPlaneRows[p].axis, j);
        }
        // Dividing d along with the normal makes PlaneDistance a true distance, which
        // IsSphereVisible can compare with a radius.
        const float length = sqrtf(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        // Only a degenerate projection gives a zero normal; keep it rather than divide by zero.
        if (length > 0) {
            for (int j = 0; j < 4; ++j) plane[j] /= length;
        }
    }
}

CameraEffect* Camera::AddEffect(int type, Vector3 vector, float frequency, float amplitude,
                                bool loop, float duration) {
    CameraEffect* effect = new CameraEffect(*this);
    effect->Init(type, vector, frequency, amplitude, loop, duration);
    effects.push_back(effect);
    return effect;
}

void Camera::ClearEffects() {
    for (CameraEffect* effect : effects) delete effect;
    effects.clear();
}

static float PlaneDistance(const float* plane, const Vector3& p) {
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

// A sphere of radius 2 is hidden at distance -2 from a plane and kept at -1.9. One outside near a
// corner can still pass, as each plane is tested alone.
bool Camera::IsSphereVisible(const Vector3& centre, float radius) const {
    for (const float* plane : planes) {
        if (PlaneDistance(plane, centre) <= -radius) return false;
    }
    return true;
}

bool Camera::IsPointVisible(const Vector3& p, bool includeFar) const {
    for (int i = includeFar ? kPlaneFar : kPlaneNear; i < 6; ++i) {
        if (PlaneDistance(planes[i], p) < 0) return false;
    }
    return true;
}

float Camera::NearPlaneDistance(const Vector3& p) const {
    return PlaneDistance(planes[kPlaneNear], p);
}

float Camera::Noise(int axis, float u) const {
    const float* T = noise_[axis];
    // One period spans the whole table, five entries per unit of u: u = 61 lands at about entry 5,
    // and u = -0.2 at about 299.
    const float q = u / kNoisePeriod;
    // floor rather than truncation keeps a negative u inside the table, and a u that is not
    // finite falls back to the start of it instead of indexing outside.
    float p = (q - floorf(q)) * kNoiseSize;
    // The negated test is also true for NaN, and it catches a tiny negative u whose fraction
    // rounds up to 1, giving p = 300.
    if (!(p >= 0.0f && p < static_cast<float>(kNoiseSize))) p = 0;
    const int whole = static_cast<int>(p);
    const float t = p - static_cast<float>(whole);
    const int i = whole % kNoiseSize;
    const float y0 = T[(i + kNoiseSize - 1) % kNoiseSize];
    const float y1 = T[i];
    const float y2 = T[(i + 1) % kNoiseSize];
    const float y3 = T[(i + 2) % kNoiseSize];
    // The cubic gives y1 at t = 0 and y2 at t = 1, with slopes y2 - y0 and y3 - y1, so
    // neighbouring pieces join smoothly. It can overshoot the entries: -1, 1, 1, -1 gives 1.5 at t
    // = 0.5.
    const float a0 = y3 - y2 - y0 + y1;
    const float a1 = y0 - y1 - a0;
    const float a2 = y2 - y0;
    const float a3 = y1;
    return ((a0 * t + a1) * t + a2) * t + a3;
}
