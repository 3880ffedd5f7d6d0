// Saving the device matrices, the pixel and full-screen orthographic
// set-ups and viewport rectangles in the device's origin.
#include "Runtime/Camera/DeviceMatrices.h"

#include <algorithm>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Camera/ScreenRects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"

namespace
{
// The depth range of pixel projections.
constexpr float kPixelOrthoNear = -1.0f;
constexpr float kPixelOrthoFar = 100.0f;
}  // namespace

// The matrices are read through m_Device in the initializer list, so m_Device must stay declared
// before them: members initialize in declaration order.
DeviceMatrixScope::DeviceMatrixScope()
    : m_Device(GetGfxDevice()), m_World(m_Device.GetWorldMatrix()), m_View(m_Device.GetViewMatrix()),
      m_Projection(m_Device.GetProjectionMatrix())
{}

DeviceMatrixScope::~DeviceMatrixScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    // Runs after the projection and view are back, because the planes are computed from what the
    // device holds at that moment; called earlier, they would describe the matrices set inside the
    // scope.
    UpdateDeviceFrustumPlanes(m_Device);
}

DeviceViewProjectionScope::DeviceViewProjectionScope()
    : m_Device(GetGfxDevice()), m_View(m_Device.GetViewMatrix()), m_Projection(m_Device.GetProjectionMatrix())
{}

DeviceViewProjectionScope::~DeviceViewProjectionScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    // The world matrix plays no part in the planes, so these two matrices are enough to bring them
    // back in step.
    UpdateDeviceFrustumPlanes(m_Device);
}

void UpdateDeviceFrustumPlanes(GfxDevice& device)
{
    Plane planes[kFrustumPlaneCount];
    ExtractProjectionPlanes(device.GetDeviceProjectionMatrix() * device.GetViewMatrix(), planes);
    Vector4f devicePlanes[kDeviceFrustumPlaneCount];
    // Each plane is packed with its normal in xyz and its distance in w.
    for (int i = 0; i < kDeviceFrustumPlaneCount; ++i)
        devicePlanes[i] = Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance);
    device.SetFrustumPlanes(devicePlanes);
}

void OrthoFromRect(const Rectf& rect, Matrix4x4f& outMatrix)
{
    outMatrix.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, kPixelOrthoNear, kPixelOrthoFar);
}

Vector2f GetHalfTexelOffset(const GfxDevice& device)
{
    if (!device.UsesHalfPixelOffset())
        return Vector2f(0.0f, 0.0f);
    return Vector2f(0.5f, device.GetActiveRenderTexture() != nullptr ? 0.5f : -0.5f);
}

void ApplyHalfTexelOffset(const GfxDevice& device, bool flipY, Matrix4x4f& matrix)
{
    Vector2f offset = GetHalfTexelOffset(device);
    if (flipY)
        offset.y = -offset.y;
    // Elements 12 and 13 are the x and y translation, 0 and 5 the scales, so this shifts the input
    // by minus the offset before scaling. For a rectangle 200 pixels wide the x scale is 2 / 200 =
    // 0.01, and an offset of 0.5 moves the result by 0.005, half a pixel in clip space. It holds
    // for projections without rotation or skew, such as those of OrthoFromRect.
    matrix.m_Data[12] -= offset.x * matrix.m_Data[0];
    matrix.m_Data[13] -= offset.y * matrix.m_Data[5];
}

void LoadPixelOrtho(GfxDevice& device, const Rectf& rect, bool setViewToIdentity, bool flipY)
{
    Matrix4x4f projection;
    OrthoFromRect(rect, projection);
    ApplyHalfTexelOffset(device, flipY, projection);
    device.SetProjectionMatrix(projection);
    if (setViewToIdentity)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity);
    }
}

void LoadFullscreenOrtho(bool noHalfTexel, float zNear, float zFar)
{
    GfxDevice& device = GetGfxDevice();
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    if (device.UsesHalfPixelOffset() && !noHalfTexel)
    {
        const RectInt viewport = device.GetViewport();
        // The picture is one unit wide here, so half a pixel is 0.5 divided by the viewport size:
        // 0.00125 for 400 pixels. An empty viewport gives no shift instead of a division by zero.
        offsetX = viewport.width != 0 ? 0.5f / static_cast<float>(viewport.width) : 0.0f;
        offsetY = viewport.height != 0 ? 0.5f / static_cast<float>(viewport.height) : 0.0f;
        if (device.GetActiveRenderTexture() == nullptr)
        {
            offsetX = -offsetX;
            offsetY = -offsetY;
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
    // Both edges are mirrored, then put in order and clamped at zero. With a target height of 600,
    // y 100 and height 50 give edges 450 and 500, so y becomes 450 and the height stays 50. At y
    // 580 the edges are -30 and 20, which leaves y 0 and height 20.
    const int y0 = height - rect.y - rect.height;
    const int y1 = height - rect.y;
    const int top = std::max(std::min(y0, y1), 0);
    rect.height = std::max(std::max(y0, y1) - top, 0);
    rect.y = top;
}

void SetViewportFromRect(const Rectf& rect)
{
    GfxDevice& device = GetGfxDevice();
    // Rounding comes before the flip, so the mirroring works on whole pixels.
    RectInt pixels = RoundRectToRectInt(rect);
    FlipViewportRect(device, pixels);
    device.SetViewport(pixels);
}
