// Where touch events go: the installed handler, or nowhere.
#include "Platform/Host/HostTouch.h"

namespace
{
HostTouchHandler g_TouchHandler = nullptr;
}  // namespace

void SetHostTouchHandler(HostTouchHandler handler) { g_TouchHandler = handler; }

void DeliverHostTouchEvent(const HostTouchEvent& event)
{
    if (g_TouchHandler != nullptr)
        g_TouchHandler(event);
}
