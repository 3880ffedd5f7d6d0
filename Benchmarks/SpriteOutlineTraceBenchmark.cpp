// Sprite outline tracing of 1024 x 1024 alpha masks, one blob with holes and
// one of speckle noise, with the 2D polygon collider's settings, beside
// potrace's potrace_trace on the same bitmap; the floor is one pass over the
// mask testing each pixel's alpha. Prints our time over potrace's for both
// masks (goal <= 2) and over the floor.
//
// potrace's default parameters drop every region of two pixels or fewer
// before fitting it, which on the speckle mask is nearly all of them, while
// the collider's trace keeps every speck. So potrace also runs keeping every
// region (turdsize 0), which is the same job, and on the mask as dilated for
// the trace, which hands it that step.
#include <benchmark/benchmark.h>
#include <potracelib.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Geometry/SpriteOutlineTracer.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kSide = 1024;
constexpr int kThreshold = 200;
constexpr int kColliderDilation = 1;
constexpr float kColliderAmount = 0.75f;
constexpr float kOutlineOffset = 1.0f;
constexpr int kWordBits = static_cast<int>(sizeof(potrace_word) * 8);

enum MaskKind
{
    kBlobWithHoles = 0,
    kSpeckleNoise = 1,
};

struct PotraceBitmap
{
    std::vector<potrace_word> words;
    potrace_bitmap_t bitmap{};

    // The bitmap of the cells `solid` sets, kSide x kSide.
    template <class Solid> void Fill(Solid solid)
    {
        const int wordsPerRow = (kSide + kWordBits - 1) / kWordBits;
        words.assign(static_cast<size_t>(wordsPerRow) * kSide, 0);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (solid(x, y))
                    words[static_cast<size_t>(y) * wordsPerRow + x / kWordBits] |= potrace_word(1)
                                                                                   << (kWordBits - 1 - x % kWordBits);
        bitmap = potrace_bitmap_t{kSide, kSide, wordsPerRow, words.data()};
    }
};

struct Mask
{
    std::vector<uint8_t> rgba;
    PotraceBitmap plain;
    // Grown by the collider's dilation (city-block distance 1), as the
    // trace sees it.
    PotraceBitmap dilated;
};

const Mask& GetMask(int kind)
{
    static Mask masks[2];
    Mask& mask = masks[kind];
    if (!mask.rgba.empty())
        return mask;
    mask.rgba.assign(static_cast<size_t>(kSide) * kSide * 4, 0);
    std::mt19937 random(1024);
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            bool solid = false;
            if (kind == kBlobWithHoles)
            {
                const float dx = x - 512.0f, dy = y - 512.0f;
                const bool disc = dx * dx + dy * dy < 480.0f * 480.0f;
                // A 6 x 6 grid of round holes.
                const float hx = std::fmod(static_cast<float>(x), 128.0f) - 64.0f;
                const float hy = std::fmod(static_cast<float>(y), 128.0f) - 64.0f;
                solid = disc && hx * hx + hy * hy > 24.0f * 24.0f;
            }
            else
                solid = random() % 100 < 3;
            mask.rgba[(static_cast<size_t>(y) * kSide + x) * 4 + 3] = solid ? 255 : 0;
        }
    }
    const auto solid = [&mask](int x, int y) {
        return x >= 0 && y >= 0 && x < kSide && y < kSide &&
               mask.rgba[(static_cast<size_t>(y) * kSide + x) * 4 + 3] > kThreshold;
    };
    static_assert(kColliderDilation == 1, "the dilated bitmap grows each cell by one");
    mask.plain.Fill(solid);
    mask.dilated.Fill([&solid](int x, int y) {
        return solid(x, y) || solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1);
    });
    return mask;
}

void BM_SpriteOutlineTrace(benchmark::State& state)
{
    const Mask& mask = GetMask(static_cast<int>(state.range(0)));
    size_t paths = 0;
    for (auto _ : state)
    {
        SpriteOutlineTracer tracer;
        tracer.Trace(mask.rgba.data(), kSide, kSide, kThreshold, SpriteOutlineTracer::kKeepHolesFlag, kColliderDilation,
                     kOutlineSimplifyRemoval, kColliderAmount, kOutlineOffset);
        paths = tracer.GetPaths().size();
        benchmark::DoNotOptimize(paths);
    }
    state.counters["paths"] = static_cast<double>(paths);
}

void RunPotrace(benchmark::State& state, int turdSize, PotraceBitmap Mask::*input)
{
    const potrace_bitmap_t& bitmap = (GetMask(static_cast<int>(state.range(0))).*input).bitmap;
    potrace_param_t* param = potrace_param_default();
    if (turdSize >= 0)
        param->turdsize = turdSize;
    size_t paths = 0;
    for (auto _ : state)
    {
        potrace_state_t* traced = potrace_trace(param, &bitmap);
        benchmark::DoNotOptimize(traced);
        paths = 0;
        for (const potrace_path_t* path = traced != nullptr ? traced->plist : nullptr; path != nullptr;
             path = path->next)
            ++paths;
        potrace_state_free(traced);
    }
    potrace_param_free(param);
    state.counters["paths"] = static_cast<double>(paths);
}

constexpr int kPotraceDefaultTurdSize = -1;

void BM_Potrace(benchmark::State& state) { RunPotrace(state, kPotraceDefaultTurdSize, &Mask::plain); }

void BM_PotraceKeepingEveryRegion(benchmark::State& state) { RunPotrace(state, 0, &Mask::plain); }

// Handed the dilation the trace does itself.
void BM_PotraceOfTheDilatedMaskKeepingEveryRegion(benchmark::State& state) { RunPotrace(state, 0, &Mask::dilated); }

void BM_ReadEveryAlpha(benchmark::State& state)
{
    const Mask& mask = GetMask(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        size_t solid = 0;
        for (size_t i = 3; i < mask.rgba.size(); i += 4)
            solid += mask.rgba[i] > kThreshold;
        benchmark::DoNotOptimize(solid);
    }
}

BENCHMARK(BM_SpriteOutlineTrace)->Arg(kBlobWithHoles)->Arg(kSpeckleNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Potrace)->Arg(kBlobWithHoles)->Arg(kSpeckleNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotraceKeepingEveryRegion)->Arg(kBlobWithHoles)->Arg(kSpeckleNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotraceOfTheDilatedMaskKeepingEveryRegion)
    ->Arg(kBlobWithHoles)
    ->Arg(kSpeckleNoise)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryAlpha)->Arg(kBlobWithHoles)->Arg(kSpeckleNoise)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    StartRuntime();
    return RatioReporter::RunAll(
        argc, argv,
        {
            {"Trace / potrace_trace, blob with holes (goal <= 2)", "BM_SpriteOutlineTrace/0", "BM_Potrace/0"},
            {"Trace / potrace_trace, speckle noise (goal <= 2)", "BM_SpriteOutlineTrace/1", "BM_Potrace/1"},
            {"Trace / potrace_trace keeping every region, blob with holes (goal <= 2)", "BM_SpriteOutlineTrace/0",
             "BM_PotraceKeepingEveryRegion/0"},
            {"Trace / potrace_trace keeping every region, speckle noise (goal <= 2)", "BM_SpriteOutlineTrace/1",
             "BM_PotraceKeepingEveryRegion/1"},
            {"Trace / potrace_trace of the dilated mask keeping every region, speckle noise", "BM_SpriteOutlineTrace/1",
             "BM_PotraceOfTheDilatedMaskKeepingEveryRegion/1"},
            {"Trace / floor reading each alpha, blob with holes", "BM_SpriteOutlineTrace/0", "BM_ReadEveryAlpha/0"},
            {"Trace / floor reading each alpha, speckle noise", "BM_SpriteOutlineTrace/1", "BM_ReadEveryAlpha/1"},
        });
}
