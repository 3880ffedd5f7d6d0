// The material's stored references.
#include "Runtime/Shaders/Material.h"

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void Material::TexEnv::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Texture);
}

template <class TransferFunction>
void Material::SavedProperties::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_TexEnvs);
}

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Shader);
    TRANSFER(m_SavedProperties);
}

void Material::SetTextureInstanceID(const char* propertyName, int32_t instanceID)
{
    for (auto& entry : m_SavedProperties.m_TexEnvs)
    {
        if (entry.first == propertyName)
        {
            entry.second.m_Texture.SetInstanceID(instanceID);
            return;
        }
    }
    TexEnv texEnv;
    texEnv.m_Texture.SetInstanceID(instanceID);
    m_SavedProperties.m_TexEnvs.push_back(std::make_pair(CoreString(propertyName), texEnv));
}

IMPLEMENT_OBJECT_TRANSFERS(Material)
