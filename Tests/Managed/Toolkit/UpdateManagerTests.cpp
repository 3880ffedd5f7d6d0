// The update scheduler: priority order within a list, one entry per
// delegate and list, entries of disabled or destroyed behaviours, the
// real-time step at most once a millisecond, delayed destruction with the
// manager leaving when done, and the two mended faults: registrations made
// during a walk wait for its end, and a request in the frame in which the
// manager removed itself gets a new manager.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Managed/Engine/Time.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UpdateManager.h"
#include "ToolkitFixture.h"

using MoxelEngine::GameObject;
using ostrac::Ref;
using toolkit::Alive;
using ToolkitUpdateManager = toolkit::UpdateManager;

class Ticker;

namespace
{
std::vector<std::string> g_Ran;
}  // namespace

// Notes its name each time the scheduler calls it; it may register another
// ticker in the update list on its first call.
class Ticker : public MoxelEngine::MonoBehaviour
{
public:
    void Tick(float)
    {
        g_Ran.push_back(ostrac::Utf8(name()));
        if (Alive(registersOnce))
        {
            ToolkitUpdateManager::AddUpdate(registersOnce.Get(), registeredOrder, registersOnce->Delegate());
            registersOnce = nullptr;
        }
    }
    Ref<ToolkitUpdateManager::OnUpdate> Delegate()
    {
        return ToolkitUpdateManager::OnUpdate::Create(this, &Ticker::Tick);
    }

    Ref<Ticker> registersOnce;
    int32_t registeredOrder = 0;
};

// In its late update, once the watched object has been detached for
// destruction (the scheduler's step just removed its last work), asks for a
// delayed destruction and a registration in the same frame.
class LateRequester : public MoxelEngine::MonoBehaviour
{
public:
    void LateUpdate()
    {
        if (!Alive(watched) || Alive(watched->transform()->parent()) || !Alive(victim))
            return;
        ToolkitUpdateManager::AddDestroy(victim.Get(), 0.05f);
        ToolkitUpdateManager::AddUpdate(ticker.Get(), 0, ticker->Delegate());
        watched = nullptr;
    }

    Ref<GameObject> watched;
    Ref<GameObject> victim;
    Ref<Ticker> ticker;
};

OSTRAC_GAME_CLASS(Ticker, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(Tick); }
OSTRAC_GAME_CLASS(LateRequester, MoxelEngine::MonoBehaviour) {}

namespace
{
class UpdateManagerTest : public ToolkitTest
{
protected:
    UpdateManagerTest()
    {
        ScriptFor(ostrac::ClassOf<Ticker>());
        ScriptFor(ostrac::ClassOf<LateRequester>());
        g_Ran.clear();
    }

    Ref<Ticker> NewTicker(const char* name) { return Create(name)->AddComponent<Ticker>(); }
    // What ran in one frame.
    std::vector<std::string> RanInFrame(double realSeconds = kFrameSeconds)
    {
        g_Ran.clear();
        Frame(realSeconds);
        return g_Ran;
    }
    static bool ManagerExists()
    {
        return Alive(GameObject::Find(ostrac::String::Create(ToolkitUpdateManager::kObjectName)));
    }
};

using Names = std::vector<std::string>;

TEST_F(UpdateManagerTest, ADelayOfNothingDestroysAtOnceWithoutAManager)
{
    for (float delay : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        const Ref<GameObject> doomed = Create("Doomed");
        ToolkitUpdateManager::AddDestroy(doomed.Get(), delay);
        EXPECT_FALSE(ManagerExists()) << delay;
        Frame();
        EXPECT_FALSE(Alive(doomed)) << delay;
    }
}

TEST_F(UpdateManagerTest, ADelayedDestructionWaitsForRealTimeAndTheManagerGoesWithIt)
{
    Frame();
    const Ref<GameObject> doomed = Create("Doomed");
    const float asked = MoxelEngine::Time::realtimeSinceStartup();
    ToolkitUpdateManager::AddDestroy(doomed.Get(), 1.5f);
    EXPECT_TRUE(ManagerExists());
    MoxelEngine::Time::set_timeScale(0.0f);
    float destroyedAt = 0.0f;
    for (int frame = 0; frame < 60 && Alive(doomed); ++frame)
    {
        Frame();
        destroyedAt = MoxelEngine::Time::realtimeSinceStartup();
    }
    MoxelEngine::Time::set_timeScale(1.0f);
    EXPECT_FALSE(Alive(doomed));
    // The first step later than 1.5 s after the call.
    EXPECT_GT(destroyedAt - asked, 1.5f);
    EXPECT_LE(destroyedAt - asked, 1.5f + static_cast<float>(kFrameSeconds) + 1e-4f);
    EXPECT_FALSE(ManagerExists());
}

TEST_F(UpdateManagerTest, ADelegateHasOneEntryPerList)
{
    const Ref<Ticker> ticker = NewTicker("Twice");
    ToolkitUpdateManager::AddUpdate(ticker.Get(), 0, ticker->Delegate());
    ToolkitUpdateManager::AddUpdate(ticker.Get(), 3, ticker->Delegate());
    ToolkitUpdateManager::AddLateUpdate(ticker.Get(), 0, ticker->Delegate());
    EXPECT_EQ((Names{"Twice", "Twice"}), RanInFrame());
}

TEST_F(UpdateManagerTest, TheHighestOrderRunsFirst)
{
    for (const auto& [name, order] : {std::pair{"five", 5}, {"one", 1}, {"three", 3}})
    {
        const Ref<Ticker> ticker = NewTicker(name);
        ToolkitUpdateManager::AddUpdate(ticker.Get(), order, ticker->Delegate());
    }
    EXPECT_EQ((Names{"five", "three", "one"}), RanInFrame());
}

TEST_F(UpdateManagerTest, DisabledBehavioursAreSkippedAndDestroyedOnesDropped)
{
    const Ref<Ticker> keeper = NewTicker("keeper");
    const Ref<Ticker> sleeper = NewTicker("sleeper");
    const Ref<Ticker> hidden = NewTicker("hidden");
    const Ref<Ticker> doomed = NewTicker("doomed");
    for (const Ref<Ticker>& t : {keeper, sleeper, hidden, doomed})
        ToolkitUpdateManager::AddUpdate(t.Get(), 0, t->Delegate());
    sleeper->set_enabled(false);
    hidden->gameObject()->SetActive(false);
    MoxelEngine::Object::Destroy(doomed->gameObject());
    Frame();
    EXPECT_EQ((Names{"keeper"}), RanInFrame());
    sleeper->set_enabled(true);
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ((Names{"hidden", "sleeper", "keeper"}), RanInFrame());
}

TEST_F(UpdateManagerTest, TheRealTimeStepRunsAtMostOnceAMillisecond)
{
    const Ref<Ticker> ticker = NewTicker("coro");
    ToolkitUpdateManager::AddCoroutine(ticker.Get(), 0, ticker->Delegate());
    Frame();
    Frame();
    EXPECT_EQ((Names{"coro"}), RanInFrame());
    EXPECT_EQ((Names{}), RanInFrame(0.0005));
    EXPECT_EQ((Names{"coro"}), RanInFrame());
}

TEST_F(UpdateManagerTest, ARegistrationDuringAWalkJoinsAfterIt)
{
    const Ref<Ticker> low = NewTicker("low");
    const Ref<Ticker> mid = NewTicker("mid");
    const Ref<Ticker> high = NewTicker("high");
    const Ref<Ticker> late = NewTicker("late");
    // Sorted in at once, it would push the walked entries up beneath the
    // walk: "mid" would be missed and "late" run in this frame.
    high->registersOnce = late;
    high->registeredOrder = -1;
    ToolkitUpdateManager::AddUpdate(low.Get(), 1, low->Delegate());
    ToolkitUpdateManager::AddUpdate(mid.Get(), 2, mid->Delegate());
    ToolkitUpdateManager::AddUpdate(high.Get(), 3, high->Delegate());
    EXPECT_EQ((Names{"high", "mid", "low"}), RanInFrame());
    EXPECT_EQ((Names{"high", "mid", "low", "late"}), RanInFrame());
}

TEST_F(UpdateManagerTest, ARequestInTheFrameTheManagerLeftGetsANewManager)
{
    Frame();
    const Ref<GameObject> parent = Create("Parent");
    const Ref<GameObject> first = Child(parent, "First");
    const Ref<GameObject> second = Create("Second");
    const Ref<LateRequester> requester = Create("Requester")->AddComponent<LateRequester>();
    requester->watched = first;
    requester->victim = second;
    requester->ticker = NewTicker("after");
    ToolkitUpdateManager::AddDestroy(first.Get(), 0.05f);
    bool ranAfter = false;
    for (int frame = 0; frame < 10; ++frame)
        ranAfter = !RanInFrame().empty() || ranAfter;
    EXPECT_FALSE(Alive(first));
    EXPECT_FALSE(requester->watched) << "the first manager never removed itself";
    EXPECT_FALSE(Alive(second));
    EXPECT_TRUE(ranAfter);
}
}  // namespace
