// SparseTexture: a tiled texture whose object holds only its description and
// sampler settings, and whether the device texture behind it exists.
#pragma once

#include "Runtime/Images/TextureFormat.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Textures/Texture.h"

class ImageReference;

class SparseTexture : public Texture
{
    DECLARE_OBJECT_CLASS(SparseTexture, Texture, 171, false)
public:
    SparseTexture(MemLabelIdentifier label, ObjectCreationMode mode);
    ~SparseTexture() override;

    void CleanupBeforeDestroy() override;
    int64_t GetRuntimeMemorySize() const override { return static_cast<int64_t>(sizeof(SparseTexture)); }

    int GetDimension() const override { return kTextureDimension2D; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetTextureFormat() const { return m_Format; }
    bool HasMipMap() const override { return m_MipCount > 1; }
    int CountMipmaps() const override { return m_MipCount; }
    // Deletes the device texture when one exists, whatever the argument.
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    // The object holds no pixels to upload.
    void UploadToGfxDevice() override {}
    bool BlitToImage(ImageReference& image, int imageIndex);

    bool IsCreated() const { return m_Created; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void DeleteDeviceTexture();

    int m_Width = 0;
    int m_Height = 0;
    int m_MipCount = 1;
    int m_Format = kTexFormatARGB32;
    bool m_Created = false;
};
