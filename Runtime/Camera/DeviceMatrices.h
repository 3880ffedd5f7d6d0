// The device's world, view and projection matrices: a scope that saves and
// restores them, the full-screen orthographic set-up of blits and
// screen-space quads, and pixel rectangles turned between the top-left and
// the bottom-left origin.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Rect.h"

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

// Between top-left and bottom-left origin, in place: nothing while a render
// texture is the target, nor on a device whose origin is bottom-left while
// its projection is not inverted. The height flipped in is the back
// buffer's on Metal, the screen's elsewhere; the result stays on screen.
void FlipViewportRect(GfxDevice& device, RectInt& rect);
// Rounded to whole pixels, flipped, and made the device viewport.
void SetViewportFromRect(const Rectf& rect);
