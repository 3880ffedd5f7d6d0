// MoxelADBanner: a banner ad inside a parent view at a chosen layout. It
// reports clicks and loads to the engine as pending events, pauses the
// player while the ad's page covers the game, moves off the bottom edge
// while it has no ad to show, and hides during rotations. Nothing in the
// game creates one; a native extension may. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Classes/Shell/ADBannerView.h"
#include "Classes/Shell/PluginListeners.h"

// Layout -1 is manual (the centre is the manual point); otherwise the low two
// bits place the banner vertically and, for the medium rectangle, the next
// two horizontally.
enum MoxelADBannerLayout
{
    kADBannerLayoutManual = -1,
};
enum MoxelADBannerPlace
{
    kADBannerPlaceTop = 0,  // left, horizontally
    kADBannerPlaceBottom = 1,  // right, horizontally
    kADBannerPlaceCenter = 2,
    kADBannerPlaceManual = 3,
};

class MoxelADBanner : public ADBannerViewDelegate, public MoxelViewControllerListener
{
public:
    // initWithParent:layout:type:, and initWithParent:layout: with type 0.
    MoxelADBanner(ShellView* parent, int layout, int type = ADAdTypeBanner);
    ~MoxelADBanner() override;

    ADBannerView* view() const { return m_View.get(); }
    bool adVisible() const { return m_ShowingBanner; }

    void layoutBanner(int layout);
    void positionForUserLayout(ViewPoint center);
    void showBanner(bool show);

    bool respondsToSelector(const char* selector) const override;
    void interfaceWillChangeOrientation(const HostNotification&) override;
    void interfaceDidChangeOrientation(const HostNotification&) override;

    bool bannerViewActionShouldBegin(ADBannerView* banner, bool willLeaveApplication) override;
    void bannerViewActionDidFinish(ADBannerView* banner) override;
    void bannerViewDidLoadAd(ADBannerView* banner) override;
    void bannerViewDidFailToReceiveAd(ADBannerView* banner, const std::string& description) override;

private:
    void layoutBannerImpl();

    std::unique_ptr<ADBannerView> m_View;
    ShellView* m_Parent;
    ViewPoint m_UserLayoutCenter;
    int m_BannerLayout = 0;
    bool m_ShowingBanner = false;
};
