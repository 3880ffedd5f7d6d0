// Resources, TextAsset and AsyncOperation bindings, and the loading
// module's descriptor, which registers this folder's binding groups.
//
// A script-given resource path only ever indexes the resource table: it is
// lowered byte by byte and compared with the table's keys, so "../" or an
// absolute path is just a key that no entry has, never a file.
#include "Runtime/Player/Loading/LoadingBindings.h"

#include <cstring>

#include "Runtime/AssetBundles/AsyncOperation.h"
#include "Runtime/InternalCalls/AsyncOperationCalls.h"
#include "Runtime/InternalCalls/ResourcesCalls.h"
#include "Runtime/InternalCalls/TextAssetCalls.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjectQueries.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/Loading/ManagedTypeMatch.h"
#include "Runtime/Player/Loading/ResourceLoading.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
// The candidate when its managed class is the wanted one or derives from
// it; for a game object, its first component of the wanted type.
Object* MatchManagedType(Object& candidate, const void* wantedAddress)
{
    if (IsOfWantedManagedType(candidate, wantedAddress))
        return &candidate;
    auto* gameObject = DynamicObjectCast<Moxel::GameObject>(&candidate);
    if (gameObject == nullptr)
        return nullptr;
    const auto& wanted = *static_cast<const WantedManagedType*>(wantedAddress);
    ScriptingObjectRef component = ScriptingGetComponentOfType(*gameObject, wanted.type);
    return ScriptingObjectToOptionalNative<Object>(component.Get());
}

ScriptingObjectRef Resources_Load(ScriptingStringPtr path, ScriptingObjectPtr systemTypeInstance)
{
    const WantedManagedType wanted = ReadWantedManagedType(systemTypeInstance);
    if (wanted.klass == nullptr)
        return nullptr;
    const std::string utf8 = ICallString{path}.ToUTF8();
    return NativeToScriptingObject(LoadResourceAtPath(utf8, &MatchManagedType, &wanted));
}

ScriptingArrayRef Resources_FindObjectsOfTypeAll(ScriptingObjectPtr type)
{
    ScriptingObjectRef found = FindObjectsOfTypeForScripting(type, kFindAllObjects);
    return ScriptingArrayRef(ScriptingObjectToArray(found.Get()));
}

// The text up to its first zero byte.
ScriptingStringRef TextAsset_get_text(ScriptingObjectPtr self)
{
    return CreateScriptingString(ScriptingObjectToNative<TextAsset>(self).GetText().c_str());
}

ScriptingArrayRef TextAsset_get_bytes(ScriptingObjectPtr self)
{
    const TextAsset::ScriptString& bytes = ScriptingObjectToNative<TextAsset>(self).GetText();
    const ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr)
        return nullptr;
    const int length = static_cast<int>(bytes.size());
    ScriptingArrayRef array = CreateScriptingArray(manager->GetCommonClasses().byte, length);
    if (array && length > 0)
        std::memcpy(ScriptingArrayElementAddress(array.Get(), 0, 1), bytes.data(), bytes.size());
    return array;
}

// The reference is dropped once: m_Ptr is cleared with it, so a second call
// raises instead of releasing an operation this object no longer holds.
void AsyncOperation_InternalDestroy(ScriptingObjectPtr self)
{
    AsyncOperation& operation = ScriptingOwnerToStructure<AsyncOperation>(self);
    *ScriptingObjectGetNativePointerSlot(self) = nullptr;
    operation.Release();
}
}  // namespace

void RegisterResourcesBindings()
{
    RegisterBinding(Calls::Resources::Load, &Resources_Load);
    RegisterBinding(Calls::Resources::FindObjectsOfTypeAll, &Resources_FindObjectsOfTypeAll);
    RegisterBinding(Calls::TextAsset::get_text, &TextAsset_get_text);
    RegisterBinding(Calls::TextAsset::get_bytes, &TextAsset_get_bytes);
    RegisterBinding(Calls::AsyncOperation::InternalDestroy, &AsyncOperation_InternalDestroy);
}

namespace
{
void RegisterLoadingBindings()
{
    RegisterResourcesBindings();
    RegisterWWWBindings();
    RegisterAssetBundleBindings();
}
}  // namespace

MOXEL_BINDING_MODULE(moxel_loading, &RegisterLoadingBindings);
