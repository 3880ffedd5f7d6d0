// Re-parenting, removal from the parent and the repair of child lists after
// loading.
#include "Runtime/Objects/TransformHierarchy.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalks.h"

namespace
{
using Moxel::GameObject;

// Null passes through, so the helpers below take a missing parent, as when a root is moved or a
// transform becomes a root, without a check at each call.
GameObject* GameObjectOf(const Transform* transform)
{
    return transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
}

bool IsDestroying(const Transform* transform)
{
    GameObject* gameObject = GameObjectOf(transform);
    return gameObject != nullptr && gameObject->IsDestroying();
}

bool IsActivating(const Transform* transform)
{
    GameObject* gameObject = GameObjectOf(transform);
    return gameObject != nullptr && gameObject->IsActivating();
}

void SendChildrenChanged(Transform* parent)
{
    if (GameObject* gameObject = GameObjectOf(parent))
    {
        MessageData empty;
        gameObject->SendMessageAny(kOnTransformChildrenChanged, empty);
    }
}
}  // namespace

int FindChildEntry(const Transform& transform, const Transform& child)
{
    // A linear search by address that stops at the first match, so a child listed twice yields its
    // earlier entry.
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        if (transform.GetChild(i) == &child)
            return i;
    }
    return transform.GetChildrenCount();
}

void RemoveChildEntry(Transform& transform, const Transform& child)
{
    const int index = FindChildEntry(transform, child);
    // Erasing shifts the later siblings down and keeps their order. An absent child leaves the
    // list as it is, and of a repeated child only the first entry goes.
    if (index < transform.GetChildrenCount())
        transform.GetChildrenInternal().erase(transform.GetChildrenInternal().begin() + index);
}

bool IsChildOf(const Transform& transform, const Transform& other)
{
    // The walk starts at the transform itself, so a transform counts as its own child. SetParent
    // relies on this to refuse a transform as its own parent.
    for (const Transform* level = &transform; level != nullptr; level = level->GetParent())
    {
        if (level == &other)
            return true;
    }
    return false;
}

// The arrays follow the move, shifting a range or copying the subtree's
// nodes, when both sides are in order; otherwise the next pass over the root
// orders them from the lists.
void SetParentInternal(Transform& transform, Transform* newParent)
{
    Transform* oldParent = transform.GetParent();
    if (oldParent == newParent)
        return;
    // SetParent refuses a move under the transform's own subtree; only the
    // step that costs nothing is checked here, since deep chains are built
    // through this call.
    MOXEL_ASSERT(newParent != &transform);
    MOXEL_ASSERT(oldParent == nullptr || FindChildEntry(*oldParent, transform) < oldParent->GetChildrenCount());
    // Planned before any link changes: the plan reads the order flags and subtree ranges of both
    // sets, and the re-linking below marks those sets unordered. Planned afterwards, the move
    // would be left to the next ordering.
    const TransformHierarchyArrays::SubtreeMove plan = TransformHierarchyArrays::PlanSubtreeMove(transform, newParent);
    if (oldParent != nullptr)
        RemoveChildEntry(*oldParent, transform);
    if (newParent != nullptr)
        newParent->GetChildrenInternal().push_back(&transform);
    transform.SetParentPointerInternal(newParent);
    // Runs once the links are final. With a plan of kLeftToOrdering it does nothing and the nodes
    // stay where they are.
    TransformHierarchyArrays::MoveSubtree(transform, newParent, plan);
}

void SendBeforeParentChanged(Transform& transform)
{
    WalkChildLists(transform, 0, [](Transform& level, int) {
        if (GameObject* gameObject = level.GetGameObjectPtr())
        {
            MessageData empty;
            gameObject->SendMessageAny(kOnBeforeTransformParentChanged, empty);
        }
        // The same value is returned with or without a game object, so a level lacking one gets no
        // message but does not alter the walk.
        return 0;
    });
}

bool SetParent(Transform& transform, Transform* newParent, bool keepWorldPosition)
{
    Transform* oldParent = transform.GetParent();
    // Keeping the same parent counts as success, even for a transform being destroyed, and sends
    // no message.
    if (newParent == oldParent)
        return true;
    // All refusals come before the first message and the first change, so a refused call leaves
    // the tree untouched.
    if (IsDestroying(&transform) || IsDestroying(newParent))
        return false;
    if (IsActivating(oldParent) || IsActivating(newParent))
    {
        LogMessage("Cannot change GameObject hierarchy while activating or deactivating the parent.", 0, "", 0,
                   kLogModeError, transform.GetInstanceID());
        return false;
    }
    // Prevents a cycle. With A above B above C, moving A under C walks C, B, A, meets A and is
    // refused.
    if (newParent != nullptr && IsChildOf(*newParent, transform))
        return false;

    // Sent while the old links still stand, so receivers see the transform under its former
    // parent.
    SendBeforeParentChanged(transform);
    Vector3f position;
    Quaternionf rotation;
    Matrix3x3f rotationAndScale;
    if (keepWorldPosition)
    {
        // World values depend on the ancestors, so they have to be read before the re-linking and
        // written back after it.
        transform.GetPositionAndRotation(position, rotation);
        rotationAndScale = transform.GetWorldRotationAndScale();
    }
    UI::RectTransform* rect = transform.GetCachedClassID() == UI::RectTransform::kClassID
                                  ? static_cast<UI::RectTransform*>(&transform)
                                  : nullptr;
    Rectf rectBefore;
    Vector3f rectPositionBefore;
    if (rect != nullptr)
        rect->RecordBeforeReparent(rectBefore, rectPositionBefore);
    SetParentInternal(transform, newParent);
    if (keepWorldPosition)
    {
        transform.RestoreWorldPlacement(position, rotation, rotationAndScale);
        if (rect != nullptr)
            rect->RestoreAfterReparent(rectBefore, rectPositionBefore);
    }
    // The conditional binds more loosely than the bitwise or, so the four flags together form the
    // second choice. When the local values are kept instead, the new parent can alter the world
    // position, rotation and scale, hence the extra flags.
    transform.SendTransformChanged(
        keepWorldPosition ? kParentChanged : kParentChanged | kScaleChanged | kRotationChanged | kPositionChanged);
    SendChildrenChanged(oldParent);
    SendChildrenChanged(newParent);
    transform.InvalidateCachedMatrices();
    return true;
}

void RemoveFromParent(Transform& transform)
{
    Transform* parent = transform.GetParent();
    if (parent == nullptr)
        return;
    // A transform without a game object is unlinked without any message.
    const bool ofGameObject = transform.GetGameObjectPtr() != nullptr;
    if (ofGameObject)
        SendBeforeParentChanged(transform);
    Transform::TransformChildren& siblings = parent->GetChildrenInternal();
    const int index = FindChildEntry(*parent, transform);
    // For three siblings, index 2 is popped, 0 and 1 are erased in order, and 3 means absent and
    // changes nothing. An empty list gives index 0 against -1 and a count of 0, so neither branch
    // runs. Only the parent's list changes; the transform's own parent pointer is left as it was.
    if (index == parent->GetChildrenCount() - 1)
        siblings.pop_back();
    else if (index < parent->GetChildrenCount())
        siblings.erase(siblings.begin() + index);
    if (ofGameObject)
    {
        transform.SendTransformChanged(kParentChanged);
        SendChildrenChanged(parent);
    }
}

// After loading: finite values, a unit rotation, and a child list in which
// every entry is a distinct child whose parent is this transform.
void Transform::CheckConsistency()
{
    Component::CheckConsistency();

    float* values[] = {&LocalRotation().x, &LocalRotation().y, &LocalRotation().z, &LocalRotation().w,
                       &LocalPosition().x, &LocalPosition().y, &LocalPosition().z, &LocalScale().x,
                       &LocalScale().y,    &LocalScale().z};
    for (float* value : values)
    {
        // Done before the normalization, where one NaN would spread to all four components. A
        // rotation of (NaN, 0, 0, 1) becomes (0, 0, 0, 1).
        if (!std::isfinite(*value))
            *value = 0.0f;
    }
    LocalRotation() = NormalizeSafe(LocalRotation());

    // Repairs the opposite direction: a parent whose list lacks this transform gets it as the last
    // child.
    if (m_Father != nullptr && FindChildEntry(*m_Father, *this) == m_Father->GetChildrenCount())
        m_Father->GetChildrenInternal().push_back(this);

    // The index advances only past an entry that is kept, since an erase brings the next entry to
    // the same position.
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i];
        if (child == nullptr)
        {
            LogMessage("CheckConsistency: Transform child can't be loaded", 0, "", 0, kLogModeError, GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        // The parent reference decides over the list. Only the entry is dropped; the child's own
        // check adds it to the parent it names if that list lacks it.
        if (child->GetParent() != this)
        {
            m_Children.erase(m_Children.begin() + i);
            LogMessage("CheckConsistency: Transform child has another parent", 0, "", 0, kLogModeError,
                       child->GetInstanceID());
            continue;
        }
        bool removed = false;
        // The first entry keeps its place and later copies go: [A, B, A, A] becomes [A, B], with
        // one message however many were removed.
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j] == child)
            {
                m_Children.erase(m_Children.begin() + j);
                removed = true;
            }
            else
                ++j;
        }
        if (removed)
            LogMessage("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links "
                       "from parent",
                       0, "", 0, kLogModeError, child->GetInstanceID());
        ++i;
    }
}
