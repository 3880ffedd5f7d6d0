// The vector value types: tolerant == and exact Equals, indexers, lerps,
// normalisation, moving towards a target, hash codes and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Managed/Engine/Vector4.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;
using valuetests::Box;
using valuetests::Raised;
using valuetests::Text;

TEST(VectorEquality, IsToleratedBelowTheSquaredBoundAndExactInEquals)
{
    struct Case
    {
        float offset;
        bool tolerated;
    };
    const Case kCases[] = {{1e-6f, true}, {1e-4f, false}, {0.0f, true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(c.tolerated, Vector2(1, 2) == Vector2(1 + c.offset, 2));
        EXPECT_EQ(!c.tolerated, Vector2(1, 2) != Vector2(1 + c.offset, 2));
        EXPECT_EQ(c.tolerated, Vector3(1, 2, 3) == Vector3(1, 2, 3 + c.offset));
        EXPECT_EQ(!c.tolerated, Vector3(1, 2, 3) != Vector3(1, 2, 3 + c.offset));
        EXPECT_EQ(c.tolerated, Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4 + c.offset));
        // Equals is exact: only the same floats are equal.
        EXPECT_EQ(c.offset == 0.0f, Vector3(1, 2, 3).Equals(Box(Vector3(1, 2, 3 + c.offset)).Get()));
    }
    // 1e-5 squared is the bound itself in single precision: not ==; one
    // step shorter is ==.
    const float atBound = 1e-5f;
    const float belowBound = std::nextafter(atBound, 0.0f);
    EXPECT_TRUE(Vector4::zero() != Vector4(atBound, 0, 0, 0));
    EXPECT_FALSE(Vector4::zero() == Vector4(atBound, 0, 0, 0));
    EXPECT_TRUE(Vector4::zero() == Vector4(0, belowBound, 0, 0));
    EXPECT_FALSE(Vector3::zero() == Vector3(0, 0, atBound));
    EXPECT_TRUE(Vector2::zero() == Vector2(belowBound, 0));
}

TEST(VectorEquality, NaNIsNeitherEqualNorUnequalButEqualsItself)
{
    const Vector3 withNaN(kNaN, 0, 0);
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_FALSE(withNaN != withNaN);
    EXPECT_FALSE(withNaN == Vector3::zero());
    EXPECT_FALSE(withNaN != Vector3::zero());
    EXPECT_TRUE(withNaN.Equals(Box(Vector3(kNaN, 0, 0)).Get()));
    EXPECT_TRUE(Vector2(0, kNaN).Equals(Box(Vector2(0, kNaN)).Get()));
    EXPECT_TRUE(Vector4(0, 0, 0, kNaN).Equals(Box(Vector4(0, 0, 0, kNaN)).Get()));
    // Another class, or null, is never equal.
    EXPECT_FALSE(Vector3(1, 2, 0).Equals(Box(Vector2(1, 2)).Get()));
    EXPECT_FALSE(Vector3(1, 2, 0).Equals(nullptr));
}

TEST(VectorIndexers, ReachTheComponentsAndRefuseOtherIndexesUnchanged)
{
    Vector4 v(1, 2, 3, 4);
    v[3] = 9;
    EXPECT_EQ(9.0f, v.w);
    Vector3 u(1, 2, 3);
    u[1] = 7;
    EXPECT_EQ(7.0f, u.y);
    EXPECT_EQ(3.0f, u[2]);
    Vector2 t(5, 6);
    EXPECT_EQ(6.0f, t[1]);

    // Just below and just above each range.
    for (int index : {-1, 4})
        EXPECT_EQ("IndexOutOfRangeException: Invalid Vector4 index!", Raised([&] { v[index] = 0; }));
    for (int index : {-1, 3})
        EXPECT_EQ("IndexOutOfRangeException: Invalid Vector3 index!", Raised([&] { u[index] = 0; }));
    for (int index : {-1, 2})
        EXPECT_EQ("IndexOutOfRangeException: Invalid Vector2 index!", Raised([&] { return t[index]; }));
    EXPECT_EQ(Vector4(1, 2, 3, 9), v);
    EXPECT_TRUE(u.Equals(Box(Vector3(1, 7, 3)).Get()));
}

TEST(VectorLerp, ClampsTheFactorIntoZeroToOne)
{
    const Vector3 a(1, 2, 3), b(5, 6, 7);
    EXPECT_TRUE(Vector3::Lerp(a, b, 1.5f).Equals(Box(Vector3::Lerp(a, b, 1)).Get()));
    EXPECT_TRUE(Vector3::Lerp(a, b, -1).Equals(Box(a).Get()));
    EXPECT_TRUE(Vector3::Lerp(a, b, 0.5f).Equals(Box(Vector3(3, 4, 5)).Get()));
    const Vector2 c(1, 2), d(3, 6);
    EXPECT_TRUE(Vector2::Lerp(c, d, 1.5f).Equals(Box(d).Get()));
    EXPECT_TRUE(Vector2::Lerp(c, d, -1).Equals(Box(c).Get()));
}

TEST(VectorNormalize, GivesZeroAtOrBelowTheThreshold)
{
    EXPECT_TRUE(Vector3::Normalize(Vector3(1e-6f, 0, 0)).Equals(Box(Vector3::zero()).Get()));
    EXPECT_TRUE(Vector3::Normalize(Vector3(0, 0, 2)).Equals(Box(Vector3(0, 0, 1)).Get()));
    EXPECT_TRUE(Vector3(3, 0, 4).normalized().Equals(Box(Vector3(0.6f, 0, 0.8f)).Get()));
}

TEST(VectorMoveTowards, StopsExactlyAtTheTargetAndMovesAwayWithANegativeDelta)
{
    const Vector3 current(0, 0, 0), target(0.1f, 0.2f, 0.3f);
    EXPECT_TRUE(Vector3::MoveTowards(current, target, 10).Equals(Box(target).Get()));
    EXPECT_TRUE(Vector3::MoveTowards(target, target, 0).Equals(Box(target).Get()));
    const Vector3 away = Vector3::MoveTowards(Vector3(0, 0, 0), Vector3(0, 0, 10), -2);
    EXPECT_TRUE(away.Equals(Box(Vector3(0, 0, -2)).Get()));
    EXPECT_TRUE(Vector3::MoveTowards(Vector3(0, 0, 0), Vector3(0, 0, 10), 2).Equals(Box(Vector3(0, 0, 2)).Get()));
}

TEST(VectorArithmetic, ScalesMeasuresAndConverts)
{
    Vector3 v(1, 2, 3);
    v.Scale(Vector3(2, 3, 4));
    EXPECT_TRUE(v.Equals(Box(Vector3(2, 6, 12)).Get()));
    EXPECT_EQ(5.0f, Vector3::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)));
    EXPECT_EQ(5.0f, Vector2(3, 4).magnitude());
    EXPECT_TRUE(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 4, 3)).Equals(Box(Vector3(1, 4, 3)).Get()));
    EXPECT_TRUE(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 4, 3)).Equals(Box(Vector3(2, 5, 3)).Get()));
    const Vector3 widened = Vector2(1, 2);
    EXPECT_TRUE(widened.Equals(Box(Vector3(1, 2, 0)).Get()));
    const Vector2 narrowed = Vector3(1, 2, 3);
    EXPECT_TRUE(narrowed.Equals(Box(Vector2(1, 2)).Get()));
    EXPECT_TRUE(Vector4(Vector2(1, 2)).Equals(Box(Vector4(1, 2, 0, 0)).Get()));
}

TEST(VectorText, PrintsEachComponentWithOneDecimal)
{
    EXPECT_EQ("(1.0, 2.0, 3.0)", Text(Vector3(1, 2, 3).ToString()));
    EXPECT_EQ("(0.1, -2.5)", Text(Vector2(0.05f, -2.45f).ToString()));
    EXPECT_EQ("(1.0, 2.0, 3.0, 4.0)", Text(Vector4(1, 2, 3, 4).ToString()));
    EXPECT_EQ("(1.000, 2.500, 0.333)", Text(Vector3(1, 2.5f, 1 / 3.0f).ToString(ostrac::String::Create("F3").Get())));
}

TEST(VectorHashCodes, MixTheFloatBitPatternsWithSignedShifts)
{
    // 1.0f is 0x3F800000; -1.0f is 0xBF800000, whose right shift keeps the sign.
    constexpr int32_t kOne = 0x3F800000;
    constexpr int32_t kMinusOne = static_cast<int32_t>(0xBF800000u);
    EXPECT_EQ(kOne ^ (kOne << 2), Vector2(1, 1).GetHashCode());
    EXPECT_EQ(0 ^ (0 << 2) ^ (kMinusOne >> 2), Vector3(0, 0, -1).GetHashCode());
    EXPECT_EQ(kMinusOne >> 1, Vector4(0, 0, 0, -1).GetHashCode());
}
}  // namespace
