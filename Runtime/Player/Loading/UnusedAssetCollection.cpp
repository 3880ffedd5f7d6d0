// Finding the live objects, their roots, and the map of the unmarked ones.
#include "Runtime/Player/Loading/UnusedAssetCollection.h"

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/Object.h"

namespace
{
// Builds the working set of an unload run: live objects become entries with class and flags packed
// into one word, those a run leaves alone are dropped, and roots are marked and stacked. The
// mapping comes last, because removal moves entries and would make stored indices wrong.
constexpr int kLeafClassIDs[] = {27, 28, 43, 78, 84, 89, 115, 117, 142, 147, 149, 150, 158, 171};

UnusedAssetEntry MakeEntry(Object* object)
{
    // The class ID takes the low 29 bits and the flags the three above: a persistent object of
    // class 114 gets 114 | 1 << 30, and masking gives 114 back.
    uint32_t bits = static_cast<uint32_t>(object->GetCachedClassID()) & UnusedAssetEntry::kClassIDMask;
    if (object->IsPersistent())
        bits |= UnusedAssetEntry::kPersistentBit;
    if ((object->GetHideFlags() & kHideFlagDontUnloadUnusedAsset) != 0)
        bits |= UnusedAssetEntry::kKeepBit;
    return UnusedAssetEntry{object, bits};
}

// A run destroys none of these: bundles are unloaded on their own, and
// run-time game objects and transforms belong to the scene.
bool IsNeverUnloaded(const UnusedAssetEntry& entry)
{
    const int classID = entry.GetClassID();
    return classID == kUnusedAssetAssetBundle ||
           (!entry.IsPersistent() && (classID == kUnusedAssetGameObject || classID == kUnusedAssetTransform));
}

bool IsRoot(const UnusedAssetEntry& entry)
{
    if (!entry.IsPersistent())
    {
        // Tested before the general component case, which would make every run-time MonoBehaviour
        // a root. One without a game object has to be reached or carry the keep bit.
        if (entry.GetClassID() == kUnusedAssetMonoBehaviour)
        {
            const auto* behaviour = static_cast<const Moxel::Component*>(entry.object);
            if (behaviour->GetGameObjectPtr() != nullptr)
                return true;
        }
        else if (Object::ClassDerivesFrom(entry.GetClassID(), kUnusedAssetComponent))
        {
            return true;
        }
    }
    return entry.IsKept();
}
}  // namespace

bool IsUnusedAssetLeafClass(int classID)
{
    for (int leaf : kLeafClassIDs)
    {
        if (leaf == classID)
            return true;
    }
    return false;
}

bool MarkEntry(UnusedAssetCollection& collection, uint32_t index, DynamicArray<uint32_t>& searchStack)
{
    UnusedAssetEntry& entry = collection.entries[index];
    // Keeps an entry from being stacked twice, which also ends reference cycles: the second visit
    // finds the bit set and pushes nothing.
    if (entry.IsMarked())
        return false;
    entry.bits |= UnusedAssetEntry::kMarkedBit;
    // A leaf is marked, and so survives, but is not stacked; the result is still true.
    if (!IsUnusedAssetLeafClass(entry.GetClassID()))
        searchStack.push_back(index);
    return true;
}

void FindLiveObjects(UnusedAssetCollection& collection)
{
    DynamicArray<Object*> objects(kMemTempAllocId);
    Object::FindAllDerivedObjectsArray(Object::kClassID, objects, false);
    collection.entries.reserve(objects.size());
    for (Object* object : objects)
        collection.entries.push_back(MakeEntry(object));

    // A removed entry's place takes the last entry, which is examined next.
    uint32_t index = 0;
    while (index < collection.entries.size())
    {
        if (IsNeverUnloaded(collection.entries[index]))
        {
            // If the entry is itself the last one, it is copied onto itself and popped, and the
            // loop ends.
            collection.entries[index] = collection.entries.back();
            collection.entries.pop_back();
            continue;
        }
        // Stacked indices stay valid, because later removals touch only places from the current
        // index on, never one already passed.
        if (IsRoot(collection.entries[index]))
            MarkEntry(collection, index, collection.rootStack);
        ++index;
    }
}

void CreateObjectMapping(UnusedAssetCollection& collection)
{
    // Room for twice the entries means that no insertion below triggers a rehash. The map stores
    // positions, so entries must not be reordered or removed from here on.
    collection.mapping.reserve(collection.entries.size() * 2);
    for (uint32_t index = 0; index < collection.entries.size(); ++index)
    {
        const UnusedAssetEntry& entry = collection.entries[index];
        if (!entry.IsMarked())
            collection.mapping.emplace(entry.object->GetInstanceID(), index);
    }
}
