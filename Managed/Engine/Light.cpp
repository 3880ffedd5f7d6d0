// MoxelEngine.Light, by internal call.
#include "Managed/Engine/Light.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/LightCalls.h"

namespace MoxelEngine
{
Color Light::color() const
{
    return GetValueByCall(Calls::Light::INTERNAL_get_color, this);
}

void Light::set_color(Color value)
{
    SetValueByCall(Calls::Light::INTERNAL_set_color, this, value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Light, MoxelEngine::Behaviour) {}
