// PhysicsUpdateBehaviour2D: the base of built-in behaviours that act in the
// fixed step, next to the 2D world's step. While enabled on an active game
// object it is a member of the fixed-update behaviour list, ahead of the
// scripts' default order.
#pragma once

#include "Runtime/Objects/Behaviour.h"

class PhysicsUpdateBehaviour2D : public Behaviour
{
    DECLARE_OBJECT_CLASS(PhysicsUpdateBehaviour2D, Behaviour, 246, true)
public:
    static constexpr int32_t kExecutionOrder = -1;

    PhysicsUpdateBehaviour2D(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AddToManager() override;
    void RemoveFromManager() override;

private:
    BehaviourListNode m_FixedUpdateNode{this};
};
