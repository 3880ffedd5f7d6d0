// Every internal call that the scripting API's classes declare is answered
// before script code runs, by exactly one binding group and with the
// declaration's signature: a missing binding shows here rather than when a
// script first reaches it. The declarations list themselves, so every call
// site linked into this program is checked.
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
std::set<std::string> NamesRegisteredBy(void (*registerInternalCalls)())
{
    ostrac::ClearInternalCalls();
    registerInternalCalls();
    std::set<std::string> names;
    ostrac::ForEachInternalCall(
        [](const char* name, void* context) { static_cast<std::set<std::string>*>(context)->insert(name); }, &names);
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
std::vector<const ostrac::DeclaredCallBase*> DeclaredCalls()
{
    std::vector<const ostrac::DeclaredCallBase*> calls;
    ostrac::DeclaredCallBase::ForEach(
        [](const ostrac::DeclaredCallBase& call, void* context) {
            static_cast<std::vector<const ostrac::DeclaredCallBase*>*>(context)->push_back(&call);
        },
        &calls);
    return calls;
}

TEST(InternalCallTable, EveryDeclaredCallFindsABindingOfItsSignatureByItsFullName)
{
    for (const ostrac::DeclaredCallBase* call : DeclaredCalls())
        EXPECT_TRUE(call->FindsBinding()) << call->FullName();
}

// Bindings are registered under the name before "(", so two declarations
// sharing it would answer each other's calls.
TEST(InternalCallTable, NoTwoDeclaredCallsShareTheRegisteredName)
{
    std::map<std::string, std::string> fullNames;
    for (const ostrac::DeclaredCallBase* call : DeclaredCalls())
    {
        auto [first, added] = fullNames.emplace(std::string(call->BareName()), call->FullName());
        EXPECT_TRUE(added) << first->second << " and " << call->FullName();
    }
}
}  // namespace
