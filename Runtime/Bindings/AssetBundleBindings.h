// Internal calls of MoxelEngine.AssetBundle (its main asset, assets by name
// and type, unloading) and MoxelEngine.AssetBundleCreateRequest (the bundle
// its creation operation made, and turning its compatibility check off).
#pragma once

void RegisterAssetBundleBindings();
