// 10,000 small batchable mesh draws of one pass on Mesa (llvmpipe):
// - submitted one by one through the BatchRenderer, whose flush hands them to
//   the renderer's multi-object draw (dynamic batches through DrawMeshBatch);
// - peer: the same vertices merged by hand into one buffer each frame
//   (transformed on the CPU, indices offset), uploaded and drawn with raw GL
//   calls after the same device pass set-up;
// - floor: the raw GL draw of the merged buffer uploaded once.
// Each frame ends with glFinish. The goal is on the main thread's CPU time
// per frame (llvmpipe rasterises on threads of its own); after the table,
// prints those ratios and the wall-time ones.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/MeshDrawingGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Meshes/Batching/MeshBatch.h"

namespace
{
// Draws one shared Scene, built on first use, in three ways and compares the cost. RunFrames wraps
// each benchmark's draw lambda: it sets the program through BeginPass and then runs the lambda, so
// a draw relies on the program being in use. The batched path adds every renderer to a
// BatchRenderer, whose flush comes back through SquareRenderer to DrawMeshBatch; the raw paths end
// in DrawMerged. main turns the recorded times into ratios. The draw count is bounded by the
// 16-bit indices: 10,000 squares of 4 vertices use 40,000 of the 65,536 values.
constexpr int kDraws = 10000;
constexpr int kSquareVertices = 4;
constexpr int kSquareIndices = 6;
constexpr int kWarmUpFrames = 5;

// A renderer of the square mesh, batched as mesh renderers are.
class SquareRenderer final : public BaseRenderer, public MeshBatchSource
{
public:
    SquareRenderer(Mesh* mesh, std::vector<MeshRenderItem>& items) : BaseRenderer(1), m_Mesh(mesh), m_Items(items) {}

    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    int GetSubsetIndex(int index) const override { return index; }
    void UpdateTransformInfo() override {}
    void SetSceneHandle(int) override {}
    Mesh* GetCachedMesh() const override { return m_Mesh; }

    bool CanDynamicBatch() const override { return true; }
    // Takes the world matrix from the device, so the caller must have set it there first. The
    // batching flag is false because a single item has nothing to merge with.
    void Render(int subsetIndex, const VertexChannelMap& channels) override
    {
        MeshRenderItem item;
        item.world = GetGfxDevice().GetWorldMatrix();
        item.renderer = this;
        item.submesh = subsetIndex;
        DrawMeshBatch(GetGfxDevice(), {&item, 1, false}, channels);
    }
    // Copies the instances into the shared item vector and issues them in one DrawMeshBatch call,
    // passing the caller's batching choice through. The items last only until the next call on any
    // SquareRenderer of the scene, because they all refer to the same vector.
    void RenderMultiple(const BatchInstanceData* instances, int count, bool dynamicBatching,
                        const VertexChannelMap& channels) override
    {
        // Shrinking keeps the capacity, so once the largest batch has been seen this allocates
        // nothing.
        m_Items.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            MeshRenderItem& item = m_Items[static_cast<size_t>(i)];
            item.world = instances[i].worldMatrix;
            // The cast is unchecked: it holds only while every renderer added to the batch is a
            // SquareRenderer, as the scene's are.
            item.renderer = static_cast<const SquareRenderer*>(instances[i].renderer);
            item.submesh = instances[i].subsetIndex;
            item.transformFlags = instances[i].transformType;
        }
        DrawMeshBatch(GetGfxDevice(), {m_Items.data(), count, dynamicBatching}, channels);
    }

private:
    Mesh* m_Mesh;
    // Owned by the Scene, which declares it before the renderers so that it is destroyed after
    // them.
    std::vector<MeshRenderItem>& m_Items;
};

struct Scene : HeadlessGLES
{
    GlslGpuProgramGLES* program = nullptr;
    // Kept for the scene's whole life, because BeginPass reads its parameters and BM_BatchRenderer
    // its channels in every frame.
    GpuProgramCreationOutput output;
    std::vector<Vector3f> positions = {Vector3f(-0.004f, -0.004f, 0), Vector3f(0.004f, -0.004f, 0),
                                       Vector3f(0.004f, 0.004f, 0), Vector3f(-0.004f, 0.004f, 0)};
    std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3};
    Mesh* mesh = nullptr;
    std::vector<MeshRenderItem> batchItems;
    std::vector<std::unique_ptr<SquareRenderer>> renderers;
    std::vector<TransformInfo> placements = std::vector<TransformInfo>(kDraws);
    // The hand-merged frame.
    std::vector<Vector3f> mergedVertices = std::vector<Vector3f>(kDraws * kSquareVertices);
    std::vector<uint16_t> mergedIndices = std::vector<uint16_t>(kDraws * kSquareIndices);
    GLuint mergedBuffers[2] = {};
    GLuint staticBuffers[2] = {};

    Scene()
    {
        RegisterMeshDrawingClasses();
        // On failure the program stays null, so Ready() is false and RunFrames returns before
        // drawing.
        if (!Start())
            return;
        CreateTextureIdMap();
        program = static_cast<GlslGpuProgramGLES*>(device->CreateGpuProgram(kSolidColorProgram, output));
        mesh = CreateMeshFromCode(kAwakeFromCode, kMemBaseObjectId);
        if (mesh == nullptr)
            return;
        mesh->SetVertices(positions.data(), static_cast<int>(positions.size()));
        mesh->SetTriangles(indices.data(), static_cast<int>(indices.size()), 0);
        mesh->UploadMeshData(false);
        for (int i = 0; i < kDraws; ++i)
        {
            const int column = i % 100, row = i / 100;
            // Lays the squares on a 100 by 100 grid inside the clip range of -1 to 1. For i = 205
            // the column is 5 and the row 2, giving x = -0.891 and y = -0.9504; the last column
            // lies at 0.9702. The step of 0.0198 exceeds the square's width of 0.008, so no two
            // overlap.
            placements[i].worldMatrix.SetTranslate(Vector3f(-0.99f + 0.0198f * column, -0.99f + 0.0198f * row, 0));
            renderers.push_back(std::make_unique<SquareRenderer>(mesh, batchItems));
        }
        GLEntryPoints& gl = device->GetDispatch().gl;
        gl.glGenBuffers(2, mergedBuffers);
        gl.glGenBuffers(2, staticBuffers);
        // The static buffers are filled from the merged arrays, so the merge must come before the
        // uploads below.
        MergeByHand();
        gl.glBindBuffer(GL_ARRAY_BUFFER, staticBuffers[0]);
        gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedVertices.size() * sizeof(Vector3f)),
                        mergedVertices.data(), GL_STATIC_DRAW);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, staticBuffers[1]);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedIndices.size() * sizeof(uint16_t)),
                        mergedIndices.data(), GL_STATIC_DRAW);
        // The buffers above were bound by raw GL calls that bypass the device, so whatever it
        // assumes about the GL state must be dropped before it draws again.
        device->InvalidateState();
    }
    bool Ready() const { return program != nullptr && program->IsSupported() && output.channels != nullptr; }

    // Shifts each square's indices by the number of vertices before it. Square 2 starts at vertex
    // 8, so 0, 1, 2, 0, 2, 3 becomes 8, 9, 10, 8, 10, 11; the last square ends at 39,999, which
    // still fits in uint16_t. The arrays have their full size from the start, so repeated merges
    // overwrite them in place.
    void MergeByHand()
    {
        for (int i = 0; i < kDraws; ++i)
        {
            const Matrix4x4f& world = placements[i].worldMatrix;
            for (int v = 0; v < kSquareVertices; ++v)
                mergedVertices[i * kSquareVertices + v] = world.MultiplyPoint3(positions[v]);
            for (int k = 0; k < kSquareIndices; ++k)
                mergedIndices[i * kSquareIndices + k] = static_cast<uint16_t>(i * kSquareVertices + indices[k]);
        }
    }

    // Fills only the vertex slot and leaves the other stages null. It has to run before
    // DrawMerged, whose glUniformMatrix4fv writes to whichever program is in use.
    void BeginPass()
    {
        GpuProgram* programs[kShaderStageCount] = {};
        const GpuProgramParameters* parameters[kShaderStageCount] = {};
        programs[kShaderStageVertex] = program;
        parameters[kShaderStageVertex] = output.parameters;
        device->SetShadersThreadable(programs, parameters, nullptr);
    }

    // Binds the two buffers and draws them as one, with an identity matrix.
    void DrawMerged(const GLuint buffers[2])
    {
        GLEntryPoints& gl = device->GetDispatch().gl;
        const Matrix4x4f identity = Matrix4x4f().SetIdentity();
        // The merge has already applied the world matrices, so identity leaves the vertices where
        // it put them. The location lookup is paid once per frame, not once per square.
        gl.glUniformMatrix4fv(gl.glGetUniformLocation(program->GetGLProgram(), "glstate_matrix_mvp"), 1, GL_FALSE,
                              identity.m_Data);
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        gl.glEnableVertexAttribArray(0);
        // With buffers bound, the null pointers here and in glDrawElements mean byte offset 0 into
        // them.
        gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3f), nullptr);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        // The count of 60,000 comes from the CPU array but fits either buffer pair, since both are
        // uploaded from that array in full.
        gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mergedIndices.size()), GL_UNSIGNED_SHORT, nullptr);
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

// Frames of draw(scene) between the device's frame bracket, timed on the main thread's CPU clock too.
template <class Draw> void RunFrames(benchmark::State& state, Draw&& draw)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.Ready(), "no OpenGL ES 3 device or program"))
        return;
    // BeginPass is inside the frame for all three benchmarks, so its cost falls on both sides of
    // each ratio.
    RunTimedFrames(state, *scene.device, kWarmUpFrames, kDraws, [&] {
        scene.BeginPass();
        draw(scene);
    });
}

void BM_BatchRenderer(benchmark::State& state)
{
    RunFrames(state, [](Scene& scene) {
        // The batch is made anew in each frame, so its construction and destruction are measured
        // with the adds and the flush.
        BatchRenderer batch;
        for (int i = 0; i < kDraws; ++i)
            batch.Add(scene.renderers[i].get(), scene.placements[i], 0, *scene.output.channels);
        batch.Flush();
    });
}

void BM_MergedByHandRawGL(benchmark::State& state)
{
    RunFrames(state, [](Scene& scene) {
        scene.MergeByHand();
        GLEntryPoints& gl = scene.device->GetDispatch().gl;
        gl.glBindBuffer(GL_ARRAY_BUFFER, scene.mergedBuffers[0]);
        // Respecifying the whole store lets the driver hand out new memory instead of waiting for
        // an earlier draw that still reads the old one.
        gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.mergedVertices.size() * sizeof(Vector3f)),
                        scene.mergedVertices.data(), GL_STREAM_DRAW);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene.mergedBuffers[1]);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.mergedIndices.size() * sizeof(uint16_t)),
                        scene.mergedIndices.data(), GL_STREAM_DRAW);
        scene.DrawMerged(scene.mergedBuffers);
    });
}

void BM_PreMergedRawGLDraw(benchmark::State& state)
{
    RunFrames(state, [](Scene& scene) { scene.DrawMerged(scene.staticBuffers); });
}

// Wall time sets the iteration count, because rasterising on other threads does not show in the
// main thread's CPU time.
BENCHMARK(BM_BatchRenderer)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_MergedByHandRawGL)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PreMergedRawGLDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        const char* const kCPU = "cpu us/frame";
        const auto cpuRatio = [&](const char* what, const char* ours, const char* peer) {
            const double peerTime = reporter.Counter(peer, kCPU);
            // A peer time of zero prints no line instead of dividing by zero. With ours at 1200
            // and the peer at 1000, the line ends in 1.200.
            if (peerTime > 0.0)
                std::printf("%s: %.3f\n", what, reporter.Counter(ours, kCPU) / peerTime);
        };
        cpuRatio("BatchRenderer / merged by hand in raw GL, CPU time (goal <= 1.5)", "BM_BatchRenderer",
                 "BM_MergedByHandRawGL");
        cpuRatio("BatchRenderer / floor: pre-merged raw GL draw, CPU time", "BM_BatchRenderer",
                 "BM_PreMergedRawGLDraw");
        reporter.PrintTimeRatios(
            {{"BatchRenderer / merged by hand in raw GL, wall time", "BM_BatchRenderer", "BM_MergedByHandRawGL"}});
    });
}
