// Compute programs on the GLES device (ES 3.1 contexts): creation, the
// reflection of their resources into the kernel description, uniforms and
// dispatch.
#pragma once

#include <cstddef>
#include <vector>

#include "Runtime/GfxDevice/ComputeTypes.h"

struct DeviceStateGLES;
struct ValueParameter;
namespace Shadrix
{
struct ComputeKernelDescription;
struct ComputeConstantBufferDescription;
}  // namespace Shadrix

// Null without compute support and after a failed compile or link.
GfxComputeProgram* CreateComputeProgramGLES(DeviceStateGLES& state, const char* source, size_t length);
void DestroyComputeProgramGLES(DeviceStateGLES& state, GfxComputeProgram*& program);
void ResolveComputeProgramResourcesGLES(DeviceStateGLES& state, GfxComputeProgram* program,
                                        Shadrix::ComputeKernelDescription& kernel,
                                        std::vector<Shadrix::ComputeConstantBufferDescription>& constantBuffers,
                                        std::vector<ValueParameter>& parameters, bool keepExisting);
// Too much data is cut with a warning; too little sets nothing, with an error.
void SetComputeUniformGLES(GfxComputeProgram* program, const ComputeUniformDescription& uniform, size_t bytes,
                           const void* data);
void DispatchComputeProgramGLES(DeviceStateGLES& state, GfxComputeProgram* program, int x, int y, int z);
