// Rectangles rounded to whole pixels: near edges half up, far edges never
// below 0, and values no integer holds kept out of the conversion.
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Camera/ScreenRects.h"

namespace
{
TEST(RoundRectToRectInt, RoundsNearEdgesHalfUpAndHoldsFarEdgesAtZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const int32_t limit = static_cast<int32_t>(kMaxPixelCoordinate);
    struct Case
    {
        const char* what;
        Rectf rect;
        RectInt expected;
    };
    // From x = -2.5 the near edge rounds to -2, while the far edge at -1.5 is held at 0, which
    // leaves a width of 2. In the last case the far edge is also minus infinity and held at 0, so
    // the width is the whole limit.
    const Case cases[] = {
        {"half a pixel left and below the origin", {-0.5f, -0.5f, 1.0f, 1.0f}, {0, 0, 1, 1}},
        {"a far edge left of the origin counts from 0", {-2.5f, 0.0f, 1.0f, 1.0f}, {-2, 0, 2, 1}},
        {"just past half a pixel rounds down", {-0.6f, 10.5f, 2.0f, 1.0f}, {-1, 11, 2, 1}},
        {"both edges round half up", {10.5f, 3.4f, 9.8f, 2.2f}, {11, 3, 9, 3}},
        {"NaN reads as 0", {nan, nan, nan, nan}, {0, 0, 0, 0}},
        {"beyond the limit is the limit", {-infinity, 1e30f, 0.0f, 0.0f}, {-limit, limit, limit, 0}},
    };
    for (const Case& c : cases)
    {
        const RectInt pixels = RoundRectToRectInt(c.rect);
        EXPECT_EQ(c.expected.x, pixels.x) << c.what;
        EXPECT_EQ(c.expected.y, pixels.y) << c.what;
        EXPECT_EQ(c.expected.width, pixels.width) << c.what;
        EXPECT_EQ(c.expected.height, pixels.height) << c.what;
    }
}
}  // namespace
