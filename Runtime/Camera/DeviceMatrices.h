// The device's world, view and projection matrices: a scope that saves and
// restores them, the full-screen orthographic set-up of blits and
// screen-space quads, and viewports in the device's origin.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Numerics/Matrix4x4.h"

class GfxDevice;

// Saves the device's world, view and projection matrices and puts them
// back when the scope ends.
class DeviceMatrixScope
{
public:
    DeviceMatrixScope();
    ~DeviceMatrixScope();
    DeviceMatrixScope(const DeviceMatrixScope&) = delete;
    DeviceMatrixScope& operator=(const DeviceMatrixScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// An orthographic projection over 0..1 on both axes, with identity view and
// world; with halfTexel the picture moves by half a texel of the viewport.
void LoadFullscreenOrtho(bool halfTexel, float zNear, float zFar);

// Converts a viewport between bottom-left and top-left origins over the
// current target (its first colour surface, else the back buffer) on a
// device whose targets are top-left; other devices keep it as it is.
RectInt FlipViewportRect(const GfxDevice& device, const RectInt& rect);
