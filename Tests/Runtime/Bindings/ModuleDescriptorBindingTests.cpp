// A module's internal calls come from its own descriptor: this program
// links the player's module list as the shipped program does, and the
// runtime it starts holds what each descriptor alone registers, which
// script code then reaches.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "BindingTestFixture.h"
#include "Managed/Engine/Light.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Player/ClassRegistrationList.h"

namespace
{
using ModuleDescriptorBindings = BindingTest;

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
TEST_F(ModuleDescriptorBindings, EveryModulesCallsAreRegisteredAtStartByItsDescriptorAlone)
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

const ModuleDescriptor* ProgramModule(std::string_view name)
{
    int count = 0;
    const ModuleDescriptor* const* modules = GetProgramModules(count);
    for (int i = 0; i < count; ++i)
    {
        if (name == modules[i]->name)
            return modules[i];
    }
    return nullptr;
}

// The lighting area stands below the scripting glue, so its calls come from
// a binding library whose descriptor lists no class: the light's colour a
// script sets and reads goes through calls only that descriptor registers.
TEST_F(ModuleDescriptorBindings, AScriptReachesTheCallsOfABindingLibraryOfItsOwn)
{
    const ModuleDescriptor* lighting = ProgramModule("moxel_lighting_bindings");
    ASSERT_NE(lighting, nullptr);
    EXPECT_EQ(lighting->classes.count, 0);
    ASSERT_NE(lighting->registerBindings, nullptr);
    const std::set<std::string> own = NamesRegisteredBy(lighting->registerBindings);
    std::set<std::string> central;
    for (const BindingGroup& group : GetBindingGroups())
    {
        if (std::string_view(group.name) != lighting->name)
            central.merge(NamesRegisteredBy(group.registerInternalCalls));
    }
    ostrac::ClearInternalCalls();
    RegisterScriptingInternalCalls();
    ASSERT_FALSE(own.empty());
    for (const std::string& name : own)
        EXPECT_EQ(central.count(name), 0u) << name;

    ostrac::Ref<MoxelEngine::Light> light = Create("Reading lamp")->AddComponent<MoxelEngine::Light>();
    light->set_color(MoxelEngine::Color(0.75f, 0.5f, 0.25f, 1.0f));
    const ColorRGBAf native = NativeOf<::Light>(light.Get())->GetColor();
    EXPECT_EQ(0.75f, native.r);
    EXPECT_EQ(0.5f, native.g);
    EXPECT_EQ(0.25f, native.b);
    EXPECT_TRUE(MoxelEngine::Color(0.75f, 0.5f, 0.25f, 1.0f) == light->color());
}
}  // namespace
