// MoxelEngine.Light, by internal call.
#include "Managed/Engine/Light.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
Color Light::color() const
{
    return GetValueByCall<"MoxelEngine.Light::INTERNAL_get_color(MoxelEngine.Color&)", Color>(this);
}

void Light::set_color(Color value)
{
    SetValueByCall<"MoxelEngine.Light::INTERNAL_set_color(MoxelEngine.Color&)">(this, value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Light, MoxelEngine::Behaviour, "Light") {}
