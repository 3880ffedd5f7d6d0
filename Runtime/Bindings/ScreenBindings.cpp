// Screen bindings over the screen manager.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Bindings/SurfaceSizeLimit.h"
#include "Runtime/InternalCalls/ScreenCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Textures/ScreenManager.h"

namespace
{
// Reads the size, DPI and full-screen state straight from the screen manager and turns script
// changes into requests to it. A getter can therefore still report the old state after a set;
// Screen_get_fullScreen does not look at a pending request.
void Screen_SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    // When the limit check answers false, no request is made and the resolution stays as it was.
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
    // If the screen is windowed and a request for full screen is pending, current is true: setting
    // true does nothing, while setting false issues a new request. Comparing with IsFullscreen()
    // alone would drop that second change.
    const bool current = pending != ScreenManager::kNoFullscreenRequest ? pending == 1 : screen.IsFullscreen();
    if (value != current)
        screen.RequestSetFullscreen(value);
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
}
