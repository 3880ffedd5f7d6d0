// The graphic raycaster over one overlay canvas of 1,000 drawn graphics,
// 100 units square on a 20-unit grid, so that 25 of them lie under the
// pointer:
// - BM_GraphicRaycast: GraphicRaycaster.Raycast, the registry's graphics
//   tested against the pointer (rectangle, then each graphic's filters),
//   ordered by depth and reported.
// - BM_FlatRectanglesAndSort, its peer: the same 1,000 rectangles as a flat
//   array tested against the same point, the hits sorted by depth with
//   std::sort.
// - BM_RectangleTestsAlone, the floor: the engine's rectangle test of the
//   1,000 graphics alone, which every cast makes once per graphic.
// After the table, prints the cast's time as a ratio of the peer's and of the floor's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Benchmarks/UIBenchmarkStartup.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/RectTransformUtility.h"
#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/EventSystems/RaycastResult.h"
#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/GraphicRaycaster.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/UI/Canvas.h"

namespace
{
using MoxelEngine::UI::Graphic;
using MoxelEngine::UI::GraphicRaycaster;

constexpr int kGraphics = 1000;
constexpr int kColumns = 40;
constexpr float kGrid = 20.0f;
constexpr float kSize = 100.0f;
const MoxelEngine::Vector2 kPointer(410.0f, 250.0f);
constexpr int kScreenWidth = 1136;
constexpr int kScreenHeight = 640;

struct FlatRect
{
    float xMin, yMin, xMax, yMax;
    int32_t depth;
};

struct Scene
{
    Scene()
    {
        manager = StartUIForBenchmark(kScreenWidth, kScreenHeight);
        Moxel::GameObject& canvasObject = CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
        nativeCanvas = canvasObject.QueryComponent<UI::Canvas>();
        nativeCanvas->SetEnabled(false);
        nativeCanvas->SetRenderMode(UI::Canvas::kScreenSpaceOverlay);
        nativeCanvas->SetEnabled(true);
        ostrac::Ref<MoxelEngine::GameObject> canvasScript =
            ostrac::CastTo<MoxelEngine::GameObject>(GetScriptingWrapper(&canvasObject));
        raycaster = canvasScript->AddComponent<GraphicRaycaster>();
        for (int i = 0; i < kGraphics; ++i)
        {
            Moxel::GameObject& element = CreateGameObject("Graphic", "RectTransform", "CanvasRenderer", nullptr);
            ostrac::Ref<MoxelEngine::GameObject> go =
                ostrac::CastTo<MoxelEngine::GameObject>(GetScriptingWrapper(&element));
            go->transform()->SetParent(canvasScript->transform().Get(), false);
            ostrac::Ref<MoxelEngine::RectTransform> rect = ostrac::CastTo<MoxelEngine::RectTransform>(go->transform());
            const MoxelEngine::Vector2 at(static_cast<float>(i % kColumns) * kGrid,
                                          static_cast<float>(i / kColumns) * kGrid);
            rect->set_sizeDelta(MoxelEngine::Vector2(kSize, kSize));
            rect->set_anchoredPosition(at);
            graphics.push_back(go->AddComponent<Graphic>());
        }
        MoxelEngine::Canvas::ForceUpdateCanvases();
        nativeCanvas->UpdateBatches();
        for (const ostrac::Ref<Graphic>& graphic : graphics)
        {
            const MoxelEngine::Vector3 centre = graphic->transform()->position();
            flat.push_back({centre.x - kSize / 2, centre.y - kSize / 2, centre.x + kSize / 2, centre.y + kSize / 2,
                            graphic->depth()});
        }
        pointer = ostrac::New<MoxelEngine::EventSystems::PointerEventData>(nullptr);
        pointer->position = kPointer;
        results = GraphicRaycaster::RaycastResultList::Create();
    }

    LoadedMonoManager* manager;
    UI::Canvas* nativeCanvas = nullptr;
    ostrac::Ref<GraphicRaycaster> raycaster;
    std::vector<ostrac::Ref<Graphic>> graphics;
    std::vector<FlatRect> flat;
    ostrac::Ref<MoxelEngine::EventSystems::PointerEventData> pointer;
    ostrac::Ref<GraphicRaycaster::RaycastResultList> results;
};

Scene& GetScene()
{
    static Scene* scene = new Scene();
    return *scene;
}

void BM_GraphicRaycast(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        scene.results->Clear();
        scene.raycaster->Raycast(scene.pointer.Get(), scene.results.Get());
        benchmark::DoNotOptimize(scene.results->Count());
    }
    state.counters["hits"] = static_cast<double>(scene.results->Count());
}

void BM_FlatRectanglesAndSort(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<const FlatRect*> hits;
    hits.reserve(scene.flat.size());
    for (auto _ : state)
    {
        hits.clear();
        for (const FlatRect& r : scene.flat)
            if (kPointer.x >= r.xMin && kPointer.x <= r.xMax && kPointer.y >= r.yMin && kPointer.y <= r.yMax)
                hits.push_back(&r);
        std::sort(hits.begin(), hits.end(), [](const FlatRect* a, const FlatRect* b) { return a->depth > b->depth; });
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}

// The floor: the engine's rectangle test of each graphic against the point,
// which every cast makes once per graphic.
void BM_RectangleTestsAlone(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<ostrac::Ref<MoxelEngine::RectTransform>> rects;
    for (const ostrac::Ref<Graphic>& graphic : scene.graphics)
        rects.push_back(graphic->rectTransform());
    int hits = 0;
    for (auto _ : state)
    {
        hits = 0;
        for (const ostrac::Ref<MoxelEngine::RectTransform>& rect : rects)
            hits += MoxelEngine::RectTransformUtility::RectangleContainsScreenPoint(rect.Get(), kPointer, nullptr);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}

BENCHMARK(BM_GraphicRaycast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectangleTestsAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatRectanglesAndSort)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"Graphic raycast / flat rectangles and sort", "BM_GraphicRaycast", "BM_FlatRectanglesAndSort"},
         {"Graphic raycast / the engine's rectangle tests (floor)", "BM_GraphicRaycast", "BM_RectangleTestsAlone"}});
}
