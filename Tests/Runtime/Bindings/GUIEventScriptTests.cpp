// GUI events and the GUI pass as script code sees them: equality and
// hashing, the texts, control IDs across events, the pass's exception test,
// the OnGUI check, the event queue and the checks on addresses scripts pass.
#include <gtest/gtest.h>

#include "GUITestFixture.h"
#include "Managed/Engine/Event.h"
#include "Managed/Engine/ExitGUIException.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUIUtility.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/InternalCalls/EventCalls.h"

using MoxelEngine::Event;
using MoxelEngine::EventModifiers;
using MoxelEngine::FocusType;
using MoxelEngine::GUIUtility;
using ostrac::Ref;

namespace
{
// Event tests fill the native record behind a script Event directly and then ask the script side
// for equality, text or type. The other tests work on the state the whole GUI shares: the current
// event set by Send, the GUI depth, the enabled flag and the event queue. As that state carries
// over from step to step, the order of the steps matters, and a test first brings the part it
// relies on to a known value.
constexpr int32_t kCapsLock = 32;
constexpr int32_t kShift = 1;
constexpr uint16_t kKeyA = 97;

class GUIEventScripts : public GUIScriptTest
{
protected:
    // Writes through m_Ptr, the event's native record, so no script setter takes part in the
    // setup. The record belongs to the event and is reached only through it.
    static Ref<Event> KeyDown(int32_t modifiers, uint16_t keyCode, char16_t character = 0)
    {
        Ref<Event> event = Event::Create();
        auto* native = static_cast<GUIEventData*>(event->m_Ptr);
        native->type = kGUIEventKeyDown;
        native->modifiers = modifiers;
        native->keyCode = keyCode;
        native->character = character;
        return event;
    }

    static Ref<Event> MouseDown(float x, float y)
    {
        Ref<Event> event = Event::Create();
        auto* native = static_cast<GUIEventData*>(event->m_Ptr);
        native->type = kGUIEventMouseDown;
        native->mousePosition = Vector2f(x, y);
        return event;
    }

    // The converted text is a temporary, so it is copied into a std::string before the expression
    // ends.
    static std::string Text(const Ref<Event>& event) { return event->ToString()->ToUtf8().c_str(); }
};

TEST_F(GUIEventScripts, EventsDifferingOnlyInCapsLockAreEqualAndHashEqual)
{
    const Ref<Event> plain = KeyDown(kShift, kKeyA);
    // The modifiers are bit flags: 1 | 32 gives 33 here against 1 in the plain event, and the
    // comparison has to ignore the 32. The hash must ignore it too, or equal events would land in
    // different buckets of a hash table.
    const Ref<Event> caps = KeyDown(kShift | kCapsLock, kKeyA);
    EXPECT_TRUE(plain->Equals(caps.Get()));
    EXPECT_EQ(plain->GetHashCode(), caps->GetHashCode()) << "equal events must hash equal";

    // Despite the name this is the event without shift: modifiers 0 against the 1 of the plain
    // event.
    const Ref<Event> shifted = KeyDown(0, kKeyA);
    EXPECT_FALSE(plain->Equals(shifted.Get())) << "other modifiers still count";
}

TEST_F(GUIEventScripts, MousePositionsAreEqualCloserThanTheBound)
{
    struct Case
    {
        float dx;
        bool equal;
    };
    // The bound lies above 1e-6 and no higher than 1e-5. The offset is applied at x 0, where a
    // float holds such small steps; near 20 neighbouring floats are about 2e-6 apart and the
    // offset would be rounded.
    for (const Case& c : {Case{0.0f, true}, Case{1e-6f, true}, Case{1e-5f, false}})
    {
        const Ref<Event> here = MouseDown(0.0f, 20.0f);
        const Ref<Event> there = MouseDown(c.dx, 20.0f);
        EXPECT_EQ(c.equal, here->Equals(there.Get())) << c.dx;
    }
    // Comparing with null answers false and does not raise.
    EXPECT_FALSE(MouseDown(1.0f, 1.0f)->Equals(nullptr));
}

TEST_F(GUIEventScripts, EventTextsFollowTheirType)
{
    // The character is written as its number, 97 for 'a', and the key by its name. A character of
    // 0 is written as a backslash and 0, and several modifiers are joined by commas.
    EXPECT_EQ("Event:KeyDown   Character:97   Modifiers:None   KeyCode:A", Text(KeyDown(0, kKeyA, u'a')));
    EXPECT_EQ("Event:KeyDown   Character:\\0   Modifiers:Shift, CapsLock   KeyCode:A",
              Text(KeyDown(kShift | kCapsLock, kKeyA)));
    // Braces in the character text are not read as a format.
    EXPECT_EQ("Event:KeyDown   Character:123   Modifiers:None   KeyCode:A", Text(KeyDown(0, kKeyA, u'{')));

    // An event that is neither a key nor a command shows just its type.
    Ref<Event> repaint = Event::Create();
    static_cast<GUIEventData*>(repaint->m_Ptr)->type = kGUIEventRepaint;
    EXPECT_EQ("Repaint", Text(repaint));

    Ref<Event> command = Event::Create();
    static_cast<GUIEventData*>(command->m_Ptr)->type = kGUIEventExecuteCommand;
    static_cast<GUIEventData*>(command->m_Ptr)->SetCommandName("Copy");
    EXPECT_EQ("Event: ExecuteCommand  \"Copy\"", Text(command));
}

TEST_F(GUIEventScripts, ControlIDsRepeatAcrossTheEventsOfAFrameAndAreMinusOneWhenUsed)
{
    // The hint 11 appears twice on purpose: the IDs must repeat from one event to the next when
    // the calls come in the same order, yet two controls sharing a hint within one event must not
    // share an ID.
    const int32_t hints[] = {11, 22, 11};
    std::vector<int32_t> layoutIDs;
    for (int32_t hint : hints)
        layoutIDs.push_back(GUIUtility::GetControlID(hint, FocusType::Passive));
    // Sending the next event starts the numbering over, so the same three calls can get the same
    // three IDs.
    Send(kGUIEventRepaint);
    std::vector<int32_t> repaintIDs;
    for (int32_t hint : hints)
        repaintIDs.push_back(GUIUtility::GetControlID(hint, FocusType::Passive));
    EXPECT_EQ(layoutIDs, repaintIDs);
    EXPECT_NE(layoutIDs[0], layoutIDs[2]) << "a second control of the same kind gets its own ID";

    Send(kGUIEventUsed);
    EXPECT_EQ(-1, GUIUtility::GetControlID(11, FocusType::Passive));
}

TEST_F(GUIEventScripts, OnlyAnExitGUIExceptionEndsThePassQuietly)
{
    const Ref<ostrac::Exception> exit = ostrac::Exception::Create(ostrac::ClassOf<MoxelEngine::ExitGUIException>(), "");
    // The exit exception is now the inner one of another exception, so the outer type alone does
    // not decide; the inner exception has to be looked at as well.
    const Ref<ostrac::Exception> wrapped =
        ostrac::Exception::Create(ostrac::ClassOf<ostrac::InvalidOperationException>(), "invoked", exit.Get());
    const Ref<ostrac::Exception> other = ostrac::Exception::Create(ostrac::ClassOf<ostrac::ArgumentException>(), "");
    EXPECT_TRUE(GUIUtility::EndGUIFromException(exit.Get()));
    EXPECT_TRUE(GUIUtility::EndGUIFromException(wrapped.Get()));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(other.Get()));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(nullptr));
}

TEST_F(GUIEventScripts, GUICallsOutsideOnGUIRaise)
{
    const RaisedException outside{"System.ArgumentException", "You can only call GUI functions from inside OnGUI."};
    // The test begins inside a GUI pass. It has to leave the pass and bring the depth to 0, or the
    // calls below would be accepted.
    EndOnGUI();
    GetGUIState().guiDepth = 0;
    EXPECT_EQ(outside, RaisedBy([] { GUIUtility::CheckOnGUI(); }));
    EXPECT_EQ(outside, RaisedBy([] { MoxelEngine::GUI::skin(); }));
    EXPECT_EQ(outside, RaisedBy([] {
                  MoxelEngine::GUI::Box(MoxelEngine::Rect(0, 0, 10, 10), MoxelEngine::GUIContent::Create().Get(),
                                        MoxelEngine::GUIStyle::none().Get());
              }));
}

TEST_F(GUIEventScripts, UseMarksTheEventUsedAndCommandNamesAreNeverNull)
{
    const Ref<Event> event = KeyDown(0, kKeyA);
    // No command name was set on this event. The call still returns an empty string object, so
    // scripts can use it without testing for null.
    EXPECT_EQ("", std::string(event->commandName()->ToUtf8().c_str()));
    event->Use();
    // Use changes the type of the event itself, and 12 is the number of the used type.
    EXPECT_EQ(12, static_cast<int32_t>(event->rawType()));
}

TEST_F(GUIEventScripts, PopEventTakesQueuedEventsOldestFirstAndLeavesTheEventAloneWhenEmpty)
{
    // The queue is shared by the whole process, so it is emptied for the first pop to find
    // nothing.
    GetGUIEventManager().Clear();
    const Ref<Event> event = KeyDown(kShift, kKeyA);
    EXPECT_FALSE(Event::PopEvent(event.Get()));
    // A failed pop must not touch the event passed in: type and key are still those set above.
    EXPECT_EQ(MoxelEngine::EventType::KeyDown, event->rawType());
    EXPECT_EQ(kKeyA, static_cast<uint16_t>(event->keyCode()));

    GUIEventData queued;
    queued.type = kGUIEventMouseUp;
    queued.mousePosition = Vector2f(3.0f, 4.0f);
    GetGUIEventManager().QueueEvent(queued);
    // The pop writes the queued record over the caller's event, turning the KeyDown into a MouseUp
    // at (3, 4).
    EXPECT_TRUE(Event::PopEvent(event.Get()));
    EXPECT_EQ(MoxelEngine::EventType::MouseUp, event->rawType());
    EXPECT_EQ(3.0f, event->mousePosition().x);
}

TEST_F(GUIEventScripts, ADisabledGUISeesOnlyRepaintLayoutAndUsed)
{
    const Ref<Event> event = MouseDown(1.0f, 1.0f);
    MoxelEngine::GUI::set_enabled(false);
    // type() depends on the enabled flag at the moment of the call, while rawType() gives the
    // stored type. The record is not changed, so enabling the GUI again brings MouseDown back.
    EXPECT_EQ(MoxelEngine::EventType::Ignore, event->type());
    EXPECT_EQ(MoxelEngine::EventType::MouseDown, event->rawType());
    MoxelEngine::GUI::set_enabled(true);
    EXPECT_EQ(MoxelEngine::EventType::MouseDown, event->type());
}

TEST_F(GUIEventScripts, OnlyALiveEventRecordCanBecomeTheCurrentEvent)
{
    const auto& setNativeEvent = MoxelEngine::Calls::Event::Internal_SetNativeEvent;
    // A record on the stack that no script Event owns. Its address is not null, yet it is refused
    // with the same exception as null.
    GUIEventData stray;
    const RaisedException released{"System.NullReferenceException", "GetRef"};
    EXPECT_EQ(released, RaisedBy([&] { setNativeEvent(&stray); }));
    EXPECT_EQ(released, RaisedBy([&] { setNativeEvent(nullptr); }));
    // The refused address must not have been stored either, since it would dangle once this test
    // returns.
    EXPECT_NE(&stray, GetGUIState().currentEvent);
}

TEST_F(GUIEventScripts, TheCopyBufferKeepsTheTextWithinTheProcess)
{
    // The literal is split after the two bytes of the u-umlaut because a hex escape takes every
    // hex digit that follows, and the c of "cher" is one.
    GUIUtility::set_systemCopyBuffer(ostrac::String::Create("Shelf 3, b\xC3\xBC" "cher").Get());
    EXPECT_EQ("Shelf 3, b\xC3\xBC" "cher", std::string(GUIUtility::systemCopyBuffer()->ToUtf8().c_str()));
}
}  // namespace
