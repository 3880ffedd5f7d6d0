/*
 * Answers a set of shell calls by recording a name for each, in the order they arrive, and does no
 * other work except for the display list update. That one also has the engine publish its display
 * list. The recorded names are string literals and do not always match the function.
 */
#include "Classes/Shell/ShellLaterCalls.h"

#include "Classes/Shell/EngineInterface.h"
#include "Classes/Shell/ShellCallRecorder.h"

void LoadGameControllerSupport() { RecordShellCall("LoadGameControllerSupport"); }
void StartMotionSensors() { RecordShellCall("StartMotionSensors"); }
void StopMotionSensors() { RecordShellCall("StopMotionSensors"); }
void UpdateMotionState() { RecordShellCall("UpdateMotionState"); }
void StartTouchInput() { RecordShellCall("StartTouchInput"); }
void UpdateTouchesForFrame() { RecordShellCall("UpdateTouchesForFrame"); }
void HandleTouchEvent() { RecordShellCall("HandleTouchEvent"); }
void KeyboardDelegateInitialize() { RecordShellCall("KeyboardDelegateInitialize"); }
void KeyboardShellShow() { RecordShellCall("KeyboardShellShow"); }
void FinishFullscreenMovie() { RecordShellCall("FinishFullscreenMovie"); }
void InitRenderingGLES() { RecordShellCall("InitRenderingGLES"); }
void InitRenderingMTL() { RecordShellCall("InitRenderingMTL"); }
// The API argument is ignored, so the recording does not tell which one was asked for.
void MoxelRenderingViewInitializeForAPI(int) { RecordShellCall("MoxelRenderingViewInitializeForAPI"); }
// Recorded under a different name from the function's own; anything comparing recordings has to
// look for the string. The main display calls below do the same.
void MoxelViewRecreateSurfaceIfNeeded() { RecordShellCall("recreateGLESSurfaceIfNeeded"); }
void DisplayManagerInitialize() { RecordShellCall("DisplayManagerInitialize"); }
void MainDisplayCreateWithWindowAndView() { RecordShellCall("createWithWindow:andView:"); }
void MainDisplayInitRendering() { RecordShellCall("initRendering"); }
void MainDisplayStartFrameRendering() { RecordShellCall("startFrameRendering"); }
void MainDisplayEndFrameRendering() { RecordShellCall("endFrameRendering"); }
void MainDisplayPresent() { RecordShellCall("present"); }
void UpdateDisplayListInMoxel()
{
    // Recorded before publishing, so anything the publishing itself records comes after this
    // entry.
    RecordShellCall("updateDisplayListInMoxel");
    // The one screen of this platform always has a display.
    EnginePublishDisplayList();
}
