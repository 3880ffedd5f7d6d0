// VertexWelder: a spatial hash over a vertex array it does not own, so that
// points cut from neighbouring polygons meet at one shared vertex. Two
// points weld when they are closer than the tolerance.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector3.h"

class VertexWelder
{
public:
    // bucketCount is a power of two; the hash cells are ten tolerances wide.
    VertexWelder(DynamicArray<Vector3f>& vertices, float tolerance, int bucketCount);

    // The index of a vertex closer than the tolerance to p, or of p appended.
    int FindOrAdd(const Vector3f& p);
    int Add(const Vector3f& p);
    // Reserves the per-vertex chain links beside the vertices themselves.
    void Reserve(size_t vertexCount);

    float GetTolerance() const { return m_Tolerance; }

private:
    int Cell(float coordinate) const;
    uint32_t Bucket(int x, int y, int z) const;
    int Find(const Vector3f& p) const;

    DynamicArray<Vector3f>& m_Vertices;
    DynamicArray<int32_t> m_Next;
    DynamicArray<int32_t> m_Buckets;
    float m_Tolerance;
    float m_CellSize;
};
