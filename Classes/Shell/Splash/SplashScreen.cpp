/*
 * Picks the launch image for the bundle and device, shows it in a view that follows rotation, and
 * tears it down again. ShowSplashScreen creates the controller, which computes the flags, builds
 * the view, loads its image and turns it; later rotation callbacks reload or turn it. The splash,
 * its controller and the indicator are owned by file-level pointers that the Instance functions
 * and GetActivityIndicator expose. The indicator keeps a plain pointer to its parent, so it has to
 * be hidden before the splash is freed.
 */
#include "Classes/Shell/Splash/SplashScreen.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/Device/DeviceSettings.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Splash/SplashPresentGLES.h"
#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/HostScreens.h"
#include "Platform/Host/StandardPaths.h"

namespace
{
// Upper limits for the scale used in image names: a tablet screen of scale 3 still asks for "@2x".
constexpr double kLargestPhoneScale = 3.0;
constexpr double kLargestPadScale = 2.0;
// Screen sides in points, matched exactly by HasSide.
constexpr double kPhonePlusSide = 736.0;
constexpr double kPhoneWideSide = 568.0;
constexpr double kPhoneMediumSide = 667.0;
constexpr const char* kLaunchStoryboard = "LaunchScreen";

std::unique_ptr<SplashScreen> g_SplashScreen;
std::unique_ptr<SplashScreenController> g_SplashController;
std::unique_ptr<ActivityIndicator> g_ActivityIndicator;
// Not owned: the window must outlive the splash or HideSplashScreen would use a dead pointer.
ShellWindow* g_SplashWindow = nullptr;
std::set<std::string> g_MissingImagesReported;

// A missing key or a value that is no array gives false, and items that are not strings are
// skipped.
bool ArrayContains(const DictionaryValue* array, const char* text)
{
    if (array == nullptr || array->GetKind() != DictionaryValue::Kind::kArray)
        return false;
    for (size_t index = 0; index < array->GetCount(); ++index)
    {
        const DictionaryValue& item = array->GetItem(index);
        if (item.GetKind() == DictionaryValue::Kind::kString && item.GetString() == text)
            return true;
    }
    return false;
}

// Testing both sides makes the answer independent of how the screen is held: 414 x 736 and 736 x
// 414 both have the side 736.
bool HasSide(const LaunchImageDevice& device, double side)
{
    return device.screenWidth == side || device.screenHeight == side;
}

bool HasPortraitFlag(const SplashFlags& flags) { return flags.portrait || flags.portraitUpsideDown; }
bool HasLandscapeFlag(const SplashFlags& flags) { return flags.landscapeRight || flags.landscapeLeft; }

// An orientation the bundle does not support falls back to one it does: landscape with just
// portrait flags gives "-Portrait". With no flags at all the result is "-Landscape".
const char* OrientationPart(const SplashFlags& flags, int orientation)
{
    if (!flags.rotates)
        return "";
    if (IsPortraitOrientation(orientation) && HasPortraitFlag(flags))
        return "-Portrait";
    if (IsLandscapeOrientation(orientation) && HasLandscapeFlag(flags))
        return "-Landscape";
    return HasPortraitFlag(flags) ? "-Portrait" : "-Landscape";
}

// Fractions round up to the next set: 1.5 gives "@2x", 2.5 gives "@3x".
const char* ScalePart(double scale)
{
    if (scale <= 1.0)
        return "";
    return scale <= 2.0 ? "@2x" : "@3x";
}

// A folder of that name does not count, and any stat failure reads as a missing file.
bool FileExists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A launch storyboard the bundle's settings name without its image shows
// black; the line says which file is missing, once, however often the splash
// asks for it again. A bundle that ships no launch images at all is no error.
void ReportMissingImage(const std::string& path)
{
    // The insert reports false for a path already in the set, which ends repeated calls here.
    if (!g_MissingImagesReported.insert(path).second)
        return;
    std::fprintf(stderr, "The launch image '%s' is missing; the splash shows black.\n", path.c_str());
}

// The bundle's PNG of that name; none (a blank view) when the bundle has no
// such file, reported when the bundle's settings name it.
std::unique_ptr<SplashImage> BundleImage(const std::string& name, bool named)
{
    const std::string path = GetAppBundlePath() + "/" + name + ".png";
    if (!FileExists(path))
    {
        if (named)
            ReportMissingImage(path);
        return nullptr;
    }
    auto image = std::make_unique<SplashImage>();
    // A file that exists but does not decode also gives a blank view; the loader has logged it.
    if (!LoadSplashImage(path, *image))
        return nullptr;
    return image;
}
}  // namespace

SplashFlags ComputeSplashFlags(const DictionaryValue& info, const std::string& launchStoryboardName,
                               const LaunchImageDevice& device)
{
    SplashFlags flags;
    const DictionaryValue* orientations = info.Find("UISupportedInterfaceOrientations");
    flags.portrait = ArrayContains(orientations, "UIInterfaceOrientationPortrait");
    flags.portraitUpsideDown = ArrayContains(orientations, "UIInterfaceOrientationPortraitUpsideDown");
    flags.landscapeRight = ArrayContains(orientations, "UIInterfaceOrientationLandscapeRight");
    flags.landscapeLeft = ArrayContains(orientations, "UIInterfaceOrientationLandscapeLeft");
    // Tablets and phones with a 736-point side turn the splash with the device; on other phones it
    // keeps one fixed orientation.
    flags.rotates = !device.phone || HasSide(device, kPhonePlusSide);
    flags.useStoryboard = device.iOS8OrNewer && launchStoryboardName == kLaunchStoryboard && device.phone;
    // Tests only that portrait is absent, so a bundle listing no orientations also counts as
    // landscape-only.
    flags.landscapeOnlyStoryboard = flags.useStoryboard && !HasPortraitFlag(flags);
    return flags;
}

// A 320 x 568 phone at scale 2 on version 7 gives "LaunchImage-700-568h@2x"; a 414 x 736 phone at
// scale 3 held upright, with portrait supported, gives "LaunchImage-800-Portrait-736h@3x". The
// order of the parts must match the file names in the bundle.
std::string LaunchImageName(const SplashFlags& flags, const LaunchImageDevice& device, int orientation)
{
    const char* system = device.iOS7OrNewer ? "-700" : "";
    const char* orientationPart = OrientationPart(flags, orientation);
    const double scale = std::min(device.scale, device.phone ? kLargestPhoneScale : kLargestPadScale);
    const char* scalePart = ScalePart(scale);
    // Tablet names carry no size part, so they are finished before the phone sizes are looked at.
    if (!device.phone)
        return std::string("LaunchImage") + system + orientationPart + scalePart + "~ipad";
    const char* size = "";
    if (HasSide(device, kPhoneWideSide))
        size = "-568h";
    else if (HasSide(device, kPhoneMediumSide))
    {
        // This size always takes the "-800" prefix, and even a scale of 3 asks for the "@2x" file.
        size = "-667h";
        system = "-800";
        if (device.scale > 2.0)
            scalePart = "@2x";
    }
    else if (HasSide(device, kPhonePlusSide))
    {
        size = "-736h";
        system = "-800";
    }
    return std::string("LaunchImage") + system + orientationPart + size + scalePart;
}

LaunchImageDevice CurrentLaunchImageDevice()
{
    LaunchImageDevice device;
    const char* model = MoxelDeviceModel();
    // Only a model starting with "iPad" is a tablet; an unknown model is treated as a phone.
    device.phone = model == nullptr || std::strncmp(model, "iPad", 4) != 0;
    HostScreen screen;
    FindHostScreen(kMainHostScreen, screen);
    device.screenWidth = screen.width;
    device.screenHeight = screen.height;
    device.scale = screen.scale;
    device.iOS7OrNewer = GetShellState().iOS7OrNewer;
    device.iOS8OrNewer = GetShellState().iOS8OrNewer;
    return device;
}

// ======== SplashScreen ========

SplashScreen* SplashScreen::Instance() { return g_SplashScreen.get(); }

// The storyboard image loads once and ignores the orientation, while the launch image is chosen
// again on each call.
void SplashScreen::updateOrientation(int orientation)
{
    const SplashScreenController* controller = SplashScreenController::Instance();
    // Without a controller the default flags apply: no storyboard and no orientation part in the
    // name.
    const SplashFlags flags = controller != nullptr ? controller->flags() : SplashFlags();
    if (flags.useStoryboard)
    {
        if (m_XibView != nullptr)
            return;
        m_XibView = std::make_unique<ImageView>(bounds());
        m_XibView->setImage(BundleImage(kLaunchStoryboard, true));
        addSubview(m_XibView.get());
        return;
    }
    std::unique_ptr<SplashImage> image =
        BundleImage(LaunchImageName(flags, CurrentLaunchImageDevice(), orientation), false);
    // The existing view just gets the new image, so it is added as a subview only once. A null
    // image blanks it.
    if (m_ImageView != nullptr)
    {
        m_ImageView->setImage(std::move(image));
        return;
    }
    m_ImageView = std::make_unique<ImageView>(bounds());
    m_ImageView->setImage(std::move(image));
    addSubview(m_ImageView.get());
}

void SplashScreen::layoutSubviews()
{
    if (m_XibView != nullptr)
        m_XibView->setBounds(bounds());
    else if (m_ImageView != nullptr)
        m_ImageView->setBounds(bounds());
}

// Afterwards both getters return null, and a frame rendered then has no image.
void SplashScreen::FreeSubviews()
{
    m_ImageView.reset();
    m_XibView.reset();
}

// ======== SplashScreenController ========

SplashScreenController* SplashScreenController::Instance() { return g_SplashController.get(); }

// The controller must already be the registered instance, because updateOrientation reads the
// flags through it. The flags therefore also have to be final before that call.
void SplashScreenController::create(ShellWindow& window)
{
    m_Flags = ComputeSplashFlags(GetBundleInfo(), EngineLaunchStoryboardName(), CurrentLaunchImageDevice());
    HostScreen screen;
    FindHostScreen(kMainHostScreen, screen);
    g_SplashScreen = std::make_unique<SplashScreen>(ViewSize{screen.width, screen.height});
    g_SplashScreen->setContentScaleFactor(screen.scale);
    if (m_Flags.rotates)
        g_SplashScreen->setAutoresizingMask(kViewAutoresizingFlexibleSize);
    else if (HasPortraitFlag(m_Flags))
    {
        // A fixed splash that supports portrait shows portrait only, so the landscape flags must
        // not reach supportedInterfaceOrientations.
        m_Flags.landscapeRight = false;
        m_Flags.landscapeLeft = false;
    }
    // With both landscapes listed only the right one stays, matching the side OrientView turns to
    // below. A bundle listing just the left one keeps it.
    if (m_Flags.useStoryboard && m_Flags.landscapeRight)
        m_Flags.landscapeLeft = false;
    setView(g_SplashScreen.get());
    setWantsFullScreenLayout(true);
    window.addSubview(g_SplashScreen.get());
    SetWindowRootViewController(window, this);
    window.bringSubviewToFront(g_SplashScreen.get());
    // The image is loaded before the view is turned; OrientView changes only the splash's
    // transform and bounds.
    g_SplashScreen->updateOrientation(interfaceOrientation());
    if (m_Flags.rotates)
        OrientView(interfaceOrientation());
    else
        OrientView(m_Flags.landscapeOnlyStoryboard ? kOrientationLandscapeRight : kOrientationPortrait);
}

// With no orientation flag set the mask is 0.
int SplashScreenController::supportedInterfaceOrientations() const
{
    int mask = 0;
    if (m_Flags.portrait)
        mask |= InterfaceOrientationMask(kOrientationPortrait);
    if (m_Flags.portraitUpsideDown)
        mask |= InterfaceOrientationMask(kOrientationPortraitUpsideDown);
    if (m_Flags.landscapeRight)
        mask |= InterfaceOrientationMask(kOrientationLandscapeRight);
    if (m_Flags.landscapeLeft)
        mask |= InterfaceOrientationMask(kOrientationLandscapeLeft);
    return mask;
}

// Sets an absolute transform but resizes by the difference from the current one, so repeating the
// same turn leaves the size alone.
void SplashScreenController::OrientView(int orientation)
{
    SplashScreen* splash = g_SplashScreen.get();
    if (splash == nullptr)
        return;
    // From version 8 on the turn is measured from the current interface orientation; before that
    // it depends on the wanted orientation alone.
    const AffineTransform target = GetShellState().iOS8OrNewer
                                       ? RotationBetweenOrientations(interfaceOrientation(), orientation)
                                       : OrientationTransform(orientation);
    // Must be computed before setTransform below, while the view still holds its old transform.
    const AffineTransform change = ConcatTransforms(InvertTransform(splash->transform()), target);
    const ViewSize size = splash->bounds();
    // The size through the change's linear part: swapped on a quarter turn.
    const double width = std::abs(size.width * change.a + size.height * change.c);
    // For a quarter turn with a = d = 0, b = 1 and c = -1, bounds of 320 x 568 become 568 x 320.
    // The absolute value drops the sign the rotation brings in.
    const double height = std::abs(size.width * change.b + size.height * change.d);
    splash->setTransform(target);
    // Rounding removes the small error of the trigonometry, so repeated turns do not drift from
    // whole points.
    splash->setBounds(ViewSize{std::round(width), std::round(height)});
}

// Rotation arrives either here or through the willRotate and didRotate pair. The handler test in
// all three methods lets one route act, so the splash is not reloaded or presented twice.
void SplashScreenController::viewWillTransitionToSize(ViewSize size, TransitionCoordinator* coordinator)
{
    if (!sizeTransitionHandlerInstalled())
    {
        ShellViewController::viewWillTransitionToSize(size, coordinator);
        return;
    }
    const AffineTransform target = coordinator != nullptr ? coordinator->targetTransform() : kZeroTransform;
    const int orientation = OrientationAfterTransform(interfaceOrientation(), target);
    // The new image is in place before the transition runs; a fixed splash keeps its image.
    if (m_Flags.rotates && g_SplashScreen != nullptr)
        g_SplashScreen->updateOrientation(orientation);
    // The first callback is empty and the second does the work. It captures this controller, which
    // must still exist when the coordinator runs it.
    if (coordinator != nullptr)
        coordinator->animateAlongsideTransition([] {}, [this] {
            if (!m_Flags.rotates)
                OrientView(kOrientationPortrait);
            // The window took its new shape: show the turned splash in it.
            PresentSplashScreen();
        });
    ShellViewController::viewWillTransitionToSize(size, coordinator);
}

void SplashScreenController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    if (!sizeTransitionHandlerInstalled() && m_Flags.rotates && g_SplashScreen != nullptr)
        g_SplashScreen->updateOrientation(orientation);
    ShellViewController::willRotateToInterfaceOrientation(orientation, duration);
}

// The interface orientation has changed by now, so a fixed splash is turned again to keep its own,
// and then presented in the new shape.
void SplashScreenController::didRotateFromInterfaceOrientation(int fromOrientation)
{
    if (!sizeTransitionHandlerInstalled())
    {
        if (!m_Flags.rotates)
            OrientView(m_Flags.landscapeOnlyStoryboard ? kOrientationLandscapeRight : kOrientationPortrait);
        PresentSplashScreen();
    }
    ShellViewController::didRotateFromInterfaceOrientation(fromOrientation);
}

// ======== ActivityIndicator ========

ActivityIndicator::ActivityIndicator(int style) : m_Style(style) {}

// Any style other than 0 gets the small spinner.
double ActivityIndicator::diameter() const
{
    constexpr double kLargeDiameter = 37.0;
    constexpr double kSmallDiameter = 20.0;
    return m_Style == 0 ? kLargeDiameter : kSmallDiameter;
}

void ActivityIndicator::show(ShellView* parent)
{
    _parent = parent;
    if (parent != nullptr)
        parent->addSubview(this);
    m_Animating = true;
    // Laid out after the parent is stored, since the centre comes from the parent's bounds.
    layoutSubviews();
}

void ActivityIndicator::layoutSubviews()
{
    // Without a parent the centre keeps its last value, at first 0, 0.
    if (_parent == nullptr)
        return;
    // In points: a 320 x 568 parent gives 160, 284, which DrawSpinner multiplies by the scale.
    m_CenterX = _parent->bounds().width / 2.0;
    m_CenterY = _parent->bounds().height / 2.0;
}

// ======== Shell functions ========

void ShowSplashScreen(ShellWindow& window)
{
    g_SplashWindow = &window;
    // Stored in the global before create runs, because create relies on Instance finding it.
    g_SplashController = std::make_unique<SplashScreenController>();
    g_SplashController->create(window);
}

// Detaches before freeing, so that neither the window nor the superview is left with a pointer to
// a destroyed object. A second call finds everything null and does nothing.
void HideSplashScreen()
{
    // The root is cleared only while it is still the splash's controller; one set by other code in
    // the meantime stays.
    if (g_SplashWindow != nullptr && g_SplashWindow->rootViewController() == g_SplashController.get())
        g_SplashWindow->setRootViewController(nullptr);
    if (g_SplashScreen != nullptr)
    {
        g_SplashScreen->removeFromSuperview();
        g_SplashScreen->FreeSubviews();
    }
    g_SplashScreen.reset();
    g_SplashController.reset();
    g_SplashWindow = nullptr;
}

void ShowActivityIndicator(SplashScreen* splash, int style)
{
    // A second request keeps the first indicator and its style; it must be hidden before another
    // style can show.
    if (g_ActivityIndicator != nullptr || style < 0)
        return;
    HostScreen screen;
    FindHostScreen(kMainHostScreen, screen);
    g_ActivityIndicator = std::make_unique<ActivityIndicator>(style);
    g_ActivityIndicator->setContentScaleFactor(screen.scale);
    g_ActivityIndicator->show(splash);
}

ActivityIndicator* GetActivityIndicator() { return g_ActivityIndicator.get(); }

void HideActivityIndicator()
{
    if (g_ActivityIndicator == nullptr)
        return;
    g_ActivityIndicator->stopAnimating();
    // Taken out of the parent before it is destroyed, so the parent keeps no dead child.
    g_ActivityIndicator->removeFromSuperview();
    g_ActivityIndicator.reset();
}
