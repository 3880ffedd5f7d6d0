// RenderTexture: a texture the cameras draw into. It describes the wanted
// surfaces (size, colour and depth formats, anti-aliasing, mipmaps, sRGB,
// dimension), creates them on the device on demand, makes them the current
// render target, resolves, discards and releases them, and accounts for
// their memory. Its description is frozen while the surfaces exist.
#pragma once

#include <cstdint>

#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Texture.h"

class RenderSurfaceBase;

class RenderTexture : public Texture
{
    DECLARE_OBJECT_CLASS(RenderTexture, Texture, 84, false)
public:
    // Colour formats are RenderTextureFormat numbers (Images/TextureFormat.h).
    // Depth formats: none, 16-bit, 4 bytes per pixel.
    static constexpr int kDepthFormatCount = 3;
    // SetActive flags.
    static constexpr uint32_t kActiveKeepViewport = 0x1;
    static constexpr uint32_t kActiveLoadColorUndefined = 0x4;
    static constexpr uint32_t kActiveLoadDepthUndefined = 0x8;

    RenderTexture(MemLabelIdentifier label, ObjectCreationMode mode);
    ~RenderTexture() override;

    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;
    int64_t GetRuntimeMemorySize() const override;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Negative sizes read as 0. Refused (logged) while created.
    void SetWidth(int width);
    void SetHeight(int height);
    int GetColorFormat() const { return m_ColorFormat; }
    // 7 is stored as the device's default format; above 21 is refused.
    void SetColorFormat(int format);
    int GetDepthFormat() const { return m_DepthFormat; }
    void SetDepthFormat(int format);
    // 2, 3 (volume) or 4 (cube).
    void SetDimension(int dimension);
    int GetAntiAliasing() const { return m_AntiAliasing; }
    // 1, 2, 4 or 8.
    void SetAntiAliasing(int samples);
    bool GetMipMap() const { return m_MipMap; }
    void SetMipMap(bool mipMap);
    bool GetGenerateMips() const { return m_GenerateMips; }
    void SetGenerateMips(bool generate);
    bool GetSRGB() const { return m_SRGB; }
    // Stored set only in linear colour space and not for the default HDR format.
    void SetSRGB(bool srgb);
    int GetVolumeDepth() const { return m_VolumeDepth; }
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }
    // Flags the pool keeps with its textures.
    bool GetDiscardOnReuse() const { return m_DiscardOnReuse; }
    void SetDiscardOnReuse(bool discard) { m_DiscardOnReuse = discard; }
    bool GetDepthSurfaceVariant() const { return m_DepthSurfaceVariant; }
    void SetDepthSurfaceVariant(bool variant) { m_DepthSurfaceVariant = variant; }

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetDimension() const override { return m_TextureDimension; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;

    // Makes the device surfaces of the description; true when they exist.
    // A size past the device's largest is halved when it is a power of two.
    bool Create();
    // Destroys the surfaces; releasing the active texture logs and makes
    // the back buffer current first.
    void Release();
    void DestroySurfaces();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }
    int GetSurfaceSamples() const;
    bool HasSeparateDepthTexture() const { return m_SeparateDepthTexture; }
    int GetDepthTextureID() const { return m_DepthTextureID; }
    void DiscardContents();
    void DiscardContents(bool color, bool depth);
    void ResolveAntiAliasing();

    // Makes the texture (created on demand) or, with none, the back buffer
    // the current target; a texture that cannot be created leaves the back
    // buffer current.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int cubeFace = -1, uint32_t flags = 0);
    // count is clamped to 1-8; null surfaces stand for the back buffer's.
    static bool SetActiveSurfaces(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                  RenderTexture* texture, int mipLevel, int cubeFace, uint32_t flags);
    // The render texture the device draws into; null for the back buffer.
    static RenderTexture* GetActive();
    // The back buffer current, then every render texture released.
    static void ReleaseAll();

    // Copies the rectangle of the current target into this texture, clipped
    // to the texture.
    void GrabFromCurrentTarget(int x, int y, int width, int height);
    void UpdateTexelSize();

    // Device bytes of a description, in 64 bits.
    static int64_t GetSizeInBytes(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                  int dimension, bool mipMap);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // True (and logged with the message) when the texture is created.
    bool RefuseWhileCreated(const char* message) const;
    int ResolveFormat(int format) const;
    bool EffectiveMipMap(bool mipMap) const;

    int m_Width = 256;
    int m_Height = 256;
    int m_AntiAliasing = 1;
    int m_VolumeDepth = 1;
    int m_ColorFormat = kRTFormatARGB32;
    int m_DepthFormat = 2;
    int m_TextureDimension = 2;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_DiscardOnReuse = false;
    bool m_DepthSurfaceVariant = false;
    bool m_SeparateDepthTexture = false;
    int m_DepthTextureID = 0;
    int64_t m_MemorySize = 0;
    RenderSurfaceBase* m_ColorSurface = nullptr;
    RenderSurfaceBase* m_ResolveSurface = nullptr;
    RenderSurfaceBase* m_DepthSurface = nullptr;
    RenderTexture* m_NextInList = nullptr;
    RenderTexture* m_PreviousInList = nullptr;
};
