// The GLES device's compute operations: each forwards to the compute layer
// with the device's state.
#include "Runtime/GfxDevice/opengles/ComputeBuffersGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeProgramGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

// Exposes compute work as device methods, each a thin pass-through to a free function of the
// compute layer. Most calls hand over m_State, the same state the draw path reads, so buffers
// created here can serve as indirect draw arguments and random-write targets set here are there
// for BindDrawRandomWriteTargets. Programs and constant buffers are held by the caller as pointers
// or handles, while compute buffers are named by an ID. No argument is checked at this level, so
// the handling of bad input lies with the functions called.
GfxComputeProgram* GfxDeviceGLES::CreateComputeProgram(const uint8_t* source, size_t size)
{
    return CreateComputeProgramGLES(m_State, reinterpret_cast<const char*>(source), size);
}

// The pointer is passed on by reference, which lets the compute layer change the caller's copy.
void GfxDeviceGLES::DestroyComputeProgram(GfxComputeProgram*& program) { DestroyComputeProgramGLES(m_State, program); }

void GfxDeviceGLES::ResolveComputeProgramResources(GfxComputeProgram* program, Shadrix::ComputeKernelDescription& kernel,
                                                   std::vector<Shadrix::ComputeConstantBufferDescription>& constantBuffers,
                                                   std::vector<ValueParameter>& parameters, bool keepExisting)
{
    ResolveComputeProgramResourcesGLES(m_State, program, kernel, constantBuffers, parameters, keepExisting);
}

void GfxDeviceGLES::CreateComputeConstantBuffers(int count, const int* sizes, ComputeConstantBufferHandle* buffers)
{
    CreateComputeConstantBuffersGLES(m_State, count, sizes, buffers);
}

void GfxDeviceGLES::DestroyComputeConstantBuffers(int count, ComputeConstantBufferHandle* buffers)
{
    // Unlike creation, destruction takes no device state: the handles are all it is given.
    DestroyComputeConstantBuffersGLES(count, buffers);
}

void GfxDeviceGLES::UpdateComputeConstantBuffers(int count, ComputeConstantBufferHandle* buffers, uint32_t dirtyMask,
                                                 int /*spare*/, const uint8_t* data, const int* sizes,
                                                 const int* offsets, const int* bindings)
{
    // The unnamed int is dropped here, so its value has no effect on the update.
    UpdateComputeConstantBuffersGLES(m_State, count, buffers, dirtyMask, data, sizes, offsets, bindings);
}

void GfxDeviceGLES::SetComputeUniform(GfxComputeProgram* program, const ComputeUniformDescription& uniform,
                                      size_t bytes, const void* data)
{
    // Works on the program alone, with no device state passed along.
    SetComputeUniformGLES(program, uniform, bytes, data);
}

void GfxDeviceGLES::UpdateComputeResources(int textureCount, const ComputeTextureBinding* textures, int bufferCount,
                                           const ComputeBufferBinding* buffers, int randomWriteCount,
                                           const ComputeRandomWriteBinding* randomWrites)
{
    UpdateComputeResourcesGLES(m_State, textureCount, textures, bufferCount, buffers, randomWriteCount, randomWrites);
}

void GfxDeviceGLES::DispatchComputeProgram(GfxComputeProgram* program, int groupsX, int groupsY, int groupsZ)
{
    DispatchComputeProgramGLES(m_State, program, groupsX, groupsY, groupsZ);
}

void GfxDeviceGLES::CreateComputeBuffer(ComputeBufferID buffer, int count, int stride, uint32_t flags)
{
    // The caller supplies the ID and gets nothing back. Later calls name the buffer by that ID, as
    // DrawNullGeometryIndirect does when it looks its arguments up in m_State.
    CreateComputeBufferGLES(m_State, buffer, count, stride, flags);
}

void GfxDeviceGLES::DestroyComputeBuffer(ComputeBufferID buffer) { DestroyComputeBufferGLES(m_State, buffer); }

void GfxDeviceGLES::SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size)
{
    SetComputeBufferDataGLES(m_State, buffer, data, size);
}

void GfxDeviceGLES::GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size)
{
    GetComputeBufferDataGLES(m_State, buffer, destination, size);
}

void GfxDeviceGLES::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, int offset)
{
    CopyComputeBufferCountGLES(m_State, source, destination, offset);
}

void GfxDeviceGLES::SetRandomWriteTargetTexture(int index, TextureID texture)
{
    // The target goes into the device state, not to a particular program, so it concerns draws as
    // well: BeforeDrawCall binds the random-write targets from the same state.
    SetRandomWriteTargetTextureGLES(m_State, index, texture);
}

void GfxDeviceGLES::SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer)
{
    SetRandomWriteTargetBufferGLES(m_State, index, buffer);
}

void GfxDeviceGLES::ClearRandomWriteTargets() { ClearRandomWriteTargetsGLES(m_State); }
