// The shell's calls into the on-screen keyboard, movies and the display
// manager, each run at its place in the sequence and named to the call
// recorder.
#pragma once

struct DisplayView;

void KeyboardDelegateInitialize();
void FinishFullscreenMovie();

// The keyboard's part in an interface rotation.
void KeyboardStartReorientation();
void KeyboardFinishReorientation();

// The rendering view's surface check (nothing before the view exists).
void MoxelViewRecreateSurfaceIfNeeded();

// The display manager and its main display, whose window and view are the
// application's (a window when the host has one, else the headless view).
void DisplayManagerInitialize();
void MainDisplayCreateWithWindowAndView();
void MainDisplayInitRendering();
void MainDisplayStartFrameRendering();
void MainDisplayEndFrameRendering();
void MainDisplayPresent();
void UpdateDisplayListInMoxel();
// The view the main display renders into; the rendering view keeps its size.
DisplayView& GetMainDisplayView();
// The main screen takes the view's pixel size, in points of its scale.
void SetMainHostScreenFromViewSize();
