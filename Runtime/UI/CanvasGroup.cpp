// CanvasGroup: its stored settings, the group alpha chain and the notice
// the elements below get when a group changes.
#include "Runtime/UI/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"

namespace UI
{
// Stores a group's settings, multiplies group alphas up the transform tree, and sends a message
// down the hierarchy when a group wakes or its parent changes. The message carries no data, so a
// receiver has to work out its alpha anew, for which the upward walk is there.
template <class TransferFunction>
void CanvasGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER_WITH_FLAGS(m_Alpha, kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_Interactable, kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_BlocksRaycasts, kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_IgnoreParentGroups, kMetaScriptVisible);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(CanvasGroup)

namespace
{
// Awake modes with both bits leave the elements alone.
constexpr int kAwakeWithoutNotice = 0x1 | 0x4;
}  // namespace

void CanvasGroup::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnTransformParentChanged,
        +[](Object* receiver, int, MessageData&) { static_cast<CanvasGroup*>(receiver)->NotifyCanvasGroupChanged(); },
        kOnTransformParentChanged.parameterType);
}

void CanvasGroup::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Both bits must be set to stay quiet: mode 0x5 sends nothing, while 0x1 or 0x4 alone still
    // notifies.
    if ((awakeMode & kAwakeWithoutNotice) != kAwakeWithoutNotice)
        NotifyCanvasGroupChanged();
}

void CanvasGroup::NotifyCanvasGroupChanged()
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (Transform* transform = gameObject->QueryTransform())
    {
        MessageData empty;
        transform->SendMessageToHierarchy(kOnCanvasGroupChanged, empty);
    }
}

float ComputeGroupAlpha(Transform* from, Transform* stop, float inherited)
{
    float alpha = 1.0f;
    for (Transform* transform = from; transform != nullptr && transform != stop; transform = transform->GetParent())
    {
        Moxel::GameObject* gameObject = transform->GetGameObjectPtr();
        CanvasGroup* group = gameObject != nullptr ? gameObject->QueryComponent<CanvasGroup>() : nullptr;
        if (group == nullptr || !group->GetEnabled())
            continue;
        // Example: groups of 0.5 and 0.4 with an inherited 0.5 give 0.1. If the 0.5 group, met
        // first, ignores its parents, the result is 0.5, since neither the 0.4 nor the inherited
        // alpha is reached.
        alpha *= group->GetAlpha();
        if (group->GetIgnoreParentGroups())
            return alpha;
    }
    return alpha * inherited;
}

void CanvasGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // Tested before the clamp, because comparisons with NaN are false and std::clamp would hand it
    // back unchanged.
    if (std::isnan(m_Alpha))
    {
        LogError("A canvas group's alpha is not a number; it is made 1.", 0, GetInstanceID());
        m_Alpha = 1.0f;
    }
    m_Alpha = std::clamp(m_Alpha, 0.0f, 1.0f);
}
}  // namespace UI
