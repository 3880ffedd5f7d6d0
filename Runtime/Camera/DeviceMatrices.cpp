// Saving the device matrices and the full-screen orthographic set-up.
#include "Runtime/Camera/DeviceMatrices.h"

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

RectInt FlipViewportRect(const GfxDevice& device, const RectInt& rect)
{
    if (!device.UsesTopLeftRenderTargets())
        return rect;
    const RenderSurfaceBase* target = device.GetActiveRenderColorSurface(0);
    if (target == nullptr)
        target = device.GetBackBufferColorSurface();
    if (target == nullptr)
        return rect;
    RectInt flipped = rect;
    flipped.y = target->height - (rect.y + rect.height);
    return flipped;
}
