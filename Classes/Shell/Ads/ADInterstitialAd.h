// ADInterstitialAd: a full-screen ad in place of the phone's ad framework.
// It loads from the ad kit as soon as it is made and answers its delegate on
// the main queue. Presented from a view controller, it covers that
// controller's view (the controller disappears) until it is dismissed; the
// ad is then used up and tells its delegate it unloaded, or that its action
// finished when its page had been opened. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Platform/AdKit/AdKitInventory.h"

class ShellViewController;
class ADInterstitialAd;

class ADInterstitialAdDelegate
{
public:
    virtual ~ADInterstitialAdDelegate() = default;
    virtual void interstitialAdDidLoad(ADInterstitialAd* ad) = 0;
    virtual void interstitialAdDidFailWithError(ADInterstitialAd* ad, const std::string& description) = 0;
    virtual void interstitialAdDidUnload(ADInterstitialAd* ad) = 0;
    virtual void interstitialAdActionDidFinish(ADInterstitialAd* ad) = 0;
    virtual bool interstitialAdActionShouldBegin(ADInterstitialAd* ad, bool willLeaveApplication) = 0;
};

class ADInterstitialAd
{
public:
    ADInterstitialAd();
    ~ADInterstitialAd();
    ADInterstitialAd(const ADInterstitialAd&) = delete;
    ADInterstitialAd& operator=(const ADInterstitialAd&) = delete;

    ADInterstitialAdDelegate* delegate() const { return m_Delegate; }
    void setDelegate(ADInterstitialAdDelegate* delegate) { m_Delegate = delegate; }
    bool isLoaded() const { return m_Ad.loaded; }
    const AdKitAd& ad() const { return m_Ad; }

    // False, with nothing shown, before the ad loaded, once it was shown, or without a controller.
    bool presentFromViewController(ShellViewController* controller);
    bool isPresented() const { return m_Presenter != nullptr; }
    // A tap on the shown ad: its page opens when the delegate agrees.
    void tapAd();
    // The person closes the ad: the controller appears again, then the delegate hears of it.
    void dismiss();

    // Interstitials alive now.
    static int liveCount();
    // The interstitial shown now, if any; it is drawn over the game.
    static const ADInterstitialAd* presented();
    // The same, for the shell's touch routing, which closes it.
    static ADInterstitialAd* presentedForTouches();

private:
    ADInterstitialAdDelegate* m_Delegate = nullptr;
    AdKitAd m_Ad;
    ShellViewController* m_Presenter = nullptr;
    bool m_Used = false;
    bool m_ActionOpened = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
