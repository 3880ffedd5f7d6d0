// The test classes' behaviour and registration.
#include "ObjectTestClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "ReferencingTestClasses.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/TransformTransfer.h"

// Gives the test components behaviour that leaves a trace in one shared log. RecordingComponent's
// hooks and its message handler all go through Record, while ScriptLikeComponent and TestBehaviour
// append their lines directly. The handlers are entered by the InitializeClass functions, which
// RegisterTestClassCallbacks passes on. Nothing here empties the log, so entries last until a test
// clears them.
std::vector<std::string>& TestEvents()
{
    static std::vector<std::string> events;
    return events;
}

namespace
{
// Events can arrive while a component belongs to no game object, and those still need a name in
// the log.
const char* OwnerName(const Moxel::Component& component)
{
    return component.GetGameObjectPtr() != nullptr ? component.GetGameObject().GetName() : "(detached)";
}
}  // namespace

void RecordingComponent::Record(const std::string& what)
{
    TestEvents().push_back(std::string(OwnerName(*this)) + " " + what);
    if (onEvent)
    {
        // Calls a copy, because the hook may replace or clear onEvent while it runs, which would
        // destroy the function being executed. The log line is already written, so whatever the
        // hook triggers is logged after it.
        const auto hook = onEvent;
        hook(what);
    }
}

void RecordingComponent::AwakeFromLoad(int awakeMode)
{
    // The base class goes first, so anything it triggers is logged ahead of this event.
    Component::AwakeFromLoad(awakeMode);
    Record("AwakeFromLoad " + std::to_string(awakeMode));
}

void RecordingComponent::Deactivate(int operation) { Record("Deactivate " + std::to_string(operation)); }

void RecordingComponent::WillDestroyComponent() { Record("WillDestroyComponent"); }

void RecordingComponent::SupportedMessagesDidChange(uint32_t mask)
{
    Record("SupportedMessages " + std::to_string(mask));
}

void RecordingComponent::Handle(Object* receiver, int messageID, MessageData& data)
{
    // The cast holds because Handle is registered only for this class, and a class that takes the
    // handlers over derives from it.
    RecordingComponent& self = *static_cast<RecordingComponent*>(receiver);
    std::string what = Moxel::GameObject::GetMessageHandler()->GetMessageName(messageID);
    // An integer is logged by value, any other parameter as an object by its class name, so the
    // latter must not be null.
    if (data.type == kMessageIntParameter)
        what.append(" ").append(std::to_string(data.GetInt()));
    else if (data.type != kMessageNoParameter)
        what.append(" ").append(data.GetObject()->GetClassName());
    self.Record(what);
}

void RecordingComponent::InitializeClass()
{
    struct Entry
    {
        // A reference, so registration receives the original descriptor and not a copy of it.
        const MessageDescriptor& message;
        int parameterType;
    };
    const Entry handled[] = {
        {kOnDidAddComponent, 2},
        {kOnDidRemoveComponent, 2},
        {kOnLayersChanged, 0},
        {kOnTransformChanged, kMessageIntParameter},
        {kOnTransformParentChanged, 0},
        {kOnBeforeTransformParentChanged, 0},
        {kOnTransformChildrenChanged, 0},
    };
    for (const Entry& entry : handled)
        Moxel::GameObject::RegisterMessageHandler(kClassID, entry.message, &Handle, entry.parameterType);
}

void ScriptLikeComponent::InitializeClass()
{
    // The first function logs the message, the second answers whether it would be handled; a test
    // flips s_WouldHandle to change that answer.
    Moxel::GameObject::RegisterAllMessagesHandler(
        kClassID,
        [](Object* receiver, int messageID, MessageData&)
        {
            TestEvents().push_back(std::string(static_cast<ScriptLikeComponent*>(receiver)->GetName()) + " script " +
                                   Moxel::GameObject::GetMessageHandler()->GetMessageName(messageID));
        },
        [](Object*, int, MessageData&) { return s_WouldHandle; });
}

void TestBehaviour::AddToManager()
{
    ++addCalls;
    // The queue index is read only here, so a later change has no effect until the behaviour is
    // added again. Removal needs just the node.
    GetBehaviourManager()->AddBehaviour(node, queueIndex);
}

void TestBehaviour::RemoveFromManager()
{
    ++removeCalls;
    BaseBehaviourManager::RemoveBehaviour(node);
}

void TestBehaviour::Update()
{
    // Logged before the hook runs, so events caused by onUpdate follow this line.
    TestEvents().push_back(label + " Update");
    if (onUpdate)
        onUpdate();
}

void TestBehaviour::FixedUpdate() { TestEvents().push_back(label + " FixedUpdate"); }

void TestBehaviour::LateUpdate() { TestEvents().push_back(label + " LateUpdate"); }

void RegisterTestClassCallbacks()
{
    RegisterClassCallbacksOf<TestObject>();
    RegisterClassCallbacksOf<DerivedTestObject>();
    RegisterClassCallbacksOf<AbstractTestObject>();
    RegisterClassCallbacksOf<RecordingComponent>(&RecordingComponent::InitializeClass);
    RegisterClassCallbacksOf<DerivedRecordingComponent>();
    RegisterClassCallbacksOf<TestBehaviour>();
    RegisterClassCallbacksOf<ScriptLikeComponent>(&ScriptLikeComponent::InitializeClass);
    RegisterClassCallbacksOf<TestManager>();
    RegisterReferencingTestClasses();
}

// The same eight classes as registered above; the referencing classes are registered through their
// own function.
IMPLEMENT_OBJECT_TRANSFERS(TestObject)
IMPLEMENT_OBJECT_TRANSFERS(DerivedTestObject)
IMPLEMENT_OBJECT_TRANSFERS(AbstractTestObject)
IMPLEMENT_OBJECT_TRANSFERS(RecordingComponent)
IMPLEMENT_OBJECT_TRANSFERS(DerivedRecordingComponent)
IMPLEMENT_OBJECT_TRANSFERS(TestBehaviour)
IMPLEMENT_OBJECT_TRANSFERS(ScriptLikeComponent)
IMPLEMENT_OBJECT_TRANSFERS(TestManager)
