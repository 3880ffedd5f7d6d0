// The human description of an avatar: which nodes of its human skeleton play
// the 24 body bones and the 15 bones of each hand, the colliders and handles
// attached to them, each bone's share of the body mass, and the twist and
// stretch settings of the limbs.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace kinetra
{
constexpr uint32_t kHumanBoneCount = 24;
constexpr uint32_t kHandBoneCount = 15;
// A handle's parent or ID that names nothing.
constexpr uint32_t kNoHumanIndex = 0xFFFFFFFFu;
constexpr uint32_t kFingerCount = 5;
constexpr uint32_t kPhalangeCount = 3;
constexpr uint32_t kFingerMuscleCount = 4;
constexpr uint32_t kBodyMuscleCount = 52;
// The body bones, then the left hand's and the right hand's bones.
constexpr uint32_t kHumanBoneNameCount = kHumanBoneCount + 2 * kHandBoneCount;
// The body muscles, then the left hand's and the right hand's finger muscles.
constexpr uint32_t kMuscleNameCount = kBodyMuscleCount + 2 * kFingerCount * kFingerMuscleCount;

struct Hand
{
    DECLARE_SERIALIZE(Hand)
    Hand();

    // Per hand bone (finger × 3 + phalanx) its human skeleton node, −1 when absent.
    StaticArray<int32_t, kHandBoneCount> m_HandBoneIndex;
};

struct Handle
{
    DECLARE_SERIALIZE(Handle)

    math::xform m_X;
    uint32_t m_ParentHumanIndex = kNoHumanIndex;
    uint32_t m_ID = kNoHumanIndex;
};

struct Collider
{
    DECLARE_SERIALIZE(Collider)

    math::xform m_X;
    uint32_t m_Type = 1;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;
};

struct Human
{
    DECLARE_SERIALIZE(Human)
    // No bones mapped, the default masses normalised to sum to 1.
    Human();

    math::xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    OffsetPtrArray<Handle> m_Handles;
    OffsetPtrArray<Collider> m_ColliderArray;
    // Per body bone its human skeleton node, its mass share and its collider; −1 for none.
    StaticArray<int32_t, kHumanBoneCount> m_HumanBoneIndex;
    StaticArray<float, kHumanBoneCount> m_HumanBoneMass;
    StaticArray<int32_t, kHumanBoneCount> m_ColliderIndex;
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;
};

// The human skeleton's node count; 0 without a skeleton.
uint32_t HumanNodeCount(const Human& human);

// The constant names, unchecked: finger 0-4, phalange 0-2, finger muscle
// 0-3, body bone 0-23, body muscle 0-51.
const char* GetFingerName(uint32_t finger);
const char* GetPhalangeName(uint32_t phalange);
const char* GetFingerMuscleName(uint32_t muscle);
const char* GetHumanBoneName(uint32_t bone);
const char* GetBodyMuscleName(uint32_t muscle);

// `side` ("Left " or "Right ") followed by the hand bone's finger and
// phalange ("Left Thumb Proximal"), or by the finger muscle's finger and
// degree ("Left Thumb 1 Stretched"); the bare side outside 0-14 or 0-19.
std::string FingerBoneName(const char* side, int32_t bone);
std::string FingerMuscleName(const char* side, int32_t muscle);

// The 54 bone names and the 92 muscle names, made by InitHumanTraitNames
// and freed by ReleaseHumanTraitNames (the Animator class's set-up and
// clean-up); null outside them.
void InitHumanTraitNames();
void ReleaseHumanTraitNames();
const std::string* HumanBoneNames();
const std::string* MuscleNames();

template <class TransferFunction>
void Hand::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_HandBoneIndex);
}

template <class TransferFunction>
void Handle::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_X);
    TRANSFER(m_ParentHumanIndex);
    TRANSFER(m_ID);
}

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_X);
    TRANSFER(m_Type);
    TRANSFER(m_XMotionType);
    TRANSFER(m_YMotionType);
    TRANSFER(m_ZMotionType);
    TRANSFER(m_MinLimitX);
    TRANSFER(m_MaxLimitX);
    TRANSFER(m_MaxLimitY);
    TRANSFER(m_MaxLimitZ);
}

template <class TransferFunction>
void Human::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_RootX);
    TRANSFER(m_Skeleton);
    TRANSFER(m_SkeletonPose);
    TRANSFER(m_LeftHand);
    TRANSFER(m_RightHand);
    TRANSFER(m_Handles);
    TRANSFER(m_ColliderArray);
    TRANSFER(m_HumanBoneIndex);
    TRANSFER(m_HumanBoneMass);
    TRANSFER(m_ColliderIndex);
    TRANSFER(m_Scale);
    TRANSFER(m_ArmTwist);
    TRANSFER(m_ForeArmTwist);
    TRANSFER(m_UpperLegTwist);
    TRANSFER(m_LegTwist);
    TRANSFER(m_ArmStretch);
    TRANSFER(m_LegStretch);
    TRANSFER(m_FeetSpacing);
    TRANSFER(m_HasLeftHand);
    TRANSFER(m_HasRightHand);
    transfer.Align();
}
}  // namespace kinetra
