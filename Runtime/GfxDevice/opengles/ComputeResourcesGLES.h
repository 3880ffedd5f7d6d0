// What a dispatch or a draw binds for compute shaders on the GLES device:
// random-write targets (images and storage buffers), textures read by a
// kernel, and the constant buffers of compute shaders.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ComputeTypes.h"

struct DeviceStateGLES;

// The render-texture format of a texture ID, or -1 when the ID is no render
// texture. The textures subsystem installs it; without one no texture can
// be bound as an image.
using RenderTextureFormatLookupGLES = int (*)(TextureID texture);
void SetRenderTextureFormatLookupGLES(RenderTextureFormatLookupGLES lookup);

// Indices outside 0 to 7 are refused with a warning and change nothing.
void SetRandomWriteTargetTextureGLES(DeviceStateGLES& state, int index, TextureID texture);
void SetRandomWriteTargetBufferGLES(DeviceStateGLES& state, int index, ComputeBufferID buffer);
void ClearRandomWriteTargetsGLES(DeviceStateGLES& state);

// Binds the texture's level 0 as a write-only image on the unit.
void BindImageGLES(DeviceStateGLES& state, TextureID texture, int unit);
void UpdateComputeResourcesGLES(DeviceStateGLES& state, int textureCount, const ComputeTextureBinding* textures,
                                int bufferCount, const ComputeBufferBinding* buffers, int randomWriteCount,
                                const ComputeRandomWriteBinding* randomWrites);
// Before a draw: the random-write targets set for it, bound as images and
// storage buffers. `bufferCounterBindings` (may be null) gives each index's
// counter binding from the current program.
void BindDrawRandomWriteTargetsGLES(DeviceStateGLES& state, const int* bufferCounterBindings, int counterBindingCount);

void CreateComputeConstantBuffersGLES(DeviceStateGLES& state, int count, const int* sizes,
                                      ComputeConstantBufferHandle* buffers);
void DestroyComputeConstantBuffersGLES(int count, ComputeConstantBufferHandle* buffers);
void UpdateComputeConstantBuffersGLES(DeviceStateGLES& state, int count, ComputeConstantBufferHandle* buffers,
                                      uint32_t dirtyMask, const uint8_t* data, const int* sizes, const int* offsets,
                                      const int* bindings);
