// The GI key set's difference of two 10,000-record sets that differ in 1 %
// of their keys, beside std::set_difference run both ways over the same keys
// as sorted vectors. After the table, prints our time as a ratio of the
// peer's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/GI/Enlighten/GIKeySet.h"

namespace
{
constexpr int kRecordCount = 10000;
// Every hundredth key of the wanted set is new.
constexpr int kChangedEvery = 100;

Hash128 KeyOf(uint64_t index) { return Hash128(index * 0x9E3779B97F4A7C15ull, index); }

struct KeySets
{
    std::vector<Hash128> current;
    std::vector<Hash128> wanted;
};

const KeySets& Keys()
{
    static const KeySets keys = [] {
        KeySets made;
        for (int index = 0; index < kRecordCount; ++index)
        {
            made.current.push_back(KeyOf(index));
            made.wanted.push_back(index % kChangedEvery == 0 ? KeyOf(index + kRecordCount) : KeyOf(index));
        }
        return made;
    }();
    return keys;
}

void BM_GIKeySetDifference(benchmark::State& state)
{
    GIKeySet<GIKeyRecord> current;
    GIKeySet<GIKeyRecord> wanted;
    for (const Hash128& key : Keys().current)
        current.Add({key});
    for (const Hash128& key : Keys().wanted)
        wanted.Add({key});
    for (auto _ : state)
    {
        GIKeyChanges<GIKeyRecord> changes;
        benchmark::DoNotOptimize(GIKeySet<GIKeyRecord>::Difference(current, wanted, changes));
    }
}

void BM_StdSetDifferenceBothWays(benchmark::State& state)
{
    std::vector<Hash128> current = Keys().current;
    std::vector<Hash128> wanted = Keys().wanted;
    std::sort(current.begin(), current.end());
    std::sort(wanted.begin(), wanted.end());
    for (auto _ : state)
    {
        std::vector<Hash128> added;
        std::vector<Hash128> removed;
        std::set_difference(wanted.begin(), wanted.end(), current.begin(), current.end(), std::back_inserter(added));
        std::set_difference(current.begin(), current.end(), wanted.begin(), wanted.end(), std::back_inserter(removed));
        benchmark::DoNotOptimize(added.size() + removed.size());
    }
}

BENCHMARK(BM_GIKeySetDifference);
BENCHMARK(BM_StdSetDifferenceBothWays);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"GIKeySet::Difference / std::set_difference both ways", "BM_GIKeySetDifference",
                                   "BM_StdSetDifferenceBothWays"}});
}
