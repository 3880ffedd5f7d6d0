// An event field of a script component: its stored calls are written and
// read with the component's other script fields, and the read event calls
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Events/MoxelEvent.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectTypeTree.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/SerializedObjectCopy.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "ScriptComponentFixtures.h"

namespace storedevents
{
// Sends a stored event call through a write and a read of its component and then invokes the event
// that was read. The call names Button's Clicked method and carries the number 3, and Clicked
// records its class name and number in this list. The list is shared by the whole program, so the
// test empties it before it starts. The written bytes are read into a second component, whose
// event must be a separate object with the same call.
std::vector<std::string> g_Clicks;

class Button : public MoxelEngine::MonoBehaviour
{
public:
    void Clicked(int32_t times)
    {
        g_Clicks.push_back(std::string(GetClass()->GetName()) + " " + std::to_string(times));
    }
    ostrac::Ref<MoxelEngine::Events::MoxelEvent<>> onClick = ostrac::New<MoxelEngine::Events::MoxelEvent<>>();
};
} // namespace storedevents

OSTRAC_GAME_CLASS(storedevents::Button, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(onClick);
    // The stored call knows its method only by the string "Clicked", so the method has to be
    // registered under that name.
    OSTRAC_METHOD(Clicked);
}

namespace
{
using Moxel::GameObject;
using MoxelEngine::Events::PersistentCall;
using MoxelEngine::Events::PersistentListenerMode;
using storedevents::Button;

class StoredEvents : public ScriptComponentTest
{
protected:
    MonoBehaviour& AddButton(GameObject& gameObject)
    {
        // The script has to be registered before the add, which looks it up by class.
        ScriptFor(ostrac::ClassOf<Button>());
        return *static_cast<MonoBehaviour*>(
            AddComponent(gameObject, MonoBehaviour::kClassID, ostrac::ClassOf<Button>(), nullptr));
    }
    static Button& InstanceOf(MonoBehaviour& behaviour) { return *static_cast<Button*>(behaviour.GetInstance()); }
};

TEST_F(StoredEvents, AnEventFieldsStoredCallsTravelWithTheScriptFieldsAndRunAfterTheRead)
{
    storedevents::g_Clicks.clear();
    GameObject& gameObject = MakeGameObject("Till");
    MonoBehaviour& button = AddButton(gameObject);
    ostrac::Ref<PersistentCall> call = ostrac::New<PersistentCall>();
    // The target is the button that owns the event, which closes the reference cycle taken apart
    // at the end.
    call->m_Target = &InstanceOf(button);
    call->m_MethodName = ostrac::String::Create("Clicked");
    call->m_Mode = PersistentListenerMode::Int;
    call->m_Arguments->m_IntArgument = 3;
    InstanceOf(button).onClick->GetPersistentCalls()->m_Calls->Add(call);

    TypeTree tree;
    GenerateTypeTree(button, tree, kNoTransferInstructionFlags);
    std::vector<std::string> fields;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        fields.push_back(child.Name());
    // The script's fields follow the component's own in the type tree, so Button's only field
    // comes last.
    EXPECT_EQ("onClick", fields.back());

    DynamicArray<uint8_t> stored(kMemTempAllocId);
    WriteObjectToBuffer(button, stored, kNoTransferInstructionFlags);
    // The new component belongs to no game object and receives everything, its script instance
    // included, from the read.
    auto* read = ProduceObject<MonoBehaviour>();
    ReadObjectFromBuffer(*read, stored, kNoTransferInstructionFlags);
    ASSERT_NE(nullptr, read->GetInstance());
    MoxelEngine::Events::MoxelEvent<>* readEvent = InstanceOf(*read).onClick.Get();
    ASSERT_NE(nullptr, readEvent);
    // Were both components to share one event, the invocation below would prove nothing about the
    // stored data.
    ASSERT_NE(InstanceOf(button).onClick.Get(), readEvent);
    ASSERT_EQ(1, readEvent->GetPersistentCalls()->m_Calls->Count());

    readEvent->Invoke();
    // The single entry shows that the call ran once and that its cached 3 was passed on.
    EXPECT_EQ((std::vector<std::string>{"Button 3"}), storedevents::g_Clicks);
    // A stored call whose target owns the event is a reference cycle, which
    // reference counting does not free by itself.
    InstanceOf(button).onClick->GetPersistentCalls()->m_Calls->Clear();
    // The component was made here and not through the fixture, so the test destroys it itself.
    DestroySingleObject(read);
}
} // namespace
