// The volume texture's initialisation checks, its pixel buffer, mip
// rebuild, device upload and stored layout with the checks of what a file
// gives.
#include "Runtime/Textures/Texture3D.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
constexpr size_t kBufferAlignment = 32;
constexpr uint8_t kVolumePixelFill = 0xCD;
// Awake mode of objects made by code: such a texture uploads only once it has pixels.
constexpr int kAwakeModeCreatedByCode = 0x4;
constexpr uint32_t kUpload3DCreate = 0x2;

bool IsVolumeFormat(int format) { return format <= Texture3D::kLastFormat && IsValidTextureFormat(format); }

// Bytes of the levels of a volume, each side halved per level down to 1.
uint64_t VolumeChainBytes(int width, int height, int depth, int format, int levels)
{
    // Summed in 64 bits so that FitsDataSize can judge the total before it is cast to int. A 4 x 4
    // x 2 volume of 4-byte pixels with three levels has 32 + 4 + 1 pixels, so 148 bytes.
    uint64_t bytes = 0;
    for (int level = 0; level < levels; ++level)
    {
        bytes += static_cast<uint64_t>(GetBytesPerPixel(format)) * static_cast<uint64_t>(std::max(width >> level, 1)) *
                 static_cast<uint64_t>(std::max(height >> level, 1)) *
                 static_cast<uint64_t>(std::max(depth >> level, 1));
    }
    return bytes;
}

int VolumeLevelCount(int width, int height, int depth, bool mipmaps)
{
    return mipmaps ? CalculateMipMapCount3D(width, height, depth) : 1;
}

// The buffer holds one pixel of slack past the levels, as every texture does.
uint8_t* AllocateVolume(int dataSize, int format)
{
    // The data size passed around leaves the slack out, so it is added only here. The result is
    // null when memory runs out, and callers have to check it.
    const size_t bytes = static_cast<size_t>(dataSize) + static_cast<size_t>(GetBytesPerPixel(format));
    return static_cast<uint8_t*>(
        LabelAlloc(bytes, kBufferAlignment, kMemTextureId, kAllocateOptionReturnNullIfOutOfMemory));
}

// The largest buffer a data size of an int can describe, slack included.
bool FitsDataSize(uint64_t bytes, int format)
{
    // The slack is taken off the limit, so a size that passes still fits an int with the slack
    // added.
    return bytes <= static_cast<uint64_t>(INT_MAX) - static_cast<uint64_t>(GetBytesPerPixel(format));
}
}  // namespace

Texture3D::Texture3D(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode)
{
    SetDimension(kTextureDimension3D);
}

Texture3D::~Texture3D()
{
    FreeData();
    DeleteDeviceTexture();
}

void Texture3D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

void Texture3D::CleanupBeforeDestroy()
{
    // This clears m_Uploaded, so the same call in the destructor finds nothing left to delete.
    DeleteDeviceTexture();
    Super::CleanupBeforeDestroy();
}

void Texture3D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Mode 0x4 alone, or 0, uploads only if there are pixels. Other mode bits call UploadTexture
    // in either case, and it returns early when m_Data is null.
    if ((awakeMode & ~kAwakeModeCreatedByCode) != 0 || m_Data != nullptr)
        UploadTexture(false);
}

int Texture3D::CountMipmaps() const { return VolumeLevelCount(m_Width, m_Height, m_Depth, m_MipMap); }

void Texture3D::DeleteDeviceTexture()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (m_Uploaded && device != nullptr)
        device->DeleteTexture(GetTextureID());
    m_Uploaded = false;
}

void Texture3D::FreeData()
{
    if (m_Data != nullptr)
        LabelFree(m_Data, kMemTextureId);
    m_Data = nullptr;
    m_DataSize = 0;
}

// The pixels stay in m_Data, so a later UploadTexture can bring the device texture back without
// the file.
void Texture3D::UnloadFromGfxDevice(bool /*forceUnloadAll*/) { DeleteDeviceTexture(); }

// Makes every check and gets the new buffer before touching the old state, so a false result
// leaves the former size, pixels and device texture in place.
bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipmaps)
{
    if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height) || !IsPowerOfTwoOrZero(depth))
    {
        LogError("Texture3D has non-power of two size", 0, GetInstanceID());
        return false;
    }
    if (!IsVolumeFormat(format))
    {
        LogError("Invalid texture format for Texture3D", 0, GetInstanceID());
        return false;
    }
    // The cast turns a negative width into a huge unsigned value, so one comparison covers both
    // ends of the range; height and depth test each end separately.
    if (static_cast<unsigned>(width) > kMaxSide || height < 0 || height > kMaxSide || depth < 0 || depth > kMaxSide)
    {
        LogError("Texture3D has out of range width / height / depth", 0, GetInstanceID());
        return false;
    }
    const uint64_t bytes =
        VolumeChainBytes(width, height, depth, format, VolumeLevelCount(width, height, depth, mipmaps));
    if (!FitsDataSize(bytes, format))
    {
        LogError("Texture3D has more pixels than one buffer holds", 0, GetInstanceID());
        return false;
    }
    uint8_t* data = AllocateVolume(static_cast<int>(bytes), format);
    if (data == nullptr)
        return false;
    std::memset(data, kVolumePixelFill, static_cast<size_t>(bytes) + static_cast<size_t>(GetBytesPerPixel(format)));
    FreeData();
    // The device texture was made for the former size. Deleting it clears m_Uploaded, so the next
    // upload carries the create flag.
    DeleteDeviceTexture();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipMap = mipmaps;
    m_Data = data;
    m_DataSize = static_cast<int>(bytes);
    SetMipMapFlag(mipmaps);
    SetDeviceSize(width, height);
    return true;
}

void Texture3D::RebuildMipMap()
{
    if (!m_MipMap || m_Data == nullptr)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        LogError("Rebuilding mipmaps of compressed textures is not supported", 0, GetInstanceID());
        return;
    }
    // Works in place on m_Data; the device sees the new levels only after UploadTexture.
    CreateMipMap(m_Data, m_Width, m_Height, m_Depth, m_Format);
}

void Texture3D::UploadTexture(bool recreate)
{
    if (!GetDeviceCaps().has3DTextures || !IsGfxDevice() || m_Data == nullptr)
        return;
    const uint32_t flags = recreate || !m_Uploaded ? kUpload3DCreate : 0u;
    GfxDevice& device = GetGfxDevice();
    // The level count follows the same rule that sized the buffer, so it agrees with m_DataSize,
    // which leaves the slack out.
    device.UploadTexture3D(GetTextureID(), m_Data, static_cast<size_t>(m_DataSize), m_Width, m_Height, m_Depth,
                           static_cast<TextureFormat>(m_Format), CountMipmaps(), flags);
    InsertTextureID(GetTextureID(), *this);
    ApplySettings();
    device.SetTextureName(GetTextureID(), GetName());
    m_Uploaded = true;
}

// The levels are rebuilt before the upload, so the device gets ones that match the edited top
// level.
void Texture3D::Apply(bool updateMipmaps)
{
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture(false);
}

bool Texture3D::BlitToImage(ImageReference& image, int /*imageIndex*/)
{
    if (m_Data == nullptr)
        return false;
    // The view covers only the first depth slice of the top level, which starts at m_Data; the
    // other slices do not show in the image.
    const ImageReference slice(m_Width, m_Height, GetRowBytesFromWidthAndFormat(m_Width, m_Format), m_Format, m_Data);
    image.BlitImage(slice, BlitBilinearScale);
    return true;
}

// Checks sides, format and both stored counts against each other before allocating, since all of
// them come from the file. After true, m_Data is a buffer of storedBytes still to be filled, or
// null for an empty texture whose sides and counts are all 0. After false, m_Data is null and must
// not be read into.
bool Texture3D::InstallReadData(uint32_t storedDataSize, int32_t storedBytes)
{
    FreeData();
    DeleteDeviceTexture();
    if (m_Width == 0 && m_Height == 0 && m_Depth == 0 && storedDataSize == 0 && storedBytes == 0)
        return true;
    const auto isSide = [](int side) {
        // IsPowerOfTwoOrZero accepts 0, so the test above 0 is what rules out a volume with only
        // some sides set.
        return side > 0 && side <= kMaxSide && IsPowerOfTwoOrZero(side);
    };
    const bool describable = isSide(m_Width) && isSide(m_Height) && isSide(m_Depth) && IsVolumeFormat(m_Format);
    const uint64_t expected = describable ? VolumeChainBytes(m_Width, m_Height, m_Depth, m_Format, CountMipmaps()) : 0;
    if (!describable || !FitsDataSize(expected, m_Format) || storedDataSize != expected || storedBytes < 0 ||
        static_cast<uint64_t>(storedBytes) != expected)
    {
        LogError(("Texture3D '" + std::string(GetName()) +
                  "' has stored image data that does not match its size and format; it keeps no pixels")
                     .c_str(),
                 0, GetInstanceID());
        // With the sides at 0 the texture no longer claims a size it has no pixels for.
        m_Width = 0;
        m_Height = 0;
        m_Depth = 0;
        SetDeviceSize(0, 0);
        return false;
    }
    m_Data = AllocateVolume(storedBytes, m_Format);
    if (m_Data == nullptr)
        return false;
    m_DataSize = storedBytes;
    return true;
}

// The order of these calls is the stored layout. In reading it also matters that sides, format and
// mipmap flag are in place before InstallReadData checks the pixels against them.
template <class TransferFunction> void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", kMetaNotEditable);
    transfer.Transfer(m_Height, "m_Height", kMetaNotEditable);
    transfer.Transfer(m_Depth, "m_Depth", kMetaNotEditable);
    transfer.Transfer(m_Format, "m_Format");
    transfer.Transfer(m_MipMap, "m_MipMap", kMetaNotEditable);
    transfer.Align();
    // A copy, so that a count read from the file reaches m_DataSize only through InstallReadData.
    uint32_t dataSize = static_cast<uint32_t>(m_DataSize);
    transfer.Transfer(dataSize, "m_DataSize", kMetaNotEditable);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    // A reader that finds no count leaves it at 0: no pixels.
    int32_t storedBytes = TransferFunction::kIsReading ? 0 : m_DataSize;
    transfer.TransferTypeless(&storedBytes, "image data", kMetaHidden);
    if constexpr (TransferFunction::kIsReading)
    {
        // Both are set before InstallReadData, which puts the device size back to 0 when it
        // rejects the data.
        SetMipMapFlag(m_MipMap);
        SetDeviceSize(m_Width, m_Height);
        if (!InstallReadData(dataSize, storedBytes))
        {
            // The stored count is still passed on, with no buffer to fill; a negative one becomes
            // 0.
            transfer.TransferTypelessData(storedBytes > 0 ? storedBytes : 0, nullptr);
            return;
        }
    }
    // Writing takes the bytes from m_Data; reading fills the buffer that InstallReadData has just
    // allocated for this count.
    transfer.TransferTypelessData(storedBytes, m_Data);
}

IMPLEMENT_OBJECT_TRANSFERS(Texture3D)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Texture3D);
