#include "Runtime/GfxDevice/RenderSurfaceBase.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "Runtime/Memory/LabelAllocation.h"

namespace
{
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

RenderTargetSetup SingleColorTargetSetup(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = color;
    setup.depth = depth;
    return setup;
}

void ResetToPlaceholderSurface(RenderSurfaceBase& surface, bool color, const RenderSurfaceDesc& desc)
{
    surface = RenderSurfaceBase();
    surface.width = static_cast<int>(desc.width);
    surface.height = static_cast<int>(desc.height);
    surface.samples = desc.samples == 0 ? 1 : static_cast<int>(desc.samples);
    surface.descFlag = desc.flag;
    surface.isColor = color ? 1 : 0;
    surface.flags = kSurfacePlaceholder;
}

RenderSurfaceBase* NewRenderSurface() { return LabelNewObject<RenderSurfaceBase>(kMemGfxDeviceId); }

void DeleteRenderSurface(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        LabelDeleteObject(surface, kMemGfxDeviceId);
}
