// The device's world, view and projection matrices: a scope that saves and
// restores them, and the full-screen orthographic set-up of blits and
// screen-space quads.
#pragma once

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
