/*
 * Finds or appends vertices through hash chains: m_Buckets holds the newest vertex index of each
 * bucket and m_Next links a vertex to the one before it in the chain, with -1 as the end.
 * FindOrAdd searches the cells around a point and calls Add when nothing matches. m_Next runs in
 * step with the caller's vertex array, so vertices may enter that array only through these two
 * methods.
 */
#include "Runtime/Navigation/Carving/VertexWelder.h"

#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/MemoryAlignment.h"

VertexWelder::VertexWelder(DynamicArray<Vector3f>& vertices, float tolerance, int bucketCount)
    : m_Vertices(vertices), m_Next(kMemTempAllocId), m_Buckets(kMemTempAllocId), m_Tolerance(tolerance),
      m_CellSize(10.0f * tolerance)
{
    MOXEL_ASSERT(tolerance > 0.0f);
    MOXEL_ASSERT(IsPowerOfTwo(bucketCount));
    m_Buckets.resize_initialized(static_cast<size_t>(bucketCount), -1);
}

void VertexWelder::Reserve(size_t vertexCount)
{
    m_Vertices.reserve(vertexCount);
    m_Next.reserve(vertexCount);
}

int VertexWelder::Cell(float coordinate) const
{
    // A tile that addTile accepted can still hold vertices far beyond its
    // bounds (or cut points computed from them that are not numbers):
    // they share the outermost cells, where the distance test alone tells
    // them apart, rather than overflow the conversion.
    constexpr int kOutermostCell = 1 << 30;
    const float cell = coordinate / m_CellSize;
    // The test is negated so that a value that is not a number lands here too instead of reaching
    // the cast.
    if (!(cell > -static_cast<float>(kOutermostCell)))
        return -kOutermostCell;
    if (cell > static_cast<float>(kOutermostCell))
        return kOutermostCell;
    // The cast rounds toward zero, so cell 0 reaches to both sides of the origin. Find and Add
    // still agree because both use this mapping.
    return static_cast<int>(cell);
}

uint32_t VertexWelder::Bucket(int x, int y, int z) const
{
    const uint32_t hash = static_cast<uint32_t>(x) * 0x8da6b343u + static_cast<uint32_t>(y) * 0xd8163841u +
                          static_cast<uint32_t>(z) * 0xcb1ab31fu;
    return hash & static_cast<uint32_t>(m_Buckets.size() - 1);
}

int VertexWelder::Find(const Vector3f& p) const
{
    const float toleranceSq = m_Tolerance * m_Tolerance;
    // With a tolerance of 0.1 the cells are 1 wide, and x = 2.95 searches cells 2 and 3. The first
    // match is returned, not the nearest.
    const int lastZ = Cell(p.z + m_Tolerance);
    const int lastY = Cell(p.y + m_Tolerance);
    const int lastX = Cell(p.x + m_Tolerance);
    for (int z = Cell(p.z - m_Tolerance); z <= lastZ; ++z)
        for (int y = Cell(p.y - m_Tolerance); y <= lastY; ++y)
            for (int x = Cell(p.x - m_Tolerance); x <= lastX; ++x)
                for (int32_t i = m_Buckets[Bucket(x, y, z)]; i != -1; i = m_Next[static_cast<size_t>(i)])
                    if (SqrMagnitude(m_Vertices[static_cast<size_t>(i)] - p) < toleranceSq)
                        return i;
    return -1;
}

int VertexWelder::FindOrAdd(const Vector3f& p)
{
    const int found = Find(p);
    return found != -1 ? found : Add(p);
}

int VertexWelder::Add(const Vector3f& p)
{
    MOXEL_ASSERT_MSG(m_Next.size() == m_Vertices.size(), "the welded array grew behind the welder's back");
    const int index = static_cast<int>(m_Vertices.size());
    const uint32_t bucket = Bucket(Cell(p.x), Cell(p.y), Cell(p.z));
    m_Vertices.push_back(p);
    m_Next.push_back(m_Buckets[bucket]);
    m_Buckets[bucket] = index;
    return index;
}
