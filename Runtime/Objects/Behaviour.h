// Behaviour: a component that can be switched on and off. While it is enabled
// and its game object is active in the hierarchy it is a member of the update
// machinery; what membership means is decided by each class through
// AddToManager and RemoveFromManager.
#pragma once

#include <cstdint>

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/LinkedList.h"

class Behaviour;
using BehaviourListNode = ListNode<Behaviour>;

class Behaviour : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Behaviour, Moxel::Component, 8, true)
public:
    Behaviour(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int operation) override;

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAdded != 0; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Class callbacks: the four behaviour managers.
    static void InitializeClass();
    static void CleanupClass();

protected:
    // Out of the manager now, whatever the enabled and active state says.
    void LeaveManager();

private:
    void RefreshManagerMembership(bool active);

    uint8_t m_Enabled = 1;
    uint8_t m_IsAdded = 0;
};
