// The lifecycle fixture's set-up, frames and notes.
#include "LifecycleFixture.h"

#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"

namespace
{
// Gives each lifecycle test a delayed-call manager, clocks it controls and a hand-driven frame.
// The constructor resets the shared notes, hook and clocks, then puts the manager in its context
// slot; the destructor undoes this before it destroys the manager. RunFrame advances the clocks
// first and then ticks the behaviour managers between delayed-call passes, so whatever runs in a
// frame reads that frame's time.
constexpr int kDelayedCallManagerSlot = 8;
DelayedCallClocks g_Clocks;

DelayedCallClocks ReadFrameClocks(const Object&) { return g_Clocks; }

void RunDelayed(DelayedCallManager* manager, uint32_t modes)
{
    if (manager != nullptr)
        manager->Update(modes);
}

void Tick(BaseBehaviourManager* manager)
{
    if (manager != nullptr)
        manager->Tick();
}
}  // namespace

LifecycleTest::LifecycleTest()
{
    // Notes and hook are static and outlast a test, so leftovers of the previous one go first.
    lifecycle::Notes().clear();
    lifecycle::Hook() = nullptr;
    g_Clocks = DelayedCallClocks();
    m_DelayedCalls = static_cast<DelayedCallManager*>(CreateManagerFromCode(DelayedCallManager::kClassID));
    SetManagerPtrInContext(kDelayedCallManagerSlot, m_DelayedCalls);
    // The clocks are read through the time manager's slot; any object serves.
    SetManagerPtrInContext(7, m_DelayedCalls);
    SetDelayedCallClockReader(&ReadFrameClocks);
}

LifecycleTest::~LifecycleTest()
{
    // A hook may refer to locals of a finished test, so it goes before teardown can cause more
    // notes.
    lifecycle::Hook() = nullptr;
    SetDelayedCallClockReader(nullptr);
    // Both slots are emptied before the object they point to is destroyed.
    SetManagerPtrInContext(7, nullptr);
    SetManagerPtrInContext(kDelayedCallManagerSlot, nullptr);
    DestroySingleObject(m_DelayedCalls);
}

MonoBehaviour& LifecycleTest::AddScript(Moxel::GameObject& gameObject, ostrac::Class* klass, int32_t executionOrder)
{
    // The order is stored on the class's script, so it is set before the component is created from
    // it, and all behaviours of one class share it.
    ScriptFor(klass).SetExecutionOrder(executionOrder);
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, nullptr));
    EXPECT_NE(nullptr, behaviour);
    return *behaviour;
}

Moxel::GameObject& LifecycleTest::MakeInactiveGameObject(const char* name)
{
    Moxel::GameObject& gameObject = MakeGameObject(name);
    gameObject.SetActive(false);
    return gameObject;
}

void LifecycleTest::RunFrame()
{
    ++m_Frame;
    g_Clocks.frameCount = m_Frame;
    // All three clocks move together by 0.02 a frame: frame 3 reads 0.06.
    g_Clocks.frameTime = g_Clocks.fixedStepTime = g_Clocks.activeTime = m_Frame * 0.02;
    RunDelayed(m_DelayedCalls, kRunAtFrameStart);
    Tick(GetFixedBehaviourManager());
    RunDelayed(m_DelayedCalls, kRunInFixedStep);
    Tick(GetBehaviourManager());
    RunDelayed(m_DelayedCalls, kRunInFrame);
    Tick(GetLateBehaviourManager());
    // The same mode runs a second time, so calls that became due in LateUpdate need not wait a
    // frame.
    RunDelayed(m_DelayedCalls, kRunInFrame);
}

std::vector<std::string> LifecycleTest::NotesOf(const Object& behaviour) { return NotesOf(behaviour.GetInstanceID()); }

std::vector<std::string> LifecycleTest::NotesOf(int32_t instanceID)
{
    std::vector<std::string> notes;
    for (const lifecycle::Note& note : lifecycle::Notes())
        if (note.instanceID == instanceID)
            notes.push_back(note.message);
    return notes;
}
