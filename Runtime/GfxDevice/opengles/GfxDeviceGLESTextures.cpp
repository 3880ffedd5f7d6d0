// The OpenGL ES device's texture operations: records per texture ID, lazy GL
// textures, binding with the barrier check after compute writes, uploads,
// readback, grabs and debug names.
#include <algorithm>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/ReadResolveGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/opengles/TextureReadbackGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStorageGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUnitsGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"

namespace
{
constexpr int kLabelKindBuffer = 0;
constexpr int kLabelKindProgram = 2;
constexpr int kLabelKindTexture = 8;
constexpr int kLabelKindRenderbuffer = 9;

// A null name counts as length 0, which keeps strlen away from a null pointer.
int LabelLength(const char* name) { return name != nullptr ? static_cast<int>(std::strlen(name)) : 0; }

template <class Buffer>
void LabelDrawBuffer(const GLDispatchGLES& dispatch, const Buffer* buffer, const char* name)
{
    // A buffer may exist before its GL data buffer does; a name given that early is dropped, not
    // stored for later.
    if (buffer == nullptr || buffer->GetDataBuffer() == nullptr)
        return;
    dispatch.LabelObject(kLabelKindBuffer, buffer->GetDataBuffer()->GetBuffer(), LabelLength(name), name);
}
}  // namespace

void GfxDeviceGLES::SetTexture(ShaderStage, int unit, int, TextureID texture, TextureDimension dimension, float)
{
    const TextureGLES* record = FindTextureGLES(texture);
    // Binding does not sample yet, the fetch comes with a later draw, so the deferred check is
    // enough here. Uploads and grabs touch the texture at once and use the immediate one.
    if (record != nullptr)
        DeferredMemoryBarrierCheck(m_Dispatch, m_State.barriers, record->writeEpoch, kBarrierTextureFetch);
    // An unknown texture binds name 0, which clears the unit instead of leaving the previous
    // texture to be sampled.
    BindTextureUnit(m_State, record != nullptr ? record->glName : 0, dimension, unit, kSamplerNone);
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filterMode,
                                     TextureWrapMode wrapMode, int anisoLevel, float, bool hasMipMaps,
                                     TextureColorSpace)
{
    // Parameters may arrive before any upload, so the GL texture is created on demand. Sampling is
    // set on the bound texture, which is why it is bound to unit 0 first.
    const TextureGLES* record = FindOrCreateTextureWithNameGLES(m_Dispatch, texture, dimension);
    BindTextureUnit(m_State, record->glName, dimension, 0, kSamplerNone);
    // Without mipmaps there is nothing to blend between: trilinear samples as bilinear.
    const TextureFilterMode filter =
        filterMode == kTextureFilterTrilinear && !hasMipMaps ? kTextureFilterBilinear : filterMode;
    m_Dispatch.SetTextureSampling(dimension, filter, wrapMode, anisoLevel, hasMipMaps);
}

// The common first half of the uploads: find or create the GL texture, order the upload after
// earlier shader writes, and bind it to unit 0. The bind goes through m_State, so the device's
// record of unit 0 stays right, but whatever was bound there is replaced.
TextureGLES* GfxDeviceGLES::PrepareTextureUpload(TextureID texture, int dimension)
{
    TextureGLES* record = FindOrCreateTextureWithNameGLES(m_Dispatch, texture, dimension);
    ImmediateMemoryBarrierCheck(m_Dispatch, m_State.barriers, record->writeEpoch, kBarrierTextureUpdate);
    BindTextureUnit(m_State, record->glName, dimension, 0, kSamplerNone);
    return record;
}

void GfxDeviceGLES::UploadTexture2D(TextureID texture, TextureDimension, const uint8_t* data, size_t size, int width,
                                    int height, TextureFormat format, int mipCount, uint32_t, int,
                                    TextureColorSpace colorSpace)
{
    const TextureGLES* record = PrepareTextureUpload(texture, kTextureDimension2D);
    const TextureChainDesc desc = MakeChainDesc(kTextureDimension2D, format, width, height, 1, mipCount, colorSpace);
    UploadTexture(m_Dispatch, record->glName, desc, data, size);
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int mip, int x, int y,
                                           int width, int height, TextureFormat format, TextureColorSpace colorSpace)
{
    const TextureGLES* record = PrepareTextureUpload(texture, kTextureDimension2D);
    // Only the given rectangle of one mip level is replaced; the chain description used by full
    // uploads is not needed.
    UploadTextureRect2D(m_Dispatch, record->glName, format, data, size, mip, x, y, width, height, colorSpace);
}

void GfxDeviceGLES::UploadTextureCube(TextureID texture, const uint8_t* data, size_t faceSize, size_t size,
                                      TextureFormat format, int mipCount, uint32_t, TextureColorSpace colorSpace)
{
    const TextureGLES* record = PrepareTextureUpload(texture, kTextureDimensionCube);
    // For cubes, size is the edge length in pixels and faceSize the bytes of one face. The edge is
    // capped at INT32_MAX before the cast, so a huge value cannot turn negative.
    const int edge = static_cast<int>(std::min(size, size_t{INT32_MAX}));
    TextureChainDesc desc = MakeChainDesc(kTextureDimensionCube, format, edge, edge, 1, mipCount, colorSpace);
    desc.faceSize = faceSize;
    size_t dataSize = 0;
    // The data holds six faces: a faceSize of 4096 gives 24576 bytes. If the product does not fit
    // in size_t, the size passed on is 0, not a wrapped value that looks plausible.
    if (__builtin_mul_overflow(faceSize, size_t{kCubeFaceCount}, &dataSize))
        dataSize = 0;
    UploadTexture(m_Dispatch, record->glName, desc, data, dataSize);
}

void GfxDeviceGLES::UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int width, int height,
                                    int depth, TextureFormat format, int mipCount, uint32_t)
{
    // Checked before PrepareTextureUpload, so an unsupported device gets no record or GL name for
    // the texture.
    if (!GetDeviceCaps().has3DTextures)
    {
        LogError("UploadTexture3D: the device has no 3D textures; nothing uploaded.");
        return;
    }
    const TextureGLES* record = PrepareTextureUpload(texture, kTextureDimension3D);
    // This call receives no color space, so 0 is passed in its place.
    const TextureChainDesc desc = MakeChainDesc(kTextureDimension3D, format, width, height, depth, mipCount, 0);
    UploadTexture(m_Dispatch, record->glName, desc, data, size);
}

bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                  int destY)
{
    FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    if (framebuffers == nullptr)
        return false;
    // Pending target changes take effect first; otherwise the read could come from the targets
    // used before.
    framebuffers->PrepareForRendering();
    // Declared outside the condition so that it lives until the pixels are read. The resolve runs
    // only where the current target cannot be read directly.
    ReadResolveGLES resolve(*this, nullptr);
    if (resolve.IsNeeded())
        resolve.ResolveIntoTemporary();
    return ReadPixelsInto(m_Dispatch, image, left, bottom, width, height, destX, destY);
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, int x, int y, int width,
                                          int height)
{
    // A grab writes into a texture, so a back buffer surface is no valid destination. A
    // destination without a GL texture is refused below, not created.
    if (color == nullptr || color->backBuffer != 0)
        return;
    FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    const TextureGLES* record = FindTextureGLES(color->textureID);
    if (framebuffers == nullptr || record == nullptr || record->glName == 0)
        return;
    framebuffers->PrepareForRendering();
    ReadResolveGLES resolve(*this, color);
    if (resolve.IsNeeded())
    {
        // When the rectangle covers the whole source, the resolve can write straight into the
        // destination and the copy is saved. A partial rectangle needs the temporary first, from
        // which the copy below takes its part.
        if (resolve.CoversSource(x, y, width, height))
        {
            resolve.ResolveInto(color);
            return;
        }
        resolve.ResolveIntoTemporary();
    }
    // Reached only when the pixels are copied by GrabIntoTexture. The barrier orders this copy
    // after earlier shader writes to the same texture, and the bind makes it the target.
    ImmediateMemoryBarrierCheck(m_Dispatch, m_State.barriers, record->writeEpoch, kBarrierTextureUpdate);
    BindTextureUnit(m_State, record->glName, kTextureDimension2D, 0, kSamplerNone);
    GrabIntoTexture(m_Dispatch, record->glName, x, y, width, height);
}

void GfxDeviceGLES::SetTextureName(TextureID texture, const char* name)
{
    // Looks the record up without creating one, so naming an unknown texture does nothing.
    if (const TextureGLES* record = FindTextureGLES(texture))
        m_Dispatch.LabelObject(kLabelKindTexture, record->glName, LabelLength(name), name);
}

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (!GetDeviceCaps().gles.hasDebugLabel || surface == nullptr || surface->IsPlaceholder())
        return;
    // No texture ID means the storage is a renderbuffer, and the label goes there. GL keeps
    // separate names for the two kinds, so a label of the wrong kind could land on an unrelated
    // object.
    if (surface->textureID == 0)
    {
        m_Dispatch.LabelObject(kLabelKindRenderbuffer, surface->renderbuffer, LabelLength(name), name);
        return;
    }
    if (const TextureGLES* record = FindTextureGLES(surface->textureID))
        m_Dispatch.LabelObject(kLabelKindTexture, record->glName, LabelLength(name), name);
}

void GfxDeviceGLES::SetIndexBufferName(IndexBuffer* buffer, const char* name)
{
    LabelDrawBuffer(m_Dispatch, static_cast<const IndexBufferGLES*>(buffer), name);
}

void GfxDeviceGLES::SetVertexBufferName(VertexBuffer* buffer, const char* name)
{
    LabelDrawBuffer(m_Dispatch, static_cast<const VertexBufferGLES*>(buffer), name);
}

void GfxDeviceGLES::SetGpuProgramName(GpuProgram* program, const char* name)
{
    // The kind is checked before the cast because only GLSL programs have the GL program name read
    // below.
    if (program == nullptr || program->GetImplementationKind() != kGpuProgramKindGLSL)
        return;
    const uint32_t glProgram = static_cast<const GlslGpuProgramGLES*>(program)->GetGLProgram();
    // Name 0 means there is no GL program to label.
    if (glProgram != 0)
        m_Dispatch.LabelObject(kLabelKindProgram, glProgram, LabelLength(name), name);
}

int GfxDeviceGLES::GetDefaultHDRRenderTextureFormat() const
{
    // Half-float ARGB is preferred; without support the ordinary default is used, so callers may
    // get a format without HDR range.
    return GetDeviceCaps().renderTextureFormatSupported[kRTFormatARGBHalf] ? kRTFormatARGBHalf
                                                                           : GetDefaultRenderTextureFormat();
}
