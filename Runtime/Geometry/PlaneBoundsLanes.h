// The four-plane step of IntersectAABBPlaneBoundsOptimized over either lane
// type, so the tests and benchmarks can run both. The same expression as
// the one-plane test, evaluated for four planes at once.
#pragma once

#include "Runtime/Math/Simd/FourLanes.h"
#include "Runtime/Objects/AABB.h"

template <class L> bool IntersectAABBPlaneGroups(const AABB& box, const float* groups, int count)
{
    using Vec = typename L::Vec;
    const Vec cx = L::Splat(box.center.x), cy = L::Splat(box.center.y), cz = L::Splat(box.center.z);
    const Vec ex = L::Splat(box.extents.x), ey = L::Splat(box.extents.y), ez = L::Splat(box.extents.z);
    for (int group = 0; group < count; group += 4)
    {
        const float* at = groups + group * 4;
        const Vec nx = L::Load4(at), ny = L::Load4(at + 4), nz = L::Load4(at + 8), distance = L::Load4(at + 12);
        const Vec dot = L::Add(L::Add(L::Mul(nx, cx), L::Mul(ny, cy)), L::Mul(nz, cz));
        const Vec reach = L::Add(L::Add(L::Mul(L::Abs(nx), ex), L::Mul(L::Abs(ny), ey)), L::Mul(L::Abs(nz), ez));
        if (L::AnyNegative(L::Add(L::Add(distance, dot), reach)))
            return false;
    }
    return true;
}
