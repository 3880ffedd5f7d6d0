// The stored forms of the colour, size and rotation modules.
#include "Runtime/ParticleSystem/Modules/LookModules.h"

#include <algorithm>

#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

namespace
{
constexpr float kMinSpeedRangeWidth = 0.001f;
}  // namespace

void SpeedRange::Separate(Vector2f& range, Keep keep)
{
    if (keep == Keep::kUpperEnd)
        range.x = std::min(range.x, range.y - kMinSpeedRangeWidth);
    else
        range.y = std::max(range.y, range.x + kMinSpeedRangeWidth);
}

template <class TransferFunction>
void ColorModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(gradient);
}

template <class TransferFunction>
void ColorBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(gradient);
    TRANSFER_WITH_FLAGS(range, kMetaCompoundMathType);
    if constexpr (TransferFunction::kIsReading)
        SpeedRange::Separate(range, SpeedRange::Keep::kUpperEnd);
}

template <class TransferFunction>
void SizeModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(curve);
}

template <class TransferFunction>
void SizeBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(curve);
    TRANSFER_WITH_FLAGS(range, kMetaCompoundMathType);
    if constexpr (TransferFunction::kIsReading)
        SpeedRange::Separate(range, SpeedRange::Keep::kUpperEnd);
}

template <class TransferFunction>
void RotationModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(curve);
}

template <class TransferFunction>
void RotationBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(curve);
    TRANSFER_WITH_FLAGS(range, kMetaCompoundMathType);
    if constexpr (TransferFunction::kIsReading)
        SpeedRange::Separate(range, SpeedRange::Keep::kLowerEnd);
}

#include "Runtime/Objects/ObjectTransfers.h"
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ColorModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ColorBySpeedModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(SizeModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(SizeBySpeedModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(RotationModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(RotationBySpeedModule);
