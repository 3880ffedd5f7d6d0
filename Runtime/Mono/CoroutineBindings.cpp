// Managed Coroutine handles: made for records, read back, and released by
// their finalizer; and MonoBehaviour's starting and stopping of coroutines,
// whose receiver must be a live script component and whose coroutine
// arguments are required.
#include "Runtime/Mono/CoroutineBindings.h"

#include <string>

#include "Runtime/InternalCalls/CoroutineCalls.h"
#include "Runtime/InternalCalls/MonoBehaviourCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBindings.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
// The engine's handle class has its field looked up once; other classes
// (and a runtime without its script manager) by name.
void** PointerSlotOf(ScriptingObjectPtr handle, const ScriptingManager* manager)
{
    if (manager != nullptr && handle != nullptr)
    {
        const CommonScriptingClasses& common = manager->GetCommonClasses();
        // The test is for the exact class, so an object of a derived class also goes to the lookup
        // by name below. The offset counts bytes from the start of the managed object, hence the
        // step through char*.
        if (common.coroutinePointer != nullptr && ScriptingObjectGetClass(handle) == common.coroutine)
            return reinterpret_cast<void**>(reinterpret_cast<char*>(handle) +
                                            ScriptingFieldGetOffset(common.coroutinePointer));
    }
    return ScriptingObjectGetNativePointerSlot(handle);
}

void** PointerSlotOf(ScriptingObjectPtr handle) { return PointerSlotOf(handle, GetScriptingManager()); }

void ReleaseCoroutine(ScriptingObjectPtr handle)
{
    // The finalizer of a handle ends up here, so a handle without a slot is passed over quietly
    // instead of raising an exception.
    void** slot = PointerSlotOf(handle);
    if (slot == nullptr)
        return;
    // The slot is emptied before the release, because the release may end the record and the
    // handle must not go on pointing at it. A second call on the same handle then reads null,
    // which ReleaseFromManaged accepts.
    auto* coroutine = static_cast<Coroutine*>(*slot);
    *slot = nullptr;
    Coroutine::ReleaseFromManaged(coroutine);
}
}  // namespace

ScriptingObjectRef CreateManagedCoroutine(Coroutine* coroutine, const ScriptingManager* manager)
{
    if (coroutine == nullptr || manager == nullptr)
        return nullptr;
    ScriptingObjectRef handle = ScriptingInstantiateObject(manager->GetCommonClasses().coroutine);
    void** slot = PointerSlotOf(handle.Get(), manager);
    // Without a slot the record cannot be tied to the handle, so heldByManaged stays untouched and
    // the caller gets null.
    if (slot == nullptr)
        return nullptr;
    *slot = coroutine;
    // The handle's hold is kept apart from refCount, which counts what may still resume the
    // record. It belongs with the filled slot: from here on the finalizer finds the record and
    // gives the hold back.
    coroutine->heldByManaged = 1;
    return handle;
}

Coroutine* GetCoroutineFromHandle(ScriptingObjectPtr handle)
{
    // The pointer is borrowed and no reference is taken. A handle whose slot was emptied gives
    // null, which WaitForCoroutine treats like a finished coroutine.
    void** slot = PointerSlotOf(handle);
    return slot != nullptr ? static_cast<Coroutine*>(*slot) : nullptr;
}

void RegisterCoroutineBindings()
{
    MoxelEngine::Calls::Coroutine::ReleaseCoroutine.Register(&ReleaseCoroutine);
}

namespace
{
constexpr char kStartRefused[] = "Coroutines can only be started from a MonoBehaviour";
constexpr char kStopRefused[] = "Coroutines can only be stopped on a MonoBehaviour";

MonoBehaviour& ScriptComponent(ScriptingObjectPtr self, const char* refusal)
{
    MonoBehaviour* behaviour = ScriptingObjectToOptionalNative<MonoBehaviour>(self);
    // A behaviour with instance ID 0 is refused just like a missing one. The raise must not
    // return, since the line after it dereferences the pointer.
    if (behaviour == nullptr || behaviour->GetInstanceID() == 0)
        RaiseArgumentException("%s", refusal);
    return *behaviour;
}

ScriptingObjectRef MonoBehaviour_StartCoroutine_Auto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    // The argument is checked before the receiver, so a call that is wrong in both reports the
    // argument.
    RequireScriptingArgument(routine);
    return ScriptComponent(self, kStartRefused).StartCoroutineManaged(routine);
}

ScriptingObjectRef MonoBehaviour_StartCoroutine(ScriptingObjectPtr self, ScriptingStringPtr methodName,
                                                ScriptingObjectPtr value)
{
    RequireScriptingArgument(methodName);
    MonoBehaviour& behaviour = ScriptComponent(self, kStartRefused);
    // The local string owns the UTF-8 text and has to outlive the call that takes its c_str().
    const std::string name = ICallString{methodName}.ToUTF8();
    return behaviour.StartCoroutineByName(name.c_str(), value);
}

void MonoBehaviour_StopCoroutine(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    MonoBehaviour& behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    behaviour.StopCoroutineByName(ICallString{methodName}.ToUTF8().c_str());
}

void MonoBehaviour_StopCoroutineViaEnumerator_Auto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    RequireScriptingArgument(routine);
    ScriptComponent(self, kStopRefused).StopCoroutineByEnumerator(routine);
}

void MonoBehaviour_StopCoroutine_Auto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    // The managed handle is turned into its record first and the record is what is required, so a
    // handle that no longer points at one is refused as a missing argument.
    auto* coroutine = static_cast<Coroutine*>(RequireScriptingArgument(ScriptingOwnerToOptionalStructure(routine)));
    ScriptComponent(self, kStopRefused).StopCoroutineByRecord(coroutine);
}

void MonoBehaviour_StopAllCoroutines(ScriptingObjectPtr self)
{
    ScriptingObjectToNative<MonoBehaviour>(self).StopAllCoroutines();
}
}  // namespace

void RegisterMonoBehaviourBindings()
{
    RegisterBinding(Calls::MonoBehaviour::StartCoroutine_Auto, &MonoBehaviour_StartCoroutine_Auto);
    RegisterBinding(Calls::MonoBehaviour::StartCoroutine, &MonoBehaviour_StartCoroutine);
    RegisterBinding(Calls::MonoBehaviour::StopCoroutine, &MonoBehaviour_StopCoroutine);
    RegisterBinding(Calls::MonoBehaviour::StopCoroutineViaEnumerator_Auto,
                    &MonoBehaviour_StopCoroutineViaEnumerator_Auto);
    RegisterBinding(Calls::MonoBehaviour::StopCoroutine_Auto, &MonoBehaviour_StopCoroutine_Auto);
    RegisterBinding(Calls::MonoBehaviour::StopAllCoroutines, &MonoBehaviour_StopAllCoroutines);
}
