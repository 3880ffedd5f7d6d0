// The state of one run of unloading unused assets: an entry per live object
// with its class, marked, persistent and keep bits, the shared root stack,
// and the map from instance ID to entry of the objects not yet marked.
// Everything is built fresh for a run and freed at its end.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/StlAllocator.h"

class Object;

struct UnusedAssetEntry
{
    static constexpr uint32_t kClassIDMask = (1u << 29) - 1;
    static constexpr uint32_t kMarkedBit = 1u << 29;
    static constexpr uint32_t kPersistentBit = 1u << 30;
    static constexpr uint32_t kKeepBit = 1u << 31;

    Object* object;
    uint32_t bits;

    int GetClassID() const { return static_cast<int>(bits & kClassIDMask); }
    bool IsMarked() const { return (bits & kMarkedBit) != 0; }
    bool IsPersistent() const { return (bits & kPersistentBit) != 0; }
    bool IsKept() const { return (bits & kKeepBit) != 0; }
};

// The classes an unused-asset run treats by their class ID.
enum UnusedAssetClassID : int
{
    kUnusedAssetGameObject = 1,
    kUnusedAssetComponent = 2,
    kUnusedAssetTransform = 4,
    kUnusedAssetMaterial = 21,
    kUnusedAssetMeshRenderer = 23,
    kUnusedAssetMeshFilter = 33,
    kUnusedAssetMeshCollider = 64,
    kUnusedAssetBoxCollider = 65,
    kUnusedAssetMonoBehaviour = 114,
    kUnusedAssetAssetBundle = 142,
};

// The hide flag that keeps an object (and what it references) loaded.
constexpr uint32_t kHideFlagDontUnloadUnusedAsset = 32;

using UnusedAssetMapping = std::unordered_map<int32_t, uint32_t, std::hash<int32_t>, std::equal_to<int32_t>,
                                              stl_allocator<std::pair<const int32_t, uint32_t>, kMemTempAllocId>>;

struct UnusedAssetCollection
{
    DynamicArray<UnusedAssetEntry> entries;
    // Indices of marked entries whose references are still to be searched.
    DynamicArray<uint32_t> rootStack;
    UnusedAssetMapping mapping;
    // Roots not yet taken from the stack; several searchers may share them.
    std::atomic<int32_t> rootsLeft{0};
};

// Classes whose objects are kept when reached but hold no references worth searching.
bool IsUnusedAssetLeafClass(int classID);

// One entry per object of the instance-ID map, without the objects a run
// never destroys (asset bundles, run-time game objects and transforms);
// the roots are marked and pushed on the root stack.
void FindLiveObjects(UnusedAssetCollection& collection);
// Maps the instance ID of every entry not yet marked to its index.
void CreateObjectMapping(UnusedAssetCollection& collection);
// Marks an entry reached first from a root; false when it was marked already.
bool MarkEntry(UnusedAssetCollection& collection, uint32_t index, DynamicArray<uint32_t>& searchStack);
