// The splash drawn as pixels: its image stretched over the screen and the
// activity indicator's spinner in the centre, for a headless run to write
// out as the frame shown before the engine's first.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Classes/Shell/Splash/SplashScreen.h"

namespace
{
// Spokes stand 360 / 12 = 30 degrees apart; the same number sets the fade steps.
constexpr int kSpinnerSpokes = 12;
constexpr uint8_t kWhite = 255;
constexpr uint8_t kGrey = 128;

// Nearest-pixel scaling. The frame must already have its size, its pixel storage and opaque alpha,
// since just the three colour channels are written here.
void StretchImage(const SplashImage& image, SplashImage& frame)
{
    for (int y = 0; y < frame.height; ++y)
    {
        // Integer division keeps the source row below the image's height: 100 rows stretched to
        // 200 map row 199 to 199 * 100 / 200 = 99.
        const int sourceY = y * image.height / frame.height;
        for (int x = 0; x < frame.width; ++x)
        {
            const int sourceX = x * image.width / frame.width;
            const uint8_t* source = &image.rgba[(static_cast<size_t>(sourceY) * image.width + sourceX) * 4];
            uint8_t* target = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
            // Scaling by alpha puts the image over black: a channel of 200 with alpha 128 becomes
            // 100.
            for (int channel = 0; channel < 3; ++channel)
                target[channel] = static_cast<uint8_t>(source[channel] * source[3] / 255);
        }
    }
}

// With alpha within 0 to 1 the result stays between the two values, so the narrowing cast cannot
// overflow.
void Blend(uint8_t* pixel, uint8_t grey, double alpha)
{
    for (int channel = 0; channel < 3; ++channel)
        pixel[channel] = static_cast<uint8_t>(std::lround(pixel[channel] * (1.0 - alpha) + grey * alpha));
}

// Twelve spokes from half the radius to the rim, fading round the circle.
void DrawSpinner(const ActivityIndicator& indicator, double scale, SplashImage& frame)
{
    // The indicator measures in points, the frame in pixels: a diameter of 37 at scale 2 gives a
    // radius of 37 pixels.
    const double radius = indicator.diameter() * scale / 2.0;
    const double centerX = indicator.centerX() * scale;
    const double centerY = indicator.centerY() * scale;
    // At least one pixel to each side, so a small spinner keeps visible spokes.
    const double spokeHalfWidth = std::max(1.0, radius / 8.0);
    const uint8_t grey = indicator.style() == 2 ? kGrey : kWhite;
    // The box is clamped to the frame so that blending never indexes outside the pixel storage.
    const int left = std::max(0, static_cast<int>(centerX - radius));
    const int right = std::min(frame.width - 1, static_cast<int>(centerX + radius));
    const int top = std::max(0, static_cast<int>(centerY - radius));
    const int bottom = std::min(frame.height - 1, static_cast<int>(centerY + radius));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            // Measured from the pixel's middle, hence the half.
            const double dx = x + 0.5 - centerX;
            const double dy = y + 0.5 - centerY;
            const double distance = std::hypot(dx, dy);
            if (distance < radius / 2.0 || distance > radius)
                continue;
            const double turn = std::atan2(dy, dx) / (2.0 * std::numbers::pi) * kSpinnerSpokes;
            // The angle in spoke steps runs from -6 to 6. Adding 12 before the remainder keeps the
            // index from going negative: -1 becomes 11, and both -6 and 6 become 6.
            const int spoke = static_cast<int>(std::lround(turn) + kSpinnerSpokes) % kSpinnerSpokes;
            const double spokeAngle = spoke * 2.0 * std::numbers::pi / kSpinnerSpokes;
            // Distance from the spoke's centre line.
            const double across = std::abs(-dx * std::sin(spokeAngle) + dy * std::cos(spokeAngle));
            if (across > spokeHalfWidth)
                continue;
            // Spoke 0, pointing right, is faintest at 1/12; spoke 11 is fully opaque.
            Blend(&frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4], grey,
                  static_cast<double>(spoke + 1) / kSpinnerSpokes);
        }
}
}  // namespace

// Builds the frame in layers: opaque black, then the image, then the spinner.
bool RenderSplashFrame(SplashImage& frame)
{
    const SplashScreen* splash = SplashScreen::Instance();
    if (splash == nullptr)
        return false;
    // The superview's bounds are preferred to the splash's own, which OrientView may have swapped
    // for a turn.
    const ShellView* window = splash->superview() != nullptr ? splash->superview() : splash;
    const double scale = splash->contentScaleFactor();
    frame.width = static_cast<int>(window->bounds().width * scale);
    frame.height = static_cast<int>(window->bounds().height * scale);
    // On this failure the width and height are already overwritten but the pixels are not, so
    // callers must heed the result.
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    frame.rgba.assign(static_cast<size_t>(frame.width) * frame.height * 4, 0);
    // Alpha is set here once; neither the image nor the spinner touches it afterwards.
    for (size_t pixel = 3; pixel < frame.rgba.size(); pixel += 4)
        frame.rgba[pixel] = 255;
    // Without a view or an image the frame stays black, which still counts as success.
    const ImageView* content = splash->xibView() != nullptr ? splash->xibView() : splash->imageView();
    if (content != nullptr && content->image() != nullptr)
        StretchImage(*content->image(), frame);
    if (const ActivityIndicator* indicator = GetActivityIndicator())
        DrawSpinner(*indicator, scale, frame);
    return true;
}
