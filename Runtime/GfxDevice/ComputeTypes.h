// The compute records the device interface passes: programs, constant
// buffers, uniforms and the resources bound for a dispatch.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// A compute program as its device made it (on OpenGL ES: the GL program name).
struct GfxComputeProgram
{
    uint32_t program = 0;
};

// A device's constant buffer for compute; opaque to callers.
using ComputeConstantBufferHandle = void*;

// Base types of a compute uniform, as ShaderParamType numbers them.
enum ComputeUniformBaseType : int
{
    kComputeUniformFloat = 1,
    kComputeUniformInt = 2,
    kComputeUniformUInt = 4,
};

struct ComputeUniformDescription
{
    int baseType = kComputeUniformFloat;
    int location = -1;
    int arraySize = 1;
    int rows = 1;
    int columns = 1;
};

// A texture read by a kernel: unit in the low 16 bits of `unitWord`, built-in
// sampler kind in the high 16 bits of `samplerWord`.
struct ComputeTextureBinding
{
    TextureID texture = 0;
    int dimension = 2;
    uint32_t unitWord = 0;
    uint32_t samplerWord = 0;
};

struct ComputeBufferBinding
{
    ComputeBufferID buffer = 0;
    int binding = 0;
    int counterBinding = -1;
};

// A write target: a texture (bound as image) when the binding has the high
// bit set, else a buffer.
struct ComputeRandomWriteBinding
{
    int32_t resource = 0;  // texture ID or compute buffer ID
    uint32_t binding = 0;
    int counterBinding = -1;
};
constexpr uint32_t kComputeBindingImageBit = 0x80000000u;

// Compute buffer flags the device acts on.
enum ComputeBufferFlags : uint32_t
{
    kComputeBufferAppend = 2,
    kComputeBufferCounter = 4,
    kComputeBufferIndirectArguments = 256,
};
