// The batched update of cached world matrices: one pass through a root's
// arrays after changes were stored silently and flushed, in place of a walk
// up the parents per transform; and the same pass as jobs, one per root.
#include "Runtime/Objects/TransformUpdate.h"

#include <algorithm>

#include "Runtime/Objects/Transform.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Threading/JobScheduling.h"

// The same product and bits as the cached walk up, so the stored matrices do
// not depend on which of the two computed them.
void Transform::CacheMatrixFromParent()
{
    Matrix4x4f local;
    const uint8_t localBits = CalculateLocalMatrix(local);
    if (m_Father == nullptr)
    {
        StoreCachedMatrix(local, localBits);
        return;
    }
    Matrix4x4f world;
    MultiplyMatrices3x4(m_Father->CachedMatrix(), local, world);
    StoreCachedMatrix(world, localBits | m_Father->CachedType());
}

namespace
{
Transform& RootOf(Transform& transform)
{
    Transform* root = &transform;
    while (Transform* parent = root->GetParent())
        root = parent;
    return *root;
}
}  // namespace

void Transform::OrderHierarchy() { TransformHierarchyArrays::Order(RootOf(*this)); }

// This transform's matrix first (through the walk up, which also brings its
// invalid ancestors up to date), then its subtree straight through the
// root's arrays, where it is one range: the whole set, or below the root a
// range of arrays in order.
void Transform::UpdateSubtreeWorldMatrices()
{
    Matrix4x4f unused;
    CalculateLocalToWorldMatrixCached(unused);
    TransformHierarchyArrays* arrays = TransformHierarchyArrays::OrderForPass(RootOf(*this));
    if (arrays == nullptr || arrays != m_Hierarchy || (m_HierarchyIndex != 0 && !arrays->IsOrdered()))
    {
        UpdateSubtreeWorldMatricesByChildLists();
        return;
    }
    arrays->UpdateWorldMatrices(m_HierarchyIndex + 1, arrays->GetSubtreeEnd(m_HierarchyIndex));
}

// Parents are visited before their children, so each invalid transform finds
// its parent's matrix valid. A valid transform may still have invalid
// descendants, so the walk always goes down.
void Transform::UpdateSubtreeWorldMatricesByChildLists()
{
    DynamicArray<Transform*> pending(kMemTempAllocId);
    for (size_t i = 0; i < m_Children.size(); ++i)
        pending.push_back(m_Children[i]);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (transform == nullptr)
            continue;
        if (!transform->HasValidMatrix())
            transform->CacheMatrixFromParent();
        for (size_t i = 0; i < transform->m_Children.size(); ++i)
            pending.push_back(transform->m_Children[i]);
    }
}

namespace
{
// Fewer nodes than this are not worth a job of their own.
constexpr int kMinNodesPerJob = 1024;
// Ranges per worker, so that uneven subtrees still spread over the workers.
constexpr int kRangesPerWorker = 4;

// Part of one root's arrays for one job; a root whose lists are not yet
// repaired has no arrays, and its job walks the lists.
struct WorldMatrixRange
{
    Transform* root;
    TransformHierarchyArrays* arrays;
    int begin;
    int end;
};

struct WorldMatrixJobs
{
    DynamicArray<WorldMatrixRange> ranges = DynamicArray<WorldMatrixRange>(kMemTransformId);
    // The nodes of cut sets in parents-first order copied behind their
    // ordered ends, run after every range above: their parents may lie in any.
    DynamicArray<WorldMatrixRange> copied = DynamicArray<WorldMatrixRange>(kMemTransformId);
    // The sets cut into ranges: no one job covers them whole, so they are
    // marked all valid once every job is done.
    DynamicArray<TransformHierarchyArrays*> cut = DynamicArray<TransformHierarchyArrays*>(kMemTransformId);
};

// Cuts the subtree under a node whose matrix is up to date, up to the end
// given for it, into ranges of whole sibling subtrees of about the target
// size. A subtree much larger than the target is cut further below its top
// node, which is brought up to date here first so that its ranges find it
// valid.
void AddRanges(TransformHierarchyArrays& arrays, Transform& root, int top, int topEnd, int target,
               DynamicArray<WorldMatrixRange>& ranges)
{
    DynamicArray<int> pending(kMemTempAllocId);
    pending.push_back(top);
    while (!pending.empty())
    {
        const int node = pending.back();
        pending.pop_back();
        int begin = node + 1;
        const int end = node == top ? topEnd : arrays.GetSubtreeEnd(node);
        for (int child = node + 1; child < end; child = arrays.GetSubtreeEnd(child))
        {
            const int childEnd = arrays.GetSubtreeEnd(child);
            if (childEnd - child > 2 * target)
            {
                if (begin < child)
                    ranges.push_back(WorldMatrixRange{&root, &arrays, begin, child});
                arrays.UpdateWorldMatrices(child, child + 1);
                pending.push_back(child);
                begin = childEnd;
            }
            else if (childEnd - begin >= target)
            {
                ranges.push_back(WorldMatrixRange{&root, &arrays, begin, childEnd});
                begin = childEnd;
            }
        }
        if (begin < end)
            ranges.push_back(WorldMatrixRange{&root, &arrays, begin, end});
    }
}

void UpdateRange(const WorldMatrixRange& range)
{
    if (range.arrays != nullptr)
        range.arrays->UpdateWorldMatrices(range.begin, range.end);
    else
        range.root->UpdateSubtreeWorldMatrices();
}

void UpdateRangeJob(void* jobs, unsigned index) { UpdateRange(static_cast<WorldMatrixJobs*>(jobs)->ranges[index]); }

void UpdateCopiedRangeJob(void* jobs, unsigned index)
{
    UpdateRange(static_cast<WorldMatrixJobs*>(jobs)->copied[index]);
}

void FinishJobs(void* userData)
{
    WorldMatrixJobs* jobs = static_cast<WorldMatrixJobs*>(userData);
    for (TransformHierarchyArrays* arrays : jobs->cut)
        arrays->MarkAllMatricesValid();
    LabelDeleteObject(jobs, kMemTransformId);
}
}  // namespace

// Ordering may pull nodes out of other roots' arrays and the top nodes of
// large subtrees are computed before the jobs that start below them, so both
// happen here; each job then writes only into its own range.
void ScheduleWorldMatrixUpdates(JobFence& fence, Transform** roots, int count)
{
    int total = 0;
    for (int i = 0; i < count; ++i)
    {
        if (TransformHierarchyArrays* arrays = TransformHierarchyArrays::OrderForPass(*roots[i]))
            total += arrays->GetCount();
    }
    const int target = std::max(kMinNodesPerJob, total / (kRangesPerWorker * (GetJobWorkerCount() + 1)));
    WorldMatrixJobs* jobs = LabelNewObject<WorldMatrixJobs>(kMemTransformId);
    for (int i = 0; i < count; ++i)
    {
        Transform& root = *roots[i];
        TransformHierarchyArrays* arrays = TransformHierarchyArrays::OrderForPass(root);
        if (arrays == nullptr || arrays->GetCount() <= 2 * target)
        {
            jobs->ranges.push_back(WorldMatrixRange{&root, arrays, 0, arrays != nullptr ? arrays->GetCount() : 0});
            continue;
        }
        // Only the part in depth-first order is cut by subtrees.
        const int orderedEnd = arrays->GetOrderedEnd();
        arrays->UpdateWorldMatrices(0, 1);
        AddRanges(*arrays, root, 0, orderedEnd, target, jobs->ranges);
        if (orderedEnd < arrays->GetCount())
            jobs->copied.push_back(WorldMatrixRange{&root, arrays, orderedEnd, arrays->GetCount()});
        jobs->cut.push_back(arrays);
    }
    if (jobs->ranges.empty())
    {
        FinishJobs(jobs);
        return;
    }
    if (jobs->copied.empty())
    {
        ScheduleJobForEach(fence, &UpdateRangeJob, jobs, static_cast<int>(jobs->ranges.size()), &FinishJobs);
        return;
    }
    JobFence ranges;
    ScheduleJobForEach(ranges, &UpdateRangeJob, jobs, static_cast<int>(jobs->ranges.size()));
    ScheduleJobForEachDepends(fence, &UpdateCopiedRangeJob, jobs, static_cast<int>(jobs->copied.size()), ranges,
                              &FinishJobs);
}
