// The module callback registry.
#include "Runtime/Objects/RuntimeCallbackRegistry.h"

#include "Runtime/Support/RuntimeStaticSlot.h"

namespace
{
// Keeps one shared registry in a static slot that GetRuntimeCallbackRegistry creates on first use.
// Modules add function pointers to fixed arrays in which null marks a free slot, so the arrays
// depend on starting zero-filled. The built-in modules' callbacks are there to be run only after
// EnsureModulesRegistered, and each list then runs in slot order.
RuntimeStaticSlot<RuntimeCallbackRegistry> g_Registry(kMemManagerId, 16);
RuntimeStaticSlotRegistration s_RegistryRegistration(g_Registry, "Objects", "RuntimeCallbackRegistry",
                                                     kRuntimeStaticCreateOnFirstUse, 0);

template <class Slot>
void PutInFirstFreeSlot(Slot (&slots)[RuntimeCallbackRegistry::kSlotCount], Slot callback)
{
    for (Slot& slot : slots)
    {
        if (slot == nullptr)
        {
            // Storing a null callback leaves the slot free, so lists do not line up by module: if
            // the first module has no create callback, the second module's goes to create[0].
            slot = callback;
            return;
        }
    }
}

void CallAll(const RuntimeCallbackRegistry::Callback (&slots)[RuntimeCallbackRegistry::kSlotCount])
{
    for (RuntimeCallbackRegistry::Callback callback : slots)
    {
        if (callback != nullptr)
            callback();
    }
}
}  // namespace

RuntimeCallbackRegistry& GetRuntimeCallbackRegistry()
{
    g_Registry.Create();
    return *g_Registry.Get();
}

void RuntimeCallbackRegistry::RegisterModule(Callback earlyCallback, Callback createCallback, Callback releaseCallback)
{
    PutInFirstFreeSlot(early, earlyCallback);
    PutInFirstFreeSlot(create, createCallback);
    PutInFirstFreeSlot(release, releaseCallback);
}

void RuntimeCallbackRegistry::EnsureModulesRegistered(RuntimeCallbackRegistry& registry)
{
    if (registry.areModulesRegistered)
        return;
    RegisterBuiltinModules(registry);
    ExecuteStaticInitializations();
    for (RegistryCallback callback : registry.modulesRegistered)
    {
        if (callback != nullptr)
            callback(registry);
    }
    registry.areModulesRegistered = true;
}

void RuntimeCallbackRegistry::CallCreateCallbacks() const { CallAll(create); }

void RuntimeCallbackRegistry::CallReleaseCallbacks() const { CallAll(release); }
