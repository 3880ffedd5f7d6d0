#include "Platform/Host/HostLifecycleEvent.h"

#include <iterator>

namespace
{
struct EventName
{
    HostLifecycleEvent event;
    const char* name;
};

constexpr EventName kEventNames[] = {
    {HostLifecycleEvent::kDidBecomeActive, "activate"},   {HostLifecycleEvent::kWillResignActive, "resign"},
    {HostLifecycleEvent::kDidEnterBackground, "background"}, {HostLifecycleEvent::kWillEnterForeground, "foreground"},
    {HostLifecycleEvent::kDidReceiveMemoryWarning, "memory"}, {HostLifecycleEvent::kWillTerminate, "terminate"},
};
}  // namespace

const char* GetHostLifecycleEventName(HostLifecycleEvent event)
{
    for (const EventName& entry : kEventNames)
        if (entry.event == event)
            return entry.name;
    return "";
}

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
