// The graphics settings' always-included shaders, parsed up front, and
// their preloaded variant collections, warmed up.
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"

void GraphicsSettings::PrepareAlwaysIncludedShaders()
{
    for (const PPtr<Shader>& reference : m_AlwaysIncludedShaders)
        if (Shader* shader = DynamicObjectCast<Shader>(InstanceIDToObject(reference.GetInstanceID())))
            shader->EnsureParsed();
}

void GraphicsSettings::WarmUpPreloadedShaders()
{
    for (const PPtr<ShaderVariantCollection>& reference : m_PreloadedShaders)
        if (auto* collection =
                DynamicObjectCast<ShaderVariantCollection>(InstanceIDToObject(reference.GetInstanceID())))
            collection->WarmUp();
}
