// What one frame of a typical game script asks of the frame APIs: the
// touch count and each touch, Time.deltaTime, a few Random.Range draws, and
// the movement controller's tap: the main camera's ray through the first
// touch and one Physics.Raycast onto the floor, through the managed classes
// and their internal calls, against the same engine calls made directly.
#include <benchmark/benchmark.h>

#include <cfloat>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/Physics.h"
#include "Managed/Engine/Random.h"
#include "Managed/Engine/Time.h"
#include "PhysicsBenchmarkStartup.h"
#include "RatioReporter.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Player/RandomBindings.h"
#include "Runtime/Player/ScriptingRandomState.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Input/TouchTestSupport.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace
{
constexpr int64_t kFrames = 200000;
constexpr int kTimeManagerSlot = 7;
constexpr int kFloatDraws = 3;
constexpr uint16_t kMainCameraTag = 5;
// Every layer but "Ignore Raycast", as Physics.Raycast uses without a mask.
constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

struct Environment
{
    Environment()
    {
        RegisterClassCallbacksOf<Camera>();
        RegisterPhysicsClassCallbacks();
        InstallBindings();
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll"});
        physics = &CreatePhysicsManagerForBenchmark();
        // The entrance: the main camera at eye height, looking along the
        // floor the first touch's ray falls onto.
        GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, kScreenWidth, kScreenHeight});
        Moxel::GameObject& camera = CreateGameObject("Main Camera", "Transform", "Camera", nullptr);
        camera.SetTag(kMainCameraTag);
        camera.QueryTransform()->SetPosition(Vector3f(0, 1.6f, -8));
        Moxel::GameObject& floor = CreateGameObject("Floor", "Transform", "BoxCollider", nullptr);
        floor.QueryTransform()->SetPosition(Vector3f(0, -0.5f, 0));
        floor.QueryComponent<BoxCollider>()->SetSize(Vector3f(100, 1, 100));
        time = LabelNewObject<TimeManager>(kMemManagerId, kMemManagerId, kCreateAndRegister);
        SetManagerPtrInContext(kTimeManagerSlot, time);
        time->Update(60.0f);
        // Two fingers down, as when the player drags while tapping a widget;
        // the first low on the screen, over the floor.
        GetTouchBuffer().Start();
        Send(GetTouchBuffer(), {MakeTouch(1, kHostTouchBegan, 160, 150, 160, 150, 1.0),
                                MakeTouch(2, kHostTouchBegan, 30, 40, 30, 40, 1.0)});
        GetTouchBuffer().CloseFrame();
    }

    TimeManager* time;
    LoadedMonoManager* manager;
    PhysicsManager* physics;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

// A frame whose ray misses measures a cheaper query than the one meant.
void ExpectEveryRayOnTheFloor(benchmark::State& state, int64_t floorHits)
{
    if (floorHits != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("the first touch's ray missed the floor");
}

// The frame of a movement script: follow the touches, move by the frame's
// delta, roll for a customer's mood and money.
void BM_ScriptFrame(benchmark::State& state)
{
    Env();
    int64_t floorHits = 0;
    for (auto _ : state)
    {
        float moved = 0.0f;
        const int32_t count = MoxelEngine::Input::touchCount();
        for (int32_t i = 0; i < count; ++i)
            moved += MoxelEngine::Input::GetTouch(i).position().x;
        moved *= MoxelEngine::Time::deltaTime();
        for (int draw = 0; draw < kFloatDraws; ++draw)
            moved += MoxelEngine::Random::Range(0.0f, 1.0f);
        moved += static_cast<float>(MoxelEngine::Random::Range(0, 100));
        const MoxelEngine::Ray ray = MoxelEngine::Camera::main()->ScreenPointToRay(MoxelEngine::Input::GetTouch(0).position());
        MoxelEngine::RaycastHit hit{};
        if (MoxelEngine::Physics::Raycast(ray, hit, MoxelEngine::Physics::kInfinity))
        {
            moved += hit.distance();
            ++floorHits;
        }
        benchmark::DoNotOptimize(moved);
        benchmark::DoNotOptimize(hit.m_Collider.Get());
    }
    ExpectEveryRayOnTheFloor(state, floorHits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptFrame)->Iterations(kFrames);

void BM_DirectFrame(benchmark::State& state)
{
    Env();
    ScriptingRandomState& random = *GetScriptingRandomState();
    int64_t floorHits = 0;
    for (auto _ : state)
    {
        float moved = 0.0f;
        const int32_t count = GetTouchCount();
        for (int32_t i = 0; i < count; ++i)
        {
            Touch touch;
            GetTouch(i, touch);
            moved += touch.m_Position.x;
        }
        moved *= GetTimeManager().GetActiveTime().deltaTime;
        for (int draw = 0; draw < kFloatDraws; ++draw)
            moved += RandomRange(random, 0.0f, 1.0f);
        moved += static_cast<float>(RandomRangeInt(random, 0, 100));
        Touch first;
        GetTouch(0, first);
        const Ray ray = static_cast<Camera*>(FindMainCamera())
                            ->ScreenPointToRay(Vector3f(first.m_Position.x, first.m_Position.y, 0.0f));
        RaycastHit hit;
        if (Env().physics->Raycast(ray, hit, kDefaultRaycastLayers, FLT_MAX))
        {
            moved += hit.distance;
            ++floorHits;
        }
        benchmark::DoNotOptimize(moved);
        benchmark::DoNotOptimize(hit.collider);
    }
    ExpectEveryRayOnTheFloor(state, floorHits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectFrame)->Iterations(kFrames);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"script frame, internal calls over direct", "BM_ScriptFrame/iterations:200000",
                                   "BM_DirectFrame/iterations:200000"}});
}
