// The event trigger's forwarding to its entries, and its registration.
#include "Managed/EngineUI/EventSystems/EventTrigger.h"

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace MoxelEngine::EventSystems
{
// Fans each event the trigger receives out to the callbacks stored for its kind. The handler
// methods differ only in the EventTriggerType they pass to Execute, which filters m_Delegates by
// it. That list is made lazily by triggers(), so Execute also has to work without one. The
// registrations at the end declare the handler interfaces, which the dispatch checks before it
// calls a component, and the serialized fields.
EventTrigger::EntryList* EventTrigger::triggers()
{
    if (!m_Delegates)
        m_Delegates = EntryList::Create();
    return m_Delegates.Get();
}

void EventTrigger::Execute(EventTriggerType id, BaseEventData* eventData)
{
    // Reads the field instead of calling triggers(), so an event on a trigger without entries
    // allocates no list.
    if (!m_Delegates)
        return;
    // The entries present now: a callback that adds or removes entries
    // changes the next event, not this one.
    ostrac::ScriptVector<ostrac::Ref<Entry>> entries;
    // Only the references are copied, which keeps a removed entry alive until the loop ends. The
    // entries themselves are shared: a callback that changes a later entry's eventID or callback
    // still affects this event.
    for (int32_t i = 0; i < m_Delegates->Count(); ++i)
        entries.push_back((*m_Delegates)[i]);
    for (const ostrac::Ref<Entry>& entry : entries)
    {
        // Null entries and entries without a callback are skipped. With entries Click, Drag, null,
        // Click and id PointerClick, the first and the fourth are invoked. Nothing is caught here,
        // so an exception that leaves Invoke ends the loop.
        if (entry && entry->eventID == id && entry->callback)
            entry->callback->Invoke(eventData);
    }
}

void EventTrigger::OnPointerEnter(PointerEventData* eventData) { Execute(EventTriggerType::PointerEnter, eventData); }
void EventTrigger::OnPointerExit(PointerEventData* eventData) { Execute(EventTriggerType::PointerExit, eventData); }
void EventTrigger::OnDrag(PointerEventData* eventData) { Execute(EventTriggerType::Drag, eventData); }
void EventTrigger::OnDrop(PointerEventData* eventData) { Execute(EventTriggerType::Drop, eventData); }
void EventTrigger::OnPointerDown(PointerEventData* eventData) { Execute(EventTriggerType::PointerDown, eventData); }
void EventTrigger::OnPointerUp(PointerEventData* eventData) { Execute(EventTriggerType::PointerUp, eventData); }
void EventTrigger::OnPointerClick(PointerEventData* eventData) { Execute(EventTriggerType::PointerClick, eventData); }
void EventTrigger::OnSelect(BaseEventData* eventData) { Execute(EventTriggerType::Select, eventData); }
void EventTrigger::OnDeselect(BaseEventData* eventData) { Execute(EventTriggerType::Deselect, eventData); }
void EventTrigger::OnScroll(PointerEventData* eventData) { Execute(EventTriggerType::Scroll, eventData); }
// The axis record is passed on as its base, so a callback that needs the axis data has to convert
// it back.
void EventTrigger::OnMove(AxisEventData* eventData) { Execute(EventTriggerType::Move, eventData); }
void EventTrigger::OnUpdateSelected(BaseEventData* eventData) { Execute(EventTriggerType::UpdateSelected, eventData); }
void EventTrigger::OnInitializePotentialDrag(PointerEventData* eventData)
{
    Execute(EventTriggerType::InitializePotentialDrag, eventData);
}
void EventTrigger::OnBeginDrag(PointerEventData* eventData) { Execute(EventTriggerType::BeginDrag, eventData); }
void EventTrigger::OnEndDrag(PointerEventData* eventData) { Execute(EventTriggerType::EndDrag, eventData); }
void EventTrigger::OnSubmit(BaseEventData* eventData) { Execute(EventTriggerType::Submit, eventData); }
void EventTrigger::OnCancel(BaseEventData* eventData) { Execute(EventTriggerType::Cancel, eventData); }
}  // namespace MoxelEngine::EventSystems

OSTRAC_ENUM_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::EventTriggerType);
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::EventTrigger::TriggerEvent,
                MoxelEngine::Events::MoxelEvent<MoxelEngine::EventSystems::BaseEventData*>, "EventTrigger/TriggerEvent")
{
    klass.Serializable();
}
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::EventTrigger::Entry, ostrac::Object,
                "EventTrigger/Entry")
{
    klass.Serializable();
    OSTRAC_FIELDS(eventID, callback);
}
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::EventTrigger,
                MoxelEngine::MonoBehaviour)
{
// Expands to one Implements call per event kind. Deriving from the interface in C++ is not enough:
// ExecuteEvents tests the script class, and a kind left out here would never reach the trigger.
#define MOXEL_EVENT_KIND(Interface, Method, Record, Property, Field)                                                   \
    klass.Implements<MoxelEngine::EventSystems::Interface>();
#include "Managed/EngineUI/EventSystems/EventKinds.h"
#undef MOXEL_EVENT_KIND
    // Private, yet saved with the object. The former name lets data stored under "delegates" still
    // load, so a further rename of the field needs its current name added in the same way.
    OSTRAC_FIELDS(m_Delegates)
        .Private()
        .Attribute<MoxelEngine::SerializeField>()
        .Attribute<MoxelEngine::Serialization::FormerlySerializedAsAttribute>("delegates");
}
