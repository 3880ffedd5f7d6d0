// Screen and Display bindings over the screen manager and the shell's
// display manager. A display is named by the native handle the script
// holds; only handles of displays the display manager lists now are used,
// any other reads as no display (zero sizes, null buffers, requests
// ignored). The sizes scripts ask a surface to have are never negative and
// never past what the device can allocate as a render buffer.
#include "Runtime/Textures/Bindings/TexturesBindings.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Interfaces/DisplayManagerAccess.h"
#include "Runtime/InternalCalls/DisplayCalls.h"
#include "Runtime/InternalCalls/ScreenCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Textures/ScreenManager.h"

namespace
{
// The limit when no device has reported one yet: the largest surface
// OpenGL ES 3 devices commonly allocate.
constexpr int kDefaultMaxSurfaceSize = 16384;

// False (an error logged, naming the caller) for a negative size; otherwise
// true with each side clamped to the device's maximum render-buffer size.
bool LimitScriptSurfaceSize(const char* caller, int& width, int& height)
{
    if (width < 0 || height < 0)
    {
        LogError((std::string(caller) + ": a surface of " + std::to_string(width) + " x " + std::to_string(height) +
                  " was refused; sizes must not be negative")
                     .c_str());
        return false;
    }
    const int deviceLimit = GetDeviceCaps().maxRenderTextureSize;
    const int limit = deviceLimit > 0 ? deviceLimit : kDefaultMaxSurfaceSize;
    width = std::min(width, limit);
    height = std::min(height, limit);
    return true;
}

void Screen_SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    if (LimitScriptSurfaceSize("Screen.SetResolution", width, height))
        GetScreenManager().RequestResolution(width, height, fullscreen, preferredRefreshRate);
}

int32_t Screen_get_width() { return GetScreenManager().GetWidth(); }

int32_t Screen_get_height() { return GetScreenManager().GetHeight(); }

float Screen_get_dpi() { return GetScreenManager().GetDPI(); }

bool Screen_get_fullScreen() { return GetScreenManager().IsFullscreen(); }

// A request still pending counts as the state, so asking again for what is
// already pending changes nothing.
void Screen_set_fullScreen(bool value)
{
    ScreenManager& screen = GetScreenManager();
    const int pending = screen.GetFullscreenRequest();
    const bool current = pending != ScreenManager::kNoFullscreenRequest ? pending == 1 : screen.IsFullscreen();
    if (value != current)
        screen.RequestSetFullscreen(value);
}

// The script's RenderBuffer: the render texture's instance ID, then the buffer.
struct ScriptRenderBuffer
{
    int32_t renderTextureInstanceID;
    void* bufferPtr;
};

// The listed screen of the handle; null access for any other.
const DisplayManagerAccess* ListedDisplay(void* nativeDisplay, int& screen)
{
    if (!ScreenForDisplayHandle(reinterpret_cast<intptr_t>(nativeDisplay), &screen))
        return nullptr;
    return GetDisplayManagerAccess();
}

void WriteInt(int32_t* address, int32_t value)
{
    if (address != nullptr)
        *address = value;
}

void Display_GetSystemExtImpl(void* nativeDisplay, int32_t* width, int32_t* height)
{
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
    if (access != nullptr && LimitScriptSurfaceSize("Display.SetRenderingResolution", width, height))
        access->setRenderingResolution(screen, width, height);
}

// Displays on this platform cannot be activated or placed.
void Display_ActivateDisplayImpl(void*, int32_t, int32_t, int32_t) {}

void Display_SetParamsImpl(void*, int32_t, int32_t, int32_t, int32_t) {}

int32_t Display_RelativeMouseAtImpl(int32_t, int32_t, int32_t* rx, int32_t* ry)
{
    WriteInt(rx, 0);
    WriteInt(ry, 0);
    return 0;
}
}  // namespace

void RegisterScreenBindings()
{
    RegisterBinding(Calls::Screen::SetResolution, &Screen_SetResolution);
    RegisterBinding(Calls::Screen::width.get, &Screen_get_width);
    RegisterBinding(Calls::Screen::height.get, &Screen_get_height);
    RegisterBinding(Calls::Screen::dpi.get, &Screen_get_dpi);
    RegisterBinding(Calls::Screen::fullScreen.get, &Screen_get_fullScreen);
    RegisterBinding(Calls::Screen::fullScreen.set, &Screen_set_fullScreen);
    RegisterBinding(Calls::Display::GetSystemExtImpl, &Display_GetSystemExtImpl);
    // The rendering size is the system size on this platform.
    RegisterBinding(Calls::Display::GetRenderingExtImpl, &Display_GetSystemExtImpl);
    RegisterBinding(Calls::Display::GetRenderingBuffersImpl, &Display_GetRenderingBuffersImpl);
    RegisterBinding(Calls::Display::SetRenderingResolutionImpl, &Display_SetRenderingResolutionImpl);
    RegisterBinding(Calls::Display::ActivateDisplayImpl, &Display_ActivateDisplayImpl);
    RegisterBinding(Calls::Display::SetParamsImpl, &Display_SetParamsImpl);
    RegisterBinding(Calls::Display::RelativeMouseAtImpl, &Display_RelativeMouseAtImpl);
}
