/*
 * Turns command-line arguments into a screen clear, a drawn test frame and a PNG of one chosen
 * frame. ReadHeadlessFrameRequest fills the shared request and resets the counters, so it has to
 * run before the first frame. After that BeginHeadlessFrame and EndHeadlessFrame bracket each
 * frame: the first clears and draws, the second counts and captures. Failures from either gather
 * in g_Written, which HeadlessFramesWritten reports.
 */
#include "Classes/Shell/HeadlessFrames.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Shell/FramePng.h"
#include "Classes/Shell/TestFrame.h"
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
    int captureFrame = 0;
    std::string capturePath;
    bool testFrame = false;
};

HeadlessFrameRequest g_Request;
int g_ShownFrames = 0;
bool g_Written = true;

bool ParseColor(const std::string& text, float color[4])
{
    // Alpha starts at 1, so three numbers give an opaque color.
    float parsed[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int consumed = 0;
    // Each %n notes how far the text matched and is not counted in the result. "0.2,0.4,0.6" gives
    // count 3 and consumed 11, its full length; a trailing comma makes the length 12 and the text
    // is refused.
    const int count = std::sscanf(text.c_str(), "%f,%f,%f%n,%f%n", &parsed[0], &parsed[1], &parsed[2], &consumed,
                                  &parsed[3], &consumed);
    if (count < 3 || static_cast<size_t>(consumed) != text.size())
        return false;
    for (int i = 0; i < 4; ++i)
    {
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(parsed[i] >= 0.0f && parsed[i] <= 1.0f))
            return false;
        color[i] = parsed[i];
    }
    return true;
}

bool ParseFrame(const std::string& text, int& frame)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Trailing characters, as in "12a", are refused. The upper bound keeps the cast to int in
    // range. On failure `frame` keeps its value.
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
        // The clear has to lie inside a device frame, so one is opened unless the caller already
        // did.
        if (!device.IsInsideFrame())
            device.BeginFrame();
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, request.color, 1.0f, 0);
    }
    if (request.testFrame && !DrawTestFrame())
        g_Written = false;
}

namespace
{
bool CaptureFrame(const std::string& path, int frame)
{
    const RenderSurfaceBase* screen = IsGfxDevice() ? GetGfxDevice().GetBackBufferColorSurface() : nullptr;
    if (screen == nullptr || screen->width <= 0 || screen->height <= 0)
    {
        LogError(FormatString("Frame %d cannot be captured: the device has no screen.", frame).c_str());
        return false;
    }
    // Four bytes per pixel; the casts come before the product so that it is not computed in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(screen->width) * static_cast<size_t>(screen->height) * 4);
    if (!GetGfxDevice().CaptureScreenshot(0, 0, screen->width, screen->height, pixels.data()))
    {
        LogError(FormatString("Frame %d could not be read back from the screen.", frame).c_str());
        return false;
    }
    return WriteFramePng(path, screen->width, screen->height, pixels.data());
}
}  // namespace

void EndHeadlessFrame()
{
    const int frame = g_ShownFrames++;
    // Frames count from 0. CaptureFrame stands first in the && so that the picture is still
    // written when an earlier step has already failed.
    if (!g_Request.capturePath.empty() && frame == g_Request.captureFrame)
        g_Written = CaptureFrame(g_Request.capturePath, frame) && g_Written;
}

bool HeadlessFramesWritten() { return g_Written; }
