// The skybox component's stored form and the material it names.
#include "Runtime/Camera/Skybox.h"

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Gives the PPtr in Transfer a target type that carries a type name and nothing else.
struct SkyboxMaterialReference
{
    static const char* GetTypeString() { return "Material"; }
};
}  // namespace

template <class TransferFunction> void Skybox::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<SkyboxMaterialReference> material(m_CustomSkybox);
    transfer.Transfer(material, "m_CustomSkybox", kMetaScriptVisible);
    // The member is a plain instance ID, so the transfer works on a local PPtr; only a reading
    // transfer copies the result back.
    if constexpr (TransferFunction::kIsReading)
        m_CustomSkybox = material.GetInstanceID();
}

IMPLEMENT_OBJECT_TRANSFERS(Skybox)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Skybox);

// Resolved anew on each call; an ID that no longer resolves stays stored.
int32_t Skybox::GetMaterial() const { return InstanceIDToObject(m_CustomSkybox) != nullptr ? m_CustomSkybox : 0; }
