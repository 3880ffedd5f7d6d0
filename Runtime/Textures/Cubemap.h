// Cubemap: a Texture2D whose six images are the square faces of a cube the
// device samples by direction, uploaded as one cube texture with clamped
// wrapping, and the 2D textures it was made from.
#pragma once

#include <vector>

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Textures/Texture.h"

class Cubemap : public Texture2D
{
    DECLARE_OBJECT_CLASS(Cubemap, Texture2D, 89, false)
public:
    static constexpr int kFaceCount = 6;
    using SourceTextures = std::vector<PPtr<Texture2D>>;

    // Six null source textures.
    Cubemap(MemLabelIdentifier label, ObjectCreationMode mode);

    int GetDimension() const override { return kTextureDimensionCube; }
    int64_t GetRuntimeMemorySize() const override { return static_cast<int64_t>(sizeof(Cubemap)); }

    // Square power-of-two faces only (a side of 0 counts as a power of two);
    // the image count given is ignored and six faces are made.
    bool InitTexture(int width, int height, int format, int flags, int imageCount, intptr_t nativeTexture) override;
    // One cube upload of all six faces with their chains; the master limit
    // and the device's size limit do not apply. Refused, logged, unless the
    // data holds six square faces. Wrapping becomes clamp.
    void UploadTexture(bool recreate) override;
    // Levels 1 and on of every face; compressed formats log.
    void RebuildMipMap() override;

    const SourceTextures& GetSourceTextures() const { return m_SourceTextures; }
    void SetSourceTextures(const SourceTextures& sources) { m_SourceTextures = sources; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    int GetStoredImageCount() const override { return kFaceCount; }

private:
    SourceTextures m_SourceTextures;
};
