/*
 * Sends reads and writes to the installed switch, or to a kept flag without one; changing the
 * switch copies no value between them.
 */
#include "Platform/Host/IdleTimer.h"

namespace
{
const IdleTimerSwitch* g_IdleSwitch = nullptr;
bool g_IdleTimerEnabled = true;
}  // namespace

void SetIdleTimerSwitch(const IdleTimerSwitch* idleSwitch) { g_IdleSwitch = idleSwitch; }

bool GetIdleTimerEnabled() { return g_IdleSwitch != nullptr ? g_IdleSwitch->isEnabled() : g_IdleTimerEnabled; }

void SetIdleTimerEnabled(bool enabled)
{
    if (g_IdleSwitch != nullptr)
        g_IdleSwitch->setEnabled(enabled);
    else
        g_IdleTimerEnabled = enabled;
}
