// The UI dispatch's walk towards the root: ExecuteEvents.ExecuteHierarchy
// from the leaf of a 20-deep chain of game objects whose root alone handles
// the event, against asking each object of the chain for its components
// directly (the walk's floor: the same component queries without the pooled
// lists and the handler filter). After the table the dispatch's time is
// printed as a ratio of the direct walk's.
#include <benchmark/benchmark.h>

#include <vector>

#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/Transform.h"
#include "Managed/EngineUI/EventSystems/ExecuteEvents.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "RatioReporter.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace benchdispatch
{
// Times how an event finds its handler when only the topmost of 20 nested objects has one.
// Environment starts scripting, builds the chain and puts a Tapped on its root, then both
// benchmarks climb from the leaf. One goes through ExecuteHierarchy with CallOnTap as the
// callback, the other queries each object's components by hand.
struct ITapHandler : MoxelEngine::EventSystems::IEventSystemHandler
{
    virtual void OnTap() = 0;
};

class Tapped : public MoxelEngine::MonoBehaviour, public ITapHandler
{
public:
    void OnTap() override { ++taps; }
    int taps = 0;
};
} // namespace benchdispatch

OSTRAC_GAME_INTERFACE(benchdispatch::ITapHandler)
{
    // The runtime's type information is declared separately from the C++ base list, so both links,
    // this one and that of Tapped to ITapHandler, are spelled out.
    klass.Implements<MoxelEngine::EventSystems::IEventSystemHandler>();
}
OSTRAC_GAME_CLASS(benchdispatch::Tapped, MoxelEngine::MonoBehaviour)
{
    klass.Implements<benchdispatch::ITapHandler>();
}

namespace
{
using MoxelEngine::EventSystems::ExecuteEvents;
using TapFunction = ExecuteEvents::EventFunction<benchdispatch::ITapHandler*>;

constexpr int kDepth = 20;

// Adapts the handler's member function to the callback shape of TapFunction; the event data is not
// used.
void CallOnTap(benchdispatch::ITapHandler* handler, MoxelEngine::EventSystems::BaseEventData*) { handler->OnTap(); }

struct Environment
{
    Environment()
    {
        // Bindings and scripting come first, then the manager with its assemblies; the game
        // objects below are created only after that.
        InstallBindings();
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll", "MoxelEngine.UI.dll", "Game.dll"});
        for (int i = 0; i < kDepth; ++i)
        {
            ostrac::Ref<MoxelEngine::GameObject> level = MoxelEngine::GameObject::Create(ostrac::String::Create("Level"));
            // The first level gets no parent and becomes the root. Each later one hangs under the
            // level before it, so chain[0] is the root, chain[19] the leaf, with 19 links between
            // them.
            if (!chain.empty())
                level->transform()->SetParent(chain.back()->transform().Get());
            chain.push_back(level);
        }
        // With the handler on the root alone, the walk passes 19 objects without one before it can
        // stop.
        root = chain.front()->AddComponent<benchdispatch::Tapped>();
        data = ostrac::New<MoxelEngine::EventSystems::PointerEventData>();
        function = TapFunction::Create(&CallOnTap);
    }

    LoadedMonoManager* manager;
    std::vector<ostrac::Ref<MoxelEngine::GameObject>> chain;
    ostrac::Ref<benchdispatch::Tapped> root;
    ostrac::Ref<MoxelEngine::EventSystems::BaseEventData> data;
    ostrac::Ref<TapFunction> function;
};

Environment& Env()
{
    static Environment* environment = new Environment();
    return *environment;
}

void BM_ExecuteHierarchy20Deep(benchmark::State& state)
{
    Environment& env = Env();
    MoxelEngine::GameObject* leaf = env.chain.back().Get();
    for (auto _ : state)
    {
        ostrac::Ref<MoxelEngine::GameObject> handled =
            ExecuteEvents::ExecuteHierarchy<benchdispatch::ITapHandler>(leaf, env.data.Get(), env.function.Get());
        benchmark::DoNotOptimize(handled.Get());
    }
    // Reading taps makes the handler's work observable to the compiler.
    benchmark::DoNotOptimize(env.root->taps);
}

void BM_ComponentQueries20Deep(benchmark::State& state)
{
    Environment& env = Env();
    // Created outside the loop and reused by every query, so creating the list is not timed.
    ostrac::Ref<MoxelEngine::ComponentList<MoxelEngine::Component>> components =
        MoxelEngine::ComponentList<MoxelEngine::Component>::Create();
    for (auto _ : state)
    {
        // Climbs until parent() is null above the root, which makes 20 queries per iteration.
        for (ostrac::Ref<MoxelEngine::Transform> t = env.chain.back()->transform(); t; t = t->parent())
        {
            // Asks for the Component base type, so nothing is filtered by handler interface.
            t->gameObject()->GetComponents<MoxelEngine::Component>(components);
            benchmark::DoNotOptimize(components->Count());
        }
    }
}

BENCHMARK(BM_ExecuteHierarchy20Deep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComponentQueries20Deep)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Both names must match the functions registered above.
    return RatioReporter::RunAll(
        argc, argv, {{"dispatch walk / direct component queries", "BM_ExecuteHierarchy20Deep", "BM_ComponentQueries20Deep"}});
}
