// Screen: each member one internal call.
#include "Managed/Engine/Screen.h"

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine
{
using ostrac::InternalCall;

int32_t Screen::width()
{
    static InternalCall<int32_t()> call("MoxelEngine.Screen::get_width()");
    return call();
}

int32_t Screen::height()
{
    static InternalCall<int32_t()> call("MoxelEngine.Screen::get_height()");
    return call();
}

float Screen::dpi()
{
    static InternalCall<float()> call("MoxelEngine.Screen::get_dpi()");
    return call();
}

bool Screen::fullScreen()
{
    static InternalCall<bool()> call("MoxelEngine.Screen::get_fullScreen()");
    return call();
}

void Screen::set_fullScreen(bool value)
{
    static InternalCall<void(bool)> call("MoxelEngine.Screen::set_fullScreen(System.Boolean)");
    call(value);
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    static InternalCall<void(int32_t, int32_t, bool, int32_t)> call(
        "MoxelEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)");
    call(width, height, fullscreen, preferredRefreshRate);
}
}  // namespace MoxelEngine
