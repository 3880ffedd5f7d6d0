// The internal calls of AssetBundle and AssetBundleCreateRequest. Asset
// types cross as their reflection objects.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Pairs C++ and script signatures for bundles and for the request that creates one. Each call
// works on an instance, so each C++ type starts with an Object* that the string omits. Script
// objects are returned in a Ref and passed in as raw pointers.
class ArrayBase;
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::AssetBundle
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<Ref<Object>(Object*)> get_mainAsset{"MoxelEngine.AssetBundle::get_mainAsset()"};
// The first Object* is the bundle and the last is the System.Type of the string; they share one
// C++ type, so a swap compiles.
inline const DeclaredCall<Ref<Object>(Object*, String*, Object*)> LoadAsset_Internal{
    "MoxelEngine.AssetBundle::LoadAsset_Internal(System.String,System.Type)"};
inline const DeclaredCall<Ref<ArrayBase>(Object*, String*, Object*)> LoadAssetWithSubAssets_Internal{
    "MoxelEngine.AssetBundle::LoadAssetWithSubAssets_Internal(System.String,System.Type)"};
inline const DeclaredCall<void(Object*, bool)> Unload{"MoxelEngine.AssetBundle::Unload(System.Boolean)"};
}  // namespace MoxelEngine::Calls::AssetBundle

namespace MoxelEngine::Calls::AssetBundleCreateRequest
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// The bundle comes back as a plain Object, the type that the AssetBundle calls take first.
inline const DeclaredCall<Ref<Object>(Object*)> get_assetBundle{
    "MoxelEngine.AssetBundleCreateRequest::get_assetBundle()"};
inline const DeclaredCall<void(Object*)> DisableCompatibilityChecks{
    "MoxelEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()"};
}  // namespace MoxelEngine::Calls::AssetBundleCreateRequest
