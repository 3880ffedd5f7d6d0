// A tap's whole path through the UI library's frame: one finger pressed in
// one frame and lifted in the next, each frame handed to the touch buffer
// and run through TouchInputModule.Process with a physics raycaster over
// 1,000 colliders; under the finger a 20-deep hierarchy whose top object
// alone handles pointer-down. Its peer makes the events of the same tap
// through ExecuteEvents directly (enter and exit on the 20 objects, the
// pointer-down climb, the click and drag searches, up on the pressed
// object) after Physics.RaycastAll and a std::sort of its hits in each
// frame; the floor row is those dispatch calls alone. After the table each
// row's time is printed as a ratio of its peer's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/Physics.h"
#include "Managed/Engine/Transform.h"
#include "Managed/EngineUI/EventSystems/EventSystem.h"
#include "Managed/EngineUI/EventSystems/ExecuteEvents.h"
#include "Managed/EngineUI/EventSystems/PhysicsRaycaster.h"
#include "Managed/EngineUI/EventSystems/TouchInputModule.h"
#include "PhysicsBenchmarkStartup.h"
#include "Platform/Host/HostTouch.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "RatioReporter.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/HostFinger.h"
#include "UIBenchmarkStartup.h"

namespace benchuitap
{
using namespace MoxelEngine::EventSystems;

// The top of the hierarchy: it alone takes the press.
class PressHandler : public MoxelEngine::MonoBehaviour, public IPointerDownHandler
{
public:
    void OnPointerDown(PointerEventData*) override { ++presses; }
    int64_t presses = 0;
};
}  // namespace benchuitap

OSTRAC_GAME_CLASS(benchuitap::PressHandler, MoxelEngine::MonoBehaviour)
{
    klass.Implements<MoxelEngine::EventSystems::IPointerDownHandler>();
}

namespace
{
using namespace benchuitap;
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;

constexpr int kScreenWidth = 1136;
constexpr int kScreenHeight = 640;
constexpr int kColliders = 1000;
constexpr int kDepth = 20;
constexpr int kTimeManagerSlot = 7;
constexpr float kCameraDistance = 10.0f;
// The finger's point, pixels from the bottom left: over the hierarchy's leaf.
constexpr float kTapX = 300.0f;
constexpr float kTapY = 300.0f;
constexpr uint64_t kFinger = 1;

Ref<ostrac::String> Name(const char* text) { return ostrac::String::Create(text); }

struct Environment
{
    Environment()
    {
        manager = StartUIForBenchmark(kScreenWidth, kScreenHeight);
        time = LabelNewObject<TimeManager>(kMemManagerId, kMemManagerId, kCreateAndRegister);
        SetManagerPtrInContext(kTimeManagerSlot, time);
        PhysicsManager& physics = CreatePhysicsManagerForBenchmark();
        physics.SetRaycastsHitTriggers(true);
        SetManagerPtrInContext(kInputManagerSlot, &input);
        GetTouchBuffer().Start();
        GetRenderManager().SetWindowRect(RenderWindowRect{0.0f, 0.0f, kScreenWidth, kScreenHeight});

        // One world unit a pixel, the screen's centre at the origin.
        Ref<GameObject> cameraObject = GameObject::Create(Name("Camera"));
        cameraObject->transform()->set_position(Vector3(0.0f, 0.0f, -kCameraDistance));
        Ref<MoxelEngine::Camera> camera = cameraObject->AddComponent<MoxelEngine::Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(kScreenHeight / 2.0f);
        static_cast<::Camera*>(camera->GetCachedPtr())->SetFar(100.0f);
        raycaster = cameraObject->AddComponent<PhysicsRaycaster>();

        // A grid of boxes over the screen, the leaf's box among them.
        for (int i = 0; i < kColliders - 1; ++i)
            AddBox(GameObject::Create(Name("Box")).Get(), 20.0f + static_cast<float>(i % 40) * 28.0f,
                   20.0f + static_cast<float>(i / 40) * 24.0f, 1.0f);
        Ref<GameObject> parent;
        for (int level = 0; level < kDepth; ++level)
        {
            Ref<GameObject> go = GameObject::Create(Name("Level"));
            if (parent.Get() != nullptr)
                go->transform()->SetParent(parent->transform().Get());
            else
                top = go;
            chain.push_back(go);
            parent = go;
        }
        handler = top->AddComponent<PressHandler>();
        leaf = parent;
        AddBox(leaf.Get(), kTapX, kTapY, 0.0f);

        Ref<GameObject> systemObject = GameObject::Create(Name("EventSystem"));
        system = systemObject->AddComponent<EventSystem>();
        module = systemObject->AddComponent<TouchInputModule>();
        system->Update();  // chooses the touch module
        pointer = ostrac::New<PointerEventData>(system.Get());
        pointer->position = MoxelEngine::Vector2(kTapX, kTapY);
        ray = camera->ScreenPointToRay(Vector3(kTapX, kTapY, 0.0f));
        distance = camera->farClipPlane() - camera->nearClipPlane();
    }

    static void AddBox(GameObject* go, float x, float y, float depth)
    {
        go->transform()->set_position(Vector3(x - kScreenWidth / 2.0f, y - kScreenHeight / 2.0f, depth));
        Ref<MoxelEngine::BoxCollider> box = go->AddComponent<MoxelEngine::BoxCollider>();
        box->set_isTrigger(true);
        box->set_size(Vector3(20.0f, 20.0f, 1.0f));
    }

    // One frame of the finger in that phase, as the shell hands it over.
    void Finger(int32_t phase)
    {
        std::vector<uint64_t> down{kFinger};
        HandFingerToTouchBuffer(kFinger, phase, kTapX, kTapY, kScreenWidth, kScreenHeight, down);
        GetTouchBuffer().CloseFrame();
    }

    // The tap's events without the module: what the press and the release
    // frames deliver.
    void DispatchTap()
    {
        for (const Ref<GameObject>& go : chain)
            ExecuteEvents::Execute(go.Get(), pointer.Get(), ExecuteEvents::pointerEnterHandler());
        ExecuteEvents::ExecuteHierarchy(leaf.Get(), pointer.Get(), ExecuteEvents::pointerDownHandler());
        benchmark::DoNotOptimize(ExecuteEvents::GetEventHandler<IPointerClickHandler>(leaf.Get()));
        benchmark::DoNotOptimize(ExecuteEvents::GetEventHandler<IDragHandler>(leaf.Get()));
        ExecuteEvents::Execute(top.Get(), pointer.Get(), ExecuteEvents::pointerUpHandler());
        benchmark::DoNotOptimize(ExecuteEvents::GetEventHandler<IPointerClickHandler>(leaf.Get()));
        for (const Ref<GameObject>& go : chain)
            ExecuteEvents::Execute(go.Get(), pointer.Get(), ExecuteEvents::pointerExitHandler());
    }

    void CastAndSort()
    {
        ostrac::Array<MoxelEngine::RaycastHit> found =
            MoxelEngine::Physics::RaycastAll(ray, distance, raycaster->finalEventMask());
        hits.clear();
        for (int32_t i = 0; i < found.Length(); ++i)
            hits.push_back(found[i]);
        std::sort(hits.begin(), hits.end(), [](const MoxelEngine::RaycastHit& a, const MoxelEngine::RaycastHit& b) {
            return a.distance() < b.distance();
        });
        benchmark::DoNotOptimize(hits.data());
    }

    TimeManager* time;
    LoadedMonoManager* manager;
    InputManager input{kMemManagerId, kCreateAndRegister};
    Ref<PhysicsRaycaster> raycaster;
    Ref<GameObject> top;
    Ref<GameObject> leaf;
    std::vector<Ref<GameObject>> chain;
    Ref<PressHandler> handler;
    Ref<EventSystem> system;
    Ref<TouchInputModule> module;
    Ref<PointerEventData> pointer;
    MoxelEngine::Ray ray;
    float distance = 0.0f;
    std::vector<MoxelEngine::RaycastHit> hits;
};

Environment& Env()
{
    static Environment* environment = new Environment();
    return *environment;
}

void BM_TapThroughTouchModule(benchmark::State& state)
{
    Environment& env = Env();
    const int64_t pressesBefore = env.handler->presses;
    for (auto _ : state)
    {
        env.Finger(kHostTouchBegan);
        env.module->Process();
        env.Finger(kHostTouchEnded);
        env.module->Process();
    }
    if (env.handler->presses - pressesBefore != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a tap did not reach the pointer-down handler");
}

void BM_TapDispatchedDirectly(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        env.CastAndSort();
        env.CastAndSort();
        env.DispatchTap();
    }
}

void BM_TapDispatchAlone(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
        env.DispatchTap();
}

BENCHMARK(BM_TapThroughTouchModule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapDispatchedDirectly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapDispatchAlone)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"tap through TouchInputModule / dispatch, RaycastAll and sort", "BM_TapThroughTouchModule",
          "BM_TapDispatchedDirectly"},
         {"direct tap / its dispatch calls (floor)", "BM_TapDispatchedDirectly", "BM_TapDispatchAlone"}});
}
