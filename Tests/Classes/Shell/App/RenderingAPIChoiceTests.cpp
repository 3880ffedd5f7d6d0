// The rendering-API choice on fake context creators and Metal providers, the
// build list's translation, and the frame-timer intervals.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/Engine/GraphicsAPIList.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"
#include "Tests/Runtime/GfxDevice/metal/RecordingMetal.h"

namespace
{
// Codes as they stand in the build list. They differ from the API numbers used after translation:
// 8 becomes 2, 11 becomes 3 and 16 becomes 4.
constexpr int kRendererES2 = 8;
constexpr int kRendererES3 = 11;
constexpr int kRendererMetal = 16;
constexpr int kUnknownRenderer = 17;

// Keeps the order of the requests, which tells an API that was skipped (absent) from one that was
// tried and refused (present, with another after it).
std::vector<int> g_ContextsAsked;
bool g_ContextsWork = true;
bool FakeContext(int api)
{
    g_ContextsAsked.push_back(api);
    return g_ContextsWork;
}

RecordingMetalDevice g_MetalDevice;
MetalDevice* MetalPresent() { return &g_MetalDevice; }
// A provider that exists but finds no device, as opposed to the null provider of a platform
// without Metal.
MetalDevice* MetalWithoutDevice() { return nullptr; }

struct ChoiceCase
{
    const char* name;
    std::vector<int> buildList;
    const char* systemVersion;
    MetalDeviceProvider metal;
    bool contextsWork;
    int expectedAPI;
    std::vector<int> expectedContexts;
};

// The version flags, the Metal provider and the context answer are shared state that the choice
// reads, so all of them are set before it runs. The list of requests is emptied so that it belongs
// to this case alone.
int Choose(const ChoiceCase& c)
{
    ComputeOSVersionFlags(c.systemVersion);
    SetMetalDeviceProvider(c.metal);
    g_ContextsWork = c.contextsWork;
    g_ContextsAsked.clear();
    int candidates[3] = {};
    // The limit equals the size of candidates, so at most three APIs are written, whatever the
    // length of the build list.
    const int count = TranslateGraphicsAPIList(c.buildList, 3, candidates);
    return ChooseRenderingAPI(candidates, count);
}
}  // namespace

TEST(RenderingAPIChoice, TriesTheBuildListInOrderUnderTheVersionFlags)
{
    // In the first case 7.1 rules out Metal, ES3 is asked for as 3 and granted, so ES2 is never
    // tried and the requests are {3}. In the last case 3 and then 2 are refused, which leaves no
    // API. With four entries the limit of three cuts off Metal, the rest are unknown, and ES2 is
    // the fallback.
    const ChoiceCase cases[] = {
        {"Metal skipped before 8.0", {kRendererMetal, kRendererES3, kRendererES2}, "7.1", &MetalPresent, true,
         kRenderingAPIOpenGLES3, {3}},
        {"ES3 skipped before 7.0", {kRendererES3, kRendererES2}, "6.1", nullptr, true, kRenderingAPIOpenGLES2, {2}},
        {"Metal chosen when a device exists", {kRendererMetal, kRendererES3}, "8.0", &MetalPresent, true,
         kRenderingAPIMetal, {}},
        {"Metal without a device, nothing else listed", {kRendererMetal}, "9.0", &MetalWithoutDevice, true,
         kRenderingAPINone, {}},
        {"no Metal provider on this platform", {kRendererMetal}, "9.0", nullptr, true, kRenderingAPINone, {}},
        {"a fourth entry is never considered", {kUnknownRenderer, 0, 1, kRendererMetal}, "9.0", &MetalPresent, true,
         kRenderingAPIOpenGLES2, {2}},
        {"only unknown codes give ES2", {kUnknownRenderer, 4}, "9.0", nullptr, true, kRenderingAPIOpenGLES2, {2}},
        {"an empty list gives ES2", {}, "9.0", nullptr, true, kRenderingAPIOpenGLES2, {2}},
        {"no context at all", {kRendererES3, kRendererES2}, "9.0", nullptr, false, kRenderingAPINone, {3, 2}},
    };
    for (const ChoiceCase& c : cases)
    {
        ShellRecording recording;
        SetGLESContextCreator(&FakeContext);
        EXPECT_EQ(c.expectedAPI, Choose(c)) << c.name;
        EXPECT_EQ(c.expectedAPI, MoxelSelectedRenderingAPI()) << c.name;
        EXPECT_EQ(c.expectedContexts, g_ContextsAsked) << c.name;
        // The device is kept only if Metal won. In the first case a provider is present, yet the
        // device must stay null because the version skipped it.
        EXPECT_EQ(c.expectedAPI == kRenderingAPIMetal ? &g_MetalDevice : nullptr, GetMetalDevice()) << c.name;
        if (c.metal == &MetalWithoutDevice)
        {
            EXPECT_EQ(nullptr, GetMetalBundle()) << "a failed Metal bundle is unloaded: " << c.name;
        }
    }
}

TEST(RenderingAPIChoice, TranslatesTheBuildListWithinItsLimit)
{
    struct Case
    {
        std::vector<int> list;
        int limit;
        std::vector<int> expected;
    };
    // With {17, 16} and a limit of 1 only the unknown 17 is looked at, so the fallback 2 is
    // written; a limit of 2 reaches 16 and gives 4. Even a limit of 0 writes one entry, so the
    // output array needs at least one slot.
    const Case cases[] = {
        {{kRendererMetal, kRendererES3, kRendererES2, kRendererMetal}, 3, {4, 3, 2}},
        {{kUnknownRenderer, kRendererMetal}, 1, {2}},
        {{kUnknownRenderer, kRendererMetal}, 2, {4}},
        {{kRendererES3}, 0, {2}},
        {{}, 3, {2}},
    };
    for (const Case& c : cases)
    {
        int apis[4] = {};
        const int written = TranslateGraphicsAPIList(c.list, c.limit, apis);
        EXPECT_EQ(c.expected, std::vector<int>(apis, apis + written)) << c.list.size() << "/" << c.limit;
    }
}

TEST(RenderingAPIChoice, ComparesSystemVersionsNumerically)
{
    struct Case
    {
        const char* version;
        bool ios7;
        bool ios8;
        bool ios81;
    };
    // "7.10" is a minor version of 7 and stays below 8, while "10.0" lies above 8.1 although it
    // would sort before it as text. "8" counts as 8.0, and an empty string is older than all three
    // thresholds.
    const Case cases[] = {{"6.1.3", false, false, false}, {"7.0", true, false, false}, {"7.10", true, false, false},
                          {"8", true, true, false},       {"8.0.2", true, true, false}, {"8.1", true, true, true},
                          {"10.0", true, true, true},     {"", false, false, false}};
    for (const Case& c : cases)
    {
        ComputeOSVersionFlags(c.version);
        const ShellState& state = GetShellState();
        EXPECT_EQ(c.ios7, state.iOS7OrNewer) << c.version;
        EXPECT_EQ(c.ios8, state.iOS8OrNewer) << c.version;
        EXPECT_EQ(c.ios81, state.iOS81OrNewer) << c.version;
    }
    // The flags would otherwise keep the values of the last case for the tests that follow.
    ResetShellState();
}

TEST(FrameTimerInterval, FollowsTheTargetRateOnTheSixtyHertzGrid)
{
    struct Case
    {
        int rate;
        int interval;
    };
    // The interval is 60 divided by the rate, rounded down: 60 / 25 is 2.4 and gives 2, 60 / 45
    // gives 1. Without a positive rate 30 frames per second apply, hence 2.
    const Case cases[] = {{-1, 2}, {0, 2}, {1, 60}, {20, 3}, {25, 2}, {30, 2}, {45, 1}, {60, 1}, {120, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.interval, FrameIntervalForTargetRate(c.rate)) << c.rate;

    // The same division for a rate changed later, but here 0 and -1 mean the full 60 frames per
    // second, hence 1.
    const Case changed[] = {{-1, 1}, {0, 1}, {1, 60}, {30, 2}, {120, 1}};
    for (const Case& c : changed)
        EXPECT_EQ(c.interval, FrameIntervalForChangedRate(c.rate)) << c.rate;
}

TEST(FrameTimerInterval, AnIntervalBelowOneFailsItsAssertion)
{
    ShellRecording recording;
    // In whole numbers 60 / 120 is 0, which trips the assertion. The function still returns a
    // usable 1.
    EXPECT_EQ(1, CheckedFrameInterval(120));
    EXPECT_EQ(std::vector<std::string>{"animationFrameInterval >= 1"}, RecordedAssertions());
    RecordedAssertions().clear();
    EXPECT_EQ(2, CheckedFrameInterval(30));
    EXPECT_TRUE(RecordedAssertions().empty());
}
