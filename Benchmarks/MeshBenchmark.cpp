// Meshes and the dynamic vertex buffer on Mesa (llvmpipe), each beside its peer
// and a floor:
// - a UI-style rebuild of a 4,000-vertex mesh (vertices, colours, UVs,
//   triangles, upload) vs. memcpy of the same bytes plus glBufferData of
//   them; floor: the glBufferData of the built bytes alone;
// - strip and quad conversion to triangle lists vs. meshoptimizer's
//   meshopt_unstripify of the same strip; floor: three indices written per
//   strip position with no degenerate test;
// - 10,000 dynamic-buffer chunks a frame vs. the same data sent with
//   glBufferData straight; floor: the device's begin/end write of each chunk
//   alone.
// After the table, prints each run's time as a ratio of its peer's.
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <cstring>
#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"

namespace
{
constexpr int kPanelVertices = 4000;
// Four vertices per quad give 1,000 quads, which need 6,000 indices.
constexpr int kPanelQuads = kPanelVertices / 4;
// Divisible by 4, so the same list also reads as 15,000 whole quads, and small enough for every
// index to fit in 16 bits.
constexpr int kStripIndices = 60000;
constexpr int kChunksPerFrame = 10000;
// With the 16-byte stride a chunk carries 64 bytes of vertices and 12 bytes of indices; the three
// chunk benchmarks send exactly this much.
constexpr uint32_t kChunkVertices = 4;
constexpr uint32_t kChunkIndices = 6;
constexpr uint32_t kChunkStride = 16;
constexpr int kAwakeFromCode = 4;

// A device and the object model for meshes, and the data every run uses.
struct Scene : HeadlessGLES
{
    std::vector<Vector3f> positions;
    std::vector<ColorRGBA32> colors;
    std::vector<float> uv;
    std::vector<uint32_t> triangles;
    // Position 99 repeats the 98 of position 98, so the strip triangles starting at 97 (97, 98,
    // 98) and 98 (98, 98, 100) are degenerate, while the one starting at 99 (98, 100, 101) is not.
    // The pattern recurs every 100 positions.
    std::vector<uint16_t> strip;
    // Refilled by each pass of the rebuild benchmark, whereas strips is filled once here and only
    // read afterwards.
    Mesh* panel = nullptr;
    Mesh* strips = nullptr;
    // Plain GL buffer names for the glBufferData benchmarks, used directly through the dispatch
    // table and not wrapped in the device's buffer objects.
    GLuint rawVertices = 0;
    GLuint rawIndices = 0;

    Scene()
    {
        // Static initialisers and class registration come before the device starts and before any
        // mesh is created.
        ExecuteStaticInitializations();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Mesh>();
        Object::RunClassRegistration();
        // A failed start leaves both meshes null, so Ready() is false and each benchmark skips
        // itself.
        if (!Start())
            return;
        // Quads lie 40 to a row in 25 rows. Quad 85 is column 5 of row 2, so its corner is at
        // (-0.75, -0.9); a side of 0.04 on a pitch of 0.05 leaves a gap between neighbours.
        for (int q = 0; q < kPanelQuads; ++q)
        {
            const float x = static_cast<float>(q % 40) * 0.05f - 1.0f;
            const float y = static_cast<float>(q / 40) * 0.05f - 1.0f;
            const Vector3f corners[4] = {Vector3f(x, y, 0), Vector3f(x + 0.04f, y, 0),
                                         Vector3f(x + 0.04f, y + 0.04f, 0), Vector3f(x, y + 0.04f, 0)};
            for (int k = 0; k < 4; ++k)
            {
                positions.push_back(corners[k]);
                // The cast keeps the low 8 bits, so the green channel wraps every 256 quads: quad
                // 300 gets 44.
                colors.push_back(ColorRGBA32(255, static_cast<uint8_t>(q), 0, 255));
                // Corners 0 to 3 get (0, 0), (1, 0), (1, 1) and (0, 1), matching the order of the
                // positions around the quad.
                uv.push_back(k == 1 || k == 2 ? 1.0f : 0.0f);
                uv.push_back(k >= 2 ? 1.0f : 0.0f);
            }
            const uint32_t base = static_cast<uint32_t>(q * 4);
            // Both triangles share the diagonal from corner 0 to corner 2. Quad 2 has base 8 and
            // gives 8, 9, 10 and 8, 10, 11.
            for (uint32_t index : {base, base + 1, base + 2, base, base + 2, base + 3})
                triangles.push_back(index);
        }
        panel = CreateMeshFromCode(kAwakeFromCode, kMemBaseObjectId);
        // A strip over a grid, joined with degenerate triangles every 100 positions.
        for (int i = 0; i < kStripIndices; ++i)
            strip.push_back(static_cast<uint16_t>(i % 100 == 99 ? (i - 1) % 60000 : i % 60000));
        strips = CreateMeshFromCode(kAwakeFromCode, kMemBaseObjectId);
        if (strips != nullptr)
        {
            // The conversion benchmarks work on indices, so the positions can all be zero. What
            // counts is the number of vertices, which must exceed the largest index in the strip,
            // 59,998.
            std::vector<Vector3f> gridVertices(60000, Vector3f(0, 0, 0));
            strips->SetVertices(gridVertices.data(), static_cast<int>(gridVertices.size()));
            // Two sub-meshes must exist before the calls below fill numbers 0 and 1.
            strips->SetSubMeshCount(2, false);
            strips->SetTriangles(strip.data(), kStripIndices, 0, kMeshTopologyTriangleStrip);
            // The same indices are read again as quads, so this sub-mesh has as many input indices
            // as the strip but a different conversion.
            strips->SetTriangles(strip.data(), kStripIndices, 1, kMeshTopologyQuads);
        }
        GLDispatchGLES& api = device->GetDispatch();
        api.gl.glGenBuffers(1, &rawVertices);
        api.gl.glGenBuffers(1, &rawIndices);
    }
    // This body runs before the HeadlessGLES base is destroyed, so the device is still there while
    // the meshes and raw buffers are released. The null checks cover a constructor that returned
    // early.
    ~Scene()
    {
        if (panel != nullptr)
            DestroySingleObject(panel);
        if (strips != nullptr)
            DestroySingleObject(strips);
        if (device != nullptr)
        {
            device->GetDispatch().gl.glDeleteBuffers(1, &rawVertices);
            device->GetDispatch().gl.glDeleteBuffers(1, &rawIndices);
        }
    }
    bool Ready() const { return device != nullptr && panel != nullptr && strips != nullptr; }

    // Sends bytes with glBufferData, as a driver-level upload.
    void BufferData(GLuint buffer, GLenum target, const void* data, size_t bytes)
    {
        GLDispatchGLES& api = device->GetDispatch();
        // glBufferData acts on the buffer currently bound to the target, so the bind must come
        // first. The buffer stays bound afterwards.
        api.gl.glBindBuffer(target, buffer);
        api.gl.glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
    }
    // glFinish blocks until the GL has completed the commands issued so far, so calling it inside
    // a timed loop charges the driver's deferred work to that pass.
    void Finish() { device->GetDispatch().gl.glFinish(); }
};

Scene& GetScene()
{
    // Created by the first benchmark that asks and kept until the program exits, so all the
    // benchmarks share one device and one set of meshes.
    static Scene scene;
    return scene;
}

void BM_UIMeshRebuild(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device"))
        return;
    Mesh& mesh = *scene.panel;
    for (auto _ : state)
    {
        // The three vertex streams each cover the same 4,000 vertices; the UV array holds two
        // floats for each, and the largest triangle index is 3,999.
        mesh.SetVertices(scene.positions.data(), kPanelVertices);
        mesh.SetColors32(scene.colors.data(), kPanelVertices);
        mesh.SetUv(0, scene.uv.data(), 2, kPanelVertices);
        mesh.SetTriangles(scene.triangles.data(), static_cast<int>(scene.triangles.size()), 0);
        // The upload is part of each pass, so the row covers both filling the mesh and sending it,
        // as the peer covers both the copy and glBufferData.
        mesh.UploadMeshData(false);
        scene.Finish();
    }
    state.SetItemsProcessed(state.iterations() * kPanelVertices);
}

// The mesh's interleaved bytes (position, colour, UV) and 16-bit indices.
struct BuiltBytes
{
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
};

BuiltBytes BuildBytes(const Scene& scene)
{
    BuiltBytes built;
    // A vertex takes 24 bytes: 12 of position, 4 of colour and 8 of UV, which makes 96,000 bytes
    // for the panel.
    built.vertices.resize(size_t(kPanelVertices) * 24);
    for (int v = 0; v < kPanelVertices; ++v)
    {
        // Vertex 10 starts at byte 240, with its colour at 252 and its UV at 256.
        uint8_t* p = built.vertices.data() + size_t(v) * 24;
        std::memcpy(p, &scene.positions[v], 12);
        std::memcpy(p + 12, &scene.colors[v], 4);
        std::memcpy(p + 16, &scene.uv[size_t(v) * 2], 8);
    }
    // The assignment narrows 32-bit indices to 16 bits, which loses nothing while the panel has at
    // most 65,536 vertices.
    built.indices.assign(scene.triangles.begin(), scene.triangles.end());
    return built;
}

void BM_MemcpyAndBufferData(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device"))
        return;
    const BuiltBytes built = BuildBytes(scene);
    // Starting as a copy gives the staging vectors their full size, so the memcpy calls in the
    // loop have room and never allocate.
    BuiltBytes staging = built;
    for (auto _ : state)
    {
        std::memcpy(staging.vertices.data(), built.vertices.data(), built.vertices.size());
        std::memcpy(staging.indices.data(), built.indices.data(), built.indices.size() * 2);
        scene.BufferData(scene.rawVertices, GL_ARRAY_BUFFER, staging.vertices.data(), staging.vertices.size());
        scene.BufferData(scene.rawIndices, GL_ELEMENT_ARRAY_BUFFER, staging.indices.data(), staging.indices.size() * 2);
        scene.Finish();
    }
    state.SetItemsProcessed(state.iterations() * kPanelVertices);
}

void BM_BufferDataOnly(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device"))
        return;
    const BuiltBytes built = BuildBytes(scene);
    for (auto _ : state)
    {
        // Uploads straight from the built bytes with no staging copy; that copy is the only
        // difference from BM_MemcpyAndBufferData.
        scene.BufferData(scene.rawVertices, GL_ARRAY_BUFFER, built.vertices.data(), built.vertices.size());
        scene.BufferData(scene.rawIndices, GL_ELEMENT_ARRAY_BUFFER, built.indices.data(), built.indices.size() * 2);
        scene.Finish();
    }
    state.SetItemsProcessed(state.iterations() * kPanelVertices);
}

void BM_StripAndQuadConversion(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device"))
        return;
    // Kept outside the loop so that the vector and whatever capacity it has can be reused from
    // pass to pass.
    std::vector<uint32_t> triangles;
    for (auto _ : state)
    {
        scene.strips->GetTriangles(triangles);
        benchmark::DoNotOptimize(triangles.data());
    }
    // Items are input indices, 60,000 for each of the two sub-meshes, so the three conversion rows
    // count the same 120,000 a pass.
    state.SetItemsProcessed(state.iterations() * 2 * kStripIndices);
}

void BM_MeshoptUnstripify(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device"))
        return;
    std::vector<unsigned int> source(scene.strip.begin(), scene.strip.end());
    // Sized for the worst case, in which no triangle is degenerate. Degenerate triangles are
    // dropped, so the result is shorter than this.
    std::vector<unsigned int> triangles(meshopt_unstripifyBound(source.size()));
    for (auto _ : state)
    {
        // Twice: the strip and the quad sub-mesh have as many indices.
        benchmark::DoNotOptimize(meshopt_unstripify(triangles.data(), source.data(), source.size(), ~0u));
        // The second call overwrites the first one's output, as only the work matters. ~0u is the
        // restart index; no strip index equals it, so the strip is never restarted.
        benchmark::DoNotOptimize(meshopt_unstripify(triangles.data(), source.data(), source.size(), ~0u));
    }
    state.SetItemsProcessed(state.iterations() * 2 * kStripIndices);
}

void BM_StripWritesFloor(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device"))
        return;
    // Room for three indices per position in two passes, 360,000 in all. The last two positions
    // start no triangle, so the loop writes 359,988 and stays within bounds.
    std::vector<uint32_t> triangles(size_t(kStripIndices) * 3 * 2);
    for (auto _ : state)
    {
        uint32_t* out = triangles.data();
        // Both passes write the strip pattern, even the one standing in for the quads, and odd
        // triangles keep their order with no winding swap.
        for (int pass = 0; pass < 2; ++pass)
            for (int j = 0; j + 2 < kStripIndices; ++j)
            {
                *out++ = scene.strip[size_t(j)];
                *out++ = scene.strip[size_t(j) + 1];
                *out++ = scene.strip[size_t(j) + 2];
            }
        benchmark::DoNotOptimize(triangles.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * kStripIndices);
}

const uint16_t kQuadIndices[kChunkIndices] = {0, 1, 2, 0, 2, 3};

void BM_DynamicChunks(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device"))
        return;
    DynamicVBO* vbo = scene.device->GetDynamicVBO();
    const std::vector<uint8_t> vertexBytes(kChunkVertices * kChunkStride, 7);
    for (auto _ : state)
    {
        scene.device->BeginFrame();
        for (int chunk = 0; chunk < kChunksPerFrame; ++chunk)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            // A chunk that cannot be acquired is skipped without a commit, because the pointers
            // are only used, and the commit only made, after a successful acquire.
            if (!vbo->AcquireChunk(kChunkStride, kChunkVertices, kChunkIndices, kPrimitiveTriangles, &vertices,
                                   &indices))
                continue;
            std::memcpy(vertices, vertexBytes.data(), vertexBytes.size());
            std::memcpy(indices, kQuadIndices, sizeof(kQuadIndices));
            // Commits exactly the counts that were acquired, so no reserved space is left unused.
            vbo->CommitChunk(kChunkVertices, kChunkIndices);
        }
        scene.device->EndFrame();
        scene.Finish();
    }
    state.SetItemsProcessed(state.iterations() * kChunksPerFrame);
}

void BM_ChunksThroughBufferData(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device"))
        return;
    const std::vector<uint8_t> vertexBytes(kChunkVertices * kChunkStride, 7);
    for (auto _ : state)
    {
        // The frame calls match those in BM_DynamicChunks, so the two rows differ only in how the
        // chunks are sent.
        scene.device->BeginFrame();
        for (int chunk = 0; chunk < kChunksPerFrame; ++chunk)
        {
            // Each chunk respecifies the whole store of both buffers, which makes 20,000
            // glBufferData calls a frame.
            scene.BufferData(scene.rawVertices, GL_ARRAY_BUFFER, vertexBytes.data(), vertexBytes.size());
            scene.BufferData(scene.rawIndices, GL_ELEMENT_ARRAY_BUFFER, kQuadIndices, sizeof(kQuadIndices));
        }
        scene.device->EndFrame();
        scene.Finish();
    }
    state.SetItemsProcessed(state.iterations() * kChunksPerFrame);
}

void BM_ChunkBeginEndWriteFloor(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device"))
        return;
    GfxDevice& device = *scene.device;
    VertexBuffer* vertexBuffer = device.CreateVertexBuffer();
    IndexBuffer* indexBuffer = device.CreateIndexBuffer();
    // Passing null data only sizes the buffer for one chunk; the contents come from the writes in
    // the loop.
    device.UpdateVertexBuffer(vertexBuffer, kGfxBufferUsageDynamic, kGfxBufferUpdateScratch,
                              kChunkVertices * kChunkStride, nullptr, 0);
    device.UpdateIndexBuffer(indexBuffer, kGfxBufferUsageDynamic, kGfxBufferUpdateScratch, sizeof(kQuadIndices),
                             nullptr, 0);
    const std::vector<uint8_t> vertexBytes(kChunkVertices * kChunkStride, 7);
    for (auto _ : state)
    {
        device.BeginFrame();
        for (int chunk = 0; chunk < kChunksPerFrame; ++chunk)
        {
            // Every chunk is written at offset 0 of the same small buffers, so the floor has no
            // search for free space and no growing offset.
            if (void* vertices = device.BeginWriteVertices(vertexBuffer, 0, vertexBytes.size()))
                std::memcpy(vertices, vertexBytes.data(), vertexBytes.size());
            device.EndWriteVertices(vertexBuffer, vertexBytes.size());
            if (void* indices = device.BeginWriteIndices(indexBuffer, 0, sizeof(kQuadIndices)))
                std::memcpy(indices, kQuadIndices, sizeof(kQuadIndices));
            device.EndWriteIndices(indexBuffer, sizeof(kQuadIndices));
        }
        device.EndFrame();
        scene.Finish();
    }
    // The two buffers belong to this benchmark and are used by every pass, so they are released
    // only once the loop has ended.
    device.DeleteVertexBuffer(vertexBuffer);
    device.DeleteIndexBuffer(indexBuffer);
    state.SetItemsProcessed(state.iterations() * kChunksPerFrame);
}

BENCHMARK(BM_UIMeshRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyAndBufferData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BufferDataOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripAndQuadConversion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshoptUnstripify)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripWritesFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DynamicChunks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChunksThroughBufferData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChunkBeginEndWriteFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // The first benchmark in each row is divided by the second. Each measured path appears twice,
    // once over its peer and once over its floor, so here a ratio near 1 in a floor row means
    // little is spent beyond the bare writes or upload.
    return RatioReporter::RunAll(
        argc, argv,
        {{"UI mesh rebuild / memcpy + glBufferData", "BM_UIMeshRebuild", "BM_MemcpyAndBufferData"},
         {"UI mesh rebuild / glBufferData alone (floor)", "BM_UIMeshRebuild", "BM_BufferDataOnly"},
         {"strip and quad conversion / meshopt_unstripify", "BM_StripAndQuadConversion", "BM_MeshoptUnstripify"},
         {"strip and quad conversion / plain writes (floor)", "BM_StripAndQuadConversion", "BM_StripWritesFloor"},
         {"10,000 chunks / glBufferData straight", "BM_DynamicChunks", "BM_ChunksThroughBufferData"},
         {"10,000 chunks / begin-end write alone (floor)", "BM_DynamicChunks", "BM_ChunkBeginEndWriteFloor"}});
}
