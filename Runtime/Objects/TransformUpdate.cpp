// The batched update of cached world matrices: one pass through a root's
// arrays after changes were stored silently and flushed, in place of a walk
// up the parents per transform; and the same pass as jobs, one per root.
#include "Runtime/Objects/TransformUpdate.h"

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
// root's arrays, where it is one range.
void Transform::UpdateSubtreeWorldMatrices()
{
    Matrix4x4f unused;
    CalculateLocalToWorldMatrixCached(unused);
    TransformHierarchyArrays* arrays = TransformHierarchyArrays::Order(RootOf(*this));
    if (arrays == nullptr || arrays != m_Hierarchy)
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
void UpdateRootJob(void* roots, unsigned index)
{
    static_cast<Transform**>(roots)[index]->UpdateSubtreeWorldMatrices();
}
}  // namespace

// Ordering may pull nodes out of other roots' arrays, so it runs here, before
// the jobs; each job then writes only into its own root's arrays.
void ScheduleWorldMatrixUpdates(JobFence& fence, Transform** roots, int count)
{
    for (int i = 0; i < count; ++i)
        roots[i]->OrderHierarchy();
    ScheduleJobForEach(fence, &UpdateRootJob, roots, count);
}
