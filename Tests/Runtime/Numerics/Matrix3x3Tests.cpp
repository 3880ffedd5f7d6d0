// Matrix3x3f: storage order, products and builders.
#include "Runtime/Numerics/Matrix3x3.h"

#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{
// Small matrices written out row by row check where Matrix3x3f keeps each element, in which order
// products apply and how it transposes, with exact comparisons throughout.
TEST(Matrix3x3, StoresColumnsContiguously)
{
    const Matrix3x3f m = Matrix3x3FromRows({0, 1, 2, 3, 4, 5, 6, 7, 8});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(static_cast<float>(3 * r + c), m.m_Data[r + 3 * c]);
}

TEST(Matrix3x3, ProductAppliesTheRightFactorFirst)
{
    Matrix3x3f scale;
    scale.SetScale(Vector3f(2, 3, 4));
    Matrix3x3f rotateZ = Matrix3x3FromRows({0, -1, 0, 1, 0, 0, 0, 0, 1});
    const Vector3f v(1, 1, 1);

    // Scaling (1, 1, 1) gives (2, 3, 4), which the quarter turn takes to (-3, 2, 4); turning first
    // gives (-1, 1, 1) and then (-2, 3, 4).
    ExpectVectorNear(Vector3f(-3, 2, 4), (rotateZ * scale).MultiplyVector3(v), 0.0f);
    ExpectVectorNear(Vector3f(-2, 3, 4), (scale * rotateZ).MultiplyVector3(v), 0.0f);

    Matrix3x3f inPlace = rotateZ;
    inPlace *= scale;
    ExpectMatrixNear(rotateZ * scale, inPlace, 0.0f);
}

TEST(Matrix3x3, TransposeSwapsRowsAndColumns)
{
    Matrix3x3f m = Matrix3x3FromRows({0, 1, 2, 3, 4, 5, 6, 7, 8});
    m.Transpose();
    ExpectMatrixNear(Matrix3x3FromRows({0, 3, 6, 1, 4, 7, 2, 5, 8}), m, 0.0f);
}
} // namespace
