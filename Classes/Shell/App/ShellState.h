// The shell's process-wide flags, shared by the application delegate, the
// frame driver, the views and the engine entry points. Main thread only.
#pragma once

struct ShellState
{
    // The engine has started and shown its first frame; never cleared.
    bool engineReady = false;
    // The application is not active: frames are neither rendered nor presented.
    bool didResignActive = false;
    // A frame rendered now must not be presented.
    bool skipPresent = false;
    // startMoxel: has been scheduled once.
    bool startRequested = false;
    bool renderingInited = false;
    // The operating-system version is at least 7.0, 8.0, 8.1.
    bool iOS7OrNewer = true;
    bool iOS8OrNewer = true;
    bool iOS81OrNewer = true;
};

ShellState& GetShellState();
// Back to the start values (tests).
void ResetShellState();

// Sets the three OS-version flags from a system version such as "8.0.2",
// compared part by part as numbers; a flag is true when the version does not
// compare lower than its threshold.
void ComputeOSVersionFlags(const char* systemVersion);
// -1, 0 or 1 as a compares to b, each a dot-separated list of numbers.
int CompareVersionStrings(const char* a, const char* b);
