// A panel of 1,000 texture widgets of one material under one parent: its
// late update when every widget's colour changes (fill, transform, gather
// and the two meshes), when only the parent moves (re-transform, no fill)
// and when nothing changed (no mesh is touched: the counter of uploads stays
// 0), each beside a flat loop that fills or transforms the same 4,000
// vertices into plain arrays and hands them to the same mesh setters. Floor
// rows: the mesh setters and bounds alone with those arrays, and an empty
// Update on 1,000 behaviours through the engine's update list. A second
// panel of 500 labels of 20 characters rebuilds after their texts change,
// beside a flat fill of the same 10,000 glyph quads from a glyph array
// indexed by code, handed to the same mesh setters. The same labels in a
// clipped list glide with momentum beside the flat move of their stored
// quads; a table of 500 items lays them out beside a flat placement from
// bounds prepared once, with the walk for those bounds as its floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Mesh.h"
#include "Managed/Toolkit/Controls/UIDraggablePanel.h"
#include "Managed/Toolkit/Controls/UITable.h"
#include "Managed/Toolkit/Core/UIDrawCall.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Widgets/UIFont.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UITexture.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/Textures/Texture.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace benchpanel
{
// Update has to stay empty: BM_FloorEmptyUpdateOf1000Behaviours runs it 1,000 times a Tick, and
// whatever it did would be added to a row meant to show the cost of the dispatch alone.
class EmptyTicker : public MoxelEngine::MonoBehaviour
{
public:
    void Update() {}
};
}  // namespace benchpanel

OSTRAC_GAME_CLASS(benchpanel::EmptyTicker, MoxelEngine::MonoBehaviour) {}

namespace
{
using MoxelEngine::Color;
using MoxelEngine::Color32;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Array;
using ostrac::Ref;

// Also the number of tickers, and the item count that the texture and ticker rows report, so their
// per-item times can be compared directly.
constexpr int kWidgetCount = 1000;
constexpr int kVertexCount = kWidgetCount * 4;
// Where the constructor puts the two managers in the manager context. Frame() uses the pointers
// kept in Environment instead of looking them up here.
constexpr int kTimeManagerSlot = 7;
constexpr int kDelayedCallManagerSlot = 8;

// A namespace-scope initialiser, so the registration function is set before main can reach Env()
// and load the script runtime. The comma operator drops the call's result and gives the constant
// its value.
const bool s_BindingsInstalled = (SetBindingsRegistration(&RegisterAllBindings), true);

// Two triangles a quad, as the panel's draw calls index their quads.
Array<int32_t> QuadIndices(int quads)
{
    Array<int32_t> indices = Array<int32_t>::Create(quads * 6);
    for (int i = 0; i < quads; ++i)
    {
        // Quad 1 starts at vertex 4 and yields 4, 5, 6 and 6, 7, 4. With the corners stored top
        // right, bottom right, bottom left, top left, both triangles run clockwise (y up) and
        // share the diagonal from top right to bottom left.
        const int v = i * 4;
        const int32_t quad[] = {v, v + 1, v + 2, v + 2, v + 3, v};
        for (int k = 0; k < 6; ++k)
            indices[i * 6 + k] = quad[k];
    }
    return indices;
}

// The engine with the classes a panel draws with, the script runtime, a
// panel of texture widgets and 1,000 empty behaviours, made once.
struct Environment
{
    // The order matters: class callbacks are registered before scripting starts, the screen
    // manager exists before its size is set, both managers are in place before Frame() uses them,
    // and the scene has run its frames before the flat peer is built.
    Environment()
    {
        RegisterClassCallbacksOf<Mesh>();
        RegisterClassCallbacksOf<Shader>();
        RegisterClassCallbacksOf<Material>();
        RegisterClassCallbacksOf<Texture>(&Texture::InitializeClass, nullptr, &Texture::CleanupClass);
        RegisterClassCallbacksOf<Texture2D>();
        RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                           &Renderer::CleanupClass);
        RegisterClassCallbacksOf<MeshRenderer>(&MeshRenderer::InitializeClass);
        RegisterClassCallbacksOf<MeshFilter>(&MeshFilter::InitializeClass);
        RegisterClassCallbacksOf<Camera>(&Camera::InitializeClass);
        RegisterClassCallbacksOf<DelayedCallManager>();
        StartScriptingForBenchmark();
        CreateNullGfxDevice();
        InitializeShaderGlobals();
        CreateScreenManager();
        GetScreenManager().UpdateBackBufferSize(1136, 640);
        time = LabelNewObject<TimeManager>(kMemManagerId, kMemManagerId, kCreateAndRegister);
        SetManagerPtrInContext(kTimeManagerSlot, time);
        calls = ProduceObject<DelayedCallManager>();
        SetManagerPtrInContext(kDelayedCallManagerSlot, calls);
        manager = new LoadedMonoManager({"MoxelEngine.dll", "Game.dll"});
        for (ostrac::Class* klass : {ostrac::ClassOf<toolkit::UIPanel>(), ostrac::ClassOf<toolkit::UIDrawCall>(),
                                     ostrac::ClassOf<toolkit::UITexture>(), ostrac::ClassOf<benchpanel::EmptyTicker>(),
                                     ostrac::ClassOf<toolkit::UIFont>(), ostrac::ClassOf<toolkit::UILabel>()})
            CreateMonoScriptForClass(klass);

        ::Shader* shader = ProduceObject<::Shader>();
        // The script Material is created from a script Shader, so the engine's shader is first
        // given its wrapper and cast to the script type.
        const Ref<MoxelEngine::Shader> scriptShader = ostrac::CastTo<MoxelEngine::Shader>(GetScriptingWrapper(shader));
        material = MoxelEngine::Material::Create(scriptShader.Get());
        material->set_name(ostrac::String::Create("Atlas"));

        // The parent of the texture panel and, later, of both label panels. Deactivating this one
        // object takes them out of the update list together, which the empty-update floor relies
        // on.
        root = MoxelEngine::GameObject::Create(ostrac::String::Create("UI Root"));
        const Ref<MoxelEngine::GameObject> panelObject =
            MoxelEngine::GameObject::Create(ostrac::String::Create("Panel"));
        panelObject->transform()->set_parent(root->transform().Get());
        panel = panelObject->AddComponent<toolkit::UIPanel>();
        parent = MoxelEngine::GameObject::Create(ostrac::String::Create("Grid"));
        parent->transform()->set_parent(panelObject->transform().Get());
        // A grid of 40 columns and 25 rows, 20 units apart with widgets scaled to 16. Widget 41 is
        // in column 1, row 1, at (20, -20). The flat quads below repeat this formula, so a change
        // here has to be made there too.
        for (int i = 0; i < kWidgetCount; ++i)
        {
            const Ref<MoxelEngine::GameObject> object = MoxelEngine::GameObject::Create(ostrac::String::Create("Cell"));
            object->transform()->set_parent(parent->transform().Get());
            object->transform()->set_localPosition(
                Vector3(static_cast<float>(i % 40) * 20, static_cast<float>(i / 40) * -20, 0));
            object->transform()->set_localScale(Vector3(16, 16, 1));
            const Ref<toolkit::UITexture> widget = object->AddComponent<toolkit::UITexture>();
            widget->set_material(material);
            widgets.push_back(widget);
        }
        // Kept outside root, so that the tickers and the panels can be switched on and off
        // independently.
        tickers = MoxelEngine::GameObject::Create(ostrac::String::Create("Tickers"));
        for (int i = 0; i < kWidgetCount; ++i)
        {
            const Ref<MoxelEngine::GameObject> object =
                MoxelEngine::GameObject::Create(ostrac::String::Create("Ticker"));
            object->transform()->set_parent(tickers->transform().Get());
            object->AddComponent<benchpanel::EmptyTicker>();
        }
        // Switched off before the first frame; otherwise each Frame() would also run 1,000 empty
        // updates. Only the floor that measures them turns them on.
        tickers->SetActive(false);
        // Run here so that Start and the panel's first build fall outside the timed loops.
        // LatestMeshID() also needs the first draw call to exist already.
        Frame();
        Frame();

        // The flat peer's quads and streams, and its mesh.
        flatMesh = MoxelEngine::Mesh::Create();
        quads.resize(kVertexCount);
        for (int i = 0; i < kWidgetCount; ++i)
        {
            // Half of the 16-unit size on each side of the cell's origin, in the corner order
            // QuadIndices expects. Widget 41 at (20, -20) gets (28, -12), (28, -28), (12, -28),
            // (12, -12).
            const Vector3 origin(static_cast<float>(i % 40) * 20, static_cast<float>(i / 40) * -20, 0);
            quads[i * 4 + 0] = origin + Vector3(8, 8, 0);
            quads[i * 4 + 1] = origin + Vector3(8, -8, 0);
            quads[i * 4 + 2] = origin + Vector3(-8, -8, 0);
            quads[i * 4 + 3] = origin + Vector3(-8, 8, 0);
        }
        // Allocated once at full size and overwritten in place afterwards, so the flat loops time
        // writes and mesh setters but no array allocation.
        positions = Array<Vector3>::Create(kVertexCount);
        uvs = Array<Vector2>::Create(kVertexCount);
        colours = Array<Color32>::Create(kVertexCount);
        indices = QuadIndices(kWidgetCount);
        // The vertices go in before the triangles, whose indices reach 3,999. The triangles never
        // change, so they are set this once and the timed loops leave them alone.
        FlatFill(Color32(255, 255, 255, 255), Vector3::zero());
        flatMesh->set_triangles(indices);
    }

    // Start runs from the frame's first delayed calls, then Update and LateUpdate.
    void Frame()
    {
        // Frame() is called only while the environments are being built. The benchmarks call the
        // LateUpdate or Tick they measure directly, so delayed calls and unrelated behaviours stay
        // out of their times.
        time->Update(60.0f);
        calls->Update(kRunAtFrameStart);
        GetBehaviourManager()->Tick();
        calls->Update(kRunInFrame);
        GetLateBehaviourManager()->Tick();
        calls->Update(kRunAtEndOfFrame);
    }

    // The flat peer: every vertex moved, its coordinate and colour written,
    // the arrays handed to the mesh setters.
    void FlatFill(const Color32& colour, const Vector3& offset)
    {
        for (int i = 0; i < kVertexCount; ++i)
        {
            // Computed from the unmoved quads and not from the previous positions, so offsets
            // don't add up: after an offset of 7, an offset of 0 puts the vertex back where it
            // started.
            positions[i] = quads[i] + offset;
            uvs[i] = Vector2((i & 1) != 0 ? 1.0f : 0.0f, (i & 2) != 0 ? 1.0f : 0.0f);
            colours[i] = colour;
        }
        HandToMesh();
    }
    // Writes positions only. Coordinates and colours keep what the last FlatFill left, which the
    // constructor's call guarantees to be valid, yet the three streams are handed over again, so
    // the setters do the same work as after a fill.
    void FlatTransform(const Vector3& offset)
    {
        for (int i = 0; i < kVertexCount; ++i)
            positions[i] = quads[i] + offset;
        HandToMesh();
    }
    // Shared by both flat loops and timed alone by BM_FloorMeshSettersAndBounds, so subtracting
    // that row from theirs leaves the cost of their vertex loops. The bounds come last because
    // they are computed from the positions just set.
    void HandToMesh()
    {
        flatMesh->set_vertices(positions);
        flatMesh->set_uv(uvs);
        flatMesh->set_colors32(colours);
        flatMesh->RecalculateBounds();
    }
    // Identifies the mesh the panel's first draw call used last; a change of ID means that another
    // mesh took its place. The panel must have at least one draw call, hence the frames run in the
    // constructor.
    int32_t LatestMeshID() { return panel->drawCalls()[0]->latestMesh()->GetInstanceID(); }

    LoadedMonoManager* manager = nullptr;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    // The widgets' single material, used again for the table's items.
    Ref<MoxelEngine::Material> material;
    Ref<MoxelEngine::GameObject> root;
    Ref<MoxelEngine::GameObject> parent;
    Ref<MoxelEngine::GameObject> tickers;
    Ref<toolkit::UIPanel> panel;
    // Held so that the benchmarks can walk the widgets directly, with no component lookup inside a
    // timed loop.
    std::vector<Ref<toolkit::UITexture>> widgets;
    Ref<MoxelEngine::Mesh> flatMesh;
    // The corners at rest, never written after the constructor; both flat loops add their offset
    // to them.
    std::vector<Vector3> quads;
    Array<Vector3> positions;
    Array<Vector2> uvs;
    Array<Color32> colours;
    Array<int32_t> indices;
};

// Built on the first call, which each benchmark makes before its timed loop. The one instance is
// shared, so what a benchmark leaves behind, such as widget colours or the parent's position, is
// what the next one starts from.
Environment& Env()
{
    static Environment environment;
    return environment;
}

constexpr int kLabelCount = 500;
constexpr int kLabelLength = 20;
// 500 * 20 = 10,000 quads, or 40,000 vertices. This holds only while each character of the texts
// yields a quad.
constexpr int kLabelQuads = kLabelCount * kLabelLength;
// Serves both as the font's character size and as the labels' scale. The flat fill places glyphs
// in font pixels without scaling them, so the two uses have to stay equal.
constexpr int kGlyphSize = 20;
constexpr int kGlyphAdvance = 10;
constexpr int kGlyphTexture = 256;
// Two texts of 20 printable characters without spaces, so every character is a quad.
constexpr char kLabelTexts[2][kLabelLength + 1] = {"Score:0123456789ABCD", "Money:9876543210WXYZ"};

// A plain copy of a font glyph's numbers, in texture pixels. The constructor fills it by position
// in a braced list, so reordering these members would silently mix up the values.
struct FlatGlyph
{
    int32_t x, y, width, height, offsetX, offsetY, advance;
};

// A font of printable ASCII, 10 pixels a glyph, and the labels' panel, made
// once on the engine of Env().
struct LabelEnvironment
{
    LabelEnvironment()
    {
        // Asking for Env() first starts the engine and the script runtime, which everything below
        // depends on, and creates the root that the label panels hang from.
        Environment& env = Env();
        const Ref<MoxelEngine::GameObject> fontObject = MoxelEngine::GameObject::Create(ostrac::String::Create("Font"));
        font = fontObject->AddComponent<toolkit::UIFont>();
        toolkit::BMFont& data = *font->bmFont();
        data.set_charSize(kGlyphSize);
        data.set_texWidth(kGlyphTexture);
        data.set_texHeight(kGlyphTexture);
        // Indexed directly by character code. Only 32 to 126 are filled and the rest stay zero, so
        // a text for the flat fill must be plain ASCII; a code of 128 or more would index past the
        // end.
        glyphs.resize(128);
        for (int code = ' '; code <= '~'; ++code)
        {
            toolkit::BMGlyph& glyph = *data.GetGlyph(code, true);
            // Glyphs sit in cells of 16 by 16 pixels, 16 to a row. 'A' is 65, so x = (65 % 16) *
            // 16 = 16 and y = (65 / 16) * 16 = 64. The last one, '~' (126), starts at (224, 112),
            // well inside the 256-pixel texture.
            glyph.x = (code % 16) * 16;
            glyph.y = (code / 16) * 16;
            glyph.width = 8;
            glyph.height = 14;
            glyph.offsetX = 1;
            glyph.offsetY = 3;
            // Fixed for every glyph, so a text of 20 characters is 200 pixels wide and fits the
            // 220-pixel step between label columns.
            glyph.advance = kGlyphAdvance;
            glyphs[static_cast<size_t>(code)] = {glyph.x,       glyph.y,       glyph.width,  glyph.height,
                                                 glyph.offsetX, glyph.offsetY, glyph.advance};
        }
        ::Shader* shader = ProduceObject<::Shader>();
        const Ref<MoxelEngine::Shader> scriptShader = ostrac::CastTo<MoxelEngine::Shader>(GetScriptingWrapper(shader));
        const Ref<MoxelEngine::Material> material = MoxelEngine::Material::Create(scriptShader.Get());
        material->set_name(ostrac::String::Create("Font"));
        // The font has its glyphs and material before AddLabelPanel gives it to the first label.
        font->set_material(material);

        panel = AddLabelPanel("Label Panel", labels);
        // The list: the same labels in a clipped window that scrolls them.
        std::vector<Ref<toolkit::UILabel>> listed;
        // The list's labels are its own 500 objects, not those of the first panel. Nothing reads
        // this vector after the constructor, as the glide moves the panel and not single labels.
        listPanel = AddLabelPanel("List", listed);
        listPanel->set_clipping(toolkit::UIDrawCall::Clipping::SoftClip);
        // The grid of labels is 5 * 220 = 1100 wide and 100 * 24 = 2400 tall, so a window 400 high
        // has room for about 17 of its 100 rows.
        listPanel->set_clipRange(MoxelEngine::Vector4(550, -200, 1100, 400));
        listPanel->set_clipSoftness(Vector2(20, 20));
        list = listPanel->gameObject()->AddComponent<toolkit::UIDraggablePanel>();
        // Only y is non-zero, in line with the momentum BM_DraggableListGlide sets and with the
        // flat peer, which moves its quads in y alone.
        list->scale = Vector3(0, 1, 0);
        env.Frame();
        env.Frame();

        flatMesh = MoxelEngine::Mesh::Create();
        positions = Array<Vector3>::Create(kLabelQuads * 4);
        uvs = Array<Vector2>::Create(kLabelQuads * 4);
        colours = Array<Color32>::Create(kLabelQuads * 4);
        // Needs the glyph table and the three arrays made above, and must come before the
        // triangles, which refer to these vertices.
        FlatFill(kLabelTexts[0]);
        flatMesh->set_triangles(QuadIndices(kLabelQuads));
        // Copied while the positions are still unmoved, since FlatTransform overwrites them. The
        // copy suits both texts: each has 20 characters and the glyphs share one size, offset and
        // advance, so only the texture coordinates differ.
        storedQuads.assign(positions.begin(), positions.end());
    }

    // Makes a panel under root with 500 labels and appends them to the caller's vector. The font
    // must be set first, as each label takes it here.
    Ref<toolkit::UIPanel> AddLabelPanel(const char* name, std::vector<Ref<toolkit::UILabel>>& added)
    {
        const Ref<MoxelEngine::GameObject> panelObject = MoxelEngine::GameObject::Create(ostrac::String::Create(name));
        panelObject->transform()->set_parent(Env().root->transform().Get());
        const Ref<toolkit::UIPanel> made = panelObject->AddComponent<toolkit::UIPanel>();
        for (int i = 0; i < kLabelCount; ++i)
        {
            const Ref<MoxelEngine::GameObject> object =
                MoxelEngine::GameObject::Create(ostrac::String::Create("Label"));
            object->transform()->set_parent(panelObject->transform().Get());
            // Five columns and 100 rows: label 7 is in column 2, row 1, at (440, -24). FlatFill
            // repeats this formula for its origins, so the two must change together.
            object->transform()->set_localPosition(
                Vector3(static_cast<float>(i % 5) * 220, static_cast<float>(i / 5) * -24, 0));
            object->transform()->set_localScale(Vector3(kGlyphSize, kGlyphSize, 1));
            const Ref<toolkit::UILabel> label = object->AddComponent<toolkit::UILabel>();
            // With the pivot at the top left, the label's position is where its text begins, which
            // is why FlatFill can go right and down from the same point.
            label->set_pivot(toolkit::UIWidget::Pivot::TopLeft);
            label->set_font(font);
            label->set_text(ostrac::String::Create(kLabelTexts[0]));
            added.push_back(label);
        }
        return made;
    }

    // The flat peer of a glide: the stored glyph quads moved, handed to the mesh setters.
    void FlatTransform(float dy)
    {
        // Starts from the stored copy each time, so successive values of dy replace one another
        // and do not add up. Coordinates and colours stay as the last FlatFill left them.
        for (size_t i = 0; i < storedQuads.size(); ++i)
            positions[static_cast<int32_t>(i)] = storedQuads[i] + Vector3(0, dy, 0);
        flatMesh->set_vertices(positions);
        flatMesh->set_uv(uvs);
        flatMesh->set_colors32(colours);
        flatMesh->RecalculateBounds();
    }

    // The flat peer: every label's glyph quads in panel pixels from the
    // glyph array, handed to the mesh setters.
    void FlatFill(const char* text)
    {
        const float texel = 1.0f / kGlyphTexture;
        const Color32 colour(255, 255, 255, 255);
        // Runs on across all labels and is never reset, ending at 40,000, the exact length of the
        // arrays.
        int vertex = 0;
        for (int i = 0; i < kLabelCount; ++i)
        {
            const float originX = static_cast<float>(i % 5) * 220;
            const float originY = static_cast<float>(i / 5) * -24;
            int pen = 0;
            for (int k = 0; k < kLabelLength; ++k)
            {
                const FlatGlyph& glyph = glyphs[static_cast<size_t>(text[k])];
                // For label 7 and its second character, the origin is (440, -24) and the pen is at
                // 10: left = 440 + 10 + 1 = 451, right = 459, top = -24 - 3 = -27 and bottom =
                // -41.
                const float left = originX + static_cast<float>(pen + glyph.offsetX);
                const float right = left + static_cast<float>(glyph.width);
                const float top = originY - static_cast<float>(glyph.offsetY);
                const float bottom = top - static_cast<float>(glyph.height);
                const float uLeft = texel * static_cast<float>(glyph.x);
                const float uRight = uLeft + texel * static_cast<float>(glyph.width);
                // Glyph rows count down from the texture's top while v counts up from its bottom,
                // hence the subtraction from 1. For 'A' at y = 64, vTop = 1 - 64 / 256 = 0.75 and
                // vBottom = 0.75 - 14 / 256 = 0.6953125.
                const float vTop = 1.0f - texel * static_cast<float>(glyph.y);
                const float vBottom = vTop - texel * static_cast<float>(glyph.height);
                // Top right, bottom right, bottom left, top left: the order QuadIndices relies on.
                // The coordinates below must list the corners in the same order, or the glyphs
                // would come out flipped or twisted.
                const Vector3 corners[] = {{right, top, 0}, {right, bottom, 0}, {left, bottom, 0}, {left, top, 0}};
                const Vector2 coordinates[] = {{uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}, {uLeft, vTop}};
                for (int c = 0; c < 4; ++c, ++vertex)
                {
                    positions[vertex] = corners[c];
                    uvs[vertex] = coordinates[c];
                    colours[vertex] = colour;
                }
                pen += glyph.advance;
            }
        }
        flatMesh->set_vertices(positions);
        flatMesh->set_uv(uvs);
        flatMesh->set_colors32(colours);
        flatMesh->RecalculateBounds();
    }

    Ref<toolkit::UIFont> font;
    Ref<toolkit::UIPanel> panel;
    Ref<toolkit::UIPanel> listPanel;
    Ref<toolkit::UIDraggablePanel> list;
    std::vector<Ref<toolkit::UILabel>> labels;
    std::vector<Vector3> storedQuads;
    std::vector<FlatGlyph> glyphs;
    Ref<MoxelEngine::Mesh> flatMesh;
    Array<Vector3> positions;
    Array<Vector2> uvs;
    Array<Color32> colours;
};

// The first call also builds Env() if no benchmark has done so. It is made ahead of the timed
// loop, so the setup isn't measured.
LabelEnvironment& Labels()
{
    static LabelEnvironment environment;
    return environment;
}

void BM_PanelRebuildOnColourChange(benchmark::State& state)
{
    Environment& env = Env();
    int frame = 0;
    for (auto _ : state)
    {
        // Alternates between 0.5 and 1, so the colour differs from the previous iteration's; a
        // constant shade would soon measure the unchanged panel. The 1,000 set_color calls are
        // part of the timed work.
        const float shade = (++frame & 1) != 0 ? 0.5f : 1.0f;
        for (const Ref<toolkit::UITexture>& widget : env.widgets)
            widget->set_color(Color(shade, 1, 1, 1));
        env.panel->LateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * kWidgetCount);
}
BENCHMARK(BM_PanelRebuildOnColourChange)->Unit(benchmark::kMicrosecond);

void BM_FlatFillOfTheSameQuads(benchmark::State& state)
{
    Environment& env = Env();
    int frame = 0;
    for (auto _ : state)
    {
        const uint8_t shade = (++frame & 1) != 0 ? 128 : 255;
        env.FlatFill(Color32(shade, 255, 255, 255), Vector3(1, 0, 0));
    }
    state.SetItemsProcessed(state.iterations() * kWidgetCount);
}
BENCHMARK(BM_FlatFillOfTheSameQuads)->Unit(benchmark::kMicrosecond);

void BM_PanelParentMoved(benchmark::State& state)
{
    Environment& env = Env();
    int frame = 0;
    for (auto _ : state)
    {
        // Cycles through 1 to 7 and back to 0, so consecutive iterations never give the same
        // position and the panel finds a real move each time.
        env.parent->transform()->set_localPosition(Vector3(static_cast<float>(++frame & 7), 0, 0));
        env.panel->LateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * kWidgetCount);
}
BENCHMARK(BM_PanelParentMoved)->Unit(benchmark::kMicrosecond);

void BM_FlatTransformOfTheStoredQuads(benchmark::State& state)
{
    Environment& env = Env();
    int frame = 0;
    for (auto _ : state)
        env.FlatTransform(Vector3(static_cast<float>(++frame & 7), 0, 0));
    state.SetItemsProcessed(state.iterations() * kWidgetCount);
}
BENCHMARK(BM_FlatTransformOfTheStoredQuads)->Unit(benchmark::kMicrosecond);

void BM_PanelUnchanged(benchmark::State& state)
{
    Environment& env = Env();
    // Absorbs changes left by earlier benchmarks, such as the parent's last move, before the mesh
    // ID is noted. Otherwise the first timed update could count as an upload.
    env.panel->LateUpdate();
    const int32_t before = env.LatestMeshID();
    int64_t uploads = 0;
    for (auto _ : state)
    {
        env.panel->LateUpdate();
        // Compared with the ID from before the loop, not with the previous iteration's. The
        // counter stays 0 only if each check finds that same mesh still in use.
        uploads += env.LatestMeshID() != before ? 1 : 0;
    }
    state.counters["uploads"] = static_cast<double>(uploads);
    state.SetItemsProcessed(state.iterations() * kWidgetCount);
}
BENCHMARK(BM_PanelUnchanged)->Unit(benchmark::kMicrosecond);

void BM_FloorMeshSettersAndBounds(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
        env.HandToMesh();
    state.SetItemsProcessed(state.iterations() * kWidgetCount);
}
BENCHMARK(BM_FloorMeshSettersAndBounds)->Unit(benchmark::kMicrosecond);

// What the panel's scan must read of every watched transform each frame:
// whether it is active and enabled, and its local placement.
void BM_FloorNodeReads(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        for (const Ref<toolkit::UITexture>& widget : env.widgets)
        {
            // The values read are otherwise unused; DoNotOptimize keeps the compiler from dropping
            // the reads.
            const Ref<MoxelEngine::Transform> t = widget->cachedTransform();
            benchmark::DoNotOptimize(widget->gameObject()->activeInHierarchy());
            benchmark::DoNotOptimize(widget->enabled());
            benchmark::DoNotOptimize(t->localPosition());
            benchmark::DoNotOptimize(t->localRotation());
            benchmark::DoNotOptimize(t->localScale());
        }
    }
    state.SetItemsProcessed(state.iterations() * kWidgetCount);
}
BENCHMARK(BM_FloorNodeReads)->Unit(benchmark::kMicrosecond);

// What a re-transform must read of every widget: its matrix into the
// panel, after the parent moved.
void BM_FloorWidgetMatricesAfterAMove(benchmark::State& state)
{
    Environment& env = Env();
    int frame = 0;
    for (auto _ : state)
    {
        // The move belongs inside the loop, so that each pass asks for matrices under a parent
        // that has just changed. No LateUpdate follows, so the panel's own work is left out.
        env.parent->transform()->set_localPosition(Vector3(static_cast<float>(++frame & 7), 0, 0));
        for (const Ref<toolkit::UITexture>& widget : env.widgets)
            benchmark::DoNotOptimize(widget->cachedTransform()->localToWorldMatrix());
    }
    state.SetItemsProcessed(state.iterations() * kWidgetCount);
}
BENCHMARK(BM_FloorWidgetMatricesAfterAMove)->Unit(benchmark::kMicrosecond);

void BM_FloorEmptyUpdateOf1000Behaviours(benchmark::State& state)
{
    Environment& env = Env();
    // With root off and the tickers on, the widgets and panels are out of the update list and Tick
    // is left with the empty behaviours. The switching stays outside the loop because activating
    // 1,000 objects would swamp the measurement.
    env.root->SetActive(false);
    env.tickers->SetActive(true);
    for (auto _ : state)
        GetBehaviourManager()->Tick();
    // Restores the state other benchmarks expect: they need root active, and tickers left on would
    // add 1,000 updates to each later Frame().
    env.tickers->SetActive(false);
    env.root->SetActive(true);
    state.SetItemsProcessed(state.iterations() * kWidgetCount);
}
BENCHMARK(BM_FloorEmptyUpdateOf1000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_LabelPanelRebuildOnTextChange(benchmark::State& state)
{
    LabelEnvironment& labels = Labels();
    int frame = 0;
    for (auto _ : state)
    {
        // The labels start with text 0 and the first iteration picks text 1, so the text changes
        // from the very first pass. One string is created per iteration and shared by the 500
        // labels; its creation is timed too.
        const Ref<ostrac::String> text = ostrac::String::Create(kLabelTexts[++frame & 1]);
        for (const Ref<toolkit::UILabel>& label : labels.labels)
            label->set_text(text);
        labels.panel->LateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * kLabelCount);
}
BENCHMARK(BM_LabelPanelRebuildOnTextChange)->Unit(benchmark::kMicrosecond);

void BM_FlatFillOfTheLabelsQuads(benchmark::State& state)
{
    LabelEnvironment& labels = Labels();
    int frame = 0;
    for (auto _ : state)
        labels.FlatFill(kLabelTexts[++frame & 1]);
    state.SetItemsProcessed(state.iterations() * kLabelCount);
}
BENCHMARK(BM_FlatFillOfTheLabelsQuads)->Unit(benchmark::kMicrosecond);

// A list of the same 500 labels gliding in its clipped window: one frame's
// late updates of its drag (the momentum moves the panel and its clip
// range) and of its panel, beside the flat move of the same stored quads.
void BM_DraggableListGlide(benchmark::State& state)
{
    LabelEnvironment& labels = Labels();
    for (auto _ : state)
    {
        // Set afresh on each iteration, so every frame glides from the same momentum however much
        // of it the previous update used up.
        labels.list->set_currentMomentum(Vector3(0, 4, 0));
        // The drag goes first because it moves the panel and its clip range; the panel's update
        // then handles that move in the same iteration.
        labels.list->LateUpdate();
        labels.listPanel->LateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * kLabelCount);
}
BENCHMARK(BM_DraggableListGlide)->Unit(benchmark::kMicrosecond);

void BM_FlatTransformOfTheLabelsQuads(benchmark::State& state)
{
    LabelEnvironment& labels = Labels();
    int frame = 0;
    for (auto _ : state)
        labels.FlatTransform(static_cast<float>(++frame & 7));
    state.SetItemsProcessed(state.iterations() * kLabelCount);
}
BENCHMARK(BM_FlatTransformOfTheLabelsQuads)->Unit(benchmark::kMicrosecond);

constexpr int kTableItems = 500;
constexpr int kTableColumns = 5;

// A table of 500 items of one texture widget each, 16 by 16, in five columns.
struct TableEnvironment
{
    // The items hang under the texture panel and add 500 widgets to its 1,000. A benchmark of
    // env.panel that ran after this would measure a larger panel, so the table's benchmarks belong
    // after those.
    TableEnvironment()
    {
        Environment& env = Env();
        holder = MoxelEngine::GameObject::Create(ostrac::String::Create("Table"));
        holder->transform()->set_parent(env.panel->transform().Get());
        for (int i = 0; i < kTableItems; ++i)
        {
            const Ref<MoxelEngine::GameObject> item = MoxelEngine::GameObject::Create(ostrac::String::Create("Item"));
            item->transform()->set_parent(holder->transform().Get());
            // The heights cycle through 16, 20 and 24. Any five items in a row include a 24, so
            // the rows come out equally tall although their items differ.
            item->transform()->set_localScale(Vector3(16, 16 + static_cast<float>(i % 3) * 4, 1));
            item->AddComponent<toolkit::UITexture>()->set_material(env.material);
            items.push_back(item->transform());
        }
        table = holder->AddComponent<toolkit::UITable>();
        table->columns = kTableColumns;
        table->padding = Vector2(2, 2);
        env.Frame();
        // Each item is passed both as the reference and as the object measured, so its own scale
        // isn't in the bounds; the flat peer multiplies it in.
        for (const Ref<MoxelEngine::Transform>& t : items)
            bounds.push_back(toolkit::WispMath::CalculateRelativeWidgetBounds(t.Get(), t.Get()));
    }

    Ref<MoxelEngine::GameObject> holder;
    Ref<toolkit::UITable> table;
    std::vector<Ref<MoxelEngine::Transform>> items;
    std::vector<MoxelEngine::Bounds> bounds;
};

TableEnvironment& Table()
{
    static TableEnvironment environment;
    return environment;
}

void BM_TableReposition(benchmark::State& state)
{
    TableEnvironment& table = Table();
    for (auto _ : state)
        table.table->Reposition();
    state.SetItemsProcessed(state.iterations() * kTableItems);
}
BENCHMARK(BM_TableReposition)->Unit(benchmark::kMicrosecond);

// The same cells from bounds prepared once: column widths and row heights,
// then each item's place, written to its transform.
void BM_FlatTablePlacesFromPreparedBounds(benchmark::State& state)
{
    TableEnvironment& table = Table();
    // 500 / 5 + 1 = 101 gives one row more than needed here; the extra one is there for a count
    // that doesn't divide evenly, as 502 items would fill 101 rows.
    const int rows = kTableItems / kTableColumns + 1;
    std::vector<float> widths(kTableColumns);
    std::vector<float> heights(static_cast<size_t>(rows));
    for (auto _ : state)
    {
        // Reset on each pass because the maxima below can only grow. The vectors are allocated
        // outside the loop, so no allocation is timed.
        std::fill(widths.begin(), widths.end(), 0.0f);
        std::fill(heights.begin(), heights.end(), 0.0f);
        for (int i = 0; i < kTableItems; ++i)
        {
            const Vector3 size = MoxelEngine::Vector3::Scale(table.bounds[static_cast<size_t>(i)].size(),
                                                             table.items[static_cast<size_t>(i)]->localScale());
            // The widest item of each column and the tallest of each row; item 7 counts towards
            // column 2 and row 1. A column's width is known only after the last row, so placing
            // has to wait for a second loop.
            widths[static_cast<size_t>(i % kTableColumns)] =
                std::max(widths[static_cast<size_t>(i % kTableColumns)], size.x);
            heights[static_cast<size_t>(i / kTableColumns)] =
                std::max(heights[static_cast<size_t>(i / kTableColumns)], size.y);
        }
        float y = 0;
        for (int row = 0; row * kTableColumns < kTableItems; ++row)
        {
            float x = 0;
            for (int column = 0; column < kTableColumns && row * kTableColumns + column < kTableItems; ++column)
            {
                const int i = row * kTableColumns + column;
                // The 2 and the 4 are the table's padding of 2, once before the item and on both
                // sides in the step, and must follow table->padding. With columns 16 wide, x runs
                // 0, 20, 40 and the items stand at 2, 22, 42.
                table.items[static_cast<size_t>(i)]->set_localPosition(Vector3(x + 2, -y - 2, 0));
                x += widths[static_cast<size_t>(column)] + 4;
            }
            y += heights[static_cast<size_t>(row)] + 4;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTableItems);
}
BENCHMARK(BM_FlatTablePlacesFromPreparedBounds)->Unit(benchmark::kMicrosecond);

// What the table must do at least: walk each item's widgets for its bounds.
void BM_FloorTableBoundsWalk(benchmark::State& state)
{
    TableEnvironment& table = Table();
    for (auto _ : state)
    {
        // The same call that prepared the flat peer's bounds, here repeated for all 500 items in
        // each iteration.
        for (const Ref<MoxelEngine::Transform>& t : table.items)
            benchmark::DoNotOptimize(toolkit::WispMath::CalculateRelativeWidgetBounds(t.Get(), t.Get()));
    }
    state.SetItemsProcessed(state.iterations() * kTableItems);
}
BENCHMARK(BM_FloorTableBoundsWalk)->Unit(benchmark::kMicrosecond);
}  // namespace

// The benchmark names are plain strings and must match the functions registered above, so renaming
// a function means changing its row here. Only these three pairs are given a ratio; the floors,
// the glide and the table benchmarks are registered without one.
int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"rebuild on colour change / flat fill", "BM_PanelRebuildOnColourChange", "BM_FlatFillOfTheSameQuads"},
         {"parent moved / flat transform", "BM_PanelParentMoved", "BM_FlatTransformOfTheStoredQuads"},
         {"500 labels after a text change / flat fill of their quads (goal at most 1.5)",
          "BM_LabelPanelRebuildOnTextChange", "BM_FlatFillOfTheLabelsQuads"}});
}
