// Button: the push button. A left click or a submit invokes its click
// listeners; a submit, which has no pointer, shows the pressed look itself
// for one fade duration of unscaled time and then the stored state again.
#pragma once

#include "Managed/Engine/Events/MoxelEvent.h"
#include "Managed/EngineUI/Selectable.h"
#include "Platform/ScriptRuntime/Enumerator.h"

namespace MoxelEngine::UI
{
class Button : public Selectable, public EventSystems::IPointerClickHandler, public EventSystems::ISubmitHandler
{
public:
    class ButtonClickedEvent : public Events::MoxelEvent<>
    {
    public:
        // A class of its own, registered as such, not its base's generic instance.
        static ostrac::Class* BuildGenericClass() = delete;
    };

    const ostrac::Ref<ButtonClickedEvent>& onClick() const { return m_OnClick; }
    void set_onClick(const ostrac::Ref<ButtonClickedEvent>& value) { m_OnClick = value; }

    // Only the left button clicks.
    void OnPointerClick(EventSystems::PointerEventData* eventData) override;
    // A listener that throws ends the submit there: no pressed look is shown.
    void OnSubmit(EventSystems::BaseEventData* eventData) override;

private:
    OSTRAC_REGISTRATION_ACCESS;
    // Invokes the listeners of an active, interactable button.
    void Press();
    // Waits one fade duration of unscaled time, then shows the stored state.
    ostrac::Enumerator OnFinishSubmit();

    ostrac::Ref<ButtonClickedEvent> m_OnClick = ostrac::New<ButtonClickedEvent>();
};
}  // namespace MoxelEngine::UI
