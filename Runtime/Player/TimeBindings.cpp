// The Time bindings over the time manager; double-precision clocks are
// handed to scripts as floats.
#include "Runtime/Player/PlayerBindings.h"

#include "Runtime/InternalCalls/TimeCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Player/TimeManager.h"

void RegisterTimeBindings()
{
    RegisterBinding(
        Calls::Time::time.get, +[] { return static_cast<float>(GetTimeManager().GetActiveTime().time); });
    RegisterBinding(
        Calls::Time::deltaTime.get, +[] { return GetTimeManager().GetActiveTime().deltaTime; });
    RegisterBinding(
        Calls::Time::unscaledTime.get, +[] { return static_cast<float>(GetTimeManager().GetUnscaledTime()); });
    RegisterBinding(
        Calls::Time::unscaledDeltaTime.get,
        +[] { return static_cast<float>(GetTimeManager().GetUnscaledDeltaTime()); });
    RegisterBinding(
        Calls::Time::timeScale.get, +[] { return GetTimeManager().GetTimeScale(); });
    // Out of range values are refused, logged, by the manager.
    RegisterBinding(
        Calls::Time::timeScale.set, +[](float value) { GetTimeManager().SetTimeScale(value); });
    RegisterBinding(
        Calls::Time::realtimeSinceStartup.get, +[] { return static_cast<float>(GetTimeManager().GetRealtime()); });
}
