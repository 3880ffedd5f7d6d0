// EventTrigger: wires any event kind of its game object to stored callbacks.
// It implements every handler interface, so an object with an enabled
// trigger counts as a handler of every kind, and forwards each event to the
// entries registered for its kind.
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/MoxelEvent.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/EventSystems/IEventSystemHandler.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine::EventSystems
{
// One value per event kind, in the order of the handler interfaces' table.
enum class EventTriggerType : int32_t
{
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

class EventTrigger : public MonoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler
{
public:
    class TriggerEvent : public Events::MoxelEvent<BaseEventData*>
    {
    public:
        // A class of its own, registered as such, not its base's generic instance.
        static ostrac::Class* BuildGenericClass() = delete;
    };

    class Entry : public ostrac::Object
    {
    public:
        EventTriggerType eventID = EventTriggerType::PointerClick;
        ostrac::Ref<TriggerEvent> callback = ostrac::New<TriggerEvent>();
    };
    using EntryList = ostrac::List<ostrac::Ref<Entry>>;

    // Made empty and kept on the first read.
    EntryList* triggers();
    void set_triggers(EntryList* value) { m_Delegates = ostrac::Ref<EntryList>(value); }

    void OnPointerEnter(PointerEventData* eventData) override;
    void OnPointerExit(PointerEventData* eventData) override;
    void OnDrag(PointerEventData* eventData) override;
    void OnDrop(PointerEventData* eventData) override;
    void OnPointerDown(PointerEventData* eventData) override;
    void OnPointerUp(PointerEventData* eventData) override;
    void OnPointerClick(PointerEventData* eventData) override;
    void OnSelect(BaseEventData* eventData) override;
    void OnDeselect(BaseEventData* eventData) override;
    void OnScroll(PointerEventData* eventData) override;
    void OnMove(AxisEventData* eventData) override;
    void OnUpdateSelected(BaseEventData* eventData) override;
    void OnInitializePotentialDrag(PointerEventData* eventData) override;
    void OnBeginDrag(PointerEventData* eventData) override;
    void OnEndDrag(PointerEventData* eventData) override;
    void OnSubmit(BaseEventData* eventData) override;
    void OnCancel(BaseEventData* eventData) override;

private:
    OSTRAC_REGISTRATION_ACCESS;
    // Every entry of the kind present when the call starts, in list order.
    void Execute(EventTriggerType id, BaseEventData* eventData);

    ostrac::Ref<EntryList> m_Delegates;
};
}  // namespace MoxelEngine::EventSystems
