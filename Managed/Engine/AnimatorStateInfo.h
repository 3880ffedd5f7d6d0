// MoxelEngine.AnimatorStateInfo: what the engine reports of an animator
// state, its names, path and tag as name hashes (Animator.StringToHash).
#pragma once

#include <cstdint>
#include <type_traits>

#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct AnimatorStateInfo
{
    int32_t shortNameHash() const { return m_Name; }
    int32_t nameHash() const { return m_Path; }
    int32_t fullPathHash() const { return m_FullPath; }
    float normalizedTime() const { return m_NormalizedTime; }
    float length() const { return m_Length; }
    int32_t tagHash() const { return m_Tag; }
    bool loop() const { return m_Loop != 0; }

    // The name's hash is the full path's, the name's or the short name's.
    bool IsName(const ostrac::Ref<ostrac::String>& name) const;
    bool IsTag(const ostrac::Ref<ostrac::String>& tag) const;

    int32_t m_Name;
    int32_t m_Path;
    int32_t m_FullPath;
    float m_NormalizedTime;
    float m_Length;
    int32_t m_Tag;
    int32_t m_Loop;
};

static_assert(sizeof(AnimatorStateInfo) == 28 && std::is_trivially_copyable_v<AnimatorStateInfo> &&
              std::is_standard_layout_v<AnimatorStateInfo>);
}  // namespace MoxelEngine
