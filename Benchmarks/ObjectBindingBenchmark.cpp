// The internal-call round trip of script code against the same engine
// operation called directly: GetComponent<T> on a game object with 8
// components (and, as its floors, scans of the components' classes),
// and the null test of a destroyed object (the transform
// position's round trip is TransformScriptBenchmark's). Each run makes
// 1,000,000 calls; the ratios follow the table.
#include <benchmark/benchmark.h>

#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/TypeObject.h"
#include "RatioReporter.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace benchscripts
{
// The holder's 8 components: its transform, six fillers, then the one
// searched for.
class Filler : public MoxelEngine::MonoBehaviour
{
};
class Target : public MoxelEngine::MonoBehaviour
{
};
}  // namespace benchscripts

OSTRAC_GAME_CLASS(benchscripts::Filler, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(benchscripts::Target, MoxelEngine::MonoBehaviour) {}

namespace
{
constexpr int kCalls = 1000000;
constexpr int kFillerComponents = 6;

using MoxelEngine::GameObject;
using ostrac::Ref;

struct Environment
{
    Environment()
    {
        InstallBindings();
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll", "Game.dll"});
        native = &CreateGameObject("Holder", "Transform", nullptr);
        for (int i = 0; i < kFillerComponents; ++i)
            AddComponent(*native, MonoBehaviour::kClassID, ostrac::ClassOf<benchscripts::Filler>(), nullptr);
        AddComponent(*native, MonoBehaviour::kClassID, ostrac::ClassOf<benchscripts::Target>(), nullptr);
        script = ostrac::CastTo<GameObject>(GetScriptingWrapper(native));

        Moxel::GameObject& doomed = CreateGameObject("Destroyed", "Transform", nullptr);
        destroyedID = doomed.GetInstanceID();
        destroyed = ostrac::CastTo<GameObject>(GetScriptingWrapper(&doomed));
        DestroyObjectWithChecks(&doomed, false);
    }
    LoadedMonoManager* manager;
    Moxel::GameObject* native;
    Ref<GameObject> script;
    int32_t destroyedID = 0;
    Ref<GameObject> destroyed;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_GetComponentThroughInternalCall(benchmark::State& state)
{
    const GameObject& script = *Env().script;
    for (auto _ : state)
    {
        for (int i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize(script.GetComponent<benchscripts::Target>());
    }
}
BENCHMARK(BM_GetComponentThroughInternalCall)->Unit(benchmark::kMillisecond);

void BM_GetComponentDirect(benchmark::State& state)
{
    Moxel::GameObject& native = *Env().native;
    ostrac::Object* type = ostrac::TypeOf<benchscripts::Target>();
    for (auto _ : state)
    {
        for (int i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize(ScriptingGetComponentOfType(native, type));
    }
}
BENCHMARK(BM_GetComponentDirect)->Unit(benchmark::kMillisecond);

// The floors: a plain scan of the components' class IDs and their script
// instances' classes, stopping at the first of exactly the searched class;
// the same scan handing back the found instance as the query does, as a
// counted reference (one retain and one release, atomic); and that scan
// doing the rest of the query's unavoidable work, the class read from the
// type object on every call and each instance's class tested by the
// constant-time subclass test, since a query for a class also finds its
// subclasses.
template <class Accepts>
[[gnu::always_inline]] inline ScriptingObject* ScanFor(Moxel::GameObject& native, Accepts accepts)
{
    for (int c = 0; c < native.GetComponentCount(); ++c)
    {
        Moxel::Component* component = native.GetComponentPtrAtIndex(c);
        ScriptingObject* instance = component->GetCachedScriptingObject();
        if (component->GetCachedClassID() == MonoBehaviour::kClassID && instance != nullptr &&
            accepts(FromEngineWrapper(instance)->GetClass()))
            return instance;
    }
    return nullptr;
}

[[gnu::always_inline]] inline ScriptingObject* ScanForClass(Moxel::GameObject& native, ostrac::Class* searched)
{
    return ScanFor(native, [searched](const ostrac::Class* klass) { return klass == searched; });
}

template <class Scan> void BenchmarkScanReturningAReference(benchmark::State& state, Scan scan)
{
    Moxel::GameObject& native = *Env().native;
    for (auto _ : state)
    {
        for (int i = 0; i < kCalls; ++i)
        {
            ScriptingObject* found = scan(native);
            const ScriptingObjectRef result(found != nullptr ? FromEngineWrapper(found) : nullptr);
            benchmark::DoNotOptimize(result.Get());
        }
    }
}

void BM_ComponentClassScan(benchmark::State& state)
{
    Moxel::GameObject& native = *Env().native;
    ostrac::Class* searched = ostrac::ClassOf<benchscripts::Target>();
    for (auto _ : state)
    {
        for (int i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize(ScanForClass(native, searched));
    }
}
BENCHMARK(BM_ComponentClassScan)->Unit(benchmark::kMillisecond);

void BM_ComponentClassScanReturningAReference(benchmark::State& state)
{
    ostrac::Class* searched = ostrac::ClassOf<benchscripts::Target>();
    BenchmarkScanReturningAReference(state,
                                     [searched](Moxel::GameObject& native) { return ScanForClass(native, searched); });
}
BENCHMARK(BM_ComponentClassScanReturningAReference)->Unit(benchmark::kMillisecond);

void BM_ComponentSubclassScanReturningAReference(benchmark::State& state)
{
    ostrac::Object* type = ostrac::TypeOf<benchscripts::Target>();
    BenchmarkScanReturningAReference(state, [type](Moxel::GameObject& native) {
        benchmark::DoNotOptimize(type);
        const ostrac::Class* searched = ostrac::ClassFromTypeObject(type);
        const uint32_t depth = searched->GetDepth();
        return ScanFor(native, [searched, depth](const ostrac::Class* klass) {
            return klass == searched || klass->HasBaseAt(depth, searched);
        });
    });
}
BENCHMARK(BM_ComponentSubclassScanReturningAReference)->Unit(benchmark::kMillisecond);

// Script code compares with null by reading the wrapper's address field;
// engine code looks the instance ID up in the instance-ID map.
void BM_DestroyedNullTestInScript(benchmark::State& state)
{
    const GameObject* destroyed = Env().destroyed.Get();
    for (auto _ : state)
    {
        for (int i = 0; i < kCalls; ++i)
        {
            benchmark::DoNotOptimize(destroyed);
            benchmark::DoNotOptimize(MoxelEngine::Object::EqualsNull(destroyed));
        }
    }
}
BENCHMARK(BM_DestroyedNullTestInScript)->Unit(benchmark::kMillisecond);

void BM_DestroyedNullTestDirect(benchmark::State& state)
{
    int32_t destroyedID = Env().destroyedID;
    for (auto _ : state)
    {
        for (int i = 0; i < kCalls; ++i)
        {
            benchmark::DoNotOptimize(destroyedID);
            benchmark::DoNotOptimize(Object::IDToPointer(destroyedID) == nullptr);
        }
    }
}
BENCHMARK(BM_DestroyedNullTestDirect)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"GetComponent<T> of 8 components, internal call / direct",
                                   "BM_GetComponentThroughInternalCall", "BM_GetComponentDirect"},
                                  {"GetComponent<T> of 8 components, direct / a plain class scan (floor)",
                                   "BM_GetComponentDirect", "BM_ComponentClassScan"},
                                  {"GetComponent<T> of 8 components, direct / the scan returning a reference (floor)",
                                   "BM_GetComponentDirect", "BM_ComponentClassScanReturningAReference"},
                                  {"GetComponent<T> of 8 components, direct / the subclass scan from the type, "
                                   "returning a reference (floor)",
                                   "BM_GetComponentDirect", "BM_ComponentSubclassScanReturningAReference"},
                                  {"null test of a destroyed object, script / engine lookup",
                                   "BM_DestroyedNullTestInScript", "BM_DestroyedNullTestDirect"}});
}
