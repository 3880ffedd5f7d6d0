/*
 * Places an ad banner in its parent view and links the ad's callbacks to the engine and the pause
 * state. The layout, the manual point and the showing flag are stored, and each change runs
 * layoutBannerImpl, which works the position out afresh from them. Not showing means parked below
 * the parent's bottom edge, while the view's hidden flag serves rotations. The parent and the
 * listener and touch lists are given plain pointers, so the destructor has to undo each
 * registration.
 */
#include "Classes/Shell/MoxelADBanner.h"

#include <cstdio>
#include <cstring>

#include "Classes/Shell/AdAnswers.h"
#include "Classes/Shell/EngineInterface.h"
#include "Platform/Host/HostScreens.h"

namespace
{
constexpr int kTouchesMeasuredInGameView = 1;
constexpr int kPlaceBits = 3;
// Layout 9 is binary 1001: the low bits give 1, the bottom, and shifting right by two gives 2, the
// horizontal centre.
constexpr int kHorizontalShift = 2;

double BannerCenterX(int layout, int type, double parentWidth, double bannerWidth, double manualX)
{
    // Banners other than the medium rectangle are centred across the parent whatever the layout,
    // so the manual x has no effect on them.
    if (type != ADAdTypeMediumRectangle)
        return parentWidth / 2.0;
    if (layout == kADBannerLayoutManual)
        return manualX;
    switch ((layout >> kHorizontalShift) & kPlaceBits)
    {
        case kADBannerPlaceTop: return bannerWidth / 2.0;
        case kADBannerPlaceBottom: return parentWidth - bannerWidth / 2.0;
        case kADBannerPlaceCenter: return parentWidth / 2.0;
        default: return manualX;
    }
}

double BannerCenterY(int layout, int type, bool showing, double parentHeight, double bannerHeight, double manualY)
{
    // Takes precedence over every layout, manual included. With a parent 480 high and a banner 50
    // high the centre is 530, so the banner's top edge at 505 lies clear of the view.
    if (!showing)
        return parentHeight + bannerHeight;
    // Tested before the mask because -1 & 1 is 1, which would send a plain banner to the bottom
    // instead of the manual point.
    if (layout == kADBannerLayoutManual)
        return manualY;
    // A plain banner is only ever at the top or the bottom.
    const int place = type == ADAdTypeMediumRectangle ? (layout & kPlaceBits) : (layout & 1);
    switch (place)
    {
        case kADBannerPlaceTop: return bannerHeight / 2.0;
        case kADBannerPlaceBottom: return parentHeight - bannerHeight / 2.0;
        case kADBannerPlaceCenter: return parentHeight / 2.0;
        default: return manualY;
    }
}
}  // namespace

MoxelADBanner::MoxelADBanner(ShellView* parent, int layout, int type) : m_Parent(parent)
{
    MoxelRegisterViewControllerListener(this);
    m_View = std::make_unique<ADBannerView>(type);
    HostScreen mainScreen;
    if (FindHostScreen(kMainHostScreen, mainScreen))
        m_View->setContentScaleFactor(mainScreen.scale);
    if (m_Parent != nullptr)
        m_View->setBounds(m_Parent->bounds());
    m_View->setAutoresizingMask(kViewAutoresizingFlexibleSize);
    m_View->setDelegate(this);
    m_BannerLayout = layout;
    // The banner starts parked out of sight; showBanner(true) brings it in.
    m_ShowingBanner = false;
    if (m_Parent != nullptr)
        m_Parent->addSubview(m_View.get());
    layoutBannerImpl();
    EngineRegisterTouchView(m_View.get(), kTouchesMeasuredInGameView);
}

MoxelADBanner::~MoxelADBanner()
{
    MoxelUnregisterViewControllerListener(this);
    // Callbacks are cut off first, and the view leaves its parent while it still exists; m_View
    // frees it after this body ends.
    m_View->setDelegate(nullptr);
    EngineUnregisterTouchView(m_View.get());
    m_View->removeFromSuperview();
}

void MoxelADBanner::layoutBanner(int layout)
{
    m_BannerLayout = layout;
    layoutBannerImpl();
}

void MoxelADBanner::positionForUserLayout(ViewPoint center)
{
    // The point is kept even when the current layout ignores it, and takes effect once a manual
    // place is chosen.
    m_UserLayoutCenter = center;
    layoutBannerImpl();
}

void MoxelADBanner::showBanner(bool show)
{
    // Unhidden for both values, since with false the position below the edge keeps the banner out
    // of view.
    m_View->setHidden(false);
    m_ShowingBanner = show;
    layoutBannerImpl();
}

void MoxelADBanner::layoutBannerImpl()
{
    if (m_Parent == nullptr)
        return;
    const ViewSize parent = m_Parent->bounds();
    const ViewSize banner = m_View->bounds();
    const int type = m_View->adType();
    m_View->setCenter(ViewPoint{
        BannerCenterX(m_BannerLayout, type, parent.width, banner.width, m_UserLayoutCenter.x),
        BannerCenterY(m_BannerLayout, type, m_ShowingBanner, parent.height, banner.height, m_UserLayoutCenter.y)});
    m_View->setBounds(m_View->sizeThatFits(parent));
    m_Parent->layoutSubviews();
}

bool MoxelADBanner::respondsToSelector(const char* selector) const
{
    return std::strcmp(selector, "interfaceWillChangeOrientation:") == 0 ||
           std::strcmp(selector, "interfaceDidChangeOrientation:") == 0;
}

void MoxelADBanner::interfaceWillChangeOrientation(const HostNotification&) { m_View->setHidden(true); }

void MoxelADBanner::interfaceDidChangeOrientation(const HostNotification&)
{
    // A parked banner keeps the hidden flag set when rotation began, but it is still laid out
    // again because the parent's size may have changed.
    if (m_ShowingBanner)
        m_View->setHidden(false);
    layoutBannerImpl();
}

bool MoxelADBanner::bannerViewActionShouldBegin(ADBannerView*, bool willLeaveApplication)
{
    // The player is paused just for an ad page that opens inside the application. The finish
    // callback clears the pause in either case.
    if (!willLeaveApplication)
        SetPausedForAd(true);
    return true;
}

void MoxelADBanner::bannerViewActionDidFinish(ADBannerView*)
{
    SetPausedForAd(false);
    EngineBannerActionFinished();
}

void MoxelADBanner::bannerViewDidLoadAd(ADBannerView*) { EngineBannerLoaded(); }

void MoxelADBanner::bannerViewDidFailToReceiveAd(ADBannerView*, const std::string& description)
{
    std::printf("ADBannerView error: %s\n", description.c_str());
    std::fflush(stdout);
    // Parks the banner until showBanner(true) is called again; a later successful load is reported
    // to the engine but does not bring it back.
    m_ShowingBanner = false;
    layoutBannerImpl();
}
