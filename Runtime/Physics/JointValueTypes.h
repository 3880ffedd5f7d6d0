// The value records the joint kinds store (springs, motors, limits, soft
// limits with their springs, drives) with their stored forms and the
// conversions of older layouts: "minBounce"/"maxBounce" into bounciness,
// a version-1 drive's unlimited force, and the old soft limit that carried
// its own spring.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TransferFlags.h"

// The largest finite float: what the kit receives for a stored infinity.
inline constexpr float kJointLargestFloat = 3.4028235e38f;

// True for the converting reader, which reads fields by name from older
// layouts.
template <class TransferFunction> constexpr bool kConvertsStoredLayout = requires(TransferFunction& t)
{
    t.IsStoredVersionAtMost(int16_t(1));
};

struct JointSpring
{
    DECLARE_SERIALIZE(JointSpring)
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
};

template <class TransferFunction> void JointSpring::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(spring, "spring", kMetaScriptVisible);
    transfer.Transfer(damper, "damper", kMetaScriptVisible);
    transfer.Transfer(targetPosition, "targetPosition", kMetaScriptVisible);
}

struct JointMotor
{
    DECLARE_SERIALIZE(JointMotor)
    float targetVelocity = 0.0f;
    float force = 0.0f;
    int32_t freeSpin = 0;
};

template <class TransferFunction> void JointMotor::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(targetVelocity, "targetVelocity", kMetaScriptVisible);
    transfer.Transfer(force, "force");
    transfer.Transfer(freeSpin, "freeSpin", kMetaBoolean);
}

struct JointLimits
{
    DECLARE_SERIALIZE(JointLimits)
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;
    float bounceMinVelocity = 0.2f;
    float contactDistance = 0.0f;
};

template <class TransferFunction> void JointLimits::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(min, "min", kMetaScriptVisible);
    transfer.Transfer(max, "max", kMetaScriptVisible);
    if constexpr (kConvertsStoredLayout<TransferFunction>)
    {
        // Older records kept a bounce per end; the larger one is kept.
        constexpr float kAbsent = -1.0f;
        float stored = kAbsent;
        transfer.Transfer(stored, "bounciness", kMetaScriptVisible);
        if (stored == kAbsent)
        {
            float minBounce = 0.0f;
            float maxBounce = 0.0f;
            transfer.Transfer(minBounce, "minBounce");
            transfer.Transfer(maxBounce, "maxBounce");
            bounciness = std::max(minBounce, maxBounce);
        }
        else
            bounciness = stored;
    }
    else
        transfer.Transfer(bounciness, "bounciness", kMetaScriptVisible);
    transfer.Transfer(bounceMinVelocity, "bounceMinVelocity", kMetaScriptVisible);
    transfer.Transfer(contactDistance, "contactDistance", kMetaScriptVisible);
}

struct SoftJointLimit
{
    DECLARE_SERIALIZE(SoftJointLimit)
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
};

template <class TransferFunction> void SoftJointLimit::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(limit, "limit", kMetaScriptVisible);
    transfer.Transfer(bounciness, "bounciness", kMetaScriptVisible);
    transfer.Transfer(contactDistance, "contactDistance", kMetaScriptVisible);
}

struct SoftJointLimitSpring
{
    DECLARE_SERIALIZE(SoftJointLimitSpring)
    float spring = 0.0f;
    float damper = 0.0f;
};

template <class TransferFunction> void SoftJointLimitSpring::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(spring, "spring", kMetaScriptVisible);
    transfer.Transfer(damper, "damper", kMetaScriptVisible);
}

struct JointDrive
{
    DECLARE_SERIALIZE(JointDrive)
    static constexpr int kPositionBit = 1;
    static constexpr int kVelocityBit = 2;
    int32_t mode = 0;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = kJointLargestFloat;
};

template <class TransferFunction> void JointDrive::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(mode, "mode", kMetaScriptVisible);
    transfer.Transfer(positionSpring, "positionSpring", kMetaScriptVisible);
    transfer.Transfer(positionDamper, "positionDamper", kMetaScriptVisible);
    transfer.Transfer(maximumForce, "maximumForce", kMetaScriptVisible);
    if (transfer.IsVersionOlderThan(2) && mode == kPositionBit)
        maximumForce = kJointLargestFloat;
}

// The soft limit of version-1 joints, read only.
struct SoftJointLimit_Moxel4
{
    DECLARE_SERIALIZE(SoftJointLimit_Moxel4)
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;
};

template <class TransferFunction> void SoftJointLimit_Moxel4::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(limit, "limit");
    transfer.Transfer(bounciness, "bounciness");
    transfer.Transfer(spring, "spring");
    transfer.Transfer(damper, "damper");
}

// Old limits that shared one spring: the spring takes the larger spring
// and damper of them, each limit its old limit and bounciness.
inline SoftJointLimitSpring SharedSpringOf(const SoftJointLimit_Moxel4& a, const SoftJointLimit_Moxel4& b)
{
    return SoftJointLimitSpring{std::max(a.spring, b.spring), std::max(a.damper, b.damper)};
}

inline SoftJointLimit LimitOf(const SoftJointLimit_Moxel4& old)
{
    return SoftJointLimit{old.limit, old.bounciness, 0.0f};
}
