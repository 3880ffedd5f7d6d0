// SDL's text input, its input-method editing and the Backspace, Return and
// Escape keys as the host's text events.
#pragma once

#include <SDL2/SDL_events.h>

#include "Platform/Host/HostTextInput.h"

// False for an event that is none of these.
bool MapSDLTextEvent(const SDL_Event& sdlEvent, HostTextEvent& event);
