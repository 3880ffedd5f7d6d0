// The splash screen shown from launch until the engine's first frame: the
// launch storyboard or the launch image the system showed at launch, picked
// by device class, system version, screen size, scale and orientation, and
// an optional spinning activity indicator in its centre. Launch images are
// PNG files in the bundle folder; the "LaunchScreen" interface file is the
// bundle's "LaunchScreen.png" here. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Classes/Shell/Splash/SplashImage.h"
#include "Classes/Shell/Views/MoxelViewControllers.h"

class DictionaryValue;

struct SplashFlags
{
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeRight = false;
    bool landscapeLeft = false;
    bool rotates = false;
    bool useStoryboard = false;
    bool landscapeOnlyStoryboard = false;
};

// What the launch image's name depends on besides the flags.
struct LaunchImageDevice
{
    bool phone = true;
    // The main screen's bounds in points, and its scale.
    double screenWidth = 0.0;
    double screenHeight = 0.0;
    double scale = 1.0;
    bool iOS7OrNewer = true;
    bool iOS8OrNewer = true;
};

// The flags from the bundle's orientations ("UISupportedInterfaceOrientations"),
// its launch storyboard's name (empty for none) and the device.
SplashFlags ComputeSplashFlags(const DictionaryValue& info, const std::string& launchStoryboardName,
                               const LaunchImageDevice& device);
// "LaunchImage-700-568h@2x" and its kin, for the orientation code.
std::string LaunchImageName(const SplashFlags& flags, const LaunchImageDevice& device, int orientation);
// The running device: its profile's class, the main screen and the version flags.
LaunchImageDevice CurrentLaunchImageDevice();

// A view that shows an image scaled to its bounds; blank without one.
class ImageView : public ShellView
{
public:
    using ShellView::ShellView;
    const SplashImage* image() const { return m_Image.get(); }
    void setImage(std::unique_ptr<SplashImage> image) { m_Image = std::move(image); }

private:
    std::unique_ptr<SplashImage> m_Image;
};

class SplashScreen : public ShellView
{
public:
    using ShellView::ShellView;
    static SplashScreen* Instance();

    // Shows the storyboard, or the launch image for the orientation.
    void updateOrientation(int orientation);
    void layoutSubviews() override;
    void FreeSubviews();

    ImageView* imageView() const { return m_ImageView.get(); }
    ImageView* xibView() const { return m_XibView.get(); }

private:
    std::unique_ptr<ImageView> m_ImageView;
    std::unique_ptr<ImageView> m_XibView;
};

class SplashScreenController : public MoxelViewControllerBase
{
public:
    static SplashScreenController* Instance();

    void create(ShellWindow& window);
    int supportedInterfaceOrientations() const override;
    void viewWillTransitionToSize(ViewSize size, TransitionCoordinator* coordinator) override;
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;

    const SplashFlags& flags() const { return m_Flags; }

private:
    // The splash view turned to show the orientation.
    void OrientView(int orientation);

    SplashFlags m_Flags;
};

// The system's activity-indicator styles: 0 large white, 1 white, 2 grey.
class ActivityIndicator : public ShellView
{
public:
    explicit ActivityIndicator(int style);
    void show(ShellView* parent);
    // Centred in the parent.
    void layoutSubviews() override;
    void stopAnimating() { m_Animating = false; }

    int style() const { return m_Style; }
    bool isAnimating() const { return m_Animating; }
    double centerX() const { return m_CenterX; }
    double centerY() const { return m_CenterY; }
    // The spinner's size in points for its style.
    double diameter() const;

private:
    int m_Style;
    bool m_Animating = false;
    ShellView* _parent = nullptr;
    double m_CenterX = 0.0;
    double m_CenterY = 0.0;
};

void ShowSplashScreen(ShellWindow& window);
// Removes and frees the splash screen and its controller.
void HideSplashScreen();
// Nothing when an indicator exists or the style is negative.
void ShowActivityIndicator(SplashScreen* splash, int style);
ActivityIndicator* GetActivityIndicator();
void HideActivityIndicator();

// The splash as it shows now (image and indicator) in pixels of its screen,
// top row first; false without a splash.
bool RenderSplashFrame(SplashImage& frame);
