// The particle sort: keyed pairs, then the permutation applied in place.
#include "Runtime/ParticleSystem/ParticleSorting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"

namespace
{
// Reorders a particle buffer, and up to three arrays parallel to it, by an integer key per
// particle. SortParticles sorts small index and key pairs first, then moves the particles
// themselves by swaps, so the wide particle data is not touched while comparing.
constexpr float kSortKeyScale = 40000.0f;
constexpr size_t kStackPairBytes = 1999;

struct SortPair
{
    uint32_t index;
    int32_t key;
};
}  // namespace

int32_t ParticleSortKey(float value)
{
    // A value of 1.5 becomes 60000, and values less than 1/40000 apart can tie. NaN and values
    // beyond about 53687 either way are caught first, since casting them to an integer is
    // undefined.
    const double scaled = static_cast<double>(value) * kSortKeyScale;
    if (std::isnan(scaled))
        return 0;
    return static_cast<int32_t>(std::clamp(scaled, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

void SortParticles(const Matrix4x4f& matrix, ParticleBuffer& particles, int sortMode, ColorRGBA32* colors, float* sizes,
                   float* sheetPositions)
{
    const size_t count = particles.GetCount();
    if (sortMode == kParticleSortNone || count < 2)
        return;
    alignas(16) char stack[kStackPairBytes];
    SortPair* pairs = reinterpret_cast<SortPair*>(stack);
    void* heap = nullptr;
    // Pairs take 8 bytes, so 248 particles (1984 + 15 = 1999) still use the stack and 249 go to
    // the heap.
    if (count * sizeof(SortPair) + 15 > kStackPairBytes)
    {
        heap = LabelAlloc(count * sizeof(SortPair), alignof(SortPair), kMemTempAllocId);
        pairs = static_cast<SortPair*>(heap);
    }
    for (size_t i = 0; i < count; ++i)
    {
        float value;
        if (sortMode == kParticleSortByDepth)
        {
            // The matrix's translation is left out: it would shift each depth equally.
            const Vector3f& p = particles.position[i];
            value = matrix.Get(2, 0) * p.x + matrix.Get(2, 1) * p.y + matrix.Get(2, 2) * p.z;
        }
        else
        {
            const float age = particles.startLifetime[i] - particles.lifetime[i];
            // Keys ascend, so the particle meant to be in front ends up last.
            value = sortMode == kParticleSortOldestInFront ? age : -age;
        }
        pairs[i] = SortPair{static_cast<uint32_t>(i), ParticleSortKey(value)};
    }
    // Particles with equal keys may come out in any order.
    std::sort(pairs, pairs + count, [](const SortPair& a, const SortPair& b) { return a.key < b.key; });
    // pairs[i].index is the particle that belongs at i; follow each cycle with swaps.
    for (size_t start = 0; start < count; ++start)
    {
        size_t at = start;
        // For indices {2, 0, 1}, swapping 0 with 2 and then 2 with 1 completes the cycle. Settled
        // slots get their own index, so later starts skip them.
        while (pairs[at].index != start)
        {
            const size_t from = pairs[at].index;
            particles.SwapParticles(at, from);
            if (colors != nullptr)
                std::swap(colors[at], colors[from]);
            if (sizes != nullptr)
                std::swap(sizes[at], sizes[from]);
            if (sheetPositions != nullptr)
                std::swap(sheetPositions[at], sheetPositions[from]);
            pairs[at].index = static_cast<uint32_t>(at);
            at = from;
        }
        pairs[at].index = static_cast<uint32_t>(at);
    }
    if (heap != nullptr)
        LabelFree(heap, kMemTempAllocId);
}
