// Resources.Load of 1,000 paths (each asked in its own letter case, as the
// game asks for its tables) through the script's internal call, against the
// engine's own path lookup called directly and against a flat baseline: a
// hash map from the lowered path to the object. Each run loads every path
// once; the ratios follow the table.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "RatioReporter.h"
#include "ScriptingBenchmarkStartup.h"
#include "Managed/Engine/Resources.h"
#include "Managed/Engine/TextAsset.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/Loading/ResourceLoading.h"
#include "Runtime/Player/Loading/ResourceManager.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Support/StringConversion.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace
{
// Env builds everything once: the script runtime, the resource manager with its 1,000 tables, and
// the hash map over the same objects. Three benchmarks then ask for the same mixed-case paths at
// three depths: through the script call, through LoadResourceOfClass, and through the map. Each
// takes the environment before its timed loop, so the start-up is not measured.
constexpr int kPaths = 1000;
constexpr int kResourceManagerSlot = 12;

struct Environment
{
    Environment()
    {
        InstallBindings();
        StartScriptingForBenchmark();
        RegisterClassCallbacksOf<TextAsset>();
        RegisterClassCallbacksOf<ResourceManager>();
        Object::RunClassRegistration();
        manager = new LoadedMonoManager({"MoxelEngine.dll"});
        resources = ProduceObject<ResourceManager>();
        SetManagerPtrInContext(kResourceManagerSlot, resources);
        for (int i = 0; i < kPaths; ++i)
        {
            TextAsset& table = *ProduceObject<TextAsset>();
            const std::string stored = "tables/shelf" + std::to_string(i) + "/books";
            // The container and the baseline are keyed by the lowered path, while the benchmarks
            // ask in mixed case: "tables/shelf7/books" is stored, "Tables/Shelf7/Books" is asked.
            resources->m_Container.emplace(CoreString(stored.c_str()), PPtr<Object>(table.GetInstanceID()));
            baseline.emplace(stored, &table);
            asked.push_back("Tables/Shelf" + std::to_string(i) + "/Books");
            // Script strings are made ahead of time, so the script benchmark measures loading and
            // not the creation of its arguments.
            scriptPaths.push_back(ostrac::String::Create(asked.back().c_str()));
        }
    }
    LoadedMonoManager* manager;
    ResourceManager* resources;
    std::unordered_map<std::string, Object*> baseline;
    std::vector<std::string> asked;
    std::vector<ostrac::Ref<ostrac::String>> scriptPaths;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_ResourcesLoadInScript(benchmark::State& state)
{
    Environment& env = Env();
    // Looked up once, outside the loop, to keep the type lookup out of the measured time.
    ostrac::Object* type = ostrac::TypeOf<MoxelEngine::TextAsset>();
    for (auto _ : state)
    {
        for (const ostrac::Ref<ostrac::String>& path : env.scriptPaths)
            benchmark::DoNotOptimize(MoxelEngine::Resources::Load(path.Get(), type));
    }
    state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_ResourcesLoadInScript)->Unit(benchmark::kMicrosecond);

void BM_ResourceLoadDirect(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        for (const std::string& path : env.asked)
            benchmark::DoNotOptimize(LoadResourceOfClass(path, TextAsset::kClassID));
    }
    state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_ResourceLoadDirect)->Unit(benchmark::kMicrosecond);

void BM_LoweredPathHashMap(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        for (const std::string& path : env.asked)
        {
            // The map compares keys exactly, so without lowering every lookup would miss. Lowering
            // makes a new string per path, and that cost belongs to the baseline's time.
            const auto found = env.baseline.find(ToLowerCopy(path));
            benchmark::DoNotOptimize(found == env.baseline.end() ? nullptr : found->second);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_LoweredPathHashMap)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // The engine lookup is the divisor of the first ratio and the dividend of the second, so their
    // product is the script call over the hash map: 1.5 and 2 would make 3.
    return RatioReporter::RunAll(
        argc, argv,
        {{"Resources.Load of 1,000 paths, internal call / engine lookup", "BM_ResourcesLoadInScript",
          "BM_ResourceLoadDirect"},
         {"Resources.Load of 1,000 paths, engine lookup / hash map", "BM_ResourceLoadDirect",
          "BM_LoweredPathHashMap"}});
}
