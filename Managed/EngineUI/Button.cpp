// The button's click, submit and registration.
#include "Managed/EngineUI/Button.h"

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Engine/Time.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Turns left clicks and submits into one call of the click listeners, both by way of this check
// for an active, interactable button. A submit then shows the pressed look and leaves a coroutine
// to take it back.
void Button::Press()
{
    if (!IsActive() || !IsInteractable())
        return;
    m_OnClick->Invoke();
}

void Button::OnPointerClick(EventSystems::PointerEventData* eventData)
{
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    Press();
}

void Button::OnSubmit(EventSystems::BaseEventData*)
{
    Press();
    // A listener may have disabled the button.
    if (!IsActive() || !IsInteractable())
        return;
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit());
}

ostrac::Enumerator Button::OnFinishSubmit()
{
    // Read once: a fade duration changed during the wait does not alter it.
    const float fadeTime = colors().fadeDuration();
    float elapsedTime = 0.0f;
    // With a fade of 0.1 s and frames of 0.04 s the sum goes 0.04, 0.08, 0.12, so it yields three
    // times; a fade of 0 does not yield.
    while (elapsedTime < fadeTime)
    {
        elapsedTime += Time::unscaledDeltaTime();
        co_yield nullptr;
    }
    // Reads the state now, so one changed during the wait is the one shown.
    DoStateTransition(currentSelectionState(), false);
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::Button::ButtonClickedEvent, MoxelEngine::Events::MoxelEvent<>,
               "Button/ButtonClickedEvent")
{
    klass.Serializable();
}
MOXEL_UI_CLASS(MoxelEngine::UI::Button, MoxelEngine::UI::Selectable)
{
    klass.Implements<MoxelEngine::EventSystems::IPointerClickHandler>();
    klass.Implements<MoxelEngine::EventSystems::ISubmitHandler>();
    OSTRAC_FIELDS(m_OnClick)
        .Private()
        .Attribute<MoxelEngine::SerializeField>()
        .Attribute<MoxelEngine::Serialization::FormerlySerializedAsAttribute>("onClick");
}
