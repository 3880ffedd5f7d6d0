// Change notifications sent down a hierarchy, and the mark that lets a
// notification pass over a subtree an earlier one already left invalid.
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalks.h"

void Transform::ForgetSubtreeAlreadyInvalid()
{
    for (Transform* level = this; level != nullptr && level->IsSubtreeAlreadyInvalid(); level = level->m_Father)
        level->NodeFlags() &= ~kNodeSubtreeAlreadyInvalid;
}

// Read after the children were told, since message handlers may have changed
// anything below.
bool Transform::SubtreeSettledAfterNotification() const
{
    if (HasChangeListeners() || HasValidMatrix() || Pending() != 0)
        return false;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const Transform* child = m_Children[i];
        if (child != nullptr && !child->IsSubtreeAlreadyInvalid())
            return false;
    }
    return true;
}

Transform::TransformChildren& Transform::GetChildrenInternal()
{
    ForgetSubtreeAlreadyInvalid();
    MarkHierarchyUnordered();
    return m_Children;
}

// Both the arrays the transform leaves and those it joins no longer match
// their trees: an ordered set holding the old root's tree holds this
// transform, one holding the new root's tree holds the parent.
void Transform::SetParentPointerInternal(Transform* parent)
{
    MarkHierarchyUnordered();
    if (parent != nullptr)
        parent->MarkHierarchyUnordered();
    m_Father = parent;
}

void Transform::SetHasChangeListeners(bool listening)
{
    if (listening)
    {
        ForgetSubtreeAlreadyInvalid();
        m_Hierarchy->MarkMayHaveMessages();
    }
    NodeFlags() = static_cast<uint8_t>(listening ? NodeFlags() | kNodeHasChangeListeners
                                                 : NodeFlags() & ~kNodeHasChangeListeners);
}

void Transform::FlushPendingChanges()
{
    if (m_Father == nullptr)
    {
        if (TransformHierarchyArrays* arrays = TransformHierarchyArrays::OrderForPass(*this))
        {
            if (arrays->IsOrdered())
            {
                FlushPendingChangesOverArrays(*arrays);
                return;
            }
            // Out of depth-first order only a flush that sends nothing runs
            // through the arrays; messages go in the lists' order.
            if (arrays->InvalidatePendingSubtreesSilently())
                return;
        }
    }
    FlushPendingChangesByChildLists();
}

// A marked subtree has nothing pending anywhere.
void Transform::FlushPendingChangesByChildLists()
{
    WalkChildLists(*this, 0, [](Transform& transform, int) {
        if (transform.Pending() != 0)
        {
            transform.SendTransformChanged(transform.Pending());
            return -1;
        }
        return transform.IsSubtreeAlreadyInvalid() ? -1 : 0;
    });
}

// The pending nodes in depth-first order, each notified with its subtree; a
// subtree that would hear no message is invalidated straight through the
// arrays. Handlers that change the tree leave the arrays unordered: the rest
// is then done by the walk over the child lists, which finds the notified
// subtrees with nothing pending.
void Transform::FlushPendingChangesOverArrays(TransformHierarchyArrays& arrays)
{
    int index = 0;
    while (index < arrays.GetCount())
    {
        const uint8_t pending = arrays.StateAt(index).pending;
        if (pending == 0)
        {
            index = (arrays.StateAt(index).flags & kNodeSubtreeAlreadyInvalid) != 0 ? arrays.GetSubtreeEnd(index) : index + 1;
            continue;
        }
        const int end = arrays.GetSubtreeEnd(index);
        if (arrays.IsSubtreeSilent(index))
            arrays.InvalidateSubtreeSilently(index);
        else
        {
            arrays.GetTransform(index)->SendTransformChanged(pending);
            if (!arrays.IsOrdered())
            {
                FlushPendingChangesByChildLists();
                return;
            }
        }
        index = end;
    }
}

// Every descendant hears of the change with the position bit added; only
// transforms of game objects send messages. Child lists are read again after
// each call, since handlers may change them. A marked subtree would only
// clear flags that are already clear, unless the hierarchy itself changed.
void Transform::SendTransformChanged(uint8_t mask)
{
    // Carried beside the change bits: an ancestor's activation walk in this
    // notification already covered the game objects below it, so refreshing
    // again at every level would only repeat it (quadratic in the depth). A
    // transform without a game object ends that walk's reach.
    constexpr int kActivationRefreshedAbove = 0x100;
    const auto enter = [](Transform& transform, int carried) {
        const uint8_t received = static_cast<uint8_t>(carried);
        bool activationRefreshed = (carried & kActivationRefreshedAbove) != 0;
        if (transform.IsSubtreeAlreadyInvalid() && (received & kHierarchyChanges) == 0)
            return -1;
        const uint8_t changes = received | transform.Pending();
        transform.Pending() = 0;
        transform.InvalidateMatrix();

        Moxel::GameObject* gameObject = transform.GetGameObjectPtr();
        if (gameObject != nullptr && (transform.HasChangeListeners() || (changes & kParentChanged) != 0))
        {
            if (transform.HasChangeListeners())
            {
                MessageData data = MessageData::ForInt(changes);
                gameObject->SendMessageAny(kOnTransformChanged, data);
            }
            if ((changes & kHierarchyChanges) != 0)
            {
                if (!activationRefreshed)
                    activationRefreshed = gameObject->RefreshActivation();
                MessageData empty;
                gameObject->SendMessageAny(kOnTransformParentChanged, empty);
            }
        }
        const bool passedDown = activationRefreshed && gameObject != nullptr;
        return static_cast<int>(changes | kPositionChanged) | (passedDown ? kActivationRefreshedAbove : 0);
    };
    const auto leave = [](Transform& transform) {
        transform.NodeFlags() = static_cast<uint8_t>(transform.SubtreeSettledAfterNotification()
                                                         ? transform.NodeFlags() | kNodeSubtreeAlreadyInvalid
                                                         : transform.NodeFlags() & ~kNodeSubtreeAlreadyInvalid);
    };
    WalkChildLists(*this, mask, enter, leave);
}

// A marked subtree is invalid throughout.
void Transform::InvalidateCachedMatrices()
{
    WalkChildLists(*this, 0, [](Transform& transform, int) {
        if (transform.IsSubtreeAlreadyInvalid())
            return -1;
        transform.InvalidateMatrix();
        return 0;
    });
}

void Transform::SendMessageToHierarchy(const MessageDescriptor& message, MessageData& data)
{
    WalkChildLists(*this, 0, [&](Transform& transform, int) {
        if (Moxel::GameObject* gameObject = transform.GetGameObjectPtr())
            gameObject->SendMessageAny(message, data);
        return 0;
    });
}
