// Every internal call that the scripting API's classes make is registered
// before script code runs, by exactly one binding group: a missing binding
// shows here rather than when a script first reaches it. Each row is the
// full name a managed class's call site asks for; adding a binding adds
// its row.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/CoroutineBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"

namespace
{
const char* const kInternalCallsOfTheScriptingApi[] = {
    "MoxelEngine.Coroutine::ReleaseCoroutine()",
};

std::set<std::string> NamesRegisteredBy(void (*registerInternalCalls)())
{
    ostrac::ClearInternalCalls();
    registerInternalCalls();
    std::set<std::string> names;
    ostrac::ForEachInternalCall([](const char* name, void* context)
                                { static_cast<std::set<std::string>*>(context)->insert(name); },
                                &names);
    return names;
}

// Every group of the start-up list, the glue's own included.
std::vector<BindingGroup> AllGroups()
{
    std::vector<BindingGroup> groups = {{"Script components", &RegisterCoroutineBindings}};
    for (const BindingGroup& group : GetBindingGroups())
        groups.push_back(group);
    return groups;
}

TEST(InternalCallTable, EveryCallOfTheScriptingApiIsRegisteredAtStartUp)
{
    for (const char* name : kInternalCallsOfTheScriptingApi)
        EXPECT_TRUE(ostrac::IsInternalCallRegistered(name)) << name;
}

TEST(InternalCallTable, NoNameIsRegisteredByTwoGroups)
{
    std::map<std::string, std::string> owners;
    for (const BindingGroup& group : AllGroups())
    {
        for (const std::string& name : NamesRegisteredBy(group.registerInternalCalls))
        {
            auto [owner, added] = owners.emplace(name, group.name);
            EXPECT_TRUE(added) << name << " is registered by " << owner->second << " and " << group.name;
        }
    }
    ostrac::ClearInternalCalls();
    RegisterScriptingInternalCalls();
}

TEST(InternalCallTable, EveryRegisteredNameIsTheBareManagedName)
{
    for (const BindingGroup& group : GetBindingGroups())
    {
        for (const std::string& name : NamesRegisteredBy(group.registerInternalCalls))
        {
            EXPECT_EQ(std::string::npos, name.find('(')) << group.name << ": " << name;
            EXPECT_NE(std::string::npos, name.find("::")) << group.name << ": " << name;
        }
    }
    ostrac::ClearInternalCalls();
    RegisterScriptingInternalCalls();
}
}  // namespace
