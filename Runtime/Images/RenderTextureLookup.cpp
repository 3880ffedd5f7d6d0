/*
 * Keeps ID and entry pairs in one process-wide array that the set, remove and find functions
 * search in the same way. Setting replaces an existing entry, so an ID occurs at most once and
 * removal can stop at its first match. A found pointer leads into the array, so use it before the
 * next set or remove.
 */
#include "Runtime/Images/RenderTextureLookup.h"

#include "Runtime/Memory/DynamicArray.h"

namespace
{
struct IDEntry
{
    int textureID;
    RenderTextureEntry entry;
};

// Render textures are few: a flat array searched in order.
DynamicArray<IDEntry>& Entries()
{
    static DynamicArray<IDEntry> entries(kMemTextureId);
    return entries;
}

IDEntry* Find(int textureID)
{
    for (IDEntry& entry : Entries())
        if (entry.textureID == textureID)
            return &entry;
    return nullptr;
}
}  // namespace

void SetRenderTextureForID(int textureID, RenderTexture* owner, int format)
{
    if (IDEntry* existing = Find(textureID))
    {
        existing->entry = {owner, format};
        return;
    }
    Entries().push_back({textureID, {owner, format}});
}

void RemoveRenderTextureForID(int textureID)
{
    DynamicArray<IDEntry>& entries = Entries();
    // The last entry fills the gap, which avoids shifting the rest but changes their order. An
    // unknown ID changes nothing.
    if (IDEntry* entry = Find(textureID))
    {
        *entry = entries.back();
        entries.pop_back();
    }
}

const RenderTextureEntry* FindRenderTextureForID(int textureID)
{
    const IDEntry* entry = Find(textureID);
    return entry != nullptr ? &entry->entry : nullptr;
}
