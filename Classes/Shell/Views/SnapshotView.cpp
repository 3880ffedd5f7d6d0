/*
 * Copies the main display's screen into an image view. The pixels are read first, and bounds and
 * scale are taken from the covered view after that, so a failed read gives no snapshot at all.
 */
#include "Classes/Shell/Views/SnapshotView.h"

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/Display/DisplaySurfaceGLES.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"

bool ReadMainDisplayScreen(std::vector<uint8_t>& pixels, int& width, int& height)
{
    const MoxelDisplaySurfaceBase* main = GetMainDisplaySurface();
    // The Metal test has to come before the cast below, which takes the surface for the OpenGL ES
    // type.
    if (main == nullptr || main->api == kRenderingAPIMetal || main->systemSurfaceWidth == 0 ||
        main->systemSurfaceHeight == 0)
        return false;
    const auto& screen = *static_cast<const MoxelDisplaySurfaceGLES*>(main);
    width = static_cast<int>(screen.systemSurfaceWidth);
    height = static_cast<int>(screen.systemSurfaceHeight);
    // Four bytes a pixel without row padding: 1920 by 1080 takes 8294400 bytes. Size and buffer
    // are already changed if the read then fails, so go by the result.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return ReadSystemFramebufferGLES(screen, pixels.data(), pixels.size());
}

std::unique_ptr<SnapshotView> SnapshotMainDisplay(const ShellView& view)
{
    auto snapshot = std::make_unique<SnapshotView>();
    if (!ReadMainDisplayScreen(snapshot->rgba, snapshot->pixelWidth, snapshot->pixelHeight))
        return nullptr;
    snapshot->setBounds(view.bounds());
    snapshot->setContentScaleFactor(view.contentScaleFactor());
    return snapshot;
}
