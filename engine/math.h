// Points, directions and the GL matrices of the whole game. Matrices are column-major as
// glLoadMatrixf takes them (row r, column c at index 4c + r) and map column vectors: in A·B,
// B is applied first. The world is left-handed with +y up, yaw 0 faces +z, and every angle
// handed to these functions is in degrees. Nothing here allocates.
#pragma once

#include <cmath>
#include <cstdlib>

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3& operator+=(const Vector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return sqrtf(LengthSquared()); }
    // Callers only normalise vectors they know to be non-zero; a zero vector gives NaNs.
    void Normalise() {
        float length = Length();
        x /= length;
        y /= length;
        z /= length;
    }
};

// Scene objects hand their position out as a pointer to three consecutive floats.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must be three packed floats");

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
inline Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
inline Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }

inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const Vector3& v) { return v.Length(); }
inline Vector3 Normalised(Vector3 v) {
    v.Normalise();
    return v;
}

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
};

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
};

inline constexpr Vector3 kVectorZero{0, 0, 0};
inline constexpr Vector3 kAxisX{1, 0, 0};
inline constexpr Vector3 kAxisY{0, 1, 0};
inline constexpr Vector3 kAxisZ{0, 0, 1};
inline constexpr Vector4 kVector4W{0, 0, 0, 1};
inline constexpr Vector4 kVector4X{1, 0, 0, 0};
inline constexpr Vector4 kVector4Y{0, 1, 0, 0};
inline constexpr Vector4 kVector4Z{0, 0, 1, 0};
inline constexpr Matrix4 kIdentityMatrix{};

inline constexpr float kDegreesToRadians = 0.017453292f;

// A fraction in [0, 1) in steps of 1/10000, from the standard generator the frame seeds.
inline float RandomFraction() { return static_cast<float>(rand() % 10000) / 10000.0f; }

// out must not be A or B: the product is written in place.
inline void MultiplyInto(const Matrix4& A, const Matrix4& B, Matrix4& out) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            out.m[4 * c + r] = A.m[r] * B.m[4 * c] + A.m[4 + r] * B.m[4 * c + 1] +
                               A.m[8 + r] * B.m[4 * c + 2] + A.m[12 + r] * B.m[4 * c + 3];
        }
    }
}

inline Matrix4 Multiply(const Matrix4& A, const Matrix4& B) {
    Matrix4 out;
    MultiplyInto(A, B, out);
    return out;
}

inline Matrix4 operator*(const Matrix4& A, const Matrix4& B) { return Multiply(A, B); }

// The bottom row is ignored on purpose: a projection matrix yields un-divided coordinates.
inline void TransformPoint(Vector3& p, const Matrix4& M) {
    const float x = p.x, y = p.y, z = p.z;
    p.x = M.m[0] * x + M.m[4] * y + M.m[8] * z + M.m[12];
    p.y = M.m[1] * x + M.m[5] * y + M.m[9] * z + M.m[13];
    p.z = M.m[2] * x + M.m[6] * y + M.m[10] * z + M.m[14];
}

// Any affine matrix, scaled or sheared as well as rigid; callers never hand in a singular one.
inline void AffineInverse(Matrix4& out, const Matrix4& M) {
    const float* m = M.m;
    const float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                      m[2] * (m[4] * m[9] - m[5] * m[8]);
    const float inv = 1.0f / det;
    float r[9];
    r[0] = (m[5] * m[10] - m[6] * m[9]) * inv;
    r[1] = (m[2] * m[9] - m[1] * m[10]) * inv;
    r[2] = (m[1] * m[6] - m[2] * m[5]) * inv;
    r[3] = (m[6] * m[8] - m[4] * m[10]) * inv;
    r[4] = (m[0] * m[10] - m[2] * m[8]) * inv;
    r[5] = (m[2] * m[4] - m[0] * m[6]) * inv;
    r[6] = (m[4] * m[9] - m[5] * m[8]) * inv;
    r[7] = (m[1] * m[8] - m[0] * m[9]) * inv;
    r[8] = (m[0] * m[5] - m[1] * m[4]) * inv;
    const float tx = m[12], ty = m[13], tz = m[14];
    out.m[0] = r[0];
    out.m[1] = r[1];
    out.m[2] = r[2];
    out.m[3] = 0;
    out.m[4] = r[3];
    out.m[5] = r[4];
    out.m[6] = r[5];
    out.m[7] = 0;
    out.m[8] = r[6];
    out.m[9] = r[7];
    out.m[10] = r[8];
    out.m[11] = 0;
    out.m[12] = -(r[0] * tx + r[3] * ty + r[6] * tz);
    out.m[13] = -(r[1] * tx + r[4] * ty + r[7] * tz);
    out.m[14] = -(r[2] * tx + r[5] * ty + r[8] * tz);
    out.m[15] = 1;
}

// Lets the renderer skip pushing a model matrix that would change nothing.
inline bool IsIdentity(const Matrix4& M) {
    for (int i = 0; i < 16; ++i) {
        const float expected = (i % 5 == 0) ? 1.0f : 0.0f;
        if (!(fabsf(M.m[i] - expected) <= 1e-5f)) return false;
    }
    return true;
}

// m[15] stays 1, so clip w is z_view + 1; only the x/y mapping matters, as nothing uses the
// depth buffer. xFactor is landscape height over width, which makes the field of view vertical.
inline void Perspective(Matrix4& out, float near, float far, float fovYDegrees, float xFactor) {
    float s, c;
    sincosf(fovYDegrees * 0.5f * kDegreesToRadians, &s, &c);
    const float cot = c / s;
    for (float& v : out.m) v = 0;
    out.m[0] = cot * xFactor;
    out.m[5] = cot;
    out.m[10] = far / (far - near);
    out.m[14] = -out.m[10] * near;
    out.m[11] = 1;
    out.m[15] = 1;
}

// Ry(yaw)·Rx(pitch)·Rz(roll): roll first, then pitch (positive tips +z down), then yaw
// (positive turns +z toward +x).
inline void RotationRollPitchYaw(Matrix4& out, float roll, float pitch, float yaw) {
    float s1, c1, s2, c2, s3, c3;
    sincosf(roll * kDegreesToRadians, &s1, &c1);
    sincosf(pitch * kDegreesToRadians, &s2, &c2);
    sincosf(yaw * kDegreesToRadians, &s3, &c3);
    out.m[0] = c1 * c3 + s1 * s2 * s3;
    out.m[1] = s1 * c2;
    out.m[2] = s1 * s2 * c3 - c1 * s3;
    out.m[3] = 0;
    out.m[4] = c1 * s2 * s3 - s1 * c3;
    out.m[5] = c1 * c2;
    out.m[6] = c1 * s2 * c3 + s1 * s3;
    out.m[7] = 0;
    out.m[8] = c2 * s3;
    out.m[9] = -s2;
    out.m[10] = c2 * c3;
    out.m[11] = 0;
    out.m[12] = 0;
    out.m[13] = 0;
    out.m[14] = 0;
    out.m[15] = 1;
}

// Positive turns +z toward +x: to the right, clockwise seen from above.
inline void RotationY(Matrix4& out, float degrees) {
    float s, c;
    sincosf(degrees * kDegreesToRadians, &s, &c);
    out = Matrix4();
    out.m[0] = c;
    out.m[2] = -s;
    out.m[8] = s;
    out.m[10] = c;
}

// Positive turns +x toward +y.
inline void RotationZ(Matrix4& out, float degrees) {
    float s, c;
    sincosf(degrees * kDegreesToRadians, &s, &c);
    out = Matrix4();
    out.m[0] = c;
    out.m[1] = s;
    out.m[4] = -s;
    out.m[5] = c;
}

// Turns the opposite way to RotationY/RotationZ about the same axis (about +z by 90 it takes
// +x to -y); camera effects, projectiles and bombs are tuned to this sense. The axis must
// already be of unit length.
inline void RotationAxisAngle(Matrix4& out, float ax, float ay, float az, float degrees) {
    float s, c;
    sincosf(degrees * kDegreesToRadians, &s, &c);
    const float t = 1 - c;
    out.m[0] = c + ax * ax * t;
    out.m[1] = ax * ay * t - az * s;
    out.m[2] = ax * az * t + ay * s;
    out.m[3] = 0;
    out.m[4] = ax * ay * t + az * s;
    out.m[5] = c + ay * ay * t;
    out.m[6] = ay * az * t - ax * s;
    out.m[7] = 0;
    out.m[8] = ax * az * t - ay * s;
    out.m[9] = ay * az * t + ax * s;
    out.m[10] = c + az * az * t;
    out.m[11] = 0;
    out.m[12] = 0;
    out.m[13] = 0;
    out.m[14] = 0;
    out.m[15] = 1;
}

inline void RotationAxisAngle(Matrix4& out, const Vector3& axis, float degrees) {
    RotationAxisAngle(out, axis.x, axis.y, axis.z, degrees);
}

// World to camera for an eye and orthonormal forward and up axes, used as given.
inline void LookAt(Matrix4& out, const Vector3& eye, const Vector3& forward, const Vector3& up) {
    const Vector3 right = Cross(up, forward);
    out.m[0] = right.x;
    out.m[4] = right.y;
    out.m[8] = right.z;
    out.m[1] = up.x;
    out.m[5] = up.y;
    out.m[9] = up.z;
    out.m[2] = forward.x;
    out.m[6] = forward.y;
    out.m[10] = forward.z;
    out.m[3] = 0;
    out.m[7] = 0;
    out.m[11] = 0;
    out.m[12] = -Dot(right, eye);
    out.m[13] = -Dot(up, eye);
    out.m[14] = -Dot(forward, eye);
    out.m[15] = 1;
}
