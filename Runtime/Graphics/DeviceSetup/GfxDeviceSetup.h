// Creating the graphics device for the rendering API the shell selected.
#pragma once

#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

// Runs the graphics-initialisation hooks, creates the device for the shell's
// rendering API (the null device in batch mode, which draws and writes
// nothing) and makes it current (null when creation failed). False tells
// the shell to give up.
bool CreateGraphicsDevice();
// What a device that lost its resources rebuilds above itself (the bits of
// GfxResourceRecreationBits): loaded textures upload again, then render
// textures let go of theirs. Registered with every device this creates.
void RecreateEngineGfxResources(GfxDevice& device, int bits);
// 8, 11 and 17: the OpenGL ES device; anything else (Metal included: this
// platform has no Metal device) null.
GfxDevice* CreateGfxDeviceForRenderer(int renderer);
// The renderer type of a rendering API code: 2 → 8, 3 → 11, 4 → 16, anything else → 4.
int GetRendererForRenderingAPI(int api);
// The GLES level a "-gles-level N" request names (1 to 5), or 5 for none:
// the way to reach the ES 3.1 levels, which no rendering API code selects.
int GetRequestedGLESLevel();
// The level a "-gles-level" value names: one digit from 1 to 5.
bool ParseGLESLevel(const std::string& text, int& level);
// The client mode a "-gfx-threading" value names: "direct" (no client),
// "client" (the client passing calls straight on) or "threaded" (the client
// in front of a worker on its own render thread).
bool ParseGfxThreading(const std::string& text, GfxDeviceClientMode& mode);
// The mode "-gfx-threading" asks for; none without the switch or with a
// value it does not name (logged).
GfxDeviceClientMode GetRequestedGfxThreading();
