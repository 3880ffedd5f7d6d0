// The engine's checksum over 1 MiB beside zlib's crc32 over the same buffer.
// zlib is a peer for speed only: its values differ from ours by design.
// After the table, prints our throughput as a ratio of zlib's (GB: 10^9
// bytes; the table's G/s are 2^30).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Support/Crc32.h"

namespace
{
constexpr size_t kBufferSize = 1 << 20;
const char* const kOurs = "BM_Crc32Update";
const char* const kPeer = "BM_ZlibCrc32";

const std::vector<uint8_t>& Buffer()
{
    static const std::vector<uint8_t> bytes = []
    {
        std::vector<uint8_t> pattern(kBufferSize);
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = static_cast<uint8_t>(i * 37 + 11 + (i >> 8));
        return pattern;
    }();
    return bytes;
}

void BM_Crc32Update(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32Finish(Crc32Update(Crc32Init(), bytes.data(), bytes.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_ZlibCrc32(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_Crc32Update);
BENCHMARK(BM_ZlibCrc32);

void PrintRatio(const RatioReporter& reporter)
{
    const double ours = reporter.Counter(kOurs, "bytes_per_second");
    const double peer = reporter.Counter(kPeer, "bytes_per_second");
    if (ours > 0 && peer > 0)
        std::printf("Crc32Update %.2f GB/s, zlib crc32 %.2f GB/s: ratio %.2f\n", ours / 1e9, peer / 1e9, ours / peer);
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatio(reporter); });
}
