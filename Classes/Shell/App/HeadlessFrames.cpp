/*
 * Turns the command line into one file-level request and applies it around each frame.
 * ReadHeadlessFrameRequest has to run first, since it replaces the request and resets the
 * counters. After that, the begin step clears and draws, the end step counts shown frames and
 * captures the requested ones, and the rendering parameters are overridden on demand. A failed
 * draw or write clears a shared flag, which HeadlessFramesWritten combines with the capture count
 * into the run's result.
 */
#include "Classes/Shell/App/HeadlessFrames.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/FramePng.h"
#include "Classes/Shell/App/FrameSwitchValues.h"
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
struct HeadlessFrameRequest
{
    bool clear = false;
    float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Ascending; the file name carries the frame's number when it has the mark.
    std::vector<int> captureFrames{0};
    std::string capturePath;
    std::string splashPath;
    int renderWidth = 0;
    int renderHeight = 0;
    // Minus one stands for no request, because 0 is a sample count that the switch accepts.
    int samples = -1;
    bool testFrame = false;
};

HeadlessFrameRequest g_Request;
int g_ShownFrames = 0;
// Once false, this stays false until the switches are read again, so one failure decides the
// result.
bool g_Written = true;
// How many of the requested frames were shown and captured, in order.
size_t g_Captured = 0;

// The value of a switch that is given and parses; the shell's switch check
// refused the run before it started when a given value does not parse.
template <class Parse> bool ReadSwitch(const char* name, Parse parse)
{
    // The parser runs only for a switch that is present, and a value it refuses leaves the
    // target's default in place.
    return HasCommandLineArgument(name) && parse(GetCommandLineValue(name));
}
}  // namespace

void ReadHeadlessFrameRequest()
{
    HeadlessFrameRequest request;
    request.clear =
        ReadSwitch("clear-color", [&](const std::string& value) { return ParseSwitchColor(value, request.color); });
    ReadSwitch("capture-frame",
               [&](const std::string& value) { return ParseSwitchFrameList(value, request.captureFrames); });
    if (HasCommandLineArgument("capture-png"))
        request.capturePath = GetCommandLineValue("capture-png");
    if (HasCommandLineArgument("splash-png"))
        request.splashPath = GetCommandLineValue("splash-png");
    // Two switches share this variable, which is fine because it is used only right after a
    // successful parse.
    SwitchSize size;
    if (ReadSwitch("screen-size", [&](const std::string& value) { return ParseSwitchSize(value, size); }))
        SetMainViewSize(size.width, size.height);
    if (ReadSwitch("render-size", [&](const std::string& value) { return ParseSwitchSize(value, size); }))
    {
        request.renderWidth = size.width;
        request.renderHeight = size.height;
    }
    std::vector<SwitchSize> displays;
    ReadSwitch("virtual-displays", [&](const std::string& value) { return ParseSwitchSizeList(value, displays); });
    // Each size becomes an attached external screen.
    for (const SwitchSize& display : displays)
        ConnectHostScreen(static_cast<float>(display.width), static_cast<float>(display.height), 1.0f);
    ReadSwitch("msaa", [&](const std::string& value) { return ParseSwitchSamples(value, request.samples); });
    request.testFrame = HasCommandLineArgument("test-frame");
    // The request is stored as a whole at the end, while the screen size and the external screens
    // above have already taken effect.
    g_Request = request;
    g_ShownFrames = 0;
    g_Written = true;
    g_Captured = 0;
}

void BeginHeadlessFrame()
{
    const HeadlessFrameRequest& request = g_Request;
    // Without a graphics device nothing is drawn, and this does not count as a failed test frame.
    if (!IsGfxDevice())
        return;
    if (request.clear)
    {
        GfxDevice& device = GetGfxDevice();
        // The clear needs an open device frame, so one is begun only if none is open yet.
        if (!device.IsInsideFrame())
            device.BeginFrame();
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, request.color, 1.0f, 0);
    }
    // The test frame follows the clear, which would otherwise erase it.
    if (request.testFrame && !DrawTestFrame())
        g_Written = false;
}

void ApplyHeadlessRenderingRequest(RenderingSurfaceParams& params)
{
    // Testing the width is enough, because both sides are set together and a parsed side is at
    // least 1.
    if (g_Request.renderWidth > 0)
    {
        params.renderWidth = g_Request.renderWidth;
        params.renderHeight = g_Request.renderHeight;
    }
    // Zero counts as a request here and overrides the game's own sample count.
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
    // The surface is checked first, so the screen is not read without a main display.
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
    // The number is taken before the increment, so the first shown frame is 0. Every shown frame
    // counts, captured or not.
    const int frame = g_ShownFrames++;
    const std::vector<int>& frames = g_Request.captureFrames;
    // With frames 2 and 5 requested, shown frames 0 and 1 match nothing, frame 2 matches index 0
    // and moves it to 1, and frame 5 then matches index 1. The size check stops the lookup once
    // all are captured.
    if (!g_Request.capturePath.empty() && g_Captured < frames.size() && frame == frames[g_Captured])
    {
        // The index advances even if the write fails, so later frames can still match. The failure
        // is kept in g_Written instead.
        ++g_Captured;
        // The capture stands before the flag in the expression, so it still runs after an earlier
        // failure.
        g_Written = CaptureFrame(CaptureNameForFrame(g_Request.capturePath, frame), frame) && g_Written;
    }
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
    // As with captures, the write comes first so that an earlier failure does not skip it.
    g_Written = WriteFramePng(g_Request.splashPath, frame.width, frame.height, bottomFirst.data()) && g_Written;
}

bool HeadlessFramesWritten()
{
    // The frame list defaults to frame 0, so it is held against the run only when a capture file
    // was asked for. With frames 0 and 10 requested and four frames shown, one was captured, and
    // the message names frame 10 and the count 4.
    if (g_Request.capturePath.empty() || g_Captured == g_Request.captureFrames.size())
        return g_Written;
    // The first frame missed: the later ones were missed with it.
    std::fprintf(stderr, "-capture-frame %d was not shown: the run showed %d frame%s\n",
                 g_Request.captureFrames[g_Captured], g_ShownFrames, g_ShownFrames == 1 ? "" : "s");
    return false;
}
