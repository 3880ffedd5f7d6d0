// Rigidbody2D: marks a game object and its children's 2D colliders as one
// body, so queries report the body for hits on them.
#pragma once

#include "Runtime/Objects/Component.h"

class Rigidbody2D : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody2D, Moxel::Component, 50, false)
public:
    Rigidbody2D(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
