// The cost of a per-frame message sent through a script class's cached
// message slot and a script invocation, on 10,000 script instances, against
// a virtual call to a C++ method doing the same work (the fair peer of an
// indirect dispatch) and the same method called directly; the floor is the
// script runtime's own call of the method, without the engine's invocation
// around it. Also the time to build the caches of 500 script classes (one
// class's cache released and built again each time). After the table the
// slot's time is printed as a ratio of the virtual call's and the floor's.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "ScriptingBenchmarkStartup.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/EngineWrapper.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace benchscripts
{
class EngineObject : public ostrac::EngineWrapper
{
};
class Behaviour : public EngineObject
{
};
class Counter : public Behaviour
{
public:
    void Update() { ++ticks; }
    void LateUpdate() {}
    void OnEnable() {}
    void OnDisable() {}
    int ticks = 0;
};
}  // namespace benchscripts

OSTRAC_CLASS(benchscripts::EngineObject, ostrac::Object, "MoxelEngine.dll", "MoxelEngine", "Object") {}
OSTRAC_CLASS(benchscripts::Behaviour, benchscripts::EngineObject, "MoxelEngine.dll", "MoxelEngine", "MonoBehaviour")
{
}
OSTRAC_GAME_CLASS(benchscripts::Counter, benchscripts::Behaviour) {}

namespace
{
constexpr int kBehaviourCount = 10000;
constexpr int kClassBuilds = 500;

// The engine and the script runtime, started once for the program.
struct Environment
{
    Environment()
    {
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll", "Game.dll"});
        klass = ostrac::ClassOf<benchscripts::Counter>();
        for (int i = 0; i < kBehaviourCount; ++i)
            instances.push_back(klass->Instantiate());
    }
    LoadedMonoManager* manager;
    ostrac::Class* klass;
    std::vector<ScriptingObjectRef> instances;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_UpdateThroughCachedSlot(benchmark::State& state)
{
    Environment& env = Env();
    MonoScriptCache* cache = AcquireMonoScriptCache(env.klass, nullptr);
    ScriptingInvocationNoArgs invocation(cache->GetMethod(kSlotUpdate));
    for (auto _ : state)
    {
        for (const ScriptingObjectRef& instance : env.instances)
        {
            invocation.target = instance.Get();
            invocation.InvokeIfChecked();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
    cache->Release();
}
BENCHMARK(BM_UpdateThroughCachedSlot);

// The floor: the runtime's call of the cached method, nothing around it.
void BM_UpdateThroughRuntimeInvoke(benchmark::State& state)
{
    Environment& env = Env();
    MonoScriptCache* cache = AcquireMonoScriptCache(env.klass, nullptr);
    ScriptingMethodPtr update = cache->GetMethod(kSlotUpdate);
    ostrac::Ref<ostrac::Exception> exception;
    for (auto _ : state)
    {
        for (const ScriptingObjectRef& instance : env.instances)
            benchmark::DoNotOptimize(ostrac::Invoke(update, instance.Get(), nullptr, 0, &exception));
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
    cache->Release();
}
BENCHMARK(BM_UpdateThroughRuntimeInvoke);

// The same work behind a C++ virtual call, one object each.
struct Updatable
{
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};
struct CountingUpdatable : Updatable
{
    void Update() override { ++ticks; }
    int ticks = 0;
};

void BM_UpdateThroughVirtualCall(benchmark::State& state)
{
    std::vector<std::unique_ptr<Updatable>> objects;
    std::vector<Updatable*> targets;
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        objects.push_back(std::make_unique<CountingUpdatable>());
        targets.push_back(objects.back().get());
    }
    for (auto _ : state)
    {
        for (Updatable* target : targets)
        {
            // Hidden from the optimiser, so the call stays an indirect one.
            benchmark::DoNotOptimize(target);
            target->Update();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_UpdateThroughVirtualCall);

void BM_UpdateCalledDirectly(benchmark::State& state)
{
    Environment& env = Env();
    std::vector<benchscripts::Counter*> counters;
    for (const ScriptingObjectRef& instance : env.instances)
        counters.push_back(static_cast<benchscripts::Counter*>(instance.Get()));
    for (auto _ : state)
    {
        for (benchscripts::Counter* counter : counters)
        {
            counter->Update();
            benchmark::DoNotOptimize(counter->ticks);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_UpdateCalledDirectly);

void BM_BuildScriptClassCaches(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        for (int i = 0; i < kClassBuilds; ++i)
        {
            MonoScriptCache* cache = AcquireMonoScriptCache(env.klass, nullptr);
            benchmark::DoNotOptimize(cache->methods.data());
            cache->Release();
        }
    }
    state.SetItemsProcessed(state.iterations() * kClassBuilds);
}
BENCHMARK(BM_BuildScriptClassCaches);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"Update through the cached slot over a virtual call", "BM_UpdateThroughCachedSlot",
          "BM_UpdateThroughVirtualCall"},
         {"Update through the cached slot over the runtime's call (floor)", "BM_UpdateThroughCachedSlot",
          "BM_UpdateThroughRuntimeInvoke"}});
}
