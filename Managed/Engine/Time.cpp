// Time's internal calls and registration.
#include "Managed/Engine/Time.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/TimeCalls.h"

namespace MoxelEngine
{
float Time::time() { return Calls::Time::get_time(); }
float Time::deltaTime() { return Calls::Time::get_deltaTime(); }
float Time::unscaledTime() { return Calls::Time::get_unscaledTime(); }
float Time::unscaledDeltaTime() { return Calls::Time::get_unscaledDeltaTime(); }
float Time::timeScale() { return Calls::Time::get_timeScale(); }

void Time::set_timeScale(float value) { Calls::Time::set_timeScale(value); }

float Time::realtimeSinceStartup() { return Calls::Time::get_realtimeSinceStartup(); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Time, ostrac::Object) {}
