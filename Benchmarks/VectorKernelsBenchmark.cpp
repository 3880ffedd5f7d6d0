// The four-lane kernels against Eigen doing the same arithmetic in the same
// process: the 4x4 product, the skinning-matrix product over 1,000 bones,
// the batching transform of 65,536 position + normal vertices with 8 copied
// bytes (floor: memcpy of the same bytes) and 4-bone skinning of position,
// normal and tangent (floor: the 1-bone member over the same vertices).
#include <Eigen/Core>

#include <cstring>
#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Math/Simd/VectorKernels.h"

namespace
{
// At two products per bone, the Eigen row does 2,000 products in each iteration.
constexpr int kBones = 1000;
constexpr int kVertices = 65536;
constexpr int kCopiedBytes = 8;
// Position, normal, then the 8 copied bytes (uv) in the source vertex.
constexpr int kSourceStride = 32;
// Equal to the source stride, which lets the memcpy floor treat the whole vertex array as one
// block.
constexpr int kDestinationStride = 32;
// Ten floats: position at 0, normal at 3, tangent at 6 and a fourth tangent component at 9.
constexpr int kSkinVertexSize = 40;

// One generator with a fixed seed serves the whole process, so a row's data depends on how many
// values were drawn before it. A row and its peer get different numbers from the same range.
std::mt19937& Random()
{
    static std::mt19937 random(59);
    return random;
}

float Value() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(Random()); }

Matrix4x4f RandomMatrix()
{
    Matrix4x4f m;
    for (float& element : m.m_Data)
        element = Value();
    // Elements 3, 7, 11 and 15 form the bottom row (0, 0, 0, 1) in column-major order, so the
    // matrix is affine. The translation is in 12 to 14. The 3x3 part is arbitrary, not a pure
    // rotation.
    m.m_Data[3] = m.m_Data[7] = m.m_Data[11] = 0.0f;
    m.m_Data[15] = 1.0f;
    return m;
}

std::vector<Matrix4x4f> RandomMatrices(int count)
{
    std::vector<Matrix4x4f> matrices(static_cast<size_t>(count));
    for (Matrix4x4f& m : matrices)
        m = RandomMatrix();
    return matrices;
}

std::vector<float> RandomFloats(size_t count)
{
    std::vector<float> values(count);
    for (float& v : values)
        v = Value();
    return values;
}

// Views the matrix without copying it, so the matrix must outlive the result. Eigen's default
// column-major order has to agree with the layout of m_Data.
Eigen::Map<const Eigen::Matrix4f> AsEigen(const Matrix4x4f& m) { return Eigen::Map<const Eigen::Matrix4f>(m.m_Data); }

void BM_MultiplyMatrices4x4(benchmark::State& state)
{
    const std::vector<Matrix4x4f> a = RandomMatrices(64), b = RandomMatrices(64);
    std::vector<Matrix4x4f> res(64);
    for (auto _ : state)
    {
        for (size_t i = 0; i < a.size(); ++i)
            MultiplyMatrices4x4(&a[i], &b[i], &res[i]);
        // Keeps the compiler from dropping the stores into res, which nothing reads.
        benchmark::ClobberMemory();
    }
    // Counts single products, 64 per iteration, so the reported rate is products per second.
    state.SetItemsProcessed(state.iterations() * 64);
}

void BM_EigenMatrix4fProduct(benchmark::State& state)
{
    const std::vector<Matrix4x4f> a = RandomMatrices(64), b = RandomMatrices(64);
    std::vector<Matrix4x4f> res(64);
    for (auto _ : state)
    {
        // noalias() lets Eigen write straight into the result without a temporary. That is valid
        // only because res shares no memory with a or b.
        for (size_t i = 0; i < a.size(); ++i)
            Eigen::Map<Eigen::Matrix4f>(res[i].m_Data).noalias() = AsEigen(a[i]) * AsEigen(b[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64);
}

void BM_MultiplyMatrixArrayWithBase4x4(benchmark::State& state)
{
    const Matrix4x4f base = RandomMatrix();
    const std::vector<Matrix4x4f> world = RandomMatrices(kBones), bindPoses = RandomMatrices(kBones);
    std::vector<Matrix4x4f> res(kBones);
    for (auto _ : state)
    {
        // Base, world and bind pose go in the order in which the Eigen row multiplies them. The
        // base is one matrix shared by all the bones; the others are arrays of kBones elements, as
        // is the result.
        MultiplyMatrixArrayWithBase4x4(&base, world.data(), bindPoses.data(), res.data(), kBones);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}

void BM_EigenSkinningMatrices(benchmark::State& state)
{
    const Matrix4x4f base = RandomMatrix();
    const std::vector<Matrix4x4f> world = RandomMatrices(kBones), bindPoses = RandomMatrices(kBones);
    std::vector<Matrix4x4f> res(kBones);
    for (auto _ : state)
    {
        // Computes base * world * bindPose for each bone, with the base product repeated per bone,
        // since world differs.
        for (int i = 0; i < kBones; ++i)
            Eigen::Map<Eigen::Matrix4f>(res[i].m_Data).noalias() =
                (AsEigen(base) * AsEigen(world[i])) * AsEigen(bindPoses[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}

// Members are initialised in the order declared, so the source takes its 65,536 * 8 floats from
// the generator before the matrix takes its own.
struct StridedData
{
    std::vector<float> source = RandomFloats(static_cast<size_t>(kVertices) * kSourceStride / 4);
    // Zero-filled when built, so its memory has been touched before the timed loop starts.
    std::vector<uint8_t> destination = std::vector<uint8_t>(static_cast<size_t>(kVertices) * kDestinationStride);
    Matrix4x4f matrix = RandomMatrix();
};

void BM_TransformVerticesStrided(benchmark::State& state)
{
    StridedData data;
    // The table lookup happens once, outside the timed loop. The index combines the channels to
    // transform with the number of bytes to copy, so another vertex layout needs another entry.
    const TransformVerticesStridedFunction transform =
        TransformVerticesStridedTable[TransformVerticesStridedIndex(kStridedPositionNormal, kCopiedBytes)];
    const auto* source = reinterpret_cast<const uint8_t*>(data.source.data());
    for (auto _ : state)
    {
        // The range ends one stride past the last vertex. Offset 24 is where the copied bytes
        // start: 12 bytes of position and 12 of normal.
        transform(source, source + kVertices * kSourceStride, source + 24, &data.matrix, data.destination.data(),
                  kSourceStride, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_EigenMapTransformVertices(benchmark::State& state)
{
    StridedData data;
    using Strided = Eigen::Map<const Eigen::Matrix<float, 3, Eigen::Dynamic>, 0, Eigen::OuterStride<>>;
    using StridedOut = Eigen::Map<Eigen::Matrix<float, 3, Eigen::Dynamic>, 0, Eigen::OuterStride<>>;
    // The linear part and the translation are copied out before the loop, so extracting them is
    // not timed.
    const Eigen::Matrix3f linear = AsEigen(data.matrix).topLeftCorner<3, 3>();
    const Eigen::Vector3f translation = AsEigen(data.matrix).topRightCorner<3, 1>();
    constexpr int kFloatsPerSource = kSourceStride / 4;
    constexpr int kFloatsPerDestination = kDestinationStride / 4;
    auto* destination = reinterpret_cast<float*>(data.destination.data());
    for (auto _ : state)
    {
        // A 3 x 65,536 view whose columns lie 8 floats apart: column v starts at float 8 * v, and
        // only the first three floats of each vertex belong to it.
        const Strided positions(data.source.data(), 3, kVertices, Eigen::OuterStride<>(kFloatsPerSource));
        const Strided normals(data.source.data() + 3, 3, kVertices, Eigen::OuterStride<>(kFloatsPerSource));
        StridedOut(destination, 3, kVertices, Eigen::OuterStride<>(kFloatsPerDestination)).noalias() =
            (linear * positions).colwise() + translation;
        // Normals take the linear part alone, as a translation must not move a direction. They are
        // not rescaled to unit length.
        StridedOut(destination + 3, 3, kVertices, Eigen::OuterStride<>(kFloatsPerDestination)).noalias() =
            linear * normals;
        // Copies floats 6 and 7 of each vertex in a pass of its own, after the two transform
        // passes over the same arrays.
        for (int v = 0; v < kVertices; ++v)
            std::memcpy(destination + v * kFloatsPerDestination + 6, data.source.data() + v * kFloatsPerSource + 6,
                        kCopiedBytes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_MemcpyVertexBytes(benchmark::State& state)
{
    StridedData data;
    // 65,536 * 32 = 2,097,152 bytes, the whole source and the whole destination. It stays within
    // the source only while the source stride is at least the destination stride.
    const size_t bytes = static_cast<size_t>(kVertices) * kDestinationStride;
    for (auto _ : state)
    {
        std::memcpy(data.destination.data(), data.source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

// Feeds the 4-bone and 1-bone rows alike; each row builds its own copy before its timed loop.
struct SkinData
{
    std::vector<Matrix4x4f> bones = RandomMatrices(64);
    std::vector<float> source = RandomFloats(static_cast<size_t>(kVertices) * kSkinVertexSize / 4);
    // Sized from source, so it must stay declared after it.
    std::vector<float> destination = std::vector<float>(source.size());
    std::vector<BoneWeight> weights;
    std::vector<int32_t> single;

    SkinData()
    {
        // Both ends are included, so the indices cover exactly the 64 bones above. The two numbers
        // must change together.
        std::uniform_int_distribution<int32_t> bone(0, 63);
        for (int v = 0; v < kVertices; ++v)
        {
            // The weights sum to 1, which keeps the blended matrix affine. The four indices are
            // drawn independently and may repeat; a bone drawn twice simply gets both weights.
            weights.push_back(
                BoneWeight{{0.4f, 0.3f, 0.2f, 0.1f}, {bone(Random()), bone(Random()), bone(Random()), bone(Random())}});
            single.push_back(bone(Random()));
        }
    }
};

void BM_SkinVertices4PNT(benchmark::State& state)
{
    SkinData data;
    const SkinVerticesFunction skin = GetSkinVerticesFunction(4, kSkinPositionNormalTangent);
    for (auto _ : state)
    {
        // The second and third pointers mark the first float and the end of the vertices. The same
        // function type also accepts the plain index array of the 1-bone row, so the weight array
        // has to match the bone count asked for above.
        skin(data.bones.data(), data.source.data(), data.source.data() + data.source.size(), data.weights.data(),
             data.destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_SkinVertices1PNT(benchmark::State& state)
{
    SkinData data;
    const SkinVerticesFunction skin = GetSkinVerticesFunction(1, kSkinPositionNormalTangent);
    for (auto _ : state)
    {
        skin(data.bones.data(), data.source.data(), data.source.data() + data.source.size(), data.single.data(),
             data.destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_EigenSkin4PNT(benchmark::State& state)
{
    SkinData data;
    constexpr int kFloats = kSkinVertexSize / 4;
    for (auto _ : state)
    {
        for (int v = 0; v < kVertices; ++v)
        {
            const BoneWeight& w = data.weights[static_cast<size_t>(v)];
            // Blends the matrices first and transforms afterwards. As the transform is linear,
            // this equals the weighted sum of the four transformed points, but needs one transform
            // per attribute instead of four.
            const Eigen::Matrix4f m =
                AsEigen(data.bones[w.boneIndex[0]]) * w.weight[0] + AsEigen(data.bones[w.boneIndex[1]]) * w.weight[1] +
                AsEigen(data.bones[w.boneIndex[2]]) * w.weight[2] + AsEigen(data.bones[w.boneIndex[3]]) * w.weight[3];
            const float* in = data.source.data() + v * kFloats;
            float* out = data.destination.data() + v * kFloats;
            const Eigen::Matrix3f linear = m.topLeftCorner<3, 3>();
            Eigen::Map<Eigen::Vector3f> position(out), normal(out + 3), tangent(out + 6);
            // Only the position gets the translation. Normal and tangent use the 3x3 part and are
            // left at whatever length results.
            position = linear * Eigen::Map<const Eigen::Vector3f>(in) + m.topRightCorner<3, 1>();
            normal = linear * Eigen::Map<const Eigen::Vector3f>(in + 3);
            tangent = linear * Eigen::Map<const Eigen::Vector3f>(in + 6);
            // The fourth tangent component is carried over unchanged, not transformed.
            out[9] = in[9];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

// The strings in main repeat these function names, so a renamed row has to be renamed there too.
BENCHMARK(BM_MultiplyMatrices4x4);
BENCHMARK(BM_EigenMatrix4fProduct);
BENCHMARK(BM_MultiplyMatrixArrayWithBase4x4);
BENCHMARK(BM_EigenSkinningMatrices);
BENCHMARK(BM_TransformVerticesStrided);
BENCHMARK(BM_EigenMapTransformVertices);
BENCHMARK(BM_MemcpyVertexBytes);
BENCHMARK(BM_SkinVertices4PNT);
BENCHMARK(BM_EigenSkin4PNT);
BENCHMARK(BM_SkinVertices1PNT);
}  // namespace

int main(int argc, char** argv)
{
    // Each entry holds a label, the measured row and the row it is divided by. A row may appear in
    // several entries, as the strided transform and the 4-bone skinning do.
    return RatioReporter::RunAll(
        argc, argv,
        {
            {"MultiplyMatrices4x4 / Eigen Matrix4f product (goal <= 1.1)", "BM_MultiplyMatrices4x4",
             "BM_EigenMatrix4fProduct"},
            {"MultiplyMatrixArrayWithBase4x4, 1000 bones / Eigen (goal <= 1.1)", "BM_MultiplyMatrixArrayWithBase4x4",
             "BM_EigenSkinningMatrices"},
            {"TransformVerticesStrided PN+8 / Eigen Map", "BM_TransformVerticesStrided",
             "BM_EigenMapTransformVertices"},
            {"TransformVerticesStrided PN+8 / floor memcpy (goal <= 1.5)", "BM_TransformVerticesStrided",
             "BM_MemcpyVertexBytes"},
            {"SkinVertices 4PNT / Eigen (goal <= 1.2)", "BM_SkinVertices4PNT", "BM_EigenSkin4PNT"},
            {"SkinVertices 4PNT / floor 1PNT", "BM_SkinVertices4PNT", "BM_SkinVertices1PNT"},
        });
}
