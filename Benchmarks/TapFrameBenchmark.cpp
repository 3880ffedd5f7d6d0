// One tap's two frames through the toolkit's event camera: the touch
// buffer's touch read through Input, one ray cast through the event
// camera's viewport that hits 20 stacked trigger widgets, the sort of the
// hits, and the press, release and click messages to the nearest one, whose
// event listener hears them. Peer: the same ray cast with
// Physics.RaycastAll in each frame, the same sort and the same three
// messages sent by hand. Floor row: the event camera's frame with no touch.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Physics.h"
#include "Managed/Engine/SendMessageOptions.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Input/EventArgument.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Input/UIEventListener.h"
#include "PhysicsBenchmarkStartup.h"
#include "Platform/Host/HostTouch.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "RatioReporter.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Textures/ScreenManager.h"
#include "ScriptFrame.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Support/HostFinger.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::RaycastHit;
using MoxelEngine::Vector3;
using ostrac::Ref;

constexpr int kStacked = 20;
constexpr int kUILayer = 10;
constexpr uint32_t kUIMask = 1u << kUILayer;
constexpr float kScreenWidth = 1136.0f;
constexpr float kScreenHeight = 640.0f;
constexpr float kTapX = 568.0f;
constexpr float kTapY = 320.0f;
constexpr float kCameraDistance = 50.0f;
constexpr int kTimeManagerSlot = 7;
constexpr int kDelayedCallManagerSlot = 8;
constexpr double kFrameSeconds = 1.0 / 30.0;
// The press, the release and the click of the button, which stays selected.
constexpr int kMessagesPerTap = 3;

const bool s_BindingsInstalled = (SetBindingsRegistration(&RegisterAllBindings), true);

double g_Now = 0.0;
double ManualClock() { return g_Now; }

int g_Heard = 0;
void Heard(GameObject*) { ++g_Heard; }
void HeardState(GameObject*, bool) { ++g_Heard; }

// The engine with a physics scene, the input manager and touch buffer, an
// event camera over a 1136 by 640 screen and 20 trigger boxes stacked under
// the tap's point, made once.
struct Environment
{
    Environment()
    {
        RegisterPhysicsClassCallbacks();
        RegisterClassCallbacksOf<Camera>(&Camera::InitializeClass);
        RegisterClassCallbacksOf<DelayedCallManager>();
        StartScriptingForBenchmark();
        CreateNullGfxDevice();
        InitializeShaderGlobals();
        CreateScreenManager();
        GetScreenManager().UpdateBackBufferSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
        GetRenderManager().SetWindowRect(RenderWindowRect{0.0f, 0.0f, kScreenWidth, kScreenHeight});
        TimeManager::SetPlatformClock(&ManualClock);
        time = LabelNewObject<TimeManager>(kMemManagerId, kMemManagerId, kCreateAndRegister);
        SetManagerPtrInContext(kTimeManagerSlot, time);
        calls = ProduceObject<DelayedCallManager>();
        SetManagerPtrInContext(kDelayedCallManagerSlot, calls);
        CreatePhysicsManagerForBenchmark().SetRaycastsHitTriggers(true);
        input = LabelNewObject<InputManager>(kMemManagerId, kMemManagerId, kCreateAndRegister);
        SetManagerPtrInContext(kInputManagerSlot, input);
        GetTouchBuffer().Start();
        manager = new LoadedMonoManager({"MoxelEngine.dll", "Game.dll"});
        for (ostrac::Class* klass : {ostrac::ClassOf<toolkit::UICamera>(), ostrac::ClassOf<toolkit::UIEventListener>()})
            CreateMonoScriptForClass(klass);

        const Ref<GameObject> eye = GameObject::Create(ostrac::String::Create("UI Camera"));
        eye->transform()->set_position(Vector3(0.0f, 0.0f, -kCameraDistance));
        camera = eye->AddComponent<MoxelEngine::Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(kScreenHeight / 2.0f);
        auto* native = static_cast<::Camera*>(static_cast<::Object*>(camera->GetCachedPtr()));
        native->SetCullingMask(kUIMask);
        native->SetNear(0.3f);
        native->SetFar(100.0f);
        eventCamera = eye->AddComponent<toolkit::UICamera>();

        // The nearest box is the button; the others lie behind it, as a
        // screen's panels and backgrounds do.
        for (int i = 0; i < kStacked; ++i)
        {
            const Ref<GameObject> box = GameObject::Create(ostrac::String::Create("Widget"));
            box->set_layer(kUILayer);
            box->transform()->set_position(Vector3(0.0f, 0.0f, static_cast<float>(i)));
            const Ref<MoxelEngine::BoxCollider> collider = box->AddComponent<MoxelEngine::BoxCollider>();
            collider->set_isTrigger(true);
            collider->set_size(Vector3(200.0f, 80.0f, 0.0f));
            if (i == 0)
                button = box;
        }
        const Ref<toolkit::UIEventListener> listener = toolkit::UIEventListener::Get(button.Get());
        listener->onPress = toolkit::UIEventListener::BoolDelegate::Create(&HeardState);
        listener->onClick = toolkit::UIEventListener::VoidDelegate::Create(&Heard);
        Frame();
        Frame();
        // A first tap selects the button, so every tap measured sends the same messages.
        Finger(kHostTouchBegan);
        Frame();
        Finger(kHostTouchEnded);
        Frame();
    }

    void Finger(int32_t phase) { HandFingerToTouchBuffer(1, phase, kTapX, kTapY, kScreenWidth, kScreenHeight, {1}); }

    // The frame's touches published, the clock a frame on, Start and Update.
    void Frame()
    {
        GetTouchBuffer().CloseFrame();
        g_Now += kFrameSeconds;
        RunScriptFrame(*time, *calls);
    }

    LoadedMonoManager* manager = nullptr;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    InputManager* input = nullptr;
    Ref<MoxelEngine::Camera> camera;
    Ref<toolkit::UICamera> eventCamera;
    Ref<GameObject> button;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_TapThroughTheEventCamera(benchmark::State& state)
{
    Environment& env = Env();
    g_Heard = 0;
    for (auto _ : state)
    {
        env.Finger(kHostTouchBegan);
        env.Frame();
        env.Finger(kHostTouchEnded);
        env.Frame();
    }
    if (g_Heard != state.iterations() * kMessagesPerTap)
        state.SkipWithError("a tap did not reach the button's listener");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TapThroughTheEventCamera)->Unit(benchmark::kMicrosecond);

void BM_FlatRaycastSortAndMessages(benchmark::State& state)
{
    Environment& env = Env();
    const Ref<ostrac::String> press = ostrac::String::Create("OnPress");
    const Ref<ostrac::String> click = ostrac::String::Create("OnClick");
    const Ref<ostrac::Object> pressed = toolkit::EventArgument(true);
    const Ref<ostrac::Object> released = toolkit::EventArgument(false);
    const auto options = MoxelEngine::SendMessageOptions::DontRequireReceiver;
    const float distance = env.camera->farClipPlane() - env.camera->nearClipPlane();
    g_Heard = 0;
    for (auto _ : state)
    {
        // The ray once in each of the tap's two frames, as the event camera casts it.
        for (int frame = 0; frame < 2; ++frame)
        {
            const MoxelEngine::Ray ray = env.camera->ScreenPointToRay(Vector3(kTapX, kTapY, 0.0f));
            ostrac::Array<RaycastHit> hits =
                MoxelEngine::Physics::RaycastAll(ray, distance, static_cast<int32_t>(kUIMask));
            RaycastHit* first = &hits[0];
            std::stable_sort(first, first + hits.Length(),
                             [](const RaycastHit& a, const RaycastHit& b) { return a.m_Distance < b.m_Distance; });
            const Ref<GameObject> target = hits[0].m_Collider->gameObject();
            if (frame == 0)
            {
                target->SendMessage(press, pressed.Get(), options);
                continue;
            }
            target->SendMessage(press, released.Get(), options);
            target->SendMessage(click, nullptr, options);
        }
    }
    if (g_Heard != state.iterations() * kMessagesPerTap)
        state.SkipWithError("the messages did not reach the button's listener");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlatRaycastSortAndMessages)->Unit(benchmark::kMicrosecond);

void BM_FloorEventCameraFrameWithoutTouches(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
        env.Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloorEventCameraFrameWithoutTouches)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"tap frames / flat ray cast, sort and messages", "BM_TapThroughTheEventCamera",
                                   "BM_FlatRaycastSortAndMessages"},
                                  {"floor frame / flat ray cast, sort and messages",
                                   "BM_FloorEventCameraFrameWithoutTouches", "BM_FlatRaycastSortAndMessages"}});
}
