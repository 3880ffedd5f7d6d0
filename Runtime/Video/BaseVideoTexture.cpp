// The video texture's image and device texture, its list and the audio
// module's operations over that list.
#include "Runtime/Video/BaseVideoTexture.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Audio/VideoTextureHooks.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Support/TempMemoryHolder.h"

namespace
{
// Upload options of the device call: the texture's usage flags and no further options.
constexpr uint32_t kVideoUploadFlags = 3;
constexpr int kVideoUploadUsage = 0;
// A filler that fits in this many bytes stays on the stack.
constexpr size_t kStackFillerBytes = 1999;

// A function-local static is built on first use, so the list exists before any constructor adds to
// it, whatever the order of static initialisation.
std::vector<BaseVideoTexture*>& VideoTextureList()
{
    static std::vector<BaseVideoTexture*> s_VideoTextures;
    return s_VideoTextures;
}

class VideoTextureOperations final : public IVideoTextures
{
public:
    void UpdateVideoTextures() override { BaseVideoTexture::UpdateVideoTextures(); }
    void PauseVideoTextures() override { BaseVideoTexture::PauseVideoTextures(); }
    void StopVideoTextures() override { BaseVideoTexture::StopVideoTextures(); }
    void VideoTextureHook1() override
    {
        // The hooks must not create or destroy video textures, as changing the vector would
        // invalidate this loop's iterators.
        for (BaseVideoTexture* texture : BaseVideoTexture::GetVideoTextures())
            texture->VideoTextureHook1();
    }
    void VideoTextureHook2() override
    {
        for (BaseVideoTexture* texture : BaseVideoTexture::GetVideoTextures())
            texture->VideoTextureHook2();
    }
};

VideoTextureOperations g_VideoTextureOperations;

void SetVideoTextureSampling(TextureID texture, TextureColorSpace colorSpace)
{
    GetGfxDevice().SetTextureParams(texture, kTextureDimension2D, kTextureFilterBilinear, kTextureWrapClamp, 1, 0.0f,
                                    false, colorSpace);
}
// The part of the device texture the picture covers; a texture of no size covers nothing to scale.
float UVScale(int32_t videoSize, int32_t textureSize)
{
    // A 640 pixel wide picture in a 1024 pixel wide texture gives 0.625.
    return textureSize > 0 ? static_cast<float>(videoSize) / static_cast<float>(textureSize) : 1.0f;
}
}  // namespace

int32_t NextVideoPowerOfTwo(int32_t value)
{
    // Subtracting one first keeps exact powers of two unchanged. The shifts then copy the highest
    // set bit into every lower one: 640 becomes 639, then 1023, and the final addition gives 1024.
    // For 0 the unsigned subtraction wraps to all ones and the addition wraps back to 0.
    uint32_t bits = static_cast<uint32_t>(value) - 1u;
    bits |= bits >> 1;
    bits |= bits >> 2;
    bits |= bits >> 4;
    bits |= bits >> 8;
    bits |= bits >> 16;
    return static_cast<int32_t>(bits + 1u);
}

BaseVideoTexture::BaseVideoTexture(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode)
{
    SetDimension(kTextureDimension2D);
    VideoTextureList().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    // A texture destroyed without its clean-up must not stay listed.
    std::erase(VideoTextureList(), this);
}

void BaseVideoTexture::InitializeClass() { SetVideoTextureHooks(&g_VideoTextureOperations); }

void BaseVideoTexture::CleanupClass() { SetVideoTextureHooks(nullptr); }

void BaseVideoTexture::CleanupBeforeDestroy()
{
    // Clean-up can run when no graphics device exists, and then there is no device texture to
    // delete.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DeleteTexture(GetTextureID());
    // The destructor erases too; erasing a pointer that is no longer listed does nothing.
    std::erase(VideoTextureList(), this);
    Super::CleanupBeforeDestroy();
}

int64_t BaseVideoTexture::GetRuntimeMemorySize() const
{
    // Counts the device texture at four bytes a pixel, not the CPU image. The cast comes first so
    // that the product is computed in 64 bits.
    return static_cast<int64_t>(m_TextureWidth) * m_TextureHeight * 4;
}

int BaseVideoTexture::GetImageFormat() const { return kTexFormatARGB32; }

bool BaseVideoTexture::ExtractImage(ImageReference& destination)
{
    if (m_ImageBuffer == nullptr)
        return false;
    // The row stride comes from the padded width, so the blit steps over the extra column: a 640
    // pixel picture padded to 641 has rows of 2564 bytes.
    const ImageReference source(m_VideoWidth, m_VideoHeight, m_PaddedWidth * 4, GetImageFormat(), m_ImageBuffer);
    destination.BlitImage(source, BlitCopy);
    return true;
}

void BaseVideoTexture::InitVideoMemory(int width, int height)
{
    // The image of an earlier size goes while its padded stride is still known.
    ReleaseVideoMemory();
    m_VideoWidth = width;
    m_VideoHeight = height;
    if (GetGraphicsCaps().npotLevel != 0)
    {
        m_TextureWidth = width;
        m_TextureHeight = height;
    }
    else
    {
        m_TextureWidth = NextVideoPowerOfTwo(width);
        m_TextureHeight = NextVideoPowerOfTwo(height);
    }
    // Padding is added only where the texture has room: a width of 640 becomes 641 in a 1024
    // texture but stays 640 in a 640 one. The 64-bit sum keeps the largest width from overflowing.
    m_PaddedWidth = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(width) + 1, m_TextureWidth));
    m_PaddedHeight = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(height) + 1, m_TextureHeight));

    if (m_ImageBufferEnabled)
    {
        // Guards the m_PaddedHeight + 1 below, which is computed in 32 bits.
        if (m_PaddedHeight == std::numeric_limits<int32_t>::max())
        {
            LogError("integer overflow in addition", 0, GetInstanceID());
            return;
        }
        // One row more than the padded height is allocated. A 640 x 480 picture padded to 641 x
        // 481 takes 641 * 482 = 308962 pixels.
        const int64_t pixels = static_cast<int64_t>(m_PaddedWidth) * (m_PaddedHeight + 1);
        if (pixels < 0 || pixels > std::numeric_limits<int32_t>::max())
        {
            LogError("integer overflow in multiplication", 0, GetInstanceID());
            return;
        }
        auto* allocation =
            static_cast<uint32_t*>(LabelAlloc(static_cast<size_t>(pixels) * sizeof(uint32_t), 16, GetMemoryLabel()));
        // The image starts one row into the allocation. ReleaseVideoMemory steps back by the same
        // m_PaddedWidth to find the block, so that field must not change while the image exists.
        m_ImageBuffer = allocation + m_PaddedWidth;
        std::fill_n(m_ImageBuffer, static_cast<size_t>(m_PaddedWidth) * m_PaddedHeight, kFillPixel);
    }
    CreateGfxTexture(false);
}

void BaseVideoTexture::ReleaseVideoMemory()
{
    if (m_ImageBuffer == nullptr)
        return;
    LabelFree(m_ImageBuffer - m_PaddedWidth, GetMemoryLabel());
    m_ImageBuffer = nullptr;
}

void BaseVideoTexture::CreateGfxTexture(bool uploadImage)
{
    if (m_ImageBufferEnabled && IsGfxDevice())
    {
        // With equal sizes the image is the whole texture and is uploaded directly, whatever
        // uploadImage says.
        if (m_TextureWidth == m_PaddedWidth && m_TextureHeight == m_PaddedHeight)
        {
            UploadFullTexture(m_ImageBuffer);
        }
        else
        {
            const size_t count = static_cast<size_t>(m_TextureWidth) * static_cast<size_t>(m_TextureHeight);
            const size_t bytes = count * sizeof(uint32_t);
            // The array holds 499 pixels, or 1996 bytes. Sizes here are multiples of four, so any
            // filler within the limit fits: 16 x 16 takes 1024 bytes on the stack, while 32 x 16
            // needs 2048 and goes to the heap.
            uint32_t stackFiller[kStackFillerBytes / sizeof(uint32_t)];
            TempMemoryHolder heapFiller(bytes > kStackFillerBytes ? LabelAlloc(bytes, 16, kMemTempAllocId) : nullptr);
            uint32_t* filler = bytes > kStackFillerBytes ? static_cast<uint32_t*>(heapFiller.Get()) : stackFiller;
            std::fill_n(filler, count, kFillPixel);
            UploadFullTexture(filler);
            // Without this the device texture holds only filler until the next UploadImage.
            if (uploadImage)
                UploadImage();
        }
        m_DidUpdateThisFrame = true;
    }
    // Follows the upload, which deletes and remakes the texture under this ID. It also runs when
    // the CPU image is disabled.
    if (IsGfxDevice())
        SetVideoTextureSampling(GetTextureID(), GetVideoColorSpace());
    SetDeviceSize(m_TextureWidth, m_TextureHeight);
    SetUVScale(UVScale(m_VideoWidth, m_TextureWidth), UVScale(m_VideoHeight, m_TextureHeight));
}

void BaseVideoTexture::UploadFullTexture(const uint32_t* pixels)
{
    GfxDevice& device = GetGfxDevice();
    // The old device texture goes first because the new one takes the same ID, possibly with
    // another size.
    device.DeleteTexture(GetTextureID());
    const size_t bytes = static_cast<size_t>(m_TextureWidth) * static_cast<size_t>(m_TextureHeight) * 4;
    device.UploadTexture2D(GetTextureID(), kTextureDimension2D, reinterpret_cast<const uint8_t*>(pixels), bytes,
                           m_TextureWidth, m_TextureHeight, static_cast<TextureFormat>(GetImageFormat()), 1,
                           kVideoUploadFlags, kVideoUploadUsage, GetVideoColorSpace());
    InsertTextureID(GetTextureID(), *this);
}

void BaseVideoTexture::UploadImage()
{
    if (m_ImageBuffer == nullptr)
    {
        // Having no image counts as an update only when the CPU image is switched off; an enabled
        // image that is absent reports no new frame.
        m_DidUpdateThisFrame = !m_ImageBufferEnabled;
        return;
    }
    const size_t stride = static_cast<size_t>(m_PaddedWidth);
    // Repeats the last picture row, so that bilinear sampling at the edge blends with the same
    // colour instead of the filler. For a height of 480, row 479 is copied to row 480.
    if (m_PaddedHeight > m_VideoHeight && m_PaddedHeight >= 2)
        std::memcpy(m_ImageBuffer + stride * m_VideoHeight, m_ImageBuffer + stride * (m_VideoHeight - 1),
                    stride * sizeof(uint32_t));
    // Runs after the row copy and includes the padding row, so the corner pixel also repeats the
    // picture's last one.
    if (m_PaddedWidth > m_VideoWidth && m_PaddedWidth >= 2)
        for (int32_t row = 0; row < m_PaddedHeight; ++row)
            m_ImageBuffer[stride * row + m_VideoWidth] = m_ImageBuffer[stride * row + m_VideoWidth - 1];
    // Sends the padded rectangle only; the rest of a larger texture keeps its filler.
    if (IsGfxDevice())
        GetGfxDevice().UploadTextureSubData2D(GetTextureID(), reinterpret_cast<const uint8_t*>(m_ImageBuffer),
                                              stride * m_PaddedHeight * 4, 0, 0, 0, m_PaddedWidth, m_PaddedHeight,
                                              static_cast<TextureFormat>(GetImageFormat()), GetVideoColorSpace());
    m_DidUpdateThisFrame = true;
}

const std::vector<BaseVideoTexture*>& BaseVideoTexture::GetVideoTextures() { return VideoTextureList(); }

void BaseVideoTexture::UpdateVideoTextures()
{
    // A texture's update may not add or remove textures, but index the list anyway.
    std::vector<BaseVideoTexture*>& list = VideoTextureList();
    for (size_t i = 0; i < list.size(); ++i)
    {
        BaseVideoTexture* texture = list[i];
        // Cleared for paused textures as well, so an old frame is not reported as new. It comes
        // before Update, which can set the flag again through UploadImage.
        texture->m_DidUpdateThisFrame = false;
        if (texture->m_IsPlaying)
            texture->Update();
    }
}

void BaseVideoTexture::PauseVideoTextures()
{
    for (BaseVideoTexture* texture : VideoTextureList())
        texture->Pause();
}

void BaseVideoTexture::StopVideoTextures()
{
    for (BaseVideoTexture* texture : VideoTextureList())
    {
        texture->Stop();
        // This and the next call do nothing in this class; they matter for subclasses that
        // override them.
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
}

template <class TransferFunction>
void BaseVideoTexture::Transfer(TransferFunction& transfer)
{
    // Adds no fields of its own, so sizes, playback flags and the image are not serialized here.
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(BaseVideoTexture)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(BaseVideoTexture);
