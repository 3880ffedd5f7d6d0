// CollisionCellCache: the particle collision module's cache of world-collision
// results, keyed by the cell a particle is in and the axis face its motion
// points to. Cells are cellSize wide and deep and four times as tall.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Numerics/Vector3.h"

struct CollisionCellPlane
{
    Vector3f normal;
    float distance;
};

struct CollisionCellCoordinates
{
    int32_t x, y, z;
};

class CollisionCellCache
{
public:
    struct Entry
    {
        CollisionCellPlane plane;
        int32_t firstIdentifier;
        int32_t secondIdentifier;
    };

    // Replaces whatever the cell and face held.
    bool Insert(const Vector3f& position, const Vector3f& direction, const CollisionCellPlane& plane,
                int32_t firstIdentifier, int32_t secondIdentifier, float cellSize);
    // False, outputs untouched, when the cell and face hold nothing.
    bool Find(const Vector3f& position, const Vector3f& direction, CollisionCellPlane& plane,
              int32_t& firstIdentifier, int32_t& secondIdentifier, float cellSize) const;

    size_t GetEntryCount() const { return m_Entries.size(); }

    // Coordinates past the 32-bit range, and not-a-number, are clamped to it.
    static CollisionCellCoordinates GetCell(const Vector3f& position, float cellSize);
    // 0/1 for +x/-x, 2/3 for y, 4/5 for z; x wins ties, then y.
    static int GetFace(const Vector3f& direction);
    static uint64_t GetKey(const Vector3f& position, const Vector3f& direction, float cellSize);

private:
    std::unordered_map<uint64_t, Entry, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       stl_allocator<std::pair<const uint64_t, Entry>, kMemSTLId>>
        m_Entries;
};
