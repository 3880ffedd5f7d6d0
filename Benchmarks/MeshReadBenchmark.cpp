// Reading stored meshes, each beside its peer and a floor:
// - the plain read of a 10,000-vertex mesh (positions, normals, tangents,
//   UVs, 16-bit triangles) vs. memcpy of the same bytes; floor: its vertex
//   and index arrays copied as raw blocks with no layout checks;
// - decoding the same mesh compressed at level 2 vs. meshoptimizer's
//   meshopt_decodeVertexBuffer of its vertex block; floor: unpacking its
//   packed bit vectors alone.
// Each run counts the vertex bytes it produces; after the table the times
// are printed as ratios of their peers'.
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Meshes/CompressedMesh.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"

namespace
{
// A 100 x 100 grid gives vertex indices 0 to 9,999, which fit the 16-bit triangles built below. An
// edge above 256 would push indices past 65,535 and the casts to uint16_t would wrap.
constexpr int kGridEdge = 100;
constexpr int kVertexCount = kGridEdge * kGridEdge;
constexpr int kCompressionLevel = 2;

// Serializes the mesh into a byte array in memory. Read is its mirror and passes the same transfer
// flags, so both sides agree on the layout.
DynamicArray<uint8_t> Write(Mesh& mesh)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(kNoTransferInstructionFlags);
    transfer.GetCachedWriter().InitWrite(writer);
    mesh.VirtualTransferWrite(transfer);
    // Finishes the cached writer before the array is returned, so that nothing is left waiting in
    // its cache.
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Fills an existing mesh from the whole array, from offset 0 to its size. What the mesh held
// before is replaced, so the same target can be read into again and again.
void Read(const DynamicArray<uint8_t>& bytes, Mesh& mesh)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(kNoTransferInstructionFlags, kMemBaseObjectId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    mesh.VirtualTransferRead(transfer);
    transfer.GetCachedReader().End();
}

// The inputs the benchmarks share, prepared once so that the timed loops contain no set-up. The
// source mesh stays as built, while target is scratch that both the plain read and the compressed
// decode write over.
struct Scene
{
    Mesh* source = nullptr;
    Mesh* target = nullptr;
    DynamicArray<uint8_t> plain;
    CompressedMesh compressed;
    std::vector<unsigned char> meshoptEncoded;
    // Size of the source's vertex data. CountVertexBytes uses it for every row, whatever that row
    // really moves.
    size_t vertexBytes = 0;
    size_t vertexStride = 0;
    std::vector<uint8_t> vertexBlock;
    std::vector<uint8_t> indexBlock;

    // Classes are registered before the first ProduceObject, and the source is complete before it
    // is written, copied and compressed, because those steps take a snapshot of it.
    Scene()
    {
        ExecuteStaticInitializations();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Mesh>();
        Object::RunClassRegistration();
        source = ProduceObject<Mesh>();
        target = ProduceObject<Mesh>();
        std::vector<Vector3f> positions;
        std::vector<Vector3f> normals;
        std::vector<Vector4f> tangents;
        std::vector<float> uv;
        for (int y = 0; y < kGridEdge; ++y)
        {
            for (int x = 0; x < kGridEdge; ++x)
            {
                // A sine over x + y varies the heights, so the positions are not a flat plane. The
                // span is about 9.9 units along each side of the grid.
                positions.emplace_back(static_cast<float>(x) * 0.1f, std::sin(static_cast<float>(x + y) * 0.05f),
                                       static_cast<float>(y) * 0.1f);
                // Normals and tangents are the same for every vertex, so these streams are
                // constant and cost a delta-based codec very little. Changing them would shift the
                // compressed rows.
                normals.emplace_back(0.0f, 1.0f, 0.0f);
                tangents.emplace_back(1.0f, 0.0f, 0.0f, -1.0f);
                uv.push_back(static_cast<float>(x) / kGridEdge);
                uv.push_back(static_cast<float>(y) / kGridEdge);
            }
        }
        std::vector<uint16_t> triangles;
        // The loops stop one short of the edge because 100 vertices bound 99 cells. That makes 99
        // * 99 * 6 = 58,806 indices.
        for (int y = 0; y + 1 < kGridEdge; ++y)
        {
            for (int x = 0; x + 1 < kGridEdge; ++x)
            {
                const uint16_t a = static_cast<uint16_t>(y * kGridEdge + x);
                // b is the vertex one row after a. For the first cell a = 0 and b = 100, giving
                // triangles (0, 100, 101) and (0, 101, 1). In the last cell b + 1 is 9,999, the
                // final vertex.
                const uint16_t b = static_cast<uint16_t>(a + kGridEdge);
                triangles.insert(triangles.end(), {a, b, static_cast<uint16_t>(b + 1), a, static_cast<uint16_t>(b + 1),
                                                   static_cast<uint16_t>(a + 1)});
            }
        }
        source->SetVertices(positions.data(), kVertexCount);
        source->SetNormals(normals.data(), kVertexCount);
        source->SetTangents(tangents.data(), kVertexCount);
        source->SetUv(0, uv.data(), 2, kVertexCount);
        source->SetTriangles(triangles.data(), static_cast<int>(triangles.size()), 0);
        plain = Write(*source);

        // Taken after the last setter, so that size, stride and bytes describe the finished vertex
        // layout. The blocks are copied out so the floor can work without a mesh.
        const VertexData& data = source->GetVertexData();
        vertexBytes = data.GetDataSize();
        vertexStride = data.GetVertexSize();
        vertexBlock.assign(data.GetDataPtr(), data.GetDataPtr() + vertexBytes);
        indexBlock.assign(source->GetIndexBuffer().begin(), source->GetIndexBuffer().end());
        compressed.Compress(*source, GetMeshCompressionSettings(kCompressionLevel));
        // The bound is a worst-case size for the encoder to write into. The encoder returns the
        // length it used, and the second resize trims the buffer to it, since the decoder needs
        // the exact encoded size.
        meshoptEncoded.resize(meshopt_encodeVertexBufferBound(kVertexCount, vertexStride));
        meshoptEncoded.resize(meshopt_encodeVertexBuffer(meshoptEncoded.data(), meshoptEncoded.size(),
                                                         vertexBlock.data(), kVertexCount, vertexStride));
    }
};

// The scene is built on the first call. Each benchmark calls this before its loop, so the
// construction falls outside the timing.
Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

// Must run after the loop, when the iteration count is final. Crediting the same bytes per
// iteration keeps the rows' throughput comparable, even though some of them also handle indices.
void CountVertexBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(GetScene().vertexBytes));
}

// Times the transfer alone into a mesh that persists between iterations. Reading the data pointer
// afterwards keeps the result observable.
void BM_PlainMeshRead(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        Read(scene.plain, *scene.target);
        benchmark::DoNotOptimize(scene.target->GetVertexData().GetDataPtr());
    }
    CountVertexBytes(state);
}

void BM_MemcpyPlainBytes(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Allocated once outside the loop, so this row times the copy without any allocation, unlike
    // the raw block floor below.
    std::vector<uint8_t> destination(scene.plain.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), scene.plain.data(), scene.plain.size());
        benchmark::DoNotOptimize(destination.data());
        // Makes the compiler treat the copied bytes as read, so the memcpy cannot be dropped as a
        // dead store.
        benchmark::ClobberMemory();
    }
    CountVertexBytes(state);
}

void BM_RawBlocksFloor(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        // Both arrays are created and released inside the iteration, so their allocation is part
        // of this floor. The uninitialized resize avoids filling memory that the copies overwrite
        // at once.
        DynamicArray<uint8_t> vertices(kMemVertexDataId);
        DynamicArray<uint8_t> indices(kMemVertexDataId);
        vertices.resize_uninitialized(scene.vertexBlock.size());
        indices.resize_uninitialized(scene.indexBlock.size());
        std::memcpy(vertices.data(), scene.vertexBlock.data(), scene.vertexBlock.size());
        std::memcpy(indices.data(), scene.indexBlock.data(), scene.indexBlock.size());
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    CountVertexBytes(state);
}

void BM_CompressedMeshDecode(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        scene.compressed.Decompress(*scene.target);
        benchmark::DoNotOptimize(scene.target->GetVertexData().GetDataPtr());
    }
    CountVertexBytes(state);
}

// Decodes the vertex block and nothing else: the triangles have no counterpart in this row. The
// destination is reused, so no allocation is timed.
void BM_MeshoptDecodeVertexBuffer(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<uint8_t> destination(scene.vertexBytes);
    for (auto _ : state)
    {
        meshopt_decodeVertexBuffer(destination.data(), kVertexCount, scene.vertexStride, scene.meshoptEncoded.data(),
                                   scene.meshoptEncoded.size());
        benchmark::DoNotOptimize(destination.data());
    }
    CountVertexBytes(state);
}

void BM_PackedVectorsUnpackFloor(benchmark::State& state)
{
    Scene& scene = GetScene();
    const CompressedMesh& record = scene.compressed;
    // One flat array holds the four float vectors end to end, so its size is the sum of their item
    // counts.
    std::vector<float> floats(record.m_Vertices.numItems + record.m_UV.numItems + record.m_Normals.numItems +
                              record.m_Tangents.numItems);
    std::vector<uint32_t> ints(record.m_NormalSigns.numItems + record.m_TangentSigns.numItems);
    std::vector<uint16_t> indices(record.m_Triangles.numItems);
    for (auto _ : state)
    {
        float* out = floats.data();
        for (const PackedBitVector* vector : {&record.m_Vertices, &record.m_UV, &record.m_Normals, &record.m_Tangents})
        {
            vector->UnpackFloats(out, 1, sizeof(float), 0, -1);
            // Moves past the floats just unpacked, so the next vector lands behind them. The order
            // of the list does not matter as long as the total matches the array's size.
            out += vector->numItems;
        }
        record.m_NormalSigns.UnpackInts(ints.data());
        // The tangent signs go behind the normal signs in the same array.
        record.m_TangentSigns.UnpackInts(ints.data() + record.m_NormalSigns.numItems);
        record.m_Triangles.UnpackInts16(indices.data());
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(indices.data());
    }
    CountVertexBytes(state);
}

// The function names double as keys: main looks the rows up by these strings, so renaming a
// benchmark means changing its ratio entry too.
BENCHMARK(BM_PlainMeshRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyPlainBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBlocksFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompressedMeshDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshoptDecodeVertexBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackedVectorsUnpackFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // Each entry is a label, the measured row and the row it is divided by, so a ratio above 1
    // means the first one is slower.
    return RatioReporter::RunAll(
        argc, argv,
        {{"plain mesh read / memcpy of its bytes", "BM_PlainMeshRead", "BM_MemcpyPlainBytes"},
         {"plain mesh read / raw blocks (floor)", "BM_PlainMeshRead", "BM_RawBlocksFloor"},
         {"level-2 decode / meshopt_decodeVertexBuffer", "BM_CompressedMeshDecode", "BM_MeshoptDecodeVertexBuffer"},
         {"level-2 decode / packed vectors alone (floor)", "BM_CompressedMeshDecode", "BM_PackedVectorsUnpackFloor"}});
}
