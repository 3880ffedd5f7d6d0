#include "Platform/Host/HostTextInput.h"

namespace
{
HostTextHandler g_TextHandler;
}  // namespace

void SetHostTextHandler(HostTextHandler handler) { g_TextHandler = std::move(handler); }

void DeliverHostTextEvent(const HostTextEvent& event)
{
    if (g_TextHandler)
        g_TextHandler(event);
}
