// Banner and interstitial ads served from a local ad folder: placement by
// layout and load result, clicks from touches on the banner, the pending
// engine events, auto-reload and the player paused while an ad covers the
// game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/Shell/Ads/ADBannerView.h"
#include "Classes/Shell/Ads/AdOverlayGLES.h"
#include "Classes/Shell/Ads/MoxelADBanner.h"
#include "Classes/Shell/Ads/MoxelInterstitialAd.h"
#include "Classes/Shell/App/AdsAccess.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Engine/PlayerPrefsSave.h"
#include "Classes/Shell/Views/MoxelViewControllers.h"
#include "Platform/Host/ShellQueues.h"
#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"
#include "Tests/Classes/Shell/Display/DisplayTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
namespace fs = std::filesystem;

// The view size the touch coordinates and expected places are worked out against. TouchAt repeats
// it as 320 by 480, so the two have to change together.
constexpr ViewSize kParent = {320.0, 480.0};

// A scratch folder that is the ad kit's folder while the object lives. The kit holds one folder at
// a time: making a second AdFolder points the kit at the newer one, and destroying either leaves
// the kit with no folder set.
class AdFolder
{
public:
    AdFolder()
    {
        // The process id keeps test processes running side by side apart, and the counter keeps
        // folders within one process apart: process 4242 gets names ending in 4242-0, then 4242-1.
        m_Path = fs::temp_directory_path() / ("pellmora-ads-" + std::to_string(getpid()) + "-" +
                                              std::to_string(s_Count++));
        fs::create_directories(m_Path);
        AdKitSetFolder(m_Path.string());
    }
    ~AdFolder()
    {
        // Unset before the files go, so the kit is not left pointing at a deleted folder.
        AdKitSetFolder("");
        // The error_code overload reports a failed removal instead of throwing, which inside a
        // destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(m_Path, ignored);
    }
    // Replaces whatever manifest was there. The temporary stream closes at the end of the
    // statement, so the text is on disk when the call returns and a test can change the inventory
    // halfway through. The text is not checked, which lets tests write broken JSON.
    void WriteManifest(const std::string& json) const { std::ofstream(m_Path / "ads.json") << json; }
    // A picture of one colour (transparent black unless given).
    void WriteImage(const std::string& name, int width, int height, std::array<uint8_t, 4> rgba = {}) const
    {
        Image image(width, height, kTexFormatRGBA32);
        // Pixels are written as one unbroken run of four bytes each: a 32 by 5 banner is 160
        // pixels, 640 bytes.
        for (int i = 0; i < width * height; ++i)
            std::copy(rgba.begin(), rgba.end(), image.GetImageData() + i * 4);
        DynamicArray<uint8_t> png;
        // A failed ASSERT returns from this helper alone, not from the test that called it. The
        // test is marked failed but carries on without the picture file.
        ASSERT_TRUE(EncodeImageToPNG(image, png));
        std::ofstream(m_Path / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    fs::path Path() const { return m_Path; }

private:
    // Shared by the AdFolder objects of the process and not reset between tests, so a name is not
    // used twice in one run.
    static inline int s_Count = 0;
    fs::path m_Path;
};

// Every ad served, every answer delivered, the player running; preference saves do nothing.
class AdsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Reports success without writing anything. TearDown takes it out again as its last step,
        // after the remaining events have been handled.
        SetPlayerPrefsSaveFunction([] { return true; });
        m_Folder.WriteImage("banner.png", 32, 5);
        m_Folder.WriteImage("rect.png", 30, 25);
        m_Folder.WriteImage("full.png", 64, 96);
        m_Folder.WriteManifest(R"({"banner": {"image": "banner.png"}, "mediumRectangle": {"image": "rect.png"},
                                   "interstitial": {"image": "full.png"}})");
        // Run before the test creates its ads, so that events already waiting are dealt with here
        // and not in the middle of the test's own steps.
        DeliverApplicationEvents();
    }
    void TearDown() override
    {
        // Two steps, because a load answered in one step has its script event handed over in the
        // next. The direct call after them takes what the second step may still have queued.
        DeliverApplicationEvents();
        DeliverApplicationEvents();
        EngineHandlePendingEvents();
        SetPlayerPrefsSaveFunction(nullptr);
    }

    // The pauses and script events recorded so far, in order.
    static std::vector<std::string> Recorded()
    {
        // Narrows the recording to these five calls, so that tests can compare whole lists without
        // other shell calls getting in the way. A further event has to be named here before
        // Recorded() can show it.
        return CallsAmong({"EngineSetPaused(true)", "EngineSetPaused(false)", "ADBannerView.FireBannerWasClicked",
                           "ADBannerView.FireBannerWasLoaded", "ADInterstitialAd.FireInterstitialWasLoaded"},
                          0);
    }

    // Members are built in this order and destroyed in reverse: the recording is there before the
    // ad folder is set and outlasts both the folder and the parent view.
    ShellRecording m_Recording;
    AdFolder m_Folder;
    // Banners are given a pointer to this view. They are locals of the test bodies, so they are
    // gone before the fixture's members are.
    ShellView m_Parent{kParent};
};

// Builds a single-tap touch. The identity ties the phases of one touch together: a began and an
// ended touch must carry the same number to count as one gesture.
HostTouch TouchAt(uint64_t identity, int32_t phase, float x, float y)
{
    HostTouch touch;
    touch.identity = identity;
    touch.phase = phase;
    touch.tapCount = 1;
    touch.inView = HostTouchLocation{x, y, x, y, 320.0f, 480.0f};
    // The same location in both views, so a y of 470 can be compared directly with the banner's
    // place in a parent 480 high.
    touch.inGameView = touch.inView;
    return touch;
}

// One touch event through the shell's routing to the installed ads, as the host hands it over.
void Deliver(const HostTouch& touch, std::vector<HostTouch>& routedTouches, HostTouch& routed)
{
    // Holds just this touch's identity, as if no other finger were down. The array lives until
    // Deliver returns, and so may the event that points to it.
    const uint64_t all[] = {touch.identity};
    const HostTouchEvent event = RouteTouchesToInstalledAds(HostTouchEvent{&touch, 1, all, 1}, routedTouches);
    // Copied out rather than returned by pointer: the event refers to touches stored elsewhere,
    // and the next call may reuse the caller's vector for its own.
    routed = event.touches[0];
}
}  // namespace

TEST_F(AdsTest, ABannerThatFailsToLoadMovesBelowTheParentAndIsNotVisible)
{
    // Replaces the manifest from SetUp before the banner exists, so that its load meets the error
    // entry.
    m_Folder.WriteManifest(R"({"banner": {"error": "No ad to show"}})");
    MoxelADBanner banner(&m_Parent, kADBannerPlaceBottom);
    banner.showBanner(true);
    // Asking for the banner makes it count as visible before the load is answered; the failure
    // delivered below is what turns this back to false.
    EXPECT_TRUE(banner.adVisible());
    // Captured around the one step that answers the load, so the comparison covers exactly what
    // that step prints.
    testing::internal::CaptureStdout();
    DeliverApplicationEvents();
    EXPECT_EQ("ADBannerView error: No ad to show\n", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(banner.adVisible());
    const ADBannerView& view = *banner.view();
    // The centre is the middle of the view, so half the height is taken off to get the top edge.
    // With a height of 50 the centre must be at 505 or lower.
    EXPECT_GE(view.center().y - view.bounds().height / 2.0, kParent.height) << "its top edge below the parent's bottom";
    // One point above the parent's bottom edge, which a banner 50 high resting there would cover,
    // since it would reach from 430 to 480.
    EXPECT_FALSE(view.containsPoint(160.0, 479.0));
}

// For a medium rectangle the lowest two bits choose the vertical place (0 top, 1 bottom, 2 middle)
// and the next two the horizontal one (0 left, 1 right, 2 middle). So 2 | (1 << 2) is 6: right
// edge, middle height. With 3 in both pairs, as with the manual layout, the user's point is the
// centre. A plain banner under the manual layout takes just the y from that point and stays
// centred across the parent.
TEST_F(AdsTest, LayoutsPlaceTheBannerByItsType)
{
    const double bannerHeight = ADBannerView::kBannerHeight;
    const double rectWidth = ADBannerView::kMediumRectangleWidth;
    const double rectHeight = ADBannerView::kMediumRectangleHeight;
    struct Case
    {
        int type;
        int layout;
        ViewPoint center;
    };
    const Case cases[] = {
        {ADAdTypeBanner, 0, {160.0, bannerHeight / 2.0}},
        {ADAdTypeBanner, 1, {160.0, 480.0 - bannerHeight / 2.0}},
        // Only the lowest bit counts for a plain banner: 2 is the top, 3 the bottom.
        {ADAdTypeBanner, 2, {160.0, bannerHeight / 2.0}},
        {ADAdTypeBanner, 3, {160.0, 480.0 - bannerHeight / 2.0}},
        {ADAdTypeBanner, kADBannerLayoutManual, {160.0, 77.0}},
        {ADAdTypeMediumRectangle, 2 | (1 << 2), {320.0 - rectWidth / 2.0, 240.0}},
        {ADAdTypeMediumRectangle, 1 | (0 << 2), {rectWidth / 2.0, 480.0 - rectHeight / 2.0}},
        {ADAdTypeMediumRectangle, 0 | (2 << 2), {160.0, rectHeight / 2.0}},
        {ADAdTypeMediumRectangle, 3 | (3 << 2), {11.0, 77.0}},
        {ADAdTypeMediumRectangle, kADBannerLayoutManual, {11.0, 77.0}},
    };
    for (const Case& c : cases)
    {
        // A new banner for each case, so that no place is left over from the layout before. The
        // loads are not answered here: placement does not wait for an ad.
        MoxelADBanner banner(&m_Parent, 0, c.type);
        // Set before the layout is applied, since the manual cases read it. The other cases show
        // that the point has no effect on them.
        banner.positionForUserLayout(ViewPoint{11.0, 77.0});
        // Needed before the places are checked, because a banner that is not shown is kept below
        // the parent whatever its layout.
        banner.showBanner(true);
        banner.layoutBanner(c.layout);
        EXPECT_EQ(c.center.x, banner.view()->center().x) << "type " << c.type << " layout " << c.layout;
        EXPECT_EQ(c.center.y, banner.view()->center().y) << "type " << c.type << " layout " << c.layout;
        EXPECT_EQ(&m_Parent, banner.view()->superview());
    }
}

TEST_F(AdsTest, AHiddenBannerWaitsOffTheBottomEdgeAndRotationsHideIt)
{
    MoxelADBanner banner(&m_Parent, kADBannerPlaceTop);
    // The banner was made for the top, yet its centre lies below 480 until it is shown.
    EXPECT_GT(banner.view()->center().y, kParent.height);
    banner.showBanner(true);
    EXPECT_EQ(ADBannerView::kBannerHeight / 2.0, banner.view()->center().y);
    // The rotation comes as a pair of notifications. The first hides the view without cancelling
    // the request to show the banner, which is what the second goes by when it brings the view
    // back.
    banner.interfaceWillChangeOrientation(HostNotification{});
    EXPECT_TRUE(banner.view()->isHidden());
    banner.interfaceDidChangeOrientation(HostNotification{});
    EXPECT_FALSE(banner.view()->isHidden()) << "shown again since the banner is showing";
}

TEST_F(AdsTest, ATapOnTheShownBannerPausesThePlayerUntilItsPageCloses)
{
    MoxelADBanner banner(&m_Parent, kADBannerPlaceBottom);
    banner.showBanner(true);
    // Answers the load. The tap below needs a banner that is both shown and loaded.
    DeliverApplicationEvents();
    ASSERT_TRUE(banner.view()->isBannerLoaded());

    std::vector<HostTouch> storage;
    HostTouch routed;
    Deliver(TouchAt(71, kHostTouchBegan, 100.0f, 470.0f), storage, routed);
    EXPECT_EQ(banner.view(), routed.view) << "the banner's touch, measured in the game view";
    // Touching down pauses nothing; the click counts when the finger lifts.
    EXPECT_EQ(std::vector<std::string>{}, Recorded());
    // One point away from where it began and still inside the strip from 430 to 480, so a small
    // slip of the finger remains a click.
    Deliver(TouchAt(71, kHostTouchEnded, 101.0f, 471.0f), storage, routed);
    EXPECT_TRUE(banner.view()->isBannerActionInProgress());
    EXPECT_EQ(std::vector<std::string>{"EngineSetPaused(true)"}, Recorded()) << "the ad's page covers the game";

    EXPECT_EQ(1u, CollectAdOverlays().size()) << "the page is drawn over the game";
    // Overlay sizes are fractions of the screen, so 1.0 is the full height. With a count of one,
    // the page takes the place of the banner's strip in the list instead of joining it.
    EXPECT_EQ(1.0, CollectAdOverlays()[0].height);

    // The page covers the screen: a tap anywhere on it is the page's and closes it.
    Deliver(TouchAt(73, kHostTouchBegan, 100.0f, 100.0f), storage, routed);
    // The touch at y 100 is far above the strip but goes to the banner, because the open page
    // belongs to it. Beginning the touch leaves the page open; lifting it closes the page.
    EXPECT_EQ(banner.view(), routed.view);
    EXPECT_TRUE(banner.view()->isBannerActionInProgress());
    Deliver(TouchAt(73, kHostTouchEnded, 100.0f, 100.0f), storage, routed);
    EXPECT_FALSE(banner.view()->isBannerActionInProgress());
    EXPECT_EQ((std::vector<std::string>{"EngineSetPaused(true)", "EngineSetPaused(false)"}), Recorded());
    banner.view()->cancelBannerAction();
    EXPECT_EQ(2u, Recorded().size()) << "closing a closed page does nothing";

    // A tap elsewhere is the game's.
    Deliver(TouchAt(72, kHostTouchBegan, 100.0f, 100.0f), storage, routed);
    // The same point that belonged to the page a moment ago: once the page is closed, the touch
    // has no ad view and stays with the game.
    EXPECT_EQ(nullptr, routed.view);
    Deliver(TouchAt(72, kHostTouchEnded, 100.0f, 100.0f), storage, routed);
    EXPECT_FALSE(banner.view()->isBannerActionInProgress());
}

TEST_F(AdsTest, ATouchThatBeganOffTheBannerOrLiftsOffItIsNoClick)
{
    MoxelADBanner banner(&m_Parent, kADBannerPlaceBottom);
    banner.showBanner(true);
    DeliverApplicationEvents();
    std::vector<HostTouch> storage;
    HostTouch routed;
    // Begins at y 300, above the strip, and lifts at 470, inside it. The owner is settled when the
    // touch begins, so lifting over the banner does not hand it over.
    Deliver(TouchAt(81, kHostTouchBegan, 100.0f, 300.0f), storage, routed);
    Deliver(TouchAt(81, kHostTouchEnded, 100.0f, 470.0f), storage, routed);
    EXPECT_EQ(nullptr, routed.view);
    Deliver(TouchAt(82, kHostTouchBegan, 100.0f, 470.0f), storage, routed);
    Deliver(TouchAt(82, kHostTouchEnded, 100.0f, 300.0f), storage, routed);
    EXPECT_EQ(banner.view(), routed.view) << "a touch that began on the banner stays the banner's";
    // Owning the touch is not enough for a click: it must also lift on the banner, and this one
    // lifted at y 300.
    EXPECT_FALSE(banner.view()->isBannerActionInProgress());
    EXPECT_EQ(std::vector<std::string>{}, Recorded());
}

TEST_F(AdsTest, InterstitialsReloadAfterDismissalOnlyWithAutoReload)
{
    MoxelDefaultViewController controller;
    for (const bool autoReload : {true, false})
    {
        // Made inside the loop, so the first pass's ad is destroyed before the second pass. The
        // live counts below cover the whole process and depend on that.
        MoxelInterstitialAd interstitial(&controller, autoReload);
        DeliverApplicationEvents();
        ASSERT_NE(nullptr, interstitial.view());
        ASSERT_TRUE(interstitial.view()->isLoaded());
        interstitial.show();
        EXPECT_TRUE(interstitial.view()->isPresented());
        interstitial.view()->dismiss();
        if (autoReload)
        {
            // The view is asked for again after the dismissal, since the ad it returned before has
            // been replaced. A pointer kept from before dismiss() must not be used here.
            ASSERT_NE(nullptr, interstitial.view()) << "a fresh ad";
            EXPECT_FALSE(interstitial.view()->isLoaded());
            EXPECT_FALSE(interstitial.view()->isPresented());
            DeliverApplicationEvents();
            EXPECT_TRUE(interstitial.view()->isLoaded());
            // One live ad means that the dismissed one was destroyed and not kept beside its
            // replacement.
            EXPECT_EQ(1, ADInterstitialAd::liveCount());
        }
        else
        {
            EXPECT_EQ(nullptr, interstitial.view()) << "the used ad is released";
            EXPECT_EQ(0, ADInterstitialAd::liveCount());
        }
    }
}

TEST_F(AdsTest, ThePlayerIsPausedWhileAnInterstitialCoversTheGame)
{
    // Declared before the interstitial, which holds its address, so that the controller is
    // destroyed after it.
    MoxelDefaultViewController controller;
    MoxelInterstitialAd interstitial(&controller, true);
    DeliverApplicationEvents();
    interstitial.show();
    EXPECT_EQ(std::vector<std::string>{"EngineSetPaused(true)"}, Recorded());
    EXPECT_EQ(kInterstitialPausedBehind, GetInterstitialPresentation());
    // A tap on the ad followed by its dismissal still resumes the player once: the list below has
    // a single pause and a single resume.
    interstitial.view()->tapAd();
    interstitial.view()->dismiss();
    EXPECT_EQ((std::vector<std::string>{"EngineSetPaused(true)", "EngineSetPaused(false)"}), Recorded());
    EXPECT_EQ(kInterstitialIdle, GetInterstitialPresentation());
    ASSERT_NE(nullptr, interstitial.view()) << "a finished action also reloads";

    // The fresh ad shown, then closed by a tap anywhere: its touches are not the game's.
    DeliverApplicationEvents();
    interstitial.show();
    ASSERT_TRUE(interstitial.view()->isPresented());
    // Kept for the comparison two steps down. The lifted touch then closes the ad and auto-reload
    // replaces it, after which this pointer is stale.
    const ADInterstitialAd* shown = interstitial.view();
    std::vector<HostTouch> storage;
    HostTouch routed;
    Deliver(TouchAt(61, kHostTouchBegan, 30.0f, 30.0f), storage, routed);
    EXPECT_EQ(shown, routed.view);
    EXPECT_TRUE(interstitial.view()->isPresented());
    Deliver(TouchAt(61, kHostTouchEnded, 30.0f, 30.0f), storage, routed);
    EXPECT_EQ(kInterstitialIdle, GetInterstitialPresentation());
    // Counted over the whole recording: one pause and one resume from the first showing, plus one
    // of each from this one.
    EXPECT_EQ(2, CountCalls(RecordedShellCalls(), "EngineSetPaused(false)")) << "paused and resumed once more";
    EXPECT_EQ(2, CountCalls(RecordedShellCalls(), "EngineSetPaused(true)"));
}

TEST_F(AdsTest, AnAdGoingAwayWhileItCoversTheGameResumesThePlayer)
{
    {
        // The inner scope is the point of the test: the banner is destroyed while its page is
        // still open, and the resume has to come from that destruction, as nothing here closes the
        // page.
        MoxelADBanner banner(&m_Parent, kADBannerPlaceBottom);
        banner.showBanner(true);
        DeliverApplicationEvents();
        std::vector<HostTouch> storage;
        HostTouch routed;
        Deliver(TouchAt(51, kHostTouchBegan, 10.0f, 460.0f), storage, routed);
        Deliver(TouchAt(51, kHostTouchEnded, 10.0f, 460.0f), storage, routed);
        ASSERT_TRUE(banner.view()->isBannerActionInProgress());
    }
    EXPECT_EQ((std::vector<std::string>{"EngineSetPaused(true)", "EngineSetPaused(false)"}), Recorded());
    {
        MoxelDefaultViewController controller;
        MoxelInterstitialAd interstitial(&controller, true);
        DeliverApplicationEvents();
        interstitial.show();
        // Still presented when the scope ends. The interstitial is destroyed first, while its
        // controller is alive, and must leave the presentation state idle.
        ASSERT_EQ(kInterstitialPausedBehind, GetInterstitialPresentation());
    }
    EXPECT_EQ(kInterstitialIdle, GetInterstitialPresentation());
    // The recording was not cleared between the two scopes, so this is the banner's resume plus
    // the interstitial's.
    EXPECT_EQ(2, CountCalls(RecordedShellCalls(), "EngineSetPaused(false)"));
    EXPECT_EQ(0, ADInterstitialAd::liveCount());
}

TEST_F(AdsTest, AFailedInterstitialLoadReloadsOneFrameLater)
{
    m_Folder.WriteManifest(R"({"interstitial": {"error": "Inventory unavailable"}})");
    MoxelDefaultViewController controller;
    // Auto-reload is off, yet the loads below are repeated: the setting governs what follows a
    // dismissal, not what follows a failure.
    MoxelInterstitialAd interstitial(&controller, false);
    // The exact output shows both halves of the rule. Two lines in one frame would mean a retry
    // inside the same step, and an empty frame would mean that no retry was made.
    for (int frame = 0; frame < 3; ++frame)
    {
        testing::internal::CaptureStdout();
        DeliverApplicationEvents();
        EXPECT_EQ("ADInterstitialAd error: Inventory unavailable\n", testing::internal::GetCapturedStdout())
            << "one failure answered per frame";
        ASSERT_NE(nullptr, interstitial.view());
        EXPECT_FALSE(interstitial.view()->isLoaded());
    }
    interstitial.show();
    EXPECT_FALSE(interstitial.view()->isPresented()) << "nothing loaded to present";
    EXPECT_EQ(kInterstitialIdle, GetInterstitialPresentation());
    // Reports the controller disappearing after a show() that presented nothing. The refused show
    // must leave no presentation pending that this call could turn into a pause.
    controller.viewDidDisappear(true);
    EXPECT_EQ(0, CountCalls(RecordedShellCalls(), "EngineSetPaused(true)"))
        << "the controller going away later does not pause the player";
}

TEST_F(AdsTest, LoadsAndClicksReachScriptsThroughThePendingEvents)
{
    MoxelADBanner banner(&m_Parent, kADBannerPlaceBottom);
    banner.showBanner(true);
    MoxelDefaultViewController controller;
    MoxelInterstitialAd interstitial(&controller, false);
    // The frame's application-event step answers the loads; the next one hands their events to scripts.
    DeliverApplicationEvents();
    EXPECT_EQ(std::vector<std::string>{}, Recorded());
    DeliverApplicationEvents();
    EXPECT_EQ((std::vector<std::string>{"ADBannerView.FireBannerWasLoaded", "ADInterstitialAd.FireInterstitialWasLoaded"}),
              Recorded());

    // Drops the load events, so that the lists below start with the tap.
    RecordedShellCalls().clear();
    std::vector<HostTouch> storage;
    HostTouch routed;
    Deliver(TouchAt(91, kHostTouchBegan, 10.0f, 460.0f), storage, routed);
    Deliver(TouchAt(91, kHostTouchEnded, 10.0f, 460.0f), storage, routed);
    // Closes the page before the next step, so the pause and the resume are both recorded while
    // the click's event is still queued.
    banner.view()->cancelBannerAction();
    EXPECT_EQ((std::vector<std::string>{"EngineSetPaused(true)", "EngineSetPaused(false)"}), Recorded())
        << "the click waits for the player loop";
    // One step is enough here. The click was queued outside the step, whereas a load is answered
    // during a step and its event waits for the following one.
    DeliverApplicationEvents();
    EXPECT_EQ((std::vector<std::string>{"EngineSetPaused(true)", "EngineSetPaused(false)",
                                        "ADBannerView.FireBannerWasClicked"}),
              Recorded());
    // One more step and a direct call, to show that handing an event over removes it from the
    // queue. The count stays at the pause, the resume and the click.
    DeliverApplicationEvents();
    EngineHandlePendingEvents();
    EXPECT_EQ(3u, Recorded().size()) << "each event once";
}

TEST_F(AdsTest, ShownBannersAndThePresentedInterstitialAreTheOverlays)
{
    MoxelADBanner banner(&m_Parent, kADBannerPlaceBottom);
    MoxelDefaultViewController controller;
    MoxelInterstitialAd interstitial(&controller, false);
    DeliverApplicationEvents();
    // Both ads are loaded by now, so loading by itself puts nothing on the list.
    EXPECT_TRUE(CollectAdOverlays().empty()) << "the banner waits off the bottom edge";
    banner.showBanner(true);
    std::vector<AdOverlay> overlays = CollectAdOverlays();
    ASSERT_EQ(1u, overlays.size());
    // The top is a fraction of the parent's height, counted from its upper edge: (480 - 50) / 480,
    // about 0.896, for a banner 50 high.
    EXPECT_DOUBLE_EQ((480.0 - ADBannerView::kBannerHeight) / 480.0, overlays[0].top);
    EXPECT_DOUBLE_EQ(1.0, overlays[0].width);
    interstitial.show();
    overlays = CollectAdOverlays();
    ASSERT_EQ(2u, overlays.size());
    // The list is in drawing order, so the later entry covers the earlier one. An overlay points
    // to the view's own ad instead of copying it, so it must not outlive that view.
    EXPECT_EQ(&interstitial.view()->ad(), overlays[1].ad) << "the interstitial over everything";
    EXPECT_DOUBLE_EQ(1.0, overlays[1].height);
    interstitial.view()->dismiss();
    EXPECT_EQ(1u, CollectAdOverlays().size());
    // The view keeps its place at the bottom of the parent; the hidden flag alone takes it off the
    // list.
    banner.view()->setHidden(true);
    EXPECT_TRUE(CollectAdOverlays().empty());
}

TEST(AdKitInventory, ImageNamesStayInsideTheAdFolder)
{
    struct Case
    {
        const char* name;
        bool plain;
    };
    // The name a..b.png is accepted: two dots are refused as a whole name or as a path step, not
    // wherever they occur.
    const Case cases[] = {{"banner.png", true}, {"../banner.png", false}, {"/etc/passwd", false},
                          {"sub/banner.png", false}, {"..", false}, {"", false}, {"a..b.png", true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.plain, AdKitIsPlainFileName(c.name)) << c.name;
}

TEST(AdKitInventory, MissingOrBrokenInventoryFailsTheLoad)
{
    AdFolder folder;
    EXPECT_EQ(kAdKitNoInventory, AdKitLoadAd(kAdKitBanner).error) << "no manifest";
    folder.WriteManifest("{ not json");
    EXPECT_FALSE(AdKitLoadAd(kAdKitBanner).loaded);
    // Two different failures: the banner's name leaves the folder and is refused as a name, while
    // gone.png is a plain name with no file behind it yet.
    folder.WriteManifest(R"({"banner": {"image": "../outside.png"}, "interstitial": {"image": "gone.png"}})");
    EXPECT_EQ(kAdKitNoInventory, AdKitLoadAd(kAdKitBanner).error);
    EXPECT_FALSE(AdKitLoadAd(kAdKitInterstitial).loaded);
    // Now the file exists but cannot be decoded. The load must fail without handing over any
    // pixels.
    std::ofstream(folder.Path() / "gone.png") << "not an image";
    const AdKitAd broken = AdKitLoadAd(kAdKitInterstitial);
    EXPECT_FALSE(broken.loaded);
    EXPECT_TRUE(broken.rgba.empty());
    AdKitSetFolder("");
    EXPECT_EQ(kAdKitNoInventory, AdKitLoadAd(kAdKitMediumRectangle).error);
}

TEST(AdKitInventory, AServedImageArrivesWithItsSize)
{
    AdFolder folder;
    // Unequal, odd sides, so that swapped dimensions or padded rows would show up in the checks.
    folder.WriteImage("b.png", 7, 3);
    folder.WriteManifest(R"({"banner": {"image": "b.png"}})");
    const AdKitAd ad = AdKitLoadAd(kAdKitBanner);
    ASSERT_TRUE(ad.loaded);
    EXPECT_EQ(7, ad.width);
    EXPECT_EQ(3, ad.height);
    // Four bytes a pixel with no padding: 7 * 3 * 4 = 84.
    EXPECT_EQ(size_t{7 * 3 * 4}, ad.rgba.size());
}

// A link in the folder is refused wherever it points: out of the folder
// past AdKitIsPlainFileName's check, or to a file of the folder itself.
TEST(AdKitInventory, LinksInTheAdFolderAreNotFollowed)
{
    AdFolder outside;
    outside.WriteImage("outside.png", 5, 5);
    outside.WriteManifest(R"({"banner": {"image": "outside.png"}})");
    // Made after the outside folder because the constructor sets the kit's folder: the loads below
    // have to read this one.
    AdFolder folder;
    folder.WriteImage("b.png", 7, 3);
    fs::create_symlink(outside.Path() / "outside.png", folder.Path() / "link.png");
    // A relative target is resolved from the folder that holds the link, so inside.png leads to
    // the b.png beside it.
    fs::create_symlink("b.png", folder.Path() / "inside.png");
    struct Case
    {
        const char* image;
        bool loaded;
    };
    const Case cases[] = {{"b.png", true}, {"link.png", false}, {"inside.png", false}};
    for (const Case& c : cases)
    {
        // For link.png this gives {"banner": {"image": "link.png"}}. The folder is not set again
        // between cases: a load reads the manifest as it is at that moment.
        folder.WriteManifest(std::string(R"({"banner": {"image": ")") + c.image + R"("}})");
        LogCapture log;
        const AdKitAd ad = AdKitLoadAd(kAdKitBanner);
        EXPECT_EQ(c.loaded, ad.loaded) << c.image;
        // The message must appear for the two links and must be absent for b.png, which is an
        // ordinary file.
        EXPECT_EQ(!c.loaded, log.Contains("an ad's image is a link")) << c.image;
    }

    // Removed first, because creating a link fails when the name is already taken.
    fs::remove(folder.Path() / "ads.json");
    fs::create_symlink(outside.Path() / "ads.json", folder.Path() / "ads.json");
    LogCapture log;
    EXPECT_EQ(kAdKitNoInventory, AdKitLoadAd(kAdKitBanner).error);
    // The log separates this refusal from another failure: had the link been followed, the
    // manifest would have named outside.png, which this folder does not hold.
    EXPECT_TRUE(log.Contains("the manifest is a link"));
}

namespace
{
// Used for both the drawn surface and the parent view, so that one point is one pixel in the
// checks.
constexpr int kOverlayScreenWidth = 64;
constexpr int kOverlayScreenHeight = 96;

// The ads drawn over a frame on llvmpipe: a green game frame under a shown banner.
class AdOverlayGLES : public DisplayGLESTest
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so that this fixture's own steps run while
        // the display is in place.
        DisplayGLESTest::SetUp();
        SetPlayerPrefsSaveFunction([] { return true; });
        m_Folder.WriteImage("banner.png", 4, 2, {255, 0, 0, 255});
        m_Folder.WriteManifest(R"({"banner": {"image": "banner.png"}})");
        DeliverApplicationEvents();
    }
    void TearDown() override
    {
        DeliverApplicationEvents();
        SetPlayerPrefsSaveFunction(nullptr);
        DisplayGLESTest::TearDown();
    }
    void FillGreen(const MoxelDisplaySurfaceGLES& record)
    {
        // A clear acts on the framebuffer bound for drawing, so the surface's own one has to be
        // bound first.
        Dispatch().BindFramebuffer(kGLDrawFramebuffer, record.systemFramebuffer);
        Dispatch().gl.glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        Dispatch().gl.glClear(GL_COLOR_BUFFER_BIT);
    }

    ShellRecording m_Recording;
    AdFolder m_Folder;
    ShellView m_Parent{ViewSize{kOverlayScreenWidth, kOverlayScreenHeight}};
};
}  // namespace

TEST_F(AdOverlayGLES, AShownBannerIsDrawnAtItsPlaceAndNothingElseChanges)
{
    MoxelDisplaySurfaceGLES record = MakeRecord(kOverlayScreenWidth, kOverlayScreenHeight, 0, 0, 0);
    Create(record);
    FillGreen(record);
    MoxelADBanner banner(&m_Parent, kADBannerPlaceTop);
    EXPECT_FALSE(DrawInstalledAdsOverSurfaceGLES(record)) << "no ad loaded yet: nothing read or drawn";
    DeliverApplicationEvents();
    EXPECT_FALSE(DrawInstalledAdsOverSurfaceGLES(record)) << "loaded, but waiting off the bottom edge";
    banner.showBanner(true);
    // The result tells whether anything was drawn, which is why it is false in the two checks
    // before.
    ASSERT_TRUE(DrawInstalledAdsOverSurfaceGLES(record));
    // The banner spans the top 50 points of the 96-point screen; GL rows count from the bottom.
    const Pixel red{255, 0, 0, 255};
    const Pixel green{0, 255, 0, 255};
    // The banner fills GL rows 46 to 95. The rows read are 96 - 5 = 91 and 96 - 49 = 47, both
    // inside it, then 96 - 51 = 45, the first row of the game below. The tolerance of 0 asks for
    // exact colours.
    ExpectPixelNear(red, ReadPixel(record.systemFramebuffer, 5, kOverlayScreenHeight - 5), 0, "the banner's top");
    ExpectPixelNear(red, ReadPixel(record.systemFramebuffer, kOverlayScreenWidth - 1, kOverlayScreenHeight - 49), 0,
                    "the banner's bottom right");
    ExpectPixelNear(green, ReadPixel(record.systemFramebuffer, 5, kOverlayScreenHeight - 51), 0, "just below it");
    ExpectPixelNear(green, ReadPixel(record.systemFramebuffer, 5, 5), 0, "the game below");
    Destroy(record);
}

TEST(AdOverlay, OverlaysAreLaidOverTheFrameClippedAndBlended)
{
    AdKitAd red;
    red.loaded = true;
    red.width = 2;
    red.height = 1;
    // Opaque red, then half-transparent blue.
    red.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    constexpr uint32_t kWidth = 8;
    constexpr uint32_t kHeight = 4;
    // Cleared to zero, alpha included, so a pixel that was not drawn on can be told from one
    // painted opaque black.
    std::vector<uint8_t> frame(kWidth * kHeight * 4, 0);
    // The top half of the screen, left half of the picture opaque, right half blended.
    CompositeAdOverlays({AdOverlay{0.0, 0.0, 1.0, 0.5, &red}}, frame.data(), kWidth, kHeight);
    // The frame is stored bottom row first, so the row is flipped: at(0, 0) reads row 3, which
    // starts at byte 3 * 8 * 4 = 96.
    auto at = [&](uint32_t x, uint32_t yFromTop) {
        const uint8_t* pixel = frame.data() + ((kHeight - 1 - yFromTop) * kWidth + x) * 4;
        return std::vector<uint8_t>(pixel, pixel + 4);
    };
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), at(0, 0));
    // Blue 255 at alpha 128 over black gives 255 * 128 / 255 = 128. The alpha ends at 255 and not
    // at 128: a blended pixel of the frame comes out opaque.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 128, 255}), at(7, 1)) << "blended half over black";
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), at(0, 2)) << "below the overlay: untouched";
    // Off the screen: clipped, nothing written out of bounds (the sanitizer watches).
    CompositeAdOverlays({AdOverlay{0.5, 0.7, 1.0, 1.0, &red}, AdOverlay{-2.0, -2.0, 1.0, 1.0, &red}}, frame.data(),
                        kWidth, kHeight);
    // The first overlay starts at column 0.5 * 8 = 4 and row 0.7 * 4 = 2.8 and would run on to
    // column 12. Clipped at 8, it shows just the red half of the picture, so column 4 of the last
    // row is red and column 3 is untouched. The second overlay ends at column -8 and draws
    // nothing.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), at(4, 3));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), at(3, 3));
}
