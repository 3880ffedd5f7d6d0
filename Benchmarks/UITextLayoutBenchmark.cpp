// The UI text, a column of texts under a vertical group and the outline
// effect, each against the plain work it cannot leave out:
// - BM_TextFill: a text's fill of a 2,000-character paragraph, the
//   generator's result reused (string and settings unchanged).
// - BM_ScaledVertexCopy, its floor: the generator's vertices copied into an
//   output list, each scaled and offset as the element must.
// - BM_TextColumnRebuild: a vertical group of 200 text rows with a content
//   size fitter laid out in one rebuild.
// - BM_FlatColumn, its peer: the same positions and total from a flat array
//   of the rows' preferred heights.
// - BM_ColumnQueriesAlone, the floor: the LayoutUtility queries the passes
//   make of every row, without the passes.
// - BM_Outline: the outline over a 10,000-vertex list.
// - BM_FourOffsetCopies, its peer: four memcpy-and-offset loops over the
//   same vertices.
// After the table, prints each row's time as a ratio of its peer's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Benchmarks/UIBenchmarkStartup.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/Font.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/EngineUI/HorizontalOrVerticalLayoutGroup.h"
#include "Managed/EngineUI/LayoutFitters.h"
#include "Managed/EngineUI/LayoutRebuilder.h"
#include "Managed/EngineUI/LayoutUtility.h"
#include "Managed/EngineUI/Shadow.h"
#include "Managed/EngineUI/Text.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Tests/Runtime/TextRendering/DejaVuTestFont.h"

namespace benchtext
{
// A text whose fill the benchmark calls directly.
class FilledText : public MoxelEngine::UI::Text
{
public:
    // Forwards to the inherited OnFillVBO, so the fill can be timed with no canvas update around
    // it.
    void Fill(VertexList& vbo) { OnFillVBO(vbo); }
};
}  // namespace benchtext

OSTRAC_GAME_CLASS(benchtext::FilledText, MoxelEngine::UI::Text) {}

namespace
{
using benchtext::FilledText;
using MoxelEngine::RectTransform;
using MoxelEngine::UIVertex;
using MoxelEngine::UI::LayoutUtility;
using VertexList = ostrac::List<UIVertex>;

constexpr int kScreenWidth = 1136;
constexpr int kScreenHeight = 640;
constexpr int kParagraphLength = 2000;
constexpr int kRows = 200;
constexpr int kOutlineVertices = 10000;

// Creates the native object first and returns its script object. A null parent leaves the new
// object at the root. The null pointer in the creation call ends the list of component names.
ostrac::Ref<MoxelEngine::GameObject> MakeObject(const char* name, RectTransform* parent)
{
    Moxel::GameObject& native = CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr);
    ostrac::Ref<MoxelEngine::GameObject> go = ostrac::CastTo<MoxelEngine::GameObject>(GetScriptingWrapper(&native));
    if (parent != nullptr)
        go->transform()->SetParent(parent, false);
    return go;
}

// Shared by all the benchmarks below and built once. The order of steps matters: the runtime
// starts first, the device is set before the font is produced, and the first fill and the first
// layout are done here so that they stay out of the timings.
struct Scene
{
    Scene()
    {
        StartUIForBenchmark(kScreenWidth, kScreenHeight);
        // Dynamic fonts upload their glyphs to a device.
        SetGfxDevice(LabelNewObject<GfxDeviceNull>(kMemGfxDeviceId));
        GetDeviceCaps().maxTextureSize = 4096;
        ::Font& native = ProduceDejaVuFont("Sans", 16, true, ProduceObject<Texture2D>());
        font = ostrac::CastTo<MoxelEngine::Font>(GetScriptingWrapper(&native));

        std::string words;
        // The phrase is 28 characters long, so 72 copies give 2,016, and the resize then cuts the
        // text to exactly 2,000.
        while (words.size() < kParagraphLength)
            words += "Arrivals on the shelf today ";
        words.resize(kParagraphLength);
        ostrac::Ref<MoxelEngine::GameObject> holder = MakeObject("Paragraph", nullptr);
        ostrac::CastTo<RectTransform>(holder->transform())->set_sizeDelta(MoxelEngine::Vector2(600, 2000));
        paragraph = holder->AddComponent<FilledText>();
        paragraph->set_font(font.Get());
        paragraph->set_text(ostrac::String::Create(words.c_str()));
        output = VertexList::Create();
        // This untimed fill makes the generator produce its vertices. BM_TextFill then measures
        // reuse, and BM_ScaledVertexCopy finds vertices to read even when it is run on its own.
        paragraph->Fill(*output);

        ostrac::Ref<MoxelEngine::GameObject> columnObject = MakeObject("Titles", nullptr);
        column = ostrac::CastTo<RectTransform>(columnObject->transform());
        column->set_sizeDelta(MoxelEngine::Vector2(300, 100));
        columnObject->AddComponent<MoxelEngine::UI::VerticalLayoutGroup>()->set_childForceExpandHeight(false);
        columnObject->AddComponent<MoxelEngine::UI::ContentSizeFitter>()->set_verticalFit(
            MoxelEngine::UI::ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < kRows; ++i)
        {
            ostrac::Ref<MoxelEngine::GameObject> row = MakeObject("Title", column.Get());
            ostrac::Ref<MoxelEngine::UI::Text> text = row->AddComponent<MoxelEngine::UI::Text>();
            text->set_font(font.Get());
            // The strings run from "Title 0" to "Title 199", so no two rows share a text.
            text->set_text(ostrac::String::Create(("Title " + std::to_string(i)).c_str()));
            rows.push_back(ostrac::CastTo<RectTransform>(row->transform()));
        }
        // Runs the pending layout before the heights are read, and keeps that first pass out of
        // BM_TextColumnRebuild.
        MoxelEngine::Canvas::ForceUpdateCanvases();
        // Measured once, in the order of rows. BM_FlatColumn works from these numbers alone and
        // never touches the row objects.
        for (const ostrac::Ref<RectTransform>& row : rows)
            rowHeights.push_back(LayoutUtility::GetPreferredHeight(row.Get()));

        ostrac::Ref<MoxelEngine::GameObject> outlined = MakeObject("Outlined", nullptr);
        // The object carries no text: BM_Outline hands its vertices straight to the effect.
        outline = outlined->AddComponent<MoxelEngine::UI::Outline>();
        outlineSource.resize(kOutlineVertices);
        // Only positions are set, each different: vertex 9,999 lies at (4999.5, 2499.75).
        for (int i = 0; i < kOutlineVertices; ++i)
            outlineSource[static_cast<size_t>(i)].position = MoxelEngine::Vector3(i * 0.5f, i * 0.25f, 0.0f);
    }

    ostrac::Ref<MoxelEngine::Font> font;
    ostrac::Ref<FilledText> paragraph;
    ostrac::Ref<VertexList> output;
    ostrac::Ref<RectTransform> column;
    std::vector<ostrac::Ref<RectTransform>> rows;
    std::vector<float> rowHeights;
    ostrac::Ref<MoxelEngine::UI::Outline> outline;
    std::vector<UIVertex> outlineSource;
};

Scene& GetScene()
{
    // Never deleted, so the script references it holds are not released during static destruction
    // at exit.
    static Scene* scene = new Scene();
    return *scene;
}

void BM_TextFill(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        scene.output->Clear();
        scene.paragraph->Fill(*scene.output);
        benchmark::DoNotOptimize(scene.output->Count());
    }
    // The list is emptied at the start of each iteration, so the count read here is that of one
    // fill, to be multiplied by the iterations.
    state.SetItemsProcessed(state.iterations() * scene.output->Count());
}

void BM_ScaledVertexCopy(benchmark::State& state)
{
    Scene& scene = GetScene();
    // A reference to the generator's own list, not a copy. It was filled by the paragraph's fill
    // in the scene's constructor.
    VertexList& generated = *scene.paragraph->cachedTextGenerator()->verts();
    const float unitsPerPixel = 1.0f / scene.paragraph->pixelsPerUnit();
    const MoxelEngine::Vector2 offset(0.25f, -0.25f);
    for (auto _ : state)
    {
        scene.output->Clear();
        for (int32_t i = 0; i < generated.Count(); ++i)
        {
            // Works on a copy. Scaling in place would compound with every iteration and spoil the
            // result that BM_TextFill reuses.
            UIVertex vertex = generated[i];
            // Scale first, then offset, since the offset is already in scaled units. At 2 pixels a
            // unit, x = 10 becomes 5 and then 5.25; the other order would give 5.125.
            vertex.position = vertex.position * unitsPerPixel;
            vertex.position.x += offset.x;
            vertex.position.y += offset.y;
            scene.output->Add(vertex);
        }
        benchmark::DoNotOptimize(scene.output->Count());
    }
    state.SetItemsProcessed(state.iterations() * generated.Count());
}

void BM_TextColumnRebuild(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        // Marked again in every iteration, so that each forced update has this column to lay out.
        MoxelEngine::UI::LayoutRebuilder::MarkLayoutForRebuild(scene.column.Get());
        MoxelEngine::Canvas::ForceUpdateCanvases();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_FlatColumn(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Allocated once, outside the timed loop, so the peer pays for arithmetic and not for memory.
    std::vector<float> rowY(scene.rowHeights.size());
    for (auto _ : state)
    {
        // Two passes, one for the total and one for the positions. Three rows of height 20 give a
        // total of 60 and positions 0, 20 and 40.
        float total = 0.0f;
        for (float height : scene.rowHeights)
            total += height;
        float y = 0.0f;
        for (size_t i = 0; i < scene.rowHeights.size(); ++i)
        {
            rowY[i] = y;
            y += scene.rowHeights[i];
        }
        // Both results must be consumed, or the compiler could drop the pass that makes the unused
        // one.
        benchmark::DoNotOptimize(rowY.data());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ColumnQueriesAlone(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const ostrac::Ref<RectTransform>& row : scene.rows)
        {
            RectTransform* rect = row.Get();
            // Six queries a row, so 1,200 an iteration. The sum means nothing in itself; it just
            // gives every result a use.
            sum += LayoutUtility::GetMinWidth(rect) + LayoutUtility::GetPreferredWidth(rect) +
                   LayoutUtility::GetFlexibleWidth(rect) + LayoutUtility::GetMinHeight(rect) +
                   LayoutUtility::GetPreferredHeight(rect) * 2.0f + LayoutUtility::GetFlexibleHeight(rect);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Outline(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Sized for 50,000 vertices: the 10,000 originals and four shifted copies, the same total as
    // the peer's buffer.
    ostrac::Ref<VertexList> verts = VertexList::Create(kOutlineVertices * 5);
    for (auto _ : state)
    {
        // The effect changes the list in place, so each iteration needs the original 10,000
        // vertices back. The refill is done with the clock stopped, leaving ModifyVertices and the
        // count inside the timing.
        state.PauseTiming();
        verts->Clear();
        for (const UIVertex& vertex : scene.outlineSource)
            verts->Add(vertex);
        state.ResumeTiming();
        scene.outline->ModifyVertices(verts.Get());
        benchmark::DoNotOptimize(verts->Count());
    }
    state.SetItemsProcessed(state.iterations() * kOutlineVertices);
}

void BM_FourOffsetCopies(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<UIVertex> verts(static_cast<size_t>(kOutlineVertices) * 5);
    // One step along each diagonal, x and y both moved by 1 in either direction.
    const float offsets[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (auto _ : state)
    {
        for (int pass = 0; pass < 4; ++pass)
        {
            // Each pass has its own block of 10,000 vertices; pass 2, for instance, starts at
            // vertex 20,000.
            UIVertex* block = verts.data() + static_cast<size_t>(pass) * kOutlineVertices;
            // A byte copy is valid only while UIVertex stays trivially copyable.
            std::memcpy(block, scene.outlineSource.data(), sizeof(UIVertex) * kOutlineVertices);
            for (int i = 0; i < kOutlineVertices; ++i)
            {
                block[i].position.x += offsets[pass][0];
                block[i].position.y += offsets[pass][1];
            }
        }
        // The originals, unshifted, fill the fifth block from vertex 40,000, which takes up the
        // buffer exactly.
        std::memcpy(verts.data() + static_cast<size_t>(4) * kOutlineVertices, scene.outlineSource.data(),
                    sizeof(UIVertex) * kOutlineVertices);
        benchmark::DoNotOptimize(verts.data());
    }
    // Counts the 10,000 source vertices, not the 50,000 written, as BM_Outline does, so the item
    // rates compare.
    state.SetItemsProcessed(state.iterations() * kOutlineVertices);
}

BENCHMARK(BM_TextFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaledVertexCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextColumnRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatColumn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColumnQueriesAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Outline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourOffsetCopies)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // The column rebuild appears in two pairs, against the flat array and against the bare
    // queries. The strings must equal the function names registered above, so renaming a benchmark
    // means changing them here too.
    return RatioReporter::RunAll(
        argc, argv,
        {{"Text fill / scaled vertex copy (floor)", "BM_TextFill", "BM_ScaledVertexCopy"},
         {"Text column rebuild / flat column", "BM_TextColumnRebuild", "BM_FlatColumn"},
         {"Text column rebuild / layout queries alone (floor)", "BM_TextColumnRebuild", "BM_ColumnQueriesAlone"},
         {"Outline / four offset copies", "BM_Outline", "BM_FourOffsetCopies"}});
}
