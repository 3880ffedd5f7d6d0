// RecordingAnimationBindings: the animation module's side of binding
// registration, which records each binding registered for a class and
// binding type and finds it again by them.
#pragma once

#include <vector>

#include "Runtime/Interfaces/IAnimation.h"

class RecordingAnimationBindings final : public IAnimation
{
public:
    struct Registration
    {
        int classID;
        int bindingType;
        IAnimationBinding* binding;
    };

    // A later registration for the same class and binding type replaces the earlier one.
    void RegisterIAnimationBinding(int classID, int bindingType, IAnimationBinding* binding) override;

    // Every registration in the order made, replaced ones included.
    const std::vector<Registration>& GetRegistrations() const { return m_Registrations; }
    // The binding in force for the class and type; null when none was registered.
    IAnimationBinding* FindBinding(int classID, int bindingType) const;

private:
    std::vector<Registration> m_Registrations;
};
