// Texture and Texture2D: named assets with the pixel size of their image; a
// Texture2D made from code or loaded from an encoded image keeps the top
// level of its pixels in memory, where scripts sample them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/ShaderProperties/TexEnvSource.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/Transfer.h"

// The sampler settings every texture stores ("GLTextureSettings").
struct GLTextureSettings
{
    DECLARE_SERIALIZE(GLTextureSettings)

    int32_t m_FilterMode = 1;
    int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = 0;

    void Reset() { *this = GLTextureSettings{}; }
    // Filter mode into 0-2, wrap mode into 0-1.
    void CheckConsistency();
};

template <class TransferFunction> void GLTextureSettings::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_FilterMode);
    TRANSFER(m_Aniso);
    TRANSFER(m_MipBias);
    TRANSFER(m_WrapMode);
}

class Texture : public NamedObject
{
    DECLARE_OBJECT_CLASS(Texture, NamedObject, 27, true)
public:
    // Stored colour spaces.
    static constexpr int kColorSpaceLinear = 0;
    static constexpr int kColorSpaceSRGB = 1;
    // Anisotropic filtering modes of the quality settings.
    static constexpr int kAnisoDisabled = 0;
    static constexpr int kAnisoEnabled = 1;
    static constexpr int kAnisoForced = 2;

    // Takes a device texture ID of its own.
    Texture(MemLabelIdentifier label, ObjectCreationMode mode);

    // Create and destroy the map of device texture IDs.
    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;
    void Reset() override;
    bool ShouldIgnoreInDependencyTracking() const override { return true; }

    // The image's size in pixels; 0 while there is no image.
    virtual int GetDataWidth() const { return 0; }
    virtual int GetDataHeight() const { return 0; }
    // Whether the device takes the texture at a size that is not a power of two.
    virtual bool IsNonPowerOfTwoSupported() const { return false; }
    virtual bool HasMipMap() const { return m_MipMapFlag; }
    virtual int CountMipmaps() const { return 1; }
    // Sends the sampler settings to the device and the mip bias to every
    // texture environment that shows the texture.
    virtual void ApplySettings();
    // What the device holds of the texture; textures without device data of
    // their own keep nothing to unload or upload.
    virtual void UnloadFromGfxDevice(bool /*forceUnloadAll*/) {}
    virtual void UploadToGfxDevice() {}

    // How the stored pixels are to be read: gamma (sRGB) or linear.
    int GetStoredColorSpace() const { return m_ColorSpace; }
    // What the device samples by: the stored colour space matters only when
    // rendering in linear space.
    int GetDeviceColorSpace() const;
    void SetStoredColorSpace(int value);
    void SetStoredColorSpaceNoApply(int value);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // What texture environments bind: the device texture, its dimension and
    // sizes, the part of it the data covers, mip bias and usage.
    virtual int GetTextureID() const { return m_TexEnvSource.textureID; }
    void SetTextureID(int textureID) { m_TexEnvSource.textureID = textureID; }
    virtual int GetDimension() const { return m_TexEnvSource.dimension; }
    void SetDimension(int dimension) { m_TexEnvSource.dimension = dimension; }
    virtual int GetGLWidth() const { return m_TexEnvSource.deviceWidth; }
    virtual int GetGLHeight() const { return m_TexEnvSource.deviceHeight; }
    // Also sets the texel size to the inverse of the size.
    void SetDeviceSize(int width, int height);
    float GetTexelSizeX() const { return m_TexEnvSource.texelSize[0]; }
    float GetTexelSizeY() const { return m_TexEnvSource.texelSize[1]; }
    float GetUVScaleX() const { return m_TexEnvSource.uvScale[0]; }
    float GetUVScaleY() const { return m_TexEnvSource.uvScale[1]; }
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
    void SetMipMapBias(float bias);
    // Tells every environment that binds the texture.
    void SetUVScale(float x, float y) { m_TexEnvSource.SetUVScale(x, y); }
    void NotifyUVScaleChanged();
    void NotifyMipBiasChanged();
    // How the pixels are to be interpreted (plain, encoded lightmap, ...).
    int GetUsageMode() const { return m_TexEnvSource.usageMode; }
    void SetUsageMode(int mode) { SetLightmapFormat(mode); }
    int GetLightmapFormat() const { return m_TexEnvSource.usageMode; }
    void SetLightmapFormat(int format);
    static void AddTexEnvUser(Texture& texture, Shadrix::TexEnv& environment)
    {
        texture.m_TexEnvSource.AddTexEnvUser(environment);
    }
    static void RemoveTexEnvUser(Texture& texture, Shadrix::TexEnv& environment, int index)
    {
        texture.m_TexEnvSource.RemoveTexEnvUser(environment, index);
    }
    TexEnvSource& GetTexEnvSource() { return m_TexEnvSource; }

    // Whether the image is stored upside down for the device.
    bool GetUVFlipped() const { return m_UVFlipped; }
    // A texture drawn upside down (render targets on bottom-left devices)
    // samples with a negative texel height; the magnitude stays.
    void SetUVFlipped(bool flipped);
    // The sampler settings; each setter applies them when the value changes.
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    void SetFilterMode(int mode);
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    void SetWrapMode(int mode);
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    void SetAnisoLevel(int level);

    // The anisotropy the device is sent: 1 for point filtering or a level of
    // 0, else the level held between the global limits.
    int GetEffectiveAniso() const;

    // Device texture IDs of uploaded textures, for the device to find the
    // texture behind an ID. Inserting keeps an existing entry.
    static void InsertTextureID(int textureID, Texture& texture);
    static void EraseTextureID(int textureID);
    static Texture* FindTextureByID(int textureID);

    // Top mip levels that uploads skip. A changed limit with reloadNow
    // uploads every texture again.
    static void SetMasterTextureLimit(int limit, bool reloadNow);
    static int GetMasterTextureLimit();
    // kAnisoDisabled, kAnisoEnabled or kAnisoForced (anything else counts as
    // enabled); a new mode reapplies every texture's settings.
    static void SetAnisotropicFiltering(int mode, bool forceReapply);
    static int GetAnisotropicFiltering();
    // Every texture but the procedural ones, sorted by instance ID.
    static void ReloadAll(bool unload, bool load, bool forceUnloadAll, bool keepTexEnvs);

protected:
    void SetMipMapFlag(bool hasMipMap) { m_MipMapFlag = hasMipMap; }
    void SetLightmapFormatNoApply(int format);
    void SetTexelSize(float x, float y);
    // Sends the settings for one device texture of this texture.
    void SendSettingsToDevice(int textureID, bool hasMipMap) const;
    // Detaches every texture environment that shows the texture.
    void ClearTexEnvUsers();

    GLTextureSettings m_TextureSettings;

private:
    int m_ColorSpace = kColorSpaceLinear;
    bool m_UVFlipped = false;
    bool m_MipMapFlag = false;
    TexEnvSource m_TexEnvSource;
};

class SharedTextureData;
struct Rectf;
class ImageReference;

class Texture2D : public Texture
{
    DECLARE_OBJECT_CLASS(Texture2D, Texture, 28, false)
public:
    // InitTexture's flag bits.
    static constexpr int kMipmapFlag = 0x1;
    // Passed on to the device upload.
    static constexpr int kDeviceUploadFlag = 0x8;
    // The new pixel buffer stays uninitialised (else it is filled with 0xCD).
    static constexpr int kUninitializedFlag = 0x10;
    // The device textures stay; only the CPU data is replaced.
    static constexpr int kKeepDeviceTexturesFlag = 0x20;
    // No CPU data: the pixels come from a native texture.
    static constexpr int kNoCPUDataFlag = 0x40;
    // The load option that asks for a block-compressed result.
    static constexpr int kLoadCompressed = 2;
    // The largest side a texture is initialised or read with.
    static constexpr int kMaxTextureSide = 16384;

    Texture2D(MemLabelIdentifier label, ObjectCreationMode mode);

    void CleanupBeforeDestroy() override;
    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;
    // Queues the texture for the main thread's upload.
    void AwakeFromLoadThreaded() override;
    int64_t GetRuntimeMemorySize() const override { return static_cast<int64_t>(sizeof(Texture2D)); }

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetDimension() const override { return m_TextureDimension; }
    // The unscaled device texture when it is uploaded.
    int GetTextureID() const override;
    int GetUnscaledTextureID() const { return m_UnscaledTextureID; }
    bool IsNonPowerOfTwoSupported() const override;
    int CountMipmaps() const override;
    // Levels of the pixel data: the whole chain with mipmaps, else 1.
    int CountDataMipmaps() const;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;

    // Negative sizes read as 0. Only the size changes; any pixels are released.
    void SetDimensions(int width, int height);

    // Sizes the texture's pixel storage for `imageCount` images of width x
    // height in `format` (0xCD-filled unless kUninitializedFlag). False,
    // changing nothing, for a side outside 1-16384 or past the device's
    // largest texture, an invalid format (both logged), an image count below
    // 1, a size that overflows, or a native texture the graphics device did
    // not make (0 means none).
    virtual bool InitTexture(int width, int height, int format, int flags, int imageCount, intptr_t nativeTexture);
    // Puts the pixels on the device (main texture, and the padded unscaled
    // one when the device takes the size only padded); a texture that is not
    // readable drops its CPU copy afterwards.
    virtual void UploadTexture(bool recreate);
    virtual void ApplyWithMipRebuild();
    virtual void ApplyWithoutMipRebuild();
    // Levels 1 and on from level 0 of every image; compressed formats log.
    virtual void RebuildMipMap();
    void DeleteDeviceTextures();
    // The data for the main and the unscaled device texture, each with one
    // reference the caller releases.
    void CreateUploadData(SharedTextureData*& mainData, SharedTextureData*& unscaledData);

    // Copies the closest level of one image into the caller's image of any
    // size, bilinearly scaled (compressed data decoded first).
    bool BlitToImage(ImageReference& image, int imageIndex);

    // Makes the pixel data private when an upload still holds it.
    void UnshareTextureData();
    // A view of one image at one level; false without data or for a
    // compressed format.
    bool ExtractImage(ImageReference& image, int imageIndex, int mipLevel);

    // Uploads what loading queued, on the main thread.
    static void UploadPendingTextures();

    // Decodes a JPEG (first byte 0xFF, as RGB24) or PNG (first byte 0x89,
    // as ARGB32) into image 0, sized to the image (one image, mipmap flag
    // kept; a texture of that size and format keeps its state), and uploads
    // it with its chain rebuilt. With kLoadCompressed on a device with DXT,
    // the pixels are compressed to DXT5. Data that does not decode, or an
    // image past the device's largest texture, gives the 8 x 8 RGB24 error
    // image (logged). False only when the texture cannot take even that.
    // With markNonReadable the pixels can no longer be read by scripts.
    bool LoadImage(const uint8_t* data, size_t length, int loadOption = 0, bool markNonReadable = false);

    // The colour at texture coordinates (u, v), (0, 0) the bottom left
    // corner, filtered between the four nearest pixels and repeating past
    // the edges. An image index outside the texture's images logs an error
    // and gives opaque white; so does, silently, a coordinate that is not a
    // finite position in the texture.
    ColorRGBAf GetPixelBilinear(int imageIndex, float u, float v) const;

    // True when the texture has pixel data; otherwise logs why it has none.
    bool CheckReadable() const;
    // The width x height rectangle at (x, y) of one level of one image, as
    // RGBA32 row by row; true at once for an empty rectangle. False, logged,
    // without data, for an invalid level or image, or a rectangle outside
    // the level.
    bool GetPixels(int x, int y, int width, int height, int mipLevel, ColorRGBA32* colors, int imageIndex) const;
    // The level of image 0 as RGBA32 into `colors` (at least the level's
    // pixels, compressed levels raised to whole blocks); false, logged, for
    // an invalid level, a short buffer or a format without a decoder.
    bool GetPixels32(int mipLevel, ColorRGBA32* colors, int length) const;
    // Writes the level of image 0 from exactly its pixel count of colours.
    void SetPixels32(int mipLevel, const ColorRGBA32* colors, int length);
    // The rectangle of the current render target (or back buffer) into
    // image `imageIndex` at (destX, destY), clipped to the texture.
    void ReadPixels(int imageIndex, int sourceX, int sourceY, int width, int height, int destX, int destY, bool flip,
                    bool recalculateMipMaps);
    // A new, unfilled size and format of a readable texture.
    bool Resize(int width, int height, int format, bool hasMipMap);
    // Uploads the changed pixels, with mip levels rebuilt when asked.
    void Apply(bool updateMipMaps, bool makeNoLongerReadable);

    // Packs the textures (null entries allowed) into this one, at most
    // `maximumSize` a side, and gives each its rectangle in 0..1 atlas
    // coordinates ((0, 0, 0, 0) for a null entry); false when they cannot be
    // packed. With apply the atlas is finished (see FinishPackedAtlas).
    bool PackTextures(int maximumSize, int count, Texture2D* const* textures, Rectf* rects, int padding, bool apply,
                      bool makeNoLongerReadable);
    friend void FinishPackedAtlas(Texture2D& atlas, bool makeNoLongerReadable);

    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledUploaded; }
    bool HasMipMaps() const { return m_MipMap; }
    bool HasMipMap() const override { return m_MipMap; }
    int GetTextureFormat() const { return m_Format; }
    int GetImageCount() const { return m_ImageCount; }
    const SharedTextureData* GetTextureData() const { return m_TexData; }
    // Bytes of one image with its chain; 0 without data.
    size_t GetImageByteSize() const;
    // Null when the texture holds no pixels. Write access makes the pixels
    // private and counts as a change (see GetImageVersion).
    const uint8_t* GetImageData(int imageIndex) const;
    uint8_t* GetImageData(int imageIndex);
    // Grows whenever the pixels may have changed (a new size or format, a
    // load, write access), so whoever copies them elsewhere knows when to
    // copy again.
    uint32_t GetImageVersion() const { return m_ImageVersion; }
    intptr_t GetNativeTexture() const { return m_NativeTexture; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The device size of a data size: raised to the format's size multiple,
    // and to a power of two where the device needs one.
    static int CalculateGLTextureSize(int size, bool hasMipMap, int format);

protected:
    // The image count a stored texture of this class must have.
    virtual int GetStoredImageCount() const { return 1; }
    SharedTextureData* GetSharedTextureData() { return m_TexData; }
    void SetUploaded(bool uploaded) { m_Uploaded = uploaded; }
    void ReleaseTextureData();

private:
    // GL size, texel size, power-of-two status and the clamp that size-1
    // devices need, after any change of the data size.
    void UpdateSizeDerivedState();
    // Installs data read from a file after the checks of its fields; false,
    // with an error naming the texture, keeps no data.
    bool InstallReadData(int width, int height, int format, int imageSize, int imageCount, bool hasMipMap,
                         int storedBytes);
    void UploadDeviceTexture(int textureID, SharedTextureData& data, uint32_t uploadFlags);

    int m_TextureDimension = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_Format = 0;
    int m_ImageCount = 0;
    int m_InitFlags = 0;
    bool m_MipMap = false;
    bool m_IsPowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_UnscaledUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_Unreloadable = false;
    int m_UnscaledTextureID = 0;
    intptr_t m_NativeTexture = 0;
    uint32_t m_ImageVersion = 0;
    SharedTextureData* m_TexData = nullptr;
};

// Uploads one device texture from the data: top levels skipped for the
// master limit (never below 8 pixels a side) and the device's largest size,
// and a 1 x 1 texture when no level fits.
void UploadTexture2DData(int textureID, const SharedTextureData& data, int mipCount, uint32_t uploadFlags, int usage,
                         int colorSpace, int masterLimit);

// Byte-swaps the 16-bit words of ARGB4444, RGB565 and RGBA4444 data and the
// 32-bit words of format 6; other formats stay.
void SwapTextureDataEndian(int format, uint8_t* data, size_t byteCount);

// The device's largest texture side; before a device exists, the largest
// side a texture takes.
int GetMaxTextureDimension();

// A new Texture2D with a runtime instance ID, reset and woken with the
// awake mode (4 for objects made by code).
Texture2D* CreateTexture2DFromCode(int awakeMode, MemLabelIdentifier label);

// Sets the texture of the global texture property (scale (1, 1), offset
// (0, 0)); null clears it.
void SetGlobalShaderTexture(Texture* texture, int nameID);

// The side check of cube and volume textures, where a side of 0 passes.
inline bool IsPowerOfTwoOrZero(int side)
{
    const auto bits = static_cast<unsigned>(side);
    return (bits & (bits - 1u)) == 0;
}
