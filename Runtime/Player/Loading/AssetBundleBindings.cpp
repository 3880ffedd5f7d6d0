// AssetBundle and AssetBundleCreateRequest bindings.
#include "Runtime/Player/Loading/LoadingBindings.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleCreateOperation.h"
#include "Runtime/InternalCalls/AssetBundleCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/Loading/AssetBundleUnloading.h"
#include "Runtime/Player/Loading/ManagedTypeMatch.h"

namespace
{
ScriptingObjectRef AssetBundle_get_mainAsset(ScriptingObjectPtr self)
{
    return NativeToScriptingObject(ScriptingObjectToNative<AssetBundle>(self).GetMainAsset());
}

ScriptingObjectRef AssetBundle_LoadAsset_Internal(ScriptingObjectPtr self, ScriptingStringPtr name,
                                                  ScriptingObjectPtr type)
{
    AssetBundle& bundle = ScriptingObjectToNative<AssetBundle>(self);
    const WantedManagedType wanted = ReadWantedManagedType(type);
    if (wanted.klass == nullptr)
        return nullptr;
    return NativeToScriptingObject(bundle.LoadAsset(ICallString{name}.ToUTF8(), &IsOfWantedManagedType, &wanted));
}

// An array of Object in the bundle's order; empty when nothing matches.
ScriptingArrayRef AssetBundle_LoadAssetWithSubAssets_Internal(ScriptingObjectPtr self, ScriptingStringPtr name,
                                                              ScriptingObjectPtr type)
{
    AssetBundle& bundle = ScriptingObjectToNative<AssetBundle>(self);
    const WantedManagedType wanted = ReadWantedManagedType(type);
    AssetBundle::ObjectList found;
    if (wanted.klass != nullptr)
        bundle.LoadAssetWithSubAssets(ICallString{name}.ToUTF8(), &IsOfWantedManagedType, &wanted, found);
    const ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr)
        return nullptr;
    return CreateScriptingArrayOfObjects(found, manager->GetCommonClasses().engineObject);
}

void AssetBundle_Unload(ScriptingObjectPtr self, bool unloadAllLoadedObjects)
{
    UnloadAssetBundleFiles(ScriptingObjectToNative<AssetBundle>(self), unloadAllLoadedObjects);
}

// The owner's operation when it is a bundle creation; null otherwise.
AssetBundleCreateOperation* OptionalCreateOperation(ScriptingObjectPtr self)
{
    return dynamic_cast<AssetBundleCreateOperation*>(
        static_cast<AsyncOperation*>(ScriptingOwnerToOptionalStructure(self)));
}

ScriptingObjectRef AssetBundleCreateRequest_get_assetBundle(ScriptingObjectPtr self)
{
    AssetBundleCreateOperation* operation = OptionalCreateOperation(self);
    return operation != nullptr ? NativeToScriptingObject(operation->GetAssetBundle()) : nullptr;
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(ScriptingObjectPtr self)
{
    AssetBundleCreateOperation* operation = OptionalCreateOperation(self);
    if (operation == nullptr)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
    operation->DisableCompatibilityChecks();
}
}  // namespace

void RegisterAssetBundleBindings()
{
    RegisterBinding(Calls::AssetBundle::get_mainAsset, &AssetBundle_get_mainAsset);
    RegisterBinding(Calls::AssetBundle::LoadAsset_Internal, &AssetBundle_LoadAsset_Internal);
    RegisterBinding(Calls::AssetBundle::LoadAssetWithSubAssets_Internal, &AssetBundle_LoadAssetWithSubAssets_Internal);
    RegisterBinding(Calls::AssetBundle::Unload, &AssetBundle_Unload);
    RegisterBinding(Calls::AssetBundleCreateRequest::get_assetBundle, &AssetBundleCreateRequest_get_assetBundle);
    RegisterBinding(Calls::AssetBundleCreateRequest::DisableCompatibilityChecks,
                    &AssetBundleCreateRequest_DisableCompatibilityChecks);
}
