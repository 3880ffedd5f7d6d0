// The stored forms of MinMaxCurve and MinMaxGradient, for the sources of the
// classes that hold them. A curve is baked again after every read, and a
// scalar or a key that is not finite reads as the default or is left out,
// so that no NaN reaches every particle through it.
#pragma once

#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Serialize/CurveTransfers.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    TRANSFER(scalar);
    TRANSFER(maxCurve);
    TRANSFER(minCurve);
    TRANSFER(minMaxState);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        if (!std::isfinite(scalar))
            scalar = kDefaultScalar;
        const bool maxChanged = DropNonFiniteKeys(maxCurve);
        if (DropNonFiniteKeys(minCurve) || maxChanged)
            LogError("A particle curve's keys that are not finite numbers were left out");
        baked = Bake(scalar);
    }
}

template <class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    TRANSFER(maxGradient);
    TRANSFER(minGradient);
    TRANSFER(minColor);
    TRANSFER(maxColor);
    TRANSFER(minMaxState);
    transfer.Align();
}
