// The player loop's own flags, shared by the frame and its rendering.
#pragma once

struct PlayerLoopState
{
    // Set while a frame runs; refuses re-entry.
    bool inPlayerLoop = false;
    bool frameRenderedNotPresented = false;
    bool framePresentedOnce = false;
};

PlayerLoopState& GetPlayerLoopState();

// True when the device is valid or one repair made it so.
bool RepairDeviceIfInvalid();
