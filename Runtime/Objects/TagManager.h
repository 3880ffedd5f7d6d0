// TagManager: the global manager (context slot 2) that maps tag names to the
// tag numbers game objects store, layer names to the 32 layer indices, and
// holds the ordered sorting layers from which sorting values derive.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/Transfer.h"

using TagManagerString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemResourceId>>;

struct SortingLayerEntry
{
    DECLARE_SERIALIZE(SortingLayerEntry)
    TagManagerString name;
    // 0 marks the default layer; an entry made by resizing has 1.
    uint32_t uniqueID = 1;
};

template <class TransferFunction>
void SortingLayerEntry::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(uniqueID);
    transfer.Align();
}

class TagManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager, 78, false)
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kFirstUserLayer = 8;
    static constexpr int kFirstUserTag = 20000;
    static constexpr int kLastUserTag = 30000;

    // Starts with the built-in tags, layers and the default sorting layer.
    TagManager(MemLabelIdentifier label, ObjectCreationMode mode);

    bool ShouldIgnoreInDependencyTracking() const override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // -1 or the empty text for what is not registered.
    int StringToTag(const char* name) const;
    const char* TagToString(int tag) const;
    int StringToLayer(const char* name) const;
    // Outside 0..31 logs "Layer index out of bounds".
    const char* LayerToString(int layer) const;
    int GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const;

    // Duplicates are logged and keep the first registration.
    void RegisterTag(int tag, const char* name);
    void RegisterLayer(int layer, const char* name);
    void ResetToDefaults();

    const std::vector<SortingLayerEntry, stl_allocator<SortingLayerEntry, kMemResourceId>>& GetSortingLayers() const
    {
        return m_SortingLayers;
    }
    int GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }

private:
    template <class TransferFunction>
    void TransferLayers(TransferFunction& transfer);
    template <class TransferFunction>
    void ReadTags(TransferFunction& transfer);
    void EnsureDefaultSortingLayer();
    void UpdateDefaultSortingLayerIndex();

    template <class Key, class Value>
    using Map = std::map<Key, Value, std::less<Key>, stl_allocator<std::pair<const Key, Value>, kMemResourceId>>;
    Map<TagManagerString, int32_t> m_TagIDs;
    Map<int32_t, TagManagerString> m_TagNames;
    Map<TagManagerString, int32_t> m_LayerIDs;
    TagManagerString m_LayerNames[kLayerCount];
    std::vector<SortingLayerEntry, stl_allocator<SortingLayerEntry, kMemResourceId>> m_SortingLayers;
    int32_t m_DefaultSortingLayerIndex = 0;
};

// The manager in manager context slot 2; null when there is none.
TagManager* GetTagManager();
