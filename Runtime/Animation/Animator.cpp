// The animator's controller reference and trigger parameters.
#include "Runtime/Animation/Animator.h"

#include <algorithm>

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(Animator)

Object* Animator::GetRuntimeAnimatorController() const { return Object::IDToPointer(m_ControllerInstanceID); }

void Animator::SetRuntimeAnimatorController(Object* controller)
{
    m_ControllerInstanceID = controller != nullptr ? controller->GetInstanceID() : 0;
}

const Animator::TriggerParameter* Animator::FindTrigger(int32_t nameHash) const
{
    auto found = std::find_if(m_Triggers.begin(), m_Triggers.end(),
                              [&](const TriggerParameter& trigger) { return trigger.nameHash == nameHash; });
    return found != m_Triggers.end() ? &*found : nullptr;
}

void Animator::AddTriggerParameter(int32_t nameHash)
{
    if (FindTrigger(nameHash) == nullptr)
        m_Triggers.push_back({nameHash, false});
}

bool Animator::GetTrigger(int32_t nameHash) const
{
    const TriggerParameter* trigger = FindTrigger(nameHash);
    return trigger != nullptr && trigger->value;
}

void Animator::SetTriggerValue(int32_t nameHash, bool value)
{
    if (const TriggerParameter* trigger = FindTrigger(nameHash))
        const_cast<TriggerParameter*>(trigger)->value = value;
}
