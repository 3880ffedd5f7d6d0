// Saving the device matrices, the full-screen orthographic set-up and
// viewport rectangles in the device's origin.
#include "Runtime/Camera/DeviceMatrices.h"

#include <algorithm>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/ScreenRects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"

DeviceMatrixScope::DeviceMatrixScope()
    : m_Device(GetGfxDevice()), m_World(m_Device.GetWorldMatrix()), m_View(m_Device.GetViewMatrix()),
      m_Projection(m_Device.GetProjectionMatrix())
{}

DeviceMatrixScope::~DeviceMatrixScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
}

void LoadFullscreenOrtho(bool halfTexel, float zNear, float zFar)
{
    GfxDevice& device = GetGfxDevice();
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    if (halfTexel)
    {
        const RectInt viewport = device.GetViewport();
        if (viewport.width > 0 && viewport.height > 0)
        {
            offsetX = 0.5f / static_cast<float>(viewport.width);
            offsetY = 0.5f / static_cast<float>(viewport.height);
        }
    }
    Matrix4x4f projection;
    projection.SetOrtho(offsetX, 1.0f + offsetX, offsetY, 1.0f + offsetY, zNear, zFar);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
}

void FlipViewportRect(GfxDevice& device, RectInt& rect)
{
    if (device.GetActiveRenderTexture() != nullptr)
        return;
    if (!device.UsesTopLeftRenderTargets() && !device.GetInvertProjectionMatrix())
        return;
    int height = 0;
    if (device.GetRenderer() == kGfxRendererMetal)
        height = device.GetBackBufferHeightHint();
    else if (GetCameraServices().screenHeight != nullptr)
        height = GetCameraServices().screenHeight();
    const int y0 = height - rect.y - rect.height;
    const int y1 = height - rect.y;
    const int top = std::max(std::min(y0, y1), 0);
    rect.height = std::max(std::max(y0, y1) - top, 0);
    rect.y = top;
}

void SetViewportFromRect(const Rectf& rect)
{
    GfxDevice& device = GetGfxDevice();
    RectInt pixels = RoundRectToRectInt(rect);
    FlipViewportRect(device, pixels);
    device.SetViewport(pixels);
}
