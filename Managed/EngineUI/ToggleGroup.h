// ToggleGroup: links toggles into a radio group. When one member turns on,
// the others turn off; unless switching off is allowed, the last member
// that is on cannot be turned off. The walks that switch members off run
// over a copy of the member list taken at their start, so a listener that
// changes the members meanwhile does not change the walk.
#pragma once

#include <vector>

#include "Managed/EngineUI/ComponentListPool.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine::UI
{
class Toggle;

// The reusable lists the group's walks copy the members into.
class ToggleListPool : public ostrac::Object, public ListPoolOf<Toggle>
{
};

class ToggleGroup : public EventSystems::UIBehaviour
{
public:
    using ToggleList = ComponentList<Toggle>;

    bool allowSwitchOff() const { return m_AllowSwitchOff; }
    void set_allowSwitchOff(bool value) { m_AllowSwitchOff = value; }

    // A member is listed once.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other member off; raises the argument exception for a
    // toggle that is not a member, the members left as they were.
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    // The members that are on, in list order.
    std::vector<ostrac::Ref<Toggle>> ActiveToggles() const;
    // Turns every member off, switching off allowed while it does.
    void SetAllTogglesOff();

private:
    OSTRAC_REGISTRATION_ACCESS;
    void ValidateToggleIsInGroup(Toggle* toggle) const;
    int32_t IndexOf(const Toggle* toggle) const;

    bool m_AllowSwitchOff = false;
    ostrac::Ref<ToggleList> m_Toggles = ToggleList::Create();
};
}  // namespace MoxelEngine::UI
