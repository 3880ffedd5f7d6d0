// The data builder's tests run with the script runtime started and every
// engine class and internal call registered, as the builder does, plus a class whose read drops a field, and with the read
// manager that opening files needs.
#include <gtest/gtest.h>

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Camera/UmbraModule.h"
#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Tests/Tools/DataBuilder/DriftingRecord.h"

namespace
{
class DataBuilderEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The engine's wrapper types in script fields need their internal
        // calls, as in the builder.
        InstallBindings();
        InitializeScriptingRootDomain();
        CreateAsyncReadManager();
        RegisterAllClasses();
        RegisterClassCallbacksOf<DriftingRecord>();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        Object::RunPostInitializeCallbacks();
        // Scene occlusion data is checked and kept through the module, as the builder does.
        CreateUmbraModule();
    }

    void TearDown() override
    {
        ReleaseUmbraModule();
        Object::RunCleanupCallbacks();
        DestroyAsyncReadManager();
        CleanupScripting();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new DataBuilderEnvironment);
}  // namespace
