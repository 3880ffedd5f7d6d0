/*
 * Binds the textures, images, storage buffers and constant buffers that compute kernels and draws
 * use. Random-write targets for draws are stored by index in the device state and bound later,
 * just before the draw, whereas a kernel's resources arrive as explicit lists and are bound at
 * once. Both routes share the same image and buffer binding, which checks the resource's last
 * write epoch and so collects barriers for the next dispatch or draw. Constant buffers come from
 * the buffer manager and are held by the caller as handles.
 */
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeBuffersGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapsGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUnitsGLES.h"
#include "Runtime/Images/RenderTextureLookup.h"

namespace
{
// The texture unit is the low half of its word and the sampler the high half of its own: a sampler
// word of 0x00030001 gives sampler 3.
constexpr uint32_t kUnitMask = 0xFFFFu;
constexpr int kSamplerShift = 16;

// Guards the fixed-size target arrays in the device state, which the setters index directly.
bool RandomWriteIndexInRange(int index)
{
    if (index >= 0 && index < kMaxRandomWriteTargets)
        return true;
    LogWarning("Random write target index out of bounds");
    return false;
}

// The handle is cast back unchecked, so it must be one that the constant buffer functions here
// stored.
DataBufferGLES* AsDataBuffer(ComputeConstantBufferHandle handle) { return static_cast<DataBufferGLES*>(handle); }
}  // namespace

namespace
{
// One index holds a texture or a buffer, never both.
void SetRandomWriteTarget(DeviceStateGLES& state, int index, TextureID texture, ComputeBufferID buffer)
{
    if (!RandomWriteIndexInRange(index))
        return;
    // High-water mark that bounds the clear and draw loops. Setting index 5 and then 2 leaves it
    // at 5; setting an ID of 0 does not lower it, so the loops must accept empty slots.
    state.maxRandomWriteIndex = std::max(state.maxRandomWriteIndex, index);
    // Both slots are written, one of them with 0, so that a new target replaces one of the other
    // kind.
    state.randomWriteTextures[index] = texture;
    state.randomWriteBuffers[index] = buffer;
}
}  // namespace

void SetRandomWriteTargetTextureGLES(DeviceStateGLES& state, int index, TextureID texture)
{
    SetRandomWriteTarget(state, index, texture, 0);
}

void SetRandomWriteTargetBufferGLES(DeviceStateGLES& state, int index, ComputeBufferID buffer)
{
    SetRandomWriteTarget(state, index, 0, buffer);
}

void ClearRandomWriteTargetsGLES(DeviceStateGLES& state)
{
    for (int index = 0; index <= state.maxRandomWriteIndex && index < kMaxRandomWriteTargets; ++index)
    {
        state.randomWriteTextures[index] = 0;
        state.randomWriteBuffers[index] = 0;
    }
    // With -1 the loops over the targets run zero times until one is set again.
    state.maxRandomWriteIndex = -1;
}

void BindImageGLES(DeviceStateGLES& state, TextureID texture, int unit)
{
    if (texture == 0)
        return;
    TextureGLES* record = FindTextureGLES(texture);
    // Both lookups must succeed: one gives the GL name and write epoch, the other the format. A
    // texture that is not a render texture is therefore skipped silently.
    const RenderTextureEntry* renderTexture = FindRenderTextureForID(texture);
    if (record == nullptr || renderTexture == nullptr)
        return;
    const int format = renderTexture->format;
    const DeviceCaps& caps = state.dispatch->GetCaps();
    // The range tests come first because the format indexes the support table.
    if (format < 0 || format >= kRandomWriteFormatCount || !caps.randomWriteFormatSupported[format])
    {
        LogWarning("Bad render texture format for random writes: Not supported as GL image unit format.");
        return;
    }
    // The check must see the epoch of the previous write; stamping first would replace it with the
    // epoch of the write this bind is about to allow.
    DeferredMemoryBarrierCheck(*state.dispatch, state.barriers, record->writeEpoch, kBarrierShaderImageAccess);
    record->writeEpoch = NextWriteEpoch(state.barriers);
    // Layered binding exposes all layers of the level, so the layer argument of 0 selects nothing.
    state.dispatch->gl.glBindImageTexture(static_cast<GLuint>(unit), record->glName, 0, GL_TRUE, 0, GL_WRITE_ONLY,
                                          GetRenderTextureInternalFormatGLES(format));
}

// Reads are bound before random writes. A texture in both lists thus has its fetch checked against
// its earlier write, before BindImageGLES gives it a new epoch.
void UpdateComputeResourcesGLES(DeviceStateGLES& state, int textureCount, const ComputeTextureBinding* textures,
                                int bufferCount, const ComputeBufferBinding* buffers, int randomWriteCount,
                                const ComputeRandomWriteBinding* randomWrites)
{
    for (int i = 0; i < textureCount; ++i)
    {
        const ComputeTextureBinding& texture = textures[i];
        if (texture.texture == 0)
            continue;
        // Stays 0 when the ID has no record, and the unit is then bound to name 0 instead of
        // keeping its old texture. An ID of 0 was skipped above and leaves the unit alone.
        uint32_t name = 0;
        if (TextureGLES* record = FindTextureGLES(texture.texture))
        {
            DeferredMemoryBarrierCheck(*state.dispatch, state.barriers, record->writeEpoch, kBarrierTextureFetch);
            name = record->glName;
        }
        BindTextureUnit(state, name, texture.dimension, static_cast<int>(texture.unitWord & kUnitMask),
                        static_cast<int>(texture.samplerWord >> kSamplerShift));
    }
    for (int i = 0; i < bufferCount; ++i)
        BindComputeBufferGLES(state, buffers[i].buffer, buffers[i].binding, buffers[i].counterBinding, false, true,
                              false);
    for (int i = 0; i < randomWriteCount; ++i)
    {
        const ComputeRandomWriteBinding& target = randomWrites[i];
        // The flag bit tells images from storage buffers: the flag plus 3 means image unit 3,
        // while a plain 3 means storage binding 3.
        if (target.binding & kComputeBindingImageBit)
            BindImageGLES(state, target.resource, static_cast<int>(target.binding & ~kComputeBindingImageBit));
        else
            BindComputeBufferGLES(state, target.resource, static_cast<int>(target.binding), target.counterBinding,
                                  false, false, true);
    }
}

// The target index doubles as the image unit or storage binding. Buffers need the counter table:
// when it is null they are not bound, though images still are.
void BindDrawRandomWriteTargetsGLES(DeviceStateGLES& state, const int* bufferCounterBindings, int counterBindingCount)
{
    if (!state.dispatch->GetCaps().hasComputeShaders)
        return;
    for (int index = 0; index <= state.maxRandomWriteIndex && index < kMaxRandomWriteTargets; ++index)
    {
        if (state.randomWriteTextures[index] != 0)
            BindImageGLES(state, state.randomWriteTextures[index], index);
        else if (state.randomWriteBuffers[index] != 0 && bufferCounterBindings != nullptr)
        {
            // Indices beyond the table get -1, which binds no counter.
            const int counter = index < counterBindingCount ? bufferCounterBindings[index] : -1;
            BindComputeBufferGLES(state, state.randomWriteBuffers[index], index, counter, true, false, true);
        }
    }
}

// Without compute support each handle is null, which the update and destroy functions accept.
void CreateComputeConstantBuffersGLES(DeviceStateGLES& state, int count, const int* sizes,
                                      ComputeConstantBufferHandle* buffers)
{
    const bool compute = state.dispatch->GetCaps().hasComputeShaders;
    for (int i = 0; i < count; ++i)
        buffers[i] = compute ? BufferManagerGLES::Get().Acquire(sizes[i], kDataBufferConstants) : nullptr;
}

void DestroyComputeConstantBuffersGLES(int count, ComputeConstantBufferHandle* buffers)
{
    for (int i = 0; i < count; ++i)
    {
        if (buffers[i] != nullptr)
            AsDataBuffer(buffers[i])->Release();
        // Nulling the slot keeps a repeated call from releasing the buffer twice.
        buffers[i] = nullptr;
    }
}

// Bit i of the dirty mask belongs to block i, so a mask of 5 uploads blocks 0 and 2. Clean blocks
// are still bound, and blocks with a negative binding or no buffer are skipped entirely.
void UpdateComputeConstantBuffersGLES(DeviceStateGLES& state, int count, ComputeConstantBufferHandle* buffers,
                                      uint32_t dirtyMask, const uint8_t* data, const int* sizes, const int* offsets,
                                      const int* bindings)
{
    for (int i = 0; i < count; ++i)
    {
        if (bindings[i] < 0 || buffers[i] == nullptr)
            continue;
        DataBufferGLES* buffer = AsDataBuffer(buffers[i]);
        if (dirtyMask & (1u << i))
        {
            // Overwriting a buffer still in flight could disturb work already submitted, so it is
            // exchanged for another one. The new handle is written back because the caller's old
            // one has been released.
            if (buffer->IsInFlight())
            {
                buffer->Release();
                buffer = BufferManagerGLES::Get().Acquire(sizes[i], kDataBufferConstants);
                buffers[i] = buffer;
            }
            // Uploads the whole block, as a buffer just acquired does not carry over the old
            // contents.
            buffer->Upload(0, sizes[i], data + offsets[i]);
        }
        state.dispatch->BindUniformBuffer(bindings[i], buffer->GetBuffer());
    }
}
