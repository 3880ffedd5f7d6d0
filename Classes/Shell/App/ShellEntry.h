// The program's entry as the shell runs it: shell initialisation, the
// command line handed to the engine, the scripting runtime, SIGPIPE ignored,
// then the host's run loop with MoxelAppController as the delegate.
//
// Before anything starts, the command line is checked against the shell's
// switches (ShellSwitches.h): "-help" prints them and a usage error ends the
// run with status 2.
#pragma once

#include <string>

int MoxelMain(int argc, char** argv);

// "-frames <count>"; 1 when absent.
int GetRequestedFrameCount();
// The system version of the device profile: the command line's
// "-system-version" (which then replaces the profile's), else the
// "systemVersion=" line of the bundle's "DeviceProfile.txt", else "9.0".
std::string GetDeviceSystemVersion();
// Whether descriptor 1 is open for writing; else the console goes to the system log.
bool IsStandardOutputUsable();
