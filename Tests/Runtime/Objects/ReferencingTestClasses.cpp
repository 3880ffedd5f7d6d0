// Transfers and registration of the referencing test classes.
#include "ReferencingTestClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void LinkingComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(target);
    TRANSFER(value);
}

template <class TransferFunction>
void LinkedAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER_WITH_FLAGS(followed, kMetaFollowedReference);
    TRANSFER(unfollowed);
    TRANSFER(value);
}

IMPLEMENT_OBJECT_TRANSFERS(LinkingComponent)
IMPLEMENT_OBJECT_TRANSFERS(LinkedAsset)

void RegisterReferencingTestClasses()
{
    RegisterClassCallbacksOf<LinkingComponent>();
    RegisterClassCallbacksOf<LinkedAsset>();
}
