// MonoBehaviourPropertyBinding: lets animation clips switch a script
// component on and off. The one attribute it animates is "m_Enabled", as a
// float curve; one instance serves every script component while the
// animation module is present.
#pragma once

#include "Runtime/Interfaces/IAnimation.h"

class MonoBehaviourPropertyBinding final : public IAnimationBinding
{
public:
    // The binding type under which it is registered for script components.
    static constexpr int kBindingType = 24;
    static constexpr char kEnabledAttribute[] = "m_Enabled";

    // 1.0 while the bound behaviour is enabled, else 0.0.
    float GetFloatValue(const BoundProperty& bound) const override;
    // Enables the behaviour for a value outside [-0.001, 0.001], else disables it.
    void SetFloatValue(const BoundProperty& bound, float value) const override;
    void SetPPtrValue(const BoundProperty& bound, int32_t instanceID) const override;
    int32_t GetPPtrValue(const BoundProperty& bound) const override;
    // Only a float curve on "m_Enabled".
    bool ParseAttribute(const std::string& attribute, uint32_t flags, GenericBinding& outputBinding) const override;
    // A boolean value.
    int BindValue(Object& target, const GenericBinding& inputBinding, BoundProperty& bound) const override;
};

// The script component class's set-up and clean-up of its binding: made and
// registered only when the animation module is present, freed at clean-up.
void InitializeMonoBehaviourAnimationBindingInterface();
void CleanupMonoBehaviourAnimationBindingInterface();
