// Internal calls of MoxelEngine.Renderer (materials, sorting) and
// MoxelEngine.SkinnedMeshRenderer (bones).
#pragma once

void RegisterRendererBindings();
