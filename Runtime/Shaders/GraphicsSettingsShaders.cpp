// The graphics settings' always-included shaders, parsed up front.
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Shaders/Shader.h"

void GraphicsSettings::PrepareAlwaysIncludedShaders()
{
    for (const PPtr<Shader>& reference : m_AlwaysIncludedShaders)
        if (Shader* shader = DynamicObjectCast<Shader>(InstanceIDToObject(reference.GetInstanceID())))
            shader->EnsureParsed();
}
