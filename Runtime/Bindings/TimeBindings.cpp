// The Time bindings over the time manager; double-precision clocks are
// handed to scripts as floats.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/InternalCalls/TimeCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Player/TimeManager.h"

void RegisterTimeBindings()
{
    RegisterBinding(
        Calls::Time::get_time, +[] { return static_cast<float>(GetTimeManager().GetActiveTime().time); });
    RegisterBinding(
        Calls::Time::get_deltaTime, +[] { return GetTimeManager().GetActiveTime().deltaTime; });
    RegisterBinding(
        Calls::Time::get_unscaledTime, +[] { return static_cast<float>(GetTimeManager().GetUnscaledTime()); });
    RegisterBinding(
        Calls::Time::get_unscaledDeltaTime,
        +[] { return static_cast<float>(GetTimeManager().GetUnscaledDeltaTime()); });
    RegisterBinding(
        Calls::Time::get_timeScale, +[] { return GetTimeManager().GetTimeScale(); });
    // Out of range values are refused, logged, by the manager.
    RegisterBinding(
        Calls::Time::set_timeScale, +[](float value) { GetTimeManager().SetTimeScale(value); });
    RegisterBinding(
        Calls::Time::get_realtimeSinceStartup, +[] { return static_cast<float>(GetTimeManager().GetRealtime()); });
}
