// MoxelEngine.AnimatorTransitionInfo: what the engine reports of a running
// transition between animator states, its names as name hashes.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct AnimatorTransitionInfo
{
    // Bits of m_TransitionType.
    static constexpr int32_t kFromEntryNode = 2;
    static constexpr int32_t kToExitNode = 4;

    int32_t fullPathHash() const { return m_FullPath; }
    int32_t userNameHash() const { return m_UserName; }
    int32_t nameHash() const { return m_Name; }
    float normalizedTime() const { return m_NormalizedTime; }
    bool anyState() const { return m_AnyState; }
    bool entry() const { return (m_TransitionType & kFromEntryNode) != 0; }
    bool exit() const { return (m_TransitionType & kToExitNode) != 0; }

    // The name's hash is the transition's name's, else its full path's.
    bool IsName(const ostrac::Ref<ostrac::String>& name) const;
    bool IsUserName(const ostrac::Ref<ostrac::String>& name) const;

    int32_t m_FullPath;
    int32_t m_UserName;
    int32_t m_Name;
    float m_NormalizedTime;
    // One byte, then three of alignment.
    bool m_AnyState;
    int32_t m_TransitionType;
};

static_assert(sizeof(AnimatorTransitionInfo) == 24 && std::is_trivially_copyable_v<AnimatorTransitionInfo> &&
              std::is_standard_layout_v<AnimatorTransitionInfo>);
}  // namespace MoxelEngine
