// Where a host backend delivers touch events: the shell installs the
// handler once it can take touches. Main thread only.
#pragma once

#include "Platform/Host/HostTouch.h"

// Null (the default) drops touch events.
void SetHostTouchHandler(HostTouchHandler handler);
void DeliverHostTouchEvent(const HostTouchEvent& event);
