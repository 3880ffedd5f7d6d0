// The stored forms of MinMaxCurve and MinMaxGradient, for the sources of the
// classes that hold them. A curve is baked again after every read.
#pragma once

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
        baked = Bake(scalar);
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
