// The splash in a window before the engine's first frame: the composed
// splash uploaded as a texture, stretched over the main display's system
// framebuffer through the back-buffer blitter, presented and swapped. The
// window has no OpenGL ES context before the graphics device starts, so the
// splash reaches it from the device's start until the first frame.
#pragma once

#include "Classes/Shell/Display/DisplaySurface.h"

// False, with nothing drawn, without a splash, an OpenGL ES device or the
// surface's system framebuffer.
bool DrawSplashIntoSurfaceGLES(MoxelDisplaySurfaceGLES& surface);
// Draws the splash into the main display, presents it and swaps the host's
// window; nothing before rendering is set up or once the splash is gone.
void PresentSplashScreen();
