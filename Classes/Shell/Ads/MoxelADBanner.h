// MoxelADBanner: a banner ad inside a parent view at a chosen layout. It
// reports clicks and loads to the engine as pending events, pauses the
// player while the ad's page covers the game, moves off the bottom edge
// while it has no ad to show, and hides during rotations. Nothing in the
// game creates one; a native extension may. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Classes/Shell/Ads/ADBannerView.h"
#include "Classes/Shell/App/PluginListeners.h"

// Layout -1 is manual (the centre is the manual point); otherwise the low two
// bits place the banner vertically and, for the medium rectangle, the next
// two horizontally.
enum MoxelADBannerLayout
{
    kADBannerLayoutManual = -1,
};
enum MoxelADBannerPlace
{
    kADBannerPlaceTop = 0,
    kADBannerPlaceBottom = 1,
    kADBannerPlaceLeft = 0,
    kADBannerPlaceRight = 1,
    kADBannerPlaceCenter = 2,
    kADBannerPlaceManual = 3,
};

class MoxelADBanner : public ADBannerViewDelegate, public MoxelViewControllerListener
{
public:
    // initWithParent:layout:type:, and initWithParent:layout: with type 0.
    MoxelADBanner(ShellView* parent, int layout, int type = ADAdTypeBanner);
    ~MoxelADBanner() override;

    ADBannerView* view() const { return _view.get(); }
    bool adVisible() const { return _showingBanner; }

    // layoutBanner:
    void layoutBanner(int layout);
    // positionForUserLayout:
    void positionForUserLayout(ViewPoint center);
    // showBanner:
    void showBanner(bool show);

    bool respondsToSelector(const char* selector) const override;
    void interfaceWillChangeOrientation(const HostNotification&) override;
    void interfaceDidChangeOrientation(const HostNotification&) override;

    // bannerViewActionShouldBegin:willLeaveApplication:
    bool bannerViewActionShouldBegin(ADBannerView* banner, bool willLeaveApplication) override;
    // bannerViewActionDidFinish:
    void bannerViewActionDidFinish(ADBannerView* banner) override;
    // bannerViewDidLoadAd:
    void bannerViewDidLoadAd(ADBannerView* banner) override;
    // bannerView:didFailToReceiveAdWithError:
    void bannerViewDidFailToReceiveAd(ADBannerView* banner, const std::string& description) override;

private:
    void layoutBannerImpl();

    std::unique_ptr<ADBannerView> _view;
    ShellView* _parent;
    ViewPoint _userLayoutCenter;
    int _bannerLayout = 0;
    bool _showingBanner = false;
};
