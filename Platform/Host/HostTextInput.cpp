/*
 * Passes each text event straight to the one installed handler, or drops it without one.
 */
#include "Platform/Host/HostTextInput.h"

namespace
{
HostTextHandler g_TextHandler = nullptr;
}  // namespace

void SetHostTextHandler(HostTextHandler handler) { g_TextHandler = handler; }

void DeliverHostTextEvent(const HostTextEvent& event)
{
    if (g_TextHandler != nullptr)
        g_TextHandler(event);
}
