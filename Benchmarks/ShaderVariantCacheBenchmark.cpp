// The program sets' variant cache beside absl::flat_hash_map holding the
// same keyword sets: each iteration looks up a stream of 4,096 requests
// drawn from 16 cached keyword sets (a pass's usual variety). The floor row
// computes only the cache's hash of each request, which its layout fixes.
#include <benchmark/benchmark.h>

#include <absl/container/flat_hash_map.h>
#include <absl/hash/hash.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Shaders/Shadrix/VariantCache.h"

namespace
{
constexpr int kKeys = 16;
constexpr int kRequests = 4096;
constexpr double kWarmUpSeconds = 0.5;

// Mixes both words of a keyword set, since absl's map has no hash for this struct by itself. Key
// equality is left to the type's own comparison.
struct KeywordSetHash
{
    size_t operator()(const ShaderKeywordSet& set) const { return absl::HashOf(set.words[0], set.words[1]); }
};

struct Keys
{
    Keys()
    {
        // The fixed seed repeats the same keys and requests on each run, so the rows compare on
        // identical input.
        std::mt19937_64 random(7);
        for (int i = 0; i < kKeys; ++i)
        {
            // A few keywords each, as a material and the global state enable them.
            ShaderKeywordSet set;
            // Draws may repeat, so a set gets between one and four distinct keywords, with indices
            // from 0 to 39.
            for (int bit = 0; bit < 4; ++bit)
                set.Enable(static_cast<int>(random() % 40));
            keys.push_back(set);
            values.push_back(reinterpret_cast<Shadrix::SubProgram*>(uintptr_t(16 * (i + 1))));
        }
        for (int i = 0; i < kRequests; ++i)
            requests.push_back(keys[random() % kKeys]);
    }
    std::vector<ShaderKeywordSet> keys;
    std::vector<Shadrix::SubProgram*> values;
    std::vector<ShaderKeywordSet> requests;
};

const Keys& GetKeys()
{
    // Built on the first call, which the rows make before their timed loops, so generating the
    // data is not measured.
    static const Keys s_Keys;
    return s_Keys;
}

void BM_VariantCacheLookup(benchmark::State& state)
{
    const Keys& keys = GetKeys();
    Shadrix::VariantCache cache;
    for (int i = 0; i < kKeys; ++i)
        cache.Insert(keys.keys[i], keys.values[i]);
    for (auto _ : state)
        for (const ShaderKeywordSet& request : keys.requests)
        {
            // Both the return value and the out parameter are kept alive below; otherwise the
            // compiler could drop part of the lookup.
            Shadrix::SubProgram* found = nullptr;
            benchmark::DoNotOptimize(cache.Find(request, found));
            benchmark::DoNotOptimize(found);
        }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_AbslFlatHashMapLookup(benchmark::State& state)
{
    const Keys& keys = GetKeys();
    absl::flat_hash_map<ShaderKeywordSet, Shadrix::SubProgram*, KeywordSetHash> map;
    for (int i = 0; i < kKeys; ++i)
        map[keys.keys[i]] = keys.values[i];
    for (auto _ : state)
        for (const ShaderKeywordSet& request : keys.requests)
        {
            auto found = map.find(request);
            // Requests are copies of inserted keys, so the lookups hit; the end test stays because
            // a real caller pays for it too.
            benchmark::DoNotOptimize(found != map.end() ? found->second : nullptr);
        }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_VariantCacheHashOnly(benchmark::State& state)
{
    const Keys& keys = GetKeys();
    for (auto _ : state)
        for (const ShaderKeywordSet& request : keys.requests)
            benchmark::DoNotOptimize(Shadrix::VariantCache::Hash(request));
    state.SetItemsProcessed(state.iterations() * kRequests);
}

BENCHMARK(BM_VariantCacheLookup)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_AbslFlatHashMapLookup)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_VariantCacheHashOnly)->MinWarmUpTime(kWarmUpSeconds);
}  // namespace

int main(int argc, char** argv)
{
    // The strings must match the registered function names; each row divides the first one's time
    // by the second's.
    return RatioReporter::RunAll(
        argc, argv,
        {{"variant cache / absl::flat_hash_map", "BM_VariantCacheLookup", "BM_AbslFlatHashMapLookup"},
         {"hash alone (floor) / absl::flat_hash_map", "BM_VariantCacheHashOnly", "BM_AbslFlatHashMapLookup"}});
}
