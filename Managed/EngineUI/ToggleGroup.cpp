// The toggle group's members, its walks and registration.
#include "Managed/EngineUI/ToggleGroup.h"

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/Toggle.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
namespace
{
// The members as they are now, for a walk that their listeners may change.
void CopyMembers(ComponentList<Toggle>& members, ComponentList<Toggle>& copy)
{
    for (int32_t i = 0; i < members.Count(); ++i)
        copy.Add(members[i]);
}
}  // namespace

int32_t ToggleGroup::IndexOf(const Toggle* toggle) const
{
    // Members are matched by object identity; -1 means the toggle is not listed.
    for (int32_t i = 0; i < m_Toggles->Count(); ++i)
        if ((*m_Toggles)[i].Get() == toggle)
            return i;
    return -1;
}

void ToggleGroup::RegisterToggle(Toggle* toggle)
{
    if (IndexOf(toggle) < 0)
        m_Toggles->Add(ostrac::Ref<Toggle>(toggle));
}

void ToggleGroup::UnregisterToggle(Toggle* toggle)
{
    // A toggle that is not listed is ignored. SetToggleGroup relies on this, as it also calls here
    // for a toggle that was inactive and never joined.
    const int32_t index = IndexOf(toggle);
    if (index >= 0)
        m_Toggles->RemoveAt(index);
}

void ToggleGroup::ValidateToggleIsInGroup(Toggle* toggle) const
{
    if (MoxelEngine::Object::EqualsNull(toggle) || IndexOf(toggle) < 0)
    {
        // A null toggle also reaches this point and has no ToString to call.
        ostrac::Ref<ostrac::String> toggleText = toggle ? toggle->ToString() : ostrac::String::Create("null");
        ostrac::Ref<ostrac::String> message =
            MoxelString::Format("Toggle {0} is not part of ToggleGroup {1}", toggleText, ToString());
        ostrac::Raise<ostrac::ArgumentException>(ostrac::Utf8(message).c_str());
    }
}

// The given toggle is skipped, not turned on: Toggle::Set has stored its true value before
// calling. That order matters, since each other member's Set asks AnyTogglesOn, finds this one on
// and so stays off.
void ToggleGroup::NotifyToggleOn(Toggle* toggle)
{
    ValidateToggleIsInGroup(toggle);
    PooledObject<ToggleList> members(ToggleListPool::Pool());
    CopyMembers(*m_Toggles, *members);
    for (int32_t i = 0; i < members->Count(); ++i)
        if ((*members)[i].Get() != toggle)
            (*members)[i]->set_isOn(false);
}

bool ToggleGroup::AnyTogglesOn() const
{
    // Looks at listed members only; a toggle that is on but not registered does not count.
    for (int32_t i = 0; i < m_Toggles->Count(); ++i)
        if ((*m_Toggles)[i]->isOn())
            return true;
    return false;
}

std::vector<ostrac::Ref<Toggle>> ToggleGroup::ActiveToggles() const
{
    // The refs are copied out, so the result does not follow later changes of the member list.
    std::vector<ostrac::Ref<Toggle>> on;
    for (int32_t i = 0; i < m_Toggles->Count(); ++i)
        if ((*m_Toggles)[i]->isOn())
            on.push_back((*m_Toggles)[i]);
    return on;
}

void ToggleGroup::SetAllTogglesOff()
{
    // Without the flag Toggle::Set would undo the last switch: with A on and B off, A gets false,
    // finds no member on and goes back to true. With the flag raised A stays off.
    const bool oldAllowSwitchOff = m_AllowSwitchOff;
    m_AllowSwitchOff = true;
    PooledObject<ToggleList> members(ToggleListPool::Pool());
    CopyMembers(*m_Toggles, *members);
    for (int32_t i = 0; i < members->Count(); ++i)
        (*members)[i]->set_isOn(false);
    // Put back only after the walk, because each member's Set reads the flag.
    m_AllowSwitchOff = oldAllowSwitchOff;
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::ToggleListPool, ostrac::Object) { OSTRAC_STATIC_FIELD(s_ListPool).Private(); }
MOXEL_UI_CLASS(MoxelEngine::UI::ToggleGroup, MoxelEngine::EventSystems::UIBehaviour)
{
    klass.Attribute<MoxelEngine::DisallowMultipleComponent>();
    OSTRAC_FIELDS(m_AllowSwitchOff).Private().Attribute<MoxelEngine::SerializeField>();
    // The member list is not saved; toggles fill it again by registering when they are enabled.
    OSTRAC_FIELDS(m_Toggles).Private().NotSerialized();
}
