// The size the shell's overlays and keyboard lay themselves out in.
#pragma once

// The game view's size in points, or the main screen's before the view
// exists; false when neither exists.
bool GetGameViewSize(float& width, float& height);
