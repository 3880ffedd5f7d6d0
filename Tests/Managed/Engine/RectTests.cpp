// Rectangles: half-open containment, the edge setters that keep the
// opposite edge, exact ==, the hash order and the text.
#include <gtest/gtest.h>

#include <limits>

#include "Managed/Engine/Rect.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"

namespace
{
using MoxelEngine::Rect;
using MoxelEngine::Vector3;
using valuetests::Box;
using valuetests::Text;

// Exercises Rect as a position with a size: containment, the edge setters, equality, hash and
// text. Edges are derived from position and size, so setting a minimum moves the position and
// adjusts the size, while setting a maximum changes the size only.
TEST(RectContains, IncludesTheLeftAndTopEdgesOnly)
{
    const Rect rect(0, 0, 10, 10);
    struct Case
    {
        Vector3 point;
        bool inside;
    };
    // The first point has a z of 5 and still lies inside, because only x and y are tested.
    const Case kCases[] = {
        {{0, 0, 5}, true}, {{9.99f, 5, 0}, true}, {{10, 5, 0}, false}, {{5, 10, 0}, false}, {{-0.01f, 5, 0}, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(Text(c.point.ToString()));
        EXPECT_EQ(c.inside, rect.Contains(c.point));
    }
}

TEST(RectEdges, MinimumSettersKeepTheFarEdgeAndMaximumSettersTheSize)
{
    // The steps build on each other. The right edge is at 2 + 10 = 12, so moving xMin to 5 leaves
    // a width of 7, and xMax at 20 then makes it 15. The lower edge stays at 3 + 4 = 7 when yMin
    // becomes 5, and yMax at 1 gives 1 - 5 = -4.
    Rect rect(2, 3, 10, 4);
    rect.set_xMin(5);
    EXPECT_TRUE(rect.Equals(Box(Rect(5, 3, 7, 4)).Get()));
    rect.set_xMax(20);
    EXPECT_EQ(15.0f, rect.width());
    rect.set_yMin(5);
    EXPECT_EQ(2.0f, rect.height());
    EXPECT_EQ(7.0f, rect.yMax());
    rect.set_yMax(1);
    EXPECT_EQ(-4.0f, rect.height());  // negative sizes are kept
    EXPECT_EQ(12.5f, Rect(5, 0, 15, 2).center().x);
}

TEST(RectEquality, IsExactAndNaNNeverEqual)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Rect(1, 2, 3, 4) == Rect(1, 2, 3, 4));
    EXPECT_TRUE(Rect(1, 2, 3, 4) != Rect(1, 2, 3, 4.000001f));
    EXPECT_FALSE(Rect(nan, 2, 3, 4) == Rect(nan, 2, 3, 4));
    // Equals treats NaN as equal to NaN, unlike ==.
    EXPECT_TRUE(Rect(nan, 2, 3, 4).Equals(Box(Rect(nan, 2, 3, 4)).Get()));
}

TEST(RectHashAndText, MixXWidthYHeightAndPrintTwoDecimals)
{
    const Rect rect(1, -1, 2, 0.5f);
    // The raw float bits of 1, -1, 2 and 0.5. They all differ, and width is mixed in before y, so
    // hashing in the order of the constructor would give another result.
    const int32_t x = 0x3F800000, y = static_cast<int32_t>(0xBF800000u), width = 0x40000000, height = 0x3F000000;
    EXPECT_EQ(x ^ (width << 2) ^ (y >> 2) ^ (height >> 1), rect.GetHashCode());
    EXPECT_EQ("(x:1.00, y:-1.00, width:2.00, height:0.50)", Text(rect.ToString()));
}
}  // namespace
