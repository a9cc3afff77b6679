/*
 * Checks the vector and matrix functions against worked results and against each other. Matrices
 * hold sixteen floats by column, so row r of column c is m[c * 4 + r], and they act on column
 * vectors: the right factor of a product is applied first. Small helpers return a rotation or a
 * transformed point by value, which lets the rotation table and the comparisons be written as
 * single expressions. A tolerance of 0 asks for exact equality, while results that pass through
 * trigonometry or longer sums get a small allowance.
 */
#include "engine/math.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Matrix4& actual, const Matrix4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

// TransformPoint changes its argument in place, so the point is taken by value and the caller's
// copy stays as it was.
Vector3 Transformed(Vector3 p, const Matrix4& M) {
    TransformPoint(p, M);
    return p;
}

// A matrix with every entry distinct, so that a transposed index shows.
Matrix4 Distinct() {
    Matrix4 m;
    // The entries run from -2.5 to 5 in steps of 0.5, all exact in a float. The bottom row is not
    // that of an affine matrix, which some tests rely on.
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i + 1) * 0.5f - 3.0f;
    return m;
}

}  // namespace

TEST(MathTest, MatrixDefaultsToIdentityInColumnMajorOrder) {
    EXPECT_TRUE(IsIdentity(Matrix4()));
    Matrix4 t;
    t.m[12] = 5;  // column 3, row 0: the translation in x
    ExpectNear(Transformed({1, 2, 3}, t), {6, 2, 3});
}

// The two sides agree only because B is affine: its bottom row keeps w at 1 between the steps,
// whereas TransformPoint drops A's bottom row on both sides.
TEST(MathTest, MultiplyAppliesTheRightFactorFirst) {
    const Matrix4 A = Distinct();
    Matrix4 B;
    RotationRollPitchYaw(B, 10, 20, 30);
    B.m[12] = 1;
    B.m[13] = -2;
    B.m[14] = 3;
    const Vector3 p{0.5f, -1.5f, 2.0f};
    ExpectNear(Transformed(p, Multiply(A, B)), Transformed(Transformed(p, B), A), 1e-4f);

    Matrix4 into;
    MultiplyInto(A, B, into);
    ExpectNear(into, Multiply(A, B), 0);
    // The bottom row takes part in the product even though TransformPoint ignores it.
    const Matrix4 AA = Multiply(A, A);
    // Row 3 times column 3: -1 * 3.5 + 1 * 4 + 3 * 4.5 + 5 * 5 = 39. A product that assumed an
    // affine bottom row would give another value.
    EXPECT_FLOAT_EQ(AA.m[15],
                    A.m[3] * A.m[12] + A.m[7] * A.m[13] + A.m[11] * A.m[14] + A.m[15] * A.m[15]);
}

Matrix4 Rpy(float roll, float pitch, float yaw) {
    Matrix4 m;
    RotationRollPitchYaw(m, roll, pitch, yaw);
    return m;
}

Matrix4 Yaw(float degrees) {
    Matrix4 m;
    RotationY(m, degrees);
    return m;
}

Matrix4 Roll(float degrees) {
    Matrix4 m;
    RotationZ(m, degrees);
    return m;
}

Matrix4 AxisAngle(const Vector3& axis, float degrees) {
    Matrix4 m;
    RotationAxisAngle(m, axis, degrees);
    return m;
}

struct RotationCase {
    const char* name;
    Matrix4 rotation;
    Vector3 in;
    Vector3 out;
};

// Keeps the test list readable: the case's name, not its bytes.
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class RotationSense : public ::testing::TestWithParam<RotationCase> {};

// Besides mapping the axis, a rotation must leave the bottom row (3, 7, 11) and the translation
// (12, 13, 14) exactly zero, and m[15] exactly 1.
TEST_P(RotationSense, MapsAxisAsExpected) {
    const RotationCase& c = GetParam();
    ExpectNear(Transformed(c.in, c.rotation), c.out);
    for (int i : {3, 7, 11, 12, 13, 14}) EXPECT_EQ(c.rotation.m[i], 0) << i;
    EXPECT_EQ(c.rotation.m[15], 1);
}

// Gives the diagonal axis unit length, as three squares of one third add up to 1.
const float kThird = 1.0f / sqrtf(3.0f);

INSTANTIATE_TEST_SUITE_P(
    MathTest, RotationSense,
    ::testing::Values(
        RotationCase{"PitchTipsForwardDown", Rpy(0, 90, 0), {0, 0, 1}, {0, -1, 0}},
        RotationCase{"YawTurnsForwardRight", Rpy(0, 0, 90), {0, 0, 1}, {1, 0, 0}},
        RotationCase{"RollTurnsRightUp", Rpy(90, 0, 0), {1, 0, 0}, {0, 1, 0}},
        // Roll takes +x to +y, pitch +y to +z, yaw +z back to +x; the reverse order gives -x.
        RotationCase{"RollThenPitchThenYaw", Rpy(90, 90, 90), {1, 0, 0}, {1, 0, 0}},
        RotationCase{"RotationYTurnsForwardRight", Yaw(90), {0, 0, 1}, {1, 0, 0}},
        RotationCase{"RotationYTurnsRightBack", Yaw(90), {1, 0, 0}, {0, 0, -1}},
        RotationCase{"RotationZTurnsRightUp", Roll(90), {1, 0, 0}, {0, 1, 0}},
        RotationCase{
            "AxisAngleZIsOppositeOfRotationZ", AxisAngle({0, 0, 1}, 90), {1, 0, 0}, {0, -1, 0}},
        RotationCase{
            "AxisAngleYIsOppositeOfRotationY", AxisAngle({0, 1, 0}, 90), {0, 0, 1}, {-1, 0, 0}},
        RotationCase{"AxisAngleXTipsForwardUp", AxisAngle({1, 0, 0}, 90), {0, 0, 1}, {0, 1, 0}},
        RotationCase{"AxisAngleDiagonalCyclesAxes",
                     AxisAngle({kThird, kThird, kThird}, -120),
                     {1, 0, 0},
                     {0, 1, 0}}),
    [](const ::testing::TestParamInfo<RotationCase>& info) {
        // GoogleTest builds the test's name from this, so each case name must be unique and hold
        // only letters, digits and underscores.
        return std::string(info.param.name);
    });

TEST(MathTest, RollPitchYawIsYawTimesPitchTimesRoll) {
    // The angles cover negative, zero and more than half a turn, so the agreement is not limited
    // to small positive turns.
    const float angles[][3] = {{10, 20, 30}, {-75, 33, 190}, {0, -5, 270}};
    for (const auto& a : angles) {
        Matrix4 rpy, yaw, pitch, roll;
        RotationRollPitchYaw(rpy, a[0], a[1], a[2]);
        RotationY(yaw, a[2]);
        RotationAxisAngle(pitch, 1, 0, 0, -a[1]);  // the opposite sense makes it a pitch
        RotationZ(roll, a[0]);
        ExpectNear(rpy, Multiply(yaw, Multiply(pitch, roll)));
    }
}

// The field of view enters as the cotangent of its half: 60 degrees gives cot 30 = 1.7320508. The
// x factor scales m[0] alone. With near 2 and far 10, m[10] is 1.25 and m[14] is -2.5, so z = 2
// maps to 0 and z = 10 to 10 before any division.
TEST(MathTest, PerspectiveEntries) {
    struct Case {
        float near, far, fov, xFactor, cot;
    };
    const Case cases[] = {
        {1, 1000, 90, 1, 1},
        {1, 20000, 60, 320.0f / 480.0f, 1.7320508f},
        {2, 10, 68, 320.0f / 400.0f, 1.4825610f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fov);
        Matrix4 p;
        p.m[1] = 7;  // every entry is written
        Perspective(p, c.near, c.far, c.fov, c.xFactor);
        Matrix4 expected;
        // A new matrix is the identity, so its diagonal has to be cleared before the expected
        // entries are set.
        for (float& v : expected.m) v = 0;
        expected.m[0] = c.cot * c.xFactor;
        expected.m[5] = c.cot;
        expected.m[10] = c.far / (c.far - c.near);
        expected.m[14] = -c.far / (c.far - c.near) * c.near;
        expected.m[11] = 1;
        // With m[11] also 1, clip w is z + 1 rather than z.
        expected.m[15] = 1;
        for (int i = 0; i < 16; ++i) {
            // The allowance grows with entries larger than 1: an expected -2.5 may be off by
            // 2.5e-5, while small ones keep 1e-5.
            EXPECT_NEAR(p.m[i], expected.m[i], 1e-5f * fmaxf(1.0f, fabsf(expected.m[i])))
                << "element " << i;
        }
    }
}

// For the rigid matrix, transposing the rotation part would be enough to invert it; the scaled and
// sheared one needs a true 3 x 3 inverse.
TEST(MathTest, AffineInverseUndoesGeneralAffineMatrices) {
    Matrix4 rigid;
    RotationRollPitchYaw(rigid, 25, -40, 130);
    rigid.m[12] = 3;
    rigid.m[13] = -7;
    rigid.m[14] = 12;

    Matrix4 scaled;  // non-uniform scale and shear after a rotation
    RotationY(scaled, 33);
    Matrix4 squash;
    squash.m[0] = 2;
    squash.m[5] = 0.5f;
    squash.m[10] = 3;
    squash.m[4] = 0.7f;
    // As the left factor, the squash acts after the rotation, and its m[4] adds 0.7 of y to x. The
    // translation is set afterwards so that the product does not alter it.
    scaled = Multiply(squash, scaled);
    scaled.m[12] = -4;
    scaled.m[13] = 9;
    scaled.m[14] = 0.25f;

    for (const Matrix4& M : {rigid, scaled}) {
        Matrix4 inverse;
        inverse.m[3] = 9;  // the bottom row is written, not inherited
        AffineInverse(inverse, M);
        EXPECT_TRUE(IsIdentity(Multiply(inverse, M)));
        EXPECT_TRUE(IsIdentity(Multiply(M, inverse)));
        EXPECT_EQ(inverse.m[3], 0);
        EXPECT_EQ(inverse.m[15], 1);
        // M sends the origin to its translation, so the inverse must bring that point back to the
        // origin.
        ExpectNear(Transformed({M.m[12], M.m[13], M.m[14]}, inverse), {0, 0, 0}, 1e-4f);
    }
}

TEST(MathTest, IsIdentityToleratesOneHundredThousandth) {
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // Entries 0, 5, 10 and 15 are the diagonal.
        const bool diagonal = i % 5 == 0;
        Matrix4 inside, outside, below;
        // Near 1 the floats are coarser than 1e-5, so stay a little inside the bound there.
        inside.m[i] += diagonal ? 9.5e-6f : 1e-5f;
        below.m[i] -= diagonal ? 9.5e-6f : 1e-5f;
        outside.m[i] += 2e-5f;
        EXPECT_TRUE(IsIdentity(inside));
        EXPECT_TRUE(IsIdentity(below));
        EXPECT_FALSE(IsIdentity(outside));
    }
    Matrix4 nan;
    // Every comparison with NaN is false, so a check that only looked for a difference above the
    // bound would accept this matrix.
    nan.m[6] = NAN;
    EXPECT_FALSE(IsIdentity(nan));
}

TEST(MathTest, TransformPointIgnoresTheBottomRow) {
    Matrix4 projection;
    Perspective(projection, 1, 1000, 90, 1);
    const float depth = 1000.0f / 999.0f;
    // Un-divided: x and y come out as they went in, although clip w would be 11.
    ExpectNear(Transformed({2, 3, 10}, projection), {2, 3, 10 * depth - depth}, 1e-4f);

    Matrix4 skewedBottom = Distinct();
    Matrix4 plain = skewedBottom;
    // Only the bottom row differs from the plain copy, hence the exact comparison.
    skewedBottom.m[3] = 100;
    skewedBottom.m[7] = -100;
    skewedBottom.m[11] = 5;
    skewedBottom.m[15] = 0;
    ExpectNear(Transformed({1, 2, 3}, skewedBottom), Transformed({1, 2, 3}, plain), 0);
}

// Right, up and forward fill rows 0, 1 and 2, and the last column holds minus the eye's component
// along each. For this eye that is (-3, -2, -5), so a point 4 ahead, at x = 9, gets a depth of 9 -
// 5 = 4.
TEST(MathTest, LookAtRowsAreTheCameraAxes) {
    const Vector3 eye{5, 2, -3};
    const Vector3 forward{1, 0, 0};
    const Vector3 up{0, 1, 0};
    Matrix4 view;
    LookAt(view, eye, forward, up);
    const Vector3 right = Cross(up, forward);  // (0, 0, -1): right of +x in a left-handed world
    ExpectNear(right, {0, 0, -1});
    EXPECT_FLOAT_EQ(view.m[0], right.x);
    EXPECT_FLOAT_EQ(view.m[4], right.y);
    EXPECT_FLOAT_EQ(view.m[8], right.z);
    EXPECT_FLOAT_EQ(view.m[1], up.x);
    EXPECT_FLOAT_EQ(view.m[5], up.y);
    EXPECT_FLOAT_EQ(view.m[2], forward.x);
    EXPECT_FLOAT_EQ(view.m[10], forward.z);
    EXPECT_FLOAT_EQ(view.m[12], -Dot(right, eye));
    EXPECT_FLOAT_EQ(view.m[13], -Dot(up, eye));
    EXPECT_FLOAT_EQ(view.m[14], -Dot(forward, eye));
    EXPECT_FLOAT_EQ(view.m[15], 1);

    ExpectNear(Transformed(eye, view), {0, 0, 0});
    ExpectNear(Transformed(eye + forward * 4, view), {0, 0, 4});
    ExpectNear(Transformed(eye + up, view), {0, 1, 0});
    ExpectNear(Transformed(eye + right, view), {1, 0, 0});
}

TEST(MathTest, VectorOperations) {
    const Vector3 a{1, 2, 3};
    const Vector3 b{-4, 0.5f, 2};
    ExpectNear(a + b, {-3, 2.5f, 5}, 0);
    ExpectNear(a - b, {5, 1.5f, 1}, 0);
    ExpectNear(a * 2, {2, 4, 6}, 0);
    EXPECT_FLOAT_EQ(Dot(a, b), 3);
    ExpectNear(Cross(kAxisX, kAxisY), kAxisZ, 0);
    ExpectNear(Cross(a, b), {2.5f, -14, 8.5f}, 0);
    // 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).Length(), 13);
    ExpectNear(Normalised({3, 4, 12}), {3 / 13.0f, 4 / 13.0f, 12 / 13.0f}, 1e-6f);
    Vector3 zero;
    ExpectNear(zero, kVectorZero, 0);
}

TEST(MathTest, RandomFractionStaysInUnitInterval) {
    // A fixed seed makes the sequence repeatable on a given C library. It reseeds the generator
    // for the whole process.
    srand(7);
    for (int i = 0; i < 20000; ++i) {
        const float f = RandomFraction();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        // Steps of 1/10000.
        ASSERT_NEAR(f * 10000.0f, roundf(f * 10000.0f), 1e-3f);
    }
}
