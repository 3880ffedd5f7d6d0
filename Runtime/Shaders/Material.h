// Material (least form): a shader and the textures of its saved properties.
// Only these references exist yet (the unused-asset walk follows them); the
// colours, floats and keywords arrive with the shader runtime.
#pragma once

#include <utility>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Support/CoreString.h"

class Texture;
template <>
inline const char* PPtr<Texture>::GetTypeString()
{
    return "PPtr<Texture>";
}

class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, NamedObject, 21, false)
public:
    // One texture property: the texture it samples.
    struct TexEnv
    {
        PPtr<Texture> m_Texture;

        static const char* GetTypeString() { return "TexEnv"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    using TexEnvList = DynamicArray<std::pair<CoreString, TexEnv>>;

    struct SavedProperties
    {
        TexEnvList m_TexEnvs;

        static const char* GetTypeString() { return "PropertySheet"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    Material(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetShaderInstanceID() const { return m_Shader.GetInstanceID(); }
    void SetShaderInstanceID(int32_t instanceID) { m_Shader.SetInstanceID(instanceID); }
    const TexEnvList& GetTexEnvs() const { return m_SavedProperties.m_TexEnvs; }
    // Sets the texture of the named property, adding the property when new.
    void SetTextureInstanceID(const char* propertyName, int32_t instanceID);

private:
    PPtr<Shader> m_Shader;
    SavedProperties m_SavedProperties;
};
