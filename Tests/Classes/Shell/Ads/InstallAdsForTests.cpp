// Puts the ads into the shell before any test runs, as the program's start-up does.
#include "Classes/Shell/Ads/InstallAds.h"

namespace
{
const bool s_AdsInstalled = (InstallAds(), true);
}  // namespace
