// The defaults of a human description.
#include "Runtime/Animation/Kinetra/Human.h"

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

namespace kinetra
{
namespace
{
// The body bones' masses before normalisation, in body bone order.
constexpr float kDefaultBoneMass[kHumanBoneCount] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f,
                                                     24.0f, 1.0f,  4.0f,  0.5f, 0.5f, 2.0f, 2.0f, 1.5f,
                                                     1.5f,  0.5f,  0.5f,  0.2f, 0.2f, 0.0f, 0.0f, 0.0f};

// Fingers, phalanges, finger muscles, body bones, body muscles.
constexpr uint32_t kFirstPhalange = kFingerCount;
// Each section starts where the one before it ends. The counts 5, 3, 4, 24 and 52 put the
// phalanges at 5, the finger muscles at 8, the body bones at 12 and the body muscles at 36, 88
// names in all.
constexpr uint32_t kFirstFingerMuscle = kFirstPhalange + kPhalangeCount;
constexpr uint32_t kFirstHumanBone = kFirstFingerMuscle + kFingerMuscleCount;
constexpr uint32_t kFirstBodyMuscle = kFirstHumanBone + kHumanBoneCount;
// The position is the index, so an inserted or moved name shifts every lookup behind it. A surplus
// name does not compile, but a missing one does and leaves a null pointer at the end.
constexpr const char* kTraitNames[kFirstBodyMuscle + kBodyMuscleCount] = {
    "Thumb",
    "Index",
    "Middle",
    "Ring",
    "Little",
    "Proximal",
    "Intermediate",
    "Distal",
    "1 Stretched",
    "Spread",
    "2 Stretched",
    "3 Stretched",
    "Hips",
    "LeftUpperLeg",
    "RightUpperLeg",
    "LeftLowerLeg",
    "RightLowerLeg",
    "LeftFoot",
    "RightFoot",
    "Spine",
    "Chest",
    "Neck",
    "Head",
    "LeftShoulder",
    "RightShoulder",
    "LeftUpperArm",
    "RightUpperArm",
    "LeftLowerArm",
    "RightLowerArm",
    "LeftHand",
    "RightHand",
    "LeftToes",
    "RightToes",
    "LeftEye",
    "RightEye",
    "Jaw",
    "Spine Front-Back",
    "Spine Left-Right",
    "Spine Twist Left-Right",
    "Chest Front-Back",
    "Chest Left-Right",
    "Chest Twist Left-Right",
    "Neck Nod Down-Up",
    "Neck Tilt Left-Right",
    "Neck Turn Left-Right",
    "Head Nod Down-Up",
    "Head Tilt Left-Right",
    "Head Turn Left-Right",
    "Left Eye Down-Up",
    "Left Eye In-Out",
    "Right Eye Down-Up",
    "Right Eye In-Out",
    "Jaw Close",
    "Jaw Left-Right",
    "Left Upper Leg Front-Back",
    "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out",
    "Left Lower Leg Stretch",
    "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down",
    "Left Foot Twist In-Out",
    "Left Toes Up-Down",
    "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out",
    "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out",
    "Right Foot Up-Down",
    "Right Foot Twist In-Out",
    "Right Toes Up-Down",
    "Left Shoulder Down-Up",
    "Left Shoulder Front-Back",
    "Left Arm Down-Up",
    "Left Arm Front-Back",
    "Left Arm Twist In-Out",
    "Left Forearm Stretch",
    "Left Forearm Twist In-Out",
    "Left Hand Down-Up",
    "Left Hand In-Out",
    "Right Shoulder Down-Up",
    "Right Shoulder Front-Back",
    "Right Arm Down-Up",
    "Right Arm Front-Back",
    "Right Arm Twist In-Out",
    "Right Forearm Stretch",
    "Right Forearm Twist In-Out",
    "Right Hand Down-Up",
    "Right Hand In-Out",
};

// Holds both name sets in one allocation, so they appear and vanish together. Fixed arrays keep
// each set contiguous, which the accessors rely on when they hand out a bare pointer to the first
// name.
struct TraitNames
{
    std::array<std::string, kHumanBoneNameCount> bones;
    std::array<std::string, kMuscleNameCount> muscles;
};

std::unique_ptr<TraitNames> g_TraitNames;
}  // namespace

// Zero would be a valid node index, so absence needs the explicit -1.
Hand::Hand() { std::fill(std::begin(m_HandBoneIndex.values), std::end(m_HandBoneIndex.values), -1); }

Human::Human()
{
    std::fill(std::begin(m_HumanBoneIndex.values), std::end(m_HumanBoneIndex.values), -1);
    std::fill(std::begin(m_ColliderIndex.values), std::end(m_ColliderIndex.values), -1);
    // The default masses add up to 82.5, so the first bone's 12 becomes about 0.145 and the
    // largest, 24, about 0.291. Bones with a mass of 0 stay at 0. Dividing by the computed sum
    // keeps the shares adding up to 1 if the table changes.
    const float total = std::accumulate(std::begin(kDefaultBoneMass), std::end(kDefaultBoneMass), 0.0f);
    for (uint32_t bone = 0; bone < kHumanBoneCount; ++bone)
        m_HumanBoneMass[bone] = kDefaultBoneMass[bone] / total;
}

// These five lookups share one table, so an index past its section yields a name from the next:
// finger 5 would read "Proximal".
const char* GetFingerName(uint32_t finger) { return kTraitNames[finger]; }
const char* GetPhalangeName(uint32_t phalange) { return kTraitNames[kFirstPhalange + phalange]; }
const char* GetFingerMuscleName(uint32_t muscle) { return kTraitNames[kFirstFingerMuscle + muscle]; }
const char* GetHumanBoneName(uint32_t bone) { return kTraitNames[kFirstHumanBone + bone]; }
const char* GetBodyMuscleName(uint32_t muscle) { return kTraitNames[kFirstBodyMuscle + muscle]; }

// Splits the index into finger and phalange: bone 7 is finger 7 / 3 = 2 and phalange 7 % 3 = 1,
// which gives "Left Middle Intermediate". The range is tested while the value is still signed, so
// a negative one never reaches the division.
std::string FingerBoneName(const char* side, int32_t bone)
{
    if (bone < 0 || bone >= static_cast<int32_t>(kHandBoneCount))
        return side;
    const auto index = static_cast<uint32_t>(bone);
    return std::string(side) + GetFingerName(index / kPhalangeCount) + " " + GetPhalangeName(index % kPhalangeCount);
}

// Works like FingerBoneName but with four muscles per finger: muscle 9 is finger 2, degree 1,
// hence "Right Middle Spread".
std::string FingerMuscleName(const char* side, int32_t muscle)
{
    if (muscle < 0 || muscle >= static_cast<int32_t>(kFingerCount * kFingerMuscleCount))
        return side;
    const auto index = static_cast<uint32_t>(muscle);
    return std::string(side) + GetFingerName(index / kFingerMuscleCount) + " " +
           GetFingerMuscleName(index % kFingerMuscleCount);
}

// Fills a local object and publishes it last, so the accessors never hand out a partly filled set.
void InitHumanTraitNames()
{
    auto names = std::make_unique<TraitNames>();
    uint32_t bone = 0;
    for (; bone < kHumanBoneCount; ++bone)
        names->bones[bone] = GetHumanBoneName(bone);
    uint32_t muscle = 0;
    for (; muscle < kBodyMuscleCount; ++muscle)
        names->muscles[muscle] = GetBodyMuscleName(muscle);
    // Both counters run on from the body entries. The left hand takes bones 24-38 and muscles
    // 52-71, the right hand bones 39-53 and muscles 72-91. The side strings bring their own
    // trailing space, since the name functions add none after them.
    for (const char* side : {"Left ", "Right "})
    {
        for (int32_t handBone = 0; handBone < static_cast<int32_t>(kHandBoneCount); ++handBone)
            names->bones[bone++] = FingerBoneName(side, handBone);
        for (int32_t fingerMuscle = 0; fingerMuscle < static_cast<int32_t>(kFingerCount * kFingerMuscleCount);
             ++fingerMuscle)
            names->muscles[muscle++] = FingerMuscleName(side, fingerMuscle);
    }
    // A repeated call frees the earlier set here, and pointers obtained from it become invalid, as
    // they do after ReleaseHumanTraitNames.
    g_TraitNames = std::move(names);
}

void ReleaseHumanTraitNames() { g_TraitNames.reset(); }

// The pointer carries no length: readers have to stop at kHumanBoneNameCount here and at
// kMuscleNameCount for the muscles.
const std::string* HumanBoneNames() { return g_TraitNames != nullptr ? g_TraitNames->bones.data() : nullptr; }
const std::string* MuscleNames() { return g_TraitNames != nullptr ? g_TraitNames->muscles.data() : nullptr; }

uint32_t HumanNodeCount(const Human& human)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    return skeleton != nullptr ? skeleton->m_Node.size() : 0;
}
}  // namespace kinetra
