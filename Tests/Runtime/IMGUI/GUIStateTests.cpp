// The GUI state of an OnGUI call: control IDs stable across the layout and
// event passes, the event type each control sees, Tab's keyboard focus
// order over several ID lists, the button's click rules, the label's
// tooltip and a moved window's rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A hint says which kind of control asks for an ID. The tests need the three only to differ from
// each other.
constexpr int32_t kLabelHint = 11;
constexpr int32_t kFieldHint = 22;
constexpr int32_t kExtraHint = 33;

// Unlike a fixture that keeps one call open, this one only sets the event; the tests open and
// close OnGUI calls themselves, so they can look at the state between and outside them.
class GUIStateTest : public ::testing::Test
{
protected:
    GUIStateTest() { SetGUIEvent(m_Event); }
    ~GUIStateTest() override
    {
        GUIClip::Clear();
        // The GUI state refers to m_Event, so it has to forget it while the member still exists.
        ForgetGUIEvent(m_Event);
        m_Saved.Restore();
        GetGUIState().hotControl = 0;
        GetGUIState().keyboardControl = 0;
    }

    // One OnGUI call of the object for an event at the mouse position.
    void Begin(ObjectGUIState& object, int32_t type, float x = 10.0f, float y = 10.0f)
    {
        // The event is filled anew for each call, so no modifier or character is left over from
        // the one before. A test that needs a character has to set it after Begin.
        m_Event.type = type;
        m_Event.mousePosition = Vector2f(x, y);
        m_Event.modifiers = 0;
        m_Event.character = 0;
        GUIClip::Begin(m_Event);
        BeginOnGUI(object);
    }
    void End()
    {
        // Closes in the reverse order of Begin: first the OnGUI call, then the clip region around
        // it.
        EndOnGUI();
        GUIClip::End(m_Event);
    }

    // A call asking for the hints in order; the IDs it got.
    std::vector<int32_t> Pass(ObjectGUIState& object, int32_t type, const std::vector<int32_t>& hints,
                              GUIFocusType focus = kGUIFocusKeyboard)
    {
        // Each pass is a complete call on the same object, whose ID list lives on between passes.
        // The result has one ID per hint, in the order asked.
        Begin(object, type);
        std::vector<int32_t> ids;
        for (int32_t hint : hints)
            ids.push_back(GetGUIState().GetControlID(hint, focus));
        End();
        return ids;
    }

    SavedGUIState m_Saved = SavedGUIState::Save();
    GUIEventData m_Event;
};

TEST_F(GUIStateTest, LayoutAndEventPassesGetTheSameIDsAndANewControlIsAppended)
{
    ObjectGUIState object;
    // Two controls share a hint here, so they can only be told apart by their order.
    const std::vector<int32_t> layout = Pass(object, kGUIEventLayout, {kLabelHint, kFieldHint, kLabelHint});
    const std::vector<int32_t> event = Pass(object, kGUIEventMouseDown, {kLabelHint, kFieldHint, kLabelHint});
    EXPECT_EQ(layout, event);

    // A control left out: the one after it is found further on.
    const std::vector<int32_t> skipped = Pass(object, kGUIEventMouseDown, {kLabelHint, kLabelHint});
    // The second request passes over the field's entry and matches the third one. The entry that
    // was passed over stays in the list, so the count is still 3.
    EXPECT_EQ(layout[0], skipped[0]);
    EXPECT_EQ(layout[2], skipped[1]);
    EXPECT_EQ(3u, object.idList.GetCount());

    // A control only in this pass gets a fresh ID at the end of the list.
    const std::vector<int32_t> extra = Pass(object, kGUIEventMouseDown, {kLabelHint, kExtraHint});
    // After the first label no entry has the extra hint, so a fourth is added behind the existing
    // three with a newer ID.
    EXPECT_EQ(layout[0], extra[0]);
    EXPECT_GT(extra[1], layout[2]) << "IDs are never reused";
    EXPECT_EQ(4u, object.idList.GetCount());
    EXPECT_EQ(extra, Pass(object, kGUIEventLayout, {kLabelHint, kExtraHint})) << "and keeps it from then on";
}

TEST_F(GUIStateTest, IDsComeFromTheSharedCounterOutsideOnGUIAndAreMinusOneInAUsedEvent)
{
    // No object is active here, so there is no list to match against: each request takes the next
    // number, whatever its hint or focus type. Even the repeated hint gets a new one.
    const int32_t first = GetGUIState().GetControlID(kLabelHint, kGUIFocusPassive);
    EXPECT_EQ(first + 1, GetGUIState().GetControlID(kLabelHint, kGUIFocusPassive));
    EXPECT_EQ(first + 2, GetGUIState().GetControlID(kFieldHint, kGUIFocusKeyboard));

    ObjectGUIState object;
    // Nothing can react to a used event, so the request gets -1 and no entry is made.
    Begin(object, kGUIEventUsed);
    EXPECT_EQ(-1, GetGUIState().GetControlID(kLabelHint, kGUIFocusKeyboard));
    EXPECT_EQ(0u, object.idList.GetCount()) << "the list is left alone";
    End();
}

TEST_F(GUIStateTest, ACallStartsEnabledUnchangedAtDepthOne)
{
    ObjectGUIState object;
    GUIState& state = GetGUIState();
    // The three fields are set to values a call must not start with, so the checks after Begin
    // prove that it resets them.
    state.enabled = false;
    state.changed = true;
    state.depth = 7;
    // guiDepth counts the calls that are open and is compared with its earlier value, while depth
    // is set to a fixed 1 at the start of a call.
    const int32_t nesting = state.guiDepth;
    Begin(object, kGUIEventRepaint);
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.changed);
    EXPECT_EQ(1, state.depth);
    EXPECT_EQ(nesting + 1, state.guiDepth);
    End();
    EXPECT_EQ(nesting, state.guiDepth);
    EXPECT_EQ(nullptr, state.objectGUIState);
}

// One row of the table below: the state before the question and the event type the control should
// be told.
struct EventTypeCase
{
    const char* what;
    int32_t type;
    bool enabled;
    int32_t hot;  // relative: 0 none, 1 the asking control, 2 another
    bool keyboardOnControl;
    bool mouseInClip;
    int32_t expected;  // kGUIEventIgnore, or kSame for the type itself
};

// Lets a row say "unchanged" without repeating its own event type.
constexpr int32_t kSame = -1;

TEST_F(GUIStateTest, EachControlSeesTheEventTypeTheRulesGiveIt)
{
    // Without a hot control, a disabled GUI lets only repaint, layout and used events through, and
    // an enabled one hides clicks outside the clip region but not moves. With another control hot,
    // events outside the region are hidden too, except keys for the control with the keyboard
    // focus. The hot control itself gets its drag wherever the mouse is, but not while the GUI is
    // disabled.
    const EventTypeCase cases[] = {
        {"disabled, no hot: repaint passes", kGUIEventRepaint, false, 0, false, true, kSame},
        {"disabled, no hot: layout passes", kGUIEventLayout, false, 0, false, true, kSame},
        {"disabled, no hot: used passes", kGUIEventUsed, false, 0, false, true, kSame},
        {"disabled, no hot: a click is ignored", kGUIEventMouseDown, false, 0, false, true, kGUIEventIgnore},
        {"disabled, no hot: a key is ignored", kGUIEventKeyDown, false, 0, true, true, kGUIEventIgnore},
        {"disabled, no hot: a drop is ignored", kGUIEventDragPerform, false, 0, false, true, kGUIEventIgnore},
        {"enabled, no hot: a click outside the clip", kGUIEventMouseDown, true, 0, false, false, kGUIEventIgnore},
        {"enabled, no hot: a context click outside", kGUIEventContextClick, true, 0, false, false, kGUIEventIgnore},
        {"enabled, no hot: a move outside the clip", kGUIEventMouseMove, true, 0, false, false, kSame},
        {"enabled, no hot: a click inside", kGUIEventMouseDown, true, 0, false, true, kSame},
        {"hot elsewhere: a drag inside the clip", kGUIEventMouseDrag, true, 2, false, true, kSame},
        {"hot elsewhere: a drag outside the clip", kGUIEventMouseDrag, true, 2, false, false, kGUIEventIgnore},
        {"hot here: a drag outside the clip", kGUIEventMouseDrag, true, 1, false, false, kSame},
        {"hot here, disabled: a drag", kGUIEventMouseDrag, false, 1, false, true, kGUIEventIgnore},
        {"hot elsewhere: a key outside reaches the keyboard control", kGUIEventKeyDown, true, 2, true, false, kSame},
        {"hot elsewhere: a key outside for another", kGUIEventKeyDown, true, 2, false, false, kGUIEventIgnore},
        {"hot elsewhere: a mouse-up outside for the keyboard control", kGUIEventMouseUp, true, 2, true, false,
         kGUIEventIgnore},
        {"hot, disabled: repaint passes", kGUIEventRepaint, false, 2, false, false, kSame},
        {"hot, disabled: layout passes", kGUIEventLayout, false, 2, false, false, kSame},
        {"hot, disabled: a drop passes unchanged", kGUIEventDragUpdated, false, 2, false, false, kSame},
    };
    constexpr int32_t kControl = 500;
    constexpr int32_t kOther = 501;
    GUIState& state = GetGUIState();
    for (const EventTypeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // No OnGUI call is opened: the event is changed in place and the state's fields are set by
        // hand, so a row depends on nothing but its own values.
        m_Event.type = c.type;
        state.enabled = c.enabled;
        // Turns the row's relative value into an ID: 0 stays 0, 1 becomes 500, the control that
        // asks, and 2 becomes 501.
        state.hotControl = c.hot == 0 ? 0 : (c.hot == 1 ? kControl : kOther);
        state.keyboardControl = c.keyboardOnControl ? kControl : 0;
        state.clipState.mouseInClip = c.mouseInClip;
        EXPECT_EQ(c.expected == kSame ? c.type : c.expected, state.GetEventTypeForControl(kControl));
        if (c.hot == 0)
        {
            // GetEventType knows no control, so the two answers can be compared only when no
            // control is hot.
            EXPECT_EQ(state.GetEventTypeForControl(kControl), state.GetEventType()) << "no hot control: the same";
        }
    }
    // The fixture's destructor resets the hot and keyboard controls itself, but not this field by
    // name.
    state.enabled = true;
}

// Three behaviours' lists after a KeyDown pass with the focus on `focused`
// (0 for none); each asks for two focusable IDs and a passive one.
class GUITabOrderTest : public GUIStateTest
{
protected:
    void KeyDownPass(int32_t focused)
    {
        // The focus is set before the lists are walked. A test that moves the focus therefore runs
        // a whole new pass instead of only changing this field.
        GetGUIState().keyboardControl = focused;
        for (ObjectGUIState& object : m_Objects)
        {
            Begin(object, kGUIEventKeyDown);
            std::vector<int32_t> ids;
            ids.push_back(GetGUIState().GetControlID(kFieldHint, kGUIFocusKeyboard));
            // The passive ID sits between the two focusable ones, so moving from one to the other
            // proves that Tab skips it. It is not recorded in m_IDs.
            GetGUIState().GetControlID(kLabelHint, kGUIFocusPassive);
            ids.push_back(GetGUIState().GetControlID(kFieldHint, kGUIFocusKeyboard));
            End();
            // Adds to what is there, so m_IDs must be cleared before another pass; otherwise index
            // 0 would still be the old pass's first list.
            m_IDs.push_back(ids);
        }
    }
    int32_t Next(bool forward) const
    {
        // The order of this array is the order Tab goes through the objects.
        const GUIIDList* lists[] = {&m_Objects[0].idList, &m_Objects[1].idList, &m_Objects[2].idList};
        return GetNextKeyboardControlID(lists, 3, forward);
    }

    ObjectGUIState m_Objects[3];
    std::vector<std::vector<int32_t>> m_IDs;
};

TEST_F(GUITabOrderTest, WithoutFocusTabTakesTheFirstControlAndShiftTabTheLast)
{
    KeyDownPass(0);
    // The focusable controls are [0][0], [0][1], [1][0], [1][1], [2][0] and [2][1]; Tab starts at
    // one end and Shift+Tab at the other.
    EXPECT_EQ(m_IDs[0][0], Next(true));
    EXPECT_EQ(m_IDs[2][1], Next(false));
}

TEST_F(GUITabOrderTest, TabMovesWithinAListAndWrapsFromTheLastToTheFirst)
{
    KeyDownPass(0);
    // A first pass without focus is needed to learn the IDs, since the focus can only be put on an
    // ID that is known.
    const std::vector<std::vector<int32_t>> ids = m_IDs;
    m_IDs.clear();
    KeyDownPass(ids[1][0]);
    EXPECT_EQ(ids, m_IDs) << "the same IDs in every pass";
    EXPECT_EQ(ids[1][1], Next(true));
    // The focus is on the middle list's first control, so going back leaves that list and lands on
    // the second control of list 0, not its first.
    EXPECT_EQ(ids[0][1], Next(false)) << "no neighbour before it in its list: the previous list's last";

    m_IDs.clear();
    KeyDownPass(ids[2][1]);
    EXPECT_EQ(ids[0][0], Next(true)) << "from the last control to the first";
    EXPECT_EQ(ids[2][0], Next(false));

    m_IDs.clear();
    KeyDownPass(ids[0][0]);
    EXPECT_EQ(ids[2][1], Next(false)) << "from the first control back to the last";
}

TEST_F(GUITabOrderTest, ADisabledGUIOrNoFocusableControlLeavesNoTabStop)
{
    ObjectGUIState object;
    Begin(object, kGUIEventKeyDown);
    GetGUIState().GetControlID(kLabelHint, kGUIFocusPassive);
    // Turned off only after the passive request and inside the call, because Begin enables the GUI
    // again. The field asks for keyboard focus but gets no tab stop, as the GUI is disabled when
    // it asks.
    GetGUIState().enabled = false;
    GetGUIState().GetControlID(kFieldHint, kGUIFocusKeyboard);
    End();
    const GUIIDList* lists[] = {&object.idList};
    EXPECT_EQ(0, GetNextKeyboardControlID(lists, 1, true));
    EXPECT_EQ(0, GetNextKeyboardControlID(lists, 1, false));
    // With a count of 0 the list pointer may be null; the answer is 0, the same as for lists
    // without a tab stop.
    EXPECT_EQ(0, GetNextKeyboardControlID(nullptr, 0, true));
}

// The tests share one object, rectangle, content and style, so a control called in the same place
// keeps its ID from one event to the next.
class GUIButtonTest : public GUIStateTest
{
protected:
    // Runs one event through a whole OnGUI call. The hot control and m_Event.type can be read
    // afterwards to see what the button did with it.
    bool Button(int32_t type, float x, float y)
    {
        Begin(m_Object, type, x, y);
        const bool clicked = GUI::DoButton(m_Rect, m_Content, m_Style);
        End();
        return clicked;
    }

    ObjectGUIState m_Object;
    ::GUIStyle m_Style;
    GUIContent m_Content;
    // Covers x from 20 up to but not including 80, and y from 20 to 50.
    const Rectf m_Rect{20, 20, 60, 30};
};

TEST_F(GUIButtonTest, PressedInsideAndReleasedOutsideItIsNoClickAndLeavesNoHotControl)
{
    EXPECT_FALSE(Button(kGUIEventMouseDown, 30, 30));
    EXPECT_NE(0, GetGUIState().hotControl);
    EXPECT_EQ(kGUIEventUsed, m_Event.type);
    // Being hot, the button gets the release although the mouse is far away. It gives up the mouse
    // and takes the event, but reports no click.
    EXPECT_FALSE(Button(kGUIEventMouseUp, 200, 200));
    EXPECT_EQ(0, GetGUIState().hotControl);
    EXPECT_EQ(kGUIEventUsed, m_Event.type) << "the button still takes its mouse-up";

    // The right edge is outside.
    EXPECT_FALSE(Button(kGUIEventMouseDown, 80, 30));
    EXPECT_EQ(0, GetGUIState().hotControl);
    EXPECT_EQ(kGUIEventMouseDown, m_Event.type);
}

TEST_F(GUIButtonTest, SpaceClicksItOnlyWhileItHasTheKeyboardFocus)
{
    // A click makes the button hot for a moment: its ID.
    Button(kGUIEventMouseDown, 30, 30);
    const int32_t id = GetGUIState().hotControl;
    ASSERT_NE(0, id);
    EXPECT_TRUE(Button(kGUIEventMouseUp, 30, 30));

    // Button cannot be used for this, because Begin clears the character; it has to be set between
    // Begin and the control's call. The mouse at (-1, -1) keeps it out of the result.
    const auto space = [this] {
        Begin(m_Object, kGUIEventKeyDown, -1, -1);
        m_Event.character = ' ';
        const bool clicked = GUI::DoButton(m_Rect, m_Content, m_Style);
        End();
        return clicked;
    };
    EXPECT_FALSE(space()) << "not focused";
    GetGUIState().keyboardControl = id;
    EXPECT_TRUE(space());
    // The flag is still set after the call has ended; the next call's start clears it.
    EXPECT_TRUE(GetGUIState().changed);
    EXPECT_EQ(kGUIEventUsed, m_Event.type);
}
TEST_F(GUIButtonTest, ALabelOffersItsTooltipOnlyWhereTheMouseIsVisible)
{
    m_Content.tooltip = "Opens at nine";
    const Rectf label{0, 0, 40, 40};
    const auto hover = [&](bool inSmallRegion) {
        // The tooltip outlives a call, so without this the second hover would still read the first
        // one's text.
        ClearGUITooltip();
        // The mouse at (15, 15) is inside the 40 by 40 label in both cases, but outside the 10 by
        // 10 region that the second case pushes.
        Begin(m_Object, kGUIEventRepaint, 15, 15);
        if (inSmallRegion)
            GUIClip::Push(m_Event, Rectf{0, 0, 10, 10}, Vector2f(0, 0), Vector2f(0, 0), false);
        GUI::DoLabel(label, m_Content, m_Style);
        if (inSmallRegion)
            GUIClip::Pop(m_Event);
        End();
        return std::string(GetGUITooltip());
    };
    EXPECT_EQ("Opens at nine", hover(false));
    EXPECT_EQ("", hover(true)) << "the mouse is over the label but outside the region's visible part";
    ClearGUITooltip();
}
TEST_F(GUIButtonTest, AMovedWindowKeepsItsRectangleThroughOneDeclaration)
{
    constexpr int32_t kWindowID = 12;
    const Rectf declared{10, 10, 100, 80};
    // Passes the same rectangle each time, as an OnGUI function with a fixed position would, and
    // returns the one the window really has.
    const auto declare = [&] {
        Begin(m_Object, kGUIEventLayout);
        const Rectf shown = GUI::DoModalWindow(kWindowID, declared, nullptr, nullptr, m_Content, m_Style);
        End();
        return shown;
    };
    EXPECT_EQ(declared, declare());
    const Rectf dragged{40, 30, 100, 80};
    // Without the one declaration that keeps the move, the next call's fixed rectangle would undo
    // a drag before it could be returned to the caller.
    GUIWindows::MoveWindow(kWindowID, dragged);
    EXPECT_EQ(dragged, GUIWindows::GetWindowRect(kWindowID));
    EXPECT_EQ(dragged, declare()) << "the move outlives the next declaration";
    EXPECT_EQ(declared, declare()) << "then the declared rectangle holds again";

    GUIWindows::MoveWindow(kWindowID, declared);
    EXPECT_EQ(declared, declare()) << "a move to where it is changes nothing";
    GUIWindows::MoveWindow(kWindowID + 1, dragged);
    EXPECT_EQ(Rectf{}, GUIWindows::GetWindowRect(kWindowID + 1)) << "unknown windows are left alone";
    // The windows are kept outside the fixture, so each test that declares some clears them for
    // the next one.
    GUIWindows::Clear();
}
TEST_F(GUIButtonTest, AWindowFunctionWorksInItsWindowsCoordinates)
{
    // The button at (20, 20, 60, 30) of a window at (100, 50): on the
    // screen at (120, 70) to (180, 100).
    struct Seen
    {
        const Rectf& rect;
        const GUIContent& content;
        const ::GUIStyle& style;
        Vector2f mouse;
        bool clicked = false;
    } seen{m_Rect, m_Content, m_Style, Vector2f(0, 0), false};
    // The plus turns the lambda into a plain function pointer, which is possible only because it
    // captures nothing. What it needs comes through the data pointer instead.
    const auto contents = +[](GUIWindow&, void* data) {
        Seen& inside = *static_cast<Seen*>(data);
        // Read while the window's function runs, when the position is relative to the window:
        // (130, 80) on the screen is (130 - 100, 80 - 50) = (30, 30) here.
        inside.mouse = GetGUIState().currentEvent->mousePosition;
        inside.clicked = GUI::DoButton(inside.rect, inside.content, inside.style);
    };
    const auto window = [&](int32_t type, float x, float y) {
        Begin(m_Object, type, x, y);
        GUI::DoModalWindow(3, Rectf{100, 50, 200, 150}, contents, &seen, m_Content, m_Style);
        // Checked before End, so it is the window call itself that must put the position back.
        EXPECT_EQ((Vector2f{x, y}), m_Event.mousePosition) << "the caller's coordinates are back";
        End();
        // This is what the function stored the last time it ran, not the window call's own result.
        return seen.clicked;
    };
    EXPECT_FALSE(window(kGUIEventMouseDown, 130, 80));
    EXPECT_EQ((Vector2f{30, 30}), seen.mouse);
    EXPECT_TRUE(window(kGUIEventMouseUp, 130, 80)) << "a click in the window's button";

    // In the window this point is (30 - 100, 30 - 50) = (-70, -20), which misses the button. The
    // previous event left clicked true, so false also shows that the function ran again.
    EXPECT_FALSE(window(kGUIEventMouseDown, 30, 30)) << "the button's local place on the screen is outside it";
    EXPECT_EQ(0, GetGUIState().hotControl);
    GUIWindows::Clear();
}
TEST_F(GUIButtonTest, AClickedWindowComesToTheFrontAndHasTheFocus)
{
    Begin(m_Object, kGUIEventLayout);
    // The windows start at x 10, 20 and 30 and are 100 wide, so they cover 10 to 110, 20 to 120
    // and 30 to 130, all from y 10 to 110. Their overlap is what makes the order visible.
    for (int32_t id : {1, 2, 3})
        GUI::DoModalWindow(id, Rectf{10.0f * id, 10, 100, 100}, nullptr, nullptr, m_Content, m_Style);
    End();
    EXPECT_EQ(nullptr, GUIWindows::GetFocusedWindow());
    GUIWindows::SortWindows();
    // Gives the ID of the frontmost window at a point, or 0 where there is none, which is why no
    // window here uses 0 as its ID.
    const auto frontAt = [](float x, float y) {
        const GUIWindow* window = GUIWindows::FindWindowUnderMouse(Vector2f(x, y));
        return window != nullptr ? window->id : 0;
    };
    // x 35 lies in all three windows and the first declared wins; x 125 lies only in the third.
    EXPECT_EQ(1, frontAt(35, 50)) << "new windows keep their order among themselves";
    EXPECT_EQ(3, frontAt(125, 50));
    EXPECT_EQ(0, frontAt(130, 50)) << "a rectangle's end is outside it";
    EXPECT_EQ(0, frontAt(35, 9));

    GUIWindow* third = GUIWindows::FindWindowUnderMouse(Vector2f(125, 50));
    ASSERT_NE(nullptr, third);
    // The pointer found above is still used after this call, and the lookups below see the new
    // order without another sort.
    GUIWindows::FocusWindow(*third);
    EXPECT_EQ(third, GUIWindows::GetFocusedWindow());
    EXPECT_EQ(0, third->depth) << "at the front";
    EXPECT_EQ(3, frontAt(35, 50));
    // x 25 lies in windows 1 and 2 but left of the third, so it shows the order of those behind
    // the front one.
    EXPECT_EQ(1, frontAt(25, 50)) << "the others keep their order behind it";

    GUIWindows::Clear();
    EXPECT_EQ(nullptr, GUIWindows::GetFocusedWindow()) << "the focus went with the windows";
}
TEST_F(GUIButtonTest, AWindowTheLayoutCallsNoLongerDeclareIsDroppedWithItsFocus)
{
    // A whole layout round: the declarations made between the first and the last call count, and a
    // window that was not declared in between is dropped. Calling the two out of order would judge
    // windows by the wrong round.
    const auto layout = [&](const std::vector<int32_t>& ids) {
        GUIWindows::BeginLayoutDeclarations();
        Begin(m_Object, kGUIEventLayout);
        for (int32_t id : ids)
            GUI::DoModalWindow(id, Rectf{0, 0, 40, 40}, nullptr, nullptr, m_Content, m_Style);
        End();
        GUIWindows::DropUndeclaredWindows();
    };
    layout({1, 2});
    GUIWindows::SortWindows();
    // Both windows have the same rectangle, so (5, 5) is sure to hit one. The test does not assume
    // which one is in front; it reads the ID and works out the other.
    GUIWindows::FocusWindow(*GUIWindows::FindWindowUnderMouse(Vector2f(5, 5)));
    ASSERT_NE(nullptr, GUIWindows::GetFocusedWindow());
    // Kept as a number because the window it belongs to is dropped by the next round.
    const int32_t focused = GUIWindows::GetFocusedWindow()->id;
    const int32_t other = focused == 1 ? 2 : 1;

    layout({other});
    // An empty rectangle is the answer for an ID that has no window.
    EXPECT_EQ(Rectf{}, GUIWindows::GetWindowRect(focused));
    EXPECT_EQ(nullptr, GUIWindows::GetFocusedWindow());
    EXPECT_EQ((Rectf{0, 0, 40, 40}), GUIWindows::GetWindowRect(other)) << "a declared window stays";
    GUIWindows::Clear();
}
TEST_F(GUIButtonTest, AWindowDeclaredInsideAWindowFunctionIsRefused)
{
    struct Inner
    {
        const GUIContent& content;
        const ::GUIStyle& style;
        // Starts with values other than zero, so an empty rectangle afterwards proves that the
        // inner call ran and returned one.
        Rectf shown{1, 1, 1, 1};
    } inner{m_Content, m_Style};
    const auto declareInside = +[](GUIWindow&, void* data) {
        Inner& nested = *static_cast<Inner*>(data);
        nested.shown = GUI::DoModalWindow(5, Rectf{0, 0, 50, 50}, nullptr, nullptr, nested.content, nested.style);
    };
    // Has to exist before the call, so that the message is caught when it is logged.
    LogCapture log;
    Begin(m_Object, kGUIEventLayout);
    const Rectf outer = GUI::DoModalWindow(4, Rectf{10, 10, 100, 100}, declareInside, &inner, m_Content, m_Style);
    End();
    // The refusal concerns only the inner window; the outer one is declared as usual.
    EXPECT_EQ((Rectf{10, 10, 100, 100}), outer);
    EXPECT_EQ(Rectf{}, inner.shown);
    EXPECT_EQ(1u, log.Count("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it "
                            "in a OnGUI code path."));
    EXPECT_EQ(Rectf{}, GUIWindows::GetWindowRect(5)) << "no window was made";

    // The same ID and rectangle are accepted now, so it was the place of the call that was refused
    // and not its arguments.
    Begin(m_Object, kGUIEventLayout);
    EXPECT_EQ((Rectf{0, 0, 50, 50}), GUI::DoModalWindow(5, Rectf{0, 0, 50, 50}, nullptr, nullptr, m_Content, m_Style))
        << "outside a window function it is declared";
    End();
    GUIWindows::Clear();
}
}  // namespace
