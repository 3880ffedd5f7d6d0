/*
 * Carries bone rows to the GPU in one of three interchangeable ways, each checked against device
 * limits. A caller asks for a write pointer, fills it, uploads, binds, draws and unbinds, in that
 * order. The uniform array sends its rows at bind time, the uniform block writes into a mapped
 * buffer from a pool, and the texture method rotates through a small set of float textures.
 */
#include "Runtime/GfxDevice/opengles/TFMethodsGLES.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
constexpr int kVec4sReservedForProgram = 10;
constexpr int kTFRowsPerBone = 3;
constexpr int kTFBytesPerBone = kTFFloatsPerBone * 4;
constexpr int kTFBoneBlockBinding = 0;
constexpr int kTFBoneTextureUnit = 0;
constexpr int kTFTexelsPerRow = 3;
}  // namespace

int GetUniformTFMethodBoneLimit()
{
    // Four components make one vec4. A device with 1024 components has 256 vec4s, less 10 leaves
    // 246, and at three per bone the result is 82.
    return (GetDeviceCaps().gles.maxVertexUniformComponents / 4 - kVec4sReservedForProgram) / kTFRowsPerBone;
}

bool UniformBufferTFMethodCanHold(int boneCount)
{
    const DeviceCapsGLES& gles = GetDeviceCaps().gles;
    // A bone takes 12 floats, or 48 bytes, so a 16384-byte block holds 341 bones.
    return gles.useUniformBuffers && gles.maxUniformBlockSize / kTFBytesPerBone >= boneCount;
}

// Each bone is one texture row, so the height limit is the bone limit.
bool TextureTFMethodCanHold(int boneCount) { return boneCount <= GetDeviceCaps().maxTextureSize; }

// ---- Uniform array ----

float* UniformTFMethod::GetWritePointer(int floatCount)
{
    // Sized exactly, not just grown, because Bind derives its vec4 count from the array size: 24
    // floats make 6 vec4s.
    m_Rows.resize_initialized(static_cast<size_t>(floatCount), 0.0f);
    return m_Rows.data();
}

void UniformTFMethod::Bind(int location)
{
    GetCurrentGLDispatch()->gl.glUniform4fv(location, static_cast<GLsizei>(m_Rows.size() / 4), m_Rows.data());
}

// ---- Uniform block ----

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    if (m_Buffer == nullptr)
        return;
    // Unmapping precedes the release so that the pool does not get back a buffer that is still
    // mapped.
    if (m_Mapped)
        m_Buffer->Unmap();
    m_Buffer->Release();
}

float* UniformBufferTFMethod::GetWritePointer(int floatCount)
{
    // Every previous buffer goes back to the pool, which keeps it from reuse
    // while the GPU may still read it.
    if (m_Buffer != nullptr)
    {
        if (m_Mapped)
            m_Buffer->Unmap();
        m_Buffer->Release();
    }
    const int bytes = floatCount * 4;
    m_Buffer = BufferManagerGLES::Get().Acquire(bytes, kDataBufferConstants);
    m_Buffer->EnsureSize(bytes);
    // Invalidating discards the old contents, so the caller has to write every float it asked for.
    // The pointer is null when mapping fails, and m_Mapped then keeps later calls from unmapping.
    auto* rows = static_cast<float*>(m_Buffer->Map(0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
    m_Mapped = rows != nullptr;
    return rows;
}

void UniformBufferTFMethod::Upload()
{
    if (m_Buffer == nullptr)
        return;
    // GL does not let a draw read a buffer while it is mapped this way, so this must happen before
    // the draw.
    if (m_Mapped)
        m_Buffer->Unmap();
    m_Mapped = false;
    m_Buffer->MarkUpdated();
}

void UniformBufferTFMethod::Bind(int /*location*/)
{
    if (m_Buffer != nullptr)
        GetCurrentGLDispatch()->BindUniformBuffer(kTFBoneBlockBinding, m_Buffer->GetBuffer());
}

void UniformBufferTFMethod::Unbind()
{
    if (m_Buffer != nullptr)
        m_Buffer->MarkUsed();
}

// ---- Texture ----

TextureTFMethod::TextureTFMethod() : TFMethod(kTFMethodTexture)
{
    // The names get no storage yet. Their recorded heights are 0, so the first upload with any
    // rows allocates it.
    GLDispatchGLES& api = *GetCurrentGLDispatch();
    for (uint32_t& texture : m_Textures)
        texture = api.CreateTexture(kGLTextureTarget2D);
}

TextureTFMethod::~TextureTFMethod()
{
    // The dispatch may already be gone at teardown, in which case no delete call is made.
    GLDispatchGLES* api = GetCurrentGLDispatch();
    for (uint32_t& texture : m_Textures)
    {
        if (api != nullptr)
            api->DeleteTexture(texture);
    }
}

float* TextureTFMethod::GetWritePointer(int floatCount)
{
    // 36 floats make 3 rows. The array only grows, so this count, not the array size, says how
    // much to upload.
    m_RowCount = floatCount / kTFFloatsPerBone;
    if (m_Rows.size() < static_cast<size_t>(floatCount))
        m_Rows.resize_initialized(static_cast<size_t>(floatCount), 0.0f);
    return m_Rows.data();
}

void TextureTFMethod::Upload()
{
    GLDispatchGLES& api = *GetCurrentGLDispatch();
    uint32_t& texture = m_Textures[m_Current];
    api.BindTextureOnUnit(kTFBoneTextureUnit, texture, kGLTextureTarget2D);
    // A taller texture would be sampled at the wrong rows: the program maps
    // its bone count onto the whole height.
    if (m_Heights[m_Current] != m_RowCount)
    {
        // Storage from glTexStorage2D is immutable, so a new height needs a new texture, which
        // must be bound again before it is specified.
        api.DeleteTexture(texture);
        texture = api.CreateTexture(kGLTextureTarget2D);
        api.BindTextureOnUnit(kTFBoneTextureUnit, texture, kGLTextureTarget2D);
        api.gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA32F, kTFTexelsPerRow, m_RowCount);
        // Float textures are not filterable: the bones are fetched texel by texel.
        api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        m_Heights[m_Current] = m_RowCount;
    }
    // Three RGBA texels per row are 12 floats, exactly one bone, so the array is read without
    // gaps.
    api.gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTFTexelsPerRow, m_RowCount, GL_RGBA, GL_FLOAT, m_Rows.data());
}

void TextureTFMethod::Bind(int /*location*/)
{
    GetCurrentGLDispatch()->BindTextureOnUnit(kTFBoneTextureUnit, m_Textures[m_Current], kGLTextureTarget2D);
}

void TextureTFMethod::Unbind()
{
    GetCurrentGLDispatch()->BindTextureOnUnit(kTFBoneTextureUnit, 0, kGLTextureTarget2D);
    // Moves on after the draw, so the next upload writes a different texture from the one just
    // read: 0, 1, 2, then 0 again. Binding after this without a new upload would select older
    // rows.
    m_Current = (m_Current + 1) % kTextureCount;
}
