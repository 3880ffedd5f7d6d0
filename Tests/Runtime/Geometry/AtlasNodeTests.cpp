// The atlas tree: leaves split around what they hold, padding and the
// 4-pixel alignment of block copies, and refusals.
#include <gtest/gtest.h>

#include "Runtime/Geometry/AtlasNode.h"

namespace
{
// The first rectangle takes the left half of the 128 × 64 root and the second starts at x = 64,
// which leaves no room even for a single pixel.
TEST(AtlasNode, RectanglesFillTheTreeLargestFirst)
{
    AtlasNode root(0, 0, 128, 64);
    AtlasNode* first = root.Insert(false, 64, 64, 0);
    AtlasNode* second = root.Insert(false, 64, 64, 0);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(0.0f, first->x);
    EXPECT_EQ(64.0f, second->x);
    EXPECT_TRUE(first->used);
    EXPECT_EQ(nullptr, root.Insert(false, 1, 1, 0)) << "full";
    // Drops the whole tree below the root, so a rectangle as large as the root fits again.
    root.Reset();
    EXPECT_EQ(nullptr, root.left);
    EXPECT_FALSE(root.used);
    EXPECT_NE(nullptr, root.Insert(false, 128, 64, 0));
}

TEST(AtlasNode, TooLargeRectanglesAreRefusedWithinHalfAPixel)
{
    struct Case
    {
        float width;
        float padding;
        bool fits;
    };
    // The limit for a 64-wide root is 64.5, padding included: 64.4 passes and 64.6 doesn't, 62 + 2
    // = 64 passes and 63 + 2 = 65 doesn't.
    const Case cases[] = {{64.4f, 0, true}, {64.6f, 0, false}, {62, 2, true}, {63, 2, false}};
    for (const Case& test : cases)
    {
        AtlasNode root(0, 0, 64, 64);
        EXPECT_EQ(test.fits, root.Insert(false, test.width, 10, test.padding) != nullptr) << test.width;
    }
}

TEST(AtlasNode, AlignmentMovesTheNeighbourToABlockBoundary)
{
    AtlasNode plain(0, 0, 64, 16);
    AtlasNode* placed = plain.Insert(false, 10, 16, 0);
    ASSERT_NE(nullptr, placed);
    EXPECT_EQ(10.0f, plain.right->x);

    AtlasNode aligned(0, 0, 64, 16);
    placed = aligned.Insert(true, 10, 16, 0);
    ASSERT_NE(nullptr, placed);
    EXPECT_EQ(10.0f, aligned.left->width) << "the leaf is as wide as the rectangle";
    // The width of 10 is rounded up to the next multiple of 4, so the neighbour starts at 12 and
    // keeps 64 - 12 = 52. The two pixels between them belong to neither leaf.
    EXPECT_EQ(12.0f, aligned.right->x);
    EXPECT_EQ(52.0f, aligned.right->width);
    // Less than a block to spare: the whole leaf is taken.
    AtlasNode small(0, 0, 13, 15);
    // 13 - 10 and 15 - 12 both leave 3 pixels, so the root itself is returned without a split.
    EXPECT_EQ(&small, small.Insert(true, 10, 12, 0));
}

TEST(AtlasNode, PaddingStaysFreeBesideEachRectangle)
{
    AtlasNode root(0, 0, 64, 64);
    AtlasNode* first = root.Insert(false, 30, 30, 2);
    AtlasNode* second = root.Insert(false, 30, 30, 2);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // 30 pixels plus 2 of padding put the second rectangle at 32 or further right.
    EXPECT_GE(second->x, first->x + 32.0f);
}
}  // namespace
