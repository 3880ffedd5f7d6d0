// Which SDL events are application lifecycle events: focus gained and lost
// are activation and resignation, minimising and restoring are background and
// foreground, quitting and termination end the application, low memory is a
// memory warning.
#pragma once

#include <SDL2/SDL_events.h>

#include "Platform/Host/HostLifecycleEvent.h"

// False for an event that is none of these.
bool MapSDLEvent(const SDL_Event& event, HostLifecycleEvent& lifecycleEvent);
// An output device added or removed: the audio route changed. Capture
// devices are not outputs.
bool IsSDLAudioRouteChange(const SDL_Event& event);
