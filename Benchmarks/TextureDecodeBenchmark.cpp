// CPU decoding of 1024 x 1024 ETC2_RGBA8 and PVRTC_RGBA4 images against
// libsquish's DXT5 decompression of the same size, the nearest block-decoder
// peer (it does less work per block), with a floor beside them: a memcpy of
// the 4 MiB RGBA32 output. Every row runs on one thread.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <squish.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// Each decoder row builds its compressed input and its output buffer before the loop, then times
// the decoding alone, over and over into the same buffer. The reporter collects the row times, and
// main combines them into ratios once all rows have run.
constexpr int kEdge = 1024;
// Four bytes per pixel: 1024 * 1024 * 4 = 4,194,304.
constexpr size_t kOutputBytes = size_t{kEdge} * kEdge * 4;

std::vector<uint8_t> RandomData(int format)
{
    std::vector<uint8_t> data(CalculateImageSize(kEdge, kEdge, format));
    uint32_t seed = 2463534242u;
    for (uint8_t& byte : data)
    {
        // A xorshift step. The seed must not be zero, since zero would stay zero; as it restarts
        // at the same value, every call for a format yields the same bytes.
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        byte = static_cast<uint8_t>(seed);
    }
    return data;
}

void Decode(benchmark::State& state, int format)
{
    const std::vector<uint8_t> source = RandomData(format);
    std::vector<uint8_t> output(kOutputBytes);
    for (auto _ : state)
    {
        DecompressTextureImage(format, kEdge, kEdge, source.data(), source.size(), kEdge, kEdge, output.data(),
                               output.size());
        // Makes the compiler assume the output is read, so the writes cannot be dropped as unused.
        benchmark::ClobberMemory();
    }
}

void BM_ETC2RGBA8_Moxel(benchmark::State& state) { Decode(state, kTexFormatETC2_RGBA8); }
void BM_PVRTCRGBA4_Moxel(benchmark::State& state) { Decode(state, kTexFormatPVRTC_RGBA4); }

void BM_DXT5_Squish(benchmark::State& state)
{
    const std::vector<uint8_t> source = RandomData(kTexFormatDXT5);
    std::vector<uint8_t> output(kOutputBytes);
    for (auto _ : state)
    {
        squish::DecompressImage(output.data(), kEdge, kEdge, source.data(), squish::kDxt5);
        benchmark::ClobberMemory();
    }
}

void BM_Output_Floor(benchmark::State& state)
{
    // Both buffers are filled on construction, so the first write to their memory falls outside
    // the timing.
    const std::vector<uint8_t> from(kOutputBytes, 0x5A);
    std::vector<uint8_t> to(kOutputBytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), kOutputBytes);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ETC2RGBA8_Moxel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PVRTCRGBA4_Moxel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DXT5_Squish)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Output_Floor)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Must come before the benchmarks run, as it limits the OpenMP parallel regions that start
    // afterwards.
    omp_set_num_threads(1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double squish = reporter.Time("BM_DXT5_Squish");
    const double floor = reporter.Time("BM_Output_Floor");
    for (const char* row : {"ETC2RGBA8", "PVRTCRGBA4"})
    {
        // Rebuilds the registered name, for example BM_ETC2RGBA8_Moxel, so the function names must
        // keep this pattern.
        const double ours = reporter.Time(std::string("BM_") + row + "_Moxel");
        // Needs all three times to be positive, which also keeps the divisions from dividing by
        // zero.
        if (ours > 0 && squish > 0 && floor > 0)
            std::printf("%-10s moxel/squish %.2f (goal <= 2), moxel/floor %.2f, squish/floor %.2f\n", row,
                        ours / squish, ours / floor, squish / floor);
    }
    benchmark::Shutdown();
    return 0;
}
