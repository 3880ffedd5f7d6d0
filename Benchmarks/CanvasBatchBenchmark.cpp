// Canvas batching over an overlay canvas of 2,000 quads in 40 renderers
// (50 quads each, laid out without overlap) over 4 materials, one renderer
// given new vertices per frame:
// - BM_CanvasUpdateBatches: the canvas's update for drawing: the changed
//   renderer's sync, the ordering of the 40 records, and every batch mesh
//   rewritten (positions through the element matrix, colours multiplied).
// - BM_VertexLoopFloor, its floor: the same 8,000 vertices through a matrix
//   and a colour multiply into one buffer, the work no canvas can leave out
//   when any element of a batch changes.
// After the table, prints the update's time as a ratio of the floor's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
// Times a real canvas rebuild against the bare arithmetic such a rebuild needs. Both rows report
// 40 x 200 = 8,000 vertices per iteration, so their items per second compare directly. The canvas
// row works on a Scene built once on first use and kept for the process, while the floor row
// touches only plain buffers. Both take their vertices from RendererQuads, and main hands the pair
// of names to RatioReporter for the closing ratio.
constexpr int kRenderers = 40;
constexpr int kQuadsPerRenderer = 50;
constexpr int kMaterials = 4;
constexpr int kVerticesPerRenderer = kQuadsPerRenderer * 4;
constexpr float kQuadSize = 8.0f;

// Lays the quads ten to a row. Quad 23 starts at x = 3 * 8 + shift = 24 + shift and y = 2 * 8 =
// 16. The whole block is 80 x 40 units.
std::vector<UIVertex> RendererQuads(float shift)
{
    std::vector<UIVertex> vertices(kVerticesPerRenderer, UIVertex{});
    for (int q = 0; q < kQuadsPerRenderer; ++q)
    {
        const float x = static_cast<float>(q % 10) * kQuadSize + shift;
        const float y = static_cast<float>(q / 10) * kQuadSize;
        // Corners run around the quad from its low corner, and each quad fills four consecutive
        // vertices.
        const Vector3f corners[4] = {Vector3f(x, y, 0), Vector3f(x, y + kQuadSize, 0),
                                     Vector3f(x + kQuadSize, y + kQuadSize, 0), Vector3f(x + kQuadSize, y, 0)};
        for (int c = 0; c < 4; ++c)
        {
            UIVertex& vertex = vertices[static_cast<size_t>(q * 4 + c)];
            vertex.position = corners[c];
            vertex.color = ColorRGBA32(200, 180, 160, 255);
        }
    }
    return vertices;
}

struct Scene
{
    Moxel::GameObject* canvasObject = nullptr;
    UI::Canvas* canvas = nullptr;
    std::vector<UI::CanvasRenderer*> renderers;
    std::vector<Material*> materials;
    // The same quads half a unit apart. Successive passes over the renderers alternate between the
    // two, so vertices keep changing during a run.
    std::vector<UIVertex> moved[2];

    Scene()
    {
        // Registration has to come before the first CreateGameObject, which names its component
        // classes as strings.
        StartRuntime();
        RegisterAllClasses();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        canvasObject = &CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
        canvas = canvasObject->QueryComponent<UI::Canvas>();
        // The mode is set while the canvas is disabled, so it is already an overlay when enabled.
        canvas->SetEnabled(false);
        canvas->SetRenderMode(UI::Canvas::kScreenSpaceOverlay);
        canvas->SetEnabled(true);
        for (int m = 0; m < kMaterials; ++m)
            materials.push_back(Material::CreateMaterial(nullptr, Material::kProcessWideHideFlags));
        for (int r = 0; r < kRenderers; ++r)
        {
            Moxel::GameObject& element = CreateGameObject("Element", "RectTransform", "CanvasRenderer", nullptr);
            SetParent(*element.QueryTransform(), canvasObject->QueryTransform(), false);
            // Renderer 13 goes to column 5, row 1, at (500, 60). The 100 x 60 pitch exceeds the 80
            // x 40 block, so renderers stay apart even with the half-unit shift.
            element.QueryTransform()->SetLocalPosition(
                Vector3f(static_cast<float>(r % 8) * 100.0f, static_cast<float>(r / 8) * 60.0f, 0.0f));
            UI::CanvasRenderer& renderer = *element.QueryComponent<UI::CanvasRenderer>();
            const std::vector<UIVertex> quads = RendererQuads(0.0f);
            renderer.SetVertices(quads.data(), kVerticesPerRenderer);
            // Materials rotate with the index, so consecutive renderers differ in material and
            // each material serves ten of them.
            renderer.SetMaterial(materials[static_cast<size_t>(r % kMaterials)], nullptr);
            renderers.push_back(&renderer);
        }
        moved[0] = RendererQuads(0.5f);
        moved[1] = RendererQuads(0.0f);
        // Builds the canvas once here, so the timed loop starts from an existing set of batches.
        canvas->UpdateBatches();
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_CanvasUpdateBatches(benchmark::State& state)
{
    Scene& scene = GetScene();
    size_t frame = 0;
    for (auto _ : state)
    {
        // One renderer changes per frame, and the vertex set flips after each full pass. Frame 85
        // takes renderer 85 % 40 = 5 and set (85 / 40) % 2 = 0.
        UI::CanvasRenderer& changed = *scene.renderers[frame % scene.renderers.size()];
        const std::vector<UIVertex>& quads = scene.moved[(frame / scene.renderers.size()) % 2];
        changed.SetVertices(quads.data(), kVerticesPerRenderer);
        benchmark::DoNotOptimize(scene.canvas->UpdateBatches());
        ++frame;
    }
    // Counts all the canvas's vertices, not just the 200 replaced, to match the floor row.
    state.SetItemsProcessed(state.iterations() * kRenderers * kVerticesPerRenderer);
}

void BM_VertexLoopFloor(benchmark::State& state)
{
    // One renderer's 200 vertices are read 40 times, but the output buffer holds all 8,000
    // separately.
    const std::vector<UIVertex> source = RendererQuads(0.0f);
    std::vector<UIVertex> written(static_cast<size_t>(kRenderers * kVerticesPerRenderer));
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 3) = 12.0f;
    const float tint[4] = {0.9f, 0.8f, 0.7f, 1.0f};
    for (auto _ : state)
    {
        UIVertex* out = written.data();
        for (int r = 0; r < kRenderers; ++r)
        {
            for (const UIVertex& in : source)
            {
                *out = in;
                out->position = matrix.MultiplyPoint3(in.position);
                // Adding 0.5 before truncation rounds to nearest: 200 * 0.9 gives 180. Full alpha
                // gives 255.5, which still truncates to 255 and cannot overflow the byte.
                out->color = ColorRGBA32(static_cast<uint8_t>(in.color.r * tint[0] + 0.5f),
                                         static_cast<uint8_t>(in.color.g * tint[1] + 0.5f),
                                         static_cast<uint8_t>(in.color.b * tint[2] + 0.5f),
                                         static_cast<uint8_t>(in.color.a * tint[3] + 0.5f));
                ++out;
            }
        }
        // Together these two calls keep the compiler from dropping the stores, since nothing else
        // reads the buffer.
        benchmark::DoNotOptimize(written.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRenderers * kVerticesPerRenderer);
}

BENCHMARK(BM_CanvasUpdateBatches)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VertexLoopFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv, {{"Canvas update / vertex loop floor", "BM_CanvasUpdateBatches", "BM_VertexLoopFloor"}});
}
