// MoxelEngine.Screen: the size, density and full-screen state of the
// screen the player draws to (its property table,
// Runtime/InternalCalls/ScreenCalls.h), and resolution requests.
#pragma once

#include <cstdint>

#include "Managed/Engine/ValuePropertyCalls.h"
#include "Runtime/InternalCalls/ScreenCalls.h"

namespace MoxelEngine
{
class Screen
{
public:
    MOXEL_SCREEN_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
    // Negative sizes are refused and large ones clamped to what the device
    // can allocate.
    static void SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate = 0);
};
}  // namespace MoxelEngine
