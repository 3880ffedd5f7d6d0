// The shape module's stored form and clamps.
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleClamps.h"

template <class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferBase(transfer);
    TRANSFER(type);
    TRANSFER(radius);
    TRANSFER(angle);
    TRANSFER(length);
    TRANSFER(boxX);
    TRANSFER(boxY);
    TRANSFER(boxZ);
    TRANSFER(arc);
    TRANSFER(placementMode);
    TRANSFER(m_Mesh);
    TRANSFER(randomDirection);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        // The first layout's cones always scattered their directions.
        if (transfer.IsVersionOlderThan(2) && type == kConeType)
            randomDirection = true;
        CheckConsistency();
    }
}

void ShapeModule::CheckConsistency()
{
    type = std::clamp(type, 0, kMaxShapeType);
    placementMode = std::clamp(placementMode, 0, kMaxPlacementMode);
    angle = ClampFinite(angle, 0.0f, 90.0f);
    radius = AtLeast(radius, 0.01f);
    length = AtLeast(length, 0.0f);
    boxX = AtLeast(boxX, 0.0f);
    boxY = AtLeast(boxY, 0.0f);
    boxZ = AtLeast(boxZ, 0.0f);
    arc = ClampFinite(arc, 0.0f, 360.0f);
}

#include "Runtime/Objects/ObjectTransfers.h"
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ShapeModule);
