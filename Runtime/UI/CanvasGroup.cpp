// CanvasGroup: its stored settings.
#include "Runtime/UI/CanvasGroup.h"

#include <algorithm>

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace UI
{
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

void CanvasGroup::CheckConsistency()
{
    Super::CheckConsistency();
    m_Alpha = std::clamp(m_Alpha, 0.0f, 1.0f);
}
}  // namespace UI
