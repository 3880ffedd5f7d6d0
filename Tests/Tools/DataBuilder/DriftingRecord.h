// A stored class whose read drifted from its write: the write stores a
// field that the read skips, as when a reader and a writer disagree.
#pragma once

#include <cstdint>

#include "Runtime/Objects/GameManager.h"

class DriftingRecord : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(DriftingRecord, GlobalGameManager, 298, false)
public:
    DriftingRecord(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t m_Kept = 0;
    int32_t m_Dropped = 0;
};
