/*
 * Takes one full-screen ad through loading, presentation, tap and dismissal, telling the view
 * controller and the delegate as it goes. The load is answered from a queued event, and
 * presentation is refused until that has succeeded. The presented ad is kept in a file-wide
 * pointer that drawing and touch routing read.
 */
#include "Classes/Shell/Ads/ADInterstitialAd.h"

#include "Classes/Shell/Ads/AdAnswers.h"
#include "Classes/Shell/Views/ShellView.h"

namespace
{
int g_LiveInterstitials = 0;
ADInterstitialAd* g_PresentedInterstitial = nullptr;
}  // namespace

ADInterstitialAd::ADInterstitialAd()
{
    ++g_LiveInterstitials;
    // The load runs in a later event, so a delegate set after construction still hears the answer.
    // Capturing this relies on m_Alive: once it is gone, the answer is dropped.
    QueueAdAnswer(m_Alive, [this] {
        m_Ad = AdKitLoadAd(kAdKitInterstitial);
        if (m_Delegate == nullptr)
            return;
        if (m_Ad.loaded)
            m_Delegate->interstitialAdDidLoad(this);
        else
            m_Delegate->interstitialAdDidFailWithError(this, m_Ad.error);
    });
}

ADInterstitialAd::~ADInterstitialAd()
{
    m_Alive.reset();
    --g_LiveInterstitials;
    if (g_PresentedInterstitial == this)
        g_PresentedInterstitial = nullptr;
}

int ADInterstitialAd::liveCount() { return g_LiveInterstitials; }

const ADInterstitialAd* ADInterstitialAd::presented() { return g_PresentedInterstitial; }

ADInterstitialAd* ADInterstitialAd::presentedForTouches() { return g_PresentedInterstitial; }

bool ADInterstitialAd::presentFromViewController(ShellViewController* controller)
{
    if (controller == nullptr || !m_Ad.loaded || m_Used || m_Presenter != nullptr)
        return false;
    m_Presenter = controller;
    // Never reset, so an ad can be presented only once, even after it is dismissed.
    m_Used = true;
    g_PresentedInterstitial = this;
    controller->viewWillDisappear(true);
    controller->viewDidDisappear(true);
    return true;
}

void ADInterstitialAd::tapAd()
{
    if (m_Presenter == nullptr || m_ActionOpened)
        return;
    // Served ads never leave the application.
    m_ActionOpened = m_Delegate == nullptr || m_Delegate->interstitialAdActionShouldBegin(this, false);
}

void ADInterstitialAd::dismiss()
{
    if (m_Presenter == nullptr)
        return;
    ShellViewController* controller = m_Presenter;
    // Cleared before the callbacks, so a dismiss called from inside one returns at once.
    m_Presenter = nullptr;
    if (g_PresentedInterstitial == this)
        g_PresentedInterstitial = nullptr;
    controller->viewWillAppear(true);
    controller->viewDidAppear(true);
    if (m_Delegate == nullptr)
        return;
    // The delegate may release this ad in its answer: nothing is touched after it.
    if (m_ActionOpened)
        m_Delegate->interstitialAdActionDidFinish(this);
    else
        m_Delegate->interstitialAdDidUnload(this);
}
