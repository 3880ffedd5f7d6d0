// The cube map's initialisation checks, its cube upload, mip rebuild per
// face and stored layout (the 2D texture's, then the source textures).
#include "Runtime/Textures/Cubemap.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Textures/SharedTextureData.h"

namespace
{
constexpr uint32_t kCubeUploadAlways = 0x1;
constexpr uint32_t kCubeUploadCreate = 0x2;
}  // namespace

// The base constructor runs first. The source list then starts with one null entry per face, and
// the stored dimension is set to cube.
Cubemap::Cubemap(MemLabelIdentifier label, ObjectCreationMode mode)
    : Texture2D(label, mode), m_SourceTextures(kFaceCount)
{
    SetDimension(kTextureDimensionCube);
}

bool Cubemap::InitTexture(int width, int height, int format, int flags, int /*imageCount*/, intptr_t nativeTexture)
{
    // Zero passes this test and the square test below, so a 0 x 0 cube reaches the base class,
    // while 6 x 6 is refused here.
    if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height))
    {
        LogError("Texture has non-power of two size", 0, GetInstanceID());
        return false;
    }
    if (width != height)
    {
        LogError("Cubemap faces must be square", 0, GetInstanceID());
        return false;
    }
    // The caller's image count is dropped and six is passed, which is the count UploadTexture and
    // RebuildMipMap both insist on.
    return Texture2D::InitTexture(width, width, format, flags, kFaceCount, nativeTexture);
}

void Cubemap::UploadTexture(bool recreate)
{
    SharedTextureData* data = GetSharedTextureData();
    if (GetGLWidth() != GetGLHeight() || data == nullptr || GetImageCount() != kFaceCount)
    {
        // Six faces are read from the data: anything less is never uploaded.
        LogError("GetGLWidth() != GetGLHeight() || GetImageCount() != 6");
        return;
    }
    if (!IsGfxDevice())
        return;
    // Unsharing may put another data object in place, so the pointer read for the check above is
    // fetched again before use.
    UnshareTextureData();
    data = GetSharedTextureData();
    // This extra reference is paired with the device's ReleaseSharedTextureData below, so the
    // pixels outlive this object dropping its own data at the end.
    data->AddRef();
    // A first upload or a forced recreate sends 0x3; refreshing a cube that is already uploaded
    // sends 0x1.
    const uint32_t flags = kCubeUploadAlways | (recreate || !IsUploaded() ? kCubeUploadCreate : 0u);
    const int colorSpace = GetDeviceColorSpace();
    GfxDevice& device = GetGfxDevice();
    const int textureID = Texture::GetTextureID();
    device.UploadTextureCube(textureID, data->GetData(), data->GetImageSize(), static_cast<size_t>(GetGLWidth()),
                             static_cast<TextureFormat>(GetTextureFormat()), CountMipmaps(), flags,
                             static_cast<TextureColorSpace>(colorSpace));
    device.ReleaseSharedTextureData(data);
    InsertTextureID(textureID, *this);
    // Clamp must be stored before ApplySettings, which would otherwise apply the previous wrap
    // mode.
    m_TextureSettings.m_WrapMode = kTextureWrapClamp;
    ApplySettings();
    SetUploaded(true);
    device.SetTextureName(textureID, GetName());
    if (!IsReadable())
        ReleaseTextureData();
}

void Cubemap::RebuildMipMap()
{
    if (!HasMipMaps())
        return;
    if (IsCompressedTextureFormat(GetTextureFormat()))
    {
        LogError("Rebuilding mipmaps of compressed textures is not supported", 0, GetInstanceID());
        return;
    }
    // The loop below takes an address for each of six faces, so missing data or another image
    // count has to stop here.
    if (GetTextureData() == nullptr || GetImageCount() != kFaceCount)
    {
        LogError("Cubemap must have 6 faces", 0, GetInstanceID());
        return;
    }
    UnshareTextureData();
    // Faces are square, so the data width serves as both width and height.
    for (int face = 0; face < kFaceCount; ++face)
        CreateMipMap(GetImageData(face), GetDataWidth(), GetDataWidth(), 1, GetTextureFormat());
}

template <class TransferFunction> void Cubemap::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, so moving one would misread data already
    // saved.
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(Cubemap)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Cubemap);
