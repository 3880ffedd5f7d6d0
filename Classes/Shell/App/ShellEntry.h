// The program's entry as the shell runs it: shell initialisation, the
// command line handed to the engine, the scripting runtime, SIGPIPE ignored,
// then the host's run loop with MoxelAppController as the delegate.
//
// Command line: "-bundle <folder>" (the executable's folder when absent),
// "-frames <count>" frame-timer frames of a headless run (1 when absent),
// "-host-events <event>@<frame>,..." lifecycle events of a headless run,
// "-touches <x>,<y>@<frame>,..." taps of a headless run at screen points,
// "-window" for an SDL window instead, "-system-version <x.y>" in place of
// the bundle's device profile, "-gles-level <1-5>", and "-url-opener
// <program>" in place of xdg-open for opening URLs.
#pragma once

#include <string>

int MoxelMain(int argc, char** argv);

// "-frames <count>"; 1 when absent or not a count (logged).
int GetRequestedFrameCount();
// The system version of the device profile: the command line's
// "-system-version" (which then replaces the profile's), else the
// "systemVersion=" line of the bundle's "DeviceProfile.txt", else "9.0".
std::string GetDeviceSystemVersion();
// Whether descriptor 1 is open for writing; else the console goes to the system log.
bool IsStandardOutputUsable();
