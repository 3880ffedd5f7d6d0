// One frame of the behaviour update lists (FixedUpdate, Update, LateUpdate)
// for 10,000 script components on game objects, through the update managers,
// the deferred-Start check and a script invocation per message, against the
// same three C++ methods called directly on a flat array of the instances.
#include <benchmark/benchmark.h>

#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace benchbehaviours
{
class Ticker : public MoxelEngine::MonoBehaviour
{
public:
    void FixedUpdate() { ++fixedTicks; }
    void Update() { ++ticks; }
    void LateUpdate() { ++lateTicks; }
    int fixedTicks = 0;
    int ticks = 0;
    int lateTicks = 0;
};
}  // namespace benchbehaviours

OSTRAC_GAME_CLASS(benchbehaviours::Ticker, MoxelEngine::MonoBehaviour) {}

namespace
{
constexpr int kBehaviourCount = 10000;

// The engine and the script runtime, started once for the program, with the
// script components made and started.
struct Environment
{
    Environment()
    {
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll", "Game.dll"});
        ostrac::Class* klass = ostrac::ClassOf<benchbehaviours::Ticker>();
        CreateMonoScriptForClass(klass);
        for (int i = 0; i < kBehaviourCount; ++i)
        {
            Moxel::GameObject& gameObject = CreateGameObject("Ticker", "Transform", nullptr);
            auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, nullptr));
            tickers.push_back(static_cast<benchbehaviours::Ticker*>(behaviour->GetInstance()));
        }
        RunFrame();
    }

    static void RunFrame()
    {
        GetFixedBehaviourManager()->Tick();
        GetBehaviourManager()->Tick();
        GetLateBehaviourManager()->Tick();
    }

    LoadedMonoManager* manager;
    std::vector<benchbehaviours::Ticker*> tickers;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_FrameOfScriptUpdates(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
        Environment::RunFrame();
    benchmark::DoNotOptimize(env.tickers.front()->ticks);
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_FrameOfScriptUpdates)->Unit(benchmark::kMillisecond);

void BM_FrameOfDirectCalls(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        for (benchbehaviours::Ticker* ticker : env.tickers)
            ticker->FixedUpdate();
        for (benchbehaviours::Ticker* ticker : env.tickers)
            ticker->Update();
        for (benchbehaviours::Ticker* ticker : env.tickers)
            ticker->LateUpdate();
        benchmark::DoNotOptimize(env.tickers.front()->ticks);
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_FrameOfDirectCalls)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
