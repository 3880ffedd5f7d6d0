// The quaternion's managed half: the dot-product ==, the Hamilton product,
// rotating points, hash codes and the text.
#include <gtest/gtest.h>

#include <cmath>

#include "Managed/Engine/Quaternion.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"

namespace
{
using MoxelEngine::Quaternion;
using MoxelEngine::Vector3;
using valuetests::Box;
using valuetests::Text;

// Compares, multiplies, hashes and prints Quaternion values. Its == tests the dot product against
// a threshold, while Equals compares the components, so the two can disagree. The product is
// checked through the points it turns, and the hash against the raw bits of 1.0f.
TEST(QuaternionEquality, NeedsADotProductAboveTheThreshold)
{
    const Quaternion q(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(q == Quaternion(-0.5f, -0.5f, -0.5f, -0.5f));  // the same rotation, dot -1
    EXPECT_TRUE(q != Quaternion(-0.5f, -0.5f, -0.5f, -0.5f));

    // The dot product of identity with (0, 0, 0, w) is w itself, which allows testing the limit
    // directly: the threshold is not enough, and the next float above it is.
    const float threshold = 0.999999f;
    EXPECT_FALSE(Quaternion::identity() == Quaternion(0, 0, 0, threshold));
    EXPECT_TRUE(Quaternion::identity() != Quaternion(0, 0, 0, threshold));
    EXPECT_TRUE(Quaternion::identity() == Quaternion(0, 0, 0, std::nextafter(threshold, 2.0f)));
    EXPECT_FALSE(q.Equals(Box(Quaternion(-0.5f, -0.5f, -0.5f, -0.5f)).Get()));
    EXPECT_TRUE(q.Equals(Box(q).Get()));
}

TEST(QuaternionProduct, ComposesRotationsAndRotatesPoints)
{
    const float h = std::sqrt(0.5f);
    // A quarter turn uses half its angle, and the sine and cosine of 45 degrees are both the
    // square root of 0.5. It takes +z to +x, and applied twice it takes +z to -z.
    const Quaternion quarterAboutY(0, h, 0, h);
    const Vector3 turned = quarterAboutY * Vector3(0, 0, 1);
    EXPECT_TRUE(turned == Vector3(1, 0, 0)) << Text(turned.ToString());
    const Quaternion half = quarterAboutY * quarterAboutY;
    EXPECT_TRUE((half * Vector3(0, 0, 1)) == Vector3(0, 0, -1));
    EXPECT_TRUE((Quaternion::identity() * quarterAboutY).Equals(Box(quarterAboutY).Get()));
    // A quaternion that is not a unit quaternion is used as given.
    EXPECT_TRUE((Quaternion(0, 0, 0, 2) * Vector3(1, 0, 0)).Equals(Box(Vector3(1, 0, 0)).Get()));
    // This is a half turn about z: the x factor is 1 - 2 * 1 * 1 = -1.
    EXPECT_TRUE((Quaternion(0, 0, 1, 0) * Vector3(1, 0, 0)).Equals(Box(Vector3(-1, 0, 0)).Get()));
}

TEST(QuaternionHashAndText, MixAllFourComponentsAndPrintOneDecimal)
{
    // The bits of 1.0f as an integer. Identity has only w set, which enters the hash shifted right
    // by one; in the second case x enters unshifted and y shifted left by two.
    const int32_t one = 0x3F800000;
    EXPECT_EQ(one >> 1, Quaternion::identity().GetHashCode());
    EXPECT_EQ(one ^ (one << 2), Quaternion(1, 1, 0, 0).GetHashCode());
    EXPECT_EQ("(0.0, 0.0, 0.0, 1.0)", Text(Quaternion::identity().ToString()));
}
}  // namespace
