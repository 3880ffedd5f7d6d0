// A script's Transform.position get and set, each through the managed
// property and its internal call (resolved once, then a direct call through
// the call site), against the same native transform operation called
// directly; 1,000,000 calls each. The get's floor is the work a binding
// cannot skip: the native pointer read from the script object, then the
// engine's getter.
#include <benchmark/benchmark.h>

#include "Managed/Engine/Transform.h"
#include "RatioReporter.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ScriptingWrapper.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace
{
// This count ends up in the registered names: Iterations(kCalls) adds the suffix
// "/iterations:1000000", and main spells that suffix out in its pairs. Change the number here and
// those strings must change with it.
constexpr int64_t kCalls = 1000000;

struct Environment
{
    Environment()
    {
        InstallBindings();
        StartScriptingForBenchmark();
        // Nothing here deletes the manager, so it stays in place until the process ends.
        manager = new LoadedMonoManager({"MoxelEngine.dll"});
        // The null pointer ends the variable-length list of component names.
        native = CreateGameObject("Cart", "Transform", nullptr).QueryTransform();
        script = static_cast<MoxelEngine::Transform*>(GetScriptingWrapper(native).Get());
    }

    LoadedMonoManager* manager;
    Transform* native;
    // The native transform holds its script object.
    MoxelEngine::Transform* script;
};

Environment& Env()
{
    // Built on the first call, so the whole setup falls in whichever benchmark runs first, before
    // its timed loop begins.
    static Environment environment;
    return environment;
}

void BM_ScriptPositionGet(benchmark::State& state)
{
    MoxelEngine::Transform& transform = *Env().script;
    for (auto _ : state)
        benchmark::DoNotOptimize(transform.position());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptPositionGet)->Iterations(kCalls);

void BM_DirectPositionGet(benchmark::State& state)
{
    Transform& transform = *Env().native;
    for (auto _ : state)
        benchmark::DoNotOptimize(transform.GetPosition());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectPositionGet)->Iterations(kCalls);

void BM_FloorPositionGet(benchmark::State& state)
{
    // Converted once, ahead of the loop, so that the floor times just the pointer read and the
    // getter.
    ScriptingObject* wrapper = ToEngineWrapper(Env().script);
    for (auto _ : state)
    {
        // Passing the wrapper through DoNotOptimize makes the compiler assume memory may have
        // changed, so it cannot read the native pointer once and reuse it for later iterations.
        benchmark::DoNotOptimize(wrapper);
        benchmark::DoNotOptimize(static_cast<Transform*>(ScriptingObjectGetCachedPtr(wrapper))->GetPosition());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloorPositionGet)->Iterations(kCalls);

void BM_ScriptPositionSet(benchmark::State& state)
{
    MoxelEngine::Transform& transform = *Env().script;
    // Each set gets a new value: 1, 2 and so on up to 1,000,000. A float holds whole numbers
    // exactly up to 16,777,216; well past that count, adding 1 would stop changing x.
    float x = 0.0f;
    for (auto _ : state)
        transform.set_position(MoxelEngine::Vector3(x += 1.0f, 0.0f, 0.0f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptPositionSet)->Iterations(kCalls);

void BM_DirectPositionSet(benchmark::State& state)
{
    Transform& transform = *Env().native;
    float x = 0.0f;
    for (auto _ : state)
        transform.SetPosition(Vector3f(x += 1.0f, 0.0f, 0.0f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectPositionSet)->Iterations(kCalls);
}  // namespace

int main(int argc, char** argv)
{
    // Each entry is a label, a row and the peer it is divided by. The names must match the
    // registered ones exactly, suffix included.
    return RatioReporter::RunAll(argc, argv,
                                 {{"position get, script over direct", "BM_ScriptPositionGet/iterations:1000000",
                                   "BM_DirectPositionGet/iterations:1000000"},
                                  {"position get, script over floor", "BM_ScriptPositionGet/iterations:1000000",
                                   "BM_FloorPositionGet/iterations:1000000"},
                                  {"position set, script over direct", "BM_ScriptPositionSet/iterations:1000000",
                                   "BM_DirectPositionSet/iterations:1000000"}});
}
