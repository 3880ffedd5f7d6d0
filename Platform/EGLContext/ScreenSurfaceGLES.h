// The screen of a headless run. A surfaceless context has no default
// framebuffer (drawing to framebuffer 0 fails), so the screen is a
// framebuffer object: an RGBA8 colour renderbuffer and a depth-stencil
// renderbuffer, made on the current context when rendering starts.
#pragma once

#include <cstdint>

struct ScreenSurfaceGLES
{
    uint32_t framebuffer = 0;
    uint32_t colorRenderbuffer = 0;
    uint32_t depthRenderbuffer = 0;
    int width = 0;
    int height = 0;
    // The shell's main display made these objects and deletes them itself.
    bool shellOwned = false;
};

constexpr int kDefaultScreenWidth = 640;
constexpr int kDefaultScreenHeight = 480;

// The size the next screen is made with; sizes below 1 are refused and logged.
void SetHeadlessScreenSize(int width, int height);
// Makes the screen on the current context unless it exists. False, logged,
// when the driver refuses it.
bool CreateScreenSurface();
void DestroyScreenSurface();
// framebuffer 0 while there is no screen.
const ScreenSurfaceGLES& GetScreenSurface();
// The main display's system framebuffer becomes the screen. The caller has
// deleted the glue's own objects (through the device, so its caches agree)
// and keeps ownership of the new ones; an empty record forgets the screen.
void SetShellScreenSurface(uint32_t framebuffer, uint32_t colorRenderbuffer, int width, int height);
