// Culling 100,000 boxes against 6 planes: the prepared four-wide test
// against the one-plane-at-a-time test and against the same arithmetic on
// Eigen's Array4f; floor: one pass that reads every box.
#include <Eigen/Core>

#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Geometry/PlaneBounds.h"

namespace
{
// One shared CullingData holds the random boxes and the planes in two forms: plain for the scalar
// test, and regrouped by fours for the optimized and Eigen tests. Each benchmark fetches it before
// its timed loop, then passes a predicate to CountVisible, which runs it over all the boxes. The
// loop and the counting are therefore the same in all four, and the time differences come from the
// predicate.
constexpr int kBoxes = 100000;

struct CullingData
{
    std::vector<AABB> boxes;
    Plane planes[kFrustumPlaneCount] = {
        {Vector3f(-1, 0, 0), 10.0f}, {Vector3f(1, 0, 0), 10.0f},  {Vector3f(0, -1, 0), 10.0f},
        {Vector3f(0, 1, 0), 10.0f},  {Vector3f(0, 0, -1), 10.0f}, {Vector3f(0.2f, 0.1f, 0.97f), 10.0f},
    };
    float groups[8 * 4] = {};
    // Must stay declared after planes and groups, because members initialise in declaration order:
    // the call reads planes and fills groups. Were groups declared later, its zero initialiser
    // would wipe the prepared values.
    int groupCount = PrepareOptimizedPlanes(planes, kFrustumPlaneCount, groups);

    CullingData()
    {
        // The fixed seed gives the same boxes in every process. Centres reach 14 while the planes
        // stand near 10, so some boxes fall outside and others straddle a plane.
        std::mt19937 random(59);
        std::uniform_real_distribution<float> position(-14.0f, 14.0f), extent(0.1f, 2.0f);
        for (int i = 0; i < kBoxes; ++i)
            boxes.push_back(AABB{Vector3f(position(random), position(random), position(random)),
                                 Vector3f(extent(random), extent(random), extent(random))});
    }
};

CullingData& Data()
{
    static CullingData data;
    return data;
}

template <class Test> void CountVisible(benchmark::State& state, Test&& test)
{
    const CullingData& data = Data();
    for (auto _ : state)
    {
        int visible = 0;
        for (const AABB& box : data.boxes)
            visible += test(box) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kBoxes);
}

void BM_IntersectAABBPlaneBoundsOptimized(benchmark::State& state)
{
    const CullingData& data = Data();
    CountVisible(state,
                 [&](const AABB& box) { return IntersectAABBPlaneBoundsOptimized(box, data.groups, data.groupCount); });
}

void BM_IntersectAABBPlaneBounds(benchmark::State& state)
{
    const CullingData& data = Data();
    CountVisible(state,
                 [&](const AABB& box) { return IntersectAABBPlaneBounds(box, data.planes, kFrustumPlaneCount); });
}

void BM_EigenArray4fPlaneBounds(benchmark::State& state)
{
    const CullingData& data = Data();
    CountVisible(state, [&](const AABB& box) {
        for (int group = 0; group < data.groupCount; group += 4)
        {
            // A group is 16 floats: four x normals, four y, four z, four distances. The index
            // counts planes, so group 4 starts at float 16 and ends at 32, the array's length.
            const float* at = data.groups + group * 4;
            const Eigen::Map<const Eigen::Array4f> nx(at), ny(at + 4), nz(at + 8), distance(at + 12);
            const Eigen::Array4f dot = nx * box.center.x + ny * box.center.y + nz * box.center.z;
            const Eigen::Array4f reach = nx.abs() * box.extents.x + ny.abs() * box.extents.y + nz.abs() * box.extents.z;
            // A box is outside once its nearest corner is behind one plane. For the first plane,
            // centre x = 13 and extent 1 give 10 - 13 + 1 = -2, culled; x = 11.5 and extent 2 give
            // 0.5, kept.
            if (((distance + dot) + reach < 0.0f).any())
                return false;
        }
        return true;
    });
}

void BM_ReadEveryBox(benchmark::State& state)
{
    CountVisible(state, [](const AABB& box) { return box.center.x + box.extents.x > 0.0f; });
}

BENCHMARK(BM_IntersectAABBPlaneBoundsOptimized);
BENCHMARK(BM_IntersectAABBPlaneBounds);
BENCHMARK(BM_EigenArray4fPlaneBounds);
BENCHMARK(BM_ReadEveryBox);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {
            {"IntersectAABBPlaneBoundsOptimized / scalar IntersectAABBPlaneBounds (goal <= 0.5)",
             "BM_IntersectAABBPlaneBoundsOptimized", "BM_IntersectAABBPlaneBounds"},
            {"IntersectAABBPlaneBoundsOptimized / Eigen Array4f (goal <= 1.1)", "BM_IntersectAABBPlaneBoundsOptimized",
             "BM_EigenArray4fPlaneBounds"},
            {"IntersectAABBPlaneBoundsOptimized / floor reading the boxes", "BM_IntersectAABBPlaneBoundsOptimized",
             "BM_ReadEveryBox"},
        });
}
