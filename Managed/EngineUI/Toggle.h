// Toggle: a check box. A left click or a submit flips its value, its
// checkmark graphic fades in or out to show it, and every set reports the
// value through its event. In a group, turning it on turns the group's
// other members off, and the group may keep it from turning off.
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/MoxelEvent.h"
#include "Managed/EngineUI/Selectable.h"
#include "Managed/EngineUI/ToggleGroup.h"

namespace MoxelEngine::UI
{
class Toggle : public Selectable, public EventSystems::IPointerClickHandler, public EventSystems::ISubmitHandler
{
public:
    enum class ToggleTransition : int32_t
    {
        None = 0,
        Fade = 1,
    };
    class ToggleEvent : public Events::MoxelEvent<bool>
    {
    public:
        // A class of its own, registered as such, not its base's generic instance.
        static ostrac::Class* BuildGenericClass() = delete;
    };

    static constexpr float kFadeSeconds = 0.1f;

    ostrac::Ref<ToggleGroup> group() const { return m_Group; }
    // Leaves the old group, joins the new one while active (turning its
    // other members off when this toggle is on) and shows the value at once.
    void set_group(ToggleGroup* value);
    bool isOn() const { return m_IsOn; }
    void set_isOn(bool value) { Set(value, true); }

    void OnPointerClick(EventSystems::PointerEventData* eventData) override;
    void OnSubmit(EventSystems::BaseEventData* eventData) override;

    void Start() override { PlayEffect(true); }
    void OnEnable() override;
    void OnDisable() override;

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    // The checkmark, shown while on.
    ostrac::Ref<Graphic> graphic;
    ostrac::Ref<ToggleEvent> onValueChanged = ostrac::New<ToggleEvent>();

private:
    OSTRAC_REGISTRATION_ACCESS;
    void Set(bool value, bool sendCallback);
    void SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue);
    void PlayEffect(bool instant);
    void InternalToggle();

    ostrac::Ref<ToggleGroup> m_Group;
    bool m_IsOn = false;
};
}  // namespace MoxelEngine::UI
