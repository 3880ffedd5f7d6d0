// The stored forms of TagManager as plain values: version 2 with a layer
// list, version 1 with one field per layer.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/TagManager.h"

using Strings = std::vector<TagManagerString>;
using Sorting = std::vector<SortingLayerEntry, stl_allocator<SortingLayerEntry, kMemResourceId>>;
// The stored form of version 2 as a plain value.
struct StoredTags
{
    DECLARE_SERIALIZE(TagManager)
    Strings tags;
    Strings layers;
    Sorting sortingLayers;
};

template <class TransferFunction>
void StoredTags::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(tags, "tags", kMetaScriptVisible);
    transfer.Transfer(layers, "layers", kMetaScriptVisible);
    transfer.Transfer(sortingLayers, "m_SortingLayers");
}

// Version 1: one field per layer.
struct StoredTagsVersion1
{
    DECLARE_SERIALIZE(TagManager)
    Strings tags;
    TagManagerString layers[32];
};

template <class TransferFunction>
void StoredTagsVersion1::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(tags, "tags", kMetaScriptVisible);
    for (int i = 0; i < 32; ++i)
    {
        const std::string name = FormatString(i < 8 ? "Builtin Layer %d" : "User Layer %d", i);
        transfer.Transfer(layers[i], name.c_str());
    }
}
