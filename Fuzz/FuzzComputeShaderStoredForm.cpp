// Fuzz target: a compute shader asset's stored form read from a serialized
// file by the plain and byte-swapped readers, and through its stored type
// tree when the tree read differs from the class's; then loaded on a device
// that creates no programs (the variant chosen, the binding tables and the
// constant-buffer block built), given back and built again as around a
// graphics reset. The seeds are files the tools' writer makes of an asset
// in both byte orders; the first byte picks the seed, the rest is laid over
// it. Whatever was read, the tables and the block stay within their room.
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
constexpr int kComputeShaderFileVersion = 15;
constexpr char kKernelCode[] = "#version 310 es\nlayout(local_size_x = 1) in;\nvoid main() {}\n";

std::vector<DynamicArray<uint8_t>>* g_ComputeShaderSeeds = nullptr;

ComputeShaderResource Resource(const char* name, int bindPoint)
{
    ComputeShaderResource resource;
    resource.name = GetPropertyNameIndex(name);
    resource.bindPoint = bindPoint;
    return resource;
}

// A variant with one kernel that uses each kind of binding once and two
// constant buffers.
ComputeShaderVariant MakeVariant(int renderer, int level)
{
    ComputeShaderVariant variant;
    variant.targetRenderer = renderer;
    variant.targetLevel = level;
    ComputeShaderKernel& kernel = variant.kernels.emplace_back();
    kernel.name = GetPropertyNameIndex("CSMain");
    kernel.cbs = {Resource("Globals", 0), Resource("PerDispatch", 1)};
    kernel.textures = {Resource("_Source", 0)};
    kernel.builtinSamplers = {{3, 1}};
    kernel.inBuffers = {Resource("_Input", 2)};
    kernel.outBuffers = {Resource("_Output", 3)};
    kernel.code.assign(kKernelCode, kKernelCode + sizeof(kKernelCode) - 1);
    for (const char* name : {"Globals", "PerDispatch"})
    {
        ComputeShaderCB& buffer = variant.constantBuffers.emplace_back();
        buffer.name = GetPropertyNameIndex(name);
        buffer.byteSize = 64;
        ComputeShaderParam& param = buffer.params.emplace_back();
        param.name = GetPropertyNameIndex("_Scale");
        param.offset = 16;
        param.rowCount = 1;
        param.colCount = 4;
    }
    return variant;
}

void CheckComputeShaderLoaded(const ComputeShader& shader)
{
    FuzzCheck(shader.GetConstantBufferCount() >= 0 && shader.GetConstantBufferCount() <= kMaxComputeBindings);
    const size_t blockSize = shader.GetConstantData().size();
    for (int j = 0; j < shader.GetConstantBufferCount(); ++j)
        FuzzCheck(static_cast<size_t>(shader.GetConstantBufferOffset(j)) <= blockSize);
    for (const ComputeKernelTable& table : shader.GetKernelTables())
        FuzzCheck(table.program == nullptr);
}

void CheckShader(ComputeShader& shader)
{
    shader.AwakeFromLoad(0);
    CheckComputeShaderLoaded(shader);
    ComputeShader::ReleaseAllRuntimeData();
    FuzzCheck(shader.GetConstantBufferCount() == 0);
    ComputeShader::RestoreAllRuntimeData();
    CheckComputeShaderLoaded(shader);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<ComputeShader>();
    StartObjectModel();
    CreateNullGfxDevice();
    g_ComputeShaderSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (bool bigEndian : {false, true})
    {
        auto* shader = ProduceObject<ComputeShader>();
        shader->m_Variants.push_back(MakeVariant(kGfxRendererNull, 0));
        shader->m_Variants.push_back(MakeVariant(kGfxRendererOpenGLES3, 3));
        SerializedFileWriter writer(kComputeShaderFileVersion, bigEndian);
        writer.AddObject(*shader, static_cast<uint16_t>(ComputeShader::kClassID));
        g_ComputeShaderSeeds->emplace_back();
        writer.Write(g_ComputeShaderSeeds->back());
        DestroySingleObject(shader);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const DynamicArray<uint8_t> bytes = PickSeed(*g_ComputeShaderSeeds, input);
    auto* shader = ProduceObject<ComputeShader>();
    ReadStoredFileInto(bytes, *shader, [shader] { CheckShader(*shader); });
    DestroySingleObject(shader);
}
