// The voxel plane cache's keys: three saturated cell coordinates and the
// direction class packed in 64 bits.
#include "Runtime/Geometry/VoxelPlaneCache.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kCellBits = 20;
constexpr int64_t kCellLimit = int64_t(1) << (kCellBits - 1);
constexpr uint64_t kCellMask = (uint64_t(1) << kCellBits) - 1;
constexpr uint32_t kBuckets = 32;
// Direction classes are 0-5; 7 and 6 mark the map's empty and deleted keys.
constexpr uint64_t kEmptyKey = 7;
constexpr uint64_t kDeletedKey = 6;

// A finite coordinate's cell, saturated to the key's range.
uint64_t CellBits(float coordinate, float cellSize)
{
    const double cell = std::floor(static_cast<double>(coordinate) / cellSize);
    const int64_t saturated = static_cast<int64_t>(std::clamp(cell, double(-kCellLimit), double(kCellLimit - 1)));
    return static_cast<uint64_t>(saturated) & kCellMask;
}

// 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z by the largest component; -1 for none.
int DirectionClass(const Vector3f& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (!(ax > 0.0f || ay > 0.0f || az > 0.0f))
        return -1;
    if (ax >= ay && ax >= az)
        return d.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}
}  // namespace

VoxelPlaneCache::VoxelPlaneCache() : m_Entries(kBuckets)
{
    m_Entries.set_empty_key(kEmptyKey);
    m_Entries.set_deleted_key(kDeletedKey);
}

bool VoxelPlaneCache::MakeKey(const Vector3f& start, const Vector3f& direction, float voxelSize, uint64_t& key)
{
    const int directionClass = DirectionClass(direction);
    const bool finite = std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(start.z);
    if (directionClass < 0 || !finite || !(voxelSize > 0.0f))
        return false;
    key = CellBits(start.x, voxelSize) << (3 + 2 * kCellBits) | CellBits(start.y, 4.0f * voxelSize) << (3 + kCellBits) |
          CellBits(start.z, voxelSize) << 3 | static_cast<uint64_t>(directionClass);
    return true;
}

void VoxelPlaneCache::Insert(const Vector3f& start, const Vector3f& direction, float voxelSize,
                             const VoxelPlaneEntry& entry)
{
    uint64_t key;
    if (MakeKey(start, direction, voxelSize, key))
        m_Entries[key] = entry;
}

const VoxelPlaneEntry* VoxelPlaneCache::Find(const Vector3f& start, const Vector3f& direction, float voxelSize) const
{
    uint64_t key;
    if (!MakeKey(start, direction, voxelSize, key))
        return nullptr;
    auto found = m_Entries.find(key);
    return found != m_Entries.end() ? &found->second : nullptr;
}

void VoxelPlaneCache::Clear() { m_Entries.clear(); }
