/*
 * Decides whether a lifecycle event changes the application's state, by comparing it with three
 * flags that Change updates.
 */
#include "Platform/Host/HostLifecycleState.h"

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

// Activity and background are separate flags: entering the background does not clear m_Active, so
// a resign after it is still admitted.
bool HostLifecycleState::Admit(HostLifecycleEvent event)
{
    if (m_Terminated)
        return false;
    switch (event)
    {
        case HostLifecycleEvent::kDidBecomeActive: return Change(m_Active, true);
        case HostLifecycleEvent::kWillResignActive: return Change(m_Active, false);
        case HostLifecycleEvent::kDidEnterBackground: return Change(m_Background, true);
        case HostLifecycleEvent::kWillEnterForeground: return Change(m_Background, false);
        // Touches no flag, so repeated warnings all pass until termination.
        case HostLifecycleEvent::kDidReceiveMemoryWarning: return true;
        case HostLifecycleEvent::kWillTerminate: return Change(m_Terminated, true);
    }
    return false;
}
