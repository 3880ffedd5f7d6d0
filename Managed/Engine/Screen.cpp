// Screen: each member one internal call.
#include "Managed/Engine/Screen.h"

#include "Runtime/InternalCalls/ScreenCalls.h"

namespace MoxelEngine
{

int32_t Screen::width() { return Calls::Screen::get_width(); }

int32_t Screen::height() { return Calls::Screen::get_height(); }

float Screen::dpi() { return Calls::Screen::get_dpi(); }

bool Screen::fullScreen() { return Calls::Screen::get_fullScreen(); }

void Screen::set_fullScreen(bool value) { Calls::Screen::set_fullScreen(value); }

void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    Calls::Screen::SetResolution(width, height, fullscreen, preferredRefreshRate);
}
}  // namespace MoxelEngine
