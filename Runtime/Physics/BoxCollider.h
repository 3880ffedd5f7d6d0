// BoxCollider (least form): a box-shaped collider. Only its physic material
// reference exists yet (the unused-asset walk follows it); the shape and the
// physics kit's actor arrive with the physics area.
#pragma once

#include "Runtime/Objects/Component.h"
#include "Runtime/Physics/PhysicMaterialReference.h"

class BoxCollider : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(BoxCollider, Moxel::Component, 65, false)
public:
    // The registry base is Collider (56), a placeholder until colliders exist.
    static constexpr int kColliderClassID = 56;

    BoxCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetMaterialInstanceID() const { return m_Material.GetInstanceID(); }
    void SetMaterial(int32_t instanceID) { m_Material.SetInstanceID(instanceID); }

private:
    PPtr<PhysicMaterial> m_Material;
};
