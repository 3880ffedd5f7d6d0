// Internal calls of MoxelEngine.Mesh (creation, clearing, vertex channels,
// triangles, bounds) and MoxelEngine.MeshFilter (its mesh).
#pragma once

void RegisterMeshBindings();
