// Materials made at run time: from a shader, as a copy, the per-renderer
// instances that renderers hand to scripts, the two process-wide materials,
// and the content checksum batching code keys generated materials by.
#include <cstring>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Support/Crc32.h"

namespace
{
// Makes materials at run time. NewMaterial produces the bare object, and the creation methods then
// fill in its name, shader and saved values. GetInstanceForRenderer goes further: it copies the
// live sheet, keywords and hashes too, and marks the copy with the renderer's instance ID, by
// which a later call recognises it. The default and empty materials are made on first request and
// remembered by instance ID rather than by pointer. The checksum at the end reads saved values and
// keywords, not the live sheet.
constexpr char kInstanceSuffix[] = " (Instance)";
constexpr char kDefaultShaderName[] = "Standard";
constexpr char kDefaultMaterialName[] = "Default-Material";
// clang-format off
constexpr char kEditModeInstanceError[] = "Instantiating material due to calling renderer.material during edit mode. This will leak materials into the scene. You most likely want to use renderer.sharedMaterial instead.";
// clang-format on

int32_t s_DefaultMaterial = 0;
// 0 stands for not made yet, here and in the default material's ID.
int32_t s_EmptyMaterial = 0;

// Made, reset and woken as objects made by code; null when the class cannot be made.
Material* NewMaterial(uint32_t hideFlags)
{
    Material* material = ProduceObject<Material>();
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->AwakeFromLoad(Material::kAwakeFromCode);
    material->SetHideFlags(hideFlags);
    return material;
}

// Gives null for an ID that does not lead to a Material, which is what makes the getters below
// build a new one.
Material* HeldMaterial(int32_t instanceID) { return DynamicObjectCast<Material>(Object::IDToPointer(instanceID)); }

template <class Value> void AppendBytes(std::string& bytes, const Value& value)
{
    // Takes the value's memory as it stands, so Value must be plain data without padding; padding
    // bytes could differ between equal values and change the checksum.
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
}
}  // namespace

void Material::SetUpFromShader(Shader* shader)
{
    NoteChange();
    SetName(shader != nullptr ? shader->GetName() : "");
    m_Shader.SetInstanceID(shader != nullptr ? shader->GetInstanceID() : 0);
    // Made on the error shader: its defaults would stand in for the shader's own.
    m_SavedProperties.Clear();
    // Has to follow the new shader reference and the cleared values, since the properties are
    // built for them.
    BuildProperties();
}

void Material::SetUpAsCopyOf(const Material& source)
{
    NoteChange();
    SetName(source.GetName());
    m_Shader = source.m_Shader;
    // A new material holds the error shader's defaults, which would win
    // over the source's values for every name both shaders declare.
    m_SavedProperties.Clear();
    // AddMissingFrom leaves present entries alone; on the maps just emptied it amounts to a full
    // copy.
    m_SavedProperties.AddMissingFrom(source.m_SavedProperties);
    BuildProperties();
}

Material* Material::CreateMaterial(Shader* shader, uint32_t hideFlags)
{
    Material* material = NewMaterial(hideFlags);
    if (material != nullptr)
        material->SetUpFromShader(shader);
    return material;
}

Material* Material::CreateMaterialCopy(const Material& source, uint32_t hideFlags)
{
    Material* material = NewMaterial(hideFlags);
    if (material != nullptr)
        material->SetUpAsCopyOf(source);
    return material;
}

Material* Material::GetInstanceForRenderer(Material* material, const Object* renderer, bool silent)
{
    Material* source = material != nullptr ? material : GetDefaultMaterial();
    if (source == nullptr)
        return nullptr;
    // Without a renderer the owner is 0, so a material whose owner is also 0 is returned as it is.
    const int32_t owner = renderer != nullptr ? renderer->GetInstanceID() : 0;
    // This makes repeated calls cheap and stable. For renderer 120, a material with owner 0 is
    // copied and the copy gets owner 120; passing that copy in again with the same renderer
    // returns it, without a second copy.
    if (source->m_OwnerRendererInstanceID == owner)
        return source;
    // The message does not stop the call: the copy is still made.
    if (!silent && !IsWorldPlaying())
        LogError(kEditModeInstanceError, 0, owner);
    // Done before copying, so that there is a sheet to duplicate below if the source can have one.
    source->EnsureSheet();

    Material* copy = source->NewRendererInstanceObject();
    // On failure the caller gets the shared source, so changes made through the result then reach
    // its other users too.
    if (copy == nullptr)
        return source;
    // The suffix is added per copy: "Rock" becomes "Rock (Instance)", and a copy of that for
    // another renderer "Rock (Instance) (Instance)".
    copy->SetName((std::string(source->GetName()) + kInstanceSuffix).c_str());
    copy->m_Shader = source->m_Shader;
    copy->m_OwnerRendererInstanceID = owner;
    // The copy gets a sheet of its own, so later setters on it leave the source's live values
    // alone.
    copy->ReplaceProperties(source->m_Properties != nullptr
                                ? LabelNewObject<Shadrix::PropertySheet>(kMemShaderId, *source->m_Properties)
                                : nullptr);
    copy->m_CustomRenderQueue = source->m_CustomRenderQueue;
    copy->m_SavedProperties = source->m_SavedProperties;
    copy->m_ShaderKeywords = source->m_ShaderKeywords;
    copy->m_ShaderKeywordSet = source->m_ShaderKeywordSet;
    copy->m_ShadowCasterHash = source->m_ShadowCasterHash;
    copy->m_StateKeyHash = source->m_StateKeyHash;
    // The flag travels with the two hashes: if the source's were out of date, the copy's are
    // marked so as well.
    copy->m_HashesDirty = source->m_HashesDirty;
    copy->NoteChange();
    return copy;
}

Material* Material::NewRendererInstanceObject() const { return NewMaterial(0); }

Material* Material::GetDefaultMaterial()
{
    if (Material* held = HeldMaterial(s_DefaultMaterial))
        return held;
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kDefaultShaderName) : nullptr;
    // With no mapper, or no shader of that name, the material is still made, on the error shader.
    Material* material = CreateMaterial(shader != nullptr ? shader : Shader::GetErrorShader(), kProcessWideHideFlags);
    if (material == nullptr)
        return nullptr;
    material->SetName(kDefaultMaterialName);
    // Stored only after success, so a failed attempt is repeated by the next call.
    s_DefaultMaterial = material->GetInstanceID();
    return material;
}

Material* Material::GetEmptyMaterial()
{
    if (Material* held = HeldMaterial(s_EmptyMaterial))
        return held;
    // No SetUpFromShader follows: this material stays as resetting and waking left it, apart from
    // its hide flags.
    Material* material = NewMaterial(kProcessWideHideFlags);
    if (material == nullptr)
        return nullptr;
    s_EmptyMaterial = material->GetInstanceID();
    return material;
}

void Material::CleanupClass()
{
    // Forgets the IDs without destroying the objects; the next request makes new ones.
    s_DefaultMaterial = 0;
    s_EmptyMaterial = 0;
}

void Material::AppendCRCInput(std::string& bytes) const
{
    const MoxelPropertySheet& saved = m_SavedProperties;
    // Sizes per entry: a texture takes 4 + 8 + 8 + 4 = 24 bytes (ID, scale, offset, texture ID), a
    // float 4 + 4 = 8, a colour 4 + 16 = 20. One of each adds 52 bytes to the fixed part.
    bytes.reserve(bytes.size() + sizeof(int32_t) + sizeof(ShaderKeywordSet) + 24 * saved.m_TexEnvs.size() +
                  8 * saved.m_Floats.size() + 20 * saved.m_Colors.size());
    AppendBytes(bytes, m_Shader.GetInstanceID());
    AppendBytes(bytes, m_ShaderKeywordSet.words);
    // The maps run in ID order, so equal contents give equal bytes whatever order they were set
    // in. Property IDs differ between runs, so the checksum is only comparable within one run.
    for (const auto& [nameID, texEnv] : saved.m_TexEnvs)
    {
        AppendBytes(bytes, nameID);
        AppendBytes(bytes, texEnv.m_Scale);
        AppendBytes(bytes, texEnv.m_Offset);
        AppendBytes(bytes, texEnv.m_Texture.GetInstanceID());
    }
    for (const auto& [nameID, value] : saved.m_Floats)
    {
        AppendBytes(bytes, nameID);
        AppendBytes(bytes, value);
    }
    for (const auto& [nameID, color] : saved.m_Colors)
    {
        AppendBytes(bytes, nameID);
        AppendBytes(bytes, color);
    }
}

uint32_t Material::ComputeCRC() const
{
    std::string bytes;
    AppendCRCInput(bytes);
    // Name, render queue and tags are not in the input: materials that differ only there get the
    // same value.
    return Crc32Finish(Crc32Update(Crc32Init(), bytes.data(), bytes.size()));
}
