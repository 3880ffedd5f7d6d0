// The delivery fixture's set-up, frame and clean-up.
#include "DeliveryFixture.h"

#include "Runtime/AssetBundles/DownloadCoroutineWaits.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Support/ManagerSlots.h"

namespace
{
constexpr int kDelayedCallManagerSlot = 8;
constexpr char kRenderMarker[] = "render";
constexpr char kFrameMarker[] = "frame";

// A null manager is skipped, so a frame can run without one of the update lists.
void Tick(BaseBehaviourManager* manager)
{
    if (manager != nullptr)
        manager->Tick();
}
}  // namespace

// Static because the clock reader is installed as a plain function pointer and has no fixture to
// read from. The constructor resets it, so times do not carry over between tests.
DelayedCallClocks DeliveryTest::s_Clocks;

// Built on first use and shared by all tests in the process. Callers get the vector itself and may
// clear it in the middle of a test; the fixture's constructor clears it before each one.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

void Note(const std::string& entry) { Journal().push_back(entry); }

DelayedCallClocks DeliveryTest::ReadClocks(const Object&) { return s_Clocks; }

DeliveryTest::DeliveryTest()
{
    Journal().clear();
    s_Clocks = DelayedCallClocks();
    m_Calls = ProduceObject<DelayedCallManager>();
    // The clocks come from the test; the slot only has to hold a manager.
    SetManagerPtrInContext(kTimeManagerSlot, m_Calls);
    SetManagerPtrInContext(kDelayedCallManagerSlot, m_Calls);
    SetDelayedCallClockReader(&ReadClocks);
}

DeliveryTest::~DeliveryTest()
{
    // Objects go in reverse order of creation. They are remembered by instance ID and not by
    // pointer, so one that a test has already destroyed is not found and is skipped.
    for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
    {
        if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(Object::IDToPointer(*it)))
            DestroyObjectWithChecks(gameObject, false);
    }
    // Pending calls are dropped and both slots emptied before the manager is destroyed, so neither
    // slot is left pointing at a dead object.
    m_Calls->ClearAll();
    SetManagerPtrInContext(kDelayedCallManagerSlot, nullptr);
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DestroySingleObject(m_Calls);
    SetDelayedCallClockReader(nullptr);
    // Scripts go last, after the game objects whose components were created from them.
    for (int32_t scriptID : m_Scripts)
    {
        if (Object* script = Object::IDToPointer(scriptID))
            DestroySingleObject(script);
    }
}

Moxel::GameObject& DeliveryTest::MakeGameObject(const char* name)
{
    Moxel::GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

MonoBehaviour& DeliveryTest::AddScript(Moxel::GameObject& gameObject, ostrac::Class* klass)
{
    MonoScript* script = CreateMonoScriptForClass(klass);
    m_Scripts.push_back(script->GetInstanceID());
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, nullptr));
    EXPECT_NE(nullptr, behaviour);
    return *behaviour;
}

// Each phase reads activeTime, so it is switched along the way. A first frame of 0.02 sets
// frameCount to 1 and frameTime to 0.02, runs the fixed step on fixedStepTime, and returns to
// frameTime for Update and all that follows.
void DeliveryTest::RunFrame(double seconds)
{
    Note(kFrameMarker);
    ++s_Clocks.frameCount;
    s_Clocks.frameTime += seconds;
    s_Clocks.activeTime = s_Clocks.frameTime;
    m_Calls->Update(kRunAtFrameStart);

    s_Clocks.fixedStepTime += seconds;
    s_Clocks.activeTime = s_Clocks.fixedStepTime;
    Tick(GetFixedBehaviourManager());
    m_Calls->Update(kRunInFixedStep);
    s_Clocks.activeTime = s_Clocks.frameTime;

    Tick(GetBehaviourManager());
    m_Calls->Update(kRunInFrame);
    // Sits between Update and LateUpdate, so a coroutine resumed by a finished download runs
    // before the late scripts of the same frame.
    UpdateDownloadCoroutineWaits();
    Tick(GetLateBehaviourManager());
    m_Calls->Update(kRunInFrame);
    Note(kRenderMarker);
    m_Calls->Update(kRunAtEndOfFrame);
}

// Both the full text and the instance ID must match in one entry; the right message logged for
// another object does not count.
bool DeliveryTest::Reported(const std::string& message, int instanceID) const
{
    for (const LogCapture::Entry& entry : m_Log.Entries())
    {
        if (entry.message == message && entry.instanceID == instanceID)
            return true;
    }
    return false;
}
