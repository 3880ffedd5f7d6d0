// Texture2D on the graphics device: the upload data (the texture's own, or a
// scaled main copy and a padded unscaled one), skipped top levels, the 1 x 1
// fallback, unloading and reloading from the file.
#include <algorithm>
#include <string>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Images/CompressedBlockRows.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// The usage format whose main texture is the padded copy itself.
constexpr int kSmallestSkippedLevelSide = 8;
constexpr uint8_t kFallbackPixel[4] = {0xFF, 0x80, 0x80, 0xFF};

constexpr uint32_t kUploadAlways = 0x1;
constexpr uint32_t kUploadCreate = 0x2;
constexpr uint32_t kUploadDeviceFlag = 0x4;
constexpr uint32_t kUploadReadable = 0x10;

// A side stops at 1 while the other goes on halving: 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
int LevelSide(int side, int level) { return std::max(side >> level, 1); }

// Images lie one after another, each with its whole chain of levels, so the offset is the images
// before this one plus the levels before this one.
size_t LevelOffset(const SharedTextureData& data, int image, int level)
{
    return static_cast<size_t>(image) * data.GetImageSize() +
           CalculateMipMapsSize(data.GetWidth(), data.GetHeight(), data.GetFormat(), level);
}

// The view borrows the data's memory without taking a reference, so it must not outlive the data;
// blitting into it writes the data itself.
ImageReference LevelView(SharedTextureData& data, int image, int level)
{
    const int width = LevelSide(data.GetWidth(), level);
    const int height = LevelSide(data.GetHeight(), level);
    return ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, data.GetFormat()), data.GetFormat(),
                          data.GetData() + LevelOffset(data, image, level));
}

int LevelCount(const SharedTextureData& data)
{
    return data.HasMipMap() ? CalculateMipMapCount3D(data.GetWidth(), data.GetHeight(), 1) : 1;
}

// Keeps the source's label, image count and mipmap setting, but works out the image size anew for
// the given sides and format. The caller owns the reference it gets.
SharedTextureData* CreateLike(const SharedTextureData& source, int width, int height, int format)
{
    const size_t imageSize = source.HasMipMap() ? CalculateImageSizeWithMipMaps(width, height, format)
                                                : CalculateImageSize(width, height, format);
    return SharedTextureData::Create(source.GetMemoryLabel(), width, height, format, imageSize, source.GetImageCount(),
                                     source.HasMipMap(), true);
}

// Every level of the source at the top-left corner of the larger copy, the
// border repeated out to its edges (block formats: their rows of blocks).
void CopyPadded(SharedTextureData& source, SharedTextureData& padded)
{
    const int format = source.GetFormat();
    for (int image = 0; image < source.GetImageCount(); ++image)
    {
        for (int level = 0; level < LevelCount(source) && level < LevelCount(padded); ++level)
        {
            if (IsCompressedTextureFormat(format))
            {
                // Blocks are copied without being decoded, so the padded copy stays in the
                // source's format.
                CopyCompressedBlockRows(
                    format, source.GetData() + LevelOffset(source, image, level), LevelSide(source.GetWidth(), level),
                    LevelSide(source.GetHeight(), level), padded.GetData() + LevelOffset(padded, image, level),
                    LevelSide(padded.GetWidth(), level), LevelSide(padded.GetHeight(), level), true);
                continue;
            }
            ImageReference from = LevelView(source, image, level);
            ImageReference to = LevelView(padded, image, level);
            // The corner has the source level's sides but the padded copy's row length: equal
            // sides mean nothing is scaled, and the row length puts each source row at the start
            // of a row of the wider copy.
            ImageReference corner(from.GetWidth(), from.GetHeight(), to.GetRowBytes(), format, to.GetImageData());
            corner.BlitImage(from);
            PadImageBorder(to, from.GetWidth(), from.GetHeight());
        }
    }
}

int MaxTextureSize()
{
    const int size = GetDeviceCaps().maxTextureSize;
    return size > 0 ? size : Texture2D::kMaxTextureSide;
}
}  // namespace

// Drops top levels first for masterLimit and then for the device's largest side, and uploads what
// is left, starting in the first image of the data.
void UploadTexture2DData(int textureID, const SharedTextureData& data, int mipCount, uint32_t uploadFlags, int usage,
                         int colorSpace, int masterLimit)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    int width = data.GetWidth();
    int height = data.GetHeight();
    const int format = data.GetFormat();
    // At least one level has to stay, so the limit is capped at mipCount - 1; a negative limit
    // skips nothing.
    int skip = std::clamp(masterLimit, 0, std::max(mipCount - 1, 0));
    // Takes skipped levels back until both sides reach 8 or nothing is skipped. A 64 x 16 texture
    // with a limit of 3 would start at 8 x 2; 16 x 4 is still too small, so it starts at level 1
    // with 32 x 8.
    while (skip > 0 &&
           (LevelSide(width, skip) < kSmallestSkippedLevelSide || LevelSide(height, skip) < kSmallestSkippedLevelSide))
        --skip;
    const uint8_t* pixels = data.GetData();
    const int maxSize = MaxTextureSize();
    int remaining = mipCount;
    auto skipLevel = [&] {
        // The current level's size has to be added before the sides are halved, or the pointer
        // would miss the start of the next level.
        pixels += CalculateImageSize(width, height, format);
        width = LevelSide(width, 1);
        height = LevelSide(height, 1);
        --remaining;
    };
    for (int level = 0; level < skip; ++level)
        skipLevel();
    // The smallest-side rule does not apply here, as the device cannot take more than its maximum:
    // with 4096 as the limit, 16384 x 16 goes down to 4096 x 4.
    while (remaining > 1 && (width > maxSize || height > maxSize))
        skipLevel();
    // Still too large means the levels have run out, as with a single-level texture over the
    // limit.
    if (width > maxSize || height > maxSize)
    {
        device.UploadTexture2D(textureID, kTextureDimension2D, kFallbackPixel, sizeof(kFallbackPixel), 1, 1,
                               kTexFormatARGB32, 1, uploadFlags, usage, static_cast<TextureColorSpace>(colorSpace));
        return;
    }
    const size_t size = static_cast<size_t>(data.GetData() + data.GetDataSize() - pixels);
    device.UploadTexture2D(textureID, kTextureDimension2D, pixels, size, width, height,
                           static_cast<TextureFormat>(format), remaining, uploadFlags, usage,
                           static_cast<TextureColorSpace>(colorSpace));
}

bool Texture2D::BlitToImage(ImageReference& image, int imageIndex)
{
    if (m_TexData == nullptr || imageIndex < 0 || imageIndex >= m_TexData->GetImageCount())
    {
        LogError("Texture is not accessible.", 0, GetInstanceID());
        return false;
    }
    // The level is worked out from the sides alone, so it is capped at the last level the data
    // holds.
    const int level = std::min(CalculateMipLevelForSize(m_Width, m_Height, image.GetWidth(), image.GetHeight()),
                               CountDataMipmaps() - 1);
    if (!IsCompressedTextureFormat(m_Format))
    {
        image.BlitImage(LevelView(*m_TexData, imageIndex, level), BlitBilinearScale);
        return true;
    }
    const int width = LevelSide(m_Width, level);
    const int height = LevelSide(m_Height, level);
    const uint8_t* blocks = m_TexData->GetData() + LevelOffset(*m_TexData, imageIndex, level);
    // Both sides are rounded up to a multiple of 4, so a 10 x 6 level is decoded into 12 x 8. The
    // clip below keeps the two extra columns and rows out of the scaling.
    Image decoded((width + 3) / 4 * 4, (height + 3) / 4 * 4, kTexFormatRGBA32);
    const size_t blockBytes = m_TexData->GetDataSize() - static_cast<size_t>(blocks - m_TexData->GetData());
    if (!DecompressTextureImage(m_Format, width, height, blocks, blockBytes, decoded.GetWidth(), decoded.GetHeight(),
                                decoded.GetImageData(),
                                static_cast<size_t>(decoded.GetWidth()) * decoded.GetHeight() * 4))
        return false;
    image.BlitImage(decoded.ClipImage(0, 0, width, height), BlitBilinearScale);
    return true;
}

// Gives the caller one reference per output to release, even when both outputs are the same
// object. A size the device takes as it is uses the texture's own data twice;
// kTexUsageAlwaysPadded pairs the padded copy with the own data; otherwise a scaled copy is the
// main data and the padded copy the unscaled one.
void Texture2D::CreateUploadData(SharedTextureData*& mainData, SharedTextureData*& unscaledData)
{
    MOXEL_ASSERT(m_TexData != nullptr);
    if (m_TextureDimension == 1)
        m_TextureDimension = kTextureDimension2D;
    // At least 1, so that the remainders below never divide by 0.
    const int multiple = std::max(GetTextureFormatSizeMultiple(m_Format), 1);
    if (m_Width % multiple == 0 && m_Height % multiple == 0 && (m_IsPowerOfTwo || IsNonPowerOfTwoSupported()))
    {
        m_TexData->AddRef();
        m_TexData->AddRef();
        mainData = m_TexData;
        unscaledData = m_TexData;
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
        return;
    }
    SharedTextureData* padded = CreateLike(*m_TexData, CalculateGLTextureSize(m_Width, m_MipMap, m_Format),
                                           CalculateGLTextureSize(m_Height, m_MipMap, m_Format), m_Format);
    CopyPadded(*m_TexData, *padded);
    if (GetLightmapFormat() == kTexUsageAlwaysPadded)
    {
        m_TexData->AddRef();
        mainData = padded;
        unscaledData = m_TexData;
        return;
    }
    // Scaling works on pixels, so block formats are scaled into RGBA32, while the padded copy
    // stays in the stored format.
    const int scaledFormat = IsCompressedTextureFormat(m_Format) ? kTexFormatRGBA32 : m_Format;
    SharedTextureData* scaled = CreateLike(*m_TexData, CalculateGLTextureSize(m_Width, m_MipMap, scaledFormat),
                                           CalculateGLTextureSize(m_Height, m_MipMap, scaledFormat), scaledFormat);
    bool blitted = true;
    for (int image = 0; image < scaled->GetImageCount() && blitted; ++image)
    {
        for (int level = 0; level < LevelCount(*scaled) && blitted; ++level)
        {
            ImageReference view = LevelView(*scaled, image, level);
            // Each level is scaled from the stored level that BlitToImage picks for its size, not
            // from the scaled level above it.
            blitted = BlitToImage(view, image);
        }
    }
    if (!blitted)
    {
        // Never upload the scaled copy's unwritten bytes: the padded copy is
        // the device's size too.
        LogWarning(("Texture '" + std::string(GetName()) +
                    "' cannot be decoded to scale it; the device gets it padded instead")
                       .c_str(),
                   0, GetInstanceID());
        scaled->Release();
        // The padded copy now fills both outputs and needs a second reference; the scaled copy has
        // just given up its only one.
        padded->AddRef();
        scaled = padded;
    }
    mainData = scaled;
    unscaledData = padded;
}

// Takes over the caller's reference and hands it to the device to release at the end, so the
// caller must not use the data afterwards.
void Texture2D::UploadDeviceTexture(int textureID, SharedTextureData& data, uint32_t uploadFlags)
{
    const int mipCount = data.HasMipMap() ? CalculateMipMapCount3D(data.GetWidth(), data.GetHeight(), 1) : 1;
    UploadTexture2DData(textureID, data, mipCount, uploadFlags, GetLightmapFormat(), GetDeviceColorSpace(),
                        GetMasterTextureLimit());
    InsertTextureID(textureID, *this);
    SendSettingsToDevice(textureID, data.HasMipMap());
    GetGfxDevice().ReleaseSharedTextureData(&data);
}

void Texture2D::UploadTexture(bool recreate)
{
    if (m_TexData == nullptr)
    {
        LogError("No texture data available to upload", 0, GetInstanceID());
        return;
    }
    if (m_Width == 0 || m_Height == 0 || !IsGfxDevice())
        return;
    SharedTextureData* mainData = nullptr;
    SharedTextureData* unscaledData = nullptr;
    CreateUploadData(mainData, unscaledData);
    const bool paddedMain = GetLightmapFormat() == kTexUsageAlwaysPadded;
    if (paddedMain)
        SetDeviceSize(mainData->GetWidth(), mainData->GetHeight());

    const uint32_t deviceFlag = (m_InitFlags & kDeviceUploadFlag) != 0 ? kUploadDeviceFlag : 0;
    uint32_t flags = kUploadAlways | deviceFlag;
    // The create flag is left out only when the texture has been uploaded before and no new one is
    // asked for.
    if (recreate || !m_Uploaded)
        flags |= kUploadCreate;
    if (m_IsReadable)
        flags |= kUploadReadable;
    UploadDeviceTexture(Super::GetTextureID(), *mainData, flags);
    m_Uploaded = true;

    // One device texture is enough when the main one has the texture's own sides or is the padded
    // copy, so the second reference is given back unused. Otherwise the unscaled pixels go to
    // m_UnscaledTextureID.
    if ((m_Width == GetGLWidth() && m_Height == GetGLHeight()) || paddedMain)
    {
        unscaledData->Release();
    }
    else
    {
        // Worked out before m_UnscaledUploaded is set, or the first upload would lack the create
        // flag.
        const uint32_t unscaledFlags =
            kUploadAlways | deviceFlag | (recreate || !m_UnscaledUploaded ? kUploadCreate : 0);
        m_UnscaledUploaded = true;
        UploadDeviceTexture(m_UnscaledTextureID, *unscaledData, unscaledFlags);
    }
    GetGfxDevice().SetTextureName(Super::GetTextureID(), GetName());
    // An unreadable texture drops its pixels after the upload, which is why UploadToGfxDevice may
    // have to go back to the file.
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Texture2D::DeleteDeviceTextures()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (m_Uploaded && device != nullptr)
        device->DeleteTexture(Super::GetTextureID());
    if (m_UnscaledUploaded && device != nullptr)
        device->DeleteTexture(m_UnscaledTextureID);
    // Cleared even without a device, so that the next upload asks for new textures.
    m_Uploaded = false;
    m_UnscaledUploaded = false;
}

// An unreloadable texture keeps its device textures unless forced, because UploadToGfxDevice does
// nothing for it.
void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    if (m_Unreloadable && !forceUnloadAll)
        return;
    DeleteDeviceTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_Unreloadable)
        return;
    // A readable texture that has no data also goes this way and ends in UploadTexture's error,
    // not in a reload.
    if (m_TexData != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The reload may replace the settings with the stored ones, so the current ones are set aside,
    // put back and applied again.
    const GLTextureSettings settings = m_TextureSettings;
    if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
        manager->ReloadFromDisk(*this);
    m_TextureSettings = settings;
    ApplySettings();
}
