// A module's internal calls come from its own descriptor: this program
// links the player's module list as the shipped program does, and the
// runtime it starts holds what each descriptor alone registers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Player/ClassRegistrationList.h"

namespace
{
std::set<std::string> RegisteredNames()
{
    std::set<std::string> names;
    ostrac::ForEachInternalCall(
        [](const char* name, void* context) { static_cast<std::set<std::string>*>(context)->insert(name); }, &names);
    return names;
}

std::set<std::string> NamesRegisteredBy(void (*registerInternalCalls)())
{
    ostrac::ClearInternalCalls();
    registerInternalCalls();
    return RegisteredNames();
}

// Every call a module's descriptor registers is in the started runtime's
// table, and no other group registers it.
TEST(ModuleDescriptorBindings, EveryModulesCallsAreRegisteredAtStartByItsDescriptorAlone)
{
    const std::set<std::string> atStart = RegisteredNames();
    int count = 0;
    const ModuleDescriptor* const* modules = GetProgramModules(count);
    int modulesWithCalls = 0;
    for (int i = 0; i < count; ++i)
    {
        if (modules[i]->registerBindings == nullptr)
            continue;
        ++modulesWithCalls;
        const std::set<std::string> own = NamesRegisteredBy(modules[i]->registerBindings);
        EXPECT_FALSE(own.empty()) << modules[i]->name;
        for (const std::string& name : own)
            EXPECT_EQ(atStart.count(name), 1u) << modules[i]->name << ": " << name;
        for (const BindingGroup& group : GetBindingGroups())
        {
            if (std::string_view(group.name) == modules[i]->name)
                continue;
            for (const std::string& name : NamesRegisteredBy(group.registerInternalCalls))
                EXPECT_EQ(own.count(name), 0u)
                    << name << " is registered by " << modules[i]->name << " and " << group.name;
        }
    }
    EXPECT_GT(modulesWithCalls, 0);
    ostrac::ClearInternalCalls();
    RegisterScriptingInternalCalls();
    EXPECT_EQ(atStart, RegisteredNames());
}
}  // namespace
