#include "Classes/Shell/App/HeadlessFrames.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/FramePng.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/App/TestFrame.h"
#include "Classes/Shell/Display/DisplaySurfaceGLES.h"
#include "Classes/Shell/Splash/SplashScreen.h"
#include "Classes/Shell/Views/SnapshotView.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/HostScreens.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
constexpr int kLargestSide = 16384;
constexpr int kMostSamples = 4;

struct HeadlessFrameRequest
{
    bool clear = false;
    float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int captureFrame = 0;
    std::string capturePath;
    std::string splashPath;
    int renderWidth = 0;
    int renderHeight = 0;
    int samples = -1;
    bool testFrame = false;
};

HeadlessFrameRequest g_Request;
int g_ShownFrames = 0;
bool g_Written = true;

bool ParseColor(const std::string& text, float color[4])
{
    float parsed[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int consumed = 0;
    const int count = std::sscanf(text.c_str(), "%f,%f,%f%n,%f%n", &parsed[0], &parsed[1], &parsed[2], &consumed,
                                  &parsed[3], &consumed);
    if (count < 3 || static_cast<size_t>(consumed) != text.size())
        return false;
    for (int i = 0; i < 4; ++i)
    {
        if (!(parsed[i] >= 0.0f && parsed[i] <= 1.0f))
            return false;
        color[i] = parsed[i];
    }
    return true;
}

bool ParseSize(const std::string& text, int& width, int& height)
{
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%dx%d%n", &width, &height, &consumed) != 2 ||
        static_cast<size_t>(consumed) != text.size())
        return false;
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

void ReadSizeSwitch(const char* name, int& width, int& height)
{
    if (!HasCommandLineArgument(name))
        return;
    const std::string value = GetCommandLineValue(name);
    if (!ParseSize(value, width, height))
    {
        width = 0;
        height = 0;
        LogError(FormatString("-%s needs WxH from 1 to %d, not '%s'; it is left out", name, kLargestSide,
                              value.c_str())
                     .c_str());
    }
}

// Each size of the comma-separated list becomes an attached external screen.
void ConnectVirtualDisplays(const std::string& list)
{
    size_t start = 0;
    while (start <= list.size())
    {
        const size_t end = std::min(list.find(',', start), list.size());
        int width = 0;
        int height = 0;
        if (!ParseSize(list.substr(start, end - start), width, height))
        {
            LogError(FormatString("-virtual-displays needs WxH[,WxH...] from 1 to %d, not '%s'; the rest is left out",
                                  kLargestSide, list.c_str())
                         .c_str());
            return;
        }
        ConnectHostScreen(static_cast<float>(width), static_cast<float>(height), 1.0f);
        start = end + 1;
    }
}

bool ParseFrame(const std::string& text, int& frame)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 1000000000L)
        return false;
    frame = static_cast<int>(value);
    return true;
}
}  // namespace

void ReadHeadlessFrameRequest()
{
    HeadlessFrameRequest request;
    if (HasCommandLineArgument("clear-color"))
    {
        const std::string value = GetCommandLineValue("clear-color");
        request.clear = ParseColor(value, request.color);
        if (!request.clear)
            LogError(FormatString("-clear-color needs r,g,b or r,g,b,a from 0 to 1, not '%s'; the screen is not cleared",
                                  value.c_str())
                         .c_str());
    }
    if (HasCommandLineArgument("capture-frame") && !ParseFrame(GetCommandLineValue("capture-frame"), request.captureFrame))
        LogError(FormatString("-capture-frame needs a frame number of 0 or more, not '%s'; frame 0 is captured",
                              GetCommandLineValue("capture-frame").c_str())
                     .c_str());
    if (HasCommandLineArgument("capture-png"))
        request.capturePath = GetCommandLineValue("capture-png");
    if (HasCommandLineArgument("splash-png"))
        request.splashPath = GetCommandLineValue("splash-png");
    int screenWidth = 0;
    int screenHeight = 0;
    ReadSizeSwitch("screen-size", screenWidth, screenHeight);
    if (screenWidth > 0)
        SetMainViewSize(screenWidth, screenHeight);
    ReadSizeSwitch("render-size", request.renderWidth, request.renderHeight);
    if (HasCommandLineArgument("virtual-displays"))
        ConnectVirtualDisplays(GetCommandLineValue("virtual-displays"));
    if (HasCommandLineArgument("msaa"))
    {
        int samples = 0;
        if (ParseFrame(GetCommandLineValue("msaa"), samples) && samples <= kMostSamples)
            request.samples = samples;
        else
            LogError(FormatString("-msaa needs 0 to %d samples, not '%s'; it is left out", kMostSamples,
                                  GetCommandLineValue("msaa").c_str())
                         .c_str());
    }
    request.testFrame = HasCommandLineArgument("test-frame");
    g_Request = request;
    g_ShownFrames = 0;
    g_Written = true;
}

void BeginHeadlessFrame()
{
    const HeadlessFrameRequest& request = g_Request;
    if (!IsGfxDevice())
        return;
    if (request.clear)
    {
        GfxDevice& device = GetGfxDevice();
        if (!device.IsInsideFrame())
            device.BeginFrame();
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, request.color, 1.0f, 0);
    }
    if (request.testFrame && !DrawTestFrame())
        g_Written = false;
}

void ApplyHeadlessRenderingRequest(RenderingSurfaceParams& params)
{
    if (g_Request.renderWidth > 0)
    {
        params.renderWidth = g_Request.renderWidth;
        params.renderHeight = g_Request.renderHeight;
    }
    if (g_Request.samples >= 0)
        params.sampleCount = g_Request.samples;
}

namespace
{
bool CaptureFrame(const std::string& path, int frame)
{
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (GetMainDisplaySurface() == nullptr || !ReadMainDisplayScreen(pixels, width, height))
    {
        LogError(FormatString("Frame %d cannot be captured: the main display has no screen to read.", frame).c_str());
        return false;
    }
    return WriteFramePng(path, width, height, pixels.data());
}
}  // namespace

void EndHeadlessFrame()
{
    // The shell's first frame is rendered but never presented: with a
    // lower-resolution target nothing of it reaches the screen.
    if (GetShellState().skipPresent)
        return;
    const int frame = g_ShownFrames++;
    if (!g_Request.capturePath.empty() && frame == g_Request.captureFrame)
        g_Written = CaptureFrame(g_Request.capturePath, frame) && g_Written;
}

void WriteSplashFrameIfRequested()
{
    if (g_Request.splashPath.empty())
        return;
    SplashImage frame;
    if (!RenderSplashFrame(frame))
    {
        LogError("The splash frame cannot be written: no splash screen is shown.");
        g_Written = false;
        return;
    }
    // The PNG writer takes rows bottom first, as frames are read back.
    const std::vector<uint8_t> bottomFirst = SplashRowsBottomFirst(frame);
    g_Written = WriteFramePng(g_Request.splashPath, frame.width, frame.height, bottomFirst.data()) && g_Written;
}

bool HeadlessFramesWritten() { return g_Written; }
