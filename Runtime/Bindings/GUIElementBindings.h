// Internal calls of the screen elements: MoxelEngine.GUITexture's colour,
// texture and pixel inset, and MoxelEngine.GUILayer's hit test.
#pragma once

void RegisterGUIElementBindings();
