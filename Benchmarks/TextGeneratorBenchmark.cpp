// TextGenerator.Populate on a 40-character label with a DejaVu Sans font
// and best fit from 10 to 40: requests the one-entry cache answers (same
// string and settings) against requests that lay out again (the cache
// invalidated before each), and the population through the script API
// against the layout runs of the same sizes called directly (the floor:
// the search adds only the placement and the records).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "Managed/Engine/Font.h"
#include "Managed/Engine/TextGenerator.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "RatioReporter.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextGenerator.h"
#include "Runtime/TextRendering/Module/TextLayout.h"
#include "Runtime/Textures/Texture.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace
{
// Three rows share one environment, built on first use, that holds the font, the generator, its
// settings and the inputs of the direct layout. The hit row repeats a request already made, the
// miss row drops the cached result before each call, and the direct row drives BestFitSearch and
// TextLayout itself. The settings and the layout parameters must describe the same label, box and
// size range, or the ratio of the last two rows compares different work.
constexpr char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kLabel[] = "Restock: 12 copies of the autumn catalog";
constexpr int32_t kFontSize = 16;
constexpr int32_t kSmallestSize = 10;
constexpr int32_t kLargestSize = 40;
constexpr float kBoxWidth = 160.0f;
constexpr float kBoxHeight = 60.0f;

// Holds everything the rows share. There is no destructor to release manager or font, so both raw
// pointers stay valid until the process ends. In the constructor the class callbacks go in before
// RunClassRegistration, and the first ProduceObject comes after it.
struct Environment
{
    Environment()
    {
        InstallBindings();
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll"});
        RegisterClassCallbacksOf<Font>();
        RegisterClassCallbacksOf<Texture2D>();
        Object::RunClassRegistration();
        Texture::InitializeClass();
        // The glyph texture lives on a device that draws nothing.
        SetGfxDevice(LabelNewObject<GfxDeviceNull>(kMemGfxDeviceId));
        GetDeviceCaps().maxTextureSize = 4096;
        GetScriptingManager()->RebuildClassIDToScriptingClass();

        std::ifstream file(kDejaVuSans, std::ios::binary);
        // Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector,
        // not an error here.
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        font = ProduceObject<Font>();
        font->SetFontData(bytes.data(), bytes.size());
        font->SetFontSize(kFontSize);
        font->SetDynamic(true);
        font->LoadFontData();
        font->SetTexture(ProduceObject<Texture2D>());

        generator = MoxelEngine::TextGenerator::Create();
        text = ostrac::String::Create(kLabel);
        settings.font = ostrac::CastTo<MoxelEngine::Font>(GetScriptingWrapper(font));
        settings.color = MoxelEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
        settings.lineSpacing = 1.0f;
        settings.scaleFactor = 1.0f;
        // Equal to the largest best-fit size, so the direct row can express each tried size as a
        // fraction of it.
        settings.fontSize = kLargestSize;
        settings.resizeTextForBestFit = true;
        settings.resizeTextMinSize = kSmallestSize;
        settings.resizeTextMaxSize = kLargestSize;
        settings.generationExtents = MoxelEngine::Vector2(kBoxWidth, kBoxHeight);
        settings.pivot = MoxelEngine::Vector2(0.5f, 0.5f);

        // The runs the search makes, as the generator makes them.
        units.assign(kLabel, kLabel + sizeof(kLabel) - 1);
        // Four vertices for each code unit plus one spare quad: 4 * 40 + 4 = 164 for this label.
        vertices.assign(4 * units.size() + 4, UIVertex{});
        parameters.fontSize = kLargestSize;
        // The small slack is large enough to survive float rounding at these magnitudes:
        // neighbouring floats near 160 lie about 0.000015 apart.
        parameters.extents = Vector2f(kBoxWidth + 0.0001f, kBoxHeight + 0.0001f);
        parameters.alignment = kAlignLeft;
        parameters.pixelCorrect = true;
    }

    LoadedMonoManager* manager;
    Font* font;
    ostrac::Ref<MoxelEngine::TextGenerator> generator;
    ostrac::Ref<ostrac::String> text;
    MoxelEngine::TextGenerationSettings settings{};
    std::vector<char16_t> units;
    std::vector<UIVertex> vertices;
    TextLayoutParameters parameters;
};

Environment& Env()
{
    // Built once, by the first row that runs. The rows call Env() ahead of their loops, so the
    // setup is not timed.
    static Environment environment;
    return environment;
}

void BM_PopulateCacheHit(benchmark::State& state)
{
    Environment& env = Env();
    // Fills the cache outside the timing, so the first timed call already finds its entry.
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
        // Runs inside the timed loop, so its own cost counts towards the miss.
        env.generator->Invalidate();
        benchmark::DoNotOptimize(env.generator->Populate(env.text.Get(), env.settings));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PopulateCacheMiss);

void BM_LayoutRunsDirect(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        // A search keeps its progress, so each iteration needs a fresh one to walk through the
        // sizes again.
        BestFitSearch search(kLargestSize, kSmallestSize, kLargestSize);
        while (true)
        {
            // Scale relative to the font size in the parameters: size 20 gives 20 / 40 = 0.5.
            // Without the casts, an integer division would give 0 for every size below 40.
            env.parameters.sizeScale = static_cast<float>(search.GetSize()) / static_cast<float>(kLargestSize);
            TextLayout layout(env.units.data(), env.units.size(), *env.font, env.parameters, env.vertices);
            // Layout runs only if Prepare succeeds; a failure of either is recorded as a size that
            // does not fit.
            const bool fits = layout.Prepare() && layout.Layout();
            benchmark::DoNotOptimize(layout.GetVertices().data());
            // Tested after the layout, so the size the search settles on is laid out too before
            // the loop ends.
            if (search.IsDone())
                break;
            search.Record(fits);
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayoutRunsDirect);
}  // namespace

int main(int argc, char** argv)
{
    // The row names are plain strings and must match the registered functions; the compiler does
    // not catch a renamed one.
    return RatioReporter::RunAll(argc, argv,
                                 {{"Populate, cache hit over miss", "BM_PopulateCacheHit", "BM_PopulateCacheMiss"},
                                  {"Populate with best fit over its layout runs called directly",
                                   "BM_PopulateCacheMiss", "BM_LayoutRunsDirect"}});
}
