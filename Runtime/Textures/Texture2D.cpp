// Texture2D's data and life cycle: initialisation and its checks, the
// device size, copy on write of the shared pixels, mip rebuilds, the
// stored layout, the queue that loading feeds, and destruction.
#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Awake modes: the object was only read (nothing to upload yet), and the
// object is being awakened again after an earlier awake.
constexpr int kAwakeModeDidLoadThreaded = 0x20;
constexpr int kAwakeModeAgain = 0x2;
constexpr int kStoredDimension1D = 1;

// The textures loading threads read, by instance ID, for the main thread
// to upload; a texture destroyed before that no longer resolves.
std::mutex gPendingUploadsMutex;
std::vector<int32_t> gPendingUploads;
// Measured against a whole batch in UploadPendingTextures: up to 524288 bytes (512 KiB) the mutex
// is released before the uploads, above that it stays held until the batch is done.
constexpr size_t kUploadUnderLockBytes = 0x80000;

// A native texture from scripts is trusted only when the device registered it.
bool IsAcceptedNativeTexture(intptr_t nativeTexture)
{
    // 0 stands for no native texture at all, so it passes without a lookup.
    return nativeTexture == 0 || TextureIdMapHoldsNativeTexture(nativeTexture);
}

// The support level a texture needs: 2 with mipmaps, 1 without.
bool HasNPOTSupport(bool hasMipMap)
{
    // At level 1 a 100x60 texture is accepted without mipmaps and refused with them; at level 0
    // both are refused.
    const int level = GetDeviceCaps().npotLevel;
    return hasMipMap ? level == 2 : level > 0;
}

size_t ImageSizeFor(int width, int height, int format, bool hasMipMap)
{
    return hasMipMap ? CalculateImageSizeWithMipMaps(width, height, format) : CalculateImageSize(width, height, format);
}

// Bytes of image count images plus the slack, or 0 when that passes INT_MAX.
bool FitsStorage(size_t imageSize, int imageCount, int format)
{
    // The limit is INT_MAX because Transfer stores the total as a 32-bit signed count. Dividing
    // first keeps the product below from overflowing: with 3 images the most one image may take is
    // 2147483647 / 3 = 715827882 bytes. The caller must pass an imageCount that is not 0, and an
    // imageSize of 0 is refused.
    const size_t limit = static_cast<size_t>(INT_MAX);
    if (imageSize == 0 || imageSize > limit / static_cast<size_t>(imageCount))
        return false;
    return imageSize * static_cast<size_t>(imageCount) <=
           limit - static_cast<size_t>(GetTextureFormatExtraBytes(format));
}

template <class TransferFunction> bool IsByteSwapping(const TransferFunction& transfer)
{
    return (transfer.GetFlags() & kTransferSwapByteOrder) != 0;
}
}  // namespace

int GetMaxTextureDimension()
{
    const int deviceMax = GetDeviceCaps().maxTextureSize;
    // A limit of 0 or less means the device has reported none, so the engine's own maximum
    // applies. The cast gives std::min a temporary to bind to instead of a reference to the class
    // constant.
    return deviceMax > 0 ? std::min(deviceMax, static_cast<int>(Texture2D::kMaxTextureSide))
                         : Texture2D::kMaxTextureSide;
}

// Each texture owns a second device ID besides the one in Texture. It is taken here, whether or
// not an unscaled copy is ever uploaded, and given back in CleanupBeforeDestroy.
Texture2D::Texture2D(MemLabelIdentifier label, ObjectCreationMode mode)
    : Texture(label, mode), m_UnscaledTextureID(GfxDevice::CreateTextureID())
{}

void Texture2D::CleanupBeforeDestroy()
{
    // The device textures go first, while both IDs are still valid; then the unscaled ID loses its
    // map entry, and only after that is the ID itself given back.
    DeleteDeviceTextures();
    EraseTextureID(m_UnscaledTextureID);
    GfxDevice::FreeTextureID(m_UnscaledTextureID);
    {
        // Loading threads append to this list, hence the lock. The entry is overwritten with 0
        // instead of erased, and UploadPendingTextures skips 0 when it uploads.
        std::lock_guard<std::mutex> lock(gPendingUploadsMutex);
        std::replace(gPendingUploads.begin(), gPendingUploads.end(), GetInstanceID(), 0);
    }
    ReleaseTextureData();
    Super::CleanupBeforeDestroy();
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

// Users of the texture get the unscaled copy as soon as one is uploaded. Code that needs the base
// texture whatever the state, such as the native registration in InitTexture, calls
// Super::GetTextureID() instead.
int Texture2D::GetTextureID() const { return m_UnscaledUploaded ? m_UnscaledTextureID : Super::GetTextureID(); }

bool Texture2D::IsNonPowerOfTwoSupported() const
{
    const DeviceCaps& caps = GetDeviceCaps();
    if (caps.npotLevel == 0)
        return false;
    // Level 1 devices can take plain textures of such sizes and still refuse compressed ones, so
    // the format has to be checked before the general rule below.
    if (caps.npotLevel == 1 && caps.compressedNeedsPowerOfTwo && IsCompressedTextureFormat(m_Format))
        return false;
    return HasNPOTSupport(HasMipMap());
}

// Counts levels from the device size, which CalculateGLTextureSize may have raised. A 100x60
// texture kept as 128x64 on the device has 8 levels there but only 7 in its stored pixels.
int Texture2D::CountMipmaps() const { return m_MipMap ? CalculateMipMapCount3D(GetGLWidth(), GetGLHeight(), 1) : 1; }

// Counts the levels present in m_TexData. Code that indexes the stored pixels must check against
// this count, since CountMipmaps can be larger and would lead past the end of an image.
int Texture2D::CountDataMipmaps() const { return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1; }

void Texture2D::ApplySettings()
{
    // Both device textures get the settings, because GetTextureID can switch from one to the
    // other.
    SendSettingsToDevice(Super::GetTextureID(), HasMipMap());
    if (m_UnscaledUploaded)
        SendSettingsToDevice(m_UnscaledTextureID, HasMipMap());
    NotifyMipBiasChanged();
}

int Texture2D::CalculateGLTextureSize(int size, bool hasMipMap, int format)
{
    // Raising the multiple to at least 1 keeps the division valid for formats without one. With a
    // multiple of 4, a size of 130 becomes 132; if the device then needs a power of two, the
    // result is 256.
    const int multiple = std::max(GetTextureFormatSizeMultiple(format), 1);
    int result = (size + multiple - 1) / multiple * multiple;
    const DeviceCaps& caps = GetDeviceCaps();
    if (caps.compressedNeedsPowerOfTwo && IsCompressedTextureFormat(format) && caps.npotLevel < 2)
        result = NextPowerOfTwo(result);
    if (!HasNPOTSupport(hasMipMap))
        result = NextPowerOfTwo(result);
    return result;
}

// Needs m_Width, m_Height, m_Format and m_MipMap to be set already, so InitTexture and
// InstallReadData call it after storing them. It may also change the wrap mode, which is why
// settings read from a file must be in place before it runs.
void Texture2D::UpdateSizeDerivedState()
{
    SetDeviceSize(CalculateGLTextureSize(m_Width, m_MipMap, m_Format),
                  CalculateGLTextureSize(m_Height, m_MipMap, m_Format));
    m_IsPowerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    // Size-1 devices take such textures only without repeat wrapping.
    if (!m_IsPowerOfTwo && !m_MipMap && GetDeviceCaps().npotLevel == 1)
        m_TextureSettings.m_WrapMode = kTextureWrapClamp;
    SetMipMapFlag(m_MipMap);
}

void Texture2D::SetDimensions(int width, int height)
{
    // Only the size is recorded and no storage is made, so GetImageData returns null until
    // InitTexture or a read installs pixels. Negative sides become 0.
    ReleaseTextureData();
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    m_ImageCount = 0;
    ++m_ImageVersion;
}

void Texture2D::ReleaseTextureData()
{
    if (m_TexData == nullptr)
        return;
    // Gives up this texture's reference only; another holder of the same pixels keeps them.
    // Clearing the pointer makes a second call do nothing.
    m_TexData->Release();
    m_TexData = nullptr;
}

size_t Texture2D::GetImageByteSize() const { return m_TexData != nullptr ? m_TexData->GetImageSize() : 0; }

const uint8_t* Texture2D::GetImageData(int imageIndex) const
{
    // Images lie one after another in a single block, each with its own mip chain. Widening the
    // index before the multiplication keeps the offset from overflowing int. An index outside the
    // block, or a texture without pixels, yields null.
    if (m_TexData == nullptr || imageIndex < 0 || imageIndex >= m_TexData->GetImageCount())
        return nullptr;
    return m_TexData->GetData() + static_cast<size_t>(imageIndex) * m_TexData->GetImageSize();
}

uint8_t* Texture2D::GetImageData(int imageIndex)
{
    // Asking for a writable pointer counts as a change, whether or not the caller writes.
    // Unsharing has to come before the pointer is taken: it may replace the block, and a pointer
    // taken earlier would lead into pixels that others still use.
    ++m_ImageVersion;
    UnshareTextureData();
    return const_cast<uint8_t*>(static_cast<const Texture2D*>(this)->GetImageData(imageIndex));
}

void Texture2D::UnshareTextureData()
{
    if (m_TexData == nullptr || m_TexData->GetRefCount() == 1)
        return;
    // The clone is made while this texture still holds its reference, so the source cannot go away
    // during the copy.
    SharedTextureData* copy = SharedTextureData::Clone(*m_TexData);
    m_TexData->Release();
    m_TexData = copy;
}

bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, intptr_t nativeTexture)
{
    // All checks come before the first change, so a refused call leaves the texture as it was,
    // pixels included. Bad sizes and formats are logged; a bad image count, an unregistered native
    // texture or a total that is too large fails silently.
    const int maxDimension = GetMaxTextureDimension();
    if (width <= 0 || height <= 0 || width > maxDimension || height > maxDimension)
    {
        LogError("Texture has out of range width / height", 0, GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        LogError("TextureFormat is invalid!", 0, GetInstanceID());
        return false;
    }
    if (imageCount < 1 || !IsAcceptedNativeTexture(nativeTexture))
        return false;
    const bool hasMipMap = (flags & kMipmapFlag) != 0;
    const size_t imageSize = ImageSizeFor(width, height, format, hasMipMap);
    if (!FitsStorage(imageSize, imageCount, format))
        return false;

    // The native texture is tied to the base ID, and its pixels live on the device, so the flag
    // added here stops the storage below from being created.
    if (nativeTexture != 0)
    {
        if (IsGfxDevice())
            GetGfxDevice().RegisterNativeTexture(Super::GetTextureID(), nativeTexture);
        flags |= kNoCPUDataFlag;
    }
    ReleaseTextureData();
    if ((flags & kKeepDeviceTexturesFlag) == 0)
        DeleteDeviceTextures();
    // Without CPU data m_TexData stays null while the size and format members are still set, so
    // code must test m_TexData and not m_Width to learn whether there are pixels.
    if ((flags & kNoCPUDataFlag) == 0)
        m_TexData = SharedTextureData::Create(GetMemoryLabel(), width, height, format, imageSize, imageCount, hasMipMap,
                                              (flags & kUninitializedFlag) == 0);

    m_TextureDimension = kTextureDimension2D;
    m_InitFlags = flags;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_ImageCount = imageCount;
    m_MipMap = hasMipMap;
    m_NativeTexture = nativeTexture;
    // Has to follow the assignments above, from which the device size and the wrap mode are worked
    // out.
    UpdateSizeDerivedState();
    ++m_ImageVersion;
    return true;
}

bool Texture2D::ExtractImage(ImageReference& image, int imageIndex, int mipLevel)
{
    // Compressed formats are refused because their blocks cannot be addressed as rows of pixels.
    if (m_TexData == nullptr || IsCompressedTextureFormat(m_Format) || imageIndex < 0 ||
        imageIndex >= m_TexData->GetImageCount() || mipLevel < 0 || mipLevel >= CountDataMipmaps())
        return false;
    // The writable GetImageData is used, so the view points at unshared pixels and the image
    // version goes up. The offset skips the larger levels: level 2 of a 16x16 RGBA32 image starts
    // at 1024 + 256 = 1280 bytes. The view owns nothing and is invalid once the pixels are
    // released or replaced.
    uint8_t* level = GetImageData(imageIndex) + CalculateMipMapsSize(m_Width, m_Height, m_Format, mipLevel);
    const int width = std::max(m_Width >> mipLevel, 1);
    // A side never drops below 1: level 3 of a 16x4 texture is 2x1.
    const int height = std::max(m_Height >> mipLevel, 1);
    image = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_Format), m_Format, level);
    return true;
}

void Texture2D::RebuildMipMap()
{
    if (!m_MipMap || m_TexData == nullptr)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        LogError("Rebuilding mipmaps of compressed textures is not supported", 0, GetInstanceID());
        return;
    }
    // Each image carries its own chain, built in place from its level 0.
    for (int image = 0; image < m_TexData->GetImageCount(); ++image)
        CreateMipMap(GetImageData(image), m_Width, m_Height, 1, m_Format);
}

void Texture2D::ApplyWithMipRebuild()
{
    // When the rebuild refuses a compressed texture, the upload still takes place with the levels
    // as they are.
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::ApplyWithoutMipRebuild() { UploadTexture(false); }

void Texture2D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // After a threaded read the upload is left to UploadPendingTextures, which finds the texture
    // through the queue.
    if ((awakeMode & kAwakeModeDidLoadThreaded) != 0 || m_TexData == nullptr)
        return;
    // A repeated awake uploads only if no earlier upload succeeded in setting m_Uploaded.
    if ((awakeMode & kAwakeModeAgain) != 0 && m_Uploaded)
        return;
    UploadTexture(false);
}

void Texture2D::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    {
        std::lock_guard<std::mutex> lock(gPendingUploadsMutex);
        gPendingUploads.push_back(GetInstanceID());
    }
    // Gives the main thread a chance at the queue between reads.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Texture2D::UploadPendingTextures()
{
    std::unique_lock<std::mutex> lock(gPendingUploadsMutex);
    std::vector<int32_t> pending;
    // Taking the whole list in one swap leaves an empty queue, so textures queued after the unlock
    // belong to the next call.
    pending.swap(gPendingUploads);
    size_t queuedBytes = 0;
    for (int32_t instanceID : pending)
    {
        auto* texture = DynamicObjectCast<Texture2D>(Object::IDToPointer(instanceID));
        if (texture != nullptr && texture->m_TexData != nullptr)
            queuedBytes += texture->m_TexData->GetImageSize();
    }
    // Small batches let the loading thread go on queueing while they upload.
    if (queuedBytes <= kUploadUnderLockBytes)
        lock.unlock();
    for (int32_t instanceID : pending)
    {
        // IDs are resolved again here, since the queue holds no pointers that could outlive their
        // objects.
        auto* texture = instanceID != 0 ? DynamicObjectCast<Texture2D>(Object::IDToPointer(instanceID)) : nullptr;
        if (texture != nullptr && texture->m_TexData != nullptr)
            texture->UploadTexture(false);
    }
}

bool Texture2D::InstallReadData(int width, int height, int format, int imageSize, int imageCount, bool hasMipMap,
                                int storedBytes)
{
    ReleaseTextureData();
    DeleteDeviceTextures();
    // The old state is cleared before the checks, so a rejected read leaves an empty 0x0 texture
    // and never a mix of old pixels and new fields.
    m_Width = 0;
    m_Height = 0;
    m_ImageCount = 0;
    ++m_ImageVersion;
    // This is what Transfer writes for a texture without pixels, so it counts as a good read with
    // nothing to install.
    if (width == 0 && height == 0 && storedBytes == 0)
        return true;
    const bool sizesValid = width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide;
    const size_t levelSize = sizesValid ? CalculateImageSize(width, height, format) : 0;
    const size_t chainSize = sizesValid ? CalculateImageSizeWithMipMaps(width, height, format) : 0;
    const size_t expectedSize = hasMipMap ? chainSize : levelSize;
    // The stored size must equal the one computed from the dimensions: a 4x4 RGBA32 image needs 64
    // bytes, or 64 + 16 + 4 = 84 with mipmaps. The stored byte count may be smaller than the whole
    // block but not larger, or the read would run past it; the product is taken in 64 bits so that
    // it cannot overflow.
    const bool valid = sizesValid && IsValidTextureFormat(format) && imageCount == GetStoredImageCount() &&
                       imageSize > 0 && static_cast<size_t>(imageSize) == expectedSize &&
                       FitsStorage(expectedSize, imageCount, format) && storedBytes >= 0 &&
                       static_cast<int64_t>(storedBytes) <= static_cast<int64_t>(imageSize) * imageCount;
    if (!valid)
    {
        LogError(("Texture2D '" + std::string(GetName()) +
                  "' has stored image data that does not match its size "
                  "and format; it keeps no pixels")
                     .c_str(),
                 0, GetInstanceID());
        return false;
    }
    m_TexData =
        SharedTextureData::Create(GetMemoryLabel(), width, height, format, expectedSize, imageCount, hasMipMap, true);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_ImageCount = imageCount;
    m_MipMap = hasMipMap;
    m_TextureDimension = kTextureDimension2D;
    UpdateSizeDerivedState();
    return true;
}

template <class TransferFunction> void Texture2D::Transfer(TransferFunction& transfer)
{
    UnshareTextureData();
    Super::Transfer(transfer);
    // The fields go through locals, so values read from a file reach the members only after
    // InstallReadData has checked them. A texture without pixels writes zeros.
    int32_t width = m_TexData != nullptr ? m_Width : 0;
    int32_t height = m_TexData != nullptr ? m_Height : 0;
    int32_t imageSize = m_TexData != nullptr ? static_cast<int32_t>(m_TexData->GetImageSize()) : 0;
    int32_t format = m_TexData != nullptr ? m_Format : 0;
    bool hasMipMap = m_TexData != nullptr && m_MipMap;
    int32_t imageCount = m_TexData != nullptr ? m_TexData->GetImageCount() : 0;
    // What is written; a reader takes the count the file gives, never a
    // product of fields read from it.
    int32_t storedBytes = imageSize * imageCount;
    transfer.Transfer(width, "m_Width", kMetaNotEditable);
    transfer.Transfer(height, "m_Height", kMetaNotEditable);
    transfer.Transfer(imageSize, "m_CompleteImageSize", kMetaNotEditable);
    transfer.Transfer(format, "m_TextureFormat", kMetaHidden);
    transfer.Transfer(hasMipMap, "m_MipMap", kMetaNotEditable);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kMetaNotEditable);
    // Pads after the flags above so that the integers that follow start on an aligned position.
    transfer.Align();
    transfer.Transfer(imageCount, "m_ImageCount", kMetaNotEditable);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kMetaHidden);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    int32_t lightmapFormat = GetLightmapFormat();
    int32_t colorSpace = GetStoredColorSpace();
    transfer.Transfer(lightmapFormat, "m_LightmapFormat");
    transfer.Transfer(colorSpace, "m_ColorSpace");

    transfer.TransferTypeless(&storedBytes, "image data", kMetaHidden);
    if constexpr (TransferFunction::kIsReading)
    {
        // Set before the pixels are checked, so both values are kept even when the image data is
        // rejected.
        SetLightmapFormatNoApply(lightmapFormat);
        SetStoredColorSpaceNoApply(colorSpace);
        if (!InstallReadData(width, height, format, imageSize, imageCount, hasMipMap, storedBytes))
        {
            // The rejected bytes must still be consumed, without a destination, or whatever
            // follows in the stream would be read from the wrong position.
            transfer.TransferTypelessData(storedBytes > 0 ? storedBytes : 0, nullptr);
            return;
        }
        transfer.TransferTypelessData(storedBytes, m_TexData != nullptr ? m_TexData->GetData() : nullptr);
        // Only the bytes that were read are swapped; the rest of the block did not come from the
        // file.
        if (m_TexData != nullptr && IsByteSwapping(transfer))
            SwapTextureDataEndian(m_Format, m_TexData->GetData(), static_cast<size_t>(storedBytes));
    }
    else
    {
        transfer.TransferTypelessData(storedBytes, m_TexData != nullptr ? m_TexData->GetData() : nullptr);
    }
}

// Reverses each 16-bit unit of the packed formats and each 32-bit unit of the float format, so
// bytes 1 2 3 4 become 2 1 4 3 or 4 3 2 1. Other formats are left alone. Writing the bound as an
// addition keeps a byteCount of 0 from wrapping round, and an incomplete unit at the end stays
// untouched.
void SwapTextureDataEndian(int format, uint8_t* data, size_t byteCount)
{
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
    {
        for (size_t at = 0; at + 1 < byteCount; at += 2)
            std::swap(data[at], data[at + 1]);
    }
    else if (format == kTexFormatRGBAFloatUnnamed)
    {
        for (size_t at = 0; at + 3 < byteCount; at += 4)
        {
            std::swap(data[at], data[at + 3]);
            std::swap(data[at + 1], data[at + 2]);
        }
    }
}

// The body of Transfer is a template defined in this file, so its instantiations have to be made
// here, after it.
IMPLEMENT_OBJECT_TRANSFERS(Texture2D)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Texture2D);
