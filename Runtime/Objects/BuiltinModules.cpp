// The built-in modules, whose callbacks do nothing unless a module puts its
// own registration into its place.
#include "Runtime/Objects/BuiltinModules.h"

#include "Runtime/Objects/RuntimeCallbackRegistry.h"

namespace
{
void NoModuleWork() {}

BuiltinModuleRegistration g_Registrations[static_cast<int>(BuiltinModule::kCount)] = {};
}  // namespace

void SetBuiltinModuleRegistration(BuiltinModule module, BuiltinModuleRegistration registration)
{
    g_Registrations[static_cast<int>(module)] = registration;
}

void RegisterBuiltinModules(RuntimeCallbackRegistry& registry)
{
    for (BuiltinModuleRegistration registration : g_Registrations)
    {
        if (registration != nullptr)
            registration(registry);
        else
            registry.RegisterModule(&NoModuleWork, &NoModuleWork, &NoModuleWork);
    }
}
