// Internal calls of MoxelEngine.Object and MoxelEngine.ScriptableObject:
// cloning, destruction, search by type, names, hide flags and the native
// half of scriptable objects.
#pragma once

void RegisterObjectBindings();
