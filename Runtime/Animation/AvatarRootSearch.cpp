// Scoring the candidates for an avatar's root in hierarchy order.
#include "Runtime/Animation/AvatarRootSearch.h"

#include <algorithm>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/Kinetra/BuiltinNames.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
const char* TransformName(const Transform& transform)
{
    const Moxel::GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : "";
}

void CollectDepthFirst(Transform& transform, std::vector<Transform*>& out)
{
    out.push_back(&transform);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectDepthFirst(*transform.GetChild(i), out);
}

// The nodes below `node` that find their path under `transform`, whose path
// hash is `pathHash` (ignored for the candidate root itself). Children are
// tried from the position of the next unmatched one, so that a hierarchy in
// skeleton order matches each node at the first try.
int32_t CountMatchesBelow(const kinetra::Skeleton& skeleton, uint32_t nodeCount, uint32_t node,
                          const Transform& transform, uint32_t pathHash, bool isCandidate)
{
    const int childCount = transform.GetChildrenCount();
    int32_t matched = 0;
    int childrenMatched = 0;
    for (uint32_t below = node + 1; below < nodeCount && childCount > 0; ++below)
    {
        if (skeleton.m_Node[below].m_ParentId != static_cast<int32_t>(node))
            continue;
        for (int tried = 0; tried < childCount; ++tried)
        {
            const Transform& child = *transform.GetChild((childrenMatched + tried) % childCount);
            const uint32_t childHash = AppendPathHash(pathHash, isCandidate, TransformName(child));
            if (childHash != skeleton.m_ID[below])
                continue;
            matched += 1 + CountMatchesBelow(skeleton, nodeCount, below, child, childHash, false);
            ++childrenMatched;
            break;
        }
    }
    return matched;
}

int32_t CountNamedChildren(const OffsetPtrArray<uint32_t>& nodeNameIDs, const Transform& transform)
{
    int32_t matched = 0;
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        const uint32_t nameID = kinetra::NameID(TransformName(*transform.GetChild(i)));
        matched += static_cast<int32_t>(std::count(nodeNameIDs.begin(), nodeNameIDs.end(), nameID));
    }
    return matched;
}
}  // namespace

Transform* FindAvatarRootTransform(const kinetra::Skeleton& skeleton, const OffsetPtrArray<uint32_t>& nodeNameIDs,
                                   Transform& start, bool hasTransformHierarchy)
{
    std::vector<Transform*> candidates;
    CollectDepthFirst(start, candidates);
    // A skeleton read with differing counts is refused before use; the
    // search still reads only nodes that have both a parent and an ID.
    const uint32_t nodeCount = std::min(skeleton.m_Node.size(), skeleton.m_ID.size());
    Transform* best = nullptr;
    int32_t bestScore = 0;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        if (static_cast<size_t>(bestScore) >= candidates.size() - i)
            break;
        const int32_t score = hasTransformHierarchy
                                  ? CountMatchesBelow(skeleton, nodeCount, 0, *candidates[i], kRootPathHash, true)
                                  : CountNamedChildren(nodeNameIDs, *candidates[i]);
        if (score > bestScore)
        {
            best = candidates[i];
            bestScore = score;
        }
    }
    return best;
}
