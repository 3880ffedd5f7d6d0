// Lifecycle event names, and the state the events leave.
#include "Platform/Host/HostLifecycleEvent.h"

#include <iterator>

namespace
{
struct EventName
{
    HostLifecycleEvent event;
    const char* name;
};

// Serves both directions, so a name that can be printed can also be parsed. An event without a row
// here would get an empty name.
constexpr EventName kEventNames[] = {
    {HostLifecycleEvent::kDidBecomeActive, "activate"},   {HostLifecycleEvent::kWillResignActive, "resign"},
    {HostLifecycleEvent::kDidEnterBackground, "background"}, {HostLifecycleEvent::kWillEnterForeground, "foreground"},
    {HostLifecycleEvent::kDidReceiveMemoryWarning, "memory"}, {HostLifecycleEvent::kWillTerminate, "terminate"},
};
}  // namespace

// The result points at a string literal, so the caller never frees it.
const char* GetHostLifecycleEventName(HostLifecycleEvent event)
{
    for (const EventName& entry : kEventNames)
        if (entry.event == event)
            return entry.name;
    return "";
}

// The match is exact, including case; event is written only on success.
bool ParseHostLifecycleEventName(const std::string& name, HostLifecycleEvent& event)
{
    for (const EventName& entry : kEventNames)
    {
        if (name == entry.name)
        {
            event = entry.event;
            return true;
        }
    }
    return false;
}

namespace
{
// Sets the flag to the value and answers whether it was the other one.
bool Change(bool& flag, bool value)
{
    if (flag == value)
        return false;
    flag = value;
    return true;
}
}  // namespace

// A fresh state is inactive and in the foreground, so a first "activate" flips m_Active and is
// admitted, a second finds it set and is not, and a "resign" before the first is refused too.
bool HostLifecycleState::Admit(HostLifecycleEvent event)
{
    // Nothing clears m_Terminated, so termination is final for this object.
    if (m_Terminated)
        return false;
    switch (event)
    {
        case HostLifecycleEvent::kDidBecomeActive:
            return Change(m_Active, true);
        case HostLifecycleEvent::kWillResignActive:
            return Change(m_Active, false);
        case HostLifecycleEvent::kDidEnterBackground:
            return Change(m_Background, true);
        case HostLifecycleEvent::kWillEnterForeground:
            return Change(m_Background, false);
        case HostLifecycleEvent::kDidReceiveMemoryWarning:
            return true;
        case HostLifecycleEvent::kWillTerminate:
            return Change(m_Terminated, true);
    }
    // Reached only by a value outside the enumerators, as each case returns.
    return false;
}
