// How a game script reads on the engine's scripting API: a behaviour that
// finds an object by name, adds a component to it, moves its own transform
// every frame and waits in a coroutine; run by the player loop of a started
// engine, which reaches it only through the registered internal calls.
#include <gtest/gtest.h>

#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/StartupTestSupport.h"

using namespace ostrac::literals;

// ---- The game's scripts (Beacon.h, Courier.h and their .cpp files) ----

class Beacon : public MoxelEngine::MonoBehaviour
{
};

class Courier : public MoxelEngine::MonoBehaviour
{
public:
    float stepPerFrame = 0.5f;
    int32_t framesMoved = 0;
    bool rested = false;

    void Start()
    {
        ostrac::Ref<MoxelEngine::GameObject> depot = MoxelEngine::GameObject::Find("Depot"_str);
        if (depot)
            beacon = depot->AddComponent<Beacon>();
        StartCoroutine(Rest());
    }

    void Update()
    {
        transform()->Translate(0.0f, 0.0f, stepPerFrame);
        ++framesMoved;
    }

    ostrac::Enumerator Rest()
    {
        co_yield MoxelEngine::WaitForSeconds::Create(restSeconds);
        rested = true;
    }

    ostrac::Ref<Beacon> beacon;
    float restSeconds = 0.1f;
};

OSTRAC_GAME_CLASS(Beacon, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(Courier, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(stepPerFrame, beacon);
    OSTRAC_METHOD(Rest);
}

// ---- The engine running it ----

namespace
{
constexpr int kCourierFrames = 8;

using ExampleGameScript = StartupTest;

TEST_F(ExampleGameScript, RunsInsideThePlayerLoop)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        for (ostrac::Class* klass : {ostrac::ClassOf<Beacon>(), ostrac::ClassOf<Courier>()})
            CreateMonoScriptForClass(klass);
        Moxel::GameObject& depot = CreateGameObject("Depot", "Transform", nullptr);
        Moxel::GameObject& courierObject = CreateGameObject("Courier", "Transform", nullptr);
        auto* behaviour = static_cast<MonoBehaviour*>(
            AddComponent(courierObject, MonoBehaviour::kClassID, ostrac::ClassOf<Courier>(), nullptr));
        ASSERT_NE(nullptr, behaviour);
        Courier& courier = *static_cast<Courier*>(behaviour->GetInstance());

        std::vector<bool> restedAfterFrame;
        for (int frame = 0; frame < kCourierFrames; ++frame)
        {
            AdvanceManualClock(kFixedStepSeconds);
            PlayerLoop();
            restedAfterFrame.push_back(courier.rested);
        }

        EXPECT_EQ(kCourierFrames, courier.framesMoved);
        EXPECT_FLOAT_EQ(kCourierFrames * courier.stepPerFrame, courierObject.QueryTransform()->GetPosition().z);
        ASSERT_NE(nullptr, courier.beacon.Get());
        EXPECT_EQ(depot.GetInstanceID(), courier.beacon->gameObject()->GetInstanceID());
        EXPECT_FALSE(restedAfterFrame.front());
        EXPECT_TRUE(restedAfterFrame.back());
        StopEngine();
    });
}
}  // namespace
