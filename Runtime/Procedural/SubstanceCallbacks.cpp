// The side of SubstanceSystem that faces the kit: the render context and
// its callbacks, the memory budgets of kit handles, and the texture-input
// images to free once a packing run has been generated.
#include <cstdio>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Procedural/SubstanceSystem.h"

namespace
{
constexpr uint64_t kMiB = 1048576;
constexpr uint8_t kCoreUsed = 9;
constexpr uint8_t kCoreUnused = 1;
constexpr size_t kCoreUsageOffset = 4;
constexpr int kCoreCount = 32;
constexpr int kGenerationLevelLimit = 3;

int InstanceIDOf(const ProceduralMaterial* material) { return material != nullptr ? material->GetInstanceID() : 0; }
}  // namespace

uint64_t GetSubstanceMemoryBudget(int level)
{
    switch (level)
    {
    case 0:
        return 64 * kMiB;
    case 1:
        return 128 * kMiB;
    case 2:
        return 256 * kMiB;
    case 3:
        return 0;
    default:
        return 1;
    }
}

void SubstanceSystem::CreateRenderContext()
{
    SubstanceCreateRenderContext(&m_RenderContext, this, kSubstanceContextVersion, 0);
    SubstanceSetContextCallback(m_RenderContext, kSubstanceCallbackMalloc, SubstanceCallback(&OnMalloc));
    SubstanceSetContextCallback(m_RenderContext, kSubstanceCallbackFree, SubstanceCallback(&OnFree));
    SubstanceSetContextCallback(m_RenderContext, kSubstanceCallbackTextureInputNeeded,
                                SubstanceCallback(&OnTextureInputNeeded));
    SubstanceSetContextCallback(m_RenderContext, kSubstanceCallbackTextureInputDone,
                                SubstanceCallback(&OnTextureInputDone));
    SubstanceSetContextCallback(m_RenderContext, kSubstanceCallbackBudgetExceeded,
                                SubstanceCallback(&OnBudgetExceeded));
    SubstanceSetContextCallback(m_RenderContext, kSubstanceCallbackOutputReady, SubstanceCallback(&OnOutputReady));
}

void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    void* pointer = LabelAlloc(size, alignment, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory);
    if (pointer == nullptr)
        LogError("Could not allocate memory in OnMalloc (SubstanceSystem)");
    return pointer;
}

void SubstanceSystem::OnFree(void* pointer)
{
    if (pointer != nullptr)
        LabelFree(pointer, kMemSubstance);
}

void SubstanceSystem::OnTextureInputNeeded(SubstanceHandle*, size_t, uint32_t inputIndex, void*,
                                           const uint8_t* descriptor)
{
    if (ProceduralMaterial* material = GetSubstanceSystem()->GetProcessingMaterial())
        material->ApplyTextureInput(inputIndex, descriptor);
}

void SubstanceSystem::OnTextureInputDone(SubstanceHandle*, size_t, uint32_t) {}

void SubstanceSystem::OnBudgetExceeded(SubstanceHandle*, size_t)
{
    SubstanceSystem* system = GetSubstanceSystem();
    system->RaiseMemoryBudget(system->GetProcessingMaterial());
}

void SubstanceSystem::RaiseMemoryBudget(ProceduralMaterial* processed)
{
    if (processed == nullptr || processed->GetBudgetLevel() == kGenerationLevelLimit)
        return;
    SetMemoryBudget(processed, true, true);
}

void SubstanceSystem::OnOutputReady(SubstanceHandle* handle, uint32_t outputIndex, size_t)
{
    SubstanceSystem* system = GetSubstanceSystem();
    SubstanceOutputDesc description;
    if (SubstanceGetOutputDescription(handle, outputIndex, &description) != 0)
        return;
    const auto found = system->m_OutputTextures.find(description.uid);
    if (found == system->m_OutputTextures.end())
        return;
    ProceduralTexture* texture = found->second;
    if (texture->GetLinkedUID() != description.uid)
    {
        char message[96];
        std::snprintf(message, sizeof(message), "Received Substance output %08x with no associated texture",
                      description.uid);
        LogWarning(message);
        return;
    }
    SubstanceUpdate* update = system->m_ProcessingUpdate;
    if (update == nullptr)
        return;
    ProceduralMaterial* material = update->material;
    RetrieveOutputInto(update->outputs, texture, material->GetSubstanceHandle(), description.uid,
                       InstanceIDOf(material));
}

bool SubstanceSystem::RetrieveOutputInto(SubstanceOutputs& outputs, ProceduralTexture* texture, SubstanceHandle* handle,
                                         uint32_t uid, int instanceID)
{
    SubstanceOutputData retrieved;
    if (SubstanceRetrieveOutput(handle, 2, uid, 1, &retrieved) != 0)
    {
        LogError("Failed to retrieve substance texture data", 0, instanceID);
        return false;
    }
    SubstanceOutputData& slot = outputs[texture];
    OnFree(slot.pixels);
    slot = retrieved;
    return true;
}

void SubstanceSystem::SetMemoryBudget(ProceduralMaterial* material, bool generating, bool raise)
{
    SubstanceHandle* handle = material->GetSubstanceHandle();
    if (handle == nullptr)
        return;
    uint8_t settings[kSubstanceSettingsBytes] = {};
    settings[kCoreUsageOffset] = kCoreUsed;
    std::memset(settings + kCoreUsageOffset + 1, kCoreUnused, kCoreCount - 1);
    if (raise)
        material->SetBudgetLevel(material->GetBudgetLevel() + 1);
    uint64_t budget = 0;
    if (generating)
    {
        const int level = material->GetBudgetLevel();
        budget = level >= 0 && level <= kGenerationLevelLimit ? GetSubstanceMemoryBudget(level)
                                                              : GetSubstanceMemoryBudget(0);
    }
    else
    {
        budget = GetSubstanceMemoryBudget(material->GetIdleBudgetLevel());
    }
    std::memcpy(settings + kSubstanceSettingsBudgetOffset, &budget, sizeof(budget));
    if (SubstanceSetMemoryBudget(handle, 0, settings, nullptr, 0) != 0)
        LogError("Failed to set substance memory budget", 0, InstanceIDOf(material));
    if (raise)
        return;
    if (SubstanceStartComputation(handle, 0) != 0)
        LogError("Failed to update substance memory budget", 0, InstanceIDOf(material));
}

void SubstanceSystem::UpdateMemoryBudget(ProceduralMaterial* processing)
{
    Mutex::AutoLock budget(m_BudgetLock);
    if (m_BudgetMaterial != nullptr && m_BudgetMaterial->GetSubstanceHandle() != processing->GetSubstanceHandle())
        SetMemoryBudget(m_BudgetMaterial, false, false);
    m_BudgetMaterial = processing;
    SetMemoryBudget(processing, true, false);
}

void SubstanceSystem::RegisterTextureInputUser(SubstanceHandle* handle, ProceduralMaterial* material)
{
    m_TextureInputUsers[handle].insert(material->GetInstanceID());
}

void SubstanceSystem::ReleaseTextureInputs(SubstanceHandle* handle)
{
    const auto found = m_TextureInputUsers.find(handle);
    if (found == m_TextureInputUsers.end())
        return;
    for (int32_t instanceID : found->second)
    {
        LockObjectCreation();
        ProceduralMaterial* material = DynamicObjectCast<ProceduralMaterial>(Object::IDToPointer(instanceID));
        UnlockObjectCreation();
        if (material != nullptr)
            material->FreeTextureInputImages();
    }
    found->second.clear();
}

bool SubstanceSystem::SetProcessingOutputs(const SubstanceOutputs& outputs)
{
    if (m_ProcessingUpdate == nullptr)
        return false;
    if (&m_ProcessingUpdate->outputs != &outputs)
        m_ProcessingUpdate->outputs = outputs;
    return true;
}
