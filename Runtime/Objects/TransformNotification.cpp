// Change notifications sent down a hierarchy, and the mark that lets a
// notification pass over a subtree an earlier one already left invalid.
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Changes that send messages to every game object below, listener or not.
constexpr uint8_t kHierarchyChanges = kParentChanged | kSiblingOrderChanged;
}  // namespace

void Transform::ForgetSubtreeAlreadyInvalid()
{
    for (Transform* level = this; level != nullptr && level->m_SubtreeAlreadyInvalid != 0; level = level->m_Father)
        level->m_SubtreeAlreadyInvalid = 0;
}

// Read after the children were told, since message handlers may have changed
// anything below.
bool Transform::SubtreeSettledAfterNotification() const
{
    if (m_HasChangeListeners != 0 || m_HasCachedMatrix != 0 || m_PendingChanges != 0)
        return false;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const Transform* child = m_Children[i];
        if (child != nullptr && child->m_SubtreeAlreadyInvalid == 0)
            return false;
    }
    return true;
}

Transform::TransformChildren& Transform::GetChildrenInternal()
{
    ForgetSubtreeAlreadyInvalid();
    return m_Children;
}

void Transform::AddPendingChanges(uint8_t mask)
{
    if (mask != 0)
        ForgetSubtreeAlreadyInvalid();
    m_PendingChanges |= mask;
}

void Transform::SetHasChangeListeners(bool listening)
{
    if (listening)
        ForgetSubtreeAlreadyInvalid();
    m_HasChangeListeners = listening ? 1 : 0;
}

// A marked subtree has nothing pending anywhere.
void Transform::FlushPendingChanges()
{
    if (m_PendingChanges != 0)
    {
        SendTransformChanged(m_PendingChanges);
        return;
    }
    if (m_SubtreeAlreadyInvalid != 0)
        return;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->FlushPendingChanges();
    }
}

// Every descendant hears of the change with the position bit added; only
// transforms of game objects send messages. Child lists are read again after
// each call, since handlers may change them. A marked subtree would only
// clear flags that are already clear, unless the hierarchy itself changed.
void Transform::SendTransformChanged(uint8_t mask)
{
    if (m_SubtreeAlreadyInvalid != 0 && (mask & kHierarchyChanges) == 0)
        return;
    const uint8_t changes = mask | m_PendingChanges;
    m_PendingChanges = 0;
    m_HasCachedMatrix = 0;

    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && (m_HasChangeListeners != 0 || (changes & kParentChanged) != 0))
    {
        if (m_HasChangeListeners != 0)
        {
            MessageData data = MessageData::ForInt(changes);
            gameObject->SendMessageAny(kOnTransformChanged, data);
        }
        if ((changes & kHierarchyChanges) != 0)
        {
            gameObject->RefreshActivation();
            MessageData empty;
            gameObject->SendMessageAny(kOnTransformParentChanged, empty);
        }
    }

    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->SendTransformChanged(changes | kPositionChanged);
    }
    m_SubtreeAlreadyInvalid = SubtreeSettledAfterNotification() ? 1 : 0;
}

// A marked subtree is invalid throughout.
void Transform::InvalidateCachedMatrices()
{
    if (m_SubtreeAlreadyInvalid != 0)
        return;
    m_HasCachedMatrix = 0;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->InvalidateCachedMatrices();
    }
}

void Transform::SendMessageToHierarchy(const MessageDescriptor& message, MessageData& data)
{
    if (Moxel::GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageAny(message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->SendMessageToHierarchy(message, data);
    }
}
