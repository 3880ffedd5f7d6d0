// The device's physical orientation, simulated: tests and the window's
// rotation key turn the device, and the shell's handler lets the views
// follow. Codes as the interface's: 1 portrait, 2 upside down, 3 and 4 the
// two landscape orientations; 0 unknown. Main thread only.
#pragma once

using DeviceOrientationHandler = void (*)(int orientation);

int GetDeviceOrientation();
// Sets the orientation without telling anyone (start-up's first value).
void SetDeviceOrientation(int orientation);
// Turns the device and tells the handler; codes outside 1..4 are ignored.
void RotateDevice(int orientation);
// A quarter turn on from the current orientation: 1, 3, 2, 4, 1 ...
void RotateDeviceQuarterTurn();
// Null stops the reports.
void SetDeviceOrientationHandler(DeviceOrientationHandler handler);
// Back to unknown, without a handler (tests).
void ResetDeviceOrientation();
