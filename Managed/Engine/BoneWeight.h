// BoneWeight: the four bone influences of one skinned vertex.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine
{
struct BoneWeight
{
    float m_Weight0, m_Weight1, m_Weight2, m_Weight3;
    int32_t m_BoneIndex0, m_BoneIndex1, m_BoneIndex2, m_BoneIndex3;

    float weight0() const { return m_Weight0; }
    void set_weight0(float value) { m_Weight0 = value; }
    float weight1() const { return m_Weight1; }
    void set_weight1(float value) { m_Weight1 = value; }
    float weight2() const { return m_Weight2; }
    void set_weight2(float value) { m_Weight2 = value; }
    float weight3() const { return m_Weight3; }
    void set_weight3(float value) { m_Weight3 = value; }
    int32_t boneIndex0() const { return m_BoneIndex0; }
    void set_boneIndex0(int32_t value) { m_BoneIndex0 = value; }
    int32_t boneIndex1() const { return m_BoneIndex1; }
    void set_boneIndex1(int32_t value) { m_BoneIndex1 = value; }
    int32_t boneIndex2() const { return m_BoneIndex2; }
    void set_boneIndex2(int32_t value) { m_BoneIndex2 = value; }
    int32_t boneIndex3() const { return m_BoneIndex3; }
    void set_boneIndex3(int32_t value) { m_BoneIndex3 = value; }

    // Equal indices and exactly equal weights.
    bool Equals(const ostrac::Object* other) const;
    int32_t GetHashCode() const;
};

// Equal indices and weights == as a Vector4 (tolerant).
bool operator==(const BoneWeight& lhs, const BoneWeight& rhs);
bool operator!=(const BoneWeight& lhs, const BoneWeight& rhs);

// The engine reads and writes it in place: 32 bytes, fields in declared order.
static_assert(sizeof(BoneWeight) == 32 && std::is_trivially_copyable_v<BoneWeight> && std::is_standard_layout_v<BoneWeight>);
}  // namespace MoxelEngine
