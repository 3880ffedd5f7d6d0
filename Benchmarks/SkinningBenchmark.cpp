// CPU skinning: one record of 10,000 vertices with four influences
// (position, normal, tangent) deformed by the portable routine and by the
// vector kernels, beside an Eigen loop doing the same weighted sum and a
// copy of the same bytes (the floor); and the frame pass over 50 records of
// 2,000 vertices as worker jobs against the same records on one thread,
// with the same jobs only copying as the floor of the machine's bandwidth.
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <cstring>
#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Math/Simd/BoneInfluences.h"
#include "Runtime/Renderers/MeshSkinning.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobBatchDispatcher.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kBones = 64;
// Position and normal take three floats each and the tangent four, which makes a stride of 40
// bytes.
constexpr int kFloatsPerVertex = 10;
constexpr int kStride = kFloatsPerVertex * 4;

std::mt19937& Random()
{
    // One generator serves all cases, so a case's values depend on how many were built before it,
    // for instance when a filter skips some rows.
    static std::mt19937 random(7);
    return random;
}

// One renderer's worth of skinning data and its destination.
struct SkinCase
{
    // The destination takes its size from source, which works because members are initialised in
    // declaration order: source must stay declared before destination.
    explicit SkinCase(int vertices)
        : source(static_cast<size_t>(vertices) * kFloatsPerVertex), destination(source.size()),
          weights(static_cast<size_t>(vertices)), bones(kBones)
    {
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        std::uniform_int_distribution<int32_t> bone(0, kBones - 1);
        for (float& f : source)
            f = value(Random());
        // The weights add up to 1 for every vertex. Bones are drawn independently, so a vertex may
        // name the same bone more than once.
        for (BoneWeight& w : weights)
            w = BoneWeight{{0.4f, 0.3f, 0.2f, 0.1f}, {bone(Random()), bone(Random()), bone(Random()), bone(Random())}};
        for (Matrix4x4f& m : bones)
        {
            for (float& f : m.m_Data)
                f = value(Random());
            // Resets the bottom row to 0, 0, 0, 1 after the random fill, so the matrix is affine
            // and a position needs no perspective divide.
            m.Get(3, 0) = m.Get(3, 1) = m.Get(3, 2) = 0.0f;
            m.Get(3, 3) = 1.0f;
        }
        info.bonesPerVertex = 4;
        // The record borrows the vectors' storage. It stays valid while they keep their buffers; a
        // copied SkinCase would still point at the original's data.
        info.influences = weights.data();
        info.boneCount = kBones;
        info.source = reinterpret_cast<const uint8_t*>(source.data());
        info.destination = destination.data();
        info.sourceStride = info.destinationStride = kStride;
        // Byte offsets within a vertex: three floats of position come to 12, and three more of
        // normal to 24.
        info.normalOffset = 12;
        info.tangentOffset = 24;
        info.hasNormals = info.hasTangents = true;
        info.vertexCount = vertices;
        info.boneMatrices = bones.data();
    }

    std::vector<float> source;
    std::vector<float> destination;
    std::vector<BoneWeight> weights;
    std::vector<Matrix4x4f> bones;
    SkinMeshInfo info;
};

constexpr int kSingleVertices = 10000;
constexpr int kPassRenderers = 50;
constexpr int kPassVertices = 2000;

void RunDeform(benchmark::State& state, bool packed)
{
    SkinCase data(kSingleVertices);
    // This flag is the sole difference between the portable and the kernel row; the data layout is
    // the same for both.
    data.info.packedStream = packed;
    for (auto _ : state)
    {
        DeformSkinnedMesh(data.info);
        // The clobber after this call makes the compiler treat the written vertices as read, so
        // the stores cannot be discarded.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSingleVertices);
}

void BM_PortableSkin4PNT(benchmark::State& state) { RunDeform(state, false); }
void BM_KernelSkin4PNT(benchmark::State& state) { RunDeform(state, true); }

// Views the matrix in place without copying. Eigen's default layout is column-major, so m_Data is
// read column by column.
Eigen::Map<const Eigen::Matrix4f> AsEigen(const Matrix4x4f& m) { return Eigen::Map<const Eigen::Matrix4f>(m.m_Data); }

void BM_EigenSkin4PNT(benchmark::State& state)
{
    SkinCase data(kSingleVertices);
    for (auto _ : state)
    {
        for (int v = 0; v < kSingleVertices; ++v)
        {
            const BoneWeight& w = data.weights[static_cast<size_t>(v)];
            // Storing the blend in a concrete matrix evaluates the sum once; as an unevaluated
            // expression it would be recomputed at each use below.
            const Eigen::Matrix4f m =
                AsEigen(data.bones[w.boneIndex[0]]) * w.weight[0] + AsEigen(data.bones[w.boneIndex[1]]) * w.weight[1] +
                AsEigen(data.bones[w.boneIndex[2]]) * w.weight[2] + AsEigen(data.bones[w.boneIndex[3]]) * w.weight[3];
            const float* in = data.source.data() + v * kFloatsPerVertex;
            float* out = data.destination.data() + v * kFloatsPerVertex;
            // Directions take the upper 3x3 part alone, while the position also adds the
            // translation column.
            const Eigen::Matrix3f linear = m.topLeftCorner<3, 3>();
            Eigen::Map<Eigen::Vector3f> position(out), normal(out + 3), tangent(out + 6);
            position = linear * Eigen::Map<const Eigen::Vector3f>(in) + m.topRightCorner<3, 1>();
            normal = linear * Eigen::Map<const Eigen::Vector3f>(in + 3);
            tangent = linear * Eigen::Map<const Eigen::Vector3f>(in + 6);
            // The tangent's fourth float is passed through unchanged, as a matrix must not
            // transform it.
            out[9] = in[9];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSingleVertices);
}

void BM_CopySkinBytes(benchmark::State& state)
{
    SkinCase data(kSingleVertices);
    for (auto _ : state)
    {
        // Moves 10,000 vertices of 40 bytes, 400,000 bytes, the amount the deforming rows read and
        // write as vertex data.
        std::memcpy(data.destination.data(), data.source.data(), data.source.size() * sizeof(float));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSingleVertices);
}

std::vector<SkinCase>& PassCases()
{
    // Built once and shared by the three frame pass rows, so they work on the same records and
    // buffers.
    static std::vector<SkinCase> cases = [] {
        std::vector<SkinCase> made;
        made.reserve(kPassRenderers);
        for (int i = 0; i < kPassRenderers; ++i)
        {
            made.emplace_back(kPassVertices);
            made.back().info.packedStream = true;
        }
        return made;
    }();
    // The records point into their own vectors, which reserve kept in place.
    return cases;
}

// Adapts the deform call to the job signature; the pointer must be to a SkinMeshInfo that lives
// until the job's fence is synced.
void DeformJob(void* info) { DeformSkinnedMesh(*static_cast<SkinMeshInfo*>(info)); }

void CopyJob(void* info)
{
    const SkinMeshInfo& record = *static_cast<SkinMeshInfo*>(info);
    // Copies 2,000 * 40 = 80,000 bytes per record, which assumes source and destination share one
    // stride, as SkinCase sets them.
    std::memcpy(record.destination, record.source, static_cast<size_t>(record.vertexCount) * record.sourceStride);
}

void RunPassJobs(benchmark::State& state, JobFunc job)
{
    std::vector<SkinCase>& cases = PassCases();
    // One fence per record, reused by each iteration once it has been waited on.
    std::vector<JobFence> fences(cases.size());
    for (auto _ : state)
    {
        {
            // The inner scope ends the dispatcher after its jobs are kicked and before the wait,
            // so its teardown is part of the timed pass.
            JobBatchDispatcher batch;
            for (size_t i = 0; i < cases.size(); ++i)
                batch.ScheduleJob(fences[i], job, &cases[i].info);
            batch.KickJobs();
        }
        // All jobs must finish before the next iteration, which writes to the same destinations
        // again.
        for (JobFence& fence : fences)
            SyncJobFence(fence);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPassRenderers * kPassVertices);
}

void BM_FramePassWorkers(benchmark::State& state) { RunPassJobs(state, &DeformJob); }
void BM_FramePassCopyWorkers(benchmark::State& state) { RunPassJobs(state, &CopyJob); }

void BM_FramePassOneThread(benchmark::State& state)
{
    std::vector<SkinCase>& cases = PassCases();
    for (auto _ : state)
    {
        for (SkinCase& c : cases)
            DeformSkinnedMesh(c.info);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPassRenderers * kPassVertices);
}

BENCHMARK(BM_PortableSkin4PNT);
BENCHMARK(BM_KernelSkin4PNT);
BENCHMARK(BM_EigenSkin4PNT);
BENCHMARK(BM_CopySkinBytes);
// The pass is timed by wall clock because its work happens on the workers; the one-thread row
// follows so that their ratio compares like with like.
BENCHMARK(BM_FramePassWorkers)->UseRealTime();
BENCHMARK(BM_FramePassOneThread)->UseRealTime();
BENCHMARK(BM_FramePassCopyWorkers)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    StartRuntime();
    CreateJobQueue();
    // Printed because the frame pass ratios depend on how many workers the machine provides.
    std::printf("job workers: %d\n", GetJobWorkerCount());
    // In most rows a lower ratio is better. The one-thread row is the reverse: it puts the serial
    // pass on top, so the ratio is the speedup gained from the workers.
    const int result = RatioReporter::RunAll(
        argc, argv,
        {
            {"portable routine / Eigen loop (goal <= 1.5)", "BM_PortableSkin4PNT", "BM_EigenSkin4PNT"},
            {"vector kernels / Eigen loop (goal <= 1)", "BM_KernelSkin4PNT", "BM_EigenSkin4PNT"},
            {"vector kernels / floor: copying the same bytes", "BM_KernelSkin4PNT", "BM_CopySkinBytes"},
            {"frame pass one thread / workers (goal >= 3)", "BM_FramePassOneThread", "BM_FramePassWorkers"},
            {"frame pass workers / floor: the same jobs copying", "BM_FramePassWorkers", "BM_FramePassCopyWorkers"},
        });
    // Shuts down in the reverse order of startup, after the rows have synced their jobs.
    DestroyJobQueue();
    StopRuntime();
    return result;
}
