// Starts every engine class as the player registers them, a test class that
// creates an object while its references are visited, the script runtime
// and the deletion thread; stops them in the engine's order.
#include "Tests/Runtime/Player/Loading/Unload/UnloadTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void LoadingProbe::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        s_Created.push_back(Object::Produce(kCreatedClassID, 0, kMemBaseObjectId, kCreateAndRegister)->GetInstanceID());
}

IMPLEMENT_OBJECT_TRANSFERS(LoadingProbe)

namespace
{
class UnloadEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        RegisterClassCallbacksOf<LoadingProbe>();
        StartObjectModel();
        InitializeScriptingRootDomain();
        InitBatchDelete();
    }

    void TearDown() override
    {
        CleanupBatchDelete();
        CleanupScripting();
        StopObjectModel();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new UnloadEnvironment);
}  // namespace
