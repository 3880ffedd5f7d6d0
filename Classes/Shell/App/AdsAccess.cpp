// The installed ads' entry points.
#include "Classes/Shell/App/AdsAccess.h"

namespace
{
const AdsAccess* g_Access = nullptr;
}  // namespace

void SetAdsAccess(const AdsAccess* access) { g_Access = access; }

bool DrawInstalledAdsOverSurfaceGLES(MoxelDisplaySurfaceGLES& surface)
{
    return g_Access != nullptr && g_Access->drawOverSurfaceGLES(surface);
}

HostTouchEvent RouteTouchesToInstalledAds(const HostTouchEvent& event, std::vector<HostTouch>& storage)
{
    // `storage` must outlive the returned event, which may point to touches kept there; with no
    // ads installed it is left untouched.
    return g_Access != nullptr ? g_Access->routeTouches(event, storage) : event;
}
