// The batching transform of 20,000 vertices of position, normal, colour and
// uv (36 bytes) by TransformVertices (the vector kernel it picks) and by its
// portable path, beside an Eigen loop doing the same products and copying
// the same bytes in the same process (floor: memcpy of the same bytes).
#include <Eigen/Core>

#include <cstring>
#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Math/Simd/BatchVertexTransform.h"

namespace
{
// Times four ways of filling a batch's vertex bytes: two engine transforms called through the Run
// template, an Eigen loop written out here and a plain memcpy. Each benchmark builds its own
// VertexData before its timed loop, and the fixed seed gives them all equal input. The source is
// only read and results go to a separate buffer, so every iteration repeats the same work. main
// pairs the timings by benchmark name, so renaming a function means changing its string there too.
constexpr int kVertices = 20000;
constexpr int kStride = 36;
constexpr int kNormalOffset = 12;
constexpr int kExtraOffset = 24;
// Colour (4 bytes) and uv (8 bytes).
constexpr int kExtraBytes = 12;

struct VertexData
{
    // Nine floats per vertex, 180,000 in all. Float storage gives the source the alignment that
    // the Eigen loop's float reads need.
    std::vector<float> source = std::vector<float>(static_cast<size_t>(kVertices) * kStride / 4);
    std::vector<uint8_t> destination = std::vector<uint8_t>(static_cast<size_t>(kVertices) * kStride);
    Matrix4x4f matrix;

    VertexData()
    {
        std::mt19937 random(83);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (float& v : source)
            v = value(random);
        for (float& element : matrix.m_Data)
            element = value(random);
        // In column-major order these elements and element 15 are the bottom row. Setting it to 0,
        // 0, 0, 1 keeps the matrix affine, so a 3x3 product plus a translation is the full
        // transform.
        matrix.m_Data[3] = matrix.m_Data[7] = matrix.m_Data[11] = 0.0f;
        matrix.m_Data[15] = 1.0f;
    }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(source.data()); }
};

template <class Transform> void Run(benchmark::State& state, Transform transform)
{
    VertexData data;
    for (auto _ : state)
    {
        transform(data.destination.data(), data.matrix, kVertices, data.Bytes(), kNormalOffset, -1, kStride,
                  data.Bytes() + kExtraOffset, kExtraBytes, kStride, 0u);
        // Makes the compiler assume the written bytes are read, so it cannot drop the stores of an
        // iteration.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_TransformVertices(benchmark::State& state) { Run(state, &TransformVertices); }

void BM_TransformVerticesPortable(benchmark::State& state) { Run(state, &TransformVerticesPortable); }

void BM_EigenTransformVertexLoop(benchmark::State& state)
{
    VertexData data;
    // Eigen stores matrices column by column by default, so the elements are mapped without a
    // transpose.
    const Eigen::Map<const Eigen::Matrix4f> matrix(data.matrix.m_Data);
    const Eigen::Matrix3f linear = matrix.topLeftCorner<3, 3>();
    const Eigen::Vector3f translation = matrix.topRightCorner<3, 1>();
    for (auto _ : state)
    {
        const uint8_t* in = data.Bytes();
        uint8_t* out = data.destination.data();
        for (int v = 0; v < kVertices; ++v, in += kStride, out += kStride)
        {
            // A default Map assumes no 16-byte alignment, which a 36-byte stride could not keep:
            // vertex 1 starts at byte 36.
            const Eigen::Map<const Eigen::Vector3f> position(reinterpret_cast<const float*>(in));
            const Eigen::Map<const Eigen::Vector3f> normal(reinterpret_cast<const float*>(in + kNormalOffset));
            Eigen::Map<Eigen::Vector3f>(reinterpret_cast<float*>(out)) = linear * position + translation;
            // A normal is a direction, so it gets no translation; the result is not rescaled to
            // unit length.
            Eigen::Map<Eigen::Vector3f>(reinterpret_cast<float*>(out + kNormalOffset)) = linear * normal;
            std::memcpy(out + kExtraOffset, in + kExtraOffset, kExtraBytes);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_MemcpyBatchVertexBytes(benchmark::State& state)
{
    VertexData data;
    for (auto _ : state)
    {
        std::memcpy(data.destination.data(), data.Bytes(), data.destination.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

BENCHMARK(BM_TransformVertices);
BENCHMARK(BM_TransformVerticesPortable);
BENCHMARK(BM_EigenTransformVertexLoop);
BENCHMARK(BM_MemcpyBatchVertexBytes);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {
            {"TransformVertices (kernel) PNCU / Eigen loop (goal <= 1)", "BM_TransformVertices",
             "BM_EigenTransformVertexLoop"},
            {"TransformVerticesPortable PNCU / Eigen loop (goal <= 1.5)", "BM_TransformVerticesPortable",
             "BM_EigenTransformVertexLoop"},
            {"TransformVertices (kernel) PNCU / floor memcpy", "BM_TransformVertices", "BM_MemcpyBatchVertexBytes"},
        });
}
