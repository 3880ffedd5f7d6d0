// ADBannerView: the banner ad view the shell's banner puts inside a parent
// view, in place of the phone's ad framework. It loads its ad from the ad
// kit as soon as it is made and answers its delegate later, on the main
// queue. A touch that lifts on a loaded, shown banner is a click: it opens
// the ad's page over the game (when the delegate agrees) until the page is
// closed (by a tap on it, or cancelBannerAction). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Shell/Views/ShellView.h"
#include "Platform/AdKit/AdKitInventory.h"
#include "Platform/Host/HostTouch.h"

enum ADAdType
{
    ADAdTypeBanner = 0,
    ADAdTypeMediumRectangle = 1,
};

struct ViewPoint
{
    double x = 0.0;
    double y = 0.0;
};

class ADBannerView;

class ADBannerViewDelegate
{
public:
    virtual ~ADBannerViewDelegate() = default;
    virtual bool bannerViewActionShouldBegin(ADBannerView* banner, bool willLeaveApplication) = 0;
    virtual void bannerViewActionDidFinish(ADBannerView* banner) = 0;
    virtual void bannerViewDidLoadAd(ADBannerView* banner) = 0;
    virtual void bannerViewDidFailToReceiveAd(ADBannerView* banner, const std::string& description) = 0;
};

class ADBannerView : public ShellView
{
public:
    // The sizes the ads come in, in points; a plain banner spans its parent's width.
    static constexpr double kBannerHeight = 50.0;
    static constexpr double kMediumRectangleWidth = 300.0;
    static constexpr double kMediumRectangleHeight = 250.0;

    explicit ADBannerView(int adType);
    ~ADBannerView() override;

    int adType() const { return m_AdType; }
    ADBannerViewDelegate* delegate() const { return m_Delegate; }
    void setDelegate(ADBannerViewDelegate* delegate) { m_Delegate = delegate; }
    bool isHidden() const { return m_Hidden; }
    void setHidden(bool hidden) { m_Hidden = hidden; }
    // In the parent's coordinates.
    ViewPoint center() const { return m_Center; }
    void setCenter(ViewPoint center) { m_Center = center; }
    // sizeThatFits:
    ViewSize sizeThatFits(ViewSize size) const;

    bool isBannerLoaded() const { return m_Ad.loaded; }
    // The loaded ad's picture, drawn over the game while the banner shows.
    const AdKitAd& ad() const { return m_Ad; }
    bool isBannerActionInProgress() const { return m_ActionInProgress; }
    // The ad's page closes: the delegate hears the action finished.
    void cancelBannerAction();

    // Whether a point of the parent lies on the banner as shown.
    bool containsPoint(double x, double y) const;
    // Touches the shell routed to the banner.
    void touchEnded(const HostTouch& touch);

    // Banners alive now, oldest first (the shell's touch routing walks them).
    static const std::vector<ADBannerView*>& liveBanners();

private:
    int m_AdType;
    ADBannerViewDelegate* m_Delegate = nullptr;
    bool m_Hidden = false;
    bool m_ActionInProgress = false;
    ViewPoint m_Center;
    AdKitAd m_Ad;
    // Cleared when the view goes, so a load answered later finds it gone.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// The shell's hit test for touches of the game view: a touch that begins on a
// shown banner belongs to that banner for the rest of its life (its view
// becomes the banner, which the touch buffer measures in the game view), and
// a lift on it reaches the banner. While a banner's ad page is open, every
// touch is the page's and a lift anywhere closes it; the same holds for a
// presented interstitial. `storage` holds the routed touches.
HostTouchEvent RouteTouchesToAds(const HostTouchEvent& event, std::vector<HostTouch>& storage);
