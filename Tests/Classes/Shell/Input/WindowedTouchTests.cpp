// End to end in a window: a mouse click sent by an X input tool to the SDL
// window under a virtual X server reaches the touch buffer as a touch and
// the immediate-mode GUI as mouse events. The test runs itself again under
// a virtual X server of its own; it is skipped where the server or the tool is missing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Shell/Input/TouchInput.h"
#include "Platform/HostSDL/SDLHost.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
constexpr const char* kInsideVirtualServer = "MOXEL_WINDOWED_TOUCH_TEST";
constexpr int kClickX = 200;
constexpr int kClickY = 100;

bool HasCommand(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null").c_str()) == 0; }

unsigned long XWindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
}

std::vector<GUIEventData> TakeGUIEvents()
{
    std::vector<GUIEventData> events;
    GUIEventData event;
    while (GetGUIEventManager().PopEvent(event))
        events.push_back(event);
    return events;
}

// Inside the virtual server: the window, the click, the frames.
void ClickInTheWindow()
{
    std::unique_ptr<HostBackend> host = CreateSDLHost(0);
    ASSERT_NE(nullptr, host) << "no SDL window";
    SDL_Window* sdlWindow = SDL_GetWindowFromID(1);
    ASSERT_NE(nullptr, sdlWindow);
    LocalManager<InputManager> input;
    SetManagerPtrInContext(kInputManagerSlot, &*input);
    CreateScreenManager();
    StartTouchInput();

    const auto ignoreLifecycle = [](HostLifecycleEvent) {};
    const auto pumpUntil = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            host->PumpEvents(ignoreLifecycle);
            SDL_Delay(10);
        }
        return done();
    };
    // The pointer moves in first; the click follows once SDL sees it in the window.
    const std::string window = std::to_string(XWindowOf(sdlWindow));
    const std::string move = "xdotool mousemove --sync --window " + window + " " + std::to_string(kClickX) + " " +
                             std::to_string(kClickY);
    ASSERT_EQ(0, std::system(move.c_str())) << move;
    ASSERT_TRUE(pumpUntil([&] { return SDL_GetMouseFocus() == sdlWindow; })) << "the pointer never entered the window";
    ASSERT_EQ(0, std::system("xdotool click 1"));

    TouchBuffer& touches = GetTouchBuffer();
    // The press and the release may arrive in one frame or two.
    std::vector<int32_t> phases;
    std::vector<GUIEventData> guiEvents;
    ASSERT_TRUE(pumpUntil([&] {
        input->EndFrame();
        UpdateTouchesForFrame();
        Touch touch;
        if (touches.GetTouch(0, touch))
        {
            if (phases.empty())
            {
                EXPECT_FLOAT_EQ(static_cast<float>(kClickX), touch.m_RawPosition.x);
                EXPECT_FLOAT_EQ(static_cast<float>(kClickY), touch.m_RawPosition.y);
                EXPECT_EQ(0, touch.m_FingerId);
                EXPECT_GE(touch.m_TapCount, 1);
            }
            if (phases.empty() || phases.back() != touch.m_Phase)
                phases.push_back(touch.m_Phase);
        }
        for (const GUIEventData& event : TakeGUIEvents())
            guiEvents.push_back(event);
        return !phases.empty() && phases.back() == kTouchEnded;
    })) << "the click never ended as a touch";
    EXPECT_EQ(kTouchBegan, phases.front());

    std::vector<int32_t> types;
    for (const GUIEventData& event : guiEvents)
        types.push_back(event.type);
    const std::vector<int32_t> downThenUps = {kGUIEventMouseDown, kGUIEventMouseUp, kGUIEventMouseUp};
    std::vector<int32_t> buttons;
    for (int32_t type : types)
        if (type != kGUIEventMouseMove && type != kGUIEventMouseDrag)
            buttons.push_back(type);
    EXPECT_EQ(downThenUps, buttons);

    ShutdownInput();
    ReleaseScreenManager();
    SetManagerPtrInContext(kInputManagerSlot, nullptr);
    GetGUIEventManager().Clear();
}

TEST(WindowedTouch, AClickInTheWindowArrivesAsATouchAndAsGUIMouseEvents)
{
    if (std::getenv(kInsideVirtualServer) != nullptr)
    {
        InputManager::InitializeClass();
        ClickInTheWindow();
        InputManager::CleanupClass();
        return;
    }
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!HasCommand(tool))
            GTEST_SKIP() << tool << " is not installed";
    // The run inside takes no shard of CTest's: its one test is always its own.
    const std::string command =
        std::string("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX LSAN_OPTIONS=suppressions=") +
        MOXEL_SDL_LEAKS_SUPPRESSIONS + " " + kInsideVirtualServer +
        "=1 SDL_VIDEODRIVER=x11 timeout 120 " MOXEL_VIRTUAL_SCREEN " /proc/" + std::to_string(getpid()) +
        "/exe --gtest_filter=WindowedTouch.* 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string output;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        output.append(buffer, read);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
}
}  // namespace
