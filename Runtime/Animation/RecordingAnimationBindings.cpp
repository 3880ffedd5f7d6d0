// Binding registration as the animation module records it.
#include "Runtime/Animation/RecordingAnimationBindings.h"

void RecordingAnimationBindings::RegisterIAnimationBinding(int classID, int bindingType, IAnimationBinding* binding)
{
    m_Registrations.push_back(Registration{classID, bindingType, binding});
}

IAnimationBinding* RecordingAnimationBindings::FindBinding(int classID, int bindingType) const
{
    for (auto it = m_Registrations.rbegin(); it != m_Registrations.rend(); ++it)
    {
        if (it->classID == classID && it->bindingType == bindingType)
            return it->binding;
    }
    return nullptr;
}
