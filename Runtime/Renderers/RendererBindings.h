// The renderers module's internal calls, which its descriptor registers.
#pragma once

// Internal calls of MoxelEngine.Renderer (materials, sorting),
// MoxelEngine.SkinnedMeshRenderer (bones) and MoxelEngine.MeshFilter (its
// mesh).
void RegisterRendererBindings();
