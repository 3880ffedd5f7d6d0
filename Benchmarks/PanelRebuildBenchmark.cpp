// A panel of 1,000 texture widgets of one material under one parent: its
// late update when every widget's colour changes (fill, transform, gather
// and the two meshes), when only the parent moves (re-transform, no fill)
// and when nothing changed (no mesh is touched: the counter of uploads stays
// 0), each beside a flat loop that fills or transforms the same 4,000
// vertices into plain arrays and hands them to the same mesh setters. Floor
// rows: the mesh setters and bounds alone with those arrays, and an empty
// Update on 1,000 behaviours through the engine's update list.
#include <benchmark/benchmark.h>

#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Mesh.h"
#include "Managed/Toolkit/Core/UIDrawCall.h"
#include "Managed/Toolkit/Core/UIPanel.h"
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

constexpr int kWidgetCount = 1000;
constexpr int kVertexCount = kWidgetCount * 4;
constexpr int kTimeManagerSlot = 7;
constexpr int kDelayedCallManagerSlot = 8;

const bool s_BindingsInstalled = (SetBindingsRegistration(&RegisterAllBindings), true);

// The engine with the classes a panel draws with, the script runtime, a
// panel of texture widgets and 1,000 empty behaviours, made once.
struct Environment
{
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
                                     ostrac::ClassOf<toolkit::UITexture>(), ostrac::ClassOf<benchpanel::EmptyTicker>()})
            CreateMonoScriptForClass(klass);

        ::Shader* shader = ProduceObject<::Shader>();
        const Ref<MoxelEngine::Shader> scriptShader = ostrac::CastTo<MoxelEngine::Shader>(GetScriptingWrapper(shader));
        material = MoxelEngine::Material::Create(scriptShader.Get());
        material->set_name(ostrac::String::Create("Atlas"));

        root = MoxelEngine::GameObject::Create(ostrac::String::Create("UI Root"));
        const Ref<MoxelEngine::GameObject> panelObject =
            MoxelEngine::GameObject::Create(ostrac::String::Create("Panel"));
        panelObject->transform()->set_parent(root->transform().Get());
        panel = panelObject->AddComponent<toolkit::UIPanel>();
        parent = MoxelEngine::GameObject::Create(ostrac::String::Create("Grid"));
        parent->transform()->set_parent(panelObject->transform().Get());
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
        tickers = MoxelEngine::GameObject::Create(ostrac::String::Create("Tickers"));
        for (int i = 0; i < kWidgetCount; ++i)
        {
            const Ref<MoxelEngine::GameObject> object =
                MoxelEngine::GameObject::Create(ostrac::String::Create("Ticker"));
            object->transform()->set_parent(tickers->transform().Get());
            object->AddComponent<benchpanel::EmptyTicker>();
        }
        tickers->SetActive(false);
        Frame();
        Frame();

        // The flat peer's quads and streams, and its mesh.
        flatMesh = MoxelEngine::Mesh::Create();
        quads.resize(kVertexCount);
        for (int i = 0; i < kWidgetCount; ++i)
        {
            const Vector3 origin(static_cast<float>(i % 40) * 20, static_cast<float>(i / 40) * -20, 0);
            quads[i * 4 + 0] = origin + Vector3(8, 8, 0);
            quads[i * 4 + 1] = origin + Vector3(8, -8, 0);
            quads[i * 4 + 2] = origin + Vector3(-8, -8, 0);
            quads[i * 4 + 3] = origin + Vector3(-8, 8, 0);
        }
        positions = Array<Vector3>::Create(kVertexCount);
        uvs = Array<Vector2>::Create(kVertexCount);
        colours = Array<Color32>::Create(kVertexCount);
        indices = Array<int32_t>::Create(kWidgetCount * 6);
        for (int i = 0; i < kWidgetCount; ++i)
        {
            const int v = i * 4;
            const int32_t quad[] = {v, v + 1, v + 2, v + 2, v + 3, v};
            for (int k = 0; k < 6; ++k)
                indices[i * 6 + k] = quad[k];
        }
        FlatFill(Color32(255, 255, 255, 255), Vector3::zero());
        flatMesh->set_triangles(indices);
    }

    // Start runs from the frame's first delayed calls, then Update and LateUpdate.
    void Frame()
    {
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
            positions[i] = quads[i] + offset;
            uvs[i] = Vector2((i & 1) != 0 ? 1.0f : 0.0f, (i & 2) != 0 ? 1.0f : 0.0f);
            colours[i] = colour;
        }
        HandToMesh();
    }
    void FlatTransform(const Vector3& offset)
    {
        for (int i = 0; i < kVertexCount; ++i)
            positions[i] = quads[i] + offset;
        HandToMesh();
    }
    void HandToMesh()
    {
        flatMesh->set_vertices(positions);
        flatMesh->set_uv(uvs);
        flatMesh->set_colors32(colours);
        flatMesh->RecalculateBounds();
    }
    int32_t LatestMeshID() { return panel->drawCalls()[0]->latestMesh()->GetInstanceID(); }

    LoadedMonoManager* manager = nullptr;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    Ref<MoxelEngine::Material> material;
    Ref<MoxelEngine::GameObject> root;
    Ref<MoxelEngine::GameObject> parent;
    Ref<MoxelEngine::GameObject> tickers;
    Ref<toolkit::UIPanel> panel;
    std::vector<Ref<toolkit::UITexture>> widgets;
    Ref<MoxelEngine::Mesh> flatMesh;
    std::vector<Vector3> quads;
    Array<Vector3> positions;
    Array<Vector2> uvs;
    Array<Color32> colours;
    Array<int32_t> indices;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_PanelRebuildOnColourChange(benchmark::State& state)
{
    Environment& env = Env();
    int frame = 0;
    for (auto _ : state)
    {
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
    env.panel->LateUpdate();
    const int32_t before = env.LatestMeshID();
    int64_t uploads = 0;
    for (auto _ : state)
    {
        env.panel->LateUpdate();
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
    env.root->SetActive(false);
    env.tickers->SetActive(true);
    for (auto _ : state)
        GetBehaviourManager()->Tick();
    env.tickers->SetActive(false);
    env.root->SetActive(true);
    state.SetItemsProcessed(state.iterations() * kWidgetCount);
}
BENCHMARK(BM_FloorEmptyUpdateOf1000Behaviours)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
