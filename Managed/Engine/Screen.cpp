// Screen's resolution request; its properties are its table's.
#include "Managed/Engine/Screen.h"

namespace MoxelEngine
{
void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    Calls::Screen::SetResolution(width, height, fullscreen, preferredRefreshRate);
}
}  // namespace MoxelEngine
