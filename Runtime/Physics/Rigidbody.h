// Rigidbody: marks a game object and its children's colliders as one body,
// so queries report the body for hits on those colliders.
#pragma once

#include "Runtime/Objects/Component.h"

class Rigidbody : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody, Moxel::Component, 54, false)
public:
    Rigidbody(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
