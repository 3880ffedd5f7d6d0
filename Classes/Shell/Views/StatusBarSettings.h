// The status-bar settings of the bundle's Info.plist, read once and kept for
// the process. There is no status bar on this platform: the views read
// these values, and nothing is drawn.
#pragma once

enum StatusBarStyle
{
    kStatusBarStyleDefault = 0,
    kStatusBarStyleLightContent = 1,
};

// "UIStatusBarHidden"; true when the key is absent.
bool StatusBarHiddenSetting();
// "UIStatusBarStyle": "UIStatusBarStyleBlackOpaque" and
// "UIStatusBarStyleBlackTranslucent" give the light-content style, anything
// else the default style.
int StatusBarStyleSetting();
// Reads the settings again on next use (tests).
void ResetStatusBarSettings();
