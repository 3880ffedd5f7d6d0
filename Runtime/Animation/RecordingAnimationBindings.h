// RecordingAnimationBindings: the animation module's registry of custom
// bindings, keyed by (class ID, custom binding type), which also records
// each registration in the order made.
#pragma once

#include <map>
#include <utility>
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
    void RegisterAnimationBinding(int classID, int bindingType, IAnimationBinding* binding) override;

    // Every registration in the order made, replaced ones included.
    const std::vector<Registration>& GetRegistrations() const { return m_Registrations; }
    // The binding in force for the class and type; null when none was registered.
    IAnimationBinding* FindBinding(int classID, int bindingType) const;

private:
    std::vector<Registration> m_Registrations;
    std::map<std::pair<int, int>, IAnimationBinding*> m_Bindings;
};
