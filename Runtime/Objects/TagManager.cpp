// Tags, layers and sorting layers: registration, look-ups, defaults and the
// stored forms (version 2 with a layer list, version 1 with one field per layer).
#include "Runtime/Objects/TagManager.h"

#include <type_traits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"

namespace
{
// Keeps names and numbers in paired look-ups that RegisterTag and RegisterLayer fill on a
// first-come basis. Loading therefore resets to the built-in entries first, then registers the
// stored user tags and layers on top, and last repairs the sorting layers. Sorting values are
// positions relative to the default sorting layer, so its cached index has to follow each change
// to that list.
constexpr int kTagManagerSlot = 2;

struct BuiltinName
{
    int number;
    const char* name;
};
// Registered in this order.
constexpr BuiltinName kBuiltinTags[] = {{0, "Untagged"}, {1, "Respawn"},        {2, "Finish"},
                                        {3, "EditorOnly"}, {5, "MainCamera"}, {7, "GameController"},
                                        {6, "Player"}};
// Layers 3, 6 and 7 have no built-in name and stay empty after a reset.
constexpr BuiltinName kBuiltinLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};

void LogDuplicate(const char* prefix, const char* name, int instanceID)
{
    const std::string text = std::string(prefix) + name + " already registered";
    LogMessage(text.c_str(), 0, "", 0, kLogModeLog, instanceID);
}
}  // namespace

TagManager::TagManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    ResetToDefaults();
}

TagManager* GetTagManager() { return DynamicObjectCast<TagManager>(GetManagerFromContext(kTagManagerSlot)); }

int TagManager::StringToTag(const char* name) const
{
    // The name must not be null, since a string is built from it.
    const auto found = m_TagIDs.find(TagManagerString(name));
    return found != m_TagIDs.end() ? found->second : -1;
}

const char* TagManager::TagToString(int tag) const
{
    const auto found = m_TagNames.find(tag);
    return found != m_TagNames.end() ? found->second.c_str() : "";
}

int TagManager::StringToLayer(const char* name) const
{
    const auto found = m_LayerIDs.find(TagManagerString(name));
    return found != m_LayerIDs.end() ? found->second : -1;
}

const char* TagManager::LayerToString(int layer) const
{
    if (layer < 0 || layer >= kLayerCount)
    {
        LogError("Layer index out of bounds", 0, GetInstanceID());
        return "";
    }
    return m_LayerNames[layer].c_str();
}

int TagManager::GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        // The value is the distance from the default layer: with IDs 7, 0, 9 in that order the
        // default index is 1, so ID 7 gives -1 and ID 9 gives 1. An unknown ID gives 0, the same
        // as the default layer.
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return static_cast<int>(i) - m_DefaultSortingLayerIndex;
    }
    return 0;
}

// The two maps are filled independently, so a clash in one does not stop the other. After
// RegisterTag(20000, "Player"), StringToTag("Player") is still 6, while TagToString(20000) returns
// "Player".
void TagManager::RegisterTag(int tag, const char* name)
{
    const TagManagerString text(name);
    if (!m_TagIDs.emplace(text, tag).second && !text.empty())
        LogDuplicate("Default GameObject Tag: ", name, GetInstanceID());
    if (!m_TagNames.emplace(tag, text).second)
        LogDuplicate("Default GameObject Tag for name: ", name, GetInstanceID());
}

void TagManager::RegisterLayer(int layer, const char* name)
{
    if (layer < 0 || layer >= kLayerCount)
    {
        LogError("Layer index out of bounds", 0, GetInstanceID());
        return;
    }
    const TagManagerString text(name);
    // Unnamed layers all share the empty name, so that clash is not worth a log. As with tags, a
    // name already taken keeps its first number but still labels the new index.
    if (!m_LayerIDs.emplace(text, layer).second && !text.empty())
        LogDuplicate("Default GameObject BitMask: ", name, GetInstanceID());
    if (!m_LayerNames[layer].empty())
        LogDuplicate("Default GameObject BitMask for name: ", name, GetInstanceID());
    else
        m_LayerNames[layer] = text;
}

// Everything is cleared before the built-in entries go in, because registration never replaces an
// existing entry.
void TagManager::ResetToDefaults()
{
    m_TagIDs.clear();
    m_TagNames.clear();
    m_LayerIDs.clear();
    for (TagManagerString& name : m_LayerNames)
        name.clear();
    m_SortingLayers.clear();
    m_SortingLayers.push_back(SortingLayerEntry{TagManagerString("Default"), 0});
    m_DefaultSortingLayerIndex = 0;
    for (const BuiltinName& tag : kBuiltinTags)
        RegisterTag(tag.number, tag.name);
    for (const BuiltinName& layer : kBuiltinLayers)
        RegisterLayer(layer.number, layer.name);
}

void TagManager::EnsureDefaultSortingLayer()
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.uniqueID == 0)
            return;
    }
    // Inserting at the front shifts every other entry by one, so the cached default index must be
    // recomputed afterwards.
    m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry{TagManagerString("Default"), 0});
}

// Without an entry of ID 0 the old index would stay, which is why Transfer calls
// EnsureDefaultSortingLayer first.
void TagManager::UpdateDefaultSortingLayerIndex()
{
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == 0)
        {
            m_DefaultSortingLayerIndex = static_cast<int32_t>(i);
            return;
        }
    }
}

template <class TransferFunction>
void TagManager::ReadTags(TransferFunction& transfer)
{
    std::vector<TagManagerString, stl_allocator<TagManagerString, kMemTempAllocId>> tags;
    transfer.Transfer(tags, "tags", kMetaScriptVisible);
    int next = kFirstUserTag;
    for (const TagManagerString& tag : tags)
    {
        // Stored tags carry no numbers; they are counted up from 20000, and an empty entry uses
        // none. The list "A", "", "B" gives A 20000 and B 20001.
        if (!tag.empty())
            RegisterTag(next++, tag.c_str());
    }
}

// Only the user layers (8 to 31) are taken from stored data; a shorter
// stored list names the layers it has.
template <class TransferFunction>
void TagManager::TransferLayers(TransferFunction& transfer)
{
    // Only the converting reader can meet data in an older layout, so the other transfers are
    // compiled without this branch.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsVersionOlderThan(2))
        {
            for (int layer = 0; layer < kLayerCount; ++layer)
            {
                TagManagerString name;
                const std::string field =
                    FormatString(layer < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", layer);
                transfer.Transfer(name, field.c_str());
                // Built-in fields are read but not registered, and a field absent from the data
                // leaves its layer unnamed.
                if (transfer.DidReadLastField() && layer >= kFirstUserLayer)
                    RegisterLayer(layer, name.c_str());
            }
            return;
        }
    }
    if constexpr (TransferFunction::kIsReading)
    {
        std::vector<TagManagerString, stl_allocator<TagManagerString, kMemTempAllocId>> layers;
        transfer.Transfer(layers, "layers", kMetaScriptVisible);
        // The index is bounded by both the stored list and the 32 layers, so surplus stored names
        // are ignored.
        for (size_t layer = kFirstUserLayer; layer < layers.size() && layer < kLayerCount; ++layer)
            RegisterLayer(static_cast<int>(layer), layers[layer].c_str());
    }
    else
    {
        // All 32 names are written, built-in ones included, so that a name's place in the list is
        // its layer index.
        std::vector<TagManagerString, stl_allocator<TagManagerString, kMemTempAllocId>> layers(
            std::begin(m_LayerNames), std::end(m_LayerNames));
        transfer.Transfer(layers, "layers", kMetaScriptVisible);
    }
}

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    if constexpr (TransferFunction::kIsReading)
    {
        // Must come before the reads: names left from an earlier state would win over the stored
        // ones and be logged as duplicates.
        ResetToDefaults();
        ReadTags(transfer);
        TransferLayers(transfer);
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
        EnsureDefaultSortingLayer();
        UpdateDefaultSortingLayerIndex();
    }
    else
    {
        std::vector<TagManagerString, stl_allocator<TagManagerString, kMemTempAllocId>> tags;
        // The map is ordered by number, so the walk starts at 20000 and stops after 30000; the
        // built-in tags, 0 to 7, are left out. Only names are stored, and ReadTags numbers them
        // again by list order.
        for (auto it = m_TagNames.lower_bound(kFirstUserTag); it != m_TagNames.end() && it->first <= kLastUserTag; ++it)
            tags.push_back(it->second);
        transfer.Transfer(tags, "tags", kMetaScriptVisible);
        TransferLayers(transfer);
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    }
}

IMPLEMENT_OBJECT_TRANSFERS(TagManager)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(TagManager);
