// Internal calls of MoxelEngine.Shader (lookup by name, property IDs) and
// MoxelEngine.Material (creation, shader, property values by ID).
#pragma once

void RegisterMaterialBindings();
