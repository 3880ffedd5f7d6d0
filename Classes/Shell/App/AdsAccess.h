// How the shell reaches the ads, a library above it (the ads stand on its
// views, surfaces and keyboard): the ads install their overlay and touch
// routing when the program starts (InstallAds). Without them no ad is drawn
// and every touch passes on unchanged.
#pragma once

#include <vector>

#include "Platform/Host/HostTouch.h"

struct MoxelDisplaySurfaceGLES;

struct AdsAccess
{
    // False when no ad was drawn.
    bool (*drawOverSurfaceGLES)(MoxelDisplaySurfaceGLES& surface);
    // `storage` holds the routed touches the result points to.
    HostTouchEvent (*routeTouches)(const HostTouchEvent& event, std::vector<HostTouch>& storage);
};

// Null removes it; the access must outlive its installation.
void SetAdsAccess(const AdsAccess* access);

bool DrawInstalledAdsOverSurfaceGLES(MoxelDisplaySurfaceGLES& surface);
HostTouchEvent RouteTouchesToInstalledAds(const HostTouchEvent& event, std::vector<HostTouch>& storage);
