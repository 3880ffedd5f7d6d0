// MoxelInterstitialAd: a full-screen ad presented from a view controller. It
// reports loads to the engine as a pending event, pauses the player while
// the ad covers the game and, with auto-reload, makes a fresh ad once one
// is used up. Nothing in the game creates one; a native extension may. Main
// thread only.
#pragma once

#include <memory>

#include "Classes/Shell/Ads/ADInterstitialAd.h"
#include "Classes/Shell/App/PluginListeners.h"

class ShellViewController;

// The process-wide presentation state of the interstitial.
enum InterstitialPresentation
{
    kInterstitialIdle = 0,
    kInterstitialPresented = 1,
    kInterstitialPausedBehind = 2,
};
int GetInterstitialPresentation();

class MoxelInterstitialAd : public ADInterstitialAdDelegate, public MoxelViewControllerListener
{
public:
    // initWithController:autoReload:
    MoxelInterstitialAd(ShellViewController* controller, bool autoReload);
    ~MoxelInterstitialAd() override;

    // Null once unloaded.
    ADInterstitialAd* view() const { return _view.get(); }

    void show();
    void unloadAD();
    void reloadAD();

    bool respondsToSelector(const char* selector) const override;
    void viewWillAppear(const HostNotification&) override;
    void viewDidDisappear(const HostNotification&) override;

    // interstitialAdDidLoad:
    void interstitialAdDidLoad(ADInterstitialAd* ad) override;
    // interstitialAd:didFailWithError:
    void interstitialAdDidFailWithError(ADInterstitialAd* ad, const std::string& description) override;
    // interstitialAdDidUnload:
    void interstitialAdDidUnload(ADInterstitialAd* ad) override;
    // interstitialAdActionDidFinish:
    void interstitialAdActionDidFinish(ADInterstitialAd* ad) override;
    // interstitialAdActionShouldBegin:willLeaveApplication:
    bool interstitialAdActionShouldBegin(ADInterstitialAd* ad, bool willLeaveApplication) override;

private:
    void reloadOrUnload();

    std::unique_ptr<ADInterstitialAd> _view;
    ShellViewController* _presentController;
    bool _autoReload;
};
