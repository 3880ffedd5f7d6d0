// AnimationTriggers: the names of the animator triggers a selectable
// control sets for its four states.
#pragma once

#include "Platform/ScriptRuntime/Object.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::UI
{
class AnimationTriggers : public ostrac::Object
{
public:
    // The accessors hand out the stored reference unchanged, and there are no setters here: a name
    // differs from its default only when registration code writes the field.
    ostrac::Ref<ostrac::String> normalTrigger() const { return m_NormalTrigger; }
    ostrac::Ref<ostrac::String> highlightedTrigger() const { return m_HighlightedTrigger; }
    ostrac::Ref<ostrac::String> pressedTrigger() const { return m_PressedTrigger; }
    ostrac::Ref<ostrac::String> disabledTrigger() const { return m_DisabledTrigger; }

private:
    // Opens the private fields below to the registration, which names them directly.
    OSTRAC_REGISTRATION_ACCESS;
    // The initializers run for every new object, so a control with no stored names starts with
    // these four defaults.
    ostrac::Ref<ostrac::String> m_NormalTrigger = ostrac::String::Create("Normal");
    ostrac::Ref<ostrac::String> m_HighlightedTrigger = ostrac::String::Create("Highlighted");
    ostrac::Ref<ostrac::String> m_PressedTrigger = ostrac::String::Create("Pressed");
    ostrac::Ref<ostrac::String> m_DisabledTrigger = ostrac::String::Create("Disabled");
};
}  // namespace MoxelEngine::UI
