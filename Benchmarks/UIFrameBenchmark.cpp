// The UI library's frame: EventSystem.RaycastAll over four raycasters that
// append two hits each, against calling the same four Raycast functions and
// ordering their hits with a plain insertion loop over the same comparison;
// and CanvasUpdateRegistry.PerformUpdate (with the queueing that feeds it)
// over 1,000 elements with empty rebuilds, against a plain loop calling the
// same virtual Rebuild five times over a std::vector (the floor of the
// virtual calls alone). After the table each row's time is printed as a
// ratio of its peer's.
#include <benchmark/benchmark.h>

#include <vector>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/CanvasUpdateRegistry.h"
#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/EventSystems/BaseRaycaster.h"
#include "Managed/EngineUI/EventSystems/EventSystem.h"
#include "Managed/EngineUI/EventSystems/RaycasterManager.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "RatioReporter.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace benchuiframe
{
using namespace MoxelEngine::EventSystems;
using MoxelEngine::UI::CanvasUpdate;
using MoxelEngine::UI::ICanvasElement;

// Appends two hits on its own object, at distances of its own.
class TwoHitRaycaster : public BaseRaycaster
{
public:
    // With nearDistance at 40 the hits lie at 40 and 41. The list is only appended to, so hits
    // from earlier raycasters stay in it.
    void Raycast(PointerEventData*, RaycastResultList* resultAppendList) override
    {
        for (float distance : {nearDistance, nearDistance + 1.0f})
        {
            RaycastResult hit;
            hit.m_GameObject = gameObject();
            hit.module = ostrac::Ref<BaseRaycaster>(this);
            hit.distance = distance;
            // The index is the list's length before the add, so four raycasters filling an empty
            // list number their hits 0 to 7.
            hit.index = static_cast<float>(resultAppendList->Count());
            resultAppendList->Add(hit);
        }
    }
    ostrac::Ref<MoxelEngine::Camera> eventCamera() override { return nullptr; }
    float nearDistance = 0.0f;
};

// Rebuild does nothing, so whatever time is measured over these elements is the cost of reaching
// them.
class EmptyElement : public ostrac::Object, public ICanvasElement
{
public:
    void Rebuild(CanvasUpdate) override {}
    ostrac::Ref<MoxelEngine::Transform> transform() const override { return nullptr; }
    bool IsDestroyed() const override { return false; }
};
}  // namespace benchuiframe

OSTRAC_GAME_CLASS(benchuiframe::TwoHitRaycaster, MoxelEngine::EventSystems::BaseRaycaster) {}
// The C++ base class and the runtime's class record are declared separately, so the interface is
// named here as well.
OSTRAC_GAME_CLASS(benchuiframe::EmptyElement, ostrac::Object) { klass.Implements<MoxelEngine::UI::ICanvasElement>(); }

namespace
{
using namespace benchuiframe;
using MoxelEngine::UI::CanvasUpdateRegistry;

constexpr int kRaycasters = 4;
constexpr int kElements = 1000;
// The enum's last value serves as the count, so valid stages run from 0 to kStages - 1.
constexpr int kStages = static_cast<int>(CanvasUpdate::MaxUpdateValue);

struct Environment
{
    Environment()
    {
        InstallBindings();
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll", "MoxelEngine.UI.dll", "Game.dll"});
        system = MoxelEngine::GameObject::Create(ostrac::String::Create("EventSystem"))->AddComponent<EventSystem>();
        // Far to near, so that the order has work to do.
        for (int i = 0; i < kRaycasters; ++i)
        {
            ostrac::Ref<TwoHitRaycaster> raycaster =
                MoxelEngine::GameObject::Create(ostrac::String::Create("Raycaster"))->AddComponent<TwoHitRaycaster>();
            // The distances come out as 40, 30, 20 and 10, so the hits are appended as 40, 41, 30,
            // 31, 20, 21, 10, 11.
            raycaster->nearDistance = static_cast<float>(10 * (kRaycasters - i));
            // The raycaster goes both to the manager and into the vector. RaycastAll is never
            // handed the vector, and the peer loop walks nothing else, so both need the same
            // raycasters in the same order for the rows to compare.
            RaycasterManager::AddRaycaster(raycaster.Get());
            raycasters.push_back(raycaster);
        }
        pointer = ostrac::New<PointerEventData>(system.Get());
        hits = EventSystem::RaycastResultList::Create();
        for (int i = 0; i < kElements; ++i)
        {
            ostrac::Ref<EmptyElement> element = ostrac::New<EmptyElement>();
            elementRefs.push_back(element);
            // A plain interface pointer to the object whose reference was just stored in
            // elementRefs. The timed loops use these pointers, so they handle no references;
            // elementRefs must keep its entries for as long as they are used.
            elements.push_back(element.Get());
        }
    }

    LoadedMonoManager* manager;
    ostrac::Ref<EventSystem> system;
    std::vector<ostrac::Ref<TwoHitRaycaster>> raycasters;
    ostrac::Ref<PointerEventData> pointer;
    ostrac::Ref<EventSystem::RaycastResultList> hits;
    std::vector<ostrac::Ref<EmptyElement>> elementRefs;
    std::vector<ICanvasElement*> elements;
};

Environment& Env()
{
    // Allocated and never deleted, so no references are released during static destruction at
    // exit.
    static Environment* environment = new Environment();
    return *environment;
}

void BM_EventSystemRaycastAll(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        env.system->RaycastAll(env.pointer.Get(), env.hits.Get());
        benchmark::DoNotOptimize(env.hits->Count());
    }
}

void BM_FourRaycastsAndLoopSort(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        // Without this the list would grow by eight hits an iteration, and both the sort and the
        // indexes would grow with it.
        env.hits->Clear();
        for (const ostrac::Ref<TwoHitRaycaster>& raycaster : env.raycasters)
            raycaster->Raycast(env.pointer.Get(), env.hits.Get());
        EventSystem::RaycastResultList& list = *env.hits;
        // Insertion sort: everything before i is already in order, and each pass moves one more
        // hit into that part.
        for (int32_t i = 1; i < list.Count(); ++i)
        {
            // Copied out first, because the shifting below overwrites slot i.
            RaycastResult moving = list[i];
            int32_t j = i - 1;
            // The bound is tested before the comparison, so list[-1] is never read. The strict
            // "less than" stops at equal hits, which keeps their order of arrival.
            for (; j >= 0 && EventSystem::RaycastComparer(moving, list[j]) < 0; --j)
                list[j + 1] = list[j];
            // The loop stops one slot before the gap. If the hit precedes all the others, j is -1
            // and it lands in slot 0.
            list[j + 1] = moving;
        }
        benchmark::DoNotOptimize(list.Count());
    }
}

void BM_PerformUpdate1000(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        // Queueing is inside the timed loop, so each iteration pays for 2,000 registrations, two
        // an element, as well as for the update.
        for (ICanvasElement* element : env.elements)
        {
            CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(element);
            CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element);
        }
        // PerformUpdate is reached through the forced canvas update, not called directly, so the
        // cost of that route is in the row too.
        MoxelEngine::Canvas::ForceUpdateCanvases();
    }
    // Items are elements, not calls. The floor counts the same way although it calls Rebuild once
    // per stage, so the two item rates compare directly.
    state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_VirtualRebuild1000(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        // The stage is the outer loop: all 1,000 elements finish one stage before any begins the
        // next.
        for (int stage = 0; stage < kStages; ++stage)
        {
            for (ICanvasElement* element : env.elements)
                element->Rebuild(static_cast<CanvasUpdate>(stage));
        }
        // The loop yields no value to consume, so this barrier stands in for DoNotOptimize.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}

BENCHMARK(BM_EventSystemRaycastAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourRaycastsAndLoopSort)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerformUpdate1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VirtualRebuild1000)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // These rows are registered without a fixed iteration count, so their names carry no suffix
    // and the bare function names match.
    return RatioReporter::RunAll(
        argc, argv,
        {{"RaycastAll / four casts and a loop sort", "BM_EventSystemRaycastAll", "BM_FourRaycastsAndLoopSort"},
         {"PerformUpdate / virtual rebuilds (floor)", "BM_PerformUpdate1000", "BM_VirtualRebuild1000"}});
}
