// TextGenerator.Populate on a 40-character label with a DejaVu Sans font:
// requests the one-entry cache answers (same string and settings) against
// requests that lay out again (the cache invalidated before each), and the
// layout through the script API against the engine layout called directly.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "Managed/Engine/Font.h"
#include "Managed/Engine/TextGenerator.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "RatioReporter.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextGenerator.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace
{
constexpr char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kLabel[] = "Restock: 12 copies of the autumn catalog";
constexpr int32_t kFontSize = 16;

struct Environment
{
    Environment()
    {
        InstallBindings();
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll"});
        RegisterClassCallbacksOf<Font>();
        Object::RunClassRegistration();
        GetScriptingManager()->RebuildClassIDToScriptingClass();

        std::ifstream file(kDejaVuSans, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        font = ProduceObject<Font>();
        font->SetFontData(bytes.data(), bytes.size());
        font->SetFontSize(kFontSize);
        font->SetDynamic(true);

        generator = MoxelEngine::TextGenerator::Create();
        text = ostrac::String::Create(kLabel);
        settings.font = ostrac::CastTo<MoxelEngine::Font>(GetScriptingWrapper(font));
        settings.color = MoxelEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
        settings.lineSpacing = 1.0f;
        settings.scaleFactor = 1.0f;
        settings.generationExtents = MoxelEngine::Vector2(160.0f, 60.0f);
        settings.pivot = MoxelEngine::Vector2(0.5f, 0.5f);
        layout.generationExtents = Vector2f(160.0f, 60.0f);
        layout.pivot = Vector2f(0.5f, 0.5f);
    }

    LoadedMonoManager* manager;
    Font* font;
    ostrac::Ref<MoxelEngine::TextGenerator> generator;
    ostrac::Ref<ostrac::String> text;
    MoxelEngine::TextGenerationSettings settings{};
    TextLayoutSettings layout;
    TextGenerator direct;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_PopulateCacheHit(benchmark::State& state)
{
    Environment& env = Env();
    env.generator->Populate(env.text.Get(), env.settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(env.generator->Populate(env.text.Get(), env.settings));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PopulateCacheHit);

void BM_PopulateCacheMiss(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        env.generator->Invalidate();
        benchmark::DoNotOptimize(env.generator->Populate(env.text.Get(), env.settings));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PopulateCacheMiss);

void BM_EngineLayoutDirect(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
        benchmark::DoNotOptimize(env.direct.Populate(*env.font, kLabel, sizeof(kLabel) - 1, env.layout));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineLayoutDirect);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"Populate, cache hit over miss", "BM_PopulateCacheHit", "BM_PopulateCacheMiss"},
                                  {"Populate miss over the direct engine layout", "BM_PopulateCacheMiss",
                                   "BM_EngineLayoutDirect"}});
}
