// NeighbourHashGrid: a hashed grid of xz cells holding 16-bit item IDs over
// the rectangles they cover. A query over several cells walks them in a
// square spiral from the middle, so nearer cells are reported first.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"

class NeighbourHashGrid
{
public:
    static constexpr uint16_t kEnd = 0xFFFF;
    static constexpr int kMaxItems = 65535;

    // items is clamped to 65535; buckets are the next power of two.
    bool Init(int items);
    void Clear(float cellSizeX, float cellSizeZ);
    void AddItem(uint16_t id, float minX, float minZ, float maxX, float maxZ);
    int QueryItems(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int maxIds) const;

    float GetInverseCellSizeX() const { return m_InvCellX; }
    float GetInverseCellSizeZ() const { return m_InvCellZ; }
    int GetItemCount() const { return m_Count; }
    int GetItemCapacity() const { return m_Capacity; }
    int GetBucketCount() const { return static_cast<int>(m_Buckets.size()); }

private:
    struct Item
    {
        uint16_t id;
        uint16_t next;
        int16_t x;
        int16_t y;
    };

    // The IDs one query has reported: an open-addressed table on the stack
    // while at most half of it can fill, else a scan of the output.
    class ReportedIds
    {
    public:
        explicit ReportedIds(int maxIds);
        // False when id was reported already.
        bool Insert(uint16_t id, const uint16_t* ids, int count);

    private:
        static constexpr int kSlots = 256;
        bool m_Hashed;
        uint16_t m_Slots[kSlots];
    };

    int Bucket(int x, int y) const;
    void CellRange(float minX, float minZ, float maxX, float maxZ, int& x0, int& y0, int& x1, int& y1) const;
    // Appends the cell's IDs; with reported given, only those not reported yet.
    int CollectCell(int x, int y, uint16_t* ids, int count, int maxIds, ReportedIds* reported) const;

    float m_InvCellX = 1.0f;
    float m_InvCellZ = 1.0f;
    DynamicArray<Item> m_Items{kMemAIId};
    int m_Capacity = 0;
    int m_Count = 0;
    DynamicArray<uint16_t> m_Buckets{kMemAIId};
    int m_MinX = 0xFFFF;
    int m_MinY = 0xFFFF;
    int m_MaxX = -0xFFFF;
    int m_MaxY = -0xFFFF;
};
