// MoxelEngine.Screen: the size, density and full-screen state of the
// screen the player draws to, and resolution requests.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
class Screen
{
public:
    static int32_t width();
    static int32_t height();
    // Dots per inch; 0 when unknown.
    static float dpi();
    static bool fullScreen();
    // Becomes a request the shell applies; asking for what is already
    // requested changes nothing.
    static void set_fullScreen(bool value);
    // Negative sizes are refused and large ones clamped to what the device
    // can allocate.
    static void SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate = 0);
};
}  // namespace MoxelEngine
