// A scroll view of 500 content rows in inertia, at 60 frames a second:
// - BM_ScrollViewLateUpdate: ScrollRect.LateUpdate with its bounds taken
//   from the content's corners (several times a frame, as the view does),
//   the decay and the move, and its report of the normalized position.
// - BM_PlainBoundsAndDamp, its peer: a plain function taking the same
//   bounds from four transformed corners once, one SmoothDamp and the move.
// Both rows put the content back and give it 1000 units a second first.
// After the table each row's time is printed as a ratio of its peer's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

#include "Benchmarks/RatioReporter.h"
#include "Benchmarks/UIBenchmarkStartup.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/Time.h"
#include "Managed/EngineUI/ScrollRect.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/UI/Canvas.h"

namespace
{
using MoxelEngine::RectTransform;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using MoxelEngine::UI::ScrollRect;

constexpr int kRows = 500;
constexpr float kRowHeight = 30.0f;
constexpr int kTimeManagerSlot = 7;
const Vector2 kStart(0.0f, 2000.0f);
const Vector2 kReleaseSpeed(0.0f, 1000.0f);

// Each reading a sixtieth of a second later: two updates leave a frame's delta.
double s_Clock = 0.0;
double SixtiethsClock() { return s_Clock += 1.0 / 60.0; }

ostrac::Ref<RectTransform> NewRect(const char* name, RectTransform* parent, Vector2 size)
{
    Moxel::GameObject& native = CreateGameObject(name, "RectTransform", nullptr);
    ostrac::Ref<MoxelEngine::GameObject> go = ostrac::CastTo<MoxelEngine::GameObject>(GetScriptingWrapper(&native));
    if (parent != nullptr)
        go->transform()->SetParent(parent, false);
    ostrac::Ref<RectTransform> rect = ostrac::CastTo<RectTransform>(go->transform());
    rect->set_sizeDelta(size);
    return rect;
}

struct Scene
{
    Scene()
    {
        manager = StartUIForBenchmark(1136, 640);
        TimeManager::SetPlatformClock(&SixtiethsClock);
        time = LabelNewObject<TimeManager>(kMemManagerId, kMemManagerId, kCreateAndRegister);
        SetManagerPtrInContext(kTimeManagerSlot, time);
        time->Update(60.0f);
        time->Update(60.0f);

        Moxel::GameObject& canvasObject = CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
        ostrac::Ref<MoxelEngine::GameObject> canvas =
            ostrac::CastTo<MoxelEngine::GameObject>(GetScriptingWrapper(&canvasObject));
        view = NewRect("TitlesView", ostrac::CastTo<RectTransform>(canvas->transform()).Get(), {400, 500});
        content = NewRect("Content", view.Get(), {400, kRows * kRowHeight});
        content->set_anchorMin({0, 1});
        content->set_anchorMax({0, 1});
        content->set_pivot({0, 1});
        for (int i = 0; i < kRows; ++i)
        {
            ostrac::Ref<RectTransform> row = NewRect("Title", content.Get(), {400, kRowHeight});
            row->set_anchoredPosition({200.0f, -kRowHeight * (static_cast<float>(i) + 0.5f)});
        }
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->set_content(content);
        scroll->set_horizontal(false);
        MoxelEngine::Canvas::ForceUpdateCanvases();
        corners = ostrac::Array<Vector3>::Create(4);
    }

    void Release()
    {
        content->set_anchoredPosition(kStart);
        scroll->set_velocity(kReleaseSpeed);
    }

    LoadedMonoManager* manager;
    TimeManager* time;
    ostrac::Ref<RectTransform> view;
    ostrac::Ref<RectTransform> content;
    ostrac::Ref<ScrollRect> scroll;
    ostrac::Array<Vector3> corners;
    float speed = 0.0f;
};

Scene& GetScene()
{
    static Scene* scene = new Scene();
    return *scene;
}

void BM_ScrollViewLateUpdate(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        scene.Release();
        scene.scroll->LateUpdate();
    }
    // A frame without time would move nothing and measure nothing.
    if (scene.content->anchoredPosition().y <= kStart.y)
        state.SkipWithError("the content did not move");
}

void BM_PlainBoundsAndDamp(benchmark::State& state)
{
    Scene& scene = GetScene();
    const float dt = MoxelEngine::Time::unscaledDeltaTime();
    for (auto _ : state)
    {
        scene.Release();
        scene.content->GetWorldCorners(scene.corners);
        const MoxelEngine::Matrix4x4 toView = scene.view->worldToLocalMatrix();
        constexpr float kLargest = std::numeric_limits<float>::max();
        Vector3 min(kLargest, kLargest, kLargest);
        Vector3 max(-kLargest, -kLargest, -kLargest);
        for (int i = 0; i < 4; ++i)
        {
            const Vector3 corner = toView.MultiplyPoint3x4(scene.corners[i]);
            min = Vector3::Min(corner, min);
            max = Vector3::Max(corner, max);
        }
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
        scene.speed = kReleaseSpeed.y;
        const Vector2 at = scene.content->anchoredPosition();
        const float y = MoxelEngine::Mathf::SmoothDamp(at.y, at.y + kReleaseSpeed.y * dt, scene.speed, 0.1f,
                                                       std::numeric_limits<float>::infinity(), dt);
        scene.content->set_anchoredPosition({at.x, y});
    }
    benchmark::DoNotOptimize(scene.content->anchoredPosition());
}

BENCHMARK(BM_ScrollViewLateUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBoundsAndDamp)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"scroll view's LateUpdate / plain bounds and damp", "BM_ScrollViewLateUpdate", "BM_PlainBoundsAndDamp"}});
}
