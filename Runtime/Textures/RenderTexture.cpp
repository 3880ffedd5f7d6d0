// The render texture's stored size, its device surface and grabs into it.
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

void RenderTexture::SetWidth(int width) { m_Width = std::max(width, 0); }

void RenderTexture::SetHeight(int height) { m_Height = std::max(height, 0); }

bool RenderTexture::Create()
{
    if (m_ColorSurface != nullptr)
        return true;
    if (!IsGfxDevice() || m_Width <= 0 || m_Height <= 0)
        return false;
    GfxDevice& device = GetGfxDevice();
    const TextureID texture = GfxDevice::CreateTextureID();
    m_ColorSurface =
        device.CreateRenderColorSurface(texture, m_Width, m_Height, 1, 1, kTextureDimension2D, m_ColorFormat, 0);
    if (m_ColorSurface == nullptr)
        return false;
    SetTextureID(texture);
    SetDimension(kTextureDimension2D);
    SetDeviceSize(m_Width, m_Height);
    return true;
}

void RenderTexture::Release()
{
    if (m_ColorSurface == nullptr)
        return;
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        if (GetActive() == this)
            device.SetActiveRenderTexture(nullptr);
        device.DestroyRenderSurface(m_ColorSurface);
        device.DeleteTexture(GetTextureID());
    }
    m_ColorSurface = nullptr;
    SetTextureID(0);
}

RenderTexture* RenderTexture::GetActive()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? device->GetActiveRenderTexture() : nullptr;
}

void RenderTexture::GrabFromCurrentTarget(int x, int y, int width, int height)
{
    if (m_ColorSurface != nullptr && IsGfxDevice())
        GetGfxDevice().GrabIntoRenderTexture(m_ColorSurface, nullptr, x, y, width, height);
}

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Width);
    TRANSFER(m_Height);
}

IMPLEMENT_OBJECT_TRANSFERS(RenderTexture)
