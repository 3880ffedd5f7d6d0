// 10,000 sprite renderers of one quad sprite drawn a frame on Mesa (llvmpipe):
// - through SpriteRenderer::RenderMultiple (dynamic batches of at most
//   2,048 indices through the device's dynamic vertex buffer);
// - peer: the same vertices written with WriteSpriteVertices into one
//   mapped chunk of the dynamic vertex buffer, indices offset, and drawn with
//   one call;
// - floor: WriteSpriteVertices of the same vertices into plain memory alone.
// Each frame ends with glFinish. The goal is on the main thread's CPU time
// per frame; after the table, prints those ratios.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/MeshDrawingGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Math/Simd/BatchVertexTransform.h"
#include "Runtime/Renderers/SpriteRenderer.h"

namespace
{
// Draws the same grid of quads in two ways and also times the vertex writing alone. One static
// scene holds the device, program, sprite and per-sprite items, and the rows read from it, so they
// work on identical geometry. Both drawing rows go through RunFrames, which binds the program
// before each draw; the memory row measures its own CPU time and publishes it under the counter
// name that main looks up. If the scene failed to come up, the rows skip themselves rather than
// touch a null program.
constexpr int kSprites = 10000;
constexpr int kQuadVertices = 4;
constexpr int kQuadIndices = 6;
constexpr int kWarmUpFrames = 5;
// Used both for the sprite's own index list and for the hand-written chunk, so both drawing rows
// submit the same triangles.
constexpr uint16_t kQuadPattern[kQuadIndices] = {0, 1, 2, 0, 2, 3};

// Everything the rows share, built once. Construction stops early when no device starts, leaving
// program null, so callers must check Ready() before using anything else.
struct Scene : HeadlessGLES
{
    GlslGpuProgramGLES* program = nullptr;
    GpuProgramCreationOutput output;
    Sprite* sprite = nullptr;
    std::vector<SpriteRenderer*> renderers;
    // Parallel to renderers: entry i carries the placement of sprite i and points at its renderer.
    std::vector<BatchInstanceData> items = std::vector<BatchInstanceData>(kSprites);
    std::vector<uint8_t> plain;
    uint32_t spriteMask = 0;
    // Bytes per written vertex. It stays 0 when the program reports no channels, in which case
    // Ready() is false and nothing is written.
    int stride = 0;

    Scene()
    {
        // Classes are registered before any object is produced, since the sprite and the renderers
        // below are instances of them.
        RegisterMeshDrawingClasses();
        RegisterClassCallbacksOf<Sprite>();
        RegisterClassCallbacksOf<SpriteRenderer>();
        Object::RunClassRegistration();
        if (!Start())
            return;
        CreateTextureIdMap();
        program = static_cast<GlslGpuProgramGLES*>(device->CreateGpuProgram(kSolidColorProgram, output));
        sprite = ProduceObject<Sprite>(0, kMemBaseObjectId);
        SpriteRenderData data;
        // The two bits of v choose the corner: v = 1 lies at (0.004, 0) and v = 2 at (0, 0.004),
        // with texture coordinates of 0 or 1 to match.
        for (int v = 0; v < kQuadVertices; ++v)
            data.m_Vertices.push_back(
                SpriteVertex{Vector3f(0.004f * static_cast<float>(v & 1), 0.004f * static_cast<float>(v >> 1), 0),
                             Vector2f(static_cast<float>(v & 1), static_cast<float>(v >> 1))});
        data.m_Indices.assign(kQuadPattern, kQuadPattern + kQuadIndices);
        sprite->SetRenderData(data);
        for (int i = 0; i < kSprites; ++i)
        {
            SpriteRenderer* renderer = ProduceObject<SpriteRenderer>(0, kMemBaseObjectId);
            renderer->SetSprite(sprite->GetInstanceID());
            renderers.push_back(renderer);
            // A grid of 100 x 100, from -0.99 to about 0.97 on each axis. The spacing of 0.0198 is
            // well above the quad size of 0.004, so sprites never overlap. Sprite 250 sits in
            // column 50, row 2.
            const int column = i % 100, row = i / 100;
            items[i].worldMatrix.SetTranslate(Vector3f(-0.99f + 0.0198f * column, -0.99f + 0.0198f * row, 0));
            items[i].renderer = renderer;
        }
        if (output.channels != nullptr)
        {
            // The layout follows what the program reads: the stride takes normals and tangents
            // into account only when the mask has them.
            spriteMask = GetSpriteVertexChannelMask(output.channels->channelMask);
            stride = SpriteVertexStride((spriteMask & (1u << kShaderChannelNormal)) != 0,
                                        (spriteMask & (1u << kShaderChannelTangent)) != 0);
        }
        plain.resize(static_cast<size_t>(kSprites) * kQuadVertices * static_cast<size_t>(stride));
        device->InvalidateState();
    }
    // The program pointer is tested first, so this may be called on a scene whose constructor
    // returned early.
    bool Ready() const { return program != nullptr && program->IsSupported() && output.channels != nullptr; }

    void BeginPass()
    {
        // Both arrays start as null for each stage, and only the vertex slot is filled in.
        GpuProgram* programs[kShaderStageCount] = {};
        const GpuProgramParameters* parameters[kShaderStageCount] = {};
        programs[kShaderStageVertex] = program;
        parameters[kShaderStageVertex] = output.parameters;
        device->SetShadersThreadable(programs, parameters, nullptr);
    }

    // Every sprite's vertices, placed by its item, from `out` on.
    void WriteAll(uint8_t* out) const
    {
        const SpriteRenderData& data = sprite->GetRenderData();
        const auto* source = reinterpret_cast<const uint8_t*>(data.m_Vertices.data());
        const size_t spriteBytes = static_cast<size_t>(kQuadVertices) * static_cast<size_t>(stride);
        // Sprite i starts at i x 4 x stride bytes, so the target must hold kSprites x
        // kQuadVertices x stride bytes; plain and the acquired chunk are both sized that way.
        for (int i = 0; i < kSprites; ++i)
            WriteSpriteVertices(out + spriteBytes * static_cast<size_t>(i), items[i].worldMatrix,
                                kQuadVertices * static_cast<int>(sizeof(SpriteVertex)), source, 0xFFFFFFFFu, false, false);
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

template <class Draw> void RunFrames(benchmark::State& state, Draw&& draw)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device or program"))
        return;
    // The program is bound inside the frame callback, so both drawing rows carry that cost
    // equally.
    RunTimedFrames(state, *scene.device, kWarmUpFrames, kSprites, [&] {
        scene.BeginPass();
        draw(scene);
    });
}

void BM_SpriteRenderMultiple(benchmark::State& state)
{
    RunFrames(state, [](Scene& scene) {
        // The first renderer only serves as the object to call on; the items name the renderer of
        // each sprite.
        scene.renderers[0]->RenderMultiple(scene.items.data(), kSprites, true, *scene.output.channels);
    });
}

void BM_SpritesWrittenIntoOneChunk(benchmark::State& state)
{
    RunFrames(state, [](Scene& scene) {
        DynamicVBO* vbo = scene.device->GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        // Asks for 40,000 vertices and 60,000 indices in one go. If the chunk is refused, the
        // frame draws nothing.
        if (!vbo->AcquireChunk(static_cast<uint32_t>(scene.stride), kSprites * kQuadVertices, kSprites * kQuadIndices,
                               kPrimitiveTriangles, &vertices, &indices))
            return;
        scene.WriteAll(static_cast<uint8_t*>(vertices));
        auto* out = static_cast<uint16_t*>(indices);
        // Indices are shifted by four per sprite, so sprite 2 gets 8, 9, 10, 8, 10, 11. The
        // highest is 9999 x 4 + 3 = 39,999, which fits in 16 bits; past 16,384 sprites it no
        // longer would.
        for (int i = 0; i < kSprites; ++i)
            for (int k = 0; k < kQuadIndices; ++k)
                *out++ = static_cast<uint16_t>(i * kQuadVertices + kQuadPattern[k]);
        vbo->CommitChunk(kSprites * kQuadVertices, kSprites * kQuadIndices);
        // WriteAll has already placed the vertices with each item's matrix, so any other world
        // matrix would move them a second time.
        scene.device->SetWorldMatrix(Matrix4x4f().SetIdentity());
        const MeshVertexFormat* format = GetMeshVertexFormatManager().GetVertexFormatForChannels(scene.spriteMask);
        vbo->DrawCommittedChunk(*scene.output.channels,
                                format->GetVertexDeclaration(scene.output.channels->channelMask));
    });
}

void BM_WriteSpriteVerticesIntoMemory(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device or program"))
        return;
    // This row does not go through RunTimedFrames, so it sums the thread's CPU time itself and
    // reports the mean per iteration.
    double cpu = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadCPUMicroseconds();
        scene.WriteAll(scene.plain.data());
        // Makes the written bytes count as observed, so the compiler cannot drop the writes.
        benchmark::ClobberMemory();
        cpu += ThreadCPUMicroseconds() - start;
    }
    state.counters["cpu us/frame"] = cpu / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kSprites);
}

BENCHMARK(BM_SpriteRenderMultiple)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SpritesWrittenIntoOneChunk)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WriteSpriteVerticesIntoMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        // Must equal the counter name set by the memory row, or the lookup finds nothing to
        // compare.
        const char* const kCPU = "cpu us/frame";
        const auto cpuRatio = [&](const char* what, const char* ours, const char* peer) {
            const double peerTime = reporter.Counter(peer, kCPU);
            // A peer without a positive time gets no line, which avoids dividing by zero.
            if (peerTime > 0.0)
                std::printf("%s: %.3f\n", what, reporter.Counter(ours, kCPU) / peerTime);
        };
        cpuRatio("RenderMultiple / one chunk written and drawn once, CPU time (goal <= 1.5)", "BM_SpriteRenderMultiple",
                 "BM_SpritesWrittenIntoOneChunk");
        cpuRatio("RenderMultiple / floor: WriteSpriteVertices into memory, CPU time", "BM_SpriteRenderMultiple",
                 "BM_WriteSpriteVerticesIntoMemory");
    });
}
