// The persistence test classes' behaviour and registration.
#include "PersistenceTestClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Threading/Thread.h"

// Built on first use and shared by the whole process, so a test clears it before relying on its
// contents.
std::vector<int32_t>& RecordWakeLog()
{
    static std::vector<int32_t> log;
    return log;
}

// The base class wakes first, so an ID in the log means that its awake step has returned.
void StoredRecord::AwakeFromLoad(int awakeMode)
{
    Object::AwakeFromLoad(awakeMode);
    RecordWakeLog().push_back(GetInstanceID());
}

// Lets a test hold the calling thread here. s_HeldAtGate tells other threads that it has arrived,
// and it is cleared whether the gate opened or the time ran out.
void GatedComponent::WaitAtGate()
{
    if (!s_GateShut.load())
        return;
    s_HeldAtGate.store(true);
    // Long enough for any test step, short enough that a forgotten gate fails fast.
    constexpr double kLongestHoldSeconds = 5.0;
    constexpr double kPollSeconds = 0.0005;
    // Counts the sleep asked for, not the clock: 5 / 0.0005 is about 10000 polls, and the real
    // wait can be longer.
    for (double held = 0; held < kLongestHoldSeconds && s_GateShut.load(); held += kPollSeconds)
        Thread::Sleep(kPollSeconds);
    s_HeldAtGate.store(false);
}

void RegisterPersistenceTestClasses()
{
    RegisterClassCallbacksOf<StoredRecord>();
    RegisterClassCallbacksOf<GatedComponent>();
    RegisterClassCallbacksOf<StoredManager>();
    RegisterClassCallbacksOf<TestRigidbody2D>();
    RegisterClassCallbacksOf<TestCircleCollider2D>();
    RegisterClassCallbacksOf<TestAnimator>();
}

IMPLEMENT_OBJECT_TRANSFERS(StoredRecord)
IMPLEMENT_OBJECT_TRANSFERS(GatedComponent)
IMPLEMENT_OBJECT_TRANSFERS(StoredManager)
IMPLEMENT_OBJECT_TRANSFERS(TestRigidbody2D)
IMPLEMENT_OBJECT_TRANSFERS(TestCollider2D)
IMPLEMENT_OBJECT_TRANSFERS(TestCircleCollider2D)
IMPLEMENT_OBJECT_TRANSFERS(TestAnimator)
