/*
 * Runs the keyboard, movie and display steps of the shell; a step that names itself to the call
 * recorder does so before it acts, so the order shows even where no display manager exists. The
 * window and view are file-level objects, and the main display is handed their addresses.
 * MainDisplayCreateWithWindowAndView fills both and must run before rendering is set up on them.
 * The rendering steps look up the existing manager each time and do nothing beyond recording when
 * there is none.
 */
#include "Classes/Shell/App/ShellLaterCalls.h"

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/App/VideoAccess.h"
#include "Classes/Shell/Display/DisplayManager.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Keyboard/KeyboardDelegate.h"
#include "Classes/Shell/Keyboard/TouchScreenKeyboardBackend.h"
#include "Classes/Shell/Views/MoxelView.h"
#include "Platform/Host/HostRunLoop.h"

namespace
{
DisplayWindow g_MainWindow;
DisplayView g_MainView;

// Null while no manager exists, so callers test the result and skip their step.
DisplayConnection* MainDisplay()
{
    DisplayManager* manager = DisplayManager::Existing();
    return manager != nullptr ? manager->mainDisplay() : nullptr;
}
}  // namespace

void KeyboardDelegateInitialize()
{
    RecordShellCall("KeyboardDelegateInitialize");
    KeyboardDelegate::Initialize();
    InstallTouchScreenKeyboardBackend();
}
void FinishFullscreenMovie()
{
    RecordShellCall("FinishFullscreenMovie");
    StopInstalledFullScreenMovie();
}
void KeyboardStartReorientation()
{
    RecordShellCall("StartReorientation");
    KeyboardDelegate::StartReorientation();
}

void KeyboardFinishReorientation()
{
    RecordShellCall("FinishReorientation");
    KeyboardDelegate::FinishReorientation();
}

void MoxelViewRecreateSurfaceIfNeeded()
{
    const MoxelAppController* controller = GetAppController();
    // The name is recorded here only when there is no view to ask; with a view the call goes
    // straight to it.
    if (controller != nullptr && controller->moxelView() != nullptr)
        controller->moxelView()->recreateGLESSurfaceIfNeeded();
    else
        RecordShellCall("recreateGLESSurfaceIfNeeded");
}

void DisplayManagerInitialize()
{
    RecordShellCall("DisplayManagerInitialize");
    // The host's main screen gets its size first, so it is current while the manager initialises.
    SetMainHostScreenFromViewSize();
    DisplayManager::Initialize();
}

DisplayView& GetMainDisplayView() { return g_MainView; }

void SetMainHostScreenFromViewSize()
{
    int width = 0;
    int height = 0;
    GetMainViewSize(&width, &height);
    HostScreen main;
    FindHostScreen(kMainHostScreen, main);
    // A missing or zero scale counts as 1, which also keeps the divisions below valid. A view of
    // 1136x640 pixels at scale 2 makes a screen of 568x320 points.
    const float scale = main.scale > 0.0f ? main.scale : 1.0f;
    SetMainHostScreenSize(static_cast<float>(width) / scale, static_cast<float>(height) / scale, scale);
}

void MainDisplayCreateWithWindowAndView()
{
    RecordShellCall("createWithWindow:andView:");
    int width = 0;
    int height = 0;
    GetMainViewSize(&width, &height);
    // The rendering view keeps the size and scale up to date from here on.
    const float scale = g_MainView.contentScaleFactor > 0.0f ? g_MainView.contentScaleFactor : 1.0f;
    // This reset wipes every field, which is why the scale was read before it and is put back
    // after it.
    g_MainView = DisplayView();
    g_MainView.contentScaleFactor = scale;
    g_MainView.boundsWidth = static_cast<float>(width) / scale;
    g_MainView.boundsHeight = static_cast<float>(height) / scale;
    g_MainView.rendering = true;
    // Without a running backend the layer counts as offscreen, as it does for a host that has no
    // window.
    const HostBackend* backend = GetRunningHostBackend();
    g_MainView.glesLayer.kind =
        backend != nullptr && backend->HasWindow() ? DisplayLayerKind::kWindow : DisplayLayerKind::kOffscreen;
    // Filled after the view, whose bounds it copies. It points to the file-level view, so that
    // pointer stays valid across later calls, which overwrite the same two objects.
    g_MainWindow = DisplayWindow();
    g_MainWindow.width = g_MainView.boundsWidth;
    g_MainWindow.height = g_MainView.boundsHeight;
    g_MainWindow.hidden = false;
    g_MainWindow.keyAndVisible = true;
    g_MainWindow.view = &g_MainView;
    if (DisplayConnection* main = MainDisplay())
        main->createWithWindowAndView(&g_MainWindow, &g_MainView);
}

void MainDisplayInitRendering()
{
    RecordShellCall("initRendering");
    if (DisplayConnection* main = MainDisplay())
        main->initRendering();
}

void MainDisplayStartFrameRendering()
{
    RecordShellCall("startFrameRendering");
    if (DisplayManager* manager = DisplayManager::Existing())
        manager->startFrameRendering();
}

void MainDisplayEndFrameRendering()
{
    RecordShellCall("endFrameRendering");
    if (DisplayManager* manager = DisplayManager::Existing())
        manager->endFrameRendering();
}

void MainDisplayPresent()
{
    RecordShellCall("present");
    if (DisplayManager* manager = DisplayManager::Existing())
        manager->present();
}

void UpdateDisplayListInMoxel()
{
    RecordShellCall("updateDisplayListInMoxel");
    // Goes through Instance() and not Existing(), so this step has no null test and is not skipped
    // the way the rendering steps are.
    DisplayManager::Instance().updateDisplayListInMoxel();
}
