// Internal calls of MoxelEngine.Sprite (its rectangles, border, texture and
// pixels-per-unit) and MoxelEngine.Sprites.DataUtility (texture rectangles,
// padding and minimum size for the UI).
#pragma once

void RegisterSpriteBindings();
