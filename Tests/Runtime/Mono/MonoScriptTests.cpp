// MonoScript as the program's start-up registers it: the real class over
// TextAsset, casts that go by the object's own type, and script components
// woken in their scripts' execution order.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Modules/PlaceholderClass.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/ClassRegistration.h"

namespace
{
// A script component that notes the execution order of its script when it wakes.
class WakeRecordingBehaviour final : public MonoBehaviour
{
public:
    WakeRecordingBehaviour(MemLabelIdentifier label, ObjectCreationMode mode) : MonoBehaviour(label, mode) {}

    void AwakeFromLoad(int awakeMode) override
    {
        MonoBehaviour::AwakeFromLoad(awakeMode);
        s_WokenOrders.push_back(GetScriptExecutionOrder(GetInstanceID()));
    }

    static inline std::vector<int> s_WokenOrders;
};

// Made outside the registry, the way a factory makes them, and entered in
// the instance-ID map under the class ID the object reports.
template <class T>
T* MakeRegistered()
{
    T* object = static_cast<T*>(ProduceObjectOfClass<T>(kMemBaseObjectId, kCreateAndRegister));
    Object::AllocateAndAssignInstanceID(object);
    return object;
}

MonoScript* MakeScript(int executionOrder)
{
    MonoScript* script = ProduceObject<MonoScript>();
    script->SetExecutionOrder(executionOrder);
    return script;
}
}  // namespace

TEST(MonoScript, TheClassListRegistersTheRealClassOverTextAsset)
{
    const ClassInfo* info = Object::ClassIDToClassInfo(MonoScript::kClassID);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ("MonoScript", info->name);
    ASSERT_NE(nullptr, info->base);
    EXPECT_EQ(TextAsset::kClassID, info->base->classID);

    Object* produced = Object::Produce(MonoScript::kClassID, 0, kMemBaseObjectId, kCreateAndRegister);
    ASSERT_NE(nullptr, produced);
    EXPECT_EQ(produced, DynamicObjectCast<MonoScript>(produced));
    EXPECT_EQ(produced, DynamicObjectCast<NamedObject>(produced));
    DestroySingleObject(produced);
}

TEST(DynamicObjectCast, RefusesAnObjectWhoseOwnTypeIsNotTheClassAskedFor)
{
    // A placeholder under MonoScript's class ID passes the class test, but
    // it is no MonoScript.
    using ScriptPlaceholder = PlaceholderClass<MonoScript::kClassID, NamedObject, false>;
    ScriptPlaceholder* placeholder = MakeRegistered<ScriptPlaceholder>();
    EXPECT_TRUE(placeholder->IsDerivedFrom<MonoScript>());
    EXPECT_EQ(nullptr, DynamicObjectCast<MonoScript>(placeholder));
    EXPECT_EQ(placeholder, DynamicObjectCast<NamedObject>(placeholder)) << "what it really is still casts";
    EXPECT_EQ(nullptr, DynamicObjectCast<MonoBehaviour>(placeholder));
    EXPECT_EQ(nullptr, DynamicObjectCast<MonoScript>(nullptr));

    // A behaviour whose script is such an object has no order of its own.
    MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
    behaviour->SetScriptInstanceID(placeholder->GetInstanceID());
    EXPECT_EQ(0, GetScriptExecutionOrder(behaviour->GetInstanceID()));
    DestroySingleObject(behaviour);
    DestroySingleObject(placeholder);
}

TEST(ScriptExecutionOrder, BehavioursWakeInTheirScriptsOrderAfterTheProgramsStartUp)
{
    // Added neither in script order nor in instance-ID order.
    std::vector<Object*> made;
    AwakeQueue queue(kMemTempAllocId);
    for (int order : {50, -100, 0})
    {
        MonoScript* script = MakeScript(order);
        auto* behaviour = MakeRegistered<WakeRecordingBehaviour>();
        behaviour->SetScriptInstanceID(script->GetInstanceID());
        queue.Add(*behaviour);
        made.insert(made.end(), {behaviour, script});
    }
    WakeRecordingBehaviour::s_WokenOrders.clear();
    queue.AwakeWithScriptOrder(8, false);
    EXPECT_EQ(std::vector<int>({-100, 0, 50}), WakeRecordingBehaviour::s_WokenOrders);
    for (Object* object : made)
        DestroySingleObject(object);
}
