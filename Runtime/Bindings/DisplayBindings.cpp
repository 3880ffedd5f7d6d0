// Display bindings.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Bindings/SurfaceSizeLimit.h"
#include "Runtime/Interfaces/DisplayManagerAccess.h"
#include "Runtime/InternalCalls/DisplayCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Mono/BindingConventions.h"

namespace
{
// The script's RenderBuffer: the render texture's instance ID, then the buffer.
struct ScriptRenderBuffer
{
    // Written as 0 by the code below: these buffers come from the display manager and belong to no
    // render texture.
    int32_t renderTextureInstanceID;
    void* bufferPtr;
};

// The listed screen of the handle; null access for any other.
const DisplayManagerAccess* ListedDisplay(void* nativeDisplay, int& screen)
{
    // The handle is looked up as a number and not dereferenced here, so a stale one simply finds
    // no screen. Callers may use screen only when the returned access is non-null.
    if (!ScreenForDisplayHandle(reinterpret_cast<intptr_t>(nativeDisplay), &screen))
        return nullptr;
    // This result can be null too, so callers' one null test covers both an unlisted handle and an
    // absent display manager.
    return GetDisplayManagerAccess();
}

// Lets a caller leave out an output by passing a null address.
void WriteInt(int32_t* address, int32_t value)
{
    if (address != nullptr)
        *address = value;
}

void Display_GetSystemExtImpl(void* nativeDisplay, int32_t* width, int32_t* height)
{
    // These zeros are what the script receives when the handle names no listed display; both
    // outputs are written either way.
    int w = 0;
    int h = 0;
    int screen = 0;
    if (const DisplayManagerAccess* access = ListedDisplay(nativeDisplay, screen))
        access->systemSize(screen, &w, &h);
    WriteInt(width, w);
    WriteInt(height, h);
}

void Display_GetRenderingBuffersImpl(void* nativeDisplay, MoxelEngine::RenderBuffer* color,
                                     MoxelEngine::RenderBuffer* depth)
{
    // Stay null for an unlisted display, so the script gets buffers with null pointers and not its
    // old values.
    RenderSurfaceBase* colorSurface = nullptr;
    RenderSurfaceBase* depthSurface = nullptr;
    int screen = 0;
    if (const DisplayManagerAccess* access = ListedDisplay(nativeDisplay, screen))
        access->renderBuffers(screen, &colorSurface, &depthSurface);
    WriteScriptingValue(color, ScriptRenderBuffer{0, colorSurface});
    WriteScriptingValue(depth, ScriptRenderBuffer{0, depthSurface});
}

void Display_SetRenderingResolutionImpl(void* nativeDisplay, int32_t width, int32_t height)
{
    int screen = 0;
    const DisplayManagerAccess* access = ListedDisplay(nativeDisplay, screen);
    // The order matters: the size check runs only for a listed display, and a size it refuses
    // never reaches the display manager.
    if (access != nullptr && LimitScriptSurfaceSize("Display.SetRenderingResolution", width, height))
        access->setRenderingResolution(screen, width, height);
}

// Displays on this platform cannot be activated or placed.
void Display_ActivateDisplayImpl(void*, int32_t, int32_t, int32_t) {}

void Display_SetParamsImpl(void*, int32_t, int32_t, int32_t, int32_t) {}

// Whatever position is passed in, the answer is display 0 at (0, 0).
int32_t Display_RelativeMouseAtImpl(int32_t, int32_t, int32_t* rx, int32_t* ry)
{
    WriteInt(rx, 0);
    WriteInt(ry, 0);
    return 0;
}
}  // namespace

void RegisterDisplayBindings()
{
    // One function serves both size calls, so a change to it alters the system and the rendering
    // size together.
    RegisterBinding(Calls::Display::GetSystemExtImpl, &Display_GetSystemExtImpl);
    // The rendering size is the system size on this platform.
    RegisterBinding(Calls::Display::GetRenderingExtImpl, &Display_GetSystemExtImpl);
    RegisterBinding(Calls::Display::GetRenderingBuffersImpl, &Display_GetRenderingBuffersImpl);
    RegisterBinding(Calls::Display::SetRenderingResolutionImpl, &Display_SetRenderingResolutionImpl);
    RegisterBinding(Calls::Display::ActivateDisplayImpl, &Display_ActivateDisplayImpl);
    RegisterBinding(Calls::Display::SetParamsImpl, &Display_SetParamsImpl);
    RegisterBinding(Calls::Display::RelativeMouseAtImpl, &Display_RelativeMouseAtImpl);
}
