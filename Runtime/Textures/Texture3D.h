// Texture3D: a volume texture of width x height x depth pixels in one of
// the uncompressed formats 1-9, with an optional mip chain, its pixels in
// one buffer of its own that uploads keep.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Images/TextureFormat.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Textures/Texture.h"

class ImageReference;

class Texture3D : public Texture
{
    DECLARE_OBJECT_CLASS(Texture3D, Texture, 117, false)
public:
    // The largest side, and the formats above which none is accepted.
    static constexpr int kMaxSide = 1024;
    static constexpr int kLastFormat = 9;

    Texture3D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Texture3D() override;

    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;
    // The bytes of all levels.
    int64_t GetRuntimeMemorySize() const override { return m_DataSize; }

    int GetDimension() const override { return kTextureDimension3D; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetDepth() const { return m_Depth; }
    int GetTextureFormat() const { return m_Format; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    // Deletes the device texture whatever the argument.
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override { UploadTexture(true); }

    // New 0xCD-filled pixels of the size and format; false, logged and
    // changing nothing, for a side that is not a power of two (0 counts as
    // one), a format outside 1-9, a side past 1024 or pixels too many to
    // hold.
    bool InitTexture(int width, int height, int depth, int format, bool mipmaps);
    // Levels 1 and on from level 0.
    void RebuildMipMap();
    // Puts every level on the device; nothing on a device without 3D
    // textures. The CPU pixels stay.
    void UploadTexture(bool recreate);
    void Apply(bool updateMipmaps);
    // The first slice of level 0, bilinearly scaled into the image; false
    // without pixels.
    bool BlitToImage(ImageReference& image, int imageIndex);

    bool IsUploaded() const { return m_Uploaded; }
    int GetDataSize() const { return m_DataSize; }
    const uint8_t* GetImageData() const { return m_Data; }
    uint8_t* GetImageData() { return m_Data; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void DeleteDeviceTexture();
    void FreeData();
    // Installs a stored size and format and allocates for its bytes; false,
    // logged, when the stored count is not what they describe.
    bool InstallReadData(uint32_t storedDataSize, int32_t storedBytes);

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    int m_Format = kTexFormatARGB32;
    uint8_t* m_Data = nullptr;
    int m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};
