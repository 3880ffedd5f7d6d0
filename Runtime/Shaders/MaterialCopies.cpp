// Materials made at run time: from a shader, as a copy, and the per-owner
// instances that renderers hand to scripts.
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Shaders/Material.h"

namespace
{
constexpr char kInstanceSuffix[] = " (Instance)";
// A material instantiated with nothing to copy is named as the default
// material would be.
constexpr char kDefaultMaterialName[] = "Default-Material";
// clang-format off
constexpr char kEditModeInstanceWarning[] = "Instantiating material due to calling renderer.material during edit mode. This will leak materials into the scene. You most likely want to use renderer.sharedMaterial instead.";
// clang-format on
// The mode AwakeFromLoad gets for objects made at run time.
constexpr int kAwakeFromCode = 4;

// Produced, reset, set up and woken; null when the class cannot be made.
template <class SetUp>
Material* MakeMaterial(uint32_t hideFlags, SetUp&& setUp)
{
    Material* material = ProduceObject<Material>();
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->SetHideFlags(hideFlags);
    setUp(*material);
    material->AwakeFromLoad(kAwakeFromCode);
    return material;
}
}  // namespace

void Material::SetUpFromShader(Shader* shader)
{
    if (shader != nullptr)
        SetName(shader->GetName());
    SetShader(shader);
}

void Material::SetUpAsCopyOf(const Material& source)
{
    SetName(source.GetName());
    CopyPropertiesFrom(source);
}

Material* Material::CreateMaterial(Shader* shader, uint32_t hideFlags)
{
    return MakeMaterial(hideFlags, [&](Material& material) { material.SetUpFromShader(shader); });
}

Material* Material::CreateMaterialCopy(const Material& source, uint32_t hideFlags)
{
    return MakeMaterial(hideFlags, [&](Material& material) { material.SetUpAsCopyOf(source); });
}

Material* Material::GetInstanceForRenderer(Material* material, const Object& owner, bool silent)
{
    const int32_t ownerID = owner.GetInstanceID();
    if (material != nullptr && material->m_Owner != 0 && material->m_Owner == ownerID)
        return material;
    if (!silent && !IsWorldPlaying())
        LogWarning(kEditModeInstanceWarning, 0, owner.GetInstanceID());
    Material* instance = MakeMaterial(0, [&](Material& made) {
        if (material != nullptr)
            made.SetUpAsCopyOf(*material);
        const std::string baseName = material != nullptr ? material->GetName() : kDefaultMaterialName;
        made.SetName((baseName + kInstanceSuffix).c_str());
        made.m_Owner = ownerID;
    });
    return instance != nullptr ? instance : material;
}
