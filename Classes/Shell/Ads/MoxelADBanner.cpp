/*
 * Keeps a banner's view placed inside its parent and turns the view's callbacks into engine events
 * and a pause of the player. Changes of layout, manual point or showing state, a failed load and
 * the end of a rotation finish in layoutBannerImpl, which derives the centre from the stored
 * layout, flag and point. Not showing means standing below the parent; the view's hidden flag
 * covers rotations. The constructor registers the object as listener and delegate and its view for
 * touches, and the destructor undoes this.
 */
#include "Classes/Shell/Ads/MoxelADBanner.h"

#include <cstdio>
#include <cstring>

#include "Classes/Shell/Ads/AdAnswers.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Platform/Host/HostScreens.h"

namespace
{
constexpr int kTouchesMeasuredInGameView = 1;
constexpr int kPlaceBits = 3;
constexpr int kHorizontalShift = 2;

double BannerCenterX(int layout, int type, double parentWidth, double bannerWidth, double manualX)
{
    if (type != ADAdTypeMediumRectangle)
        return parentWidth / 2.0;
    if (layout == kADBannerLayoutManual)
        return manualX;
    // Bits 2 and 3 hold the horizontal place: layout 6 gives (6 >> 2) & 3 = 1, right, so a 300
    // wide banner in a 1024 wide parent is centred at 1024 - 150 = 874.
    switch ((layout >> kHorizontalShift) & kPlaceBits)
    {
        case kADBannerPlaceLeft: return bannerWidth / 2.0;
        case kADBannerPlaceRight: return parentWidth - bannerWidth / 2.0;
        case kADBannerPlaceCenter: return parentWidth / 2.0;
        default: return manualX;
    }
}

double BannerCenterY(int layout, int type, bool showing, double parentHeight, double bannerHeight, double manualY)
{
    // Tested before the layout, so a manual banner leaves the screen too. With a parent 768 high
    // and a banner 66 high the centre is 834 and the top edge 801, wholly below the parent.
    if (!showing)
        return parentHeight + bannerHeight;
    if (layout == kADBannerLayoutManual)
        return manualY;
    // A plain banner is only ever at the top or the bottom.
    const int place = type == ADAdTypeMediumRectangle ? (layout & kPlaceBits) : (layout & 1);
    // For a plain banner the mask has turned 2 into top and 3 into bottom, so only the medium
    // rectangle reaches the last two cases.
    switch (place)
    {
        case kADBannerPlaceTop: return bannerHeight / 2.0;
        case kADBannerPlaceBottom: return parentHeight - bannerHeight / 2.0;
        case kADBannerPlaceCenter: return parentHeight / 2.0;
        default: return manualY;
    }
}
}  // namespace

MoxelADBanner::MoxelADBanner(ShellView* parent, int layout, int type) : _parent(parent)
{
    MoxelRegisterViewControllerListener(this);
    _view = std::make_unique<ADBannerView>(type);
    HostScreen mainScreen;
    if (FindHostScreen(kMainHostScreen, mainScreen))
        _view->setContentScaleFactor(mainScreen.scale);
    if (_parent != nullptr)
        _view->setBounds(_parent->bounds());
    _view->setAutoresizingMask(kViewAutoresizingFlexibleSize);
    _view->setDelegate(this);
    _bannerLayout = layout;
    _showingBanner = false;
    if (_parent != nullptr)
        _parent->addSubview(_view.get());
    layoutBannerImpl();
    EngineRegisterTouchView(_view.get(), kTouchesMeasuredInGameView);
}

MoxelADBanner::~MoxelADBanner()
{
    // The ad's page goes with the banner: the player it paused runs again.
    if (_view->isBannerActionInProgress())
        SetPausedForAd(false);
    MoxelUnregisterViewControllerListener(this);
    _view->setDelegate(nullptr);
    EngineUnregisterTouchView(_view.get());
    _view->removeFromSuperview();
}

void MoxelADBanner::layoutBanner(int layout)
{
    _bannerLayout = layout;
    layoutBannerImpl();
}

void MoxelADBanner::positionForUserLayout(ViewPoint center)
{
    _userLayoutCenter = center;
    layoutBannerImpl();
}

void MoxelADBanner::showBanner(bool show)
{
    // Cleared even when show is false: the place below the parent keeps the banner out of sight
    // then.
    _view->setHidden(false);
    _showingBanner = show;
    layoutBannerImpl();
}

void MoxelADBanner::layoutBannerImpl()
{
    if (_parent == nullptr)
        return;
    const ViewSize parent = _parent->bounds();
    const ViewSize banner = _view->bounds();
    const int type = _view->adType();
    _view->setCenter(ViewPoint{
        BannerCenterX(_bannerLayout, type, parent.width, banner.width, _userLayoutCenter.x),
        BannerCenterY(_bannerLayout, type, _showingBanner, parent.height, banner.height, _userLayoutCenter.y)});
    _view->setBounds(_view->sizeThatFits(parent));
    _parent->layoutSubviews();
}

bool MoxelADBanner::respondsToSelector(const char* selector) const
{
    return std::strcmp(selector, "interfaceWillChangeOrientation:") == 0 ||
           std::strcmp(selector, "interfaceDidChangeOrientation:") == 0;
}

void MoxelADBanner::interfaceWillChangeOrientation(const HostNotification&) { _view->setHidden(true); }

void MoxelADBanner::interfaceDidChangeOrientation(const HostNotification&)
{
    // A banner that is not showing stays hidden until the next showBanner call.
    if (_showingBanner)
        _view->setHidden(false);
    layoutBannerImpl();
}

bool MoxelADBanner::bannerViewActionShouldBegin(ADBannerView*, bool willLeaveApplication)
{
    // Pauses only for a page opened inside the application; bannerViewActionDidFinish or the
    // destructor ends that pause.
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
    // The banner stays off the edge until showBanner(true); a later load only informs the engine.
    _showingBanner = false;
    layoutBannerImpl();
}
