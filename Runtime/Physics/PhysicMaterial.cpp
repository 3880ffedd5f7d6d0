// The physic material's stored form and its kit material.
#include "Runtime/Physics/PhysicMaterial.h"

#include <algorithm>

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
float KitRestitution(float bounciness) { return std::clamp(bounciness, 0.0f, 1.0f); }
}  // namespace

template <class TransferFunction> void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The old name "bouncyness" is in the serialization's rename table.
    transfer.Transfer(m_DynamicFriction, "dynamicFriction", kMetaScriptVisible);
    transfer.Transfer(m_StaticFriction, "staticFriction", kMetaScriptVisible);
    transfer.Transfer(m_Bounciness, "bounciness", kMetaScriptVisible);
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2");
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}

IMPLEMENT_OBJECT_TRANSFERS(PhysicMaterial)

void PhysicMaterial::Reset()
{
    Super::Reset();
    m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_DynamicFriction = PhysicsManager::kDefaultFriction;
    m_StaticFriction = PhysicsManager::kDefaultFriction;
    m_Bounciness = 0.0f;
    m_DynamicFriction2 = 0.0f;
    m_StaticFriction2 = 0.0f;
}

// May run again on the same object: the kit material is created once, and later calls only push
// the current values into it, so holders of its pointer see the change.
void PhysicMaterial::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (gPhysicsSDK == nullptr)
        return;
    if (m_KitMaterial == nullptr)
    {
        m_KitMaterial = gPhysicsSDK->createMaterial(m_StaticFriction, m_DynamicFriction, KitRestitution(m_Bounciness));
        // After a failure m_KitMaterial stays null, and ApplyToKitMaterial then returns without
        // doing anything.
        if (m_KitMaterial == nullptr)
            LogError(
                "Could not create Material. Maybe you have too many materials in your scene. Only 65535 are allowed.",
                0, GetInstanceID());
    }
    ApplyToKitMaterial();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetDefaultMaterialInstanceID() == GetInstanceID())
        ApplyToDefaultKitMaterial();
}

void PhysicMaterial::ApplyToKitMaterial(physx::PxMaterial* target) const
{
    physx::PxMaterial* material = target != nullptr ? target : m_KitMaterial;
    if (material == nullptr)
        return;
    material->setDynamicFriction(m_DynamicFriction);
    material->setStaticFriction(m_StaticFriction);
    material->setRestitution(KitRestitution(m_Bounciness));
    // The stored integers are cast straight to the kit's enum, so they must keep its numbering;
    // the default 0 is the average mode.
    material->setFrictionCombineMode(static_cast<physx::PxCombineMode::Enum>(m_FrictionCombine));
    material->setRestitutionCombineMode(static_cast<physx::PxCombineMode::Enum>(m_BounceCombine));
}

void PhysicMaterial::ApplyToDefaultKitMaterial() const
{
    physx::PxMaterial* material = nullptr;
    // Asks for one material from index 0. The count must be checked first, because a null pointer
    // passed on would make ApplyToKitMaterial write to this object's own material instead.
    if (gPhysicsSDK != nullptr && gPhysicsSDK->getMaterials(&material, 1, 0) == 1)
        ApplyToKitMaterial(material);
}

void PhysicMaterial::ReleaseKitMaterial()
{
    if (m_KitMaterial == nullptr)
        return;
    m_KitMaterial->release();
    // Clearing the pointer makes a second release harmless and lets a later AwakeFromLoad create a
    // new material.
    m_KitMaterial = nullptr;
}

void PhysicMaterial::CleanupBeforeDestroy()
{
    // The kit material goes first, while this object is still whole, and the base class cleans up
    // after it.
    ReleaseKitMaterial();
    Super::CleanupBeforeDestroy();
}
