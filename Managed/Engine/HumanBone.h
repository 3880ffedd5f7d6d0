// MoxelEngine.HumanBone and SkeletonBone: the avatar records that pair a
// model's bone with a humanoid bone (and its limits), and give a bone's rest
// pose. Both cross to the engine field by field, strings as UTF-8 text.
#pragma once

#include <cstdint>

#include "Managed/Engine/Quaternion.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct HumanLimit
{
    Vector3 m_Min;
    Vector3 m_Max;
    Vector3 m_Center;
    float m_AxisLength;
    int32_t m_UseDefaultValues;
};

struct HumanBone
{
    ostrac::Ref<ostrac::String> boneName() const { return m_BoneName; }
    void set_boneName(const ostrac::Ref<ostrac::String>& value) { m_BoneName = value; }
    ostrac::Ref<ostrac::String> humanName() const { return m_HumanName; }
    void set_humanName(const ostrac::Ref<ostrac::String>& value) { m_HumanName = value; }

    ostrac::Ref<ostrac::String> m_BoneName;
    ostrac::Ref<ostrac::String> m_HumanName;
    HumanLimit limit{};
};

struct SkeletonBone
{
    ostrac::Ref<ostrac::String> name;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{};
    int32_t transformModified = 0;
};
}  // namespace MoxelEngine
