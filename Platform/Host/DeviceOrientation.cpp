/*
 * Keeps the simulated orientation and a single handler in two plain globals without a lock. A turn
 * stores the new code before it calls the handler, so a handler that asks for the orientation gets
 * the new one. A quarter turn looks up its target in a table and takes the same path.
 */
#include "Platform/Host/DeviceOrientation.h"

#include <iterator>

#include "Runtime/Core/ThreadId.h"

namespace
{
constexpr int kFirstDeviceOrientation = 1;
constexpr int kLastDeviceOrientation = 4;
// Indexed by orientation: the one a quarter turn later.
constexpr int kNextQuarterTurn[] = {1, 3, 4, 2, 1};
// Slot 0 serves the unknown orientation, whose next turn is 1; hence one entry more than the last
// code.
static_assert(std::size(kNextQuarterTurn) == kLastDeviceOrientation + 1);

int g_DeviceOrientation = 0;
DeviceOrientationHandler g_DeviceOrientationHandler = nullptr;
}  // namespace

int GetDeviceOrientation() { return g_DeviceOrientation; }

void SetDeviceOrientation(int orientation) { g_DeviceOrientation = orientation; }

void RotateDevice(int orientation)
{
    MOXEL_ASSERT_MAIN_THREAD();
    if (orientation < kFirstDeviceOrientation || orientation > kLastDeviceOrientation)
        return;
    g_DeviceOrientation = orientation;
    if (g_DeviceOrientationHandler != nullptr)
        g_DeviceOrientationHandler(orientation);
}

void RotateDeviceQuarterTurn()
{
    // SetDeviceOrientation stores its argument unchecked, so a code such as 7 would index past the
    // table; it counts as unknown here.
    const int current = g_DeviceOrientation >= kFirstDeviceOrientation && g_DeviceOrientation <= kLastDeviceOrientation
                            ? g_DeviceOrientation
                            : 0;
    RotateDevice(kNextQuarterTurn[current]);
}

void SetDeviceOrientationHandler(DeviceOrientationHandler handler)
{
    MOXEL_ASSERT_MAIN_THREAD();
    g_DeviceOrientationHandler = handler;
}

void ResetDeviceOrientation()
{
    g_DeviceOrientation = 0;
    g_DeviceOrientationHandler = nullptr;
}
