// How the engine reaches the shell's display manager, which sits above it:
// the shell installs its entry points when it makes the display manager.
// Scripts hold a display as a native handle; the handle of a screen is its
// number plus one, so that zero stays the placeholder of no display.
#pragma once

#include <cstdint>
#include <span>

class RenderSurfaceBase;

struct DisplayManagerAccess
{
    // The screens with a display, as the display manager lists them now.
    std::span<const int> (*listedScreens)();
    void (*systemSize)(int screen, int* width, int* height);
    void (*renderBuffers)(int screen, RenderSurfaceBase** color, RenderSurfaceBase** depth);
    void (*setRenderingResolution)(int screen, int width, int height);
    // Whether cameras targeting the display render: display 0 only here.
    bool (*isDisplayActive)(int display);
};

// Null removes it; the access must outlive its installation.
void SetDisplayManagerAccess(const DisplayManagerAccess* access);
const DisplayManagerAccess* GetDisplayManagerAccess();

inline intptr_t DisplayHandleForScreen(int screen) { return static_cast<intptr_t>(screen) + 1; }
// The screen of a handle that a listed screen has; false for any other
// handle (the placeholder, a stale or a forged one) or without access.
bool ScreenForDisplayHandle(intptr_t handle, int* screen);
