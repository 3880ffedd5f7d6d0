// The neighbour grid's cells, hashing and spiral query.
#include "Runtime/Navigation/Crowd/NeighbourHashGrid.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Runtime/Memory/MemoryAlignment.h"

// Up to 128 IDs are hashed into the 256 slots; a larger output is scanned instead. CollectCell
// inserts only while count is below maxIds, so a hashed table never gets more than half full.
NeighbourHashGrid::ReportedIds::ReportedIds(int maxIds) : m_Hashed(maxIds <= kSlots / 2)
{
    if (m_Hashed)
        std::fill(std::begin(m_Slots), std::end(m_Slots), kEnd);
}

bool NeighbourHashGrid::ReportedIds::Insert(uint16_t id, const uint16_t* ids, int count)
{
    // kEnd marks the table's empty slots.
    if (!m_Hashed || id == kEnd)
        return std::find(ids, ids + count, id) == ids + count;
    // Linear probing: id 1 gives 40503 >> 7 = 316, which the mask turns into slot 60. The loop has
    // no bound of its own and ends because an empty slot always remains.
    for (uint32_t slot = (id * 40503u) >> 7;; ++slot)
    {
        uint16_t& entry = m_Slots[slot & (kSlots - 1)];
        if (entry == id)
            return false;
        if (entry == kEnd)
        {
            entry = id;
            return true;
        }
    }
}

bool NeighbourHashGrid::Init(int items)
{
    // Item indices end at 65534, so none can equal kEnd, and Bucket's mask needs the power of two.
    items = std::clamp(items, 1, kMaxItems);
    const int buckets = NextPowerOfTwo(items);
    m_Items.clear();
    m_Items.resize_initialized(static_cast<size_t>(items), Item{0, kEnd, 0, 0});
    m_Buckets.clear();
    m_Buckets.resize_initialized(static_cast<size_t>(buckets), kEnd);
    m_Capacity = items;
    Clear(1.0f, 1.0f);
    return true;
}

// Resetting the buckets and m_Count is enough to drop the old items, as no chain reaches them any
// more. They have to go when the cell size changes, because their coordinates count in the old
// size. Both sizes must be non-zero.
void NeighbourHashGrid::Clear(float cellSizeX, float cellSizeZ)
{
    std::fill(m_Buckets.begin(), m_Buckets.end(), kEnd);
    m_Count = 0;
    // Reversed bounds: the first AddItem replaces them, and a query on an empty grid gets x0 above
    // x1 and returns 0.
    m_MinX = 0xFFFF;
    m_MinY = 0xFFFF;
    m_MaxX = -0xFFFF;
    m_MaxY = -0xFFFF;
    m_InvCellX = 1.0f / cellSizeX;
    m_InvCellZ = 1.0f / cellSizeZ;
}

int NeighbourHashGrid::Bucket(int x, int y) const
{
    // Unsigned products wrap, so negative cells hash too. With 64 buckets cell (1, 0) goes to 29,
    // (0, 1) to 31 and (1, 1) to 29 ^ 31 = 2.
    const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
    return static_cast<int>(h & static_cast<uint32_t>(m_Buckets.size() - 1));
}

void NeighbourHashGrid::CellRange(float minX, float minZ, float maxX, float maxZ, int& x0, int& y0, int& x1,
                                  int& y1) const
{
    // floor keeps the cells around zero equally wide: at cell size 1, -0.5 falls in cell -1, where
    // a plain cast would give 0.
    x0 = static_cast<int>(std::floor(minX * m_InvCellX));
    y0 = static_cast<int>(std::floor(minZ * m_InvCellZ));
    x1 = static_cast<int>(std::floor(maxX * m_InvCellX));
    y1 = static_cast<int>(std::floor(maxZ * m_InvCellZ));
}

// Takes one Item for each covered cell, so a rectangle over 2 by 2 cells uses four. Once the
// capacity is used up, the cells still to come are left without the ID.
void NeighbourHashGrid::AddItem(uint16_t id, float minX, float minZ, float maxX, float maxZ)
{
    if (m_Buckets.empty())
        return;
    int x0, y0, x1, y1;
    CellRange(minX, minZ, maxX, maxZ, x0, y0, x1, y1);
    m_MinX = std::min(m_MinX, x0);
    m_MinY = std::min(m_MinY, y0);
    m_MaxX = std::max(m_MaxX, x1);
    m_MaxY = std::max(m_MaxY, y1);
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            if (m_Count >= m_Capacity)
                return;
            const int index = m_Count++;
            const int bucket = Bucket(x, y);
            m_Items[index] = Item{id, m_Buckets[bucket], static_cast<int16_t>(x), static_cast<int16_t>(y)};
            m_Buckets[bucket] = static_cast<uint16_t>(index);
        }
    }
}

int NeighbourHashGrid::CollectCell(int x, int y, uint16_t* ids, int count, int maxIds, ReportedIds* reported) const
{
    const int16_t cx = static_cast<int16_t>(x), cy = static_cast<int16_t>(y);
    for (uint16_t i = m_Buckets[Bucket(x, y)]; i != kEnd && count < maxIds; i = m_Items[i].next)
    {
        const Item& item = m_Items[i];
        // Different cells can share a bucket, so the coordinates decide, narrowed the way AddItem
        // stored them.
        if (item.x != cx || item.y != cy)
            continue;
        if (reported != nullptr && !reported->Insert(item.id, ids, count))
            continue;
        ids[count++] = item.id;
    }
    return count;
}

int NeighbourHashGrid::QueryItems(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int maxIds) const
{
    if (m_Buckets.empty() || maxIds <= 0)
        return 0;
    int x0, y0, x1, y1;
    CellRange(minX, minZ, maxX, maxZ, x0, y0, x1, y1);
    x0 = std::max(x0, m_MinX);
    y0 = std::max(y0, m_MinY);
    x1 = std::min(x1, m_MaxX);
    y1 = std::min(y1, m_MaxY);
    if (x0 > x1 || y0 > y1)
        return 0;
    if (x0 == x1 && y0 == y1)
        return CollectCell(x0, y0, ids, 0, maxIds, nullptr);
    // An odd side lets the spiral reach equally far on both sides of its centre. Cells 0..3 by
    // 0..1 give side 5 and centre (1, 0); the 25 visits span x from -1 to 3, and those outside the
    // range are skipped.
    const int side = std::max((x1 - x0 + 1) | 1, (y1 - y0 + 1) | 1);
    const int centerX = (x0 + x1) / 2, centerY = (y0 + y1) / 2;
    ReportedIds reported(maxIds);
    int count = 0;
    int x = 0, y = 0, dx = 0, dy = -1;
    for (int visit = 0; visit < side * side && count < maxIds; ++visit)
    {
        const int cellX = centerX + x, cellY = centerY + y;
        if (cellX >= x0 && cellX <= x1 && cellY >= y0 && cellY <= y1)
            count = CollectCell(cellX, cellY, ids, count, maxIds, &reported);
        // At a corner the step turns by a quarter, so the walk goes (0, 0), (1, 0), (1, 1), (0,
        // 1), (-1, 1) and on around the ring.
        if (x == y || (x < 0 && x == -y) || (x > 0 && x == 1 - y))
        {
            const int turned = -dy;
            dy = dx;
            dx = turned;
        }
        x += dx;
        y += dy;
    }
    return count;
}
