// A script component's calls from rendering and the immediate-mode GUI:
// membership in the GUI manager's and render manager's lists, the OnGUI pass
// with its GUI utility calls, saved state and exceptions, the GUI manager's
// dispatch over several behaviours (depth order, focus, the queue),
// OnRenderObject and the camera's image filter for OnRenderImage.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "LifecycleFixture.h"
#include "Managed/Engine/ExitGUIException.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUIUtility.h"
#include "Runtime/Bindings/BindingGroups.h"
#include "Runtime/Bindings/DefaultGUISkin.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"

using Moxel::GameObject;
using Notes = std::vector<std::string>;

namespace
{
// Drives script components through their drawing calls without a real frame loop. ScriptRendering
// sets up the GUI manager and a current event, so a test can call DoGUI on one behaviour directly,
// and puts the shared GUI state back afterwards. GUIDispatch goes through the GUI manager instead:
// its hook turns each OnGUI into an entry of painter index and event type, then runs the test's
// action on the live event. Most expectations compare these entries, the script notes or the GUI
// state left after the pass.
constexpr int kLayoutType = 1;
constexpr int kSkinMode = 0;
constexpr int kCameraClassID = 20;

// Walks the intrusive list and compares node owners by address; reaching end() means the behaviour
// is not a member.
bool Lists(List<MonoBehaviour>& list, const MonoBehaviour& behaviour)
{
    for (ListNode<MonoBehaviour>* node = list.begin(); node != list.end(); node = node->GetNext())
        if (node->GetOwner() == &behaviour)
            return true;
    return false;
}

// Surrounds each test with a GUI manager and saved GUI state. Setup runs bindings, skin script,
// manager; teardown clears the references to the skin before destroying it, and restores the saved
// state last.
class ScriptRendering : public LifecycleTest
{
protected:
    ScriptRendering()
    {
        RegisterIMGUIBindings();
        // The built-in skin every pass begins with is a script object too.
        ScriptFor(ostrac::ClassOf<MoxelEngine::GUISkin>());
        CreateGUIManager();
    }
    ~ScriptRendering() override
    {
        // Cleared here as well as in the base fixture, whose destructor runs only after this one
        // has destroyed the skin and the manager.
        lifecycle::Hook() = nullptr;
        // Two statics may still point at a skin, so both are cleared before the default skin is
        // destroyed.
        MoxelEngine::GUI::s_Skin = nullptr;
        MoxelEngine::GUISkin::current = nullptr;
        DestroyDefaultGUISkin();
        DestroyGUIManager();
        m_Saved.Restore();
    }

    MonoBehaviour& AddPainter()
    {
        MonoBehaviour& painter = Add<lifecycle::Painter>(MakeGameObject("Sign"));
        // A direct DoGUI call has no manager to supply an event, so the fixture's own event is
        // made current.
        SetGUIEvent(m_Event);
        return painter;
    }

    void ThrowFromOnGUI(const MonoBehaviour& painter, bool exitOnPurpose)
    {
        const int32_t id = painter.GetInstanceID();
        // Unlike a one-shot hook this throws on each OnGUI of the given painter, and lets the
        // notes of others through.
        lifecycle::Hook() = [=](int32_t noter, const std::string& noted)
        {
            if (noter != id || noted != "OnGUI")
                return;
            if (exitOnPurpose)
                ostrac::Raise<MoxelEngine::ExitGUIException>("exit");
            ostrac::Raise<ostrac::InvalidOperationException>("bad layout");
        };
    }

    GUIEventData m_Event;
    // A member initialiser, so the state is saved before the constructor body creates the GUI
    // manager.
    const SavedGUIState m_Saved = SavedGUIState::Save();
};

TEST_F(ScriptRendering, AnOnGUIScriptJoinsTheGUIListAndItsPassRunsStartFirst)
{
    MonoBehaviour& painter = AddPainter();
    EXPECT_TRUE(Lists(GetGUIManager().GetGUIBehaviours(), painter));

    // False means that nothing in the pass used the event.
    EXPECT_FALSE(painter.DoGUI(kLayoutType, kSkinMode));
    // No frame has run yet, so the pass itself sends the outstanding Start before OnGUI.
    EXPECT_EQ((Notes{"Start", "OnGUI"}), NotesOf(painter));
    EXPECT_EQ(painter.GetInstanceID(), MoxelEngine::GUIUtility::s_OriginalID) << "the pass began for the painter";
    EXPECT_EQ(kSkinMode, MoxelEngine::GUIUtility::s_SkinMode);
    EXPECT_EQ(0, GetGUIState().guiDepth) << "the pass ended";
    EXPECT_NE(nullptr, painter.GetObjectGUIState());

    painter.SetEnabled(false);
    EXPECT_FALSE(Lists(GetGUIManager().GetGUIBehaviours(), painter));
}

TEST_F(ScriptRendering, TheGUIManagerRunsOnGUIOncePerEventAfterALayoutEvent)
{
    InstallGUIPassCallbacks();
    struct Case
    {
        bool useGUILayout;
        std::vector<int32_t> typesSeen;
    };
    // With layout on, one repaint reaches OnGUI twice, first as a layout event and then as the
    // repaint; with it off, only the repaint arrives.
    for (const Case& test : {Case{true, {kGUIEventLayout, kGUIEventRepaint}}, Case{false, {kGUIEventRepaint}}})
    {
        MonoBehaviour& painter = AddPainter();
        painter.SetUseGUILayout(test.useGUILayout);
        std::vector<int32_t> typesSeen;
        const int32_t id = painter.GetInstanceID();
        // Refers to locals of this loop pass, so the hook is replaced in each one, and the fixture
        // drops the last.
        lifecycle::Hook() = [&](int32_t noter, const std::string& noted)
        {
            if (noter == id && noted == "OnGUI")
                typesSeen.push_back(GetGUIState().currentEvent->type);
        };
        GetGUIManager().Repaint();
        EXPECT_EQ(test.typesSeen, typesSeen) << test.useGUILayout;
        // Takes this painter off the GUI list, so the next case repaints its own painter alone.
        painter.SetEnabled(false);
    }
}

TEST_F(ScriptRendering, ThePassReportsAUsedEventAndRestoresTheGUIStateButTheHotControl)
{
    MonoBehaviour& painter = AddPainter();
    ObjectGUIState* seen = nullptr;
    int32_t depthInside = 0;
    // Changes three things during the pass, the hot control, the depth and the event, to see which
    // of them survive it.
    lifecycle::Hook() = [&](int32_t, const std::string& noted)
    {
        if (noted != "OnGUI")
            return;
        seen = GetGUIState().objectGUIState;
        depthInside = GetGUIState().guiDepth;
        GetGUIState().hotControl = 7;
        GetGUIState().depth = 3;
        GetGUIState().currentEvent->Use();
    };
    // True because the hook used the event.
    EXPECT_TRUE(painter.DoGUI(kLayoutType, kSkinMode));
    // During the pass the shared state points at the painter's own GUI state; the last check shows
    // the pointer is gone again afterwards.
    EXPECT_EQ(painter.GetObjectGUIState(), seen);
    EXPECT_EQ(1, depthInside);
    EXPECT_EQ(0, GetGUIState().guiDepth);
    EXPECT_EQ(0, GetGUIState().depth) << "restored";
    EXPECT_EQ(7, GetGUIState().hotControl) << "a control keeps the mouse into the next event";
    EXPECT_EQ(nullptr, GetGUIState().objectGUIState);
}

TEST_F(ScriptRendering, OnGUIExceptionsAreLoggedUnlessTheyExitTheGUI)
{
    struct Case
    {
        bool exitOnPurpose;
        size_t logged;
    };
    for (const Case& test : {Case{true, 0}, Case{false, 1}})
    {
        // The log is shared by both cases, so it is emptied to make the counts belong to one case.
        m_Log.Clear();
        MonoBehaviour& painter = AddPainter();
        ThrowFromOnGUI(painter, test.exitOnPurpose);
        // An exception of either kind ends the pass with false, and the state checks below hold
        // for both.
        EXPECT_FALSE(painter.DoGUI(kLayoutType, kSkinMode));
        EXPECT_EQ(0, GetGUIState().guiDepth) << "restored";
        EXPECT_EQ(nullptr, GetGUIState().objectGUIState);
        EXPECT_EQ(test.logged, m_Log.Count("bad layout")) << test.exitOnPurpose;
        // In the exit case "bad layout" is never raised, so this count is the one that shows the
        // exit exception stayed out of the log.
        EXPECT_EQ(0u, m_Log.Count("exit")) << test.exitOnPurpose;
    }
}

TEST_F(ScriptRendering, AnOnGUIThatDestroysItsGameObjectEndsThePassCleanly)
{
    MonoBehaviour& painter = AddPainter();
    // Read up front, because the painter reference is dead once DoGUI returns.
    const int32_t gameObjectID = painter.GetGameObject().GetInstanceID();
    lifecycle::Hook() = [=](int32_t, const std::string& noted)
    {
        if (noted == "OnGUI")
            DestroyObjectWithChecks(Object::IDToPointer(gameObjectID), false);
    };
    // The behaviour is destroyed while its own DoGUI is on the stack; the pass still has to close
    // the GUI depth and clear the object state.
    EXPECT_FALSE(painter.DoGUI(kLayoutType, kSkinMode));
    EXPECT_EQ(nullptr, Object::IDToPointer(gameObjectID));
    EXPECT_EQ(0, GetGUIState().guiDepth);
    EXPECT_EQ(nullptr, GetGUIState().objectGUIState);
}

TEST_F(ScriptRendering, OnRenderObjectIsCalledFromTheRenderManagersListAfterStart)
{
    MonoBehaviour& painter = AddPainter();
    RenderManager& renderManager = GetRenderManager();
    EXPECT_TRUE(Lists(renderManager.GetOnRenderObjectList(), painter));
    renderManager.CallOnRenderObject();
    // The list call sends the outstanding Start first, as the OnGUI pass does.
    EXPECT_EQ((Notes{"Start", "OnRenderObject"}), NotesOf(painter));

    painter.SetEnabled(false);
    renderManager.CallOnRenderObject();
    // The list is unchanged from before: a disabled behaviour is no longer called.
    EXPECT_EQ((Notes{"Start", "OnRenderObject"}), NotesOf(painter));
}

TEST_F(ScriptRendering, AnImageEffectIsTheCamerasFilterWhileEnabled)
{
    GameObject& gameObject = MakeGameObject("Camera");
    Object* camera = AddComponent(gameObject, kCameraClassID, nullptr);
    ASSERT_NE(nullptr, camera);
    MonoBehaviour& effect = Add<lifecycle::ImageEffect>(gameObject);
    const ImageFilters::FilterList filters = static_cast<Camera*>(camera)->GetImageFilters().GetFilters(false);
    ASSERT_EQ(1u, filters.size());
    EXPECT_EQ(&effect, filters[0].filter);

    // Two native objects standing for the render textures, with their wrappers.
    Object* source = ProduceObject<MonoScript>();
    Object* destination = ProduceObject<MonoScript>();
    for (Object* texture : {source, destination})
        BindScriptingWrapper(ScriptingInstantiateObject(ostrac::ClassOf<MoxelEngine::RenderTexture>()).Get(), *texture);
    // Calls the registered filter function directly; no camera has to render for it.
    filters[0].callback(filters[0].filter, source, destination);
    EXPECT_EQ((Notes{"OnRenderImage"}), NotesOf(effect));
    EXPECT_EQ((Notes{"source"}), NotesOf(*source));
    EXPECT_EQ((Notes{"destination"}), NotesOf(*destination));

    effect.SetEnabled(false);
    EXPECT_TRUE(static_cast<Camera*>(camera)->GetImageFilters().GetFilters(false).empty());
    // These two belong to no game object, so the test destroys them itself.
    DestroySingleObject(source);
    DestroySingleObject(destination);
}
// Several GUI behaviours under the manager, each noting the events its
// OnGUI sees and doing what the test gives it to do there.
class GUIDispatch : public ScriptRendering
{
protected:
    struct Seen
    {
        int32_t painter;  // index in m_Painters
        int32_t type;
        // Lets whole vectors of entries be compared with EXPECT_EQ.
        bool operator==(const Seen&) const = default;
    };
    using Action = std::function<void(int32_t painter, GUIEventData& event)>;

    GUIDispatch()
    {
        InstallGUIPassCallbacks();
        // The event queue is shared between tests, so it is emptied at both ends of the fixture's
        // life.
        GetGUIEventManager().Clear();
        // The hook receives only an instance ID, so it searches m_Painters to turn that into an
        // index; an OnGUI from any other behaviour leaves no entry.
        lifecycle::Hook() = [this](int32_t noter, const std::string& noted) {
            if (noted != "OnGUI")
                return;
            for (size_t i = 0; i < m_Painters.size(); ++i)
            {
                if (m_Painters[i]->GetInstanceID() != noter)
                    continue;
                GUIEventData& event = *GetGUIState().currentEvent;
                // Recorded before the action runs, because using the event changes its type.
                m_Seen.push_back(Seen{static_cast<int32_t>(i), event.type});
                if (m_Action)
                    m_Action(static_cast<int32_t>(i), event);
            }
        };
    }
    ~GUIDispatch() override
    {
        GetGUIEventManager().Clear();
        GetGUIState().keyboardControl = 0;
    }

    void AddPainters(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            m_Painters.push_back(&AddPainter());
    }
    // The calls of one event, layout calls aside.
    std::vector<Seen> Send(int32_t type, float x = 5.0f, float y = 5.0f, uint16_t character = 0, int32_t modifiers = 0)
    {
        GUIEventData event;
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        event.character = character;
        event.modifiers = modifiers;
        // Each call starts from an empty record, so the result covers this event alone.
        m_Seen.clear();
        // The second argument is false for a repaint and true for all other types sent here.
        GetGUIManager().DoGUIEvent(event, type != kGUIEventRepaint);
        // The manager works on the caller's event, so its type afterwards tells whether some
        // behaviour used it.
        m_LastType = event.type;
        std::vector<Seen> calls;
        for (const Seen& seen : m_Seen)
            if (seen.type != kGUIEventLayout)
                calls.push_back(seen);
        return calls;
    }

    std::vector<MonoBehaviour*> m_Painters;
    std::vector<Seen> m_Seen;
    Action m_Action;
    int32_t m_LastType = kGUIEventIgnore;
};

TEST_F(GUIDispatch, WithoutGUIBehavioursTheMouseIsNotUsed)
{
    // Set to true first, so that the false below can only come from the dispatch resetting it.
    GetGUIManager().SetMouseUsed(true);
    GUIEventData down;
    down.type = kGUIEventMouseDown;
    GetGUIEventManager().QueueEvent(down);
    GetGUIManager().SendQueuedEvents();
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
    EXPECT_EQ(1u, GetGUIEventManager().GetQueuedCount()) << "nothing used it";
}

TEST_F(GUIDispatch, InputGoesLowestDepthFirstAndTheRepaintHighestFirst)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> depths;
        std::vector<int32_t> inputOrder;
    };
    // In the mixed case the depths 3, -1, 3, 0 sort upwards to painters 1, 3, 0, 2, the two threes
    // keeping their list order; the repaint is the exact reverse, 2, 0, 3, 1.
    const Case cases[] = {
        {"depths 0 and 5", {0, 5}, {0, 1}},
        {"depths 5 and 0", {5, 0}, {1, 0}},
        {"equal depths keep their list order", {2, 2, 2}, {0, 1, 2}},
        {"mixed", {3, -1, 3, 0}, {1, 3, 0, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Painters of the previous case must leave the GUI list, or they would be called too.
        for (MonoBehaviour* painter : m_Painters)
            painter->SetEnabled(false);
        m_Painters.clear();
        AddPainters(c.depths.size());
        // The depth is set in the layout call, which comes ahead of the input call whose order
        // depends on it.
        m_Action = [&](int32_t painter, GUIEventData& event) {
            if (event.type == kGUIEventLayout)
                GetGUIState().depth = c.depths[static_cast<size_t>(painter)];
        };
        std::vector<Seen> input;
        std::vector<Seen> repaint;
        for (int32_t index : c.inputOrder)
            input.push_back(Seen{index, kGUIEventMouseDown});
        for (auto it = c.inputOrder.rbegin(); it != c.inputOrder.rend(); ++it)
            repaint.push_back(Seen{*it, kGUIEventRepaint});
        EXPECT_EQ(input, Send(kGUIEventMouseDown));
        EXPECT_EQ(repaint, Send(kGUIEventRepaint));
    }
}

TEST_F(GUIDispatch, TheFirstCallThatUsesAnEventEndsItsWalk)
{
    AddPainters(3);
    m_Action = [](int32_t painter, GUIEventData& event) {
        if (painter == 1 && event.type != kGUIEventLayout)
            event.Use();
    };
    // Painter 1 uses the click, so painter 2 does not see it.
    EXPECT_EQ((std::vector<Seen>{{0, kGUIEventMouseDown}, {1, kGUIEventMouseDown}}), Send(kGUIEventMouseDown));
    EXPECT_EQ(kGUIEventUsed, m_LastType) << "the caller's event comes back used";
    EXPECT_EQ(3u, Send(kGUIEventRepaint).size()) << "a used repaint does not stop the others drawing";
}

TEST_F(GUIDispatch, AnUnusedClickDropsTheKeyboardFocusAndAUsedOneTakesTheMouse)
{
    AddPainters(1);
    GetGUIState().keyboardControl = 42;
    Send(kGUIEventMouseDown);
    // Nobody used the click, so the focus on control 42 is dropped and the mouse stays free.
    EXPECT_EQ(0, GetGUIState().keyboardControl);
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());

    m_Action = [](int32_t, GUIEventData& event) {
        if (event.type == kGUIEventMouseUp)
            event.Use();
    };
    Send(kGUIEventMouseMove);
    EXPECT_FALSE(GetGUIManager().GetMouseUsed()) << "only clicks count";
    Send(kGUIEventMouseUp);
    EXPECT_TRUE(GetGUIManager().GetMouseUsed());
    Send(kGUIEventRepaint);
    EXPECT_FALSE(GetGUIManager().GetMouseUsed()) << "the frame's repaint starts the next frame afresh";
}

TEST_F(GUIDispatch, TabAndCharacter25MoveTheFocusOverEveryBehavioursControlsInDepthOrder)
{
    constexpr int32_t kFieldHint = 77;
    AddPainters(2);
    // Two focusable controls each; the second behaviour lies in front.
    std::vector<std::vector<int32_t>> ids(2);
    // Layout puts painter 0 at depth 1 and painter 1 at depth 0, so painter 1 comes first in the
    // focus order.
    m_Action = [&](int32_t painter, GUIEventData& event) {
        if (event.type == kGUIEventLayout)
            GetGUIState().depth = painter == 0 ? 1 : 0;
        std::vector<int32_t> asked;
        // Two requests with the same hint give two separate controls, told apart by their order
        // within the call. The IDs are stored anew on each call for the checks below.
        asked.push_back(GetGUIState().GetControlID(kFieldHint, kGUIFocusKeyboard));
        asked.push_back(GetGUIState().GetControlID(kFieldHint, kGUIFocusKeyboard));
        ids[static_cast<size_t>(painter)] = asked;
    };
    constexpr int32_t kShift = 1;
    Send(kGUIEventKeyDown, 0, 0, 9);
    EXPECT_EQ(ids[1][0], GetGUIState().keyboardControl) << "the front behaviour's first control";
    Send(kGUIEventKeyDown, 0, 0, 9);
    EXPECT_EQ(ids[1][1], GetGUIState().keyboardControl);
    // Character 25 without a modifier moves forward just as 9 does; in the calls here it is the
    // Shift modifier that turns the direction round.
    Send(kGUIEventKeyDown, 0, 0, 25);
    EXPECT_EQ(ids[0][0], GetGUIState().keyboardControl) << "on into the next behaviour";
    Send(kGUIEventKeyDown, 0, 0, 9, kShift);
    EXPECT_EQ(ids[1][1], GetGUIState().keyboardControl) << "Shift goes back";
    Send(kGUIEventKeyDown, 0, 0, 'a');
    EXPECT_EQ(ids[1][1], GetGUIState().keyboardControl) << "other keys leave the focus";
}

TEST_F(GUIDispatch, UsedQueuedEventsLeaveTheQueueAndTheOthersStayForPopEvent)
{
    AddPainters(1);
    bool popped = false;
    m_Action = [&](int32_t, GUIEventData& event) {
        if (event.type == kGUIEventMouseDown && event.mousePosition.x == 2.0f)
            event.Use();
        // The script pops the front event while the first one is sent.
        GUIEventData front;
        if (!popped && event.type == kGUIEventMouseDown && event.mousePosition.x == 1.0f)
            popped = GetGUIEventManager().PopEvent(front);
    };
    // The queue holds x = 1, 2, 3. Sending 1 makes the script pop the front entry and sending 2
    // uses it, so only 3 may be left. Removing used events by their starting position would go
    // wrong here, since the pop shifts the queue during the walk.
    for (float x : {1.0f, 2.0f, 3.0f})
    {
        GUIEventData down;
        down.type = kGUIEventMouseDown;
        down.mousePosition = Vector2f(x, 0);
        GetGUIEventManager().QueueEvent(down);
    }
    GetGUIManager().SendQueuedEvents();
    ASSERT_TRUE(popped);
    // One painter gets one call per event besides the layout calls, so three calls mean three
    // events.
    EXPECT_EQ(
        3u, std::count_if(m_Seen.begin(), m_Seen.end(), [](const Seen& seen) { return seen.type != kGUIEventLayout; }))
        << "every event the queue held at the start was sent";
    GUIEventData left;
    ASSERT_TRUE(GetGUIEventManager().PopEvent(left));
    EXPECT_EQ(3.0f, left.mousePosition.x) << "the used second event went, not the third";
    EXPECT_FALSE(GetGUIEventManager().PopEvent(left));
}

TEST_F(GUIDispatch, ABehaviourWithoutLayoutThatUsesAClickKeepsItFromTheRest)
{
    AddPainters(3);
    m_Painters[0]->SetUseGUILayout(false);
    m_Painters[2]->SetUseGUILayout(false);
    m_Action = [](int32_t painter, GUIEventData& event) {
        if (painter == 0 && event.type == kGUIEventMouseDown)
            event.Use();
    };
    m_Seen.clear();
    GUIEventData down;
    down.type = kGUIEventMouseDown;
    GetGUIManager().DoGUIEvent(down, true);
    // Painter 0 has no layout and gets the click at once. Painter 1 still gets its layout call but
    // not the used click, and painter 2 gets nothing. m_Seen is read directly because Send would
    // leave the layout entry out.
    EXPECT_EQ((std::vector<Seen>{{0, kGUIEventMouseDown}, {1, kGUIEventLayout}}), m_Seen);
    EXPECT_EQ(kGUIEventUsed, down.type);

    m_Action = nullptr;
    // The two behaviours without layout draw first, in list order, and the one with layout
    // follows.
    EXPECT_EQ((std::vector<Seen>{{0, kGUIEventRepaint}, {2, kGUIEventRepaint}, {1, kGUIEventRepaint}}),
              Send(kGUIEventRepaint))
        << "on a repaint every behaviour draws";
}
}  // namespace
