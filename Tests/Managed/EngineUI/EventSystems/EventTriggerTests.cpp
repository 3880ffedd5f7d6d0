// The event trigger on real game objects: a new entry's kind, entries of
// one kind in order, a trigger stopping pointer-down from bubbling, a
// disabled trigger, and the entry list made once.
#include <gtest/gtest.h>

#include "EventSystemFixture.h"
#include "Managed/EngineUI/EventSystems/EventTrigger.h"

using MoxelEngine::GameObject;
using ostrac::Ref;

namespace eventsystemtest
{
namespace
{
using TriggerAction = MoxelEngine::Events::MoxelAction<BaseEventData*>;

// A callback target that writes its label.
class LabelWriter : public ostrac::Object
{
public:
    // Ignores the record; the label alone tells which entry ran.
    void Write(BaseEventData*) { EventLog::s_Log.push_back(label); }
    std::string label;
};

class EventTriggers : public EventSystemTest
{
protected:
    // An entry of the kind whose callback writes the label.
    static Ref<EventTrigger::Entry> AddEntry(EventTrigger* trigger, EventTriggerType kind, const char* label)
    {
        // A new entry comes with its callback already made, so a listener can be added at once.
        Ref<EventTrigger::Entry> entry = ostrac::New<EventTrigger::Entry>();
        entry->eventID = kind;
        Ref<LabelWriter> writer = ostrac::New<LabelWriter>();
        writer->label = label;
        // The local Ref to the writer ends with this method. From then on the listener in the
        // callback is what refers to the writer, so it has to keep its target alive.
        entry->callback->AddListener(TriggerAction::Create(writer.Get(), &LabelWriter::Write));
        // The list need not exist yet: triggers() makes it on first use.
        trigger->triggers()->Add(entry);
        return entry;
    }

    Ref<PointerEventData> Record() { return ostrac::New<PointerEventData>(m_System.Get()); }
};

TEST_F(EventTriggers, ANewEntryReactsToAClick)
{
    EXPECT_EQ(EventTriggerType::PointerClick, ostrac::New<EventTrigger::Entry>()->eventID);
    Ref<EventTrigger> trigger = Create("Till")->AddComponent<EventTrigger>();
    AddEntry(trigger.Get(), EventTriggerType::PointerClick, "clicked");
    Ref<PointerEventData> data = Record();
    // The trigger hears pointer-down as well, but its one entry is for clicks. The press comes
    // first to show that the kind is compared and not just any event passed on.
    ExecuteEvents::Execute<IPointerDownHandler>(trigger->gameObject().Get(), data.Get(),
                                                ExecuteEvents::pointerDownHandler());
    EXPECT_TRUE(Heard().empty());
    ExecuteEvents::Execute<IPointerClickHandler>(trigger->gameObject().Get(), data.Get(),
                                                 ExecuteEvents::pointerClickHandler());
    EXPECT_EQ((std::vector<std::string>{"clicked"}), Heard());
}

TEST_F(EventTriggers, EntriesOfOneKindAllRunInListOrder)
{
    Ref<EventTrigger> trigger = Create("Till")->AddComponent<EventTrigger>();
    AddEntry(trigger.Get(), EventTriggerType::PointerDown, "first");
    // An entry of another kind between the two matching ones: it must be skipped without ending
    // the search, or "second" would be missing.
    AddEntry(trigger.Get(), EventTriggerType::PointerUp, "up");
    AddEntry(trigger.Get(), EventTriggerType::PointerDown, "second");
    Ref<PointerEventData> data = Record();
    ExecuteEvents::Execute<IPointerDownHandler>(trigger->gameObject().Get(), data.Get(),
                                                ExecuteEvents::pointerDownHandler());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), Heard());
}

TEST_F(EventTriggers, AChildTriggerOfClicksOnlyStillStopsPointerDownFromBubbling)
{
    Ref<GameObject> counter = Logged("Counter");
    Ref<GameObject> till = Child("Till", counter.Get());
    // The trigger is a pointer-down handler whatever its entries are, so the walk ends at Till
    // although no entry reacts.
    AddEntry(till->AddComponent<EventTrigger>().Get(), EventTriggerType::PointerClick, "clicked");
    Ref<PointerEventData> data = Record();
    Ref<GameObject> pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(till.Get(), data.Get(),
                                                                                   ExecuteEvents::pointerDownHandler());
    EXPECT_EQ(till.Get(), pressed.Get());
    // Neither "clicked" nor "Counter.OnPointerDown" may appear: the event was taken by Till and
    // did nothing there.
    EXPECT_TRUE(Heard().empty());
}

TEST_F(EventTriggers, ADisabledTriggerReceivesNothing)
{
    Ref<EventTrigger> trigger = Create("Till")->AddComponent<EventTrigger>();
    AddEntry(trigger.Get(), EventTriggerType::PointerClick, "clicked");
    trigger->set_enabled(false);
    Ref<PointerEventData> data = Record();
    // The entry matches the event, so the disabled component is the one reason for the false
    // result.
    EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(trigger->gameObject().Get(), data.Get(),
                                                              ExecuteEvents::pointerClickHandler()));
    EXPECT_TRUE(Heard().empty());
}

TEST_F(EventTriggers, TheEntryListIsMadeEmptyOnceAndKept)
{
    Ref<EventTrigger> trigger = Create("Till")->AddComponent<EventTrigger>();
    // A plain pointer is enough here, since the trigger keeps the list and outlives the checks.
    EventTrigger::EntryList* first = trigger->triggers();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, first->Count());
    // Compares addresses and not contents: a new empty list on each call would lose the entries
    // added through an earlier one.
    EXPECT_EQ(first, trigger->triggers());
}
}  // namespace
}  // namespace eventsystemtest

// Lists the method that AddEntry binds as a listener by its member pointer.
OSTRAC_GAME_CLASS(eventsystemtest::LabelWriter, ostrac::Object) { OSTRAC_METHOD(Write); }
