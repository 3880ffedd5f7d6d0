// PhysicMaterial: the asset (class 134) of friction and bounciness that
// colliders hand to their shapes. Each owns one kit material; the physics
// manager's default material also writes its values into the kit's first
// material, which every collider without a material uses.
#pragma once

#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/NamedObject.h"

namespace physx
{
class PxMaterial;
}

class PhysicMaterial : public NamedObject
{
    DECLARE_OBJECT_CLASS(PhysicMaterial, NamedObject, 134, false)
public:
    PhysicMaterial(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void CleanupBeforeDestroy() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Into target, or into the own kit material when target is null.
    void ApplyToKitMaterial(physx::PxMaterial* target = nullptr) const;
    void ApplyToDefaultKitMaterial() const;
    void ReleaseKitMaterial();
    physx::PxMaterial* GetKitMaterial() const { return m_KitMaterial; }

    float GetDynamicFriction() const { return m_DynamicFriction; }
    float GetStaticFriction() const { return m_StaticFriction; }
    float GetBounciness() const { return m_Bounciness; }
    int GetFrictionCombine() const { return m_FrictionCombine; }
    int GetBounceCombine() const { return m_BounceCombine; }

private:
    Vector3f m_FrictionDirection2{0.0f, 0.0f, 0.0f};
    int m_FrictionCombine = 0;
    int m_BounceCombine = 0;
    float m_DynamicFriction = 0.6f;
    float m_StaticFriction = 0.6f;
    float m_Bounciness = 0.0f;
    float m_DynamicFriction2 = 0.0f;
    float m_StaticFriction2 = 0.0f;
    physx::PxMaterial* m_KitMaterial = nullptr;
};
