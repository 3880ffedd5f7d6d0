// What the system does when the device turns or the root view controller
// changes: it asks the root controller whether it may rotate, hands it the
// rotation (a size transition from the 8.0 system version, will- and
// did-rotate messages before it), and, when the controller passes the
// rotation on to the system, turns the interface: the window and the root
// view take the new orientation's shape, and a window backend resizes its
// window. Main thread only.
#pragma once

class ShellWindow;

// The window's and its root view's bounds take the orientation's shape (wide
// for landscape, tall for portrait); a host window follows.
void FitWindowToOrientation(ShellWindow& window, int orientation);
// Rotates the application's interface to the device's orientation when the
// root controller allows it; nothing before the window exists.
void AttemptRotationToDeviceOrientationNow();
// The device's first orientation, from the main screen's shape, and the
// rotation handler of the device; called once the window exists.
void StartFollowingDeviceOrientation();
