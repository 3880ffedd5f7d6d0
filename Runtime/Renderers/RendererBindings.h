// The renderers module's internal calls, which its descriptor registers.
#pragma once

// Internal calls of MoxelEngine.Renderer (materials, sorting) and
// MoxelEngine.SkinnedMeshRenderer (bones).
void RegisterRendererBindings();
