// Half <-> float array conversion (the rows the blitter converts) against the
// F16C instructions (eight values per instruction; built with -mf16c and
// run only where the processor has them), with a floor beside each: a loop
// that loads and stores the same arrays.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Numerics/HalfConversion.h"

namespace
{
// 1,048,576 values, a multiple of 8, so the F16C loops end exactly at the array's end and need no
// tail loop.
constexpr size_t kValues = 1 << 20;

struct Arrays
{
    Arrays() : floats(kValues), halves(kValues)
    {
        InitHalfTables();
        // A fixed seed gives the same arrays on every run. It must not be zero, because the
        // xorshift steps below would then yield zero forever.
        uint32_t state = 88172645u;
        for (size_t i = 0; i < kValues; ++i)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Normal halves over +-2^-14 .. 2^15, the common case of pixels.
            floats[i] = static_cast<float>(static_cast<int32_t>(state % 200001) - 100000) / 3.0f;
            // The inputs reach 100000 / 3, about 33333, below the largest finite half of 65504, so
            // none becomes infinity. The smallest nonzero magnitude is 1/3.
            halves[i] = FloatToHalf(floats[i]);
        }
    }
    std::vector<float> floats;
    std::vector<uint16_t> halves;
};

// The rows share this one pair of arrays and overwrite their destination, so a row reads whatever
// the rows before it left in its source.
Arrays& Data()
{
    static Arrays arrays;
    return arrays;
}

// Asked at run time because building with -mf16c only lets the compiler emit the instructions; a
// processor without them would fault.
bool HasF16C() { return __builtin_cpu_supports("f16c"); }

void BM_FloatToHalf_Rows(benchmark::State& state)
{
    Arrays& a = Data();
    for (auto _ : state)
    {
        FloatToHalfRow(a.floats.data(), a.halves.data(), kValues);
        benchmark::ClobberMemory();
    }
}

void BM_FloatToHalf_F16C(benchmark::State& state)
{
    if (!HasF16C())
    {
        state.SkipWithError("no F16C on this processor");
        return;
    }
    Arrays& a = Data();
    for (auto _ : state)
    {
        // Eight floats fill a 256-bit register and narrow to eight halves in 128 bits. The
        // unaligned loads and stores are needed because a vector's storage need not be 32-byte
        // aligned.
        for (size_t i = 0; i < kValues; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&a.halves[i]),
                             _mm256_cvtps_ph(_mm256_loadu_ps(&a.floats[i]), _MM_FROUND_TO_NEAREST_INT));
        benchmark::ClobberMemory();
    }
}

void BM_FloatToHalf_Floor(benchmark::State& state)
{
    Arrays& a = Data();
    for (auto _ : state)
    {
        for (size_t i = 0; i < kValues; ++i)
        {
            uint32_t bits;
            std::memcpy(&bits, &a.floats[i], sizeof(bits));
            // Keeps the top 16 bits and converts nothing: 1.0f is 0x3F800000 and stores 0x3F80,
            // while the half for 1.0 is 0x3C00.
            a.halves[i] = static_cast<uint16_t>(bits >> 16);
        }
        benchmark::ClobberMemory();
    }
}

void BM_HalfToFloat_Rows(benchmark::State& state)
{
    Arrays& a = Data();
    for (auto _ : state)
    {
        HalfToFloatRow(a.halves.data(), a.floats.data(), kValues);
        benchmark::ClobberMemory();
    }
}

void BM_HalfToFloat_F16C(benchmark::State& state)
{
    if (!HasF16C())
    {
        state.SkipWithError("no F16C on this processor");
        return;
    }
    Arrays& a = Data();
    for (auto _ : state)
    {
        // Widening is exact, so unlike the other direction this takes no rounding mode.
        for (size_t i = 0; i < kValues; i += 8)
            _mm256_storeu_ps(&a.floats[i],
                             _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&a.halves[i]))));
        benchmark::ClobberMemory();
    }
}

void BM_HalfToFloat_Floor(benchmark::State& state)
{
    Arrays& a = Data();
    for (auto _ : state)
    {
        for (size_t i = 0; i < kValues; ++i)
        {
            // The reverse of the other floor: 0x3F80 becomes 0x3F800000, the bits of 1.0f.
            const uint32_t bits = static_cast<uint32_t>(a.halves[i]) << 16;
            std::memcpy(&a.floats[i], &bits, sizeof(bits));
        }
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_FloatToHalf_Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatToHalf_F16C)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatToHalf_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HalfToFloat_Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HalfToFloat_F16C)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HalfToFloat_Floor)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        for (const char* row : {"FloatToHalf", "HalfToFloat"})
        {
            // The names are put together from the direction and a suffix, such as
            // BM_FloatToHalf_Rows, so renaming a benchmark function means changing these strings
            // too.
            const double ours = reporter.Time(std::string("BM_") + row + "_Rows");
            const double peer = reporter.Time(std::string("BM_") + row + "_F16C");
            const double floor = reporter.Time(std::string("BM_") + row + "_Floor");
            // Prints a direction only when all three times are positive, which also keeps the
            // divisors from being zero.
            if (ours > 0 && peer > 0 && floor > 0)
                std::printf("%-12s rows/F16C %.2f (goal <= 3), rows/floor %.2f, F16C/floor %.2f\n", row, ours / peer,
                            ours / floor, peer / floor);
        }
    });
}
