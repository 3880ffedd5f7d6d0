// Sprite outline tracing of 1024 x 1024 alpha masks, one blob with holes and
// one of speckle noise, with the 2D polygon collider's settings, beside
// potrace's potrace_trace on the same bitmap; the floor is one pass over the
// mask testing each pixel's alpha. Prints our time over potrace's for both
// masks (goal <= 2) and over the floor.
#include <benchmark/benchmark.h>
#include <potracelib.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Geometry/SpriteOutlineTracer.h"
#include "Runtime/Player/RuntimeStartup.h"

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

struct Mask
{
    std::vector<uint8_t> rgba;
    std::vector<potrace_word> words;
    potrace_bitmap_t bitmap{};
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
    const int wordsPerRow = (kSide + kWordBits - 1) / kWordBits;
    mask.words.assign(static_cast<size_t>(wordsPerRow) * kSide, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (mask.rgba[(static_cast<size_t>(y) * kSide + x) * 4 + 3] > kThreshold)
                mask.words[static_cast<size_t>(y) * wordsPerRow + x / kWordBits] |= potrace_word(1)
                                                                                    << (kWordBits - 1 - x % kWordBits);
    mask.bitmap = potrace_bitmap_t{kSide, kSide, wordsPerRow, mask.words.data()};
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

void BM_Potrace(benchmark::State& state)
{
    const Mask& mask = GetMask(static_cast<int>(state.range(0)));
    potrace_param_t* param = potrace_param_default();
    for (auto _ : state)
    {
        potrace_state_t* traced = potrace_trace(param, &mask.bitmap);
        benchmark::DoNotOptimize(traced);
        potrace_state_free(traced);
    }
    potrace_param_free(param);
}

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
            {"Trace / floor reading each alpha, blob with holes", "BM_SpriteOutlineTrace/0", "BM_ReadEveryAlpha/0"},
            {"Trace / floor reading each alpha, speckle noise", "BM_SpriteOutlineTrace/1", "BM_ReadEveryAlpha/1"},
        });
}
