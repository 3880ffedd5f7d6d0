// A script field that refers to a script component resolves to the
// component's script instance, when the instance is of the field's class,
// also when the component is read later in the same load.
#include <gtest/gtest.h>

#include "LifecycleFixture.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Serialization/ScriptManagedAccess.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
using ScriptComponentReference = LifecycleTest;

TEST_F(ScriptComponentReference, ResolvesToTheScriptInstanceOfAFittingClass)
{
    Moxel::GameObject& gameObject = MakeGameObject("Till");
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(gameObject);
    const int32_t id = recorder.GetInstanceID();
    struct Case
    {
        ostrac::Class* fieldClass;
        uint32_t flags;
        bool resolves;
    };
    const Case cases[] = {
        {ostrac::ClassOf<lifecycle::Recorder>(), 0, true},
        {ostrac::ClassOf<MoxelEngine::MonoBehaviour>(), 0, true},
        {ostrac::ClassOf<MoxelEngine::Component>(), kTransferThreadSafeReferences, true},
        {ostrac::ClassOf<lifecycle::Painter>(), 0, false},
    };
    for (const Case& test : cases)
    {
        ScriptingObjectRef resolved = ResolveScriptReference(id, test.flags, test.fieldClass);
        EXPECT_EQ(test.resolves ? recorder.GetInstance() : nullptr, resolved.Get()) << test.fieldClass->GetName();
    }
    EXPECT_EQ(recorder.GetInstance(), GetScriptingWrapper(&recorder).Get());
}
TEST_F(ScriptComponentReference, AComponentNotReadYetIsBoundAndKeepsThatInstanceThroughItsRead)
{
    MonoScript& script = ScriptFor(ostrac::ClassOf<lifecycle::Recorder>());
    // As the loader produces it: its script named, nothing read.
    auto* behaviour = ProduceObject<MonoBehaviour>();
    behaviour->SetScriptInstanceID(script.GetInstanceID());

    ScriptingObjectRef resolved = ResolveScriptReference(behaviour->GetInstanceID(), kTransferThreadSafeReferences,
                                                         ostrac::ClassOf<lifecycle::Recorder>());
    ASSERT_NE(nullptr, resolved.Get());
    EXPECT_EQ(behaviour->GetInstance(), resolved.Get());
    behaviour->SetScript(script.GetInstanceID());
    EXPECT_EQ(resolved.Get(), behaviour->GetInstance()) << "the read keeps the bound instance";
    DestroySingleObject(behaviour);
}
}  // namespace
