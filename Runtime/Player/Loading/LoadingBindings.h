// The loading module's internal calls, which its descriptor registers: the
// scripting API of resources, asset bundles and web requests, over the
// loaders of this folder.
#pragma once

// Internal calls of MoxelEngine.Resources (assets by path from the resource
// table, every object of a type), MoxelEngine.TextAsset (its text and
// bytes) and MoxelEngine.AsyncOperation (releasing the native operation).
void RegisterResourcesBindings();

// Internal calls of MoxelEngine.WWW: making the engine request behind a
// script's WWW (its m_Ptr), reading its body, text headers, error, progress,
// texture and bundle, and letting go of it. Every call but InitWWW and
// DestroyWWW raises "WWW class has already been disposed." once m_Ptr is null.
void RegisterWWWBindings();

// Internal calls of MoxelEngine.AssetBundle (its main asset, assets by name
// and type, unloading) and MoxelEngine.AssetBundleCreateRequest (the bundle
// its creation operation made, and turning its compatibility check off).
void RegisterAssetBundleBindings();
