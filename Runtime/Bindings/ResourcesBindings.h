// Internal calls of MoxelEngine.Resources (assets by path from the resource
// table, every object of a type), MoxelEngine.TextAsset (its text and
// bytes) and MoxelEngine.AsyncOperation (releasing the native operation).
#pragma once

void RegisterResourcesBindings();
