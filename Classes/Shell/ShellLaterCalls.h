// Calls the shell makes into parts that later work fills in: the display
// manager, views and view controllers, motion sensors and game pads,
// touches, the on-screen keyboard, movies and the OpenGL ES surface set-up. Each runs at its place in the sequence and,
// for now, only tells the call recorder its name.
#pragma once

void LoadGameControllerSupport();
void StartMotionSensors();
void StopMotionSensors();
void UpdateMotionState();
void StartTouchInput();
// Ends by polling the game pads.
void UpdateTouchesForFrame();
void HandleTouchEvent();
void KeyboardDelegateInitialize();
void KeyboardShellShow();
void FinishFullscreenMovie();
void InitRenderingGLES();
void InitRenderingMTL();

// The rendering view.
void MoxelRenderingViewInitializeForAPI(int api);
void MoxelViewRecreateSurfaceIfNeeded();

// The display manager and its main display.
void DisplayManagerInitialize();
void MainDisplayCreateWithWindowAndView();
void MainDisplayInitRendering();
void MainDisplayStartFrameRendering();
void MainDisplayEndFrameRendering();
void MainDisplayPresent();
void UpdateDisplayListInMoxel();
