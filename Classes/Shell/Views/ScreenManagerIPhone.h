// ScreenManagerIPhone: the screen manager of this platform. The size and
// orientation live in the rendering view, so the manager keeps a few
// process-wide values that the view updates (EngineViewSizeChanged) and the
// frame step reads (EngineRequestedRenderingSize, EngineRequestedOrientation,
// EngineAutorotationRequested). Main thread only.
#pragma once

#include "Runtime/Textures/ScreenManager.h"

class ScreenManagerIPhone : public ScreenManager
{
public:
    // Records the request, then adjusts the requested size to the requested
    // orientation (the content orientation under automatic rotation).
    void RequestResolution(int width, int height, bool fullscreen, int refreshRate) override;
    void GetCurrentResolution(int* width, int* height, int* refreshRate) const override;
    // 15 while the idle timer runs, -1 while it is off.
    int GetSleepTimeout() const override;
    // The idle timer is off exactly for -1.
    void SetSleepTimeout(int timeout) override;
    int GetWidth() const override;
    int GetHeight() const override;
    void UpdateBackBufferSize(int width, int height) override;
    float GetDPI() const override;
    void RequestOrientation(int orientation) override;
    int GetScreenOrientation() const override;
    // Only the view sets the orientation: prints its warning and does nothing.
    void SetScreenOrientation(int orientation) override;
};

// The values the view and the frame step share; all 0 before the view reports.
struct ScreenStateIPhone
{
    int systemWidth = 0;
    int systemHeight = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    int requestedWidth = 0;
    int requestedHeight = 0;
    int currentOrientation = 0;
    int requestedOrientation = 0;
};

const ScreenStateIPhone& GetScreenStateIPhone();
// Back to nothing reported (tests).
void ResetScreenStateIPhone();
// Makes the engine create a ScreenManagerIPhone as its screen manager, and
// lets changes of the automatic-rotation mask ask the system to re-evaluate.
void UseScreenManagerIPhone();

// The view's pixel size and content orientation: corrects an orientation the
// size contradicts (a wide view is not portrait, a tall one not landscape),
// takes it as the requested orientation unless automatic rotation is
// requested, and answers the orientation the view must adopt.
int EngineViewSizeChanged(unsigned width, unsigned height, int orientation);
void UpdateBackBufferSize(int width, int height);
// Asks the system to re-evaluate the supported orientations; the shell sets
// what that does (the views' rotation to the device's orientation).
using AttemptRotationFunction = void (*)();
void SetAttemptRotationToDeviceOrientation(AttemptRotationFunction function);
void AttemptRotationToDeviceOrientation();
