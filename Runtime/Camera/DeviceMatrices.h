// The device's world, view and projection matrices as screen-space drawers
// set them: scopes that save and restore them (and the device's frustum
// planes), the pixel and full-screen orthographic set-ups with the device's
// half-texel shift, and pixel rectangles turned between the top-left and the
// bottom-left origin.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"

class GfxDevice;

// Saves the device's world, view and projection matrices; when the scope
// ends, sets back the projection, the view and the world in that order and
// updates the device's frustum planes.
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

// The same for the view and projection only.
class DeviceViewProjectionScope
{
public:
    DeviceViewProjectionScope();
    ~DeviceViewProjectionScope();
    DeviceViewProjectionScope(const DeviceViewProjectionScope&) = delete;
    DeviceViewProjectionScope& operator=(const DeviceViewProjectionScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// The device's frustum planes become those of its device projection times
// its view matrix.
void UpdateDeviceFrustumPlanes(GfxDevice& device);

// An orthographic projection over the rectangle, near -1 and far 100.
void OrthoFromRect(const Rectf& rect, Matrix4x4f& outMatrix);
// The shift, in pixels, of a device that needs a half-texel offset: (0.5,
// -0.5) drawing to the back buffer, (0.5, 0.5) to a render texture; (0, 0)
// on a device that needs none.
Vector2f GetHalfTexelOffset(const GfxDevice& device);
// Moves a projection by the half-texel offset (its y negated with flipY).
void ApplyHalfTexelOffset(const GfxDevice& device, bool flipY, Matrix4x4f& matrix);
// The pixel projection of the rectangle, shifted by the half-texel offset,
// as the device projection; the view becomes identity when asked.
void LoadPixelOrtho(GfxDevice& device, const Rectf& rect, bool setViewToIdentity, bool flipY);

// An orthographic projection over 0..1 on both axes, with identity view and
// world. On a device that needs a half-texel offset, unless noHalfTexel,
// the picture moves by half a pixel of the viewport.
void LoadFullscreenOrtho(bool noHalfTexel, float zNear, float zFar);

// Between top-left and bottom-left origin, in place: nothing while a render
// texture is the target, nor on a device whose origin is bottom-left while
// its projection is not inverted. The height flipped in is the back
// buffer's on Metal, the screen's elsewhere; the result stays on screen.
void FlipViewportRect(GfxDevice& device, RectInt& rect);
// Rounded to whole pixels, flipped, and made the device viewport.
void SetViewportFromRect(const Rectf& rect);
