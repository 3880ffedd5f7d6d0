// Skeleton and pose construction, copies, global poses and the index maps
// between two skeletons matched by node ID.
#include "Runtime/Animation/Kinetra/Skeleton.h"

#include <algorithm>

#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Numerics/Quaternion.h"

namespace kinetra
{
// The record comes first and then its three arrays, all from the same allocator, so a refusal at
// any step gives null for the whole skeleton. A count of 0 is no refusal: Resize accepts it and
// leaves that array with null data.
Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator)
{
    Skeleton* skeleton = NewInArena<Skeleton>(allocator);
    if (skeleton == nullptr)
        return nullptr;
    if (!skeleton->m_Node.Resize(allocator, nodeCount) || !skeleton->m_ID.Resize(allocator, nodeCount) ||
        !skeleton->m_AxesArray.Resize(allocator, axesCount))
        return nullptr;
    return skeleton;
}

void CopySkeleton(const Skeleton& source, Skeleton& destination)
{
    MOXEL_ASSERT(destination.m_Node.size() >= source.m_Node.size() && destination.m_ID.size() >= source.m_ID.size() &&
                 destination.m_AxesArray.size() >= source.m_AxesArray.size());
    // The elements are copied, not the OffsetPtrArray records: an OffsetPtr holds a distance from
    // its own address, so the same offset in another skeleton would lead elsewhere.
    std::copy(source.m_Node.begin(), source.m_Node.end(), destination.m_Node.begin());
    std::copy(source.m_ID.begin(), source.m_ID.end(), destination.m_ID.begin());
    std::copy(source.m_AxesArray.begin(), source.m_AxesArray.end(), destination.m_AxesArray.begin());
    // The counts shrink to the source's once the elements are in place. A destination made for 10
    // nodes that takes 6 reports 6 from then on, and a later copy of 8 nodes into it fails the
    // assertion above.
    destination.m_Node.count = source.m_Node.size();
    destination.m_ID.count = source.m_ID.size();
    destination.m_AxesArray.count = source.m_AxesArray.size();
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPose* pose = NewInArena<SkeletonPose>(allocator);
    if (pose == nullptr || !pose->m_X.Resize(allocator, skeleton.m_Node.size()))
        return nullptr;
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    // The transforms go before the pose, because their address is read from the pose record
    // itself.
    DeallocateIfAny(allocator, pose->m_X.begin());
    allocator.Deallocate(pose);
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    // The destination keeps its own count: with 5 source and 3 destination transforms, 3 are
    // copied; with 3 and 5, the last two of the destination stay as they were.
    const uint32_t count = std::min(source.m_X.size(), destination.m_X.size());
    std::copy(source.m_X.begin(), source.m_X.begin() + count, destination.m_X.begin());
}

namespace
{
// Scale is multiplied per component and does not pass through the rotation. With a parent at x =
// 1, scale 2 and no rotation, a local translation of x = 3 lands at 1 + 2 * 3 = 7.
math::xform ComposeSkeletonTransforms(const math::xform& parent, const math::xform& local)
{
    const Quaternionf parentRotation(parent.q.x, parent.q.y, parent.q.z, parent.q.w);
    const Vector3f scaled(parent.s.x * local.t.x, parent.s.y * local.t.y, parent.s.z * local.t.z);
    const Vector3f moved = RotateVectorByQuat(parentRotation, scaled);
    const Quaternionf rotation = parentRotation * Quaternionf(local.q.x, local.q.y, local.q.z, local.q.w);
    math::xform global;
    global.t = {parent.t.x + moved.x, parent.t.y + moved.y, parent.t.z + moved.z, 0.0f};
    global.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    global.s = {parent.s.x * local.s.x, parent.s.y * local.s.y, parent.s.z * local.s.z, 1.0f};
    return global;
}
}  // namespace

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    const uint32_t count = skeleton.m_Node.size();
    MOXEL_ASSERT_MSG(local.m_X.size() >= count && global.m_X.size() >= count, "a pose is smaller than its skeleton");
    if (count == 0)
        return;
    global.m_X[0] = local.m_X[0];
    // Ascending order is what makes one pass enough: a parent's global transform is already
    // written when its child reads it. It also lets both poses be one, since each local entry is
    // read before it is overwritten.
    for (uint32_t node = 1; node < count; ++node)
    {
        const int32_t parent = skeleton.m_Node[node].m_ParentId;
        // The sign test comes before the cast, since -1 as unsigned would be a huge index.
        global.m_X[node] = parent >= 0 && static_cast<uint32_t>(parent) < node
                               ? ComposeSkeletonTransforms(global.m_X[static_cast<uint32_t>(parent)], local.m_X[node])
                               : local.m_X[node];
    }
}

// A linear search over the IDs, so building a map between two skeletons costs up to the product of
// their node counts.
int32_t FindSkeletonNode(const Skeleton& skeleton, uint32_t id)
{
    const uint32_t* found = std::find(skeleton.m_ID.begin(), skeleton.m_ID.end(), id);
    return found != skeleton.m_ID.end() ? static_cast<int32_t>(found - skeleton.m_ID.begin()) : -1;
}

void BuildSkeletonIndexMap(int32_t* map, const Skeleton& a, const Skeleton& b)
{
    for (uint32_t i = 0; i < a.m_ID.size(); ++i)
        map[i] = FindSkeletonNode(b, a.m_ID[i]);
}

void InvertSkeletonIndexMap(int32_t* inverse, const int32_t* map, const Skeleton& a, const Skeleton& b)
{
    const uint32_t targetCount = b.m_Node.size();
    // Nodes of `b` that nothing maps to keep this -1. For example, the map {2, -1, 2} onto three
    // nodes gives {-1, -1, 2}: entry 2 is written by node 0 and then again by node 2.
    std::fill(inverse, inverse + targetCount, -1);
    for (uint32_t i = 0; i < a.m_Node.size(); ++i)
    {
        if (map[i] >= 0 && static_cast<uint32_t>(map[i]) < targetCount)
            inverse[map[i]] = static_cast<int32_t>(i);
    }
}

const char* CheckSkeleton(const Skeleton& skeleton, uint32_t& badNode)
{
    badNode = 0;
    if (skeleton.m_Node.size() != skeleton.m_ID.size())
        return "its node and ID arrays differ in length";
    // Held as a signed 64-bit value so that an axes index of -1, which means no axes and is
    // accepted, compares as a negative number.
    const int64_t axesCount = skeleton.m_AxesArray.size();
    for (uint32_t i = 0; i < skeleton.m_Node.size(); ++i)
    {
        badNode = i;
        const Node& node = skeleton.m_Node[i];
        // Node 0 must have exactly -1; node i must have a parent from 0 to i - 1, so a node naming
        // itself is refused too. This rules out cycles and gives the order that
        // SkeletonPoseComputeGlobal relies on.
        const bool parentFits = i == 0 ? node.m_ParentId == -1 : node.m_ParentId >= 0 && node.m_ParentId < int64_t(i);
        if (!parentFits)
            return "a node's parent does not come before it";
        if (node.m_AxesId < -1 || node.m_AxesId >= axesCount)
            return "a node's axes index lies outside the axes array";
    }
    // On success badNode holds the last index looked at, so it means something only together with
    // a message.
    return nullptr;
}
}  // namespace kinetra
