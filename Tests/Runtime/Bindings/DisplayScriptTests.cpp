// Screens and displays as scripts see them: the screen manager's size and
// full-screen requests, resolution requests refused below zero and clamped
// to the device's limit, the display list with its placeholder and its
// refusal of an empty list, and display handles checked against the
// displays the display manager lists.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "BindingTestFixture.h"
#include "Managed/Engine/Display.h"
#include "Managed/Engine/Screen.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Interfaces/DisplayManagerAccess.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Support/LogCapture.h"

using MoxelEngine::Display;
using MoxelEngine::Screen;

namespace
{
// Replaces the device's own limit while a test runs, so clamped results can be checked against a
// fixed number: a request for 9000 must come out as 4096 on whatever machine the test runs.
constexpr int kMaxRenderBufferSize = 4096;

struct FakeScreen
{
    int width;
    int height;
    // Both surfaces are made-up addresses from SurfaceAt. The tests compare them as pointers, and
    // nothing here may dereference them.
    RenderSurfaceBase* color;
    RenderSurfaceBase* depth;
};

// A display manager with screens 0 and 2 listed; screen 1 was unplugged.
struct FakeDisplayManager
{
    // The access table below takes static functions, which have no object to keep state in, so the
    // fake's state is static too. It outlives a test, which is why the fixture's constructor
    // refills all three containers.
    static inline std::vector<int> listed;
    static inline std::map<int, FakeScreen> screens;
    static inline std::vector<std::vector<int>> resolutionRequests;

    // The span views the vector itself, so a test that assigns listed changes what the next call
    // reports. A span kept across such an assignment could dangle.
    static std::span<const int> Listed() { return listed; }
    // Answers for a screen in the map even when it is not listed, so a binding that skipped the
    // list check would read 800 by 600 for screen 1. A screen missing from the map, such as 7,
    // makes at() throw std::out_of_range.
    static void SystemSize(int screen, int* width, int* height)
    {
        *width = screens.at(screen).width;
        *height = screens.at(screen).height;
    }
    static void RenderBuffers(int screen, RenderSurfaceBase** color, RenderSurfaceBase** depth)
    {
        *color = screens.at(screen).color;
        *depth = screens.at(screen).depth;
    }
    static void SetRenderingResolution(int screen, int width, int height)
    {
        // Stores what reaches the display manager, in call order, so a clamped request shows its
        // clamped size and a refused one leaves no entry.
        resolutionRequests.push_back({screen, width, height});
    }
    // The entries are positional and must follow the member order of DisplayManagerAccess. Static
    // storage keeps the table alive for as long as its address stays installed.
    static constexpr DisplayManagerAccess kAccess = {&Listed, &SystemSize, &RenderBuffers, &SetRenderingResolution,
                                                     nullptr};
};

RenderSurfaceBase* SurfaceAt(uintptr_t address) { return reinterpret_cast<RenderSurfaceBase*>(address); }

// Builds handles with the engine's own conversion, so the tests hold whatever number a screen's
// handle turns out to be.
void* Handle(int screen) { return reinterpret_cast<void*>(DisplayHandleForScreen(screen)); }

class DisplayScripts : public BindingTest
{
protected:
    DisplayScripts()
    {
        // The screen manager is a process-wide object that may already exist. The flag records who
        // made it, so the destructor releases it only when this fixture did.
        if (GetScreenManagerPtr() == nullptr)
        {
            CreateScreenManager();
            m_MadeScreenManager = true;
        }
        // Must be read before the next line overwrites it, or the destructor would put the test
        // limit back instead of the device's own.
        m_SavedLimit = GetDeviceCaps().maxRenderTextureSize;
        GetDeviceCaps().maxRenderTextureSize = kMaxRenderBufferSize;
        FakeDisplayManager::listed = {0, 2};
        // Sizes and addresses differ from screen to screen, so a value read from the wrong screen
        // cannot pass for the right one.
        FakeDisplayManager::screens = {{0, {1136, 640, SurfaceAt(0x1000), SurfaceAt(0x1100)}},
                                       {1, {800, 600, SurfaceAt(0x2000), SurfaceAt(0x2100)}},
                                       {2, {1920, 1080, SurfaceAt(0x3000), SurfaceAt(0x3100)}}};
        FakeDisplayManager::resolutionRequests.clear();
        SetDisplayManagerAccess(&FakeDisplayManager::kAccess);
        ForgetDisplays();
    }
    // Undoes the constructor's changes to process-wide state. Without this, later tests would meet
    // the fake display manager, its displays or the limit of 4096.
    ~DisplayScripts() override
    {
        ForgetDisplays();
        SetDisplayManagerAccess(nullptr);
        GetDeviceCaps().maxRenderTextureSize = m_SavedLimit;
        if (m_MadeScreenManager)
            ReleaseScreenManager();
    }

    // An empty list gives an array of length 0, not a null one. The empty-list test relies on that
    // difference to try both forms.
    static ostrac::Array<void*> Handles(std::initializer_list<void*> handles)
    {
        ostrac::Array<void*> array = ostrac::Array<void*>::Create(static_cast<int32_t>(handles.size()));
        int32_t i = 0;
        for (void* handle : handles)
            array[i++] = handle;
        return array;
    }

private:
    // Back to the state before the engine reported any display.
    static void ForgetDisplays()
    {
        // These are static fields of the script class, so they survive from one test to the next.
        // Handlers left in the event would also run when a later test fires it.
        Display::displays = nullptr;
        Display::_mainDisplay = nullptr;
        Display::onDisplaysUpdated = nullptr;
    }

    bool m_MadeScreenManager = false;
    int m_SavedLimit = 0;
};
}  // namespace

TEST_F(DisplayScripts, ScreenReadsTheScreenManager)
{
    GetScreenManager().UpdateBackBufferSize(1024, 768);
    EXPECT_EQ(1024, Screen::width());
    EXPECT_EQ(768, Screen::height());
    // The density and the full-screen state are whatever the manager holds, so they are compared
    // with its own answers and not with fixed numbers.
    EXPECT_EQ(GetScreenManager().GetDPI(), Screen::dpi());
    EXPECT_EQ(GetScreenManager().IsFullscreen(), Screen::fullScreen());
}

// The pending request counts as the state: asking again for it changes
// nothing, asking for the other state replaces it.
TEST_F(DisplayScripts, SettingFullScreenComparesWithThePendingRequestFirst)
{
    // In the rows, pending 0 is a waiting request for a window and 1 one for full screen. The row
    // {true, 0, true, 1} shows why the pending request comes first: the screen is already full,
    // yet a window request is waiting, so setting true must still turn the request into 1.
    const struct
    {
        bool fullscreen;
        int pending;
        bool value;
        int expectedPending;
    } kCases[] = {
        {true, ScreenManager::kNoFullscreenRequest, true, ScreenManager::kNoFullscreenRequest},
        {true, ScreenManager::kNoFullscreenRequest, false, 0},
        {true, 0, false, 0},
        {true, 0, true, 1},
        {false, 1, true, 1},
        {false, ScreenManager::kNoFullscreenRequest, true, 1},
    };
    for (const auto& c : kCases)
    {
        // A new manager for each row, so that a request left by the previous row cannot count as
        // this one's pending request.
        ReleaseScreenManager();
        CreateScreenManager();
        ScreenManager& screen = GetScreenManager();
        screen.SetFullscreen(c.fullscreen);
        // The row without a request must skip the call, because the comparison with 1 would turn
        // it into a request for a window.
        if (c.pending != ScreenManager::kNoFullscreenRequest)
            screen.RequestSetFullscreen(c.pending == 1);
        Screen::set_fullScreen(c.value);
        EXPECT_EQ(c.expectedPending, screen.GetFullscreenRequest())
            << "full screen " << c.fullscreen << ", pending " << c.pending << ", set " << c.value;
    }
}

TEST_F(DisplayScripts, SetResolutionRefusesNegativeSizesAndClampsToTheDeviceLimit)
{
    Screen::SetResolution(800, 600, true, 30);
    EXPECT_EQ(800, GetScreenManager().GetRequestedWidth());
    EXPECT_EQ(600, GetScreenManager().GetRequestedHeight());
    EXPECT_EQ(30, GetScreenManager().GetRequestedRefreshRate());

    // Width and height are clamped separately, so both end at 4096 and the requested proportions
    // are lost. The height is the largest 32-bit signed value, which any addition before the clamp
    // would overflow.
    Screen::SetResolution(100000, 2147483647, true);
    EXPECT_EQ(kMaxRenderBufferSize, GetScreenManager().GetRequestedWidth());
    EXPECT_EQ(kMaxRenderBufferSize, GetScreenManager().GetRequestedHeight());
    // The three-argument form asks for refresh rate 0.
    EXPECT_EQ(0, GetScreenManager().GetRequestedRefreshRate());

    // Starts after the accepted requests, so the single message expected below must come from the
    // refusal.
    LogCapture log;
    Screen::SetResolution(-1, 600, true);
    // One negative side refuses the whole request: the valid height 600 is dropped too, and the
    // width is still the 4096 of the call before.
    EXPECT_EQ(kMaxRenderBufferSize, GetScreenManager().GetRequestedWidth());
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].find("Screen.SetResolution"));
}

TEST_F(DisplayScripts, MainExistsBeforeAnyDisplayIsReportedAndReadsAsNoDisplay)
{
    ostrac::Ref<Display> main = Display::main();
    ASSERT_NE(nullptr, main.Get());
    EXPECT_EQ(nullptr, main->nativeDisplay);
    EXPECT_EQ(1, Display::get_displays().Length());
    // The list and main() must hand out the same placeholder object, not two equal ones.
    EXPECT_EQ(main.Get(), Display::get_displays()[0].Get());
    EXPECT_EQ(0, main->renderingWidth());
    EXPECT_EQ(0, main->systemHeight());
    EXPECT_EQ(nullptr, main->colorBuffer().m_BufferPtr);
    // Activating and placing displays do nothing here, but reach their bindings.
    EXPECT_EQ(kNothingRaised, RaisedBy([&] {
                  main->Activate();
                  main->Activate(640, 480, 30);
                  main->SetParams(640, 480, 10, 20);
              }));
}

TEST_F(DisplayScripts, AListedHandleReachesItsDisplayAndAnyOtherReadsAsNoDisplay)
{
    Display::RecreateDisplayList(Handles({Handle(0), Handle(2)}));
    // The list keeps the order of the handles, so index 1 is screen 2 and the first handle becomes
    // the main display.
    ostrac::Ref<Display> external = Display::get_displays()[1];
    EXPECT_EQ(1920, external->renderingWidth());
    EXPECT_EQ(1080, external->renderingHeight());
    EXPECT_EQ(1920, external->systemWidth());
    EXPECT_EQ(SurfaceAt(0x3000), external->colorBuffer().m_BufferPtr);
    EXPECT_EQ(SurfaceAt(0x3100), external->depthBuffer().m_BufferPtr);
    EXPECT_EQ(0, external->colorBuffer().m_RenderTextureInstanceID);
    EXPECT_EQ(1136, Display::main()->systemWidth());

    // Screen 1 exists but is not listed; the others were never handles.
    for (void* forged : {Handle(1), Handle(7), reinterpret_cast<void*>(0x3000), reinterpret_cast<void*>(-1)})
    {
        // Made directly from the handle, past the display list, so the check has to happen when
        // the display is used. The value 0x3000 is screen 2's colour surface, which must not pass
        // for a handle to that screen.
        ostrac::Ref<Display> display = Display::Create(forged);
        EXPECT_EQ(0, display->renderingWidth()) << forged;
        EXPECT_EQ(0, display->systemHeight()) << forged;
        EXPECT_EQ(nullptr, display->colorBuffer().m_BufferPtr) << forged;
        EXPECT_EQ(nullptr, display->depthBuffer().m_BufferPtr) << forged;
        display->SetRenderingResolution(640, 480);
    }
    EXPECT_TRUE(FakeDisplayManager::resolutionRequests.empty());

    // Unplugging screen 2 makes its handle stale.
    FakeDisplayManager::listed = {0};
    // The same object answered 1920 above. The handle is therefore checked on each read and not
    // just when the display is made.
    EXPECT_EQ(0, external->renderingWidth());
}

TEST_F(DisplayScripts, SetRenderingResolutionRefusesNegativeSizesAndClampsToTheDeviceLimit)
{
    Display::RecreateDisplayList(Handles({Handle(0), Handle(2)}));
    Display::get_displays()[1]->SetRenderingResolution(1280, 720);
    // Only the side above the limit changes: 9000 becomes 4096 while 100 stays, as the second
    // recorded request shows.
    Display::main()->SetRenderingResolution(9000, 100);
    LogCapture log;
    Display::main()->SetRenderingResolution(100, -5);
    EXPECT_EQ((std::vector<std::vector<int>>{{2, 1280, 720}, {0, kMaxRenderBufferSize, 100}}),
              FakeDisplayManager::resolutionRequests);
    EXPECT_EQ(1u, log.Messages().size());
}

TEST_F(DisplayScripts, AnEmptyListKeepsThePreviousDisplays)
{
    // Screen 2 comes first here, so a main display 1920 wide proves that the list's order decides
    // and not the lowest screen number.
    Display::RecreateDisplayList(Handles({Handle(2), Handle(0)}));
    ostrac::Ref<Display> main = Display::main();
    EXPECT_EQ(1920, main->renderingWidth());

    LogCapture log;
    Display::RecreateDisplayList(Handles({}));
    Display::RecreateDisplayList(nullptr);
    EXPECT_EQ(2u, log.Messages().size());
    EXPECT_EQ(2, Display::get_displays().Length());
    EXPECT_EQ(main.Get(), Display::main().Get());
    EXPECT_EQ(main.Get(), Display::get_displays()[0].Get());
}

// As the engine calls it: by name, with an array of native handles.
TEST_F(DisplayScripts, TheEngineReplacesTheListThroughTheMethodItFindsByName)
{
    // The lookup goes by text, argument count and staticness, so renaming the method or changing
    // its parameters breaks the engine's call without a compile error.
    ostrac::Method* method = ostrac::ClassOf<Display>()->FindMethod("RecreateDisplayList", 1, ostrac::kMethodSearchStaticOnly);
    ASSERT_NE(nullptr, method);
    ostrac::Array<void*> handles = Handles({Handle(2)});
    void* arguments[] = {handles.GetObject()};
    ostrac::Ref<ostrac::Exception> exception;
    // The target is null because the method is static. An exception raised inside comes back
    // through the last argument, so it has to be checked separately.
    ostrac::Invoke(method, nullptr, arguments, 1, &exception);
    EXPECT_EQ(nullptr, exception.Get());
    EXPECT_EQ(Handle(2), Display::main()->nativeDisplay);
    EXPECT_EQ(1920, Display::main()->renderingWidth());
}

TEST_F(DisplayScripts, TheUpdateEventRunsItsHandlersAndRelativeMouseAtIsZero)
{
    static int s_Calls = 0;
    // The handler is a plain function pointer and cannot capture, hence the static counter. It is
    // reset because it would keep its value if the test ran again in the same process.
    s_Calls = 0;
    auto counter = Display::DisplaysUpdatedDelegate::Create(+[] { ++s_Calls; });
    // With no handler added yet, firing must simply do nothing.
    Display::FireDisplaysUpdated();
    Display::add_onDisplaysUpdated(counter.Get());
    // Adding the same delegate twice makes it run twice, and each removal takes away one entry:
    // the count goes to 2, then 3 with one entry left, and stays at 3 once both are gone.
    Display::add_onDisplaysUpdated(counter.Get());
    Display::FireDisplaysUpdated();
    EXPECT_EQ(2, s_Calls);
    Display::remove_onDisplaysUpdated(counter.Get());
    Display::FireDisplaysUpdated();
    EXPECT_EQ(3, s_Calls);
    Display::remove_onDisplaysUpdated(counter.Get());
    Display::FireDisplaysUpdated();
    EXPECT_EQ(3, s_Calls);

    const MoxelEngine::Vector3 relative = Display::RelativeMouseAt(MoxelEngine::Vector3(10.7f, 20.2f, 0.0f));
    EXPECT_EQ(0.0f, relative.x);
    EXPECT_EQ(0.0f, relative.y);
    EXPECT_EQ(0.0f, relative.z);
}
