// SDLHost: the windowed backend. One SDL window with an OpenGL ES context
// (through EGL, so the engine's context glue drives it), lifecycle events
// from SDL's queue, the frame timer on CLOCK_MONOTONIC, presents by buffer
// swaps. F8 turns the simulated device a quarter turn; the window takes the
// shape the interface turns to.
#pragma once

#include <memory>

#include "Platform/Host/HostBackend.h"

// Null, with a logged reason, when SDL has no video. `frameCount` 0 runs until quit.
std::unique_ptr<HostBackend> CreateSDLHost(int frameCount);
// An OpenGL ES context of the API version on the window of the SDL host,
// made current and handed to the engine's context glue.
bool CreateSDLGLESContext(int apiVersion);
