// Internal calls of MoxelEngine.Screen: the screen manager's size, DPI,
// full-screen state and resolution requests.
#pragma once

void RegisterScreenBindings();
