/*
 * Supplies the material for a configurable render path shader, creating it on first use and
 * finding it again through an instance ID that the caller keeps in the slot.
 */
#include "Runtime/Renderers/RenderPathMaterial.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"

namespace
{
int ActiveSubShaderPassCount(const Shader& shader)
{
    const Shadrix::RuntimeShader* runtime = shader.GetRuntimeShader();
    if (runtime == nullptr || runtime->subShaders.empty())
        return 0;
    // A negative index turns into a huge unsigned value, so the single bound check below rejects
    // it too.
    const size_t active = static_cast<size_t>(runtime->activeSubShader);
    return active < runtime->subShaders.size() ? runtime->subShaders[active]->passCount : 0;
}
}  // namespace

Material* GetRenderPathMaterial(const BuiltinShaderSettings& setting, int& slot, int requiredPasses)
{
    auto* shader = DynamicObjectCast<Shader>(InstanceIDToObject(setting.m_Shader.GetInstanceID()));
    if (shader == nullptr)
        return nullptr;
    // Too few passes logs an error and gives null, leaving the slot and its material untouched.
    if (ActiveSubShaderPassCount(*shader) < requiredPasses)
    {
        const std::string message =
            FormatString("This custom render path shader needs to have at least %i passes.", requiredPasses);
        LogError(message.c_str(), 0, shader->GetInstanceID());
        return nullptr;
    }
    // The slot holds an ID, not a pointer, so a destroyed material is noticed and recreated. A
    // changed setting keeps the material and switches its shader.
    auto* material = DynamicObjectCast<Material>(Object::IDToPointer(slot));
    if (material == nullptr)
    {
        material = Material::CreateMaterial(shader, Material::kProcessWideHideFlags);
        slot = material->GetInstanceID();
    }
    else if (material->GetShader() != shader)
        material->SetShader(shader);
    return material;
}
