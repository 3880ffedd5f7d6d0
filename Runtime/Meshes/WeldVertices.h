// WeldVertices: merges positions that compare equal as floats, keeping the
// first of each, and rewrites 16-bit vertex indices to the kept positions.
// The physics module uses it when it extracts a collision mesh.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector3.h"

// More positions than 16-bit indices can address are refused.
inline constexpr size_t kMaxWeldPositions = 65536;

// True when some position was merged: positions shrink to the kept ones and
// every index v becomes remap[v]. False otherwise, indices untouched; also
// (logged, positions untouched too) for an index at or past the position
// count or more than kMaxWeldPositions positions.
bool WeldVertices(DynamicArray<Vector3f>& positions, DynamicArray<uint16_t>& indices, DynamicArray<uint16_t>& remap);
