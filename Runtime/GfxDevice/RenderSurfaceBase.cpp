/*
 * Compares render target setups and tests whether a surface belongs to one. Equality is derived
 * from the ordering, so a field that operator< leaves out is ignored by both.
 */
#include "Runtime/GfxDevice/RenderSurfaceBase.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace
{
// Keeps scans inside the color array: a count of 12 scans 8 entries, a count of -1 scans none.
int ClampedCount(const RenderTargetSetup& setup) { return std::clamp(setup.colorCount, 0, kMaxColorSurfaces); }
}  // namespace

bool RenderTargetSetup::Uses(const RenderSurfaceBase* surface) const
{
    if (surface == nullptr)
        return false;
    if (depth == surface)
        return true;
    const int count = ClampedCount(*this);
    return std::find(color, color + count, surface) != color + count;
}

bool operator<(const RenderTargetSetup& a, const RenderTargetSetup& b)
{
    if (a.colorCount != b.colorCount)
        return a.colorCount < b.colorCount;
    // std::less gives a total order even for pointers to unrelated objects, which plain < does
    // not.
    const std::less<const RenderSurfaceBase*> before;
    for (int i = 0; i < ClampedCount(a); ++i)
    {
        if (a.color[i] != b.color[i])
            return before(a.color[i], b.color[i]);
    }
    if (a.depth != b.depth)
        return before(a.depth, b.depth);
    return std::tie(a.mipLevel, a.cubeFace) < std::tie(b.mipLevel, b.cubeFace);
}

bool operator==(const RenderTargetSetup& a, const RenderTargetSetup& b) { return !(a < b) && !(b < a); }
