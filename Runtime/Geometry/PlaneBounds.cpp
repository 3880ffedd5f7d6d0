// Boxes against plane lists, one plane at a time and four at a time.
#include "Runtime/Geometry/PlaneBounds.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/PlaneBoundsLanes.h"

namespace
{
// (distance + dot(normal, centre)) + the box's reach along the normal.
float OuterSideDistance(const AABB& box, const Plane& plane)
{
    const Vector3f& n = plane.normal;
    // Absolute values pick the corner farthest along the normal, so a negative sum means the whole
    // box is outside. For normal (0, 1, 0), distance -5, centre height 2 and extent 1 it is -5 + 2
    // + 1 = -2.
    const float reach =
        std::fabs(n.x) * box.extents.x + std::fabs(n.y) * box.extents.y + std::fabs(n.z) * box.extents.z;
    return (plane.distance + Dot(n, box.center)) + reach;
}
}  // namespace

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (OuterSideDistance(box, planes[i]) < 0.0f)
            return false;
    }
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane* frustum)
{
    return IntersectAABBPlaneBounds(box, frustum, kFrustumPlaneCount);
}

bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    int plane = 0;
    // The walk stops after the highest set bit, so later planes are not read. With bit 31 set, the
    // shift ends at 0, which the first test catches; otherwise the loop would not end.
    for (uint32_t bit = 1; bit != 0 && bit <= mask; bit <<= 1, ++plane)
    {
        if ((mask & bit) != 0 && OuterSideDistance(box, planes[plane]) < 0.0f)
            return false;
    }
    return true;
}

int PrepareOptimizedPlanes(const Plane* planes, int count, float* outGroups)
{
    if (count < 1)
        return 0;
    // Six planes round up to 8, and the output needs room for 32 floats.
    const int padded = (count + 3) & ~3;
    for (int group = 0; group < padded; group += 4)
    {
        float* out = outGroups + group * 4;
        for (int lane = 0; lane < 4; ++lane)
        {
            // Repeating the last plane cannot change the result, as an unset lane could.
            const Plane& plane = planes[std::min(group + lane, count - 1)];
            out[lane] = plane.normal.x;
            out[4 + lane] = plane.normal.y;
            out[8 + lane] = plane.normal.z;
            out[12 + lane] = plane.distance;
        }
    }
    return padded;
}

bool IntersectAABBPlaneBoundsOptimized(const AABB& box, const float* groups, int count)
{
#if defined(MOXEL_HAS_SSE2_LANES)
    return IntersectAABBPlaneGroups<Simd::Sse2Lanes>(box, groups, count);
#else
    return IntersectAABBPlaneGroups<Simd::ScalarLanes>(box, groups, count);
#endif
}

float DistanceOutsidePlanes(const Vector3f& point, const Plane* planes, int count)
{
    bool outside = false;
    float closest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float distance = planes[i].GetDistanceToPoint(point);
        // The flag lets the first negative distance replace the initial 0, which none could
        // exceed. Distances -3, 2 and -1 return 1.
        if (distance < 0.0f && (!outside || distance > closest))
        {
            closest = distance;
            outside = true;
        }
    }
    return outside ? -closest : 0.0f;
}
