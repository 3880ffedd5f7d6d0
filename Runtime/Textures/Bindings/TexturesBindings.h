// The textures binding module's groups beside the textures' own, which its
// descriptor registers.
#pragma once

// Internal calls of MoxelEngine.Screen (the screen manager's size, DPI,
// full-screen state and resolution requests) and MoxelEngine.Display (over
// the shell's display manager).
void RegisterScreenBindings();
