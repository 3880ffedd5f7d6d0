// What the shader system keeps of a compute kernel's resources: the lists the
// device fills from the linked program and updates when the kernel is
// resolved again. Names are property name IDs.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace Shadrix
{
// A texture or an image target: its property and unit.
struct ComputeKernelSlot
{
    int32_t nameID = -1;
    int32_t unit = -1;
};

// A storage buffer: its property, binding and counter binding (-1: none).
struct ComputeKernelBuffer
{
    int32_t nameID = -1;
    int32_t binding = -1;
    int32_t counterBinding = -1;
};

struct ComputeKernelConstantBuffer
{
    int32_t nameID = -1;
    int32_t byteSize = 0;
};

struct ComputeKernelDescription
{
    std::vector<ComputeKernelSlot> textures;
    // One built-in sampler kind per texture.
    std::vector<int32_t> samplers;
    std::vector<ComputeKernelBuffer> buffers;
    std::vector<ComputeKernelBuffer> randomWrites;
    std::vector<ComputeKernelConstantBuffer> constantBuffers;
};

// A uniform block of a compute shader and its members.
struct ComputeConstantBufferDescription
{
    int32_t nameID = -1;
    std::vector<ValueParameter> members;
};
}  // namespace Shadrix
