// Matrix4x4f: storage order, composition order, builders and comparisons.
#include "Runtime/Numerics/Matrix4x4.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Numerics/Matrix3x3.h"
#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{

// Matrices given row by row, or built from translations, rotations and scales, go through the
// operations of Matrix4x4f and are compared with results written by hand or composed another way.
// Translation, ScaleMatrix and Rotation give the single factors, and their products serve as the
// reference for the combined builders and the in-place calls. A tolerance of 0 marks results that
// must be exact, a small one those where rounding may differ, and the fused product is compared
// bit for bit.
Matrix4x4f Translation(const Vector3f& t)
{
    Matrix4x4f m;
    return m.SetTranslate(t);
}

Matrix4x4f ScaleMatrix(const Vector3f& s)
{
    Matrix4x4f m;
    return m.SetScale(s);
}

// SetTR with a zero translation gives the rotation alone.
Matrix4x4f Rotation(const Quaternionf& q)
{
    Matrix4x4f m;
    return m.SetTR(Vector3f(0.0f, 0.0f, 0.0f), q);
}

TEST(Matrix4x4, StoresColumnsContiguouslyWithTheTranslationInColumnThree)
{
    const Matrix4x4f m = MatrixFromRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // MatrixFromRows takes its values row by row while m_Data runs down the columns: row 1, column
    // 2 holds 6 and sits at index 1 + 4 * 2 = 9.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m_Data[r + 4 * c], static_cast<float>(4 * r + c));

    const Matrix4x4f t = Translation(Vector3f(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(t.m_Data[12], 7.0f);
    EXPECT_EQ(t.m_Data[13], 8.0f);
    EXPECT_EQ(t.m_Data[14], 9.0f);
    EXPECT_EQ(t.m_Data[15], 1.0f);
}

// A·B applies B first: each case names its two factors and where they take a point.
TEST(Matrix4x4, ProductAppliesTheRightFactorFirst)
{
    const Matrix4x4f translate = Translation(Vector3f(1.0f, 0.0f, 0.0f));
    const Matrix4x4f rotateZ90 = Rotation(AxisAngle(kUnitZ, Radians(90.0f)));
    const Matrix4x4f scale = ScaleMatrix(Vector3f(2.0f, 3.0f, 4.0f));
    // The x axis turned by 90 degrees about z is (0, 1, 0), and moving it then gives (1, 1, 0).
    // Moved first it is (2, 0, 0), which turns into (0, 2, 0).
    struct Case
    {
        const char* name;
        Matrix4x4f a, b;
        Vector3f point, expected;
    } cases[] = {
        {"translate·rotate", translate, rotateZ90, kUnitX, Vector3f(1.0f, 1.0f, 0.0f)},
        {"rotate·translate", rotateZ90, translate, kUnitX, Vector3f(0.0f, 2.0f, 0.0f)},
        {"translate·scale", translate, scale, Vector3f(1.0f, 1.0f, 1.0f), Vector3f(3.0f, 3.0f, 4.0f)},
        {"scale·translate", scale, translate, Vector3f(1.0f, 1.0f, 1.0f), Vector3f(4.0f, 3.0f, 4.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectVectorNear(c.expected, (c.a * c.b).MultiplyPoint3(c.point), 1e-6f);
        Matrix4x4f inPlace = c.a;
        inPlace *= c.b;
        ExpectMatrixNear(c.a * c.b, inPlace, 0.0f);
    }
}

TEST(Matrix4x4, ScaleAndTranslateMultiplyOnTheRight)
{
    // The last row isn't 0, 0, 0, 1, so both calls must update it as well. After Translate its
    // last element is -0.5 + 1 + 0.3125 + 2 = 2.8125.
    const Matrix4x4f start = MatrixFromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0.5f, 0.25f, 0.125f, 2});
    const Vector3f s(2.0f, -3.0f, 0.5f);
    const Vector3f t(-1.0f, 4.0f, 2.5f);

    Matrix4x4f scaled = start;
    scaled.Scale(s);
    ExpectMatrixNear(start * ScaleMatrix(s), scaled, 1e-5f);

    Matrix4x4f translated = start;
    translated.Translate(t);
    ExpectMatrixNear(start * Translation(t), translated, 1e-5f);
}

TEST(Matrix4x4, AffineProductUsesOnlyTheUpperThreeRows)
{
    const Matrix4x4f a = MatrixFromRows({0, -1, 0, 5, 1, 0, 0, 6, 0, 0, 2, 7, 0, 0, 0, 1});
    const Matrix4x4f b = MatrixFromRows({3, 0, 0, 1, 0, 1, 1, 2, 0, 0, 1, 3, 0, 0, 0, 1});
    Matrix4x4f aWithNoisyRow3 = a;
    Matrix4x4f bWithNoisyRow3 = b;
    for (int c = 0; c < 4; ++c)
    {
        // Row 3 of each operand gets values that would spoil the result if they were used. The
        // expected product comes from the unchanged a and b, so row 3 of the output has to be 0,
        // 0, 0, 1.
        aWithNoisyRow3.Get(3, c) = 9.0f + c;
        bWithNoisyRow3.Get(3, c) = -5.0f - c;
    }

    Matrix4x4f out;
    MultiplyMatrices3x4(aWithNoisyRow3, bWithNoisyRow3, out);
    ExpectMatrixNear(a * b, out, 0.0f);

    // The result may overwrite an operand.
    Matrix4x4f aliased = a;
    MultiplyMatrices3x4(aliased, b, aliased);
    ExpectMatrixNear(a * b, aliased, 0.0f);
}

// Passes use the fused product where other code multiplies by the built
// matrix, and a node's world matrix must not depend on which computed it:
// every bit agrees, signed zeros and rounding included.
TEST(Matrix4x4, FusedProductWithTRSMatchesTheProductWithTheBuiltMatrix)
{
    struct Local
    {
        Vector3f position;
        Quaternionf rotation;
        // When this is false the scale is not used: SetTR builds the matrix and the fused product
        // gets a null scale.
        bool scaled;
        Vector3f scale;
    };
    // The fixed entries hold negative zeros, very large and very small numbers, a zero scale
    // factor and rotations that aren't of unit length, since both ways must agree for these too.
    std::vector<Local> locals = {
        {Vector3f(1.0f, -2.0f, 3.0f), Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f)), false, {}},
        {Vector3f(-0.0f, 0.0f, -0.0f), Quaternionf(-0.0f, 0.0f, -0.0f, 1.0f), false, {}},
        {Vector3f(1e20f, -3e-20f, 7.0f), Quaternionf(0.3f, 0.7f, -1.9f, 0.05f), true, Vector3f(2.0f, -0.5f, 0.0f)},
        {Vector3f(0.1f, 0.2f, 0.3f), Quaternionf(1e-3f, -2e3f, 0.5f, -0.25f), true, Vector3f(-1e-7f, 3e7f, -1.0f)},
    };
    // Enough values that a change in the order of any sum rounds differently.
    uint32_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits; taking off 2^23 and dividing by 2^21 gives values from -4 up
        // to just below 4. A float holds them exactly, so nothing is rounded here.
        return static_cast<float>(static_cast<int32_t>(seed >> 8) - (1 << 23)) / static_cast<float>(1 << 21);
    };
    for (int i = 0; i < 64; ++i)
    {
        const Vector3f position(next(), next(), next());
        const Quaternionf rotation(next(), next(), next(), next());
        locals.push_back({position, rotation, (i & 1) != 0, Vector3f(next(), next(), next())});
    }
    Matrix4x4f noisyRow3 = MatrixFromRows({0, -1, 0, 5, 1, 0, 0, 6, 0, 0, 2, 7, 0, 0, 0, 1});
    for (int c = 0; c < 4; ++c)
        noisyRow3.Get(3, c) = 9.0f + c;
    const Matrix4x4f parents[] = {
        MatrixFromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
        MatrixFromRows({0.3f, -0.9f, 0.1f, 1e6f, 0.7f, 1e-6f, -0.2f, -3, -0.0f, 0.4f, 11, 0.5f, 0, 0, 0, 1}),
        noisyRow3,
    };
    for (const Local& local : locals)
    {
        Matrix4x4f built;
        if (local.scaled)
            built.SetTRS(local.position, local.rotation, local.scale);
        else
            built.SetTR(local.position, local.rotation);
        for (const Matrix4x4f& parent : parents)
        {
            Matrix4x4f expected, fused;
            MultiplyMatrices3x4(parent, built, expected);
            MultiplyByTRS3x4(parent, local.position, local.rotation, local.scaled ? &local.scale : nullptr, fused);
            for (int i = 0; i < 16; ++i)
            {
                uint32_t expectedBits, fusedBits;
                // The bits are compared because == on floats treats 0 and -0 as equal.
                std::memcpy(&expectedBits, &expected.m_Data[i], sizeof(expectedBits));
                std::memcpy(&fusedBits, &fused.m_Data[i], sizeof(fusedBits));
                EXPECT_EQ(expectedBits, fusedBits) << "element " << i;
            }
        }
    }
}

TEST(Matrix4x4, TranslationRotationScaleBuildersMatchTheirProducts)
{
    const Vector3f position(1.0f, -2.0f, 3.0f);
    const Quaternionf rotation = Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f));
    const Vector3f scale(2.0f, 0.5f, -1.5f);

    Matrix4x4f tr, trs, trInverse;
    tr.SetTR(position, rotation);
    trs.SetTRS(position, rotation, scale);
    trInverse.SetTRInverse(position, rotation);

    ExpectMatrixNear(Translation(position) * Rotation(rotation), tr, 1e-6f);
    ExpectMatrixNear(Translation(position) * Rotation(rotation) * ScaleMatrix(scale), trs, 1e-6f);
    ExpectMatrixNear(Identity4x4(), trInverse * tr, 1e-6f);
    ExpectMatrixNear(Identity4x4(), tr * trInverse, 1e-6f);
}

TEST(Matrix4x4, BasisBuildersPlaceAxesInColumnsOrRows)
{
    const Vector3f x(0.0f, 0.0f, -1.0f), y(0.0f, 1.0f, 0.0f), z(1.0f, 0.0f, 0.0f);
    const Vector3f t(4.0f, 5.0f, 6.0f);
    Matrix4x4f basis, withTranslation, transposed;
    basis.SetBasis(x, y, z);
    withTranslation.SetBasisAndTranslation(t, x, y, z);
    transposed.SetBasisTransposed(x, y, z);

    // x = (0, 0, -1) reads down the first column, y and z down the next two, and the translation
    // fills column 3.
    ExpectMatrixNear(MatrixFromRows({0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}), basis, 0.0f);
    ExpectMatrixNear(MatrixFromRows({0, 0, 1, 4, 0, 1, 0, 5, -1, 0, 0, 6, 0, 0, 0, 1}), withTranslation, 0.0f);
    // For an orthonormal basis the transposed form is the inverse.
    ExpectMatrixNear(Identity4x4(), transposed * basis, 0.0f);
}

TEST(Matrix4x4, ConvertsToAndFrom3x3UpperLeftBlock)
{
    const Matrix3x3f block = Matrix3x3FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The nines mark the elements outside the block, so any that the conversion leaves alone show
    // up.
    Matrix4x4f full = MatrixFromRows({0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 9, 9, 9, 9, 9});
    full.FromMatrix3x3(block);
    ExpectMatrixNear(MatrixFromRows({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1}), full, 0.0f);

    Matrix3x3f back;
    back.FromMatrix4x4(MatrixFromRows({1, 2, 3, 10, 4, 5, 6, 11, 7, 8, 9, 12, 13, 14, 15, 16}));
    ExpectMatrixNear(block, back, 0.0f);
}

TEST(Matrix4x4, TransposeSwapsRowsAndColumns)
{
    Matrix4x4f m = MatrixFromRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    m.Transpose();
    ExpectMatrixNear(MatrixFromRows({0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}), m, 0.0f);
}

TEST(Matrix4x4, ApproximateComparisonsHonourTheTolerance)
{
    // A difference equal to the tolerance still passes, as the last case shows; 1.5 - 1 is exact
    // in floats. Negative offsets must count by their size, and elements off the diagonal and in
    // the last row are covered too.
    struct Case
    {
        int row, column;
        float offset, tolerance;
        bool expected;
    } cases[] = {
        {0, 0, 0.0f, 0.0f, true},       {0, 0, 1e-5f, 2e-5f, true},    {3, 3, -1e-5f, 2e-5f, true},
        {2, 1, 1e-3f, 1e-5f, false},    {0, 3, -1e-3f, 1e-5f, false},  {1, 1, 0.5f, 0.5f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "element " << c.row << "," << c.column << " offset " << c.offset);
        Matrix4x4f m = Identity4x4();
        m.Get(c.row, c.column) += c.offset;
        EXPECT_EQ(c.expected, m.IsIdentity(c.tolerance));
        EXPECT_EQ(c.expected, CompareApproximately(Identity4x4(), m, c.tolerance));
    }

    Matrix4x4f withNaN = Identity4x4();
    // Comparisons with NaN are false, so a check that rejects on difference > tolerance would let
    // it pass. Both functions have to accept an element only when it is within the tolerance.
    withNaN.Get(1, 2) = std::nanf("");
    EXPECT_FALSE(withNaN.IsIdentity(1.0f));
    EXPECT_FALSE(CompareApproximately(Identity4x4(), withNaN, 1.0f));
}

TEST(Matrix4x4, DeterminantIsTheFullFourByFourDeterminant)
{
    // The homogeneous row case tells the full determinant from that of the upper left 3x3 block:
    // the block alone gives 1, the whole matrix 2.
    struct Case
    {
        const char* name;
        Matrix4x4f m;
        double expected;
    } cases[] = {
        {"identity", Identity4x4(), 1.0},
        {"scale", ScaleMatrix(Vector3f(2.0f, 3.0f, 4.0f)), 24.0},
        {"row swap", MatrixFromRows({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), -1.0},
        {"rows dependent", MatrixFromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 1, 0, 1, 0}), 0.0},
        {"general", MatrixFromRows({3, -1, 2, 0, 1, 4, 0, -2, 0, 2, 5, 1, 2, 0, -1, 3}), 284.0},
        {"general negative", MatrixFromRows({2, 0, 1, 3, 1, 1, 0, 2, 0, 3, 1, 1, 4, 0, 2, 1}), -25.0},
        {"homogeneous row", MatrixFromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 2}), 2.0},
        // The product 2^198 is beyond float range but not double.
        {"large", ScaleMatrix(Vector3f(std::ldexp(1.0f, 66), std::ldexp(1.0f, 66), std::ldexp(1.0f, 66))),
         std::ldexp(1.0, 198)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The tolerance grows with the expected value, so 284 allows 2.84e-7, but it stays at 1e-9
        // for sizes up to 1, so the singular matrix needn't give an exact zero.
        EXPECT_NEAR(c.expected, c.m.GetDeterminant(), 1e-9 * std::max(1.0, std::fabs(c.expected)));
    }
}

TEST(Matrix4x4, MultipliesPointsWithTranslationAndDirectionsWithout)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(10.0f, 20.0f, 30.0f), AxisAngle(kUnitY, Radians(90.0f)), Vector3f(2.0f, 2.0f, 2.0f));
    // -z turned by 90 degrees about y points along -x, and the scale makes it (-2, 0, 0). The
    // point then gains (10, 20, 30) and lands on (8, 20, 30); the direction doesn't.
    ExpectVectorNear(Vector3f(8.0f, 20.0f, 30.0f), m.MultiplyPoint3(-kUnitZ), 1e-5f);
    ExpectVectorNear(Vector3f(-2.0f, 0.0f, 0.0f), m.MultiplyVector3(-kUnitZ), 1e-5f);
}
} // namespace
