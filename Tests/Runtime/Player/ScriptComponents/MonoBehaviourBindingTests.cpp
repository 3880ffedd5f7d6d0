// A script component bound to its script class: its managed instance, its
// names, its stored form with the instance's fields, its clone, and the
// warnings when the class is missing or cannot be instantiated.
#include <gtest/gtest.h>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectCloning.h"
#include "Runtime/Objects/ObjectTypeTree.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/ScriptingWrapper.h"
#include "Runtime/Objects/SerializedObjectCopy.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "ScriptComponentFixtures.h"

using Moxel::GameObject;
using ostrac::ClassOf;

namespace
{
// Follows a script component from creation through storing, reading and cloning, and ends with the
// lookup of managed objects by instance ID. This helper gives the tests typed access to the fields
// of the managed instance; its cast is unchecked, so the behaviour must be bound to Counter and
// already have an instance. Objects made through the fixture are destroyed by the fixture, while
// those a test produces, reads or clones itself are destroyed at the end of that test.
shop::Counter& InstanceOf(MonoBehaviour& behaviour)
{
    return *static_cast<shop::Counter*>(behaviour.GetInstance());
}

// Adds a ready-made Counter component to the fixture, for tests that need one bound through a
// script asset.
class MonoBehaviourBinding : public ScriptComponentTest
{
protected:
    MonoBehaviour& AddCounter(GameObject& gameObject)
    {
        // The script asset has to exist before the component is added, so that the component can
        // be bound through it and not through the class alone.
        ScriptFor(ClassOf<shop::Counter>());
        auto* counter =
            static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, ClassOf<shop::Counter>(), nullptr));
        EXPECT_NE(nullptr, counter);
        return *counter;
    }
};

TEST_F(MonoBehaviourBinding, AScriptComponentHoldsAConstructedInstanceBoundToIt)
{
    GameObject& gameObject = MakeGameObject("Till");
    MonoBehaviour& counter = AddCounter(gameObject);
    // The lines below dereference the instance, so the test stops here if there is none.
    ASSERT_NE(nullptr, counter.GetInstance());
    EXPECT_EQ(7, InstanceOf(counter).count) << "the constructor ran";
    // The link runs both ways: the managed instance holds the component's ID and native pointer,
    // and the component and its scripting wrapper both lead back to that same instance.
    EXPECT_EQ(counter.GetInstanceID(), InstanceOf(counter).m_InstanceID);
    EXPECT_EQ(&counter, InstanceOf(counter).m_CachedPtr);
    EXPECT_EQ(counter.GetInstance(), GetScriptingWrapper(&counter).Get());
    EXPECT_EQ("Counter", counter.GetScriptClassName());
    EXPECT_EQ("Counter", counter.GetScriptFullClassName());
    EXPECT_EQ(kScriptTypeMonoBehaviour, counter.GetScriptType());
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(MonoBehaviourBinding, AClassThatCannotBeInstantiatedIsReported)
{
    ScriptFor(ClassOf<shop::Unmakeable>());
    GameObject& gameObject = MakeGameObject("Till");
    auto* behaviour = static_cast<MonoBehaviour*>(
        AddComponent(gameObject, MonoBehaviour::kClassID, ClassOf<shop::Unmakeable>(), nullptr));
    // Failing to make the instance does not refuse the component. It is still added and still
    // knows its class, and only the instance is null.
    ASSERT_NE(nullptr, behaviour);
    EXPECT_EQ(nullptr, behaviour->GetInstance());
    EXPECT_EQ(ClassOf<shop::Unmakeable>(), behaviour->GetClass());
    // One single entry must match in text, warning mode and instance ID, so that the console line
    // leads to this very component. Other entries are allowed beside it.
    bool reported = false;
    for (const LogCapture::Entry& entry : m_Log.Entries())
        reported |= entry.message == "The script behaviour 'Unmakeable' could not be instantiated!" &&
                    entry.mode == kLogModeWarning && entry.instanceID == behaviour->GetInstanceID();
    EXPECT_TRUE(reported);
}

TEST_F(MonoBehaviourBinding, AMissingScriptClassLeavesNoInstanceAndIsReported)
{
    // No class called Vanished is registered, so the script asset exists but its class lookup has
    // nothing to find.
    MonoScript& missing = ScriptNamed("Vanished");
    // Produced directly and not through the fixture, which therefore does not know of it; the last
    // line of the test destroys it.
    auto* behaviour = ProduceObject<MonoBehaviour>();
    behaviour->SetScript(missing.GetInstanceID());
    EXPECT_EQ(nullptr, behaviour->GetInstance());
    EXPECT_EQ(kScriptTypeClassNotFound, behaviour->GetScriptType());
    // The name comes from the script asset, so it can still be told when the class itself is
    // missing.
    EXPECT_EQ("Vanished", behaviour->GetScriptClassName());
    // Setting the same script again is not skipped as a repeat: it reports again, which is why two
    // equal messages are expected.
    behaviour->SetScript(missing.GetInstanceID());
    const std::vector<std::string> expected(
        2, "The referenced script on this Behaviour is missing! The script names the class 'Vanished'.");
    EXPECT_EQ(expected, m_Log.Messages());
    DestroySingleObject(behaviour);
}

TEST_F(MonoBehaviourBinding, TheStoredFormEndsWithTheInstancesFieldsAndAReadBindsTheScript)
{
    GameObject& gameObject = MakeGameObject("Till");
    MonoBehaviour& counter = AddCounter(gameObject);
    // Both values differ from what a new instance starts with (count is 7 after construction), so
    // a read that restored nothing would show. 9.25 has an exact binary form and can be compared
    // with plain equality.
    InstanceOf(counter).count = 42;
    InstanceOf(counter).price = 9.25f;

    TypeTree tree;
    GenerateTypeTree(counter, tree, kNoTransferInstructionFlags);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("Base", root.Name());
    EXPECT_STREQ("MonoBehaviour", root.Type());
    std::vector<std::string> children;
    // Next moves between siblings, so only the top level is listed and not the parts inside a
    // member such as m_GameObject.
    for (TypeTreeIterator child = root.Children(); !child.IsNull(); child = child.Next())
        children.push_back(child.Name());
    // The component's own members come first and the script's fields last, in the order that
    // Counter's registration lists them: count, then price.
    const std::vector<std::string> expected = {"m_GameObject", "m_Enabled", "m_Script", "m_Name", "count", "price"};
    EXPECT_EQ(expected, children);

    DynamicArray<uint8_t> stored(kMemTempAllocId);
    // Writing and reading use the same flags, because flags can change the layout and the buffer
    // would then not match.
    WriteObjectToBuffer(counter, stored, kNoTransferInstructionFlags);
    auto* read = ProduceObject<MonoBehaviour>();
    ReadObjectFromBuffer(*read, stored, kNoTransferInstructionFlags);
    // No script was set on this object by hand. The reference in the stored data must bind it and
    // make the instance before the field values that follow can be put anywhere.
    ASSERT_NE(nullptr, read->GetInstance());
    EXPECT_NE(counter.GetInstance(), read->GetInstance());
    EXPECT_EQ(counter.GetScriptInstanceID(), read->GetScriptInstanceID());
    EXPECT_EQ(42, InstanceOf(*read).count);
    EXPECT_EQ(9.25f, InstanceOf(*read).price);
    DestroySingleObject(read);
}

TEST_F(MonoBehaviourBinding, ACloneGetsTheScriptAndAnInstanceOfItsOwnWithTheSameValues)
{
    // Bound through a script asset, or through the class alone when no
    // script holds it: the clone is set up from its source either way.
    for (bool withScript : {false, true})
    {
        SCOPED_TRACE(withScript ? "through its script" : "through its class");
        // The pass without a script has to come first. A script made here stays alive until the
        // fixture is destroyed, so in the opposite order the second pass would still find one.
        if (withScript)
            ScriptFor(ClassOf<shop::Counter>());
        GameObject& gameObject = MakeGameObject("Till");
        auto* counter = static_cast<MonoBehaviour*>(
            AddComponent(gameObject, MonoBehaviour::kClassID, ClassOf<shop::Counter>(), nullptr));
        ASSERT_NE(nullptr, counter);
        ASSERT_NE(nullptr, counter->GetInstance());
        // Set after the constructor has run, so the clone can show 12 only if the values were
        // copied and not merely constructed anew.
        InstanceOf(*counter).count = 12;
        InstanceOf(*counter).price = 0.5f;

        auto* cloneObject = static_cast<GameObject*>(CloneObject(gameObject));
        ASSERT_NE(nullptr, cloneObject);
        // The whole game object was cloned, so the cloned component is reached through the new
        // object, by its exact class ID.
        auto* clone = static_cast<MonoBehaviour*>(cloneObject->QueryComponentExactClassID(MonoBehaviour::kClassID));
        ASSERT_NE(nullptr, clone);
        // In the pass without a script this compares the two script IDs all the same: the clone
        // must not gain a script its source lacks.
        EXPECT_EQ(counter->GetScriptInstanceID(), clone->GetScriptInstanceID());
        ASSERT_NE(nullptr, clone->GetInstance());
        EXPECT_NE(counter->GetInstance(), clone->GetInstance());
        EXPECT_EQ(clone, InstanceOf(*clone).m_CachedPtr);
        EXPECT_EQ(12, InstanceOf(*clone).count);
        EXPECT_EQ(0.5f, InstanceOf(*clone).price);
        // Writing 13 to the clone must leave 12 in the source, which shows that the two instances
        // share no storage.
        InstanceOf(*clone).count = 13;
        EXPECT_EQ(12, InstanceOf(*counter).count);
        // The clone is not in the fixture's list, so it is destroyed here on each pass.
        DestroyObjectWithChecks(cloneObject, false);
    }
}

// A persistent manager with one stored transform (loaded on request) and one
// being loaded; it counts what it was asked.
class StoredTransforms final : public PersistentManagerInterface
{
public:
    // The two IDs differ, so a request for the stored object can't be answered by the pending one,
    // or the other way round.
    static constexpr int32_t kStoredID = 0x7FFFFF00;
    static constexpr int32_t kPendingID = 0x7FFFFF02;

    // Only a reference is kept, so the pending object must outlive its use through this manager.
    explicit StoredTransforms(Object& pending) : m_Pending(pending) {}

    Object* LoadObject(int32_t instanceID) override
    {
        // Counted before the ID is checked, so requests that end in null count as well.
        ++loads;
        if (instanceID != kStoredID)
            return nullptr;
        // The object is registered under the requested ID, so later lookups find it in memory; the
        // test destroys it through that ID.
        Object* loaded = Object::Produce(Transform::kClassID, kStoredID, kMemBaseObjectId, kCreateAndRegister);
        loaded->Reset();
        return loaded;
    }
    // Gives no object and only counts, since the test requires that this is not called at all for
    // thread-safe lookups.
    Object* GetOrProduceForThread(int32_t) override
    {
        ++produces;
        return nullptr;
    }
    // The pending object counts as completed too, so either lookup finds it.
    Object* FindCompletedPendingObject(int32_t instanceID) override { return FindPendingObject(instanceID); }
    Object* FindPendingObject(int32_t instanceID) override { return instanceID == kPendingID ? &m_Pending : nullptr; }
    bool IsLoadableFromDisk(int32_t instanceID) override { return instanceID == kStoredID; }
    void MakeObjectUnpersistent(int32_t, int) override {}

    int loads = 0;
    int produces = 0;

private:
    Object& m_Pending;
};

TEST_F(MonoBehaviourBinding, ScriptingObjectFromInstanceIDLoadsOnlyWithoutFlags)
{
    GameObject& gameObject = MakeGameObject("Till");
    MonoBehaviour& counter = AddCounter(gameObject);
    // Produced with 0 and not with kPendingID, so the link from kPendingID to this object exists
    // only in the manager below.
    auto* pending = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    pending->Reset();
    StoredTransforms stored(*pending);
    PersistentManagerInterface* previous = GetPersistentManagerInterface();
    // The interface is global, so the previous one is kept and put back before the local manager
    // goes out of scope.
    SetPersistentManagerInterface(&stored);

    // An object already in memory and the ID 0 must give the same answer with and without the
    // flag.
    for (uint32_t flags : {0u, kTransferThreadSafeReferences})
    {
        SCOPED_TRACE(flags);
        EXPECT_EQ(counter.GetInstance(), ScriptingObjectFromInstanceID(counter.GetInstanceID(), flags).Get());
        EXPECT_EQ(nullptr, ScriptingObjectFromInstanceID(0, flags).Get());
    }
    // Off the main thread nothing new is read or produced: only objects in
    // memory and those being loaded.
    EXPECT_EQ(nullptr, ScriptingObjectFromInstanceID(StoredTransforms::kStoredID, kTransferThreadSafeReferences).Get());
    EXPECT_EQ(FromEngineWrapper(pending->GetCachedScriptingObject()),
              ScriptingObjectFromInstanceID(StoredTransforms::kPendingID, kTransferThreadSafeReferences).Get());
    EXPECT_NE(nullptr, pending->GetCachedScriptingObject());
    // Checked before the lookup without flags, so the one load counted afterwards can only come
    // from that lookup.
    EXPECT_EQ(0, stored.loads);
    EXPECT_EQ(0, stored.produces);

    // The same ID that gave null under the thread-safe flag is now loaded, and its managed object
    // is made.
    ScriptingObjectRef loaded = ScriptingObjectFromInstanceID(StoredTransforms::kStoredID, 0);
    EXPECT_EQ(1, stored.loads);
    ASSERT_NE(nullptr, loaded.Get());
    EXPECT_EQ(ostrac::ClassOf<MoxelEngine::Transform>(), loaded->GetClass());

    SetPersistentManagerInterface(previous);
    // Neither transform was made through the fixture. The loaded one is known here only by its ID,
    // so it is looked up first.
    DestroySingleObject(Object::IDToPointer(StoredTransforms::kStoredID));
    DestroySingleObject(pending);
}
}  // namespace
