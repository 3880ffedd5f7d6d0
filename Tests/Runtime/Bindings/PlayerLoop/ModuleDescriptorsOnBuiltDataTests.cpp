// The engine started on the built data as the program starts it: a class
// and the internal calls that only the navigation module's descriptor lists
// and registers are in the class registry and the script runtime.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using ModuleDescriptorsOnBuiltData = StartupTest;

constexpr char kAgentCall[] = "MoxelEngine.NavMeshAgent::set_updateRotation";

TEST_F(ModuleDescriptorsOnBuiltData, TheNavigationDescriptorsAgentClassAndCallsAreFound)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartAndRunOneFrame(folder));
        int count = 0;
        const ModuleDescriptor* const* modules = GetProgramModules(count);
        const ModuleDescriptor* navigation = nullptr;
        for (int i = 0; i < count; ++i)
        {
            if (std::string(modules[i]->name) == "moxel_navmesh")
                navigation = modules[i];
        }
        ASSERT_NE(navigation, nullptr);
        const ClassList& listed = navigation->classes;
        const ClassListEntry* agent = FindClassListEntry(NavMeshAgent::kClassID);
        EXPECT_TRUE(agent >= listed.entries && agent < listed.entries + listed.count);
        ASSERT_NE(Object::ClassIDToClassInfo(NavMeshAgent::kClassID), nullptr);
        EXPECT_EQ(Object::StringToClassID("NavMeshAgent"), NavMeshAgent::kClassID);

        EXPECT_TRUE(ostrac::IsInternalCallRegistered(kAgentCall));
        ostrac::ClearInternalCalls();
        navigation->registerBindings();
        EXPECT_TRUE(ostrac::IsInternalCallRegistered(kAgentCall));
        ostrac::ClearInternalCalls();
        RegisterScriptingInternalCalls();
        StopEngine();
    });
}
}  // namespace
