// Time's internal calls and registration.
#include "Managed/Engine/Time.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/StaticCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
float Time::time() { return CallByName<"MoxelEngine.Time::get_time()", float()>(); }
float Time::deltaTime() { return CallByName<"MoxelEngine.Time::get_deltaTime()", float()>(); }
float Time::unscaledTime() { return CallByName<"MoxelEngine.Time::get_unscaledTime()", float()>(); }
float Time::unscaledDeltaTime() { return CallByName<"MoxelEngine.Time::get_unscaledDeltaTime()", float()>(); }
float Time::timeScale() { return CallByName<"MoxelEngine.Time::get_timeScale()", float()>(); }

void Time::set_timeScale(float value)
{
    CallByName<"MoxelEngine.Time::set_timeScale(System.Single)", void(float)>(value);
}

float Time::realtimeSinceStartup() { return CallByName<"MoxelEngine.Time::get_realtimeSinceStartup()", float()>(); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Time, ostrac::Object, "Time") {}
