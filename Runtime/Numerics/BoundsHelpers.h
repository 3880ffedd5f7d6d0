// Box helpers of the physics raycasts: an overlap test of one box against
// many, and the bounds of a list of segments.
#pragma once

#include <cstddef>

#include "Runtime/Numerics/Vector3.h"

struct MinMaxBox
{
    Vector3f min;
    Vector3f max;
};

struct CenterExtentsBox
{
    Vector3f center;
    Vector3f extents;
};

// One segment of a cast: a leading float that is not used, then its two points.
struct SegmentRecord
{
    float unused;
    Vector3f start;
    Vector3f end;
};
static_assert(sizeof(SegmentRecord) == 7 * sizeof(float), "a segment record is seven floats");

// True at the first box that overlaps the query box; touching counts.
bool BoxOverlapsAnyBox(const MinMaxBox& query, const CenterExtentsBox* boxes, size_t count);

// Grows from the empty (inverted, infinite) box; count 0 returns it unchanged.
MinMaxBox BoundsOfSegments(const SegmentRecord* segments, size_t count);
