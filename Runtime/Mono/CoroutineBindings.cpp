// Managed Coroutine handles: made for records, read back, and released by
// their finalizer.
#include "Runtime/Mono/CoroutineBindings.h"

#include "Runtime/InternalCalls/CoroutineCalls.h"
#include "Runtime/Mono/Coroutine.h"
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
        if (common.coroutinePointer != nullptr && ScriptingObjectGetClass(handle) == common.coroutine)
            return reinterpret_cast<void**>(reinterpret_cast<char*>(handle) +
                                            ScriptingFieldGetOffset(common.coroutinePointer));
    }
    return ScriptingObjectGetNativePointerSlot(handle);
}

void** PointerSlotOf(ScriptingObjectPtr handle) { return PointerSlotOf(handle, GetScriptingManager()); }

void ReleaseCoroutine(ScriptingObjectPtr handle)
{
    void** slot = PointerSlotOf(handle);
    if (slot == nullptr)
        return;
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
    if (slot == nullptr)
        return nullptr;
    *slot = coroutine;
    coroutine->heldByManaged = 1;
    return handle;
}

Coroutine* GetCoroutineFromHandle(ScriptingObjectPtr handle)
{
    void** slot = PointerSlotOf(handle);
    return slot != nullptr ? static_cast<Coroutine*>(*slot) : nullptr;
}

void RegisterCoroutineBindings()
{
    MoxelEngine::Calls::Coroutine::ReleaseCoroutine.Register(&ReleaseCoroutine);
}
