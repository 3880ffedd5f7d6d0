// The script mapper's lookups and transfers.
#include "Runtime/Shaders/ScriptMapper.h"

#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Shaders/ShaderRenameTable.h"

namespace
{
// Hidden and never saved: such a shader is found only when nothing else is.
constexpr uint32_t kSkippedHideFlags = 61;
}  // namespace

template <class TransferFunction> void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    // Find reads only the other map, so without the rebuild after a read it would go on answering
    // from the names held before.
    TRANSFER(m_ObjectToName);
    if constexpr (TransferFunction::kIsReading)
        RebuildNameToObject();
}

void NameToObjectMap::Add(const Shader& shader, const std::string& name)
{
    PPtr<Shader> reference;
    reference.SetInstanceID(shader.GetInstanceID());
    // emplace leaves an existing entry alone, which is how the first name wins. The full rebuild
    // makes the cost of an Add grow with the size of the whole map.
    m_ObjectToName.emplace(reference, name);
    RebuildNameToObject();
}

void NameToObjectMap::RebuildNameToObject()
{
    m_NameToObject.clear();
    // Several shaders may share a name, hence the multimap. Entries of equal name keep the order
    // of m_ObjectToName, and the result of Find depends on that order.
    for (const auto& [shader, name] : m_ObjectToName)
        m_NameToObject.emplace(name, shader);
}

Shader* NameToObjectMap::Find(const std::string& name) const
{
    Shader* candidate = nullptr;
    const auto [first, last] = m_NameToObject.equal_range(name);
    for (auto entry = first; entry != last; ++entry)
    {
        Shader* shader = DynamicObjectCast<Shader>(InstanceIDToObject(entry->second.GetInstanceID()));
        if (shader == nullptr)
            continue;
        // The first loaded shader is taken whatever its flags; after that only one whose flags
        // differ from 61 replaces it. With a hidden H, then A, then B under one name the result is
        // B; with A, then H, it stays A. The test is for the exact value, not for single bits.
        if (candidate == nullptr || shader->GetHideFlags() != kSkippedHideFlags)
            candidate = shader;
    }
    return candidate;
}

template <class TransferFunction> void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A writer scanning for unused assets leaves the map out unless the
    // shaders are preloaded; readers always start from the constructor's
    // default and read what the file holds.
    bool transferMap = true;
    if constexpr (!TransferFunction::kIsReading)
        transferMap = (transfer.GetFlags() & kTransferUnusedAssetScan) == 0 || m_PreloadShaders;
    if (transferMap)
        TRANSFER(m_Shaders);
    TRANSFER(m_PreloadShaders);
}

Shader* ScriptMapper::FindShader(const std::string& name) const
{
    // A shader still loaded under the asked name wins over the renamed one. The rename is followed
    // for a single step.
    if (Shader* found = m_Shaders.Find(name))
        return found;
    const char* currentName = ShaderRenameTable::Lookup(name);
    return currentName != nullptr ? m_Shaders.Find(currentName) : nullptr;
}

ScriptMapper* GetScriptMapper() { return static_cast<ScriptMapper*>(GetManagerFromContext(kScriptMapperManagerSlot)); }

Shader* FindShaderThroughScriptMapper(const std::string& name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

IMPLEMENT_OBJECT_TRANSFERS(ScriptMapper)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ScriptMapper);
