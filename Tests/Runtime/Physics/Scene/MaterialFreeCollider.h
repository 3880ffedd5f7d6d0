// A box collider of a type that takes no material, for the material
// setter's rule.
#pragma once

#include "Runtime/Physics/BoxCollider.h"

class MaterialFreeCollider : public BoxCollider
{
    DECLARE_OBJECT_CLASS(MaterialFreeCollider, BoxCollider, 296, false)
public:
    MaterialFreeCollider(MemLabelIdentifier label, ObjectCreationMode mode) : BoxCollider(label, mode) {}
    bool SupportsMaterial() const override { return false; }
};
