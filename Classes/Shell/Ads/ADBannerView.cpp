#include "Classes/Shell/Ads/ADBannerView.h"

#include <algorithm>
#include <map>

#include "Classes/Shell/Ads/ADInterstitialAd.h"
#include "Classes/Shell/Ads/AdAnswers.h"
#include "Classes/Shell/Keyboard/KeyboardOverlay.h"

namespace
{
std::vector<ADBannerView*> g_LiveBanners;
// Touches that began on a banner, by identity, until they end.
std::map<uint64_t, ADBannerView*> g_BannerTouches;
}  // namespace

ADBannerView::ADBannerView(int adType) : m_AdType(adType)
{
    g_LiveBanners.push_back(this);
    const AdKitKind kind = adType == ADAdTypeMediumRectangle ? kAdKitMediumRectangle : kAdKitBanner;
    // The ad arrives after the view is set up, as a network ad would.
    QueueAdAnswer(m_Alive, [this, kind] {
        AdKitAd ad = AdKitLoadAd(kind);
        m_Ad = std::move(ad);
        if (m_Delegate == nullptr)
            return;
        if (m_Ad.loaded)
            m_Delegate->bannerViewDidLoadAd(this);
        else
            m_Delegate->bannerViewDidFailToReceiveAd(this, m_Ad.error);
    });
}

ADBannerView::~ADBannerView()
{
    m_Alive.reset();
    g_LiveBanners.erase(std::remove(g_LiveBanners.begin(), g_LiveBanners.end(), this), g_LiveBanners.end());
    for (auto it = g_BannerTouches.begin(); it != g_BannerTouches.end();)
        it = it->second == this ? g_BannerTouches.erase(it) : std::next(it);
    removeFromSuperview();
}

const std::vector<ADBannerView*>& ADBannerView::liveBanners() { return g_LiveBanners; }

ViewSize ADBannerView::sizeThatFits(ViewSize size) const
{
    if (m_AdType == ADAdTypeMediumRectangle)
        return ViewSize{kMediumRectangleWidth, kMediumRectangleHeight};
    return ViewSize{size.width, kBannerHeight};
}

bool ADBannerView::containsPoint(double x, double y) const
{
    if (m_Hidden || superview() == nullptr)
        return false;
    const ViewSize size = bounds();
    return x >= m_Center.x - size.width / 2.0 && x < m_Center.x + size.width / 2.0 &&
           y >= m_Center.y - size.height / 2.0 && y < m_Center.y + size.height / 2.0;
}

void ADBannerView::touchEnded(const HostTouch& touch)
{
    if (touch.phase != kHostTouchEnded || !m_Ad.loaded || m_ActionInProgress ||
        !containsPoint(touch.inGameView.x, touch.inGameView.y))
        return;
    // Served ads never leave the application: their page opens over the game.
    if (m_Delegate != nullptr && !m_Delegate->bannerViewActionShouldBegin(this, false))
        return;
    m_ActionInProgress = true;
}

void ADBannerView::cancelBannerAction()
{
    if (!m_ActionInProgress)
        return;
    m_ActionInProgress = false;
    if (m_Delegate != nullptr)
        m_Delegate->bannerViewActionDidFinish(this);
}

HostTouchEvent RouteTouchesToAds(const HostTouchEvent& event, std::vector<HostTouch>& storage)
{
    ADInterstitialAd* interstitial = ADInterstitialAd::presentedForTouches();
    if (g_LiveBanners.empty() && g_BannerTouches.empty() && interstitial == nullptr)
        return event;
    storage.assign(event.touches, event.touches + event.touchCount);
    HostTouchEvent routed = event;
    routed.touches = storage.data();
    if (interstitial != nullptr)
    {
        // The interstitial covers the screen: its touches are its own, and a lift closes it.
        for (HostTouch& touch : storage)
            touch.view = interstitial;
        for (const HostTouch& touch : storage)
            if (touch.phase == kHostTouchEnded)
            {
                interstitial->dismiss();
                break;
            }
        return routed;
    }
    // An open ad page covers the screen: every touch is the page's, and a lift closes it.
    const auto page = std::find_if(g_LiveBanners.begin(), g_LiveBanners.end(),
                                   [](const ADBannerView* banner) { return banner->isBannerActionInProgress(); });
    for (HostTouch& touch : storage)
    {
        if (page != g_LiveBanners.end())
        {
            touch.view = *page;
            g_BannerTouches.erase(touch.identity);
            if (touch.phase == kHostTouchEnded)
            {
                (*page)->cancelBannerAction();
                break;
            }
            continue;
        }
        auto owner = g_BannerTouches.find(touch.identity);
        ADBannerView* banner = owner != g_BannerTouches.end() ? owner->second : nullptr;
        // A touch on the keyboard lying over a banner is the keyboard's.
        if (banner == nullptr && touch.phase == kHostTouchBegan && !IsKeyboardTouch(touch))
        {
            // The front-most banner under the finger takes it.
            for (auto it = g_LiveBanners.rbegin(); it != g_LiveBanners.rend() && banner == nullptr; ++it)
                if ((*it)->containsPoint(touch.inGameView.x, touch.inGameView.y))
                    banner = *it;
            if (banner != nullptr)
                g_BannerTouches[touch.identity] = banner;
        }
        if (banner == nullptr)
            continue;
        touch.view = banner;
        if (IsHostTouchOver(touch.phase))
        {
            g_BannerTouches.erase(touch.identity);
            banner->touchEnded(touch);
        }
    }
    return routed;
}
