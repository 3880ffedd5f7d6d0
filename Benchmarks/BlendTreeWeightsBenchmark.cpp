// ComputeFreeformDirectionalWeights for a node of eight children (a centre
// and seven around it at two distances) over a circle of inputs, beside a
// flat loop of the same arithmetic over plain arrays (the floor). After
// the table, prints the weights' time as a ratio of the loop's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/Kinetra/BlendTreeWorkspace.h"

namespace
{
using namespace kinetra;

// Child 0 is the centre; the other seven lie around it. The weight and scratch arrays are sized by
// this as well.
constexpr uint32_t kChildren = 8;
constexpr int kInputs = 64;
// Both names must match the benchmark functions exactly, because main hands them to the reporter
// as text.
const char* const kOurs = "BM_FreeformDirectionalWeights";
const char* const kFloor = "BM_FlatFreeformDirectionalLoop";

float Dot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }

// The children, their magnitudes, neighbour lists and pair data as the controller data holds them.
struct Freeform
{
    // The data's arrays are allocated from this arena, so it is declared first and therefore
    // destroyed after them.
    memory::ChainedAllocator arena{1 << 14};
    Blend2dDataConstant data;
    std::vector<Vector2f> inputs;

    Freeform()
    {
        std::vector<Vector2f> positions{{0, 0}};
        for (uint32_t i = 1; i < kChildren; ++i)
        {
            // Seven steps of about 51.4 degrees; child 7 comes round to the positive x axis.
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / (kChildren - 1);
            // Odd children sit at distance 2 and even ones at 1, so neighbours on the circle
            // mostly differ in magnitude as well as angle.
            const float radius = i % 2 == 0 ? 1.0f : 2.0f;
            positions.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        }
        const uint32_t n = kChildren;
        data.m_ChildPositionArray.Resize(arena, n);
        data.m_ChildMagnitudeArray.Resize(arena, n);
        // A full table of 64 ordered pairs, read at j * n + i. The loops here skip the diagonal,
        // where a child would meet itself.
        data.m_ChildPairVectorArray.Resize(arena, n * n);
        data.m_ChildPairAvgMagInvArray.Resize(arena, n * n);
        data.m_ChildNeighborListArray.Resize(arena, n);
        for (uint32_t i = 0; i < n; ++i)
        {
            data.m_ChildPositionArray[i] = positions[i];
            data.m_ChildMagnitudeArray[i] = std::sqrt(Dot(positions[i], positions[i]));
        }
        for (uint32_t i = 0; i < n; ++i)
        {
            // Every child is a neighbour of every other. For child 2 the list is 0, 1, 3, 4, 5, 6,
            // 7.
            data.m_ChildNeighborListArray[i].m_NeighborArray.Resize(arena, n - 1);
            uint32_t next = 0;
            for (uint32_t j = 0; j < n; ++j)
            {
                if (j == i)
                    continue;
                data.m_ChildNeighborListArray[i].m_NeighborArray[next++] = j;
                const float average = 0.5f * (data.m_ChildMagnitudeArray[i] + data.m_ChildMagnitudeArray[j]);
                // The average is zero only if both children lie at the origin; the test avoids
                // that division. Magnitudes 1 and 2 average 1.5 and give a factor of about 0.667.
                const float factor = average > 0.0f ? 1.0f / average : 0.0f;
                const Vector2f& a = positions[i];
                const Vector2f& b = positions[j];
                // X is the signed angle from child i to child j, positive anticlockwise, taken
                // from the cross and dot products. Y is the difference in magnitude divided by the
                // pair's average: from 1 to 2 it is about 0.667.
                data.m_ChildPairVectorArray[j * n + i] =
                    Vector2f(std::atan2(a.x * b.y - a.y * b.x, Dot(a, b)),
                             (data.m_ChildMagnitudeArray[j] - data.m_ChildMagnitudeArray[i]) * factor);
                data.m_ChildPairAvgMagInvArray[j * n + i] = factor;
            }
        }
        for (int k = 0; k < kInputs; ++k)
        {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kInputs;
            // Cycles through 0.25, 0.625, 1, 1.375 and 1.75, so inputs fall inside and outside the
            // inner children. None is zero, which the flat loop needs when it divides by the
            // input's length.
            const float radius = 0.25f + 1.5f * static_cast<float>(k % 5) / 4.0f;
            inputs.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        }
    }
};

void BM_FreeformDirectionalWeights(benchmark::State& run)
{
    // Building the children and inputs stays outside the timed loop.
    Freeform freeform;
    float weights[kChildren];
    Vector2f scratch[kChildren];
    int k = 0;
    for (auto _ : run)
    {
        const Vector2f& v = freeform.inputs[static_cast<size_t>(k)];
        ComputeFreeformDirectionalWeights(freeform.data, weights, scratch, v.x, v.y);
        benchmark::DoNotOptimize(weights);
        // Moves to another input each pass and wraps after 64, so the time is spread over the
        // circle and not tied to one direction.
        k = (k + 1) % kInputs;
    }
}

// The same arithmetic over plain arrays: the neighbours are every other
// child, so the lists need not be read.
void BM_FlatFreeformDirectionalLoop(benchmark::State& run)
{
    Freeform freeform;
    const uint32_t n = kChildren;
    // Copied out of the arena before timing, so the loop reads only plain vectors.
    std::vector<Vector2f> p(freeform.data.m_ChildPositionArray.begin(), freeform.data.m_ChildPositionArray.end());
    std::vector<float> m(freeform.data.m_ChildMagnitudeArray.begin(), freeform.data.m_ChildMagnitudeArray.end());
    std::vector<Vector2f> pairs(freeform.data.m_ChildPairVectorArray.begin(),
                                freeform.data.m_ChildPairVectorArray.end());
    std::vector<float> factors(freeform.data.m_ChildPairAvgMagInvArray.begin(),
                               freeform.data.m_ChildPairAvgMagInvArray.end());
    float weights[kChildren];
    Vector2f in[kChildren];
    int k = 0;
    for (auto _ : run)
    {
        const Vector2f v = freeform.inputs[static_cast<size_t>(k)];
        const float h = std::sqrt(Dot(v, v));
        for (uint32_t i = 0; i < n; ++i)
        {
            // The centre has no direction. Its angle stays 0, which also avoids dividing by its
            // zero length.
            const bool zero = p[i].x == 0.0f && p[i].y == 0.0f;
            float a = 0.0f;
            if (!zero)
            {
                // Rounding can push the cosine slightly past 1, for which acos would return NaN;
                // hence the clamp.
                a = std::acos(std::clamp(Dot(p[i], v) / (h * std::sqrt(Dot(p[i], p[i]))), -1.0f, 1.0f));
                // Acos gives only 0 to pi. The cross product supplies the side: an input clockwise
                // of the child gets a negative angle.
                if (p[i].x * v.y - p[i].y * v.x < 0.0f)
                    a = -a;
            }
            in[i] = Vector2f(a, h - m[i]);
        }
        float sum = 0.0f;
        for (uint32_t i = 0; i < n; ++i)
        {
            // Starts from the angle alone: 1 in the child's own direction, 0.5 at a right angle, 0
            // directly opposite.
            float w = 1.0f - std::fabs(in[i].x) / std::numbers::pi_v<float>;
            // The weight can only fall from here, so the scan stops once it reaches zero.
            for (uint32_t j = 0; j < n && w > 0.0f; ++j)
            {
                if (j == i)
                    continue;
                const Vector2f pair = pairs[j * n + i];
                float px = pair.x;
                float ax = in[i].x;
                // The stored pair angle means nothing when one child is the centre. If i is the
                // centre, the input's angle from j stands in for it; if j is, the input's angle
                // from i does. Two children in the same direction are compared by magnitude alone.
                if (p[i].x == 0.0f && p[i].y == 0.0f)
                    px = in[j].x;
                else if (p[j].x == 0.0f && p[j].y == 0.0f)
                    px = ax;
                else if (px == 0.0f)
                    ax = px;
                // Projects the input onto the line from child i to child j: 1 at i, 0 at j, 0.5
                // halfway. The magnitude difference is scaled by the pair's factor first, to match
                // the stored pair vector.
                const float g =
                    1.0f - (px * ax + pair.y * (in[i].y * factors[j * n + i])) / (px * px + pair.y * pair.y);
                w = g <= 0.0f ? 0.0f : std::min(w, g);
            }
            weights[i] = w;
            sum += w;
        }
        // Makes the weights add up to 1. If every weight is zero, each child gets an equal share
        // of 0.125.
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = sum > 0.0f ? weights[i] * (1.0f / sum) : 1.0f / n;
        benchmark::DoNotOptimize(weights);
        k = (k + 1) % kInputs;
    }
}

BENCHMARK(BM_FreeformDirectionalWeights);
BENCHMARK(BM_FlatFreeformDirectionalLoop);

}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, {{"freeform directional weights / flat loop (floor)", kOurs, kFloor}});
}
