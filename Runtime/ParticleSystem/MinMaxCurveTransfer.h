// The stored forms of MinMaxCurve and MinMaxGradient, for the sources of the
// classes that hold them. A curve is baked again after every read, and a
// scalar that is not finite reads as the default, so that no NaN reaches
// every particle through it.
#pragma once

#include <cmath>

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
