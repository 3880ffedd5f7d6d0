// What the box, sphere and capsule colliders share: the extra scale they
// pass for themselves, the smallest radius and length the kit accepts, the
// rotations that turn the kit's X-axis capsule onto a chosen axis, and the
// test for data stored by an older class version.
#pragma once

#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"

inline const Vector3f kNoExtraScale(1.0f, 1.0f, 1.0f);
inline constexpr float kMinimumRadiusOrLength = 1e-5f;

// Directions 0 (X), 1 (Y) and 2 (Z); any other stored value is taken as 0.
inline constexpr int kCapsuleAxisCount = 3;
inline int CapsuleAxisOf(int direction) { return direction >= 0 && direction < kCapsuleAxisCount ? direction : 0; }

inline Quaternionf CapsuleAxisRotation(int direction)
{
    constexpr float kHalfRoot2 = 0.70710677f;
    switch (direction)
    {
    case 1:
        return Quaternionf(0.0f, 0.0f, -kHalfRoot2, kHalfRoot2);
    case 2:
        return Quaternionf(0.0f, kHalfRoot2, 0.0f, kHalfRoot2);
    default:
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

// Binary reads always hold the current version; the converting read knows
// the stored one.
template <class TransferFunction> bool StoredVersionBefore(TransferFunction&, int) { return false; }
inline bool StoredVersionBefore(ConvertingReadTransfer& transfer, int version)
{
    return !transfer.IsStoredVersion(static_cast<int16_t>(version));
}
