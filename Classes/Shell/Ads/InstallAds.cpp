// The ads' entry points as the shell reaches them.
#include "Classes/Shell/Ads/InstallAds.h"

#include "Classes/Shell/Ads/ADBannerView.h"
#include "Classes/Shell/Ads/AdOverlayGLES.h"
#include "Classes/Shell/App/AdsAccess.h"

namespace
{
const AdsAccess kAds = {&DrawAdsOverSurfaceGLES, &RouteTouchesToAds};
}  // namespace

void InstallAds() { SetAdsAccess(&kAds); }
