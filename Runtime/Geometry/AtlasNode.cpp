// Placing rectangles by splitting leaves of the atlas tree.
#include "Runtime/Geometry/AtlasNode.h"

#include <cmath>

namespace
{
// Float sizes that miss a fit by rounding error still fit.
constexpr float kFitTolerance = 0.5f;
constexpr int kBlockSide = 4;

// Rounds a start up to a multiple of the block side by integer division: 13 becomes 16, while 12
// stays 12. Without alignment the value passes through unchanged.
float AlignedStart(bool alignToBlocks, int value)
{
    if (!alignToBlocks)
        return static_cast<float>(value);
    return static_cast<float>((value + kBlockSide - 1) / kBlockSide * kBlockSide);
}
}  // namespace

// Dropping the two children frees the whole subtree, so node pointers that earlier inserts
// returned from below this node dangle afterwards.
void AtlasNode::Reset()
{
    left.reset();
    right.reset();
    used = false;
}

AtlasNode* AtlasNode::Insert(bool alignToBlocks, float rectWidth, float rectHeight, float padding)
{
    AtlasNode* node = this;
    for (;;)
    {
        if (node->left != nullptr)
        {
            // Only the left side recurses. When it has no room the loop steps to the right child,
            // so a long chain of right children uses no stack.
            if (AtlasNode* placed = node->left->Insert(alignToBlocks, rectWidth, rectHeight, padding))
                return placed;
            node = node->right.get();
            continue;
        }
        if (node->used)
            return nullptr;
        if (node->width - padding + kFitTolerance < rectWidth || node->height - padding + kFitTolerance < rectHeight)
            return nullptr;
        const float spareWidth = node->width - rectWidth;
        const float spareHeight = node->height - rectHeight;
        if ((spareWidth <= 2.0f * padding && spareHeight <= 2.0f * padding) ||
            (alignToBlocks && spareWidth < kBlockSide && spareHeight < kBlockSide))
        {
            node->used = true;
            return node;
        }
        // The cut crosses the axis with more room, and the loop then goes on in the left child.
        // With padding 2, a 10x20 rectangle in an unaligned 64x64 leaf cuts off a 12x64 strip,
        // then a 12x22 leaf, which is taken.
        if (spareWidth > spareHeight)
        {
            const float start = AlignedStart(alignToBlocks, static_cast<int>(rectWidth + padding));
            node->left = std::make_unique<AtlasNode>(node->x, node->y, rectWidth + padding, node->height);
            node->right = std::make_unique<AtlasNode>(node->x + start, node->y, node->width - start, node->height);
        }
        else
        {
            const float start = AlignedStart(alignToBlocks, static_cast<int>(rectHeight + padding));
            node->left = std::make_unique<AtlasNode>(node->x, node->y, node->width, rectHeight + padding);
            node->right = std::make_unique<AtlasNode>(node->x, node->y + start, node->width, node->height - start);
        }
    }
}
