// ProceduralTexture: one output of a ProceduralMaterial. It shows a 1 x 1
// placeholder, baked pixels stored with it, or the pixels the kit computed,
// which the worker hands over on the main thread; readable materials keep a
// CPU copy of raw outputs.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Procedural/SubstanceTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Textures/Texture.h"

class ProceduralMaterial;
class ImageReference;

struct TextureParameters
{
    DECLARE_SERIALIZE(TextureParameters)
    static constexpr int32_t kNoFormat = 60;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = kNoFormat;
    void Invalidate() { *this = TextureParameters{}; }
};

class ProceduralTexture : public Texture
{
    DECLARE_OBJECT_CLASS(ProceduralTexture, Texture, 186, false)
public:
    // m_UploadFlags bits.
    static constexpr uint32_t kUploadOnDevice = 0x2;
    static constexpr uint32_t kUploadRebind = 0x4;
    // m_UploadState values.
    static constexpr int kStateNothing = 0;
    static constexpr int kStatePlaceholder = 1;
    static constexpr int kStateBaked = 3;
    static constexpr int kStateComputed = 4;
    // Format values.
    static constexpr int kFormatCompressed = 0;
    static constexpr int kFormatRaw = 1;
    static constexpr int kFormatCompressedNoAlpha = 2;
    static constexpr int kFormatRawNoAlpha = 3;

    ProceduralTexture(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override { UpdateComputedFormat(); }
    void CleanupBeforeDestroy() override;
    bool ShouldIgnoreInDependencyTracking() const override { return false; }
    int GetDimension() const override { return 2; }
    int GetDataWidth() const override { return m_UploadedParameters.width; }
    int GetDataHeight() const override { return m_UploadedParameters.height; }
    bool HasMipMap() const override { return m_UploadedParameters.mipLevels != 1; }
    int CountMipmaps() const override { return m_UploadedParameters.mipLevels; }
    void UnloadFromGfxDevice(bool /*forceUnloadAll*/) override { UnloadFromDevice(); }
    void UploadToGfxDevice() override;

    bool BlitToImage(ImageReference& image, int imageIndex);
    bool GetPixels32(uint8_t* destination);
    void UploadSubstanceOutput(SubstanceOutputData& output);
    void UploadBakedData();
    void UploadPlaceholder();
    void UnloadFromDevice();
    void RebindToMaterial();
    void UpdateComputedFormat();
    static ProceduralTexture* Clone(const ProceduralTexture& source, ProceduralMaterial* material);

    ProceduralMaterial* GetCachedMaterial() const { return m_CachedMaterial; }
    void SetCachedMaterial(ProceduralMaterial* material) { m_CachedMaterial = material; }
    void SetSubstanceMaterial(ProceduralMaterial* material);
    uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint32_t GetPackageUID() const { return static_cast<uint32_t>(m_SubstanceTextureUID >> 32); }
    uint32_t GetLinkedUID() const { return static_cast<uint32_t>(m_SubstanceTextureUID); }
    void SetLinkedUID(uint32_t uid) { m_SubstanceTextureUID = (m_SubstanceTextureUID & ~0xFFFFFFFFull) | uid; }
    uint32_t GetUnshuffledUID() const { return m_UnshuffledUID; }
    void SetUnshuffledUID(uint32_t uid) { m_UnshuffledUID = uid; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int source) { m_AlphaSource = source; }
    uint64_t GetAlphaSourceUID() const { return m_AlphaSourceUID; }
    void SetAlphaSourceUID(uint64_t uid) { m_AlphaSourceUID = uid; }
    bool GetAlphaSourceIsGrayscale() const { return m_AlphaSourceIsGrayscale; }
    void SetAlphaSourceIsGrayscale(bool grayscale) { m_AlphaSourceIsGrayscale = grayscale; }
    bool GetAlphaSourceIsInverted() const { return m_AlphaSourceIsInverted; }
    void SetAlphaSourceIsInverted(bool inverted) { m_AlphaSourceIsInverted = inverted; }
    int GetMipmaps() const { return m_Mipmaps; }
    void SetMipmaps(int mipmaps) { m_Mipmaps = mipmaps; }
    int GetFormat() const { return m_Format; }
    void SetFormat(int format) { m_Format = format; }
    int GetComputedFormat() const { return m_ComputedFormat; }
    // The device format the outputs are packed and uploaded in; awake sets it from Format.
    void SetComputedFormat(int format) { m_ComputedFormat = format; }
    int GetUploadState() const { return m_UploadState.load(); }
    uint32_t GetUploadFlags() const { return m_UploadFlags; }
    const TextureParameters& GetUploadedParameters() const { return m_UploadedParameters; }
    void InvalidateUploadedParameters() { SetUploadedParameters(TextureParameters{}); }
    // Whether no pixels of a size were uploaded yet: the worker asks while
    // the main thread uploads earlier outputs.
    bool IsUploadedSizeless() const { return m_UploadedWidth.load() == 0; }
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    void SetBakedData(const std::vector<uint8_t>& data, const TextureParameters& parameters);
    int GetSourceTextureID() const { return m_SourceTextureID; }

    // The device format of a Format value.
    static int GetProceduralTextureFormat(int format);

private:
    int DeviceColorSpace() const;
    void SetUploadedParameters(const TextureParameters& parameters);
    // Drops baked pixels whose parameters do not describe them (logged).
    void ValidateBakedData();

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_CachedMaterial = nullptr;
    uint64_t m_SubstanceTextureUID = 0;
    uint32_t m_UnshuffledUID = 0;
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    bool m_AlphaSourceIsInverted = false;
    int32_t m_Mipmaps = 0;
    uint32_t m_UploadFlags = 0;
    // Read by the worker when it writes the output cache.
    std::atomic<int32_t> m_UploadState{kStateNothing};
    int32_t m_Format = kFormatCompressed;
    int32_t m_ComputedFormat = 0;
    TextureParameters m_UploadedParameters;
    std::atomic<int32_t> m_UploadedWidth{0};
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    int32_t m_SourceTextureID = 0;
};
