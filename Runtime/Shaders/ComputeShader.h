// ComputeShader: pre-compiled compute kernels, one variant per target
// renderer and level. Loading picks the current device's variant, has the
// device create a program per kernel and the variant's constant buffers, and
// builds a binding table per kernel; clean-up gives the device objects back.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/ComputeTypes.h"
#include "Runtime/GfxDevice/ShaderProperties/ComputeKernelDescription.h"
#include "Runtime/Objects/NamedObject.h"

// Property names are held as name IDs and stored as their text.
struct ComputeShaderResource
{
    static const char* GetTypeString() { return "ComputeShaderResource"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t name = -1;
    int32_t generatedName = -1;
    int32_t bindPoint = 0;
    int32_t secondaryBindPoint = 0;
};

struct ComputeShaderBuiltinSampler
{
    static const char* GetTypeString() { return "ComputeShaderBuiltinSampler"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t sampler = 0;
    int32_t bindPoint = 0;
};

struct ComputeShaderParam
{
    static const char* GetTypeString() { return "ComputeShaderParam"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t name = -1;
    int32_t type = 0;
    int32_t offset = 0;
    int32_t arraySize = 0;
    int32_t rowCount = 0;
    int32_t colCount = 0;
};

struct ComputeShaderCB
{
    static const char* GetTypeString() { return "ComputeShaderCB"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t name = -1;
    int32_t byteSize = 0;
    std::vector<ComputeShaderParam> params;
};

struct ComputeShaderKernel
{
    static const char* GetTypeString() { return "ComputeShaderKernel"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t name = -1;
    std::vector<ComputeShaderResource> cbs;
    std::vector<ComputeShaderResource> textures;
    std::vector<ComputeShaderBuiltinSampler> builtinSamplers;
    std::vector<ComputeShaderResource> inBuffers;
    std::vector<ComputeShaderResource> outBuffers;
    std::vector<uint8_t> code;
};

struct ComputeShaderVariant
{
    static const char* GetTypeString() { return "ComputeShaderVariant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t targetRenderer = 0;
    int32_t targetLevel = 0;
    std::vector<ComputeShaderKernel> kernels;
    std::vector<ComputeShaderCB> constantBuffers;
    bool resourcesResolved = false;
};

// The binding tables have room for this many constant buffers, textures,
// built-in samplers, input and output buffers.
constexpr int kMaxComputeBindings = 16;

// A kernel's bindings on the device.
struct ComputeKernelTable
{
    ComputeKernelTable();

    GfxComputeProgram* program = nullptr;
    // By the constant buffer's position in the variant; -1 when not bound.
    int32_t constantBufferBindPoints[kMaxComputeBindings];
    int32_t textureBindPoints[kMaxComputeBindings];
    TextureID textures[kMaxComputeBindings];
    int32_t textureDimensions[kMaxComputeBindings];
    // Bind point in the low 16 bits, sampler code in the high 16 bits.
    uint32_t builtinSamplers[kMaxComputeBindings];
    int32_t inBufferBindPoints[kMaxComputeBindings];
    int32_t inBufferSecondaryBindPoints[kMaxComputeBindings];
    ComputeBufferID inBuffers[kMaxComputeBindings];
    int32_t outBufferBindPoints[kMaxComputeBindings];
    int32_t outBufferSecondaryBindPoints[kMaxComputeBindings];
    ComputeBufferID outBuffers[kMaxComputeBindings];
    ComputeBufferID outBufferSecondHandles[kMaxComputeBindings];
    int32_t outBufferKinds[kMaxComputeBindings];
    // What the device resolved of the kernel's resources.
    Shadrix::ComputeKernelDescription resources;
};

class ComputeShader : public NamedObject
{
    DECLARE_OBJECT_CLASS(ComputeShader, NamedObject, 72, false)
public:
    // The renderer code that asks for the current device's variant.
    static constexpr int kCurrentDeviceRenderer = 19;

    ComputeShader(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~ComputeShader() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;

    // The variant for a renderer and level; kCurrentDeviceRenderer asks
    // loosely for the current device, where a lower level of the same kind
    // serves. An empty variant is appended when none matches.
    ComputeShaderVariant& GetVariant(int renderer, int level);
    void CreateRuntimeData();
    // Gives back exactly the device objects the runtime data was created with.
    void DestroyRuntimeData();
    void FreeKernelTables();

    // Gives every loaded asset's device objects back, and creates them
    // again, around a graphics reset.
    static void ReleaseAllRuntimeData();
    static void RestoreAllRuntimeData();

    const std::vector<ComputeKernelTable>& GetKernelTables() const { return m_Kernels; }
    const std::vector<uint8_t>& GetConstantData() const { return m_ConstantData; }
    int GetConstantBufferCount() const { return m_ConstantBufferCount; }
    int GetConstantBufferOffset(int index) const { return m_ConstantBufferOffsets[index]; }
    ComputeConstantBufferHandle GetConstantBufferHandle(int index) const { return m_ConstantBufferHandles[index]; }

    std::vector<ComputeShaderVariant> m_Variants;

private:
    void BuildKernelTable(const ComputeShaderVariant& variant, const ComputeShaderKernel& kernel,
                          ComputeKernelTable& table);
    void CreateConstantBuffers(const ComputeShaderVariant& variant);

    std::vector<ComputeKernelTable> m_Kernels;
    std::vector<uint8_t> m_ConstantData;
    int m_ConstantBufferCount = 0;
    int m_ConstantBufferOffsets[kMaxComputeBindings] = {};
    int m_ConstantBufferSizes[kMaxComputeBindings] = {};
    ComputeConstantBufferHandle m_ConstantBufferHandles[kMaxComputeBindings] = {};
    bool m_Listed = false;
};
