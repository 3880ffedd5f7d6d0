// BaseVideoTexture: a 2D texture whose pixels come from a video source
// frame by frame. It keeps the video size apart from the device texture's
// (a power of two where the device needs one), an optional CPU image with
// one extra row and column repeating its edges, and its playback flags;
// every video texture is listed for the per-frame update the audio module
// runs. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Textures/Texture.h"

class ImageReference;

class BaseVideoTexture : public Texture
{
    DECLARE_OBJECT_CLASS(BaseVideoTexture, Texture, 237, true)
public:
    // The value every pixel of a new CPU image and of the upload filler holds.
    static constexpr uint32_t kFillPixel = 255;

    BaseVideoTexture(MemLabelIdentifier label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    // Installs and removes the audio module's way to the video textures.
    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDestroy() override;
    int64_t GetRuntimeMemorySize() const override;
    int GetDimension() const override { return kTextureDimension2D; }
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool /*forceUnloadAll*/) override {}
    void UploadToGfxDevice() override {}

    // The picture (video size, rows of the padded stride) blitted into the
    // destination; false without a CPU image.
    bool ExtractImage(ImageReference& destination);

    // Sizes the texture for a width x height picture, makes the CPU image
    // when it is enabled, and the device texture. An image whose size
    // overflows logs why and leaves the texture without a device texture.
    virtual void InitVideoMemory(int width, int height);
    virtual void ReleaseVideoMemory();
    virtual uint32_t* GetImageBuffer() { return m_ImageBuffer; }
    virtual void Update() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual void VideoTextureHook1() {}
    virtual void VideoTextureHook2() {}
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual int GetImageFormat() const;

    // Uploads the whole device texture (filled when it is larger than the
    // image), sets its sampling and the UV scale of the picture in it.
    void CreateGfxTexture(bool uploadImage);
    // The device texture of the texture ID made anew from texture-size pixels.
    void UploadFullTexture(const uint32_t* pixels);
    // The CPU image with its edges repeated into the padding, put on the device.
    void UploadImage();

    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }
    bool IsImageBufferEnabled() const { return m_ImageBufferEnabled; }
    void SetImageBufferEnabled(bool enabled) { m_ImageBufferEnabled = enabled; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Every video texture in creation order, and the operations the audio module runs on them.
    static const std::vector<BaseVideoTexture*>& GetVideoTextures();
    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static void StopVideoTextures();

protected:
    // The colour space sent with every upload and parameter call.
    TextureColorSpace GetVideoColorSpace() const { return static_cast<TextureColorSpace>(GetDeviceColorSpace()); }

    uint32_t* m_ImageBuffer = nullptr;
    int32_t m_VideoWidth = 16;
    int32_t m_VideoHeight = 16;
    int32_t m_TextureWidth = 16;
    int32_t m_TextureHeight = 16;
    int32_t m_PaddedWidth = 0;
    int32_t m_PaddedHeight = 0;
    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
    bool m_ImageBufferEnabled = true;
};

// The next power of two at or above the value, 0 staying 0.
int32_t NextVideoPowerOfTwo(int32_t value);
