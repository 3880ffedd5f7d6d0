// The draw path on Mesa (llvmpipe), each beside its peer:
// - 2,000 small draws a frame, each with its own colour and world matrix:
//   through the device (property sheet, value buffer, uniform cache,
//   per-draw matrices, DrawBuffers) vs. the same uniforms and draws sent
//   straight to GL;
// - 2,000 small meshes drawn through DrawMeshBatch as dynamic batches vs.
//   one by one.
// Each frame ends with glFinish, so the GPU's share is counted; the scene
// draws warm-up frames first.
// After the table, prints each run's time as a ratio of its peer's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/MeshDrawingGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Meshes/Batching/MeshBatch.h"

namespace
{
// Times the same 2,000 small squares per frame in four ways, as two pairs of run and peer. One
// Scene, built on first use, owns the device, program, mesh and item list that all four runs
// share. Each benchmark skips itself unless the scene is ready, runs its warm-up frames, then
// times a frame function that brackets its draws with BeginFrame and EndFrame and waits in
// glFinish. Because GL state carries over from one run to the next, the run that calls GL directly
// must invalidate the device's cached state when it is done.
constexpr int kDrawsPerFrame = 2000;
constexpr int kWarmUpFrames = 5;

// Hands out a mesh pointer it does not own. All 2,000 items point at the one instance in Scene, so
// they differ only by world matrix.
struct SquareMesh : MeshBatchSource
{
    Mesh* GetCachedMesh() const override { return mesh; }
    Mesh* mesh = nullptr;
};

// One device with the program and a small square mesh, for the whole program.
struct Scene : HeadlessGLES
{
    GlslGpuProgramGLES* program = nullptr;
    GpuProgramCreationOutput output;
    int colorID = -1;
    std::vector<Vector3f> positions = {Vector3f(-0.01f, -0.01f, 0), Vector3f(0.01f, -0.01f, 0),
                                       Vector3f(0.01f, 0.01f, 0), Vector3f(-0.01f, 0.01f, 0)};
    std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3};
    SquareMesh square;
    std::vector<MeshRenderItem> items = std::vector<MeshRenderItem>(kDrawsPerFrame);

    Scene()
    {
        // The square is an engine mesh.
        RegisterMeshDrawingClasses();
        // On failure the constructor leaves program null, so Ready() is false and the benchmarks
        // skip before touching the device or mesh.
        if (!Start())
            return;
        CreateTextureIdMap();
        colorID = GetPropertyNameIndex("_Color");
        program = static_cast<GlslGpuProgramGLES*>(device->CreateGpuProgram(kSolidColorProgram, output));
        BuildSquare();
        for (int i = 0; i < kDrawsPerFrame; ++i)
        {
            // Spreads the squares along a diagonal so that no two matrices are equal: item 0 sits
            // at (-0.95, -0.9) and item 1999 at about (0.849, 0.699). With a half size of 0.01
            // they all stay inside the -1 to 1 clip range when the matrix is used alone.
            items[i].world.SetTranslate(Vector3f(-0.95f + 0.0009f * i, -0.9f + 0.0008f * i, 0.0f));
            items[i].renderer = &square;
        }
    }
    bool Ready() const { return program != nullptr && program->IsSupported() && output.channels != nullptr; }

    void BuildSquare()
    {
        square.mesh = CreateMeshFromCode(kAwakeFromCode, kMemBaseObjectId);
        if (square.mesh == nullptr)
            return;
        square.mesh->SetVertices(positions.data(), static_cast<int>(positions.size()));
        square.mesh->SetTriangles(indices.data(), static_cast<int>(indices.size()), 0);
        square.mesh->UploadMeshData(false);
    }

    // Fills only the vertex slot; the other stages stay null from the zero initialisation. values
    // may be null, as BatchFrame passes it.
    void BeginPass(const uint8_t* values)
    {
        GpuProgram* programs[kShaderStageCount] = {};
        const GpuProgramParameters* parameters[kShaderStageCount] = {};
        programs[kShaderStageVertex] = program;
        parameters[kShaderStageVertex] = output.parameters;
        device->SetShadersThreadable(programs, parameters, values);
    }
};

Scene& GetScene()
{
    // Built by the first benchmark that asks for it, not at program start, and then shared by the
    // rest.
    static Scene scene;
    return scene;
}

void DeviceDrawFrame(Scene& scene, std::vector<uint8_t>& values)
{
    Shadrix::PropertySheet sheet;
    // The resolver is given the sheet's address, so one resolver serves the whole frame while the
    // colour in the sheet changes for each draw.
    const Shadrix::PropertyResolver resolver(&scene.device->GetBuiltinParamValues(), &sheet, nullptr);
    VertexStreamSet set;
    // Streams and draw range are fetched once per frame, since every draw uses the same mesh.
    scene.square.mesh->GetVertexStreams(set, scene.output.channels->channelMask, nullptr, 0);
    const DrawBuffersRange range = scene.square.mesh->GetSubMeshDrawRange(0, false);
    scene.device->BeginFrame();
    for (int i = 0; i < kDrawsPerFrame; ++i)
    {
        // Red steps through 0/255 to 255/255 and wraps, so draw 255 has 1.0 and draw 256 has 0.0
        // again. Neighbouring draws always differ, which keeps a uniform cache from skipping the
        // colour.
        sheet.SetVector(scene.colorID, Vector4f(static_cast<float>(i % 256) / 255.0f, 0.5f, 0.25f, 1.0f));
        bool missingTexture = false;
        // Has to follow SetVector and precede BeginPass: it writes the sheet's current colour into
        // the buffer that BeginPass then hands to the device.
        scene.output.parameters->PrepareValues(resolver, values.data(), values.data(), nullptr, &missingTexture);
        scene.BeginPass(values.data());
        scene.device->SetWorldMatrix(scene.items[i].world);
        scene.device->DrawBuffers(set.indexBuffer, set.streams, set.streamCount, &range, 1, set.declaration,
                                  *scene.output.channels);
    }
    scene.device->EndFrame();
    scene.device->GetDispatch().gl.glFinish();
}

void BM_SmallDrawsThroughDevice(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device or program"))
        return;
    // Allocated once and reused by each frame, so the allocation is not timed.
    std::vector<uint8_t> values(static_cast<size_t>(scene.output.parameters->GetValueSize()) + 16);
    for (int i = 0; i < kWarmUpFrames; ++i)
        DeviceDrawFrame(scene, values);
    for (auto _ : state)
        DeviceDrawFrame(scene, values);
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}

void GLDrawFrame(Scene& scene)
{
    GLEntryPoints& gl = scene.device->GetDispatch().gl;
    // The same frame bracket as the device's run, so both draw into the same target.
    scene.device->BeginFrame();
    const GLuint program = scene.program->GetGLProgram();
    gl.glUseProgram(program);
    // Locations are looked up once per frame, outside the draw loop. A name that is not an active
    // uniform gives -1, which glUniform calls silently ignore.
    const GLint color = gl.glGetUniformLocation(program, "_Color");
    const GLint mvp = gl.glGetUniformLocation(program, "glstate_matrix_mvp");
    gl.glBindBuffer(
        GL_ARRAY_BUFFER,
        static_cast<VertexBufferGLES*>(scene.square.mesh->GetDeviceVertexBuffer(0))->GetDataBuffer()->GetBuffer());
    gl.glEnableVertexAttribArray(0);
    // Stride 12 is three 4-byte floats, so the mesh's vertices must hold tightly packed positions
    // and nothing else. The null pointer is an offset of 0 into the buffer bound just above.
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    gl.glBindBuffer(
        GL_ELEMENT_ARRAY_BUFFER,
        static_cast<IndexBufferGLES*>(scene.square.mesh->GetDeviceIndexBuffer())->GetDataBuffer()->GetBuffer());
    for (int i = 0; i < kDrawsPerFrame; ++i)
    {
        const float value[4] = {static_cast<float>(i % 256) / 255.0f, 0.5f, 0.25f, 1.0f};
        gl.glUniform4fv(color, 1, value);
        // The world matrix is sent as the whole mvp, with no view or projection multiplied in.
        // GL_FALSE means m_Data is read as column-major.
        gl.glUniformMatrix4fv(mvp, 1, GL_FALSE, scene.items[i].world.m_Data);
        // Six indices make the square's two triangles. They are read as 16-bit values from the
        // mesh's device buffer, not from the 32-bit list in Scene.
        gl.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    scene.device->EndFrame();
    gl.glFinish();
}

void BM_SmallDrawsStraightToGL(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device or program"))
        return;
    for (int i = 0; i < kWarmUpFrames; ++i)
        GLDrawFrame(scene);
    for (auto _ : state)
        GLDrawFrame(scene);
    // The raw calls changed program, buffer and attribute bindings behind the device's back;
    // without this, later benchmarks could rely on cached state that no longer holds.
    scene.device->InvalidateState();
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}

void BatchFrame(Scene& scene, bool dynamicBatching)
{
    // Device frames let the buffer pool hand storage out again once no
    // frame in flight reads it, as in a running game.
    scene.device->BeginFrame();
    scene.BeginPass(nullptr);
    DrawMeshBatch(*scene.device, {scene.items.data(), kDrawsPerFrame, dynamicBatching}, *scene.output.channels);
    scene.device->EndFrame();
    scene.device->GetDispatch().gl.glFinish();
}

void RunBatchFrames(benchmark::State& state, bool dynamicBatching)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device or program"))
        return;
    for (int i = 0; i < kWarmUpFrames; ++i)
        BatchFrame(scene, dynamicBatching);
    // Drops the warm-up frames' counts, so that dividing by the iterations gives the draw calls of
    // one timed frame.
    scene.device->ResetFrameStats();
    for (auto _ : state)
        BatchFrame(scene, dynamicBatching);
    state.counters["draw calls/frame"] =
        static_cast<double>(scene.device->GetFrameStats().counters.drawCalls) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}

void BM_MeshesDynamicallyBatched(benchmark::State& state) { RunBatchFrames(state, true); }
void BM_MeshesOneByOne(benchmark::State& state) { RunBatchFrames(state, false); }

BENCHMARK(BM_SmallDrawsThroughDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallDrawsStraightToGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshesDynamicallyBatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshesOneByOne)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Each entry is a label, the run and its peer. The names must match the functions registered
    // above.
    return RatioReporter::RunAll(argc, argv,
                             {{"small draws, device / straight to GL", "BM_SmallDrawsThroughDevice",
                               "BM_SmallDrawsStraightToGL"},
                              {"2,000 meshes, dynamic batching / one by one", "BM_MeshesDynamicallyBatched",
                               "BM_MeshesOneByOne"}});
}
