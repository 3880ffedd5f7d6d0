#include "Platform/Host/IdleTimer.h"

namespace
{
const IdleTimerSwitch* g_Switch = nullptr;
bool g_Enabled = true;
}  // namespace

void SetIdleTimerSwitch(const IdleTimerSwitch* idleSwitch) { g_Switch = idleSwitch; }

bool GetIdleTimerEnabled() { return g_Switch != nullptr ? g_Switch->isEnabled() : g_Enabled; }

void SetIdleTimerEnabled(bool enabled)
{
    if (g_Switch != nullptr)
        g_Switch->setEnabled(enabled);
    else
        g_Enabled = enabled;
}
