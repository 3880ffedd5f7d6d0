// The particle collision cell cache: the cell and face rules, the key, and
// insert and find per cell and face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "Runtime/Numerics/CollisionCellCache.h"
#include "Runtime/Support/MurmurHash.h"

namespace
{
TEST(CollisionCellCache, CellsAreFloorsWithFourTimesTallerCells)
{
    // Floor, not truncation: −0.1 falls in cell −1, where truncation would merge the cells on both
    // sides of zero. The y size is four times cellSize, so at size 2 a y of −0.5 gives floor(−0.5
    // / 8) = −1, while a z of 5 gives floor(5 / 2) = 2.
    const struct
    {
        Vector3f position;
        float cellSize;
        int32_t x, y, z;
    } cases[] = {
        {{0.9f, 3.9f, 0.9f}, 1.0f, 0, 0, 0},
        {{0.1f, 0.1f, 0.1f}, 1.0f, 0, 0, 0},
        {{1.0f, 0.0f, 0.0f}, 1.0f, 1, 0, 0},
        {{-0.1f, 0.0f, 0.0f}, 1.0f, -1, 0, 0},
        {{0.0f, 4.0f, -4.0f}, 1.0f, 0, 1, -4},
        {{0.0f, -0.5f, 5.0f}, 2.0f, 0, -1, 2},
    };
    for (const auto& c : cases)
    {
        const CollisionCellCoordinates cell = CollisionCellCache::GetCell(c.position, c.cellSize);
        EXPECT_EQ(c.x, cell.x) << c.position.x;
        EXPECT_EQ(c.y, cell.y) << c.position.y;
        EXPECT_EQ(c.z, cell.z) << c.position.z;
    }
}

TEST(CollisionCellCache, CoordinatesOutsideTheIntegerRangeAreClamped)
{
    const float huge = 1e20f;
    // Converting a float outside the integer's range, or a NaN, is undefined in C++, so the limits
    // must be applied before the cast. Even divided by four, the y value is far below INT32_MIN.
    const CollisionCellCoordinates cell =
        CollisionCellCache::GetCell(Vector3f(huge, -huge, std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_EQ(INT32_MAX, cell.x);
    EXPECT_EQ(INT32_MIN, cell.y);
    EXPECT_EQ(0, cell.z);
}

TEST(CollisionCellCache, FacesTakeTheLargestAxisWithXThenYWinningTies)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Faces run +x, −x, +y, −y, +z, −z from 0 to 5, and a component that is not above zero takes
    // the negative face. The zero vector is a three-way tie won by x, hence 1. A NaN x loses its
    // comparisons, then y wins the 0 to 0 tie with z, hence 3.
    const struct
    {
        Vector3f direction;
        int face;
    } cases[] = {
        {{1, 1, 0}, 0},  {{2, -1, 0}, 0},  {{-2, 1, 2}, 1}, {{0, 1, 1}, 2}, {{0, -1, 1}, 3},
        {{0, 0, -3}, 5}, {{0, 0, 3}, 4},   {{0, 0, 0}, 1},  {{nan, 0, 0}, 3}, {{0.5f, 0, -0.7f}, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.face, CollisionCellCache::GetFace(c.direction))
            << c.direction.x << " " << c.direction.y << " " << c.direction.z;
}

TEST(CollisionCellCache, KeyIsTheCellHashXorTheFace)
{
    // The cell of (−0.5, 0.5, 2.5) at size 1, hashed as 12 bytes in x, y, z order. Direction −y is
    // face 3. The XOR touches only the lowest three bits, so the six faces of one cell get six
    // different keys.
    const int32_t words[3] = {-1, 0, 2};
    const uint64_t hash = MurmurHash64A(words, sizeof(words), 0xdeadbeef186726feull);
    EXPECT_EQ(hash ^ 3u, CollisionCellCache::GetKey(Vector3f(-0.5f, 0.5f, 2.5f), Vector3f(0, -1, 0), 1.0f));
}

TEST(CollisionCellCache, SecondInsertReplacesAndOtherFacesFindNothing)
{
    CollisionCellCache cache;
    const Vector3f position(0.2f, 0.2f, 0.2f);
    const Vector3f up(0, 1, 0);
    EXPECT_TRUE(cache.Insert(position, up, {{0, 1, 0}, 1.0f}, 10, 11, 1.0f));
    // Another position and a direction five times as long, but the same cell (0, 0, 0) and face 2,
    // hence the same key. The entry is replaced, and the count stays at 1.
    EXPECT_TRUE(cache.Insert(Vector3f(0.9f, 3.9f, 0.9f), up * 5.0f, {{1, 0, 0}, 2.0f}, 20, 21, 1.0f));
    EXPECT_EQ(1u, cache.GetEntryCount());

    // The 9s match no stored value, so a hit has to write every output. They are set again below
    // to show that a miss leaves the outputs alone.
    CollisionCellPlane plane{{9, 9, 9}, 9};
    int32_t first = 9, second = 9;
    ASSERT_TRUE(cache.Find(position, up, plane, first, second, 1.0f));
    EXPECT_EQ(1.0f, plane.normal.x);
    EXPECT_EQ(2.0f, plane.distance);
    EXPECT_EQ(20, first);
    EXPECT_EQ(21, second);

    plane = {{9, 9, 9}, 9};
    first = second = 9;
    // The first miss differs only in the face, the second only in the cell, since x = 1.2 falls in
    // cell 1.
    EXPECT_FALSE(cache.Find(position, Vector3f(0, -1, 0), plane, first, second, 1.0f));
    EXPECT_FALSE(cache.Find(Vector3f(1.2f, 0.2f, 0.2f), up, plane, first, second, 1.0f));
    EXPECT_EQ(9.0f, plane.distance);
    EXPECT_EQ(9, first);
    EXPECT_EQ(9, second);
}
}  // namespace
