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

MonoBehaviourPropertyBinding* g_MonoBehaviourBinding = nullptr;

Behaviour* BoundBehaviour(const BoundCurve& bound) { return DynamicObjectCast<Behaviour>(bound.targetObject); }
}  // namespace

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    const Behaviour* behaviour = BoundBehaviour(bound);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    if (Behaviour* behaviour = BoundBehaviour(bound))
        behaviour->SetEnabled(value > kEnabledThreshold || value < -kEnabledThreshold);
}

void MonoBehaviourPropertyBinding::SetPPtrValue(const BoundCurve&, int32_t) const {}

int32_t MonoBehaviourPropertyBinding::GetPPtrValue(const BoundCurve&) const { return 0; }

bool MonoBehaviourPropertyBinding::GenerateBinding(const std::string& attribute, bool isPPtrCurve,
                                                   GenericBinding&) const
{
    return !isPPtrCurve && attribute == kEnabledAttribute;
}

int MonoBehaviourPropertyBinding::BindValue(Object&, const GenericBinding&, BoundCurve&) const
{
    return kAnimatedBoolValueKind;
}

void InitializeMonoBehaviourAnimationBindingInterface()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || g_MonoBehaviourBinding != nullptr)
        return;
    g_MonoBehaviourBinding = LabelNewObject<MonoBehaviourPropertyBinding>(kMemAnimation);
    animation->RegisterIAnimationBinding(MonoBehaviour::kClassID, MonoBehaviourPropertyBinding::kBindingType,
                                         g_MonoBehaviourBinding);
}

void CleanupMonoBehaviourAnimationBindingInterface()
{
    LabelDeleteObject(g_MonoBehaviourBinding, kMemAnimation);
    g_MonoBehaviourBinding = nullptr;
}
