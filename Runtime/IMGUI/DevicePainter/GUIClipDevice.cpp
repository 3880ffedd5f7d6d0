// The clip stack's projection on the device and the clip texture.
#include "Runtime/IMGUI/DevicePainter/GUIClipDevice.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Prepares the device for drawing inside a clip region and builds the clip texture. SetUpRepaint
// takes the size of the current target, has CalculateProjection turn the clip entry into a matrix,
// and only then touches the device, so a false return leaves the device state as it was. The GUI
// matrix is folded into the projection, which is why the view matrix is set to identity.
constexpr int kClipTextureSize = 16;
constexpr int kFilterPoint = 0;
constexpr int kWrapClamp = 1;

void GetTargetSize(int& width, int& height)
{
    // An active render texture takes precedence over the screen.
    if (const RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetWidth();
        height = active->GetHeight();
        return;
    }
    // Without a screen there is nothing to draw on.
    const ScreenManager* screen = GetScreenManagerPtr();
    width = screen != nullptr ? screen->GetWidth() : 0;
    height = screen != nullptr ? screen->GetHeight() : 0;
}

// At 16 x 16, columns and rows 1 to 14 get 255 and the outer ring 0.
void FillClipPixel(Texture2D&, uint8_t* pixel, int x, int y, int width, int height)
{
    *pixel = x > 0 && y > 0 && x < width - 1 && y < height - 1 ? 255 : 0;
}
}  // namespace

namespace GUIClip
{
bool CalculateProjection(const GUIClipState& state, const GUIClipEntry& entry, int targetWidth, int targetHeight,
                         Matrix4x4f& projection)
{
    // A minimised window has no pixels: any projection of it is infinite.
    if (targetWidth <= 0 || targetHeight <= 0)
        return false;
    const Rectf& rect = entry.physicalRect;
    // Adding 0.5 before floor rounds to the nearest whole pixel, with halves going up: 10.5 gives
    // 11 and -0.5 gives 0.
    const Vector2f origin(std::floor(rect.x - entry.renderOffset.x + 0.5f),
                          std::floor(rect.y - entry.renderOffset.y + 0.5f));
    const Vector2f size(std::max(0.0f, std::floor(rect.width + 0.5f)), std::max(0.0f, std::floor(rect.height + 0.5f)));
    // The ortho range below spans the region's size, not the target's, so points are scaled to
    // match. For a region 200 wide on a target 800 wide the factor is 0.25: an offset of 40 pixels
    // becomes 10 units, and 10 / 200 equals 40 / 800.
    const float toTargetX = size.x / static_cast<float>(targetWidth);
    const float toTargetY = size.y / static_cast<float>(targetHeight);
    const Vector2f placedOrigin = TransformPoint(state.matrix, origin);
    Matrix4x4f translateScale;
    translateScale.SetTranslate(Vector3f(placedOrigin.x * toTargetX, placedOrigin.y * toTargetY, 0.0f));
    translateScale.Scale(Vector3f(toTargetX, toTargetY, 1.0f));
    // Using this point as the ortho origin adds the scroll offset back. It also removes one of the
    // two translations of state.matrix, which both the placed origin and the transformed point
    // carry.
    const Vector2f q = TransformPoint(state.matrix, -entry.scrollOffset);
    // A rectangle of negative height turns the projection so y grows down.
    Matrix4x4f ortho;
    OrthoFromRect(Rectf{q.x * toTargetX, q.y * toTargetY + size.y, size.x, -size.y}, ortho);
    // The order matters: a point goes through state.matrix first, then the scale and translation,
    // then the ortho projection.
    Matrix4x4f local = translateScale;
    local *= state.matrix;
    projection = ortho;
    projection *= local;
    return true;
}
}  // namespace GUIClip

bool GUIRendererClipDevice::SetUpRepaint(const GUIClipState& state, const GUIClipEntry& entry)
{
    if (!IsGfxDevice())
        return false;
    int width = 0;
    int height = 0;
    GetTargetSize(width, height);
    Matrix4x4f projection;
    if (!GUIClip::CalculateProjection(state, entry, width, height, projection))
        return false;
    GfxDevice& device = GetGfxDevice();
    SetViewportFromRect(Rectf{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
    // The shift changes the matrix itself, so it has to come before the projection is set.
    ApplyHalfTexelOffset(device, true, projection);
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
    return true;
}

GUIRendererClipDevice& GetGUIRendererClipDevice()
{
    // Built on the first call and shared by all callers afterwards.
    static GUIRendererClipDevice s_Device;
    return s_Device;
}

Texture2D* CreateGUIClipTexture()
{
    Texture2D* texture = CreateBuiltinTexture2D("MoxelGUIClip", kClipTextureSize, kClipTextureSize, kTexFormatAlpha8,
                                                &FillClipPixel, 0, false);
    if (texture == nullptr)
        return nullptr;
    texture->SetFilterMode(kFilterPoint);
    texture->SetWrapMode(kWrapClamp);
    texture->ApplySettings();
    return texture;
}
