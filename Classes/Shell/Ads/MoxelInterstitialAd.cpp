/*
 * Owns at most one full-screen ad and tracks its presentation in a state shared by the whole
 * process. show() moves the state from idle to presented, the controller's disappearance pauses
 * the player and moves it on to paused behind, and the next appearance resumes the player and
 * returns it to idle. In other states the two view callbacks do nothing. A used-up or failed ad is
 * replaced or dropped through its delegate callbacks.
 */
#include "Classes/Shell/Ads/MoxelInterstitialAd.h"

#include <cstdio>
#include <cstring>

#include "Classes/Shell/Ads/AdAnswers.h"
#include "Classes/Shell/Engine/EngineInterface.h"

namespace
{
int g_InterstitialPresentation = kInterstitialIdle;
}  // namespace

int GetInterstitialPresentation() { return g_InterstitialPresentation; }

MoxelInterstitialAd::MoxelInterstitialAd(ShellViewController* controller, bool autoReload)
    : _presentController(controller), _autoReload(autoReload)
{
    MoxelRegisterViewControllerListener(this);
    _view = std::make_unique<ADInterstitialAd>();
    _view->setDelegate(this);
}

MoxelInterstitialAd::~MoxelInterstitialAd()
{
    // Detached before the dismissal, so no ad callback can reload or unload the view during
    // destruction.
    if (_view != nullptr)
        _view->setDelegate(nullptr);
    // A shown ad goes with its owner: the controller appears again, which
    // this listener still hears, so the player it paused runs again.
    if (_view != nullptr && _view->isPresented())
        _view->dismiss();
    MoxelUnregisterViewControllerListener(this);
}

void MoxelInterstitialAd::show()
{
    // Set before presenting, in case the controller disappears during the call: viewDidDisappear
    // pauses only when it finds this state.
    g_InterstitialPresentation = kInterstitialPresented;
    // An ad that could not be shown leaves no presentation behind: a later,
    // unrelated disappearance of the controller must not pause the player.
    if (_view == nullptr || !_view->presentFromViewController(_presentController))
        g_InterstitialPresentation = kInterstitialIdle;
}

void MoxelInterstitialAd::unloadAD()
{
    if (_view != nullptr)
        _view->setDelegate(nullptr);
    _view.reset();
}

void MoxelInterstitialAd::reloadAD()
{
    unloadAD();
    _view = std::make_unique<ADInterstitialAd>();
    _view->setDelegate(this);
}

void MoxelInterstitialAd::reloadOrUnload()
{
    // Without auto-reload _view stays null, and show() falls back to idle until reloadAD() makes a
    // new ad.
    if (_autoReload)
        reloadAD();
    else
        unloadAD();
}

bool MoxelInterstitialAd::respondsToSelector(const char* selector) const
{
    return std::strcmp(selector, "viewWillAppear:") == 0 || std::strcmp(selector, "viewDidDisappear:") == 0;
}

void MoxelInterstitialAd::viewDidDisappear(const HostNotification&)
{
    if (g_InterstitialPresentation != kInterstitialPresented)
        return;
    SetPausedForAd(true);
    g_InterstitialPresentation = kInterstitialPausedBehind;
}

void MoxelInterstitialAd::viewWillAppear(const HostNotification&)
{
    if (g_InterstitialPresentation != kInterstitialPausedBehind)
        return;
    SetPausedForAd(false);
    g_InterstitialPresentation = kInterstitialIdle;
}

void MoxelInterstitialAd::interstitialAdDidLoad(ADInterstitialAd*) { EngineInterstitialLoaded(); }

void MoxelInterstitialAd::interstitialAdDidFailWithError(ADInterstitialAd*, const std::string& description)
{
    std::printf("ADInterstitialAd error: %s\n", description.c_str());
    std::fflush(stdout);
    // A failed ad is replaced whatever _autoReload says.
    reloadAD();
}

void MoxelInterstitialAd::interstitialAdDidUnload(ADInterstitialAd*) { reloadOrUnload(); }

void MoxelInterstitialAd::interstitialAdActionDidFinish(ADInterstitialAd*) { reloadOrUnload(); }

bool MoxelInterstitialAd::interstitialAdActionShouldBegin(ADInterstitialAd*, bool) { return true; }
