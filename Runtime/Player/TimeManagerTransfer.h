// The serialized form of TimeManager: three floats after the base.
#pragma once

#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER_AS(m_FixedTime.deltaTime, "Fixed Timestep");
    TRANSFER_AS(m_MaximumTimestep, "Maximum Allowed Timestep");
    TRANSFER(m_TimeScale);
}
