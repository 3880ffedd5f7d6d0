// The custom-binding registry of the animation module.
#include "Runtime/Animation/RecordingAnimationBindings.h"

void RecordingAnimationBindings::RegisterAnimationBinding(int classID, int bindingType, IAnimationBinding* binding)
{
    m_Registrations.push_back(Registration{classID, bindingType, binding});
    m_Bindings[{classID, bindingType}] = binding;
}

IAnimationBinding* RecordingAnimationBindings::FindBinding(int classID, int bindingType) const
{
    auto found = m_Bindings.find({classID, bindingType});
    return found != m_Bindings.end() ? found->second : nullptr;
}
