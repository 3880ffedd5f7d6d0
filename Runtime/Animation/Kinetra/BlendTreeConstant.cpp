// The blended clip count of a tree and the checks of its stored indices.
#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/StringFormat.h"

namespace kinetra
{
// Works out how many clips a blend tree can have active at once, and checks a stored tree before
// its indices are used. CheckBlendTree walks the nodes forwards, requires each child index to be
// larger than its parent's and hands each node to CheckNodeData; the first fault found ends the
// walk, and the text is empty for a tree that passes. GetMaxBlendedClipCount dereferences nodes
// and indexes by child without tests of its own, so it has to run after that check has passed.
uint32_t GetMaxBlendedClipCount(const BlendTreeConstant& tree)
{
    const uint32_t nodeCount = tree.m_NodeArray.size();
    if (nodeCount == 0)
        return 0;
    // Children come after their parent, so a pass from the last node up has
    // every child's count before its parent needs it.
    std::vector<uint32_t> counts(nodeCount, 0);
    for (uint32_t n = nodeCount; n-- > 0;)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        const uint32_t own = node.IsLeaf() ? 1 : 0;
        uint32_t result = own;
        uint32_t previous = 0;
        for (uint32_t child : node.m_ChildIndices)
        {
            // Neighbours are adjacent entries of m_ChildIndices, so the best pair wins: child
            // counts 1, 3 and 2 give 1, then 1 + 3 = 4, then 3 + 2 = 5. The other types add them
            // up to 6.
            if (node.m_BlendType == kBlend1D)
                result = std::max(result, previous + counts[child]);
            else
                result += counts[child];
            previous = counts[child];
        }
        counts[n] = result;
    }
    return counts[0];
}

namespace
{
// Empty when the node's data has one entry per child where its type reads it.
std::string CheckNodeData(const BlendTreeNodeConstant& node)
{
    // Held in 64 bits so that children * children below cannot wrap.
    const uint64_t children = node.m_ChildIndices.size();
    if (children == 0)
        return std::string();
    switch (node.m_BlendType)
    {
        case kBlend1D: {
            const Blend1dDataConstant* data = node.m_Blend1dData.Get();
            if (data == nullptr || data->m_ChildThresholdArray.size() != children)
                return "its thresholds are not one per child";
            return std::string();
        }
        case kBlendSimpleDirectional2D:
        case kBlendFreeformDirectional2D:
        case kBlendFreeformCartesian2D: {
            const Blend2dDataConstant* data = node.m_Blend2dData.Get();
            if (data == nullptr || data->m_ChildPositionArray.size() != children ||
                data->m_ChildMagnitudeArray.size() != children)
                return "its positions are not one per child";
            // ComputeSimpleDirectionalWeights does not read the pair arrays, so only the two
            // freeform types need them; three children need nine entries, the diagonal included.
            if (node.m_BlendType != kBlendSimpleDirectional2D &&
                (data->m_ChildPairVectorArray.size() != children * children ||
                 data->m_ChildPairAvgMagInvArray.size() != children * children))
                return "its pair arrays are not one per pair of children";
            // The number of lists is left open because the weight functions test it themselves;
            // the indices inside are not tested there and would reach past the positions and pair
            // arrays.
            const uint32_t lists = data->m_ChildNeighborListArray.size();
            for (uint32_t i = 0; i < lists; ++i)
            {
                const OffsetPtrArray<uint32_t>& neighbours = data->m_ChildNeighborListArray[i].m_NeighborArray;
                if (std::any_of(neighbours.begin(), neighbours.end(), [&](uint32_t n) { return n >= children; }))
                    return "a neighbour list names no child";
            }
            return std::string();
        }
        case kBlendDirect: {
            const BlendDirectDataConstant* data = node.m_BlendDirectData.Get();
            if (data == nullptr || data->m_ChildBlendEventIDArray.size() != children)
                return "its weight parameters are not one per child";
            return std::string();
        }
        default:
            return FormatString("its blend type %u is unknown", node.m_BlendType);
    }
}
}  // namespace

std::string CheckBlendTree(const BlendTreeConstant& tree)
{
    const uint32_t nodeCount = tree.m_NodeArray.size();
    for (uint32_t n = 0; n < nodeCount; ++n)
    {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[n].Get();
        if (node == nullptr)
            return FormatString("node %u is missing", n);
        for (uint32_t child : node->m_ChildIndices)
        {
            // Requiring a larger index rules out cycles and self references, and lets a single
            // pass over the array replace recursion.
            if (child <= n || child >= nodeCount)
                return FormatString("node %u has child %u, which is not after it in the tree", n, child);
        }
        const std::string fault = CheckNodeData(*node);
        if (!fault.empty())
            return FormatString("node %u: %s", n, fault.c_str());
    }
    return std::string();
}
}  // namespace kinetra
