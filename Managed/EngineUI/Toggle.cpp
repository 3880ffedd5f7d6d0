// The toggle's value, group membership, checkmark and registration.
#include "Managed/EngineUI/Toggle.h"

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// The fade is instant here, since a change of group is not a change of value the user should see
// animated; the event is not raised either.
void Toggle::set_group(ToggleGroup* value)
{
    SetToggleGroup(value, true);
    PlayEffect(true);
}

// With setMemberValue false only the membership changes and m_Group is kept.
void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue)
{
    // Held because m_Group may be overwritten below, while the last test still compares with the
    // group that was left.
    ostrac::Ref<ToggleGroup> oldGroup = m_Group;
    if (!MoxelEngine::Object::EqualsNull(m_Group.Get()))
        m_Group->UnregisterToggle(this);
    if (setMemberValue)
        m_Group = ostrac::Ref<ToggleGroup>(newGroup);
    if (!MoxelEngine::Object::EqualsNull(m_Group.Get()) && IsActive())
        m_Group->RegisterToggle(this);
    // Registration has to come first, as NotifyToggleOn raises for a toggle that is not a member.
    // OnEnable passes the group already held, so re-enabling turns no other member off.
    if (!MoxelEngine::Object::EqualsNull(newGroup) && newGroup != oldGroup.Get() && m_IsOn && IsActive())
        m_Group->NotifyToggleOn(this);
}

void Toggle::Set(bool value, bool sendCallback)
{
    // An unchanged value ends here without an event, which also stops the group's walk at members
    // that are already off.
    if (m_IsOn == value)
        return;
    m_IsOn = value;
    // m_IsOn already holds the new value, so AnyTogglesOn counts it. Example with switching off
    // not allowed: A alone is on and gets false; no member is on, so A goes back to true and its
    // event reports true. If B turns on instead, B is already on when A gets false, so A stays
    // off, and A's event fires before B's.
    if (!MoxelEngine::Object::EqualsNull(m_Group.Get()) && IsActive())
    {
        // The last member on stays on unless the group allows all off.
        if (m_IsOn || (!m_Group->AnyTogglesOn() && !m_Group->allowSwitchOff()))
        {
            m_IsOn = true;
            m_Group->NotifyToggleOn(this);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback)
        onValueChanged->Invoke(m_IsOn);
}

void Toggle::PlayEffect(bool instant)
{
    if (MoxelEngine::Object::EqualsNull(graphic.Get()))
        return;
    graphic->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeSeconds, true);
}

void Toggle::InternalToggle()
{
    // This guards clicks and submits only; set_isOn called from code also changes an inactive
    // toggle, but without the group step.
    if (!IsActive() || !IsInteractable())
        return;
    set_isOn(!m_IsOn);
}

void Toggle::OnPointerClick(EventSystems::PointerEventData* eventData)
{
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    InternalToggle();
}

void Toggle::OnSubmit(EventSystems::BaseEventData*) { InternalToggle(); }

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    SetToggleGroup(m_Group.Get(), false);
    PlayEffect(true);
}

void Toggle::OnDisable()
{
    // Leaves the member list while m_Group stays set, so OnEnable can rejoin the same group.
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::Toggle::ToggleTransition, "Toggle/ToggleTransition");
MOXEL_UI_CLASS(MoxelEngine::UI::Toggle::ToggleEvent, MoxelEngine::Events::MoxelEvent<bool>, "Toggle/ToggleEvent")
{
    klass.Serializable();
}
MOXEL_UI_CLASS(MoxelEngine::UI::Toggle, MoxelEngine::UI::Selectable)
{
    using MoxelEngine::SerializeField;
    klass.Implements<MoxelEngine::EventSystems::IPointerClickHandler>();
    klass.Implements<MoxelEngine::EventSystems::ISubmitHandler>();
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::RectTransform>();
    OSTRAC_FIELDS(toggleTransition, graphic);
    OSTRAC_FIELDS(m_Group).Private().Attribute<SerializeField>();
    OSTRAC_FIELDS(onValueChanged);
    // Data saved under the name m_IsActive still loads into this field.
    OSTRAC_FIELDS(m_IsOn)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<MoxelEngine::Serialization::FormerlySerializedAsAttribute>("m_IsActive");
}
