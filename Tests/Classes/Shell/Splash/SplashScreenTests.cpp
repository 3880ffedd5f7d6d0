// The splash screen: launch-image names by device and orientation, the
// storyboard rule, a blank splash without an image, the activity indicator
// from the bundle's settings, the status-bar settings, and the splash frame
// drawn with its image and spinner.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "Classes/Shell/App/FramePng.h"
#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/StandardPaths.h"
#include "Tests/Classes/Shell/Splash/SplashTestSupport.h"
#include "Tests/Classes/Shell/Views/ViewTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
// Wraps the given keys in a minimal plist and parses it with the bundle parser, so a test can
// state just the keys it cares about. A parse error is recorded without stopping the test, because
// a gtest ASSERT cannot return out of a function that has a result.
DictionaryValue InfoWith(const std::string& keys)
{
    const std::string text = "<plist><dict>" + keys + "</dict></plist>";
    DictionaryValue info;
    std::string error;
    EXPECT_TRUE(ParseBundleInfo(text.data(), text.size(), &info, &error)) << error;
    return info;
}

// Each row goes through ComputeSplashFlags and then LaunchImageName, so the flags and the name are
// checked as a pair.
TEST(SplashScreen, LaunchImageNamesFollowDeviceVersionSizeScaleAndOrientation)
{
    const struct
    {
        const char* device;
        // Filled by position: phone or not, width, height, scale, then whether the system is at
        // least 7 and at least 8.
        LaunchImageDevice screen;
        std::string storyboard;
        // The orientation, not the screen's shape, picks the word in the name: the storyboard iPad
        // row is 1024 by 768 and still expects Portrait, since its orientation is 1. Orientations
        // 3 and 4 expect Landscape.
        int orientation;
        // The scale suffix does not simply copy the scale: the 667-point phone at scale 3.0 still
        // expects @2x, while the 736-point one expects @3x.
        const char* name;
    } cases[] = {
        {"iPhone 5 class, portrait", {true, 320, 568, 2.0, true, true}, "", 1, "LaunchImage-700-568h@2x"},
        {"iPhone 6 Plus class, landscape", {true, 414, 736, 3.0, true, true}, "", 3,
         "LaunchImage-800-Landscape-736h@3x"},
        {"iPhone 6 class above scale 2", {true, 375, 667, 3.0, true, true}, "", 1, "LaunchImage-800-667h@2x"},
        {"iPad on the 7 system, landscape", {false, 1024, 768, 2.0, true, false}, "", 4,
         "LaunchImage-700-Landscape@2x~ipad"},
        {"iPad with a launch storyboard", {false, 1024, 768, 2.0, true, true}, "LaunchScreen", 1,
         "LaunchImage-700-Portrait@2x~ipad"},
        {"old phone before the 7 system", {true, 320, 480, 1.0, false, false}, "", 1, "LaunchImage"},
    };
    for (const auto& c : cases)
    {
        const SplashFlags flags = ComputeSplashFlags(InfoWith(kAllOrientations), c.storyboard, c.screen);
        EXPECT_FALSE(flags.useStoryboard) << c.device << ": only a phone uses the storyboard";
        EXPECT_EQ(c.name, LaunchImageName(flags, c.screen, c.orientation)) << c.device;
    }
}

// Against the first row, each later row changes one condition: another storyboard name, no name,
// or a system below 8. Any one of them is enough to turn the storyboard off.
TEST(SplashScreen, APhoneOnTheEightSystemUsesTheLaunchScreenStoryboard)
{
    const LaunchImageDevice phone{true, 320, 568, 2.0, true, true};
    const std::string landscape = "<key>UISupportedInterfaceOrientations</key><array>"
                                  "<string>UIInterfaceOrientationLandscapeRight</string></array>";
    const struct
    {
        std::string storyboard;
        LaunchImageDevice device;
        bool uses;
    } cases[] = {
        {"LaunchScreen", phone, true},
        {"Other", phone, false},
        {"", phone, false},
        {"LaunchScreen", {true, 320, 568, 2.0, true, false}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.uses, ComputeSplashFlags(InfoWith(landscape), c.storyboard, c.device).useStoryboard)
            << c.storyboard;
    // True here because the plist lists a landscape orientation and no portrait one.
    EXPECT_TRUE(ComputeSplashFlags(InfoWith(landscape), "LaunchScreen", phone).landscapeOnlyStoryboard);
}

// Takes the storyboard name the whole way, from Info.plist through launch to the controller's
// flags, where the test above passes it in by hand. An integer under the key counts as no name.
TEST(SplashScreen, TheBundlesLaunchStoryboardNameReachesTheSplash)
{
    const struct
    {
        std::string value;
        bool uses;
    } cases[] = {
        {"<string>LaunchScreen</string>", true},
        {"<string>Other</string>", false},
        {"<integer>1</integer>", false},
    };
    for (const auto& c : cases)
    {
        // The bundle has to exist before the views launch, as its constructor points the app at
        // the new folder and resets the cached bundle info. Being declared first, it is also
        // destroyed after the views.
        BundleFolder bundle(std::string(kAllOrientations) + "<key>UILaunchStoryboardName</key>" + c.value);
        // The same size as the phone in the storyboard test above; a tablet would never use the
        // storyboard.
        ViewHandlingFixture views(320, 568);
        GetScreenManager().RequestOrientation(5);
        views.Launch();
        const SplashScreenController* controller = SplashScreenController::Instance();
        ASSERT_NE(nullptr, controller) << c.value;
        EXPECT_EQ(c.uses, controller->flags().useStoryboard) << c.value;
    }
}

TEST(SplashScreen, AMissingLaunchImageLeavesABlankSplashAndNoStyleKeyNoIndicator)
{
    BundleFolder bundle(kAllOrientations);
    ViewHandlingFixture views;
    GetScreenManager().RequestOrientation(5);
    // Started after the fixture is built, so the check for an empty log covers the launch and not
    // the set-up.
    LogCapture capture;
    views.Launch();
    const SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(nullptr, splash);
    ASSERT_NE(nullptr, splash->imageView());
    // The image view is still created; it just holds no image.
    EXPECT_EQ(nullptr, splash->imageView()->image());
    EXPECT_EQ(splash, views.controller.window()->subviews().back()) << "in front";
    EXPECT_EQ(nullptr, GetActivityIndicator());
    EXPECT_TRUE(capture.Messages().empty()) << "a bundle without launch images is not an error";
}

TEST(SplashScreen, TheSplashFrameShowsTheImageAndTheSpinner)
{
    // The style key alone brings up the indicator: the test above has no such key and gets none.
    BundleFolder bundle(std::string(kAllOrientations) +
                        "<key>Moxel_LoadingActivityIndicatorStyle</key><integer>0</integer>");
    const uint8_t blue[4] = {0, 0, 255, 255};
    // Solid blue, so a white spoke can be told from the background by its red and green bytes. At
    // 8 by 8 it must be stretched to cover the 320 by 240 view.
    bundle.AddImage("LaunchImage-700", 8, 8, blue);
    ViewHandlingFixture views(320, 240);
    GetScreenManager().RequestOrientation(5);
    views.Launch();
    const ActivityIndicator* indicator = GetActivityIndicator();
    ASSERT_NE(nullptr, indicator);
    EXPECT_TRUE(indicator->isAnimating());
    // Half of the 320 by 240 view in each direction.
    EXPECT_EQ(160.0, indicator->centerX());
    EXPECT_EQ(120.0, indicator->centerY());

    SplashImage frame;
    ASSERT_TRUE(RenderSplashFrame(frame));
    ASSERT_EQ(320, frame.width);
    ASSERT_EQ(240, frame.height);
    // Rows run from the top with four bytes a pixel in RGBA order, so index 2 is blue. The frame
    // is captured by reference, and the pointers hold until its pixels are replaced.
    const auto pixel = [&frame](int x, int y) { return &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4]; };
    EXPECT_EQ(255, pixel(0, 0)[2]);
    EXPECT_EQ(0, pixel(0, 0)[0]) << "the launch image fills the splash";
    // The last, opaque spoke points a twelfth of a turn before the first.
    const double radius = indicator->diameter() * 0.75 / 2.0;
    // A twelfth of a turn is 30 degrees. With y growing downwards, the negative angle points up
    // and to the right: about 0.87 of the radius right of the centre and 0.5 of it above.
    const double angle = -std::numbers::pi / 6.0;
    const uint8_t* spoke = pixel(static_cast<int>(160 + radius * std::cos(angle)),
                                 static_cast<int>(120 + radius * std::sin(angle)));
    // Red and green carry the proof, since blue is 255 in the background too.
    EXPECT_EQ(255, spoke[0]) << "a white spoke of the large spinner";
    EXPECT_EQ(255, spoke[1]);
    EXPECT_EQ(0, pixel(160, 120)[0]) << "the spinner's centre is open";

    HideActivityIndicator();
    HideSplashScreen();
    EXPECT_EQ(nullptr, GetActivityIndicator());
    EXPECT_EQ(nullptr, SplashScreen::Instance());
    // Without a splash there is nothing to render, which is reported by the result and not by an
    // assertion.
    EXPECT_FALSE(RenderSplashFrame(frame));
}

// The first row gives the defaults, hidden and style 0. Both black styles map to 1, and setting a
// style leaves the bar hidden.
TEST(StatusBarSettings, TheBundleKeysGiveTheHiddenFlagAndStyle)
{
    const struct
    {
        std::string keys;
        bool hidden;
        int style;
    } cases[] = {
        {"", true, 0},
        {"<key>UIStatusBarHidden</key><false/>", false, 0},
        {"<key>UIStatusBarStyle</key><string>UIStatusBarStyleBlackTranslucent</string>", true, 1},
        {"<key>UIStatusBarStyle</key><string>UIStatusBarStyleBlackOpaque</string>", true, 1},
        {"<key>UIStatusBarStyle</key><string>UIStatusBarStyleDefault</string>", true, 0},
    };
    for (const auto& c : cases)
    {
        // A new bundle for each row also resets the status-bar settings, so no row reads values
        // kept from the one before.
        BundleFolder bundle(c.keys);
        MoxelPortraitOnlyViewController controller;
        EXPECT_EQ(c.hidden, controller.prefersStatusBarHidden()) << c.keys;
        EXPECT_EQ(c.style, controller.preferredStatusBarStyle()) << c.keys;
    }
}
}  // namespace
