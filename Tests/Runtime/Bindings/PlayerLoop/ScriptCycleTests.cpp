// A game screen's scripts build the cycles such screens are made of (a
// button whose click event listens to the button, a panel and its label
// that refer to each other, a timer whose delegate captures the timer) and
// drop them; the engine's full collection and the player loop's safe point
// finalize them, while what the screen component still holds stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Events/MoxelEvent.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/CycleCollector.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Support/StartupTestSupport.h"

namespace screenscripts
{
using ostrac::Ref;

std::vector<std::string> g_Finalized;

// Every part of a screen records its class's name when finalized.
class CyclePart : public ostrac::Object
{
public:
    void Finalize() { g_Finalized.push_back(GetClass()->GetName()); }
};

class CycleButton : public CyclePart
{
public:
    CycleButton() : clicked(ostrac::New<MoxelEngine::Events::MoxelEvent<>>())
    {
        clicked->AddListener(MoxelEngine::Events::MoxelAction<>::Create(this, &CycleButton::Press));
    }
    void Press() { ++presses; }

    Ref<MoxelEngine::Events::MoxelEvent<>> clicked;
    int32_t presses = 0;
};

class CycleLabel;

class CyclePanel : public CyclePart
{
public:
    Ref<CycleLabel> label;
};

class CycleLabel : public CyclePart
{
public:
    Ref<CyclePanel> panel;
};

class CycleTimer : public CyclePart
{
public:
    CycleTimer() : elapsed(MoxelEngine::Events::MoxelAction<>::Create(this, &CycleTimer::Elapse)) {}
    void Elapse() {}

    Ref<MoxelEngine::Events::MoxelAction<>> elapsed;
};

Ref<CyclePanel> MakePanel()
{
    Ref<CyclePanel> panel = ostrac::New<CyclePanel>();
    panel->label = ostrac::New<CycleLabel>();
    panel->label->panel = panel;
    return panel;
}

// Builds a screen every frame it is asked to and drops it at the frame's
// end; the panel it keeps is reached through the engine's handle of the component.
class CycleScreen : public MoxelEngine::MonoBehaviour
{
public:
    void Update()
    {
        if (!build)
            return;
        Ref<CycleButton> button = ostrac::New<CycleButton>();
        button->clicked->Invoke();
        Ref<CyclePanel> panel = MakePanel();
        Ref<CycleTimer> timer = ostrac::New<CycleTimer>();
        timer->elapsed->Invoke();
        if (keep && !kept)
            kept = MakePanel();
        // Screens are rebuilt often: enough objects for the frame's collection.
        for (int32_t i = 0; i < churn; ++i)
            ostrac::Array<int32_t>::Create(1);
        build = false;
    }

    bool build = false;
    bool keep = false;
    int32_t churn = 0;
    Ref<CyclePanel> kept;
};
}  // namespace screenscripts

OSTRAC_GAME_CLASS(screenscripts::CyclePart, ostrac::Object) { klass.Finalizer(&screenscripts::CyclePart::Finalize); }
OSTRAC_GAME_CLASS(screenscripts::CycleButton, screenscripts::CyclePart) { OSTRAC_FIELDS(clicked); }
OSTRAC_GAME_CLASS(screenscripts::CyclePanel, screenscripts::CyclePart) { OSTRAC_FIELDS(label); }
OSTRAC_GAME_CLASS(screenscripts::CycleLabel, screenscripts::CyclePart) { OSTRAC_FIELDS(panel); }
OSTRAC_GAME_CLASS(screenscripts::CycleTimer, screenscripts::CyclePart) { OSTRAC_FIELDS(elapsed); }
OSTRAC_GAME_CLASS(screenscripts::CycleScreen, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(kept); }

namespace
{
using screenscripts::g_Finalized;

std::vector<std::string> SortedFinalized()
{
    std::vector<std::string> names = g_Finalized;
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> kWholeScreen = {"CycleButton", "CycleLabel", "CyclePanel", "CycleTimer"};

// A started engine with a screen component, which builds its screen in the next frame.
screenscripts::CycleScreen* StartEngineWithScreen(const std::string& folder)
{
    InstallBindings();
    if (!StartEngine(folder))
        return nullptr;
    CreateMonoScriptForClass(ostrac::ClassOf<screenscripts::CycleScreen>());
    Moxel::GameObject& object = CreateGameObject("Screen", "Transform", nullptr);
    auto* behaviour = static_cast<MonoBehaviour*>(
        AddComponent(object, MonoBehaviour::kClassID, ostrac::ClassOf<screenscripts::CycleScreen>(), nullptr));
    auto* screen = static_cast<screenscripts::CycleScreen*>(behaviour->GetInstance());
    screen->build = true;
    return screen;
}

using ScriptCycles = StartupTest;

TEST_F(ScriptCycles, AFullCollectionFinalizesTheDroppedScreenAndKeepsWhatTheComponentHolds)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        screenscripts::CycleScreen* screen = StartEngineWithScreen(folder);
        ASSERT_NE(nullptr, screen);
        screen->keep = true;
        PlayerLoop();
        ScriptingGCCollect();

        EXPECT_EQ(kWholeScreen, SortedFinalized());
        ASSERT_TRUE(screen->kept);
        EXPECT_TRUE(screen->kept->label);
        EXPECT_EQ(screen->kept, screen->kept->label->panel);

        g_Finalized.clear();
        screen->kept = nullptr;
        ScriptingGCCollect();
        EXPECT_EQ((std::vector<std::string>{"CycleLabel", "CyclePanel"}), SortedFinalized());
        StopEngine();
    });
}

TEST_F(ScriptCycles, ThePlayerLoopFinalizesTheDroppedScreenAtItsSafePoint)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        screenscripts::CycleScreen* screen = StartEngineWithScreen(folder);
        ASSERT_NE(nullptr, screen);
        screen->churn = static_cast<int32_t>(ostrac::kObjectsBetweenFrameCollections);
        PlayerLoop();

        EXPECT_EQ(kWholeScreen, SortedFinalized());
        StopEngine();
    });
}
}  // namespace
