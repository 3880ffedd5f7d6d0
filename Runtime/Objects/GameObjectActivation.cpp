// Activation and deactivation of game-object hierarchies, the active-in-
// hierarchy cache and the two active lists.
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/GameObjectWalks.h"

namespace Moxel
{
// A game object that belongs to a file (a prefab) is never active. The answer
// comes from the nearest ancestor that knows it; every level asked on the way
// keeps it. A loop, not a recursion over the parents: a chain may be deeper
// than the stack.
bool GameObject::IsActive() const
{
    if (m_IsActiveCached != kActiveUnknown)
        return m_IsActiveCached == 1;
    bool answer = false;
    const GameObject* level = this;
    while (level != nullptr)
    {
        if (level->m_IsActiveCached != kActiveUnknown)
        {
            answer = level->m_IsActiveCached == 1;
            break;
        }
        const bool own = level->m_IsActive && !level->IsPersistent();
        level->m_IsActiveCached = own ? 1 : 0;
        Transform* transform = level->QueryTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        if (parent == nullptr || !own)
        {
            answer = own;
            break;
        }
        // A parent transform without a game object answers inactive.
        level = parent->GetGameObjectPtr();
    }
    for (const GameObject* below = this; below != level; below = below->QueryTransform()->GetParent()->GetGameObjectPtr())
        below->m_IsActiveCached = answer ? 1 : 0;
    return answer;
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
    WalkGameObjects(
        *this, [](GameObject&) { return true; }, [active](GameObject& gameObject) { gameObject.m_IsActive = active; });
}

bool GameObject::RefreshActivation()
{
    if (m_IsActiveCached == kActiveUnknown)
        return false;
    ActivateAwakeRecursivelyWithQueue(0);
    return true;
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
    WalkGameObjects(
        *this, [](GameObject& gameObject) { return gameObject.BeginActivationStep(); },
        [&](GameObject& gameObject) { gameObject.EndActivationStep(operation, queue); });
}

// On the way down: the cache renewed and whether it changed. False, with the
// error reported, when the game object is already in a walk.
bool GameObject::BeginActivationStep()
{
    if (m_IsActivating)
    {
        LogMessage("GameObject is already being activated or deactivated.", 0, "", 169, kLogModeError, GetInstanceID());
        return false;
    }
    m_IsActivating = true;
    if (m_IsActiveCached == kActiveUnknown)
    {
        m_ActivationNowActive = IsActive();
        m_ActivationChanged = true;
    }
    else
    {
        const bool old = m_IsActiveCached == 1;
        m_IsActiveCached = kActiveUnknown;
        m_ActivationNowActive = IsActive();
        m_ActivationChanged = old != m_ActivationNowActive;
    }
    return true;
}

// On the way back, after the children: the components hear of a change.
void GameObject::EndActivationStep(int operation, AwakeQueue& queue)
{
    if (m_ActivationChanged)
    {
        const bool active = m_ActivationNowActive;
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
