/*
 * Runs a full-screen ad and pauses the player while the ad covers the game. The pause follows the
 * view controller's messages: show marks the ad presented, the game view disappearing pauses, and
 * its reappearing resumes. An ad object is replaced or dropped once used, depending on the
 * auto-reload flag, so the view pointer may be null between ads.
 */
#include "Classes/Shell/MoxelInterstitialAd.h"

#include <cstdio>
#include <cstring>

#include "Classes/Shell/AdAnswers.h"
#include "Classes/Shell/EngineInterface.h"

namespace
{
// Shared by all instances. It moves from idle to presented to paused-behind and back to idle, and
// each handler acts on just the state before its own step.
int g_InterstitialPresentation = kInterstitialIdle;
}  // namespace

int GetInterstitialPresentation() { return g_InterstitialPresentation; }

MoxelInterstitialAd::MoxelInterstitialAd(ShellViewController* controller, bool autoReload)
    : m_PresentController(controller), m_AutoReload(autoReload)
{
    MoxelRegisterViewControllerListener(this);
    m_View = std::make_unique<ADInterstitialAd>();
    m_View->setDelegate(this);
}

MoxelInterstitialAd::~MoxelInterstitialAd()
{
    MoxelUnregisterViewControllerListener(this);
    if (m_View != nullptr)
        m_View->setDelegate(nullptr);
}

void MoxelInterstitialAd::show()
{
    // Set before presenting, so a disappearance reported during the presentation is already
    // recognised as the ad's doing.
    g_InterstitialPresentation = kInterstitialPresented;
    if (m_View != nullptr)
        m_View->presentFromViewController(m_PresentController);
}

void MoxelInterstitialAd::unloadAD()
{
    // Detached first, so the ad cannot call back into this object while it is being destroyed.
    if (m_View != nullptr)
        m_View->setDelegate(nullptr);
    m_View.reset();
}

void MoxelInterstitialAd::reloadAD()
{
    unloadAD();
    m_View = std::make_unique<ADInterstitialAd>();
    m_View->setDelegate(this);
}

void MoxelInterstitialAd::reloadOrUnload()
{
    if (m_AutoReload)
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
    // The game view can disappear for other reasons; without this test those would pause the
    // player too.
    if (g_InterstitialPresentation != kInterstitialPresented)
        return;
    SetPausedForAd(true);
    g_InterstitialPresentation = kInterstitialPausedBehind;
}

void MoxelInterstitialAd::viewWillAppear(const HostNotification&)
{
    // Ignores appearances that do not follow an ad, leaving a pause set elsewhere untouched.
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
    // A failed load gets a fresh ad even when auto-reload is off, unlike an ad that finished or
    // unloaded.
    reloadAD();
}

void MoxelInterstitialAd::interstitialAdDidUnload(ADInterstitialAd*) { reloadOrUnload(); }

void MoxelInterstitialAd::interstitialAdActionDidFinish(ADInterstitialAd*) { reloadOrUnload(); }

bool MoxelInterstitialAd::interstitialAdActionShouldBegin(ADInterstitialAd*, bool) { return true; }
