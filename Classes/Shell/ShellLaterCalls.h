// Calls the shell makes into parts that later work fills in: views and view
// controllers, the on-screen keyboard and movies; and the shell's calls into the display manager. Each runs at
// its place in the sequence and tells the call recorder its name.
#pragma once

void KeyboardDelegateInitialize();
void KeyboardShellShow();
void FinishFullscreenMovie();

// The rendering view.
void MoxelRenderingViewInitializeForAPI(int api);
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
