// SystemInfo's internal calls and registration.
#include "Managed/Engine/SystemInfo.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/SystemInfoCalls.h"

namespace MoxelEngine
{
// Forwards the device identifier request to one internal call, keeping no copy here, and registers
// the class with no members of its own.
ostrac::Ref<ostrac::String> SystemInfo::deviceUniqueIdentifier()
{
    return Calls::SystemInfo::get_deviceUniqueIdentifier();
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::SystemInfo, ostrac::Object) {}
