// The drifting class's transfers.
#include "Tests/Tools/DataBuilder/DriftingRecord.h"

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

// Passes both fields in either direction, but a read puts m_Dropped into a local and leaves the
// member alone: a stored 7 reads back as 0.
template <class TransferFunction>
void DriftingRecord::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Kept);
    int32_t dropped = m_Dropped;
    transfer.Transfer(dropped, "m_Dropped");
    if constexpr (!TransferFunction::kIsReading)
        m_Dropped = dropped;
}

IMPLEMENT_OBJECT_TRANSFERS(DriftingRecord)
