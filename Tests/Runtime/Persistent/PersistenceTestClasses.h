// Classes that exist only in the persistence tests: a stored record that
// links to another object and logs its wake-ups, and stand-ins for engine
// classes whose class IDs decide an object's awake kind.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/PPtr.h"

// The instance IDs of the records woken with AwakeFromLoad, in order.
std::vector<int32_t>& RecordWakeLog();

class StoredRecord : public Object
{
    DECLARE_OBJECT_CLASS(StoredRecord, Object, 290, false)
public:
    StoredRecord(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(value, "m_Value");
        transfer.Transfer(link, "m_Link");
        if constexpr (TransferFunction::kIsReading)
        {
            s_PersistentWhileReading = IsPersistent();
            if (s_DereferenceLinkWhileReading)
                s_LinkSeenWhileReading = InstanceIDToObject(link.GetInstanceID());
        }
    }

    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override { ++threadedWakeUps; }

    int32_t value = 0;
    PPtr<Object> link;
    int threadedWakeUps = 0;

    static inline bool s_DereferenceLinkWhileReading = false;
    static inline Object* s_LinkSeenWhileReading = nullptr;
    // Whether the record was persistent while its fields were read.
    static inline bool s_PersistentWhileReading = false;
};

// A component whose read holds while a test keeps its gate shut (for a
// bounded time), so that the test can act while a load still reads it.
class GatedComponent : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(GatedComponent, Moxel::Component, 292, false)
public:
    GatedComponent(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        if constexpr (TransferFunction::kIsReading)
            WaitAtGate();
    }

    static inline std::atomic<bool> s_GateShut{false};
    static inline std::atomic<bool> s_HeldAtGate{false};

private:
    static void WaitAtGate();
};

class StoredManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(StoredManager, GlobalGameManager, 291, false)
public:
    StoredManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
};

class TestRigidbody2D : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody2D, Moxel::Component, 50, false)
public:
    TestRigidbody2D(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
};

class TestCollider2D : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Collider2D, Moxel::Component, 53, true)
public:
    TestCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
};

class TestCircleCollider2D : public TestCollider2D
{
    DECLARE_OBJECT_CLASS(CircleCollider2D, TestCollider2D, 58, false)
public:
    TestCircleCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : TestCollider2D(label, mode) {}
};

class TestAnimator : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Animator, Moxel::Component, 95, false)
public:
    TestAnimator(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
};

// Enters the test classes' callbacks before the registration phase.
void RegisterPersistenceTestClasses();
