// VoxelPlaneCache: planes that earlier rays hit, kept per voxel cell of the
// ray's start and per dominant direction of travel, so that later motion
// through the same cell in the same direction is answered without a ray.
// Entries are never aged: the cache suits static scenery.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sparsehash/dense_hash_map>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Numerics/Vector3.h"

struct VoxelPlaneEntry
{
    Plane plane;
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;
};

class VoxelPlaneCache
{
public:
    VoxelPlaneCache();

    // Cells are voxelSize wide in x and z and four times that tall in y;
    // direction need not be unit length. A zero direction has no class, and
    // neither it nor a start that is not finite is stored or found.
    void Insert(const Vector3f& start, const Vector3f& direction, float voxelSize, const VoxelPlaneEntry& entry);
    const VoxelPlaneEntry* Find(const Vector3f& start, const Vector3f& direction, float voxelSize) const;
    size_t GetCount() const { return m_Entries.size(); }
    void Clear();

private:
    struct KeyHash
    {
        size_t operator()(uint64_t key) const { return static_cast<size_t>(key * 0x9E3779B97F4A7C15ull >> 16); }
    };
    // False for a zero direction or a start that is not finite.
    static bool MakeKey(const Vector3f& start, const Vector3f& direction, float voxelSize, uint64_t& key);

    google::dense_hash_map<uint64_t, VoxelPlaneEntry, KeyHash> m_Entries;
};
