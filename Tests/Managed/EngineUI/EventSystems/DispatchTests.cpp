// The event records and the dispatch on real game objects: the press
// setter's last press, the event cameras of a record without hits, a new
// pointer record, handlers in component order, disabled behaviours, a
// throwing handler, a record of the wrong kind and a nested hierarchy walk.
#include <gtest/gtest.h>

#include "EventSystemFixture.h"

using MoxelEngine::GameObject;
using ostrac::Ref;

namespace eventsystemtest
{
namespace
{
// Throws on pointer-down, after writing that it was called.
class ThrowingHandler : public MoxelEngine::MonoBehaviour, public IPointerDownHandler
{
public:
    // Never returns normally, so a call that reaches it ends in the exception below.
    void OnPointerDown(PointerEventData*) override
    {
        // The line is written before the exception is raised, so the log proves that the handler
        // ran although it did not finish.
        EventLog::s_Log.push_back("ThrowingHandler.OnPointerDown");
        ostrac::Raise<ostrac::InvalidOperationException>("handler failed");
    }
};

// Runs pointer-down up the hierarchy from another object inside its own
// pointer-down handler.
class NestingHandler : public MoxelEngine::MonoBehaviour, public IPointerDownHandler
{
public:
    void OnPointerDown(PointerEventData* data) override
    {
        EventLog::s_Log.push_back("NestingHandler.OnPointerDown");
        // std::exchange clears nestedFrom before the inner walk begins, so a second call of this
        // handler starts no further walk. The returned Ref is a temporary that lives until the end
        // of the whole expression and so holds the object during the walk.
        if (nestedFrom)
            ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(std::exchange(nestedFrom, nullptr).Get(), data,
                                                                 ExecuteEvents::pointerDownHandler());
    }
    // The object the inner walk starts from. Null means that the handler writes its line and does
    // nothing more.
    Ref<GameObject> nestedFrom;
};

class Dispatch : public EventSystemTest
{
protected:
    // The base constructor has run by now and has covered the classes that all event tests share.
    // The handlers declared in this file are added here, before a test body attaches them with
    // AddComponent.
    Dispatch()
    {
        ScriptFor(ostrac::ClassOf<ThrowingHandler>());
        ScriptFor(ostrac::ClassOf<NestingHandler>());
    }
    // Each call makes a fresh record bound to the fixture's event system, so no press or hover
    // state passes from one record to another.
    Ref<PointerEventData> Record() { return ostrac::New<PointerEventData>(m_System.Get()); }
};

TEST_F(Dispatch, LastPressMovesOnlyWhenThePressedObjectChanges)
{
    Ref<GameObject> a = Create("A");
    Ref<GameObject> b = Create("B");
    Ref<PointerEventData> data = Record();
    data->set_pointerPress(a.Get());
    // Setting the same object again must not count as a change. A setter that copied the old press
    // on every call would leave A in lastPress here, where null is expected.
    data->set_pointerPress(a.Get());
    EXPECT_EQ(nullptr, data->lastPress.Get());
    data->set_pointerPress(b.Get());
    EXPECT_EQ(a.Get(), data->lastPress.Get());
    // Null is a change like any other: B moves to lastPress and the current press becomes null.
    data->set_pointerPress(nullptr);
    EXPECT_EQ(b.Get(), data->lastPress.Get());
    EXPECT_EQ(nullptr, data->pointerPress());
}

TEST_F(Dispatch, ANewPointerRecordHasNoCamerasTheMouseIdAndAnEmptyHoverList)
{
    Ref<PointerEventData> data = Record();
    EXPECT_EQ(nullptr, data->enterEventCamera().Get());
    EXPECT_EQ(nullptr, data->pressEventCamera().Get());
    EXPECT_EQ(-1, data->pointerId);
    EXPECT_TRUE(data->useDragThreshold);
    // Asserted rather than expected, because the next line reads the list through this pointer.
    ASSERT_TRUE(data->hovered);
    EXPECT_EQ(0, data->hovered->Count());
    EXPECT_FALSE(data->IsPointerMoving());
    // The squared length of this delta is about 1e-12, small but above zero in a float. A
    // comparison with a coarser tolerance would report a resting pointer.
    data->delta = MoxelEngine::Vector2(0.0f, 1e-6f);
    EXPECT_TRUE(data->IsPointerMoving());
    EXPECT_EQ("", ostrac::Utf8(data->pointerCurrentRaycast.ToString()));
}

TEST_F(Dispatch, TwoHandlersOnOneObjectAreCalledInComponentOrder)
{
    Ref<GameObject> button = Logged("Button");
    // Logged has already added one EventLog, so the object now has two. Both write the object's
    // name, and two equal lines show that each was called.
    button->AddComponent<EventLog>();
    Ref<PointerEventData> data = Record();
    EXPECT_TRUE(
        ExecuteEvents::Execute<IPointerClickHandler>(button.Get(), data.Get(), ExecuteEvents::pointerClickHandler()));
    EXPECT_EQ((std::vector<std::string>{"Button.OnPointerClick", "Button.OnPointerClick"}), Heard());
}

TEST_F(Dispatch, ADisabledHandlerIsSkippedAndBubblingPassesOnToItsParent)
{
    Ref<GameObject> parent = Logged("Parent");
    Ref<GameObject> child = Logged("Child", parent.Get());
    // Disables the component and not its object: the child stays active and is still the first
    // stop of the walk below.
    child->GetComponent<EventLog>()->set_enabled(false);
    Ref<PointerEventData> data = Record();
    // Without an enabled handler Execute returns false and writes nothing, so the log checked at
    // the end holds lines of the walk alone.
    EXPECT_FALSE(
        ExecuteEvents::Execute<IPointerDownHandler>(child.Get(), data.Get(), ExecuteEvents::pointerDownHandler()));
    // The walk tries Child, finds no enabled handler there and goes on to Parent. It returns the
    // object that handled the event, not the one it started from.
    Ref<GameObject> handledBy = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        child.Get(), data.Get(), ExecuteEvents::pointerDownHandler());
    EXPECT_EQ(parent.Get(), handledBy.Get());
    EXPECT_EQ((std::vector<std::string>{"Parent.OnPointerDown"}), Heard());
}

TEST_F(Dispatch, AThrowingHandlerIsLoggedAndTheNextHandlerStillRuns)
{
    Ref<GameObject> button = Create("Button");
    // The throwing handler must be added first. Were the EventLog in front of it, its line would
    // appear even if the exception had ended the loop.
    button->AddComponent<ThrowingHandler>();
    button->AddComponent<EventLog>();
    Ref<PointerEventData> data = Record();
    ExecuteEvents::Execute<IPointerDownHandler>(button.Get(), data.Get(), ExecuteEvents::pointerDownHandler());
    EXPECT_EQ((std::vector<std::string>{"ThrowingHandler.OnPointerDown", "Button.OnPointerDown"}), Heard());
    // m_Log holds the messages that were logged, while Heard reads the list of handler calls. The
    // exception has to show up in the first exactly once and must not leave Execute.
    EXPECT_EQ(1u, m_Log.Count("InvalidOperationException: handler failed"));
}

TEST_F(Dispatch, ARecordOfTheWrongKindIsRefusedWithItsKindAndTheExpectedOne)
{
    Ref<GameObject> button = Logged("Button");
    // Execute takes this record at compile time although it is no pointer record, so the mismatch
    // with the pointer-down function can be found only at run time.
    Ref<AxisEventData> axis = ostrac::New<AxisEventData>(m_System.Get());
    ExecuteEvents::Execute<IPointerDownHandler>(button.Get(), axis.Get(), ExecuteEvents::pointerDownHandler());
    // The handler must not be entered at all: with an axis record it would receive a pointer to an
    // object of another class.
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(1u, m_Log.Count("Invalid type: MoxelEngine.EventSystems.AxisEventData passed to event expecting "
                              "MoxelEngine.EventSystems.PointerEventData"))
        << m_Log.Text();
}

TEST_F(Dispatch, AWalkNestedInAHandlerLeavesTheOuterWalkStoppingAtItsOwnHandler)
{
    // Outer: Child (no handler) -> Middle (nesting handler) -> Top (logs).
    // Inner, from Deep: Deep -> Low -> Base (logs). The outer walk must stop
    // at Middle and never reach Top, nor the inner chain's objects.
    Ref<GameObject> top = Logged("Top");
    Ref<GameObject> middle = Child("Middle", top.Get());
    Ref<GameObject> child = Child("Child", middle.Get());
    Ref<GameObject> base = Logged("Base");
    Ref<GameObject> low = Child("Low", base.Get());
    Ref<GameObject> deep = Child("Deep", low.Get());
    // Middle alone gets a nesting handler. Child, Low and Deep have no handler, so both walks have
    // to climb before they find one.
    middle->AddComponent<NestingHandler>()->nestedFrom = deep;
    Ref<PointerEventData> data = Record();
    Ref<GameObject> handledBy = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        child.Get(), data.Get(), ExecuteEvents::pointerDownHandler());
    EXPECT_EQ(middle.Get(), handledBy.Get());
    // The inner walk runs to its end inside Middle's handler, hence Base's line follows directly.
    // If both walks kept their chain in one shared list and the inner one overwrote it, the outer
    // walk could go on with the wrong objects; a visit to Top would add a third line.
    EXPECT_EQ((std::vector<std::string>{"NestingHandler.OnPointerDown", "Base.OnPointerDown"}), Heard());
}
}  // namespace
}  // namespace eventsystemtest

OSTRAC_GAME_CLASS(eventsystemtest::ThrowingHandler, MoxelEngine::MonoBehaviour)
{
    // The runtime class gets its interfaces from this list, apart from the C++ bases of the
    // handler. The two have to name the same interfaces.
    klass.Implements<MoxelEngine::EventSystems::IPointerDownHandler>();
}
OSTRAC_GAME_CLASS(eventsystemtest::NestingHandler, MoxelEngine::MonoBehaviour)
{
    klass.Implements<MoxelEngine::EventSystems::IPointerDownHandler>();
    // Lists the object reference as a field of the runtime class. ThrowingHandler has no fields
    // and so needs no such line.
    OSTRAC_FIELDS(nestedFrom);
}
