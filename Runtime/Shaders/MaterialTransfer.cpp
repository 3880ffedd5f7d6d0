// The stored form of a material (version 6) and of its saved properties
// (version 2). Property names and tags are stored as their texts, sorted,
// since the run-time IDs differ between runs; reads turn the texts back
// into IDs, the first of two equal names winning.
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
constexpr int16_t kMaterialVersion = 6;
constexpr int16_t kPropertySheetVersion = 2;

// A property name as stored: its text.
struct StoredPropertyName
{
    CoreString name;

    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { TRANSFER(name); }
    bool operator<(const StoredPropertyName& other) const { return std::strcmp(name.c_str(), other.name.c_str()) < 0; }
};

const char* PropertyNameText(int nameID)
{
    FastPropertyName property;
    property.index = nameID;
    return property.GetName();
}

// The map by ID goes through a map by name text, which orders the write
// and holds what a read found. Before a read the text map starts as the
// current contents, so a map the stored data lacks keeps them.
template <class TransferFunction, class Value>
void TransferPropertiesByName(TransferFunction& transfer, std::map<int, Value>& byID, const char* name)
{
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        // References are remapped in place, in ID order.
        transfer.Transfer(byID, name);
        return;
    }
    std::map<StoredPropertyName, Value> byName;
    for (const auto& [nameID, value] : byID)
        byName.emplace(StoredPropertyName{CoreString(PropertyNameText(nameID))}, value);
    transfer.Transfer(byName, name);
    if constexpr (TransferFunction::kIsReading)
    {
        byID.clear();
        for (const auto& [stored, value] : byName)
            byID.emplace(GetPropertyNameIndex(stored.name.c_str()), value);
    }
}
}  // namespace

template <class TransferFunction> void MoxelTexEnv::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Texture);
    TRANSFER(m_Scale);
    TRANSFER(m_Offset);
}

// The first layout held each map as a plain list of (name text, value),
// read only by the converting read.
template <class TransferFunction, class Value>
void TransferFirstLayoutList(TransferFunction& transfer, std::map<int, Value>& byID, const char* name)
{
    // Starting from the current contents, a list the data lacks keeps them.
    std::vector<std::pair<CoreString, Value>> list;
    for (const auto& [nameID, value] : byID)
        list.emplace_back(PropertyNameText(nameID), value);
    transfer.Transfer(list, name);
    byID.clear();
    for (const auto& [text, value] : list)
        byID.emplace(GetPropertyNameIndex(text.c_str()), value);
}

template <class TransferFunction> void MoxelPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kPropertySheetVersion);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsVersionOlderThan(kPropertySheetVersion))
        {
            TransferFirstLayoutList(transfer, m_TexEnvs, "m_TexEnvs");
            TransferFirstLayoutList(transfer, m_Floats, "m_Floats");
            TransferFirstLayoutList(transfer, m_Colors, "m_Colors");
            return;
        }
    }
    TransferPropertiesByName(transfer, m_TexEnvs, "m_TexEnvs");
    TransferPropertiesByName(transfer, m_Floats, "m_Floats");
    TransferPropertiesByName(transfer, m_Colors, "m_Colors");
}

template <class TransferFunction> void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kMaterialVersion);
    if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        // A material never drawn is written complete.
        Shader* shader = m_Properties == nullptr ? GetOwnShaderWithRuntime() : nullptr;
        if (shader != nullptr && shader->GetRuntimeShader()->defaults != nullptr)
            m_SavedProperties.AddShaderDefaults(*shader->GetRuntimeShader()->defaults);
        NoteChange();
    }
    TRANSFER(m_Shader);
    TRANSFER(m_ShaderKeywords);
    TRANSFER(m_LightmapFlags);
    TRANSFER(m_CustomRenderQueue);

    // Tags by text, ordered by the tag name; a read always rebuilds them.
    std::map<CoreString, CoreString> tags;
    if constexpr (!TransferFunction::kIsReading)
        for (const auto& [nameID, valueID] : m_StringTagMap)
            tags.emplace(ShaderTagRegistry::GetName(nameID), ShaderTagRegistry::GetName(valueID));
    TRANSFER_AS(tags, "stringTagMap");
    if constexpr (TransferFunction::kIsReading)
    {
        m_StringTagMap.clear();
        for (const auto& [tagName, tagValue] : tags)
            m_StringTagMap.emplace(ShaderTagRegistry::GetID(tagName.c_str()),
                                   ShaderTagRegistry::GetID(tagValue.c_str()));
    }
    TRANSFER(m_SavedProperties);
    if constexpr (TransferFunction::kIsReading)
        NoteChange();
}

IMPLEMENT_OBJECT_TRANSFERS(Material)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Material);
