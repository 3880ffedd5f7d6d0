// Probe lighting for 10,000 probe-lit renderers whose cached cells are
// warm (each renderer still inside the cell of its last lookup): the
// interpolation's walk, weights and blend, against the floor that blends
// the same four probes per renderer from precomputed weights, which does
// less work and reads as much memory.
#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/LightProbeInterpolation.h"

namespace
{
constexpr int kRenderers = 10000;
// 512 origins fill an 8 by 8 by 8 grid. The constructor leaves the z step unbounded, so a larger
// count would add layers along z without overlapping cells.
constexpr int kCells = 512;

struct ProbeScene
{
    LightProbeData data;
    LightProbeCoefficients coefficients;
    std::vector<Vector3f> positions;
    // One entry per renderer, parallel to positions and out; weights holds four per renderer, so
    // renderer r owns weights r * 4 to r * 4 + 3.
    std::vector<int> cached;
    std::vector<float> weights;
    std::vector<SphericalHarmonicsL2> out;

    // kCells disjoint corner cells (probes on the axes of a shifted origin),
    // each its own neighbour, so a point inside ends the walk at once.
    ProbeScene()
    {
        std::mt19937 random(258);
        // Three local coordinates of at most about 0.3 sum to no more than about 0.9, so the
        // fourth weight stays near 0.1 or above and each point lies strictly inside its cell.
        std::uniform_real_distribution<float> coefficient(0.0f, 1.0f), inside(0.05f, 0.3f);
        for (int c = 0; c < kCells; ++c)
        {
            // Cell 75 gets grid steps 3, 1 and 1, hence origin (9, 3, 3). The spacing of 3 exceeds
            // the cell's extent of 1, which keeps cells apart.
            const Vector3f origin(static_cast<float>(c % 8) * 3.0f, static_cast<float>(c / 8 % 8) * 3.0f,
                                  static_cast<float>(c / 64) * 3.0f);
            const int first = static_cast<int>(data.positions.size());
            // The order matters: the axis probes come first and the origin last, so local x, y and
            // z are the weights of indices 0 to 2 and the remainder belongs to index 3.
            for (const Vector3f& offset : {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0)})
            {
                data.positions.push_back(origin + offset);
                data.hullRays.push_back(Vector3f(0, 0, 0));
                SphericalHarmonicsL2 sh;
                for (float& value : sh.coefficients)
                    value = coefficient(random);
                coefficients.GetBaked().push_back(sh);
            }
            Tetrahedron cell;
            for (int i = 0; i < 4; ++i)
            {
                cell.indices[i] = first + i;
                cell.neighbors[i] = c;
            }
            // The edges from the origin probe to the other three are the unit axes, so the matrix
            // that turns an offset into weights is the identity.
            for (int i = 0; i < 3; ++i)
                cell.matrix.e[i][i] = 1.0f;
            data.tetrahedra.push_back(cell);
        }
        std::uniform_int_distribution<int> pick(0, kCells - 1);
        for (int r = 0; r < kRenderers; ++r)
        {
            const int c = pick(random);
            // Each cell pushed four probes with its origin last, so cell c has its origin at c * 4
            // + 3.
            const Vector3f origin = data.positions[static_cast<size_t>(c * 4 + 3)];
            const Vector3f local(inside(random), inside(random), inside(random));
            positions.push_back(origin + local);
            cached.push_back(c);
            // A local point (0.1, 0.2, 0.3) stores 0.1, 0.2, 0.3 and 0.4, in the order of
            // cell.indices.
            weights.insert(weights.end(), {local.x, local.y, local.z, 1.0f - local.x - local.y - local.z});
        }
        out.resize(kRenderers);
    }
};

ProbeScene& Scene()
{
    // Built on the first call and shared, so both benchmarks read the same probes and construction
    // stays outside the timed loops.
    static ProbeScene scene;
    return scene;
}

void BM_InterpolateWarmCachedCells(benchmark::State& state)
{
    SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    ProbeScene& scene = Scene();
    for (auto _ : state)
    {
        for (int r = 0; r < kRenderers; ++r)
            GetInterpolatedLightProbe(scene.data, scene.coefficients, scene.positions[static_cast<size_t>(r)],
                                      scene.cached[static_cast<size_t>(r)], scene.out[static_cast<size_t>(r)], 1.0f);
        benchmark::DoNotOptimize(scene.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}

void BM_BlendFourProbesFromPrecomputedWeights(benchmark::State& state)
{
    ProbeScene& scene = Scene();
    const std::vector<SphericalHarmonicsL2>& baked = scene.coefficients.GetBaked();
    for (auto _ : state)
    {
        for (int r = 0; r < kRenderers; ++r)
        {
            const Tetrahedron& cell = scene.data.tetrahedra[static_cast<size_t>(scene.cached[static_cast<size_t>(r)])];
            SphericalHarmonicsL2& out = scene.out[static_cast<size_t>(r)];
            // The output still holds the previous pass's blend, and the four weighted probes are
            // summed into it, so it must start from zero.
            out.SetZero();
            for (int i = 0; i < 4; ++i)
                out.AddWeighted(baked[static_cast<size_t>(cell.indices[i])],
                                scene.weights[static_cast<size_t>(r * 4 + i)]);
        }
        benchmark::DoNotOptimize(scene.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}

BENCHMARK(BM_InterpolateWarmCachedCells);
BENCHMARK(BM_BlendFourProbesFromPrecomputedWeights);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {
            {"probe interpolation, warm cells / floor blending precomputed weights (goal <= 2)",
             "BM_InterpolateWarmCachedCells", "BM_BlendFourProbesFromPrecomputedWeights"},
        });
}
