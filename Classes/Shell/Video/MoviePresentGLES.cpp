/*
 * Builds a full-screen picture of a movie on the CPU and puts it on the main display.
 * PresentFullScreenMovie finds the current player and an OpenGL ES surface,
 * DrawMovieIntoSurfaceGLES has ComposeMovieFrameRows fill a buffer of exactly the surface's size,
 * and the result is drawn and then presented. The buffer is built anew on each call, so nothing
 * carries over from one frame to the next.
 */
#include "Classes/Shell/Video/MoviePresentGLES.h"

#include <algorithm>
#include <cmath>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/Display/DisplaySurfaceGLES.h"
#include "Classes/Shell/Video/MPVideoContext.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/HostBackend.h"
#include "Platform/Host/HostRunLoop.h"

namespace
{
constexpr size_t kMovieBytesPerPixel = 4;

uint8_t ColorByte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::vector<uint8_t> ComposeMovieFrameRows(const MediaFrame* frame, uint32_t width, uint32_t height,
                                           const MovieColor& background, int64_t scalingMode)
{
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * kMovieBytesPerPixel);
    const uint8_t fill[4] = {ColorByte(background.r), ColorByte(background.g), ColorByte(background.b),
                             ColorByte(background.a)};
    // The whole buffer gets the background first, so pixels the placed picture doesn't reach need
    // no handling later.
    for (size_t at = 0; at < rows.size(); at += kMovieBytesPerPixel)
        std::copy(fill, fill + kMovieBytesPerPixel, rows.begin() + static_cast<std::ptrdiff_t>(at));
    // The byte count must match the dimensions, because the loop below indexes the pixels without
    // further checks. A frame that fails this leaves plain background.
    const bool hasPicture = frame != nullptr && frame->width > 0 && frame->height > 0 &&
                            frame->bgra.size() == static_cast<size_t>(frame->width) * frame->height * 4;
    if (!hasPicture || width == 0 || height == 0)
        return rows;
    const double fitX = static_cast<double>(width) / frame->width;
    const double fitY = static_cast<double>(height) / frame->height;
    double scaleX = 1.0;
    double scaleY = 1.0;
    // A 1920 × 1080 frame on a 1024 × 768 target has fitX 0.533 and fitY 0.711. Aspect fit gives
    // 1024 × 576 with 96 background rows above and below; aspect fill gives about 1365 × 768 with
    // the sides cut off. The default keeps the frame's own pixel size.
    switch (scalingMode)
    {
        case MPMovieScalingModeAspectFit: scaleX = scaleY = std::min(fitX, fitY); break;
        case MPMovieScalingModeAspectFill: scaleX = scaleY = std::max(fitX, fitY); break;
        case MPMovieScalingModeFill:
            scaleX = fitX;
            scaleY = fitY;
            break;
        default: break;
    }
    const double placedWidth = frame->width * scaleX;
    const double placedHeight = frame->height * scaleY;
    // These go negative when the placed picture is larger than the target, which crops it evenly
    // on both sides.
    const double left = (width - placedWidth) / 2.0;
    const double top = (height - placedHeight) / 2.0;
    for (uint32_t y = 0; y < height; ++y)
    {
        // Maps the centre of the target row back into the frame: with scaleY 2 and top 0, row 3
        // gives 3.5 / 2 = 1.75, so source row 1.
        const double sourceY = (y + 0.5 - top) / scaleY;
        if (sourceY < 0.0 || sourceY >= frame->height)
            continue;
        const size_t sourceRow = static_cast<size_t>(sourceY);
        // y counts from the top while the output starts with the bottom row, so y = 0 writes the
        // last row.
        uint8_t* out = rows.data() + static_cast<size_t>(height - 1 - y) * width * kMovieBytesPerPixel;
        for (uint32_t x = 0; x < width; ++x)
        {
            const double sourceX = (x + 0.5 - left) / scaleX;
            if (sourceX < 0.0 || sourceX >= frame->width)
                continue;
            const uint8_t* in =
                frame->bgra.data() + (sourceRow * frame->width + static_cast<size_t>(sourceX)) * kMovieBytesPerPixel;
            uint8_t* pixel = out + static_cast<size_t>(x) * kMovieBytesPerPixel;
            // Swaps blue and red, since the frame is BGRA and the output RGBA.
            pixel[0] = in[2];
            pixel[1] = in[1];
            pixel[2] = in[0];
            pixel[3] = in[3];
        }
    }
    return rows;
}

bool DrawMovieIntoSurfaceGLES(MoxelDisplaySurfaceGLES& surface, MPMoviePlayerController& player)
{
    const uint32_t width = surface.systemSurfaceWidth;
    const uint32_t height = surface.systemSurfaceHeight;
    if (width == 0 || height == 0)
        return false;
    const std::vector<uint8_t> rows =
        ComposeMovieFrameRows(player.CurrentFrame(), width, height, player.BackgroundColor(), player.ScalingMode());
    // Nearest: the composed rows already have the screen's size, so its pixels land unchanged.
    return DrawImageOverSystemFramebufferGLES(surface, rows.data(), rows.size(), static_cast<int>(width),
                                              static_cast<int>(height), false);
}

bool PresentFullScreenMovie()
{
    const MPVideoContext* context = MPVideoContext::Current();
    MPMoviePlayerController* player = context != nullptr ? context->moviePlayer().get() : nullptr;
    MoxelDisplaySurfaceBase* base = GetMainDisplaySurface();
    // The API test has to come before the static_cast below, which checks nothing itself.
    if (player == nullptr || base == nullptr || base->api == kRenderingAPIMetal)
        return false;
    auto* surface = static_cast<MoxelDisplaySurfaceGLES*>(base);
    if (!DrawMovieIntoSurfaceGLES(*surface, *player))
        return false;
    RecordShellCall("PresentFullScreenMovie");
    PresentGLES(surface);
    if (HostBackend* backend = GetRunningHostBackend())
        backend->PresentFrame();
    return true;
}
