// Rebuilding 1,000 sliced images (nine quads, 36 vertices each) of one
// overlay canvas:
// - BM_SlicedImagesPerformUpdate: every image marked dirty, then one
//   CanvasUpdateRegistry.PerformUpdate (through Canvas.ForceUpdateCanvases)
//   fills each one's sliced mesh and hands it to its canvas renderer.
// - BM_PlainSlicedLoop, its peer: a plain loop writing the same nine quads
//   of each image into one reused buffer and handing them to the same
//   canvas renderers.
// - BM_HandOverAlone, the floor: the canvas renderers taking 36 vertices
//   each, made beforehand.
// After the table each row's time is printed as a ratio of its peer's.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Benchmarks/UIBenchmarkStartup.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/CanvasRenderer.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/Sprite.h"
#include "Managed/Engine/UIVertex.h"
#include "Managed/EngineUI/Image.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/UI/Canvas.h"

namespace
{
using MoxelEngine::UIVertex;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using MoxelEngine::UI::Image;

constexpr int kImages = 1000;
// Nine quads of four corners each, 9 * 4 = 36. WriteSlicedQuads writes exactly this many vertices,
// so the arrays created with this length and the counts given to SetVertices must change together
// with it.
constexpr int kQuadVertices = 36;
constexpr int kColumns = 40;
constexpr float kSize = 60.0f;
constexpr float kSpriteSize = 48.0f;
// The border is cut from both ends of each axis, so twice its width, 24, has to stay below kSize
// and kSpriteSize. The middle piece is then 36 units wide in the image and 24 in the sprite.
constexpr float kBorder = 12.0f;
constexpr int kScreenWidth = 1136;
constexpr int kScreenHeight = 640;

// The canvas and its images, built once and shared by the three rows. images, renderers and made
// run in parallel: index i is the same element in each. The rows hand vertices to the same
// renderers, so each row replaces what an earlier one left there.
struct Scene
{
    Scene()
    {
        manager = StartUIForBenchmark(kScreenWidth, kScreenHeight);
        Moxel::GameObject& canvasObject = CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
        UI::Canvas* nativeCanvas = canvasObject.QueryComponent<UI::Canvas>();
        // The canvas is off while its render mode changes, so it is already an overlay when it is
        // enabled again.
        nativeCanvas->SetEnabled(false);
        nativeCanvas->SetRenderMode(UI::Canvas::kScreenSpaceOverlay);
        nativeCanvas->SetEnabled(true);
        ostrac::Ref<MoxelEngine::GameObject> canvasScript =
            ostrac::CastTo<MoxelEngine::GameObject>(GetScriptingWrapper(&canvasObject));

        ::Sprite* sprite = ProduceObject<::Sprite>();
        sprite->SetRect(Rectf{0.0f, 0.0f, kSpriteSize, kSpriteSize});
        sprite->SetBorder(Vector4f(kBorder, kBorder, kBorder, kBorder));
        sprite->SetPixelsToUnits(100.0f);
        SpriteRenderData renderData;
        // The texture rectangle equals the sprite's own, so no part of the sprite is trimmed and
        // its uvs are cut only by the borders.
        renderData.m_TextureRect = Rectf{0.0f, 0.0f, kSpriteSize, kSpriteSize};
        sprite->SetRenderData(renderData);
        ostrac::Ref<MoxelEngine::Sprite> scriptSprite =
            ostrac::CastTo<MoxelEngine::Sprite>(GetScriptingWrapper(sprite));

        for (int i = 0; i < kImages; ++i)
        {
            Moxel::GameObject& element = CreateGameObject("Image", "RectTransform", "CanvasRenderer", nullptr);
            ostrac::Ref<MoxelEngine::GameObject> go =
                ostrac::CastTo<MoxelEngine::GameObject>(GetScriptingWrapper(&element));
            go->transform()->SetParent(canvasScript->transform().Get(), false);
            ostrac::Ref<MoxelEngine::RectTransform> rect = ostrac::CastTo<MoxelEngine::RectTransform>(go->transform());
            rect->set_sizeDelta(Vector2(kSize, kSize));
            rect->set_anchoredPosition(
                Vector2(static_cast<float>(i % kColumns) * 10.0f, static_cast<float>(i / kColumns) * 10.0f));
            ostrac::Ref<Image> image = go->AddComponent<Image>();
            image->set_sprite(scriptSprite.Get());
            image->set_type(Image::Type::Sliced);
            images.push_back(image);
            renderers.push_back(go->GetComponent<MoxelEngine::CanvasRenderer>());
        }
        // One update before any timing, so that the first pass over the newly added images is not
        // charged to the row that runs first.
        MoxelEngine::Canvas::ForceUpdateCanvases();
        buffer = ostrac::Array<UIVertex>::Create(kQuadVertices);
        for (int i = 0; i < kImages; ++i)
        {
            // Each image gets an array of its own, filled here, so the floor row computes no
            // vertices while it is timed.
            made.push_back(ostrac::Array<UIVertex>::Create(kQuadVertices));
            WriteSlicedQuads(made.back());
        }
    }

    // The image's nine quads: its rectangle cut by the sprite's borders, in
    // the sprite's uvs cut the same way.
    static void WriteSlicedQuads(ostrac::Array<UIVertex>& out)
    {
        // The rectangle is centred on the origin: the cuts fall at -30, -18, 18 and 30 on both
        // axes.
        const float left = -kSize / 2.0f;
        const float bottom = -kSize / 2.0f;
        const float xs[4] = {left, left + kBorder, left + kSize - kBorder, left + kSize};
        const float ys[4] = {bottom, bottom + kBorder, bottom + kSize - kBorder, bottom + kSize};
        // With a border of 12 in a sprite of 48 the cuts are 0, 0.25, 0.75 and 1. One table serves
        // u and v because the sprite is square and its four borders are equal.
        const float us[4] = {0.0f, kBorder / kSpriteSize, 1.0f - kBorder / kSpriteSize, 1.0f};
        int v = 0;
        for (int y = 0; y < 3; ++y)
        {
            for (int x = 0; x < 3; ++x)
            {
                // Indices into the cut tables, going bottom left, top left, top right, bottom
                // right. For x = 1, y = 0 they are (1, 0), (1, 1), (2, 1), (2, 0), the middle
                // piece of the bottom edge.
                const int corners[4][2] = {{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}};
                for (const auto& c : corners)
                {
                    // Starting from simpleVert gives the fields not set below their default
                    // values; only position and uv0 differ between the vertices.
                    UIVertex vertex = UIVertex::simpleVert;
                    vertex.position = Vector3(xs[c[0]], ys[c[1]], 0.0f);
                    vertex.uv0 = Vector2(us[c[0]], us[c[1]]);
                    out[v++] = vertex;
                }
            }
        }
    }

    LoadedMonoManager* manager;
    std::vector<ostrac::Ref<Image>> images;
    std::vector<ostrac::Ref<MoxelEngine::CanvasRenderer>> renderers;
    // Reused for each image by the plain loop, which therefore allocates no vertex array while
    // timed.
    ostrac::Array<UIVertex> buffer;
    std::vector<ostrac::Array<UIVertex>> made;
};

// Builds the scene on the first call and returns the same one afterwards. The rows call it ahead
// of their timed loops, so the construction is not measured. The scene is never deleted, so its
// references are not released by a static destructor at exit.
Scene& GetScene()
{
    static Scene* scene = new Scene();
    return *scene;
}

void BM_SlicedImagesPerformUpdate(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        // The marking is repeated in each iteration and lies inside the timing, so this row's time
        // covers both the marking and the update.
        for (const ostrac::Ref<Image>& image : scene.images)
            image->SetVerticesDirty();
        MoxelEngine::Canvas::ForceUpdateCanvases();
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}

void BM_PlainSlicedLoop(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        for (int i = 0; i < kImages; ++i)
        {
            // The quads are computed anew for each image though they come out the same, because
            // that arithmetic is part of the work being compared.
            Scene::WriteSlicedQuads(scene.buffer);
            scene.renderers[static_cast<size_t>(i)]->SetVertices(scene.buffer, kQuadVertices);
        }
    }
    // Counts images, not iterations: ten iterations give 10,000 items, so the rate reads as images
    // per second.
    state.SetItemsProcessed(state.iterations() * kImages);
}

void BM_HandOverAlone(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        for (int i = 0; i < kImages; ++i)
            scene.renderers[static_cast<size_t>(i)]->SetVertices(scene.made[static_cast<size_t>(i)], kQuadVertices);
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}

BENCHMARK(BM_SlicedImagesPerformUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSlicedLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandOverAlone)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // Each entry is a title, the row measured and the row it is divided by. The names are plain
    // strings that have to match the benchmark functions above; the compiler does not notice when
    // one is renamed.
    return RatioReporter::RunAll(
        argc, argv,
        {{"sliced images' PerformUpdate / plain loop", "BM_SlicedImagesPerformUpdate", "BM_PlainSlicedLoop"},
         {"plain loop / the hand-over alone (floor)", "BM_PlainSlicedLoop", "BM_HandOverAlone"}});
}
