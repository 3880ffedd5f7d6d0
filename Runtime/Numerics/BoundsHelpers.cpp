// Box overlap and segment bounds.
#include "Runtime/Numerics/BoundsHelpers.h"

#include <cmath>
#include <limits>

namespace
{
// Tests boxes for overlap axis by axis and gathers segment end points into one box. The query box
// is first brought to centre and extents, the form of the boxes it is compared with.
bool AxisOverlaps(float centerA, float extentA, float centerB, float extentB)
{
    return std::fabs(centerA - centerB) <= extentA + extentB;
}

void Extend(MinMaxBox& box, const Vector3f& point)
{
    // fmin and fmax return the other operand when one is NaN, so a NaN coordinate leaves the box
    // as it was.
    box.min = Vector3f(std::fmin(box.min.x, point.x), std::fmin(box.min.y, point.y), std::fmin(box.min.z, point.z));
    box.max = Vector3f(std::fmax(box.max.x, point.x), std::fmax(box.max.y, point.y), std::fmax(box.max.z, point.z));
}
}  // namespace

bool BoxOverlapsAnyBox(const MinMaxBox& query, const CenterExtentsBox* boxes, size_t count)
{
    const Vector3f center = (query.min + query.max) * 0.5f;
    const Vector3f size = query.max - query.min;
    // The absolute value gives a query with swapped corners the same extents. The empty box of
    // BoundsOfSegments has a NaN centre, which fails the comparisons and overlaps nothing.
    const Vector3f extents(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f);
    for (size_t i = 0; i < count; ++i)
    {
        const CenterExtentsBox& box = boxes[i];
        if (AxisOverlaps(center.x, extents.x, box.center.x, box.extents.x) &&
            AxisOverlaps(center.y, extents.y, box.center.y, box.extents.y) &&
            AxisOverlaps(center.z, extents.z, box.center.z, box.extents.z))
            return true;
    }
    return false;
}

MinMaxBox BoundsOfSegments(const SegmentRecord* segments, size_t count)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    MinMaxBox box{Vector3f(kInfinity, kInfinity, kInfinity), Vector3f(-kInfinity, -kInfinity, -kInfinity)};
    for (size_t i = 0; i < count; ++i)
    {
        Extend(box, segments[i].start);
        Extend(box, segments[i].end);
    }
    return box;
}
