// GfxCommandRecords: the fixed payload records of the commands whose items
// the client writes as one block, shared by the writer and the reader.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderChannel.h"

class GpuProgram;
class GpuProgramParameters;
class IndexBuffer;
class GfxBuffer;
class VertexDeclaration;

// A render state as the client hands it out: its description, and the real
// device's state once made. The address is the engine's handle for the
// state; when threaded the worker fills the real state as it replays the
// creation, and the main thread reads it only when it calls the real device
// itself (passing through, or owning the device after the worker drained).
template <class Desc, class Real>
struct ClientRenderState
{
    Desc desc;
    const Real* real = nullptr;
};

struct ClientBlendState : ClientRenderState<GfxBlendStateDesc, DeviceBlendState>
{
};
struct ClientDepthState : ClientRenderState<GfxDepthStateDesc, DeviceDepthState>
{
};
struct ClientStencilState : ClientRenderState<GfxStencilStateDesc, DeviceStencilState>
{
};
struct ClientRasterState : ClientRenderState<GfxRasterStateDesc, DeviceRasterState>
{
};

// The handle the engine holds and the client object behind it.
template <class Client, class Handle>
const Client* ToClientState(const Handle* handle)
{
    return reinterpret_cast<const Client*>(handle);
}

// The real device's state behind a handle; null for a null handle.
template <class Client, class Handle>
const Handle* RealState(const Handle* handle)
{
    return handle != nullptr ? ToClientState<Client>(handle)->real : nullptr;
}

struct GfxClearRecord
{
    uint32_t flags;
    float color[4];
    float depth;
    int32_t stencil;
};
static_assert(sizeof(GfxClearRecord) == 28);

struct GfxTextureRecord
{
    int32_t stage;
    int32_t unit;
    int32_t samplerUnit;
    int32_t padding;
    uint64_t texture;
    int32_t dimension;
    float mipBias;
};
static_assert(sizeof(GfxTextureRecord) == 32);

struct GfxTextureParamsRecord
{
    uint64_t texture;
    int32_t dimension;
    int32_t filterMode;
    int32_t wrapMode;
    int32_t anisoLevel;
    uint8_t hasMipMaps;
    uint8_t padding[3];
    float mipBias;
    int32_t colorSpace;
    int32_t padding2;
};
static_assert(sizeof(GfxTextureParamsRecord) == 40);

struct GfxShadersRecord
{
    GpuProgram* programs[kShaderStageCount];
    const GpuProgramParameters* parameters[kShaderStageCount];
    int32_t valueBytes[kShaderStageCount];
};
static_assert(sizeof(GfxShadersRecord) == 120);

struct GfxPresentRecord
{
    uint8_t signal;
    uint8_t padding[3];
    uint32_t presentNumber;
};

struct GfxBufferUpdateRecord
{
    GfxBuffer* buffer;
    int32_t usage;
    int32_t mode;
    uint64_t size;
    int32_t flags;
    int32_t hasData;
};
static_assert(sizeof(GfxBufferUpdateRecord) == 32);

struct GfxBufferWriteRecord
{
    GfxBuffer* buffer;
    uint64_t offset;
    uint64_t size;
};
static_assert(sizeof(GfxBufferWriteRecord) == 24);

struct GfxDrawRecord
{
    IndexBuffer* indexBuffer;
    uint32_t streamCount;
    uint32_t rangeCount;
    VertexDeclaration* declaration;
    VertexChannelMap channels;
};

struct GfxChunkRecord
{
    uint32_t stride;
    uint32_t vertexCount;
    uint32_t indexCount;
    uint32_t topology;
};

struct GfxChunkDrawRecord
{
    VertexChannelMap channels;
    VertexDeclaration* declaration;
};

struct GfxWorldMatrixAndTypeRecord
{
    float matrix[16];
    int32_t transformType;
};
static_assert(sizeof(GfxWorldMatrixAndTypeRecord) == 68);
