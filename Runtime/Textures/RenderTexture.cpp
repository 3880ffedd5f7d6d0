// The render texture's description and its checks, the creation of its
// device surfaces in a fixed order of checks, activation as the render
// target, grabs, memory accounting and the stored layout.
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ScreenRects.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Indexed by the RenderTextureFormat number, so the order of the entries matters. An entry left
// out when a format is added would be zero-filled by the language and the format would count as 0
// bytes.
constexpr int kColorBytesPerPixel[kRTFormatCount] = {4,  4, 8, 4, 2, 2, 2,  4, 4, 8, 8,
                                                     16, 8, 4, 4, 2, 1, 16, 8, 4, 4, 4};
// Indexed by m_DepthFormat: 0 takes no memory, 1 takes 2 bytes per pixel and 2 takes 4.
constexpr int kDepthBytesPerPixel[RenderTexture::kDepthFormatCount] = {0, 2, 4};
constexpr int kRTDimension2D = 2;
constexpr int kRTDimension3D = 3;
constexpr int kRTDimensionCube = 4;
constexpr int kRenderTextureClamp = 1;
constexpr uint32_t kColorMipmap = 0x02;
constexpr uint32_t kColorSRGB = 0x04;
constexpr uint32_t kColorNativeDepth = 0x40;
constexpr uint32_t kColorGenerateMips = 0x80;
constexpr uint32_t kColorResolve = 0x200;
constexpr uint32_t kDepthShadowMap = 0x08;
constexpr uint32_t kDepthPoolVariant = 0x20;
// Shares its value with kColorNativeDepth. The kColor and kDepth bits are separate sets for two
// different device calls, so a bit of one must not be put into the flags of the other.
constexpr uint32_t kDepthNone = 0x40;

// The process-wide list of render textures, newest first.
RenderTexture* g_FirstRenderTexture = nullptr;

// Stored sizes can be anything: byte counts stop at the largest value.
int64_t SaturatingMultiply(int64_t a, int64_t b)
{
    int64_t product = 0;
    // The builtin reports overflow instead of running into the undefined behaviour of a signed
    // overflow. The callers here pass values of 0 or more, so the largest value is the right end
    // to stop at.
    return __builtin_mul_overflow(a, b, &product) ? INT64_MAX : product;
}

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? INT64_MAX : sum;
}

bool IsRTDepthFormat(int format) { return format == kRTFormatDepth || format == kRTFormatShadowMap; }

// Depth formats are checked against the class's count but index the device's sample masks, which
// go by the other count. Equal counts make one range check serve both.
static_assert(RenderTexture::kDepthFormatCount == kRTDepthFormatCount);

// Whether the device's surfaces of the (resolved, valid) colour format and
// the depth format take `samples` samples.
bool SupportsRTSamples(int samples, int format, bool sRGB, int depthFormat)
{
    // The sample count itself is the bit number: 4 samples ask for bit 4, the value 0x10. The
    // colour mask and the depth mask must both have it, as the two surfaces are created with the
    // same count.
    const DeviceCaps& caps = GetDeviceCaps();
    MOXEL_ASSERT(static_cast<unsigned>(format) < kRTFormatCount);
    MOXEL_ASSERT(static_cast<unsigned>(depthFormat) < kRTDepthFormatCount);
    const uint32_t bit = 1u << samples;
    const uint32_t colorMask = (sRGB ? caps.sampleMasksSRGB : caps.sampleMasks)[format];
    return (colorMask & bit) != 0 && (caps.depthSampleMasks[depthFormat] & bit) != 0;
}

// A null surface counts as the back buffer, so callers may read the surface's fields once this has
// returned false.
bool IsBackBufferSurface(const RenderSurfaceBase* surface, const GfxDevice& device)
{
    return surface == nullptr || surface == device.GetBackBufferColorSurface() || surface->backBuffer != 0;
}

// The back buffer's viewport: the camera rendering now, else the window.
RectInt BackBufferViewport()
{
    const RenderManager& manager = GetRenderManager();
    if (const Camera* camera = manager.GetCurrentCamera())
        return camera->GetTargetPixelRect();
    const RenderWindowRect& window = manager.GetWindowRect();
    return RoundRectToRectInt(Rectf{window.x, window.y, window.width, window.height});
}
}  // namespace

// The depth texture's ID is held for the object's whole life, though Create uses it just for a
// separate depth texture. The base class is told the dimension that m_TextureDimension starts
// with.
RenderTexture::RenderTexture(MemLabelIdentifier label, ObjectCreationMode mode)
    : Texture(label, mode), m_DepthTextureID(GfxDevice::CreateTextureID())
{
    Texture::SetDimension(kRTDimension2D);
}

// Frees just the ID taken in the constructor. Surfaces, the list links and the ID's lookup entry
// are dealt with in CleanupBeforeDestroy, which has to run first.
RenderTexture::~RenderTexture() { GfxDevice::FreeTextureID(m_DepthTextureID); }

// The guard that freezes the description: on true the setter must return without storing anything.
// Setters that compare with the present value first stay silent when nothing would change, while
// SetWidth, SetHeight and the format setters log even for an equal value.
bool RenderTexture::RefuseWhileCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    LogError(message, 0, GetInstanceID());
    return true;
}

// Turns the two placeholder formats into real ones, with 0 and 2 as answers when there is no
// device. Other numbers come back unchanged and unchecked, so callers that index a table must test
// the range themselves.
int RenderTexture::ResolveFormat(int format) const
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (format == kRTFormatDefault)
        return device != nullptr ? device->GetDefaultRenderTextureFormat() : 0;
    if (format == kRTFormatDefaultHDR)
        return device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : 2;
    return format;
}

void RenderTexture::SetWidth(int width)
{
    if (RefuseWhileCreated("Can't resize already created RenderTexture"))
        return;
    m_Width = std::max(width, 0);
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (RefuseWhileCreated("Can't resize already created RenderTexture"))
        return;
    m_Height = std::max(height, 0);
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int format)
{
    if (RefuseWhileCreated("Can't change depth format of already created RenderTexture"))
        return;
    // The cast turns a negative number into a very large one, so a single comparison refuses both
    // ends of the range.
    if (static_cast<unsigned>(format) >= kDepthFormatCount)
    {
        LogError("Invalid DepthBufferFormat!");
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format)
{
    if (RefuseWhileCreated("Can't change color format of already created RenderTexture"))
        return;
    // The plain default is replaced at once and stored as a real format. The HDR default is stored
    // as it is and resolved when it is needed, in Create and SetSRGB.
    if (format == kRTFormatDefault)
        format = ResolveFormat(format);
    if (static_cast<unsigned>(format) >= kRTFormatCount)
    {
        LogError("Invalid RenderTextureFormat!");
        return;
    }
    m_ColorFormat = format;
    // Depth formats are kept without anisotropic filtering; ApplySettings enforces the same for
    // settings changed later.
    if (IsRTDepthFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    if (dimension == m_TextureDimension)
        return;
    if (RefuseWhileCreated("Setting dimension of already created render texture is not supported!"))
        return;
    // The dimension is held here and in the base class, so both must be set together.
    m_TextureDimension = dimension;
    Texture::SetDimension(dimension);
}

void RenderTexture::SetAntiAliasing(int samples)
{
    // Comes before the validity and creation checks, so repeating the present value is accepted
    // silently on a created texture.
    if (samples == m_AntiAliasing)
        return;
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        LogError("Invalid antiAliasing value (must be 1, 2, 4 or 8)", 0, GetInstanceID());
        return;
    }
    if (RefuseWhileCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

// The wish for mipmaps reduced to what the device can do for this dimension. Cube and volume
// textures can each be excluded by a capability of their own, so the answer depends on the
// dimension set at the time of the call. Create asks again for that reason.
bool RenderTexture::EffectiveMipMap(bool mipMap) const
{
    const DeviceCaps& caps = GetDeviceCaps();
    return mipMap && caps.hasMipMappedRenderTextures &&
           !(m_TextureDimension == kRTDimensionCube && caps.noMipMappedCubeRT) &&
           !(m_TextureDimension == kRTDimension3D && caps.noMipMappedVolumeRT);
}

void RenderTexture::SetMipMap(bool mipMap)
{
    // Comparing the reduced value means that asking for mipmaps on a device without them leaves
    // false as false, with no error even while created.
    const bool effective = EffectiveMipMap(mipMap);
    if (effective == m_MipMap)
        return;
    if (RefuseWhileCreated("Setting mipmap mode of already render texture is not supported!"))
        return;
    m_MipMap = effective;
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (generate == m_GenerateMips)
        return;
    if (RefuseWhileCreated("Can't change mipmap generation of already created RenderTexture"))
        return;
    // Manual mip generation is turned back into automatic when the texture has both mipmaps and a
    // depth buffer. The test sees the values at this moment, so mipmaps and depth format should be
    // set before this call.
    if (!generate && m_MipMap && m_DepthFormat != 0)
    {
        LogWarning("Mipmapped RenderTextures with manual mip generation can't have depth buffer", 0, GetInstanceID());
        generate = true;
    }
    m_GenerateMips = generate;
}

void RenderTexture::SetSRGB(bool srgb)
{
    if (RefuseWhileCreated("Can't change sRGB mode of already created RenderTexture"))
        return;
    // Both sides are resolved because the texture may hold either the HDR placeholder or the real
    // format it stands for. The result depends on the colour format at the time of the call, so
    // the format should be set first.
    m_SRGB = srgb && IsActiveColorSpaceLinear() && ResolveFormat(m_ColorFormat) != ResolveFormat(kRTFormatDefaultHDR);
}

int RenderTexture::CountMipmaps() const { return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1; }

// Estimates the bytes for one sample per pixel; GetRuntimeMemorySize multiplies by the
// anti-aliasing. For 256 x 256 with 4 bytes of colour and 4 of depth, colour takes 262144 bytes,
// mipmaps add a third (87381), and depth adds 262144, giving 611669.
int64_t RenderTexture::GetSizeInBytes(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                      int dimension, bool mipMap)
{
    const DeviceCaps& caps = GetDeviceCaps();
    int64_t colorBytes = static_cast<unsigned>(colorFormat) < kRTFormatCount ? kColorBytesPerPixel[colorFormat] : 0;
    // With native depth or shadow map support the picture lives in the depth surface, which is
    // counted below. Counting colour as well would charge for it twice.
    if ((colorFormat == kRTFormatDepth && HasNativeDepthRenderTexture(caps)) ||
        (colorFormat == kRTFormatShadowMap && caps.hasNativeShadowMaps))
        colorBytes = 0;
    // Widened to 64 bits before multiplying, since two large int sizes would overflow an int.
    // Negative sizes count as 0.
    const int64_t pixels = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0);
    int64_t total = SaturatingMultiply(colorBytes, pixels);
    if (dimension == kRTDimensionCube)
        total = SaturatingMultiply(total, 6);
    else if (dimension == kRTDimension3D)
        total = SaturatingMultiply(total, std::max(volumeDepth, 1));
    // A full mip chain adds 1/4 + 1/16 + ... of the top level, which approaches a third.
    if (caps.hasMipMappedRenderTextures && mipMap)
        total = SaturatingAdd(total, total / 3);
    const int64_t depthBytes =
        static_cast<unsigned>(depthFormat) < kDepthFormatCount ? kDepthBytesPerPixel[depthFormat] : 0;
    // Depth is counted once for the plain width and height, without cube faces, volume slices or
    // mipmaps.
    return SaturatingAdd(total, SaturatingMultiply(pixels, depthBytes));
}

int64_t RenderTexture::GetRuntimeMemorySize() const
{
    return SaturatingMultiply(
        GetSizeInBytes(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat, m_TextureDimension, m_MipMap),
        m_AntiAliasing);
}

// The sample count the device surfaces really have, which may be lower than m_AntiAliasing after
// Create reduced it. Without surfaces the answer is 1.
int RenderTexture::GetSurfaceSamples() const
{
    const RenderSurfaceBase* surface = m_ColorSurface != nullptr ? m_ColorSurface : m_DepthSurface;
    return surface != nullptr ? surface->samples : 1;
}

// Works in three stages: checks that may shrink the size or add a depth format, the choice of
// samples, mipmaps and texture IDs, then the surfaces and their bookkeeping. Later checks rely on
// values settled by earlier ones, so the order matters. A failure leaves no surfaces, but changes
// already made to the size or depth format remain.
bool RenderTexture::Create()
{
    const DeviceCaps& caps = GetDeviceCaps();
    if (caps.renderTextureCount <= 0 || !IsGfxDevice())
        return false;
    if (IsCreated())
        return true;
    DestroySurfaces();
    const int id = GetInstanceID();
    if (m_Width < 1 || m_Height < 1)
    {
        LogError("RenderTexture.Create failed: width & height must be larger than 0", 0, id);
        return false;
    }
    if (m_TextureDimension == kRTDimensionCube && (!IsPowerOfTwo(m_Width) || m_Width != m_Height))
    {
        LogError("RenderTexture.Create failed: cube maps must be power of two and width must match height", 0, id);
        return false;
    }
    GfxDevice& device = GetGfxDevice();
    if (!device.SupportsRenderTextureSize(m_Width, m_Height))
    {
        // Halving is reserved for powers of two, which stay powers of two and so still pass the
        // size checks below.
        if (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height))
        {
            LogError("RenderTexture.Create failed: requested size is too large.", 0, id);
            return false;
        }
        // The loop below does not go under 4 on either side, so with a smaller device limit it
        // could run forever.
        if (caps.maxRenderTextureSize <= 3)
        {
            LogError("RenderTexture.Create failed: maxRenderTextureSize is too small", 0, id);
            return false;
        }
        while (!device.SupportsRenderTextureSize(m_Width, m_Height))
        {
            // The reduced size replaces the requested one, so GetWidth and the texel size match
            // the surfaces. With a limit of 4096, 16384 x 16384 takes two rounds: 8192, then 4096.
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        }
    }
    // The resolved format stays local and m_ColorFormat keeps a placeholder. The range check that
    // follows must come before the capability lookup and before SupportsRTSamples, which both
    // index by the format.
    const int format = ResolveFormat(m_ColorFormat);
    if (static_cast<unsigned>(format) >= kRTFormatCount || !caps.renderTextureFormatSupported[format])
    {
        LogError("RenderTexture.Create failed: format unsupported.", 0, id);
        return false;
    }
    const bool powerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    if (!powerOfTwo && caps.npotRTLevel == 0)
    {
        LogError("RenderTexture.Create failed: non-power-of-two sizes not supported.", 0, id);
        return false;
    }
    if (m_TextureDimension == kRTDimensionCube && (!caps.hasRenderToCubemap || IsRTDepthFormat(format)))
    {
        LogError("RenderTexture.Create failed: cubemap not supported.", 0, id);
        return false;
    }
    if (m_TextureDimension == kRTDimension3D && (!caps.has3DTextures || !caps.hasRenderTo3DTexture))
    {
        LogError("RenderTexture.Create failed: volume texture not supported.", 0, id);
        return false;
    }
    const bool nativeDepth = (format == kRTFormatDepth && HasNativeDepthRenderTexture(caps)) ||
                             (format == kRTFormatShadowMap && caps.hasNativeShadowMaps);
    // With native depth the depth surface holds the texture's contents, so it can't be left out.
    // This has to come before the sample search, which tests the depth format too.
    if (nativeDepth && m_DepthFormat == 0)
    {
        constexpr char kDepthBufferAdded[] = "RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a "
                                             "depth buffer. Changing to a 16 bit depth buffer.";
        LogWarning(kDepthBufferAdded, 0, id);
        m_DepthFormat = 1;
    }
    bool mipMapped = EffectiveMipMap(m_MipMap) && powerOfTwo;

    int samples = std::clamp(m_AntiAliasing, 1, 8);
    if (!caps.hasMultiSampleRT)
        samples = 1;
    // Tries the next lower power of two until colour and depth both allow it: 8, 4, 2, then 1,
    // which is accepted without asking the device.
    while (samples >= 2 && !SupportsRTSamples(samples, format, m_SRGB, m_DepthFormat))
        samples /= 2;
    if (m_TextureDimension != kRTDimension2D)
        samples = 1;
    // Multisampled surfaces are made without mipmaps, so anti-aliasing wins when both were asked
    // for.
    if (samples > 1)
        mipMapped = false;

    // Without automatic resolve, a multisampled texture needs a second, single-sample surface to
    // be read from. The texture's ID then goes to that surface and the multisampled one is created
    // with ID 0.
    const bool resolveSurface = samples >= 2 && !caps.hasMultiSampleAutoResolve;
    TextureID colorID = 0;
    TextureID resolveID = 0;
    TextureID depthID = 0;
    m_SeparateDepthTexture = false;
    // The depth surface takes the texture's own ID here, so sampling the texture reads depth. With
    // several samples it gets 0 instead.
    if (nativeDepth)
        depthID = samples == 1 ? GetTextureID() : 0;
    else
    {
        (resolveSurface ? resolveID : colorID) = GetTextureID();
        // A colour texture can offer its depth as a second texture under m_DepthTextureID. This
        // needs a 2D, single-sample target with a depth buffer, and a device that allows the
        // combination.
        if (m_TextureDimension == kRTDimension2D && m_DepthFormat != 0 && samples == 1 && caps.hasDepthTextures &&
            !caps.noDepthTextureForColorRT)
        {
            depthID = m_DepthTextureID;
            m_SeparateDepthTexture = true;
        }
    }

    uint32_t colorFlags = (mipMapped ? kColorMipmap : 0u) | (m_GenerateMips ? kColorGenerateMips : 0u) |
                          (m_SRGB ? kColorSRGB : 0u) | (nativeDepth ? kColorNativeDepth : 0u);
    const uint32_t depthFlags = (format == kRTFormatShadowMap ? kDepthShadowMap : 0u) |
                                (m_DepthSurfaceVariant ? kDepthPoolVariant : 0u) |
                                (m_DepthFormat == 0 ? kDepthNone : 0u);
    const auto dimension = static_cast<TextureDimension>(m_TextureDimension);
    m_ColorSurface = device.CreateRenderColorSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth, dimension,
                                                     format, colorFlags);
    // Skipped when the colour surface failed, since the attempt is given up below anyway. The
    // flags match the colour surface's apart from the resolve bit.
    if (resolveSurface && m_ColorSurface != nullptr)
        m_ResolveSurface = device.CreateRenderColorSurface(resolveID, m_Width, m_Height, 1, m_VolumeDepth, dimension,
                                                           format, colorFlags | kColorResolve);
    m_DepthSurface = device.CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, dimension,
                                                     static_cast<DepthBufferFormat>(m_DepthFormat), depthFlags);
    if (m_ColorSurface == nullptr || m_DepthSurface == nullptr || (resolveSurface && m_ResolveSurface == nullptr))
    {
        LogError("RenderTexture.Create failed", 0, id);
        // Frees whichever surfaces were made. m_MemorySize is still 0 at this point, so the frame
        // statistics are not reduced by bytes that were never added.
        DestroySurfaces();
        return false;
    }
    // Stored before the size is computed, because GetRuntimeMemorySize reads m_MipMap. From here
    // on the texture reports the mipmaps it really has.
    m_MipMap = mipMapped;
    m_MemorySize = GetRuntimeMemorySize();
    device.GetFrameStats().renderTextureBytes += m_MemorySize;
    InsertTextureID(GetTextureID(), *this);
    // The depth ID leads to the same object, so a lookup by either ID finds this texture.
    if (m_SeparateDepthTexture)
        InsertTextureID(m_DepthTextureID, *this);
    device.SetRenderSurfaceName(m_ColorSurface, GetName());
    device.SetRenderSurfaceName(m_DepthSurface, GetName());
    SetStoredColorSpaceNoApply(m_SRGB ? kColorSpaceSRGB : kColorSpaceLinear);
    SetDeviceSize(m_Width, m_Height);
    // Has to follow the surfaces' creation, as ApplySettings sends nothing to the device while
    // IsCreated is false.
    ApplySettings();
    UpdateTexelSize();
    return true;
}

void RenderTexture::DestroySurfaces()
{
    if (!IsCreated() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Takes off exactly the amount Create added. It was stored for this purpose, so the total
    // stays balanced whatever the size formula would give now.
    device.GetFrameStats().renderTextureBytes -= m_MemorySize;
    m_MemorySize = 0;
    for (RenderSurfaceBase** surface : {&m_ColorSurface, &m_ResolveSurface, &m_DepthSurface})
        if (*surface != nullptr)
            device.DestroyRenderSurface(*surface);
    // IsCreated reads these pointers, so clearing them unfreezes the description and lets Create
    // run again.
    m_ColorSurface = m_ResolveSurface = m_DepthSurface = nullptr;
}

void RenderTexture::Release()
{
    if (GetActive() == this)
    {
        LogError("Releasing render texture that is set to be RenderTexture.active!", 0, GetInstanceID());
        // Must come before the surfaces are destroyed, or the device would go on drawing into
        // them. The switch can also still resolve this texture, whose surfaces exist at this
        // point.
        SetActive(nullptr);
    }
    DestroySurfaces();
}

void RenderTexture::DiscardContents() { DiscardContents(true, true); }

// Drops the contents but keeps the surfaces, so the texture stays created. The resolve surface
// goes with colour.
void RenderTexture::DiscardContents(bool color, bool depth)
{
    if (!IsCreated() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (color)
        for (RenderSurfaceBase** surface : {&m_ColorSurface, &m_ResolveSurface})
            if (*surface != nullptr)
                device.DiscardContents(*surface);
    if (depth && m_DepthSurface != nullptr)
        device.DiscardContents(m_DepthSurface);
}

void RenderTexture::ResolveAntiAliasing()
{
    // A resolve surface exists just for multisampled textures on devices without automatic
    // resolve; for others there is nothing to do.
    if (m_ResolveSurface != nullptr && IsGfxDevice())
        GetGfxDevice().ResolveColorSurface(m_ColorSurface, m_ResolveSurface);
}

// Reduces a texture to its surfaces and passes them on. With no texture, or one that can't be
// created, the null surfaces make SetActiveSurfaces choose the back buffer. The mip level is
// forced to 0 for textures without mipmaps.
bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int cubeFace, uint32_t flags)
{
    if (texture != nullptr && !(GetDeviceCaps().renderTextureCount > 0 && texture->Create()))
        texture = nullptr;
    RenderSurfaceBase* color = texture != nullptr ? texture->m_ColorSurface : nullptr;
    RenderSurfaceBase* depth = texture != nullptr ? texture->m_DepthSurface : nullptr;
    const int mip = texture != nullptr && texture->HasMipMap() ? mipLevel : 0;
    return SetActiveSurfaces(1, &color, depth, texture, mip, cubeFace, flags);
}

bool RenderTexture::SetActiveSurfaces(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                      RenderTexture* texture, int mipLevel, int cubeFace, uint32_t flags)
{
    if (!IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    const bool renderTextures = GetDeviceCaps().renderTextureCount > 0;
    // Without render texture support the one possible target is the back buffer, so count becomes
    // 1 and the surfaces passed in are ignored.
    count = renderTextures ? std::clamp(count, 1, kMaxColorSurfaces) : 1;
    RenderTargetSetup setup;
    setup.colorCount = count;
    setup.cubeFace = cubeFace;
    for (int i = 0; i < count; ++i)
    {
        RenderSurfaceBase* surface = renderTextures && colors != nullptr ? colors[i] : nullptr;
        if (surface == nullptr)
            surface = device.GetBackBufferColorSurface();
        setup.color[i] = surface;
        if (surface == nullptr)
            continue;
        // The flag replaces the surface's own load action for this activation. The comma-free
        // choice between uint8_t values keeps both branches the same type.
        setup.colorLoadAction[i] =
            (flags & kActiveLoadColorUndefined) != 0 ? uint8_t{kSurfaceLoadUndefined} : surface->loadAction;
        setup.colorStoreAction[i] = surface->storeAction;
        // Load and store actions serve one activation: they are copied into the setup and then
        // reset, so the next one starts from 0 unless they are set again.
        surface->loadAction = surface->storeAction = 0;
    }
    setup.depth = renderTextures && depth != nullptr ? depth : device.GetBackBufferDepthSurface();
    if (setup.depth != nullptr)
    {
        setup.depthLoadAction =
            (flags & kActiveLoadDepthUndefined) != 0 ? uint8_t{kSurfaceLoadUndefined} : setup.depth->loadAction;
        setup.depthStoreAction = setup.depth->storeAction;
        setup.depth->loadAction = setup.depth->storeAction = 0;
    }
    RenderSurfaceBase* first = setup.color[0];
    const bool backBuffer = IsBackBufferSurface(first, device);
    // The first colour surface decides the mip range and viewport for the whole set. The back
    // buffer has one level, and handling it apart also keeps a null surface from being read.
    const int mipCount = backBuffer ? 1 : CalculateMipMapCount3D(first->width, first->height, 1);
    setup.mipLevel = std::clamp(mipLevel, 0, mipCount - 1);
    if (texture != nullptr && texture->m_TextureDimension == kRTDimension3D)
        return false;
    // The outgoing texture must be resolved before the targets change, while the device still
    // names it as active. If the first colour surface stays the same, drawing goes on in it and no
    // resolve is needed.
    if (device.GetActiveRenderColorSurface(0) != first)
        if (RenderTexture* previous = GetActive(); previous != nullptr && previous->GetSurfaceSamples() >= 2)
            previous->ResolveAntiAliasing();
    device.SetRenderTargets(setup);
    // GetActive reads this back, so it must go with every change of targets; otherwise Release and
    // the resolve above would act on the wrong texture.
    device.SetActiveRenderTexture(texture);
    // Set before the viewport: its flip depends on the new target's inversion.
    device.SetInvertProjectionMatrix(!backBuffer && !device.UsesTopLeftRenderTargets());
    if ((flags & kActiveKeepViewport) == 0)
    {
        // A render texture's viewport covers the chosen mip level: a 256 x 128 surface at level 2
        // gives 64 x 32.
        RectInt viewport = backBuffer
                               ? BackBufferViewport()
                               : RectInt{0, 0, first->width >> setup.mipLevel, first->height >> setup.mipLevel};
        FlipViewportRect(device, viewport);
        device.SetViewport(viewport);
    }
    return true;
}

RenderTexture* RenderTexture::GetActive()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? device->GetActiveRenderTexture() : nullptr;
}

void RenderTexture::ReleaseAll()
{
    // Done first so that Release finds no active texture and logs no error. Release leaves the
    // list links alone, so the walk can go on from the texture just released.
    SetActive(nullptr);
    for (RenderTexture* texture = g_FirstRenderTexture; texture != nullptr; texture = texture->m_NextInList)
        texture->Release();
}

void RenderTexture::GrabFromCurrentTarget(int x, int y, int width, int height)
{
    if (!IsCreated() && !Create())
        return;
    // When there is a resolve surface, it is the one that carries the texture's ID, so the grab
    // must land there to be seen when sampling.
    RenderSurfaceBase* target = m_AntiAliasing > 1 && m_ResolveSurface != nullptr ? m_ResolveSurface : m_ColorSurface;
    if (target == nullptr)
        return;
    // A negative origin is cut off together with the part of the size before it: x = -10 with
    // width 100 becomes x = 0 with width 90.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GetGfxDevice().GrabIntoRenderTexture(target, m_DepthSurface, x, y, width, height);
}

void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    NotifyUVScaleChanged();
    // A size of 0, which the setters allow, would divide by zero; the texel size then keeps its
    // last value.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
}

void RenderTexture::ApplySettings()
{
    if (RenderTextureFormatNeedsFilterSupport(m_ColorFormat) && !GetDeviceCaps().canFilterHalfFloat)
        m_TextureSettings.m_FilterMode = 0;
    // Covers the separate depth texture as well, since it is sent the same settings below.
    if (IsRTDepthFormat(m_ColorFormat) || m_SeparateDepthTexture)
        m_TextureSettings.m_Aniso = 0;
    // A device makes a texture for the settings it is sent; one never
    // created would keep it past its release. Create applies them.
    if (IsCreated())
    {
        SendSettingsToDevice(GetTextureID(), HasMipMap());
        if (m_SeparateDepthTexture)
            SendSettingsToDevice(m_DepthTextureID, false);
    }
    NotifyMipBiasChanged();
}

// Brings loaded values into the ranges the rest of the class relies on, then links the texture
// into the process-wide list. It can run more than once on the same object.
void RenderTexture::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    // Stored formats index the capability and size tables.
    if (static_cast<unsigned>(m_ColorFormat) >= kRTFormatCount)
    {
        LogError(("Render texture '" + std::string(GetName()) + "' has an invalid color format; using 0").c_str(), 0,
                 GetInstanceID());
        m_ColorFormat = 0;
    }
    if (static_cast<unsigned>(m_DepthFormat) >= kDepthFormatCount)
    {
        LogError(("Render texture '" + std::string(GetName()) + "' has an invalid depth format; using 2").c_str(), 0,
                 GetInstanceID());
        m_DepthFormat = 2;
    }
    // Depth formats are kept without mipmaps, and further down they are clamped at any size.
    if (IsRTDepthFormat(m_ColorFormat))
        m_MipMap = false;
    // Create refuses cubes whose sides differ, so the width decides.
    if (m_TextureDimension == kRTDimensionCube)
        m_Height = m_Width;
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == 0)
        m_TextureSettings.m_WrapMode = kRenderTextureClamp;
    if (IsRTDepthFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kRenderTextureClamp;
    // The list's head has no previous texture either, so the second test is needed. Without it,
    // awakening the head again would link it to itself and ReleaseAll would never end.
    if (m_PreviousInList == nullptr && g_FirstRenderTexture != this)
    {
        m_NextInList = g_FirstRenderTexture;
        if (g_FirstRenderTexture != nullptr)
            g_FirstRenderTexture->m_PreviousInList = this;
        g_FirstRenderTexture = this;
    }
    UpdateTexelSize();
}

void RenderTexture::CleanupBeforeDestroy()
{
    // Surfaces go first, while the object is still whole. Unlinking then keeps ReleaseAll from
    // walking into a deleted texture.
    Release();
    if (m_PreviousInList != nullptr)
        m_PreviousInList->m_NextInList = m_NextInList;
    else if (g_FirstRenderTexture == this)
        g_FirstRenderTexture = m_NextInList;
    if (m_NextInList != nullptr)
        m_NextInList->m_PreviousInList = m_PreviousInList;
    m_NextInList = m_PreviousInList = nullptr;
    // Removes the lookup entry before the destructor frees the ID, so the ID can't lead to a dead
    // object.
    EraseTextureID(m_DepthTextureID);
    Super::CleanupBeforeDestroy();
}

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, for reading as well as writing, so moving one
    // breaks existing data. Volume depth, dimension and the pool's flags are not stored.
    Super::Transfer(transfer);
    TRANSFER(m_Width);
    TRANSFER(m_Height);
    TRANSFER(m_AntiAliasing);
    TRANSFER(m_DepthFormat);
    TRANSFER(m_ColorFormat);
    TRANSFER(m_MipMap);
    TRANSFER(m_GenerateMips);
    TRANSFER(m_SRGB);
    // Three flags in a row can leave the stream unaligned, so this has to stay between them and
    // the settings.
    transfer.Align();
    TRANSFER(m_TextureSettings);
}

IMPLEMENT_OBJECT_TRANSFERS(RenderTexture)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(RenderTexture);
