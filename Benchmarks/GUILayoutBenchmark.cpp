// One GUI frame of a behaviour laying out 500 controls (labels and buttons
// in 25 rows of a vertical group) from its OnGUI: the Layout event, which
// records the tree and sizes and places it, and the Repaint event, which
// walks the tree and draws, measured apart. The peer draws the same
// controls from OnGUI at the rectangles the layout gave, without layout
// (one Repaint event); the ratio is the draw pass over it. Drawing goes to a
// painter that takes the quads and drops them, so the GUI's own work is timed.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Event.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUILayout.h"
#include "Managed/Engine/GUILayoutUtility.h"
#include "Managed/Engine/GUISkin.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "RatioReporter.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/IMGUI/GUIEventData.h"
#include "Runtime/IMGUI/GUIPainter.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Textures/ScreenManager.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace benchgui
{
// Runs what the benchmark hands it from OnGUI.
class Shopfront : public MoxelEngine::MonoBehaviour
{
public:
    void OnGUI()
    {
        if (draw)
            draw();
    }
    static inline std::function<void()> draw;
};
}  // namespace benchgui

OSTRAC_GAME_CLASS(benchgui::Shopfront, MoxelEngine::MonoBehaviour) {}

namespace
{
using MoxelEngine::GUILayout;
using ostrac::Ref;
using ostrac::String;

constexpr int kRows = 25;
constexpr int kControlsPerRow = 20;
constexpr int kControls = kRows * kControlsPerRow;
constexpr int kLayoutAutomatic = 1;
constexpr int kNoLayout = 0;
constexpr int kSkinModeGame = 0;

// Takes the quads and drops them.
class SinkPainter : public IGUIPainter
{
public:
    void DrawQuad(const GUIQuad&) override { ++quads; }
    bool GetTextureSize(int32_t, int32_t&, int32_t&) override { return false; }
    int64_t quads = 0;
};

struct Environment
{
    Environment()
    {
        InstallBindings();
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll", "Game.dll"});
        CreateScreenManager();
        CreateMonoScriptForClass(ostrac::ClassOf<MoxelEngine::GUISkin>());
        ostrac::Class* klass = ostrac::ClassOf<benchgui::Shopfront>();
        CreateMonoScriptForClass(klass);
        Moxel::GameObject& gameObject = CreateGameObject("Shopfront", "Transform", nullptr);
        behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, nullptr));
        // The scripts' master event holds the event record every pass reads.
        MoxelEngine::Event::Internal_MakeMasterEventCurrent();
        SetGUIPainter(&painter);
        for (int i = 0; i < kControls; ++i)
            texts.push_back(String::Create(("Title " + std::to_string(i)).c_str()));
    }

    // One OnGUI call in an event of the type.
    void Pass(int32_t type, int layoutType)
    {
        GetGUIState().currentEvent->type = type;
        behaviour->DoGUI(layoutType, kSkinModeGame);
    }

    // The shop's controls laid out: rows of labels and buttons in a column.
    void LaidOut()
    {
        int index = 0;
        GUILayout::BeginVertical();
        for (int row = 0; row < kRows; ++row)
        {
            GUILayout::BeginHorizontal();
            for (int column = 0; column < kControlsPerRow; ++column, ++index)
            {
                if (column % 2 == 0)
                    GUILayout::Label(texts[index].Get());
                else
                    GUILayout::Button(texts[index].Get());
            }
            GUILayout::EndHorizontal();
        }
        GUILayout::EndVertical();
    }

    // The same controls at rectangles given up front.
    void AtFixedRects()
    {
        const Ref<MoxelEngine::GUISkin> skin = MoxelEngine::GUI::skin();
        const Ref<MoxelEngine::GUIStyle> label = skin->label();
        const Ref<MoxelEngine::GUIStyle> button = skin->button();
        for (int index = 0; index < kControls; ++index)
        {
            if (index % 2 == 0)
                MoxelEngine::GUI::Label(rects[index], texts[index].Get(), label.Get());
            else
                MoxelEngine::GUI::Button(rects[index], texts[index].Get(), button.Get());
        }
    }

    LoadedMonoManager* manager;
    MonoBehaviour* behaviour = nullptr;
    SinkPainter painter;
    std::vector<Ref<String>> texts;
    std::vector<MoxelEngine::Rect> rects;
};

// Kept to the end of the process, as the engine it started is.
Environment& Env()
{
    static Environment* environment = new Environment();
    return *environment;
}

void BM_GUILayoutPass(benchmark::State& state)
{
    Environment& env = Env();
    benchgui::Shopfront::draw = [&] { env.LaidOut(); };
    for (auto _ : state)
        env.Pass(kGUIEventLayout, kLayoutAutomatic);
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_GUILayoutPass)->Unit(benchmark::kMicrosecond);

void BM_GUILayoutDrawPass(benchmark::State& state)
{
    Environment& env = Env();
    benchgui::Shopfront::draw = [&] { env.LaidOut(); };
    env.painter.quads = 0;
    for (auto _ : state)
    {
        // Each Repaint walks the tree its frame's Layout event recorded.
        state.PauseTiming();
        env.Pass(kGUIEventLayout, kLayoutAutomatic);
        state.ResumeTiming();
        env.Pass(kGUIEventRepaint, kLayoutAutomatic);
    }
    state.counters["quads"] = benchmark::Counter(static_cast<double>(env.painter.quads), benchmark::Counter::kAvgIterations);
    env.painter.quads = 0;
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_GUILayoutDrawPass)->Unit(benchmark::kMicrosecond);

void BM_FixedRectDrawPass(benchmark::State& state)
{
    Environment& env = Env();
    if (env.rects.empty())
    {
        // The rectangles the layout gives, taken from one laid-out frame.
        benchgui::Shopfront::draw = [&] { env.LaidOut(); };
        env.Pass(kGUIEventLayout, kLayoutAutomatic);
        std::vector<MoxelEngine::Rect>& rects = env.rects;
        benchgui::Shopfront::draw = [&] {
            using MoxelEngine::GUILayoutUtility;
            const Ref<MoxelEngine::GUILayoutGroup> column =
                ostrac::CastTo<MoxelEngine::GUILayoutGroup>((*GUILayoutUtility::current->topLevel->entries)[0]);
            for (int row = 0; row < kRows; ++row)
            {
                const auto group = ostrac::CastTo<MoxelEngine::GUILayoutGroup>((*column->entries)[row]);
                for (int i = 0; i < kControlsPerRow; ++i)
                    rects.push_back((*group->entries)[i]->rect);
            }
        };
        env.Pass(kGUIEventRepaint, kLayoutAutomatic);
    }
    benchgui::Shopfront::draw = [&] { env.AtFixedRects(); };
    env.painter.quads = 0;
    for (auto _ : state)
        env.Pass(kGUIEventRepaint, kNoLayout);
    state.counters["quads"] = benchmark::Counter(static_cast<double>(env.painter.quads), benchmark::Counter::kAvgIterations);
    env.painter.quads = 0;
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_FixedRectDrawPass)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    const int result = RatioReporter::RunAll(argc, argv,
                                             {{"draw pass, laid out over fixed rectangles", "BM_GUILayoutDrawPass",
                                               "BM_FixedRectDrawPass"}});
    // The layout caches hold objects the script runtime must finalize: it
    // is shut down while it can still do so.
    SetGUIPainter(nullptr);
    CleanupScripting();
    return result;
}
