// The script component's enabled flag as an animated float.
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Object.h"

namespace
{
// Curve values this close to zero switch the behaviour off.
constexpr float kEnabledThreshold = 0.001f;

// The single registered instance. A non-null value also marks the registration as done, so a
// second initialization neither creates nor registers another.
MonoBehaviourPropertyBinding* g_MonoBehaviourBinding = nullptr;

// Null when the bound object is not a Behaviour, which is why both float accessors test the
// result.
Behaviour* BoundBehaviour(const BoundProperty& bound) { return DynamicObjectCast<Behaviour>(bound.targetObject); }
}  // namespace

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundProperty& bound) const
{
    const Behaviour* behaviour = BoundBehaviour(bound);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundProperty& bound, float value) const
{
    // With the threshold at 0.001, a value of 0.5 or -0.5 enables and 0.0005 disables. NaN fails
    // both comparisons and so disables.
    if (Behaviour* behaviour = BoundBehaviour(bound))
        behaviour->SetEnabled(value > kEnabledThreshold || value < -kEnabledThreshold);
}

// Nothing to write: ParseAttribute refuses object reference curves, and the binding holds no
// reference.
void MonoBehaviourPropertyBinding::SetPPtrValue(const BoundProperty&, int32_t) const {}

int32_t MonoBehaviourPropertyBinding::GetPPtrValue(const BoundProperty&) const { return 0; }

bool MonoBehaviourPropertyBinding::ParseAttribute(const std::string& attribute, uint32_t flags, GenericBinding&) const
{
    return (flags & kAnimationCurveIsPPtr) == 0 && attribute == kEnabledAttribute;
}

// The kind is the same for every target, so the bound property is left untouched.
int MonoBehaviourPropertyBinding::BindValue(Object&, const GenericBinding&, BoundProperty&) const
{
    return kAnimatedBoolValueKind;
}

void InitializeMonoBehaviourAnimationBindingInterface()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || g_MonoBehaviourBinding != nullptr)
        return;
    g_MonoBehaviourBinding = LabelNewObject<MonoBehaviourPropertyBinding>(kMemAnimation);
    animation->RegisterAnimationBinding(MonoBehaviour::kClassID, MonoBehaviourPropertyBinding::kBindingType,
                                        g_MonoBehaviourBinding);
}

void CleanupMonoBehaviourAnimationBindingInterface()
{
    LabelDeleteObject(g_MonoBehaviourBinding, kMemAnimation);
    // Cleared so that a later initialization creates and registers a new binding.
    g_MonoBehaviourBinding = nullptr;
}
