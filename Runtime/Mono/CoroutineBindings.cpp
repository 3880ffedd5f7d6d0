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
void ReleaseCoroutine(ScriptingObjectPtr handle)
{
    void** slot = ScriptingObjectGetNativePointerSlot(handle);
    if (slot == nullptr)
        return;
    auto* coroutine = static_cast<Coroutine*>(*slot);
    *slot = nullptr;
    Coroutine::ReleaseFromManaged(coroutine);
}
}  // namespace

ScriptingObjectRef CreateManagedCoroutine(Coroutine* coroutine)
{
    const ScriptingManager* manager = GetScriptingManager();
    if (coroutine == nullptr || manager == nullptr)
        return nullptr;
    ScriptingObjectRef handle = ScriptingInstantiateObject(manager->GetCommonClasses().coroutine);
    void** slot = ScriptingObjectGetNativePointerSlot(handle.Get());
    if (slot == nullptr)
        return nullptr;
    *slot = coroutine;
    coroutine->heldByManaged = 1;
    return handle;
}

Coroutine* GetCoroutineFromHandle(ScriptingObjectPtr handle)
{
    void** slot = ScriptingObjectGetNativePointerSlot(handle);
    return slot != nullptr ? static_cast<Coroutine*>(*slot) : nullptr;
}

void RegisterCoroutineBindings()
{
    MoxelEngine::Calls::Coroutine::ReleaseCoroutine.Register(&ReleaseCoroutine);
}
