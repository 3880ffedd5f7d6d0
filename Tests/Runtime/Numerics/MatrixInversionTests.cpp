// General and affine inversion: inverses that multiply back to the identity,
// and singular input that gives false with an all-zero result.
#include "Runtime/Numerics/MatrixInversion.h"

#include <cfloat>
#include <cmath>

#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{
// Runs the general inverter, the affine one and the 3x3 member functions on small named matrices.
// Most 4x4 outputs are prefilled with 7, so a success has to overwrite them and a failure has to
// clear them; neither can pass by leaving old values. Successful results are mostly judged by
// multiplying them with their source, and calls that write over their own source are compared at
// tolerance 0 with a run into a separate matrix.
Matrix4x4f TRS(const Vector3f& t, const Quaternionf& r, const Vector3f& s)
{
    Matrix4x4f m;
    return m.SetTRS(t, r, s);
}

Matrix4x4f Filled(float value)
{
    Matrix4x4f m;
    for (float& element : m.m_Data)
        element = value;
    return m;
}

void ExpectAllZero(const Matrix4x4f& m)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0.0f, m.m_Data[i]) << "index " << i;
}

struct InversionCase
{
    const char* name;
    Matrix4x4f source;
};

// Several entries strain one step each. The perspective matrix has the bottom row 0, 0, -1, 0, so
// it is not affine. The pivoting entry has an all-zero diagonal but determinant 2·1·4·5 = 40. The
// tiny scale has determinant 1e-60, which is zero in float, while its inverse elements of 1e20
// still fit, so judging by a float determinant would reject it.
const InversionCase kInvertible[] = {
    {"identity", Identity4x4()},
    {"translation rotation scale", TRS(Vector3f(3, -4, 5), Normalize(Quaternionf(0.3f, 0.1f, -0.5f, 0.8f)),
                                       Vector3f(2, 0.5f, -3))},
    {"perspective", Identity4x4().SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f)},
    {"zero diagonal needs pivoting", MatrixFromRows({0, 2, 0, 0, 1, 0, 0, 3, 0, 0, 0, 4, 0, 0, 5, 0})},
    {"general", MatrixFromRows({3, -1, 2, 0, 1, 4, 0, -2, 0, 2, 5, 1, 2, 0, -1, 3})},
    {"tiny scale", Identity4x4().SetScale(Vector3f(1e-20f, 1e-20f, 1e-20f))},
};

TEST(InvertMatrix4x4Full, InverseMultipliesBackToTheIdentity)
{
    for (const InversionCase& c : kInvertible)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f inverse = Filled(7.0f);
        ASSERT_TRUE(InvertMatrix4x4Full(c.source, inverse));
        ExpectMatrixNear(Identity4x4(), c.source * inverse, 1e-5f);
        ExpectMatrixNear(Identity4x4(), inverse * c.source, 1e-5f);

        Matrix4x4f inPlace = c.source;
        // Source and destination are one object, so no source element may be overwritten while it
        // is still needed.
        ASSERT_TRUE(InvertMatrix4x4Full(inPlace, inPlace));
        ExpectMatrixNear(inverse, inPlace, 0.0f);
    }
}

TEST(InvertMatrix4x4Full, InvertsAnIllConditionedMatrixExactly)
{
    // [[1, 1], [1, 1 + 2^-12]] has the inverse 4096·[[1 + 2^-12, -1], [-1, 1]];
    // every step of the elimination is exact in float.
    const float epsilon = std::ldexp(1.0f, -12);
    const Matrix4x4f source = MatrixFromRows({1, 1, 0, 0, 1, 1 + epsilon, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix4x4Full(source, inverse));
    // The 2x2 block has determinant 2^-12, whose reciprocal is 4096, and 4096·(1 + 2^-12) = 4097.
    // All of these are exact in float, hence tolerance 0.
    ExpectMatrixNear(MatrixFromRows({4097, -4096, 0, 0, -4096, 4096, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), inverse, 0.0f);
}

TEST(InvertMatrix4x4Full, SingularOrNonFiniteInputGivesFalseAndZeros)
{
    const float nan = std::nanf("");
    // In "dependent rows" the second row is twice the first, so no column is zero at the start and
    // the zeros appear only once one row is subtracted from the other.
    const InversionCase cases[] = {
        {"zero column", MatrixFromRows({1, 2, 0, 4, 5, 6, 0, 8, 9, 10, 0, 12, 13, 14, 0, 16})},
        {"zero matrix", Filled(0.0f)},
        {"dependent rows", MatrixFromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 1, 0, 1, 0})},
        {"not a number", MatrixFromRows({1, 0, 0, 0, 0, nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"infinity", MatrixFromRows({INFINITY, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        // The reciprocal of the pivot is beyond float range.
        {"inverse overflows", Identity4x4().SetScale(Vector3f(1e-39f, 1.0f, 1.0f))},
    };
    for (const InversionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f result = Filled(7.0f);
        EXPECT_FALSE(InvertMatrix4x4Full(c.source, result));
        ExpectAllZero(result);
    }
}

TEST(InvertMatrix4x4Affine, InverseUndoesTheTransformAndIgnoresRowThree)
{
    const InversionCase cases[] = {
        {"identity", Identity4x4()},
        {"translation rotation scale", TRS(Vector3f(3, -4, 5), Normalize(Quaternionf(0.3f, 0.1f, -0.5f, 0.8f)),
                                           Vector3f(2, 0.5f, -3))},
        {"shear", MatrixFromRows({1, 2, 0, 5, 0, 1, 0, -1, 0, 3, 1, 2, 0, 0, 0, 1})},
    };
    for (const InversionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Only row 3 is spoilt. Reading it anywhere would let the NaN or the wrong numbers into
        // the result.
        Matrix4x4f noisyRow3 = c.source;
        noisyRow3.Get(3, 0) = 5.0f;
        noisyRow3.Get(3, 2) = std::nanf("");
        noisyRow3.Get(3, 3) = -2.0f;

        Matrix4x4f inverse = Filled(7.0f);
        ASSERT_TRUE(InvertMatrix4x4Affine(noisyRow3, inverse));
        EXPECT_EQ(0.0f, inverse.Get(3, 0));
        EXPECT_EQ(0.0f, inverse.Get(3, 1));
        EXPECT_EQ(0.0f, inverse.Get(3, 2));
        EXPECT_EQ(1.0f, inverse.Get(3, 3));
        // The product uses the clean source, because the NaN in noisyRow3 would spread into it.
        ExpectMatrixNear(Identity4x4(), inverse * c.source, 1e-5f);
    }
}

TEST(InvertMatrix4x4Affine, MayWriteOverItsSource)
{
    const Matrix4x4f source = TRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.5f, 0.5f, 0.1f, 0.7f)), Vector3f(2, 3, 4));
    Matrix4x4f expected;
    ASSERT_TRUE(InvertMatrix4x4Affine(source, expected));
    Matrix4x4f inPlace = source;
    ASSERT_TRUE(InvertMatrix4x4Affine(inPlace, inPlace));
    ExpectMatrixNear(expected, inPlace, 0.0f);
}

TEST(InvertMatrix4x4Affine, NearSingularBasisGivesFalseAndZeros)
{
    // A uniform scale s has determinant s³, so det² is s^6. The two smallest non-zero scales
    // enclose the cutoff, which lies between 1e-30 and 1e-24.
    struct Case
    {
        float scale;
        bool invertible;
    } cases[] = {
        {1e-5f, false}, // det² = 1e-30
        {1e-4f, true},  // det² = 1e-24
        {0.0f, false},
        {std::nanf(""), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale);
        Matrix4x4f source;
        source.SetScale(Vector3f(c.scale, c.scale, c.scale));
        // Gives the inverse a translation to solve for: at scale 1e-4 it is -1 / 1e-4 = -10000,
        // which must cancel in the product below.
        source.Get(0, 3) = 1.0f;
        Matrix4x4f result = Filled(7.0f);
        EXPECT_EQ(c.invertible, InvertMatrix4x4Affine(source, result));
        if (c.invertible)
            ExpectMatrixNear(Identity4x4(), result * source, 1e-5f);
        else
            ExpectAllZero(result);
    }
}

TEST(Matrix3x3Inversion, InvertsOrZeroesTheBlock)
{
    const Matrix3x3f source = Matrix3x3FromRows({2, 0, 1, 1, 3, 0, 0, 1, 4});
    Matrix3x3f inverse = source;
    ASSERT_TRUE(inverse.Invert());
    Matrix3x3f identity;
    ExpectMatrixNear(identity.SetIdentity(), source * inverse, 1e-6f);

    Matrix3x3f normalMatrix = source;
    ASSERT_TRUE(normalMatrix.InvertTranspose());
    // Transpose changes inverse in place, so this has to come after the product check above.
    ExpectMatrixNear(inverse.Transpose(), normalMatrix, 0.0f);

    Matrix3x3f singular = Matrix3x3FromRows({1, 2, 3, 2, 4, 6, 0, 1, 1});
    EXPECT_FALSE(singular.Invert());
    Matrix3x3f zero;
    ExpectMatrixNear(zero.SetScale(Vector3f(0, 0, 0)), singular, 0.0f);
}
} // namespace
