// Activation and deactivation of game-object hierarchies, the active-in-
// hierarchy cache and the two active lists.
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace Moxel
{
// A game object that belongs to a file (a prefab) is never active.
bool GameObject::IsActive() const
{
    if (m_IsActiveCached != kActiveUnknown)
        return m_IsActiveCached == 1;
    const bool own = m_IsActive && !IsPersistent();
    m_IsActiveCached = own ? 1 : 0;
    Transform* transform = QueryTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    if (parent == nullptr || !own)
        return own;
    GameObject* parentObject = parent->GetGameObjectPtr();
    const bool active = parentObject != nullptr && parentObject->IsActive();
    m_IsActiveCached = active ? 1 : 0;
    return active;
}

bool GameObject::IsActiveUncached() const
{
    const GameObject* gameObject = this;
    while (gameObject != nullptr)
    {
        if (!gameObject->m_IsActive)
            return false;
        Transform* transform = gameObject->QueryTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        if (parent == nullptr)
            return true;
        gameObject = parent->GetGameObjectPtr();
    }
    return false;
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(0);
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    m_IsActive = true;
    ActivateAwakeRecursivelyWithQueue(0);
}

void GameObject::Deactivate(int operation)
{
    const bool wasActive = IsActive();
    m_IsActive = false;
    if (wasActive)
        ActivateAwakeRecursivelyWithQueue(operation);
}

void GameObject::SetActiveRecursively(bool active)
{
    SetActiveFlagRecursively(active);
    ActivateAwakeRecursivelyWithQueue(0);
}

void GameObject::SetActiveFlagRecursively(bool active)
{
    if (Transform* transform = QueryTransform())
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            if (child != nullptr && child->GetGameObjectPtr() != nullptr)
                child->GetGameObject().SetActiveFlagRecursively(active);
        }
    }
    m_IsActive = active;
}

void GameObject::RefreshActivation()
{
    if (m_IsActiveCached != kActiveUnknown)
        ActivateAwakeRecursivelyWithQueue(0);
}

void GameObject::WillDestroyGameObject()
{
    m_IsDestroying = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->WillDestroyComponent();
    }
}

void GameObject::UpdateActiveGONode()
{
    m_ActiveGONode.RemoveFromList();
    if (GetActiveLists() != nullptr && IsActive())
    {
        ActiveGameObjectLists* lists = GetActiveLists();
        (m_Tag != 0 ? lists->tagged : lists->untagged).push_back(m_ActiveGONode);
    }
}

// Children are walked before this game object's own components, so a
// deactivation reaches the deepest components first.
void GameObject::ActivateAwakeRecursively(int operation, AwakeQueue& queue)
{
    if (m_IsActivating)
    {
        LogMessage("GameObject is already being activated or deactivated.", 0, "", 169, kLogModeError, GetInstanceID());
        return;
    }
    m_IsActivating = true;

    bool active;
    bool changed;
    if (m_IsActiveCached == kActiveUnknown)
    {
        active = IsActive();
        changed = true;
    }
    else
    {
        const bool old = m_IsActiveCached == 1;
        m_IsActiveCached = kActiveUnknown;
        active = IsActive();
        changed = old != active;
    }

    if (Transform* transform = QueryTransform())
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            if (child != nullptr && child->GetGameObjectPtr() != nullptr)
                child->GetGameObject().ActivateAwakeRecursively(operation, queue);
        }
    }

    if (changed)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = m_Component[i].component;
            if (component == nullptr)
                continue;
            if (active)
            {
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
                component->Deactivate(operation);
        }
        if (active)
            UpdateActiveGONode();
        else
            m_ActiveGONode.RemoveFromList();
    }
    m_IsActivating = false;
}

void GameObject::ActivateAwakeRecursivelyWithQueue(int operation)
{
    AwakeQueue queue(kMemTempAllocId);
    ActivateAwakeRecursively(operation, queue);
    queue.AwakeWithScriptOrder(8, false);
}
}  // namespace Moxel
