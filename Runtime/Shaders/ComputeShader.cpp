/*
 * Loads compute shader assets and keeps the device objects and binding tables made from them. The
 * transfers fill the stored variants; after loading, CreateRuntimeData picks the variant for the
 * current device, builds one table per kernel and then creates the constant buffers.
 * DestroyRuntimeData gives the device objects back and must run before FreeKernelTables, which
 * drops the tables holding the programs. Shaders that have had runtime data are kept in a shared
 * list, through which the graphics reset hooks release and rebuild them all.
 */
#include "Runtime/Shaders/ComputeShader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Support/CoreString.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// A property name as stored: its text.
struct StoredName
{
    CoreString name;

    // The type name recorded in type trees, so it is part of the stored layout and does not follow
    // the name of the struct.
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { TRANSFER(name); }
};

// Memory holds a property name as an index, the file as text. Writing looks the text up first, and
// reading turns the text back into an index afterwards. Generating a type tree counts as writing,
// so it leaves nameID unchanged.
template <class TransferFunction>
void TransferPropertyName(TransferFunction& transfer, int32_t& nameID, const char* field)
{
    StoredName stored;
    if constexpr (!TransferFunction::kIsReading)
    {
        FastPropertyName property;
        property.index = nameID;
        stored.name = property.GetName();
    }
    transfer.Transfer(stored, field);
    if constexpr (TransferFunction::kIsReading)
        nameID = GetPropertyNameIndex(stored.name.c_str());
}

bool IsOpenGLFamily(int renderer)
{
    return renderer == kGfxRendererOpenGLES2 || renderer == kGfxRendererOpenGLES3 || renderer == kGfxRendererOpenGLCore;
}

bool IsGLESLevel(int level) { return level >= 1 && level <= 5; }

// The assets whose runtime data a graphics reset gives back and rebuilds.
std::vector<ComputeShader*>& LoadedComputeShaders()
{
    // The pointers do not own the shaders; the destructor takes each one out again.
    static std::vector<ComputeShader*> s_Loaded;
    return s_Loaded;
}

// True when the list fits the tables; otherwise logs which list of which
// kernel is cut.
bool FitsTable(size_t count, const ComputeShader& shader, int32_t kernelName, const char* list)
{
    if (count <= static_cast<size_t>(kMaxComputeBindings))
        return true;
    FastPropertyName kernel;
    kernel.index = kernelName;
    const std::string message = std::string("Compute shader '") + shader.GetName() + "': kernel '" + kernel.GetName() +
                                "' has " + std::to_string(count) + " " + list + "; only the first " +
                                std::to_string(kMaxComputeBindings) + " are bound";
    LogError(message.c_str(), 0, shader.GetInstanceID());
    return false;
}
}  // namespace

template <class TransferFunction> void ComputeShaderResource::Transfer(TransferFunction& transfer)
{
    TransferPropertyName(transfer, name, "name");
    TransferPropertyName(transfer, generatedName, "generatedName");
    TRANSFER(bindPoint);
    TRANSFER(secondaryBindPoint);
}

template <class TransferFunction> void ComputeShaderBuiltinSampler::Transfer(TransferFunction& transfer)
{
    TRANSFER(sampler);
    TRANSFER(bindPoint);
}

template <class TransferFunction> void ComputeShaderParam::Transfer(TransferFunction& transfer)
{
    TransferPropertyName(transfer, name, "name");
    TRANSFER(type);
    TRANSFER(offset);
    TRANSFER(arraySize);
    TRANSFER(rowCount);
    TRANSFER(colCount);
}

template <class TransferFunction> void ComputeShaderCB::Transfer(TransferFunction& transfer)
{
    TransferPropertyName(transfer, name, "name");
    TRANSFER(byteSize);
    TRANSFER(params);
}

template <class TransferFunction> void ComputeShaderKernel::Transfer(TransferFunction& transfer)
{
    TransferPropertyName(transfer, name, "name");
    TRANSFER(cbs);
    TRANSFER(textures);
    TRANSFER(builtinSamplers);
    TRANSFER(inBuffers);
    TRANSFER(outBuffers);
    // The code can end at any byte, so the Align after it brings the next kernel's fields back to
    // a multiple of 4.
    transfer.Transfer(code, "code", kMetaHidden);
    transfer.Align();
}

template <class TransferFunction> void ComputeShaderVariant::Transfer(TransferFunction& transfer)
{
    TRANSFER(targetRenderer);
    TRANSFER(targetLevel);
    TRANSFER(kernels);
    TRANSFER(constantBuffers);
    TRANSFER(resourcesResolved);
    transfer.Align();
}

template <class TransferFunction> void ComputeShader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only the variants are stored here; the tables and constant buffers are rebuilt from them
    // after loading.
    transfer.Transfer(m_Variants, "variants");
}

IMPLEMENT_OBJECT_TRANSFERS(ComputeShader)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ComputeShader);

ComputeKernelTable::ComputeKernelTable()
{
    // A bind point of -1 marks an unused slot, because 0 can be a real bind point. Handles start
    // at 0.
    std::fill(std::begin(constantBufferBindPoints), std::end(constantBufferBindPoints), -1);
    std::fill(std::begin(textureBindPoints), std::end(textureBindPoints), -1);
    std::fill(std::begin(textures), std::end(textures), 0);
    std::fill(std::begin(textureDimensions), std::end(textureDimensions), 0);
    std::fill(std::begin(builtinSamplers), std::end(builtinSamplers), 0u);
    std::fill(std::begin(inBufferBindPoints), std::end(inBufferBindPoints), -1);
    std::fill(std::begin(inBufferSecondaryBindPoints), std::end(inBufferSecondaryBindPoints), -1);
    std::fill(std::begin(inBuffers), std::end(inBuffers), 0);
    std::fill(std::begin(outBufferBindPoints), std::end(outBufferBindPoints), -1);
    std::fill(std::begin(outBufferSecondaryBindPoints), std::end(outBufferSecondaryBindPoints), -1);
    std::fill(std::begin(outBuffers), std::end(outBuffers), 0);
    std::fill(std::begin(outBufferSecondHandles), std::end(outBufferSecondHandles), 0);
    std::fill(std::begin(outBufferKinds), std::end(outBufferKinds), 0);
}

ComputeShader::~ComputeShader()
{
    // Makes no device calls: the device objects must already have gone in CleanupBeforeDestroy.
    // Leaving the list is essential, since the reset hooks would otherwise call into a destroyed
    // shader. For a shader never listed the erase does nothing.
    FreeKernelTables();
    auto& loaded = LoadedComputeShaders();
    loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
}

void ComputeShader::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    CreateRuntimeData();
}

void ComputeShader::CleanupBeforeDestroy()
{
    // Runs before the base class cleans up, the reverse of the order in AwakeFromLoad.
    DestroyRuntimeData();
    Super::CleanupBeforeDestroy();
}

// Finds the variant for a renderer and level, or appends an empty one, so the result is always a
// valid reference. An append can move the list and invalidate references returned earlier. Asking
// for the current device also accepts a lower OpenGL level; a named renderer needs an exact match.
ComputeShaderVariant& ComputeShader::GetVariant(int renderer, int level)
{
    const bool loose = renderer == kCurrentDeviceRenderer;
    if (loose)
    {
        renderer = GetGfxDevice().GetRenderer();
        if (IsOpenGLFamily(renderer))
            level = GetDeviceCaps().gles.apiLevel;
    }
    ComputeShaderVariant* found = nullptr;
    if (!IsOpenGLFamily(renderer))
    {
        // Outside the OpenGL family the level plays no part, and the first variant of the renderer
        // wins.
        for (ComputeShaderVariant& variant : m_Variants)
            if (variant.targetRenderer == renderer)
                return variant;
    }
    else
    {
        for (ComputeShaderVariant& variant : m_Variants)
            if (variant.targetRenderer == renderer && variant.targetLevel == level)
                return variant;
        if (loose)
        {
            for (ComputeShaderVariant& variant : m_Variants)
            {
                // Takes the highest level below the device's, without crossing between the levels
                // 1 to 5 and the others. On a device of level 4 with variants for 1, 3 and 5, the
                // variant for 3 is used.
                if (variant.targetRenderer != renderer || IsGLESLevel(variant.targetLevel) != IsGLESLevel(level) ||
                    variant.targetLevel >= level)
                    continue;
                if (found == nullptr || variant.targetLevel > found->targetLevel)
                    found = &variant;
            }
        }
    }
    if (found != nullptr)
        return *found;
    ComputeShaderVariant& appended = m_Variants.emplace_back();
    appended.targetRenderer = renderer;
    appended.targetLevel = level;
    return appended;
}

void ComputeShader::CreateRuntimeData()
{
    // The order matters: the tables hold the program pointers that the device needs to destroy the
    // programs. Starting from nothing also lets this run again after a second awake or a graphics
    // reset.
    DestroyRuntimeData();
    FreeKernelTables();
    // Without a device (tools reading the asset) there is nothing to create.
    if (!IsGfxDevice())
        return;
    if (!m_Listed)
    {
        // The static registers the hooks once per process, when the first shader is listed.
        // m_Listed keeps a shader from entering the list twice.
        static const bool s_HooksRegistered = RegisterGfxDeviceReleaseHook(&ComputeShader::ReleaseAllRuntimeData) &&
                                              RegisterGfxDeviceRestoreHook(&ComputeShader::RestoreAllRuntimeData);
        (void)s_HooksRegistered;
        LoadedComputeShaders().push_back(this);
        m_Listed = true;
    }
    // Copied: asking for the variant may append to the list.
    const ComputeShaderVariant variant = GetVariant(kCurrentDeviceRenderer, 0);
    m_Kernels.resize(variant.kernels.size());
    for (size_t k = 0; k < variant.kernels.size(); ++k)
        BuildKernelTable(variant, variant.kernels[k], m_Kernels[k]);
    CreateConstantBuffers(variant);
}

void ComputeShader::BuildKernelTable(const ComputeShaderVariant& variant, const ComputeShaderKernel& kernel,
                                     ComputeKernelTable& table)
{
    GfxDevice& device = GetGfxDevice();
    // The program must exist before its resources can be resolved. Of the results, table.resources
    // is kept, while the constant buffer and uniform lists are dropped on return.
    table.program = device.CreateComputeProgram(kernel.code.data(), kernel.code.size());
    std::vector<Shadrix::ComputeConstantBufferDescription> constantBuffers;
    std::vector<ValueParameter> uniforms;
    device.ResolveComputeProgramResources(table.program, table.resources, constantBuffers, uniforms,
                                          variant.resourcesResolved);

    for (const ComputeShaderResource& entry : kernel.cbs)
    {
        // The slot is the buffer's index in the variant, not in the kernel's list. If the variant
        // has buffers A and B and the kernel uses B alone at bind point 0, slot 1 gets 0 and slot
        // 0 stays -1. A name that matches no buffer is passed over.
        for (size_t j = 0; j < variant.constantBuffers.size(); ++j)
        {
            if (variant.constantBuffers[j].name != entry.name)
                continue;
            // Buffers past the table's room are not bound.
            if (j < static_cast<size_t>(kMaxComputeBindings))
                table.constantBufferBindPoints[j] = entry.bindPoint;
            break;
        }
    }
    // A list that is too long is cut to the table's size after the error is logged, so the loop
    // stays within the fixed arrays. The other lists below are treated alike.
    const size_t textureCount = FitsTable(kernel.textures.size(), *this, kernel.name, "textures")
                                    ? kernel.textures.size()
                                    : kMaxComputeBindings;
    for (size_t i = 0; i < textureCount; ++i)
    {
        table.textureBindPoints[i] = kernel.textures[i].bindPoint;
        table.textures[i] = 0;
        table.textureDimensions[i] = 2;
    }
    const size_t samplerCount = FitsTable(kernel.builtinSamplers.size(), *this, kernel.name, "built-in samplers")
                                    ? kernel.builtinSamplers.size()
                                    : kMaxComputeBindings;
    // Packs two numbers into one word, the bind point in the low 16 bits and the sampler above
    // them: bind point 3 with sampler 2 gives 0x00020003.
    for (size_t i = 0; i < samplerCount; ++i)
        table.builtinSamplers[i] = static_cast<uint32_t>(kernel.builtinSamplers[i].bindPoint) |
                                   (static_cast<uint32_t>(kernel.builtinSamplers[i].sampler) << 16);
    const size_t inCount = FitsTable(kernel.inBuffers.size(), *this, kernel.name, "input buffers")
                               ? kernel.inBuffers.size()
                               : kMaxComputeBindings;
    for (size_t i = 0; i < inCount; ++i)
    {
        table.inBufferBindPoints[i] = kernel.inBuffers[i].bindPoint;
        table.inBufferSecondaryBindPoints[i] = kernel.inBuffers[i].secondaryBindPoint;
        table.inBuffers[i] = 0;
    }
    const size_t outCount = FitsTable(kernel.outBuffers.size(), *this, kernel.name, "output buffers")
                                ? kernel.outBuffers.size()
                                : kMaxComputeBindings;
    for (size_t i = 0; i < outCount; ++i)
    {
        table.outBufferBindPoints[i] = kernel.outBuffers[i].bindPoint;
        table.outBufferSecondaryBindPoints[i] = kernel.outBuffers[i].secondaryBindPoint;
        table.outBuffers[i] = 0;
        table.outBufferSecondHandles[i] = 0;
        table.outBufferKinds[i] = 2;
    }
}

void ComputeShader::CreateConstantBuffers(const ComputeShaderVariant& variant)
{
    size_t count = variant.constantBuffers.size();
    if (count > static_cast<size_t>(kMaxComputeBindings))
    {
        const std::string message = std::string("Compute shader '") + GetName() + "' has " + std::to_string(count) +
                                    " constant buffers; only the first " + std::to_string(kMaxComputeBindings) +
                                    " are made";
        LogError(message.c_str(), 0, GetInstanceID());
        count = kMaxComputeBindings;
    }
    // Summed in 64 bits, so the limit can be tested before the total is narrowed to int.
    int64_t total = 0;
    for (size_t j = 0; j < count; ++j)
    {
        const int32_t size = variant.constantBuffers[j].byteSize;
        if (size < 0 || total + size > std::numeric_limits<int32_t>::max())
        {
            const std::string message = std::string("Compute shader '") + GetName() +
                                        "': constant buffer sizes are negative or too large; no constant buffers";
            LogError(message.c_str(), 0, GetInstanceID());
            // Leaves the shader without constant buffers: the count is still 0 and the data still
            // empty from the start of CreateRuntimeData, whatever sizes were entered before the
            // bad one.
            return;
        }
        m_ConstantBufferSizes[j] = size;
        // The buffers lie one after another in m_ConstantData: sizes 64 and 32 give offsets 0 and
        // 64 and 96 bytes in all.
        m_ConstantBufferOffsets[j] = static_cast<int>(total);
        total += size;
    }
    m_ConstantData.assign(static_cast<size_t>(total), 0);
    // Set once all sizes have passed, because DestroyRuntimeData relies on this count to decide
    // whether there are buffers to give back.
    m_ConstantBufferCount = static_cast<int>(count);
    if (count > 0)
        GetGfxDevice().CreateComputeConstantBuffers(m_ConstantBufferCount, m_ConstantBufferSizes,
                                                    m_ConstantBufferHandles);
}

// Gives back the device objects but keeps the tables and the constant data. A second call finds
// null programs and a count of 0, so nothing is destroyed twice.
void ComputeShader::DestroyRuntimeData()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    for (ComputeKernelTable& table : m_Kernels)
    {
        if (table.program != nullptr)
            device.DestroyComputeProgram(table.program);
        table.program = nullptr;
        table.resources = Shadrix::ComputeKernelDescription();
    }
    if (m_ConstantBufferCount > 0)
        device.DestroyComputeConstantBuffers(m_ConstantBufferCount, m_ConstantBufferHandles);
    std::fill(std::begin(m_ConstantBufferHandles), std::end(m_ConstantBufferHandles), nullptr);
    m_ConstantBufferCount = 0;
}

// Frees memory without touching the device. Clearing alone would keep the capacity, hence the
// shrinking.
void ComputeShader::FreeKernelTables()
{
    m_Kernels.clear();
    m_Kernels.shrink_to_fit();
    m_ConstantData.clear();
    m_ConstantData.shrink_to_fit();
}

void ComputeShader::ReleaseAllRuntimeData()
{
    for (ComputeShader* shader : LoadedComputeShaders())
        shader->DestroyRuntimeData();
}

void ComputeShader::RestoreAllRuntimeData()
{
    // Does not change the list while walking it, as the shaders in it are already marked as
    // listed. Each one is rebuilt from its variants, so its constant data starts again at zero.
    for (ComputeShader* shader : LoadedComputeShaders())
        shader->CreateRuntimeData();
}
