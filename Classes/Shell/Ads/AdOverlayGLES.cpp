/*
 * Draws the visible ads over a finished frame on the CPU. CollectAdOverlays turns banners and the
 * presented interstitial into rectangles in fractions of the screen, CompositeAdOverlays blends
 * their pictures into an RGBA frame, and DrawAdsOverSurfaceGLES reads the system framebuffer,
 * composites and draws the result back. The overlays point into the ads themselves, so they must
 * be used before a banner or interstitial goes away.
 */
#include "Classes/Shell/Ads/AdOverlayGLES.h"

#include <algorithm>
#include <cmath>

#include "Classes/Shell/Ads/ADBannerView.h"
#include "Classes/Shell/Ads/ADInterstitialAd.h"
#include "Classes/Shell/Display/DisplaySurfaceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// The exact size check is what lets CompositeAdOverlays index the picture without further bounds
// tests.
bool IsShowable(const AdKitAd* ad)
{
    return ad != nullptr && ad->loaded && ad->width > 0 && ad->height > 0 &&
           ad->rgba.size() == static_cast<size_t>(ad->width) * static_cast<size_t>(ad->height) * 4;
}

// The screen pixels [first, last) the fraction range covers.
void PixelSpan(double start, double length, uint32_t size, uint32_t& first, uint32_t& last)
{
    // Both edges are rounded, so ranges that meet share an edge without gap or overlap. On 10
    // pixels, start 0.25 and length 0.5 give 2.5 and 7.5, which round to [3, 8).
    const double from = std::clamp(std::round(start * size), 0.0, static_cast<double>(size));
    const double to = std::clamp(std::round((start + length) * size), 0.0, static_cast<double>(size));
    first = static_cast<uint32_t>(from);
    last = static_cast<uint32_t>(std::max(from, to));
}

uint8_t Blend(uint8_t over, uint8_t under, uint32_t alpha)
{
    // Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 gives (25600 + 12700 +
    // 127) / 255 = 150. Alpha 0 returns the value under it unchanged.
    return static_cast<uint8_t>((over * alpha + under * (255u - alpha) + 127u) / 255u);
}
}  // namespace

std::vector<AdOverlay> CollectAdOverlays()
{
    std::vector<AdOverlay> overlays;
    // Oldest first, so newer banners are painted on top, matching the touch routing, which tries
    // the newest first.
    for (const ADBannerView* banner : ADBannerView::liveBanners())
    {
        const ShellView* parent = banner->superview();
        if (parent == nullptr || banner->isHidden() || !IsShowable(&banner->ad()))
            continue;
        const ViewSize area = parent->bounds();
        const ViewSize size = banner->bounds();
        // The fractions below divide by the parent's size.
        if (area.width <= 0.0 || area.height <= 0.0)
            continue;
        if (banner->isBannerActionInProgress())
        {
            // The ad's page over the whole screen.
            overlays.push_back(AdOverlay{0.0, 0.0, 1.0, 1.0, &banner->ad()});
            continue;
        }
        const ViewPoint center = banner->center();
        // In a 320x480 parent, a 320x50 banner centred at (160, 455) gets left 0 and top 430/480.
        // Centred at y 505 its top is exactly 1.0, so it counts as off the screen.
        const AdOverlay overlay{(center.x - size.width / 2.0) / area.width, (center.y - size.height / 2.0) / area.height,
                                size.width / area.width, size.height / area.height, &banner->ad()};
        // A banner waiting off the screen's edge is not drawn.
        const bool onScreen = overlay.left < 1.0 && overlay.top < 1.0 && overlay.left + overlay.width > 0.0 &&
                              overlay.top + overlay.height > 0.0;
        if (onScreen)
            overlays.push_back(overlay);
    }
    const ADInterstitialAd* interstitial = ADInterstitialAd::presented();
    // Added last, so it covers the banners.
    if (interstitial != nullptr && IsShowable(&interstitial->ad()))
        overlays.push_back(AdOverlay{0.0, 0.0, 1.0, 1.0, &interstitial->ad()});
    return overlays;
}

void CompositeAdOverlays(const std::vector<AdOverlay>& overlays, uint8_t* rgba, uint32_t width, uint32_t height)
{
    for (const AdOverlay& overlay : overlays)
    {
        if (!IsShowable(overlay.ad))
            continue;
        uint32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        PixelSpan(overlay.left, overlay.width, width, x0, x1);
        PixelSpan(overlay.top, overlay.height, height, y0, y1);
        // The unrounded span keeps the picture's scale exact. It is divided by only inside the
        // loops, which do not run for a span of zero.
        const double spanX = overlay.width * width;
        const double spanY = overlay.height * height;
        const AdKitAd& ad = *overlay.ad;
        for (uint32_t y = y0; y < y1; ++y)
        {
            // Nearest picture pixel of the screen pixel's centre.
            const double v = (y + 0.5 - overlay.top * height) / spanY;
            // With the rounded edges a pixel centre can land on the picture's far end: in a span
            // from 2.5 to 7.5, pixel 7 gives exactly 1.0, and the clamp brings that back to the
            // last row.
            const auto ay = static_cast<size_t>(std::clamp(v * ad.height, 0.0, ad.height - 1.0));
            // Overlays measure from the top while the frame's rows start at the bottom, so in a
            // frame 480 high screen row 0 is memory row 479.
            uint8_t* row = rgba + static_cast<size_t>(height - 1 - y) * width * 4;
            for (uint32_t x = x0; x < x1; ++x)
            {
                const double u = (x + 0.5 - overlay.left * width) / spanX;
                const auto ax = static_cast<size_t>(std::clamp(u * ad.width, 0.0, ad.width - 1.0));
                const uint8_t* source = ad.rgba.data() + (ay * static_cast<size_t>(ad.width) + ax) * 4;
                uint8_t* target = row + static_cast<size_t>(x) * 4;
                const uint32_t alpha = source[3];
                for (int channel = 0; channel < 3; ++channel)
                    target[channel] = Blend(source[channel], target[channel], alpha);
                // Covered pixels end up opaque whatever alpha the frame had.
                target[3] = 255;
            }
        }
    }
}

bool DrawAdsOverSurfaceGLES(MoxelDisplaySurfaceGLES& surface)
{
    const std::vector<AdOverlay> overlays = CollectAdOverlays();
    // Checked before the framebuffer is read, so a frame without ads costs no read-back.
    if (overlays.empty() || GetGfxDeviceUnchecked() == nullptr || surface.systemFramebuffer == 0)
        return false;
    const uint32_t width = surface.systemSurfaceWidth;
    const uint32_t height = surface.systemSurfaceHeight;
    std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 4);
    // The frame is empty when the surface has a zero width or height.
    if (frame.empty() || !ReadSystemFramebufferGLES(surface, frame.data(), frame.size()))
        return false;
    CompositeAdOverlays(overlays, frame.data(), width, height);
    // Nearest: the frame comes back pixel for pixel.
    return DrawImageOverSystemFramebufferGLES(surface, frame.data(), frame.size(), static_cast<int>(width),
                                              static_cast<int>(height), false);
}
