// The animator's controller reference, trigger parameters and listing.
#include "Runtime/Animation/Animator.h"

#include <algorithm>

#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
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
    RefreshListing();
}

void Animator::SetUpdateMode(UpdateMode mode)
{
    m_UpdateMode = mode;
    RefreshListing();
}

void Animator::InitializeClass() { CreateAnimatorManager(); }

void Animator::CleanupClass() { DestroyAnimatorManager(); }

void Animator::AddToManager()
{
    if (AnimatorManager* manager = GetAnimatorManagerPtr())
        manager->AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    if (AnimatorManager* manager = GetAnimatorManagerPtr())
        manager->RemoveAnimator(*this);
}

void Animator::RefreshListing()
{
    if (!IsAddedToManager())
        return;
    RemoveFromManager();
    AddToManager();
}

int32_t Animator::FindTrigger(int32_t nameHash) const
{
    auto found = std::find_if(m_Triggers.begin(), m_Triggers.end(),
                              [&](const TriggerParameter& trigger) { return trigger.nameHash == nameHash; });
    return found != m_Triggers.end() ? static_cast<int32_t>(found - m_Triggers.begin()) : -1;
}

void Animator::AddTriggerParameter(int32_t nameHash)
{
    if (FindTrigger(nameHash) < 0)
        m_Triggers.push_back({nameHash, false});
}

bool Animator::GetTrigger(int32_t nameHash) const
{
    const int32_t index = FindTrigger(nameHash);
    return index >= 0 && m_Triggers[static_cast<size_t>(index)].value;
}

Animator::ParameterStatus Animator::SetTriggerValue(int32_t nameHash, bool value)
{
    const int32_t index = FindTrigger(nameHash);
    if (index < 0)
        return kParameterDoesNotExist;
    m_Triggers[static_cast<size_t>(index)].value = value;
    return kParameterOK;
}

void Animator::ReportParameterError(int32_t status, const std::string& parameterName) const
{
    const char* format = nullptr;
    switch (status)
    {
        case kParameterMismatchType:
            format = "Parameter type '%s' does not match.";
            break;
        case kParameterDoesNotExist:
            format = "Parameter '%s' does not exist.";
            break;
        case kParameterControlledByCurve:
            format = "Parameter '%s' is controlled by a curve.";
            break;
        default:
            return;
    }
    LogWarning(FormatString(format, parameterName.c_str()).c_str(), 0, GetInstanceID());
}
