// The shell on a real engine, each scenario in a process of its own: launch
// and start order, the repaint order, resignation with the background
// behaviours, pending events, pause and quit, also as script components
// see them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Engine/PlayerPrefsSave.h"
#include "Classes/Shell/Splash/SplashScreen.h"
#include "Classes/Shell/Views/ShellView.h"
#include "Classes/Shell/Views/SnapshotView.h"
#include "Managed/Engine/Display.h"
#include "Managed/Engine/EngineObjects.h"
#include "Platform/Host/HostMainQueue.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/StandardPaths.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Classes/Shell/App/ShellLaunchSupport.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace shellscripts
{
// Notes what it receives among the shell's recorded calls, so its messages
// are placed within the frames the shell runs.
class PauseWatcher : public MoxelEngine::MonoBehaviour
{
public:
    // This note is not among kScriptPauseNotes, so the comparisons below, which pick out the
    // watched names, pass over it.
    void Update() { RecordedShellCalls().push_back("script Update"); }
    // The value becomes part of the note, so a pause and a resume are two different entries and a
    // swapped order fails the comparison.
    void OnApplicationPause(bool paused)
    {
        RecordedShellCalls().push_back(paused ? "script pause true" : "script pause false");
    }
};

// Asks to quit in its first Update and tries to take it back when told of
// the quit, as a script cancelling the quit clears the quit request.
class QuitCanceller : public MoxelEngine::MonoBehaviour
{
public:
    // Writes to stderr because the process ends within this frame: a recorded list would be lost
    // with it, while the death test can still read the child's output.
    void Update()
    {
        std::fputs("script Update asks to quit\n", stderr);
        GetInputManagerPtr()->SetShouldQuit(true);
    }
    // Clears the request after the quit is already under way. The test that uses this class
    // expects the process to end all the same.
    void OnApplicationQuit()
    {
        std::fputs("script OnApplicationQuit cancels\n", stderr);
        GetInputManagerPtr()->SetShouldQuit(false);
    }
};
}  // namespace shellscripts

// Registers both classes with their base class, so that AddScriptComponent can look them up
// through ClassOf.
OSTRAC_GAME_CLASS(shellscripts::PauseWatcher, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(shellscripts::QuitCanceller, MoxelEngine::MonoBehaviour) {}

namespace
{
const std::vector<std::string> kScriptPauseNotes = {"script pause true", "script pause false"};

// A script component of the class on a new game object of the running engine.
template <class Script>
void AddScriptComponent()
{
    // Needs a running engine. The script object for the class is made before the component that
    // uses the class. A failing ASSERT leaves only this function and not the calling test, so a
    // test goes on without its component.
    Moxel::GameObject& gameObject = CreateGameObject(ostrac::ClassOf<Script>()->GetName(), "Transform", nullptr);
    ASSERT_NE(nullptr, CreateMonoScriptForClass(ostrac::ClassOf<Script>()));
    ASSERT_NE(nullptr, AddComponent(gameObject, MonoBehaviour::kClassID, ostrac::ClassOf<Script>(), nullptr));
}

// One full tick in order. The first three steps apply pending requests and also run while the
// engine is paused; the rest belong to a frame. Presenting comes after the engine's frame and
// before the end of rendering.
const std::vector<std::string> kRepaintSteps = {
    "checkOrientationRequest", "recreateGLESSurfaceIfNeeded", "EngineApplyKeyboardRequest",
    "RenderMainDisplayFrame",  "UpdateMotionState",           "UpdateTouchesForFrame",
    "startFrameRendering",     "EngineRunFrame",              "callbackPresent",
    "endFrameRendering"};

// The settings are dereferenced without a check, so this belongs after the launch has loaded them.
// The tests call it just before they resign, since the value decides what resigning does.
void SetBackgroundBehaviour(int32_t behaviour) { GetPlayerSettingsPtr()->iosAppInBackgroundBehavior = behaviour; }

class ShellLifecycle : public StartupTest
{
};
}  // namespace

// Three activations happen before the main queue is drained, and still there is one startMoxel:
// and one callbackGfxInited. The start runs two engine frames but presents once. Order is checked
// by filtering the recorded calls down to the watched names, so other calls in between do not
// disturb it. The start itself must come after the first activation, and the splash must be
// presented once graphics exist and before the first engine frame.
TEST_F(ShellLifecycle, StartsOnceAfterSeveralActivationsAndShowsTwoFirstFramesOnePresented)
{
    const std::string bundle = MakeBundle();
    // The observer and the controller live inside the child process, so what they change in shared
    // state does not reach the other tests. The remote notification is put into the launch options
    // before the launch, and the observer's count has to stay at 0.
    EXPECT_IN_CHILD_PROCESS({
        ShellRecording recording;
        RemoveAllNotificationObservers();
        int posts = 0;
        AddNotificationObserver(kMoxelDidReceiveRemoteNotification, [&posts](const HostNotification&) { ++posts; });
        LaunchOptions options;
        options.remoteNotification = DictionaryValue::Dictionary();
        MoxelAppController controller;
        LaunchAndActivate(controller, bundle, 3, options);
        const auto& calls = RecordedShellCalls();
        EXPECT_EQ(0, posts) << "a notification in the launch options is not posted";
        EXPECT_EQ(1, CountCalls(calls, "startMoxel:"));
        EXPECT_EQ(1, CountCalls(calls, "callbackGfxInited"));
        EXPECT_EQ(2, CountCalls(calls, "EngineRunFrame"));
        EXPECT_EQ(1, CountCalls(calls, "callbackPresent"));
        const std::vector<std::string> launchAndStart = {
            "-> applicationDidFinishLaunching()", "MoxelRenderingViewInitializeForAPI", "createMoxelView",
            "DisplayManagerInitialize", "createWithWindow:andView:", "createUI", "KeyboardDelegateInitialize",
            "startMoxel:", "callbackGfxInited", "StartMotionSensors", "StartTouchInput", "updateDisplayListInMoxel",
            "showGameUI"};
        EXPECT_EQ(launchAndStart, CallsAmong(launchAndStart));
        // The window shows the splash once it can be drawn into, before any frame of the engine.
        EXPECT_EQ(1, CountCalls(calls, "PresentSplashScreen"));
        const std::vector<std::string> splashBeforeFrames = {"callbackGfxInited", "PresentSplashScreen", "showGameUI",
                                                             "EngineRunFrame"};
        const std::vector<std::string> splashAndFrames = CallsAmong(splashBeforeFrames);
        ASSERT_LE(splashBeforeFrames.size(), splashAndFrames.size());
        EXPECT_EQ(splashBeforeFrames, std::vector<std::string>(splashAndFrames.begin(),
                                                               splashAndFrames.begin() + splashBeforeFrames.size()));
        EXPECT_EQ(nullptr, SplashScreen::Instance()) << "the game replaced the splash";
        EXPECT_EQ(controller.rootView(), controller.window()->subviews().back());
        EXPECT_EQ(controller.rootViewController(), controller.window()->rootViewController());
        const auto firstActivation = std::find(calls.begin(), calls.end(), "-> applicationDidBecomeActive()");
        const auto keyboard = std::find(calls.begin(), calls.end(), "KeyboardDelegateInitialize");
        const auto start = std::find(calls.begin(), calls.end(), "startMoxel:");
        EXPECT_TRUE(keyboard < firstActivation && firstActivation < start) << "startMoxel: runs after activation";
        ASSERT_NE(nullptr, controller.GetDisplayLink());
        EXPECT_EQ(2, controller.GetDisplayLink()->GetFrameInterval()) << "no target rate: 30 frames per second";
        controller.applicationWillTerminate();
        RemoveAllNotificationObservers();
    });
}

// Each phase notes the length of the call list in from, so only later calls are compared. A plain
// tick gives all ten repaint steps. A single keyboard request is applied once over two ticks, so
// it must be cleared when handled. Paused, the first three steps remain; resigned, none do.
TEST_F(ShellLifecycle, RepaintAppliesRequestsThenRunsTheFrameAndOnlyWhileRunningAndActive)
{
    const std::string bundle = MakeBundle();
    // The resigned phase sets didResignActive directly and does not go through
    // applicationWillResignActive, so neither a pause nor a snapshot comes into play. A direct
    // call of RenderMainDisplayFrame then shows that presenting checks the flag on its own, apart
    // from the check made by the tick. The flag is cleared again before the controller terminates.
    EXPECT_IN_CHILD_PROCESS({
        ShellRecording recording;
        MoxelAppController controller;
        LaunchAndActivate(controller, bundle, 1);
        size_t from = RecordedShellCalls().size();
        Tick(controller);
        EXPECT_EQ(kRepaintSteps, CallsAmong(kRepaintSteps, from));

        EngineRequestKeyboardShow();
        from = RecordedShellCalls().size();
        Tick(controller);
        Tick(controller);
        EXPECT_EQ(1, CountCalls(CallsAmong({"KeyboardShellShow"}, from), "KeyboardShellShow"));

        controller.setPaused(true);
        from = RecordedShellCalls().size();
        Tick(controller);
        EXPECT_EQ((std::vector<std::string>{"checkOrientationRequest", "recreateGLESSurfaceIfNeeded",
                                            "EngineApplyKeyboardRequest"}),
                  CallsAmong(kRepaintSteps, from))
            << "a paused engine applies the requests and runs no frame";
        controller.setPaused(false);

        GetShellState().didResignActive = true;
        from = RecordedShellCalls().size();
        Tick(controller);
        EXPECT_TRUE(CallsAmong(kRepaintSteps, from).empty()) << "ticks skip the repaint while resigned";
        controller.RenderMainDisplayFrame();
        EXPECT_EQ(0, CountCalls(CallsAmong({"callbackPresent"}, from), "callbackPresent")) << "and presenting";
        GetShellState().didResignActive = false;
        ASSERT_FALSE(controller.GetDisplayLink()->IsPaused()) << "each tick resumes the timer";
        controller.applicationWillTerminate();
    });
}

// With -1, resigning only sets didResignActive: the engine is not paused, no farewell frame is
// drawn and no snapshot is made. The tick in between draws nothing either, because ticks are
// skipped while resigned. After activation one tick draws one frame, and no
// OnApplicationPause(false) appears, as a resume is only reported after a pause that was reported.
TEST_F(ShellLifecycle, BackgroundBehaviourMinusOneLosesFocusWithoutPauseFrameOrSnapshot)
{
    const std::string bundle = MakeBundle();
    EXPECT_IN_CHILD_PROCESS({
        ShellRecording recording;
        MoxelAppController controller;
        LaunchAndActivate(controller, bundle, 1);
        SetBackgroundBehaviour(-1);
        size_t from = RecordedShellCalls().size();
        controller.applicationWillResignActive();
        Tick(controller);
        EXPECT_EQ(std::vector<std::string>{"-> applicationWillResignActive()"},
                  CallsAmong({"-> applicationWillResignActive()", "RenderMainDisplayFrame", "createSnapshotView",
                              "OnApplicationPause(true)"},
                             from));
        EXPECT_FALSE(EngineIsPaused());
        EXPECT_TRUE(GetShellState().didResignActive);
        from = RecordedShellCalls().size();
        controller.applicationDidBecomeActive();
        Tick(controller);
        EXPECT_EQ(std::vector<std::string>{"RenderMainDisplayFrame"},
                  CallsAmong({"RenderMainDisplayFrame", "OnApplicationPause(false)"}, from))
            << "no resume event without a pause";
        controller.applicationWillTerminate();
    });
}

// With 0, resigning itself runs one more frame, and the steps depend on each other: the pause is
// pending before the frame so that the frame delivers it, and the snapshot is taken after
// presenting because it shows the last presented frame. The tick in the background adds nothing to
// the list. On the way back, entering the foreground checks the surface, activation removes the
// snapshot and lifts the pause, and the next tick delivers OnApplicationPause(false).
TEST_F(ShellLifecycle, BackgroundBehaviourZeroRunsOneFrameSeeingThePauseAndResumesOnActivation)
{
    const std::string bundle = MakeBundle();
    // The watched list and the expected one hold the same five names, so the comparison also
    // proves that each occurs exactly once. The snapshot is checked for null with an ASSERT
    // because its pixel size is read next.
    EXPECT_IN_CHILD_PROCESS({
        ShellRecording recording;
        MoxelAppController controller;
        LaunchAndActivate(controller, bundle, 1);
        SetBackgroundBehaviour(0);
        size_t from = RecordedShellCalls().size();
        controller.applicationWillResignActive();
        controller.applicationDidEnterBackground();
        Tick(controller);
        const std::vector<std::string> watched = {"RenderMainDisplayFrame", "OnApplicationPause(true)",
                                                  "callbackPresent", "createSnapshotView",
                                                  "-> applicationDidEnterBackground()"};
        EXPECT_EQ((std::vector<std::string>{"RenderMainDisplayFrame", "OnApplicationPause(true)", "callbackPresent",
                                            "createSnapshotView", "-> applicationDidEnterBackground()"}),
                  CallsAmong(watched, from));
        EXPECT_TRUE(EngineIsPaused());
        const SnapshotView* snapshot = controller.GetSnapshotView();
        ASSERT_NE(nullptr, snapshot) << "the last presented frame covers the view";
        EXPECT_EQ(1136, snapshot->pixelWidth);
        EXPECT_EQ(640, snapshot->pixelHeight);
        EXPECT_EQ(snapshot, controller.window()->subviews().back()) << "in front of the rendering view";

        from = RecordedShellCalls().size();
        controller.applicationWillEnterForeground();
        controller.applicationDidBecomeActive();
        EXPECT_EQ(nullptr, controller.GetSnapshotView()) << "activation removes the snapshot";
        EXPECT_EQ(controller.rootView(), controller.window()->subviews().back());
        EXPECT_FALSE(EngineIsPaused());
        Tick(controller);
        const auto& calls = RecordedShellCalls();
        ASSERT_LT(from + 1, calls.size());
        EXPECT_EQ("-> applicationWillEnterForeground()", calls[from]);
        EXPECT_EQ("recreateGLESSurfaceIfNeeded", calls[from + 1]) << "the ready engine's view checks its surface";
        EXPECT_EQ((std::vector<std::string>{"RenderMainDisplayFrame", "OnApplicationPause(false)"}),
                  CallsAmong({"RenderMainDisplayFrame", "OnApplicationPause(false)"}, from));
        controller.applicationWillTerminate();
    });
}

// The same sequence as seen by a script. Resigning produces one frame with the pause inside it,
// and the three ticks afterwards add neither a frame nor a note. Activation alone tells scripts
// nothing: the resume waits for the first frame, and the second frame runs without repeating it.
TEST_F(ShellLifecycle, ScriptsSeeThePauseInTheOneBackgroundFrameAndTheResumeInTheFirstFrameAfterActivation)
{
    const std::string bundle = MakeBundle();
    // The component is added after the launch, since it needs the running engine, and before the
    // background behaviour is set and the call list is marked, so the frames of the start do not
    // count. "EngineRunFrame" is watched along with the notes to show which frame each message
    // falls into.
    EXPECT_IN_CHILD_PROCESS({
        ShellRecording recording;
        MoxelAppController controller;
        LaunchAndActivate(controller, bundle, 1);
        AddScriptComponent<shellscripts::PauseWatcher>();
        SetBackgroundBehaviour(0);
        std::vector<std::string> watched = kScriptPauseNotes;
        watched.push_back("EngineRunFrame");
        size_t from = RecordedShellCalls().size();
        controller.applicationWillResignActive();
        controller.applicationDidEnterBackground();
        for (int tick = 0; tick < 3; ++tick)
            Tick(controller);
        EXPECT_EQ((std::vector<std::string>{"EngineRunFrame", "script pause true"}), CallsAmong(watched, from))
            << "one frame runs in the background, and in it scripts see the pause";

        from = RecordedShellCalls().size();
        controller.applicationWillEnterForeground();
        controller.applicationDidBecomeActive();
        EXPECT_TRUE(CallsAmong(watched, from).empty()) << "scripts hear of the resume inside a frame";
        Tick(controller);
        Tick(controller);
        EXPECT_EQ((std::vector<std::string>{"EngineRunFrame", "script pause false", "EngineRunFrame"}),
                  CallsAmong(watched, from));
        controller.applicationWillTerminate();
    });
}

namespace
{
// Kept at file scope because the save function is handed over as a plain function, which can carry
// no state of its own. It is raised in the child process, so the count here stays 0.
int g_Saves = 0;
// Returns true to report a successful save, though nothing is written.
bool CountSave()
{
    ++g_Saves;
    return true;
}
}  // namespace

// Calls the entry points directly, with no controller between them and the engine. The save
// function is installed only around the pause calls and taken out again, so that the later steps
// do not count as saves. The resume is queued before the pause and yet is handled after it, so the
// order is fixed by the engine and not by the queueing. The second frame shows that handled events
// are not repeated.
TEST_F(ShellLifecycle, EngineEntryPointsOnAStartedEngine)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        ShellRecording recording;

        // Pause and resume: 0 → 2 → 2 → 0, and the preferences saved each time.
        SetPlayerPrefsSaveFunction(&CountSave);
        std::vector<int32_t> states;
        for (bool paused : {true, true, false})
        {
            // Pausing an engine that is already paused leaves the state at 2, but it still counts
            // as a call that saves.
            EngineSetPaused(paused);
            // Read straight after the call, with no frame in between: the state changes at once.
            states.push_back(GetPlayerPause());
        }
        EXPECT_EQ((std::vector<int32_t>{2, 2, 0}), states);
        EXPECT_EQ(3, g_Saves);
        SetPlayerPrefsSaveFunction(nullptr);

        // Both pending in one frame: true, then false; handled once.
        EngineQueueResumeEvent();
        EngineQueuePauseEvent();
        EngineRunFrame();
        EngineRunFrame();
        EXPECT_EQ((std::vector<std::string>{"OnApplicationPause(true)", "OnApplicationPause(false)"}),
                  CallsAmong({"OnApplicationPause(true)", "OnApplicationPause(false)"}));

        // Anti-aliasing of the current quality level, clamped to 0..4.
        QualitySettings* quality = GetQualitySettings();
        ASSERT_NE(nullptr, quality);
        auto& level = quality->GetLevels()[static_cast<size_t>(quality->GetCurrentIndex())];
        const int cases[][2] = {{8, 4}, {-1, 0}, {2, 2}};
        for (const auto& c : cases)
        {
            // Changes the current quality level in place. The argument of EngineMSAASamples stays
            // 1 throughout, so the different results can only come from the level.
            level.antiAliasing = c[0];
            EXPECT_EQ(c[1], EngineMSAASamples(1)) << c[0];
        }

        LogCapture log;
        EngineRequestResolution(640, 480);
        EXPECT_NE(std::string::npos, log.Text().find("Requesting Resolution: 640x480\n"));
        EXPECT_EQ(640, GetScreenManager().GetRequestedWidth());
        StopEngine();
    });
}

// A published display list reaches scripts: the list at once, the update
// event with the next frame's pending events.
TEST_F(ShellLifecycle, APublishedDisplayListFiresTheScriptEventOnTheNextFrame)
{
    // Publishing by itself leaves the count at 0, the next frame raises it to 1, and a further
    // frame leaves it there, so one publication fires one event. The counter is static because the
    // callback is a lambda without captures turned into a plain function. The delegate is taken
    // off the event before it is released, and released before the engine stops.
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        static int s_Updates = 0;
        auto counter = MoxelEngine::Display::DisplaysUpdatedDelegate::Create(+[] { ++s_Updates; });
        MoxelEngine::Display::add_onDisplaysUpdated(counter.Get());

        const int screens[] = {0};
        EnginePublishDisplayList(screens, 1);
        EXPECT_EQ(0, s_Updates);
        EngineRunFrame();
        EXPECT_EQ(1, s_Updates);
        EngineRunFrame();
        EXPECT_EQ(1, s_Updates);

        MoxelEngine::Display::remove_onDisplaysUpdated(counter.Get());
        counter = nullptr;
        StopEngine();
    });
}

namespace
{
// Starts the engine, lets the scenario set up its quit and runs one frame.
[[noreturn]] void RunAFrameThatQuits(const std::string& folder, void (*setUpQuit)())
{
    // Statuses 3 and 4 differ from the 0 the tests expect, so a failure tells its place: 3 means
    // that the engine did not start, 4 that the frame returned instead of ending the process.
    if (!StartEngine(folder))
        std::exit(3);
    // Comes after the start, because the set-ups reach for the input manager or add a component,
    // and before the only frame, which has to act on the quit.
    setUpQuit();
    EngineRunFrame();
    // Not reached: the loop ended the process.
    std::exit(4);
}
}  // namespace

TEST_F(ShellLifecycle, AQuitRequestedByScriptsEndsTheProcessWithStatusZeroAfterTheLoop)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The
    // empty pattern accepts whatever the child writes to stderr.
    EXPECT_EXIT(RunAFrameThatQuits(folder, [] { GetInputManagerPtr()->SetShouldQuit(true); }),
                ::testing::ExitedWithCode(0), "");
}

// The script's view of two events pending in one frame. They are queued in the opposite order,
// resume first, and the script still hears true before false, so it ends up resumed. The second
// frame brings nothing, since both events were used up in the first.
TEST_F(ShellLifecycle, ScriptsPausedAndResumedInOneFrameSeeTrueThenFalseInThatFrame)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        ShellRecording recording;
        AddScriptComponent<shellscripts::PauseWatcher>();
        EngineQueueResumeEvent();
        EngineQueuePauseEvent();
        std::vector<std::string> watched = kScriptPauseNotes;
        watched.push_back("frame");
        for (int frame = 0; frame < 2; ++frame)
        {
            // Pushed before the frame runs, so each note up to the next marker belongs to this
            // frame.
            RecordedShellCalls().push_back("frame");
            EngineRunFrame();
        }
        EXPECT_EQ((std::vector<std::string>{"frame", "script pause true", "script pause false", "frame"}),
                  CallsAmong(watched));
        StopEngine();
    });
}

// Here the request comes from a script's Update within the frame, not from outside before it. The
// frame then tells scripts of the quit, and clearing the request at that point no longer stops it.
TEST_F(ShellLifecycle, AScriptsQuitEndsTheProcessWithStatusZeroAfterTheLoopThoughItsQuitHandlerCancels)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The pattern fixes the order of the two lines, and the closing $ means that nothing may
    // follow them on stderr. Output of the engine's start may stand before them, as the pattern
    // has no anchor at its beginning.
    EXPECT_EXIT(RunAFrameThatQuits(folder, [] { AddScriptComponent<shellscripts::QuitCanceller>(); }),
                ::testing::ExitedWithCode(0), "script Update asks to quit\nscript OnApplicationQuit cancels\n$");
}

namespace
{
// Starts the engine without graphics, then graphics with no rendering API chosen.
void StartGraphicsWithoutAnAPI(const std::string& bundle)
{
    // The engine keeps the command line it is given. Locals are enough here because this function
    // never returns, so they exist until the process ends.
    char program[] = "pellmora";
    char* argv[] = {program, nullptr};
    EngineSetCommandLine(1, argv);
    // Data and settings come up first, without graphics. No rendering API has been selected by
    // then, so the graphics start that follows has nothing to create a device for.
    EngineStartNoGraphics(bundle.c_str());
    EngineStartGraphics();
    // Not reached: the failed device ended the process.
    std::exit(4);
}
}  // namespace

TEST_F(ShellLifecycle, NoGraphicsDeviceEndsTheProcessWithStatusOne)
{
    const std::string bundle = MakeBundle();
    // The 1 comes from the engine's own exit. Had EngineStartGraphics returned, the helper would
    // have ended with 4 and the test would fail.
    EXPECT_EXIT(StartGraphicsWithoutAnAPI(bundle), ::testing::ExitedWithCode(1), "");
}
