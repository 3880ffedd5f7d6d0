// The outline's path list: the square a new one holds, growing from empty
// at index 0, the out-of-range error and a path set from its own points.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Geometry/Polygon2D.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Drives Polygon2D through its public calls: a test shapes the path list with SetPathCount or
// SetPath, then compares the points that the Points helper copies out with a list it expects. A
// refused index is recognised by the log text held here, so a LogCapture has to be alive before
// the SetPath call it watches.
constexpr const char* kOutOfBounds = "Failed setting path. Index is out of bounds.";

// Returns a copy, so a list taken before SetPath still holds the old points when it is compared
// afterwards.
std::vector<Vector2f> Points(const Polygon2D& polygon, int index)
{
    const Polygon2D::Path& path = polygon.GetPath(index);
    return std::vector<Vector2f>(path.begin(), path.end());
}

TEST(Polygon2D, ANewOutlineIsTheUnitSquare)
{
    const Polygon2D polygon;
    ASSERT_EQ(1, polygon.GetPathCount());
    EXPECT_EQ((std::vector<Vector2f>{Vector2f(-1, -1), Vector2f(-1, 1), Vector2f(1, 1), Vector2f(1, -1)}),
              Points(polygon, 0));
}

TEST(Polygon2D, IndexZeroOfAnEmptiedListMakesTheFirstPath)
{
    Polygon2D polygon;
    polygon.SetPathCount(0);
    ASSERT_EQ(0, polygon.GetPathCount());
    const Vector2f triangle[] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)};
    LogCapture log;
    polygon.SetPath(0, triangle, 3);
    EXPECT_EQ(0u, log.Count(kOutOfBounds));
    ASSERT_EQ(1, polygon.GetPathCount());
    EXPECT_EQ((std::vector<Vector2f>(triangle, triangle + 3)), Points(polygon, 0));
}

TEST(Polygon2D, AnIndexOutsideThePathsIsLoggedAndChangesNothing)
{
    Polygon2D polygon;
    polygon.SetPathCount(2);
    const std::vector<Vector2f> square = Points(polygon, 0);
    const Vector2f point[] = {Vector2f(5, 5)};
    // With two paths, 2 is the first index past the end; -1 and 7 lie below and well beyond the
    // range.
    for (const int index : {2, -1, 7})
    {
        SCOPED_TRACE(index);
        LogCapture log;
        polygon.SetPath(index, point, 1);
        EXPECT_EQ(1u, log.Count(kOutOfBounds));
        ASSERT_EQ(2, polygon.GetPathCount());
        EXPECT_EQ(square, Points(polygon, 0));
        EXPECT_TRUE(polygon.GetPath(1).empty()) << "grown paths start empty";
    }
}

TEST(Polygon2D, APathSetFromItsOwnPointsKeepsThem)
{
    Polygon2D polygon;
    const std::vector<Vector2f> square = Points(polygon, 0);
    const Polygon2D::Path& path = polygon.GetPath(0);
    // The source pointer is the polygon's own storage, so a SetPath that emptied the path before
    // reading would lose the points.
    polygon.SetPath(0, path.data(), static_cast<int>(path.size()));
    EXPECT_EQ(square, Points(polygon, 0));
    // Its own first half is a copy like any other.
    polygon.SetPath(0, path.data(), 2);
    EXPECT_EQ((std::vector<Vector2f>(square.begin(), square.begin() + 2)), Points(polygon, 0));
}
}  // namespace
