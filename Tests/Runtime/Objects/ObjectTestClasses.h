// Classes that exist only in the object-model tests (class IDs 280 to 289
// and 291 up, which no engine class uses), and a shared log of what their
// instances were told.
#pragma once

// The class IDs of the classes above and of the referencing test classes.
constexpr int kFirstTestClassID = 280;
constexpr int kLastTestClassID = 289;
constexpr int kFirstReferencingTestClassID = 291;
constexpr int kLastReferencingTestClassID = 292;
// Registered with a placeholder's factory by the placeholder cast tests.
constexpr int kPlaceholderTestClassID = 293;

constexpr bool IsTestOnlyClassID(int classID)
{
    return (classID >= kFirstTestClassID && classID <= kLastTestClassID) ||
           (classID >= kFirstReferencingTestClassID && classID <= kLastReferencingTestClassID) ||
           classID == kPlaceholderTestClassID;
}

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"

class TestObject : public Object
{
    DECLARE_OBJECT_CLASS(TestObject, Object, 280, false)
public:
    TestObject(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
    ~TestObject() override { ++s_DestructorCalls; }
    void CleanupBeforeDestroy() override { ++s_CleanupCalls; }

    static inline int s_DestructorCalls = 0;
    static inline int s_CleanupCalls = 0;
};

class DerivedTestObject : public TestObject
{
    DECLARE_OBJECT_CLASS(DerivedTestObject, TestObject, 281, false)
public:
    DerivedTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : TestObject(label, mode) {}
};

class AbstractTestObject : public Object
{
    DECLARE_OBJECT_CLASS(AbstractTestObject, Object, 282, true)
public:
    AbstractTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
};

// What the test components were told, in order: "<game object name> <what>".
std::vector<std::string>& TestEvents();

// Records the hooks and the hierarchy and component messages it receives.
class RecordingComponent : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(RecordingComponent, Moxel::Component, 285, false)
public:
    RecordingComponent(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int operation) override;
    void WillDestroyComponent() override;
    uint32_t GetSupportedMessages() override { return supportedMessages; }
    void SupportedMessagesDidChange(uint32_t mask) override;

    static void InitializeClass();

    uint32_t supportedMessages = 0;
    // Called with each event this component records (without the name).
    std::function<void(const std::string& what)> onEvent;

private:
    void Record(const std::string& what);
    static void Handle(Object* receiver, int messageID, MessageData& data);
};

// Registers no handlers: it takes over its parent's.
class DerivedRecordingComponent : public RecordingComponent
{
    DECLARE_OBJECT_CLASS(DerivedRecordingComponent, RecordingComponent, 286, false)
public:
    DerivedRecordingComponent(MemLabelIdentifier label, ObjectCreationMode mode) : RecordingComponent(label, mode) {}
};

// Joins the behaviour manager with its queue index and logs its updates.
class TestBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(TestBehaviour, Behaviour, 287, false)
public:
    TestBehaviour(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode), node(this) {}

    void AddToManager() override;
    void RemoveFromManager() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    std::string label;
    int32_t queueIndex = 0;
    std::function<void()> onUpdate;
    BehaviourListNode node;
    int addCalls = 0;
    int removeCalls = 0;
};

// Receives script messages through a general handler whose check answers
// s_WouldHandle.
class ScriptLikeComponent : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(ScriptLikeComponent, Moxel::Component, 288, false)
public:
    ScriptLikeComponent(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    static inline bool s_WouldHandle = true;
};

// A global manager of the tests' own.
class TestManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TestManager, GlobalGameManager, 289, false)
public:
    TestManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
};

// Destroys its object at the end of a test.
struct ScopedObject
{
    explicit ScopedObject(Object* o) : object(o) {}
    ~ScopedObject() { DestroySingleObject(object); }
    ScopedObject(const ScopedObject&) = delete;
    ScopedObject& operator=(const ScopedObject&) = delete;
    Object* object;
};

// Enters the test classes' callbacks; the environment calls it before the
// registration phase.
void RegisterTestClassCallbacks();
