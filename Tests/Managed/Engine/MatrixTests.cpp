// The matrix's managed half: storage order, rows and columns, products,
// point transforms, tolerant ==, the hash and the texts.
#include <gtest/gtest.h>

#include "Managed/Engine/Matrix4x4.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"

namespace
{
using MoxelEngine::Matrix4x4;
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;
using valuetests::Box;
using valuetests::Raised;
using valuetests::Text;

// Checks Matrix4x4 through its indexers, row and column access, products, equality, hash and
// printed text. CountingMatrix gives each element its own flat index as value, so an expected
// number tells which slot was read: row r of column c holds r + 4 * c, for example 2 + 4 * 3 = 14
// at m23. Box wraps an expected value for the exact Equals, and Raised turns the exception a
// lambda throws into text that can be compared.
Matrix4x4 CountingMatrix()
{
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i);
    return m;
}

TEST(MatrixElements, AreStoredColumnByColumn)
{
    const Matrix4x4 m = CountingMatrix();
    EXPECT_EQ(1.0f, m.m10);
    EXPECT_EQ(4.0f, m.m01);
    EXPECT_EQ(m.m23, m(2, 3));
    EXPECT_TRUE(m.GetRow(1).Equals(Box(Vector4(m.m10, m.m11, m.m12, m.m13)).Get()));
    EXPECT_TRUE(m.GetColumn(2).Equals(Box(Vector4(8, 9, 10, 11)).Get()));

    Matrix4x4 written = Matrix4x4::zero();
    // Row 2 and column 0 cross at m20, so the order of the two writes matters: the column's third
    // value, 7, replaces the row's 1, while m21 keeps the row's 2.
    written.SetRow(2, Vector4(1, 2, 3, 4));
    written.SetColumn(0, Vector4(5, 6, 7, 8));
    EXPECT_EQ(7.0f, written.m20);
    EXPECT_EQ(2.0f, written.m21);
}

TEST(MatrixElements, RefuseIndexesOutsideTheSixteen)
{
    Matrix4x4 m = CountingMatrix();
    // These are the nearest flat indexes on either side of the valid range 0 to 15.
    for (int index : {-1, 16})
        EXPECT_EQ("IndexOutOfRangeException: Invalid matrix index!", Raised([&] { m[index] = 0; }));
    EXPECT_EQ("IndexOutOfRangeException: Invalid matrix index!", Raised([&] { m.GetColumn(4); }));
    EXPECT_EQ("IndexOutOfRangeException: Invalid matrix index!", Raised([&] { m.SetRow(-1, Vector4::zero()); }));
    // The refused accesses must not have changed an element on the way to their exception.
    EXPECT_TRUE(m.Equals(Box(CountingMatrix()).Get()));
}

TEST(MatrixProducts, MultiplyRowsByColumnsAndTransformPoints)
{
    const Matrix4x4 m = CountingMatrix();
    EXPECT_TRUE((m * Matrix4x4::identity()).Equals(Box(m).Get()));
    EXPECT_TRUE((Matrix4x4::identity() * m).Equals(Box(m).Get()));
    const Matrix4x4 product = m * m;
    // Row 1 of m is (1, 5, 9, 13); column 2 is (8, 9, 10, 11).
    EXPECT_EQ(1 * 8 + 5 * 9 + 9 * 10 + 13 * 11, product(1, 2));
    EXPECT_TRUE((m * Vector4(1, 0, 0, 0)).Equals(Box(m.GetColumn(0)).Get()));

    // A scale of 2 with a translation of 5 along x takes the point's x to 2 * 1 + 5 = 7.
    // MultiplyVector leaves the translation out, so the same input gives 2.
    Matrix4x4 move = Matrix4x4::Scale(Vector3(2, 2, 2));
    move.m03 = 5;
    EXPECT_TRUE(move.MultiplyPoint3x4(Vector3(1, 1, 1)).Equals(Box(Vector3(7, 2, 2)).Get()));
    EXPECT_TRUE(move.MultiplyVector(Vector3(1, 1, 1)).Equals(Box(Vector3(2, 2, 2)).Get()));
    // Now w comes out as 2, and MultiplyPoint divides by it: (7, 2, 2) / 2 is (3.5, 1, 1).
    move.m33 = 2;
    EXPECT_TRUE(move.MultiplyPoint(Vector3(1, 1, 1)).Equals(Box(Vector3(3.5f, 1, 1)).Get()));
}

TEST(MatrixEquality, ToleratesEachColumnAndHashesTheColumns)
{
    Matrix4x4 nearly = Matrix4x4::identity();
    // Small enough for ==, but Equals compares exactly and already sees a difference.
    nearly.m22 += 1e-6f;
    EXPECT_TRUE(nearly == Matrix4x4::identity());
    EXPECT_FALSE(nearly.Equals(Box(Matrix4x4::identity()).Get()));
    nearly.m32 = 1e-4f;
    EXPECT_TRUE(nearly != Matrix4x4::identity());
    const Matrix4x4 m = CountingMatrix();
    // The shifts differ per column, so swapping two columns changes the expected hash.
    EXPECT_EQ(m.GetColumn(0).GetHashCode() ^ (m.GetColumn(1).GetHashCode() << 2) ^ (m.GetColumn(2).GetHashCode() >> 2) ^
                  (m.GetColumn(3).GetHashCode() >> 1),
              m.GetHashCode());
}

TEST(MatrixText, PrintsFourTabSeparatedRowsEachEndingWithALineFeed)
{
    EXPECT_EQ("1.00000\t0.00000\t0.00000\t0.00000\n"
              "0.00000\t1.00000\t0.00000\t0.00000\n"
              "0.00000\t0.00000\t1.00000\t0.00000\n"
              "0.00000\t0.00000\t0.00000\t1.00000\n",
              Text(Matrix4x4::identity().ToString()));
    // The format passed in replaces the five decimals of the plain ToString and applies to each
    // element.
    EXPECT_EQ("0.0\t4.0\t8.0\t12.0\n1.0\t5.0\t9.0\t13.0\n2.0\t6.0\t10.0\t14.0\n3.0\t7.0\t11.0\t15.0\n",
              Text(CountingMatrix().ToString(ostrac::String::Create("F1").Get())));
}
}  // namespace
