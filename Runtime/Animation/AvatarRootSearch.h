// Where an avatar's skeleton sits below an animator: the transform under
// which most skeleton nodes find a transform of their path (with a transform
// hierarchy), or most direct children carry a skeleton node's name (without
// one, where only the exposed transforms are left under the animator).
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/OffsetPtr.h"

class Transform;
namespace kinetra
{
struct Skeleton;
}  // namespace kinetra

// The best scoring of `start` and its descendants, the earliest on ties;
// null when none matches a single node. Nodes whose parent does not come
// before them match nothing.
Transform* FindAvatarRootTransform(const kinetra::Skeleton& skeleton, const OffsetPtrArray<uint32_t>& nodeNameIDs,
                                   Transform& start, bool hasTransformHierarchy);
