// The texture's stored size and colour space.
#include "Runtime/Textures/Texture.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

void Texture::SetStoredColorSpace(int value)
{
    // Textures are not uploaded, so there are no sampler settings to reapply.
    m_StoredColorSpace = value;
    m_TexEnvSource.colorSpace = value;
}

void Texture::SetDeviceSize(int width, int height)
{
    m_TexEnvSource.deviceWidth = width;
    m_TexEnvSource.deviceHeight = height;
    m_TexEnvSource.texelSize[0] = width > 0 ? 1.0f / static_cast<float>(width) : 1.0f;
    m_TexEnvSource.texelSize[1] = height > 0 ? 1.0f / static_cast<float>(height) : 1.0f;
}

void Texture::SetFilterMode(int mode)
{
    m_FilterMode = mode;
    if (GetTextureID() == 0 || !IsGfxDevice())
        return;
    GetGfxDevice().SetTextureParams(GetTextureID(), static_cast<TextureDimension>(GetDimension()),
                                    static_cast<TextureFilterMode>(mode), kTextureWrapClamp, 1, GetMipMapBias(), false,
                                    static_cast<TextureColorSpace>(GetStoredColorSpace()));
}

void SetGlobalShaderTexture(Texture* texture, int nameID)
{
    if (!HasDefaultPassContext())
        return;
    GetDefaultPassContext().properties.SetTextureWithPlacement(
        nameID, texture != nullptr ? &texture->GetTexEnvSource() : nullptr, 1.0f, 1.0f, 0.0f, 0.0f);
}

template <class TransferFunction>
void Texture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void Texture2D::SetDimensions(int width, int height)
{
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    m_ImageData.clear();
    m_ImageCount = 0;
    ++m_ImageVersion;
}

template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Width);
    TRANSFER(m_Height);
}

IMPLEMENT_OBJECT_TRANSFERS(Texture)
IMPLEMENT_OBJECT_TRANSFERS(Texture2D)
