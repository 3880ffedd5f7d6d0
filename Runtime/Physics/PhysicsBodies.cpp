// The physics manager's records of rigid bodies: the depth buckets that
// order pose write-back parent before child, and the interpolated bodies'
// poses before the last step.
#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// A root gives 0 and a grandchild of a root gives 2. The walk follows the parents up to the root,
// so its cost grows with the depth.
int AncestorCount(const Transform& transform)
{
    int count = 0;
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
        ++count;
    return count;
}
}  // namespace

void PhysicsManager::UpdateDepthBucket(Rigidbody& body)
{
    const Transform* transform = body.GetGameObject().QueryTransform();
    if (!body.IsInScene() || transform == nullptr)
    {
        // The body's current bucket is not recorded anywhere here, so every bucket is searched.
        for (std::vector<Rigidbody*>& bucket : m_DepthBuckets)
            std::erase(bucket, &body);
        return;
    }
    SetRigidbodyDepth(body, AncestorCount(*transform));
}

void PhysicsManager::SetRigidbodyDepth(Rigidbody& body, int depth)
{
    // The last bucket takes every depth from its own index upward, so bodies in it are no longer
    // ordered by depth among themselves. The error is logged on each such call, even if the body
    // is already filed there.
    if (depth >= kDepthBucketCount - 1)
    {
        LogError("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange", 0,
                 body.GetInstanceID());
        depth = kDepthBucketCount - 1;
    }
    std::vector<Rigidbody*>& target = m_DepthBuckets[depth];
    // A body already in the right bucket keeps its place. Otherwise it is erased everywhere before
    // being added, so it is never in two buckets.
    if (std::find(target.begin(), target.end(), &body) != target.end())
        return;
    for (std::vector<Rigidbody*>& bucket : m_DepthBuckets)
        std::erase(bucket, &body);
    target.push_back(&body);
}

// The buckets and the interpolation records hold plain pointers, so this has to run before the
// body's memory is freed.
void PhysicsManager::ForgetRigidbody(Rigidbody& body)
{
    for (std::vector<Rigidbody*>& bucket : m_DepthBuckets)
        std::erase(bucket, &body);
    std::erase_if(m_Interpolated, [&body](const InterpolationRecord& record) { return record.body == &body; });
}

void PhysicsManager::UpdateInterpolationRecord(Rigidbody& body)
{
    auto found = std::find_if(m_Interpolated.begin(), m_Interpolated.end(),
                              [&body](const InterpolationRecord& record) { return record.body == &body; });
    const bool wanted = body.GetInterpolation() != 0 && body.IsInScene();
    if (!wanted)
    {
        if (found != m_Interpolated.end())
            m_Interpolated.erase(found);
        return;
    }
    // An existing record is left as it is, poses included, so repeated calls neither duplicate nor
    // restart it.
    if (found == m_Interpolated.end())
    {
        InterpolationRecord record;
        record.body = &body;
        // Inserting at the front moves the other records, so pointers from FindInterpolationRecord
        // must not be kept across this call.
        m_Interpolated.insert(m_Interpolated.begin(), record);
    }
}

// Only marks the record for whoever reads the flag next; a body without a record is left alone.
void PhysicsManager::ResetInterpolation(Rigidbody& body)
{
    for (InterpolationRecord& record : m_Interpolated)
        if (record.body == &body)
            record.reset = true;
}

// Points into the vector, so the result holds only until a record is added or removed; null when
// the body has none.
const PhysicsManager::InterpolationRecord* PhysicsManager::FindInterpolationRecord(const Rigidbody& body) const
{
    auto found = std::find_if(m_Interpolated.begin(), m_Interpolated.end(),
                              [&body](const InterpolationRecord& record) { return record.body == &body; });
    return found != m_Interpolated.end() ? &*found : nullptr;
}
