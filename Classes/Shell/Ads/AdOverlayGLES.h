// The ads drawn over the game: before the main display presents, the
// picture of every shown banner, at its place in its parent view (over the
// whole screen while its ad page is open), and of the presented
// interstitial, over the whole screen, are laid over the frame in the system
// framebuffer. Nothing is read or drawn while no ad shows.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/AdKit/AdKitInventory.h"

struct MoxelDisplaySurfaceGLES;

// Where one ad goes, as fractions of the screen (origin top-left), and its picture.
struct AdOverlay
{
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    const AdKitAd* ad = nullptr;
};

// Banners first (oldest below), then the interstitial.
std::vector<AdOverlay> CollectAdOverlays();

// Lays the overlays over RGBA rows (bottom row first) of a width x height screen, blending by the ads' alpha.
void CompositeAdOverlays(const std::vector<AdOverlay>& overlays, uint8_t* rgba, uint32_t width, uint32_t height);

// False when no ad shows or the surface cannot be read or drawn.
bool DrawAdsOverSurfaceGLES(MoxelDisplaySurfaceGLES& surface);
