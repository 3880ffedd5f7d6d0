// SystemInfo's internal calls and registration.
#include "Managed/Engine/SystemInfo.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/StaticCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<ostrac::String> SystemInfo::deviceUniqueIdentifier()
{
    return CallByName<"MoxelEngine.SystemInfo::get_deviceUniqueIdentifier()", ostrac::Ref<ostrac::String>()>();
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::SystemInfo, ostrac::Object, "SystemInfo") {}
