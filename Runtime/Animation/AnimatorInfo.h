// What the animator tells an event's method about the state and the clip
// that fired it. The state information is laid out as scripts see it.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/PPtr.h"

class Object;

struct AnimatorStateInfo
{
    int32_t m_Name = 0;
    int32_t m_Path = 0;
    int32_t m_FullPath = 0;
    float m_NormalizedTime = 0.0f;
    float m_Length = 0.0f;
    int32_t m_Tag = 0;
    int32_t m_Loop = 0;
};

static_assert(sizeof(AnimatorStateInfo) == 28);

struct AnimatorClipInfo
{
    PPtr<Object> clip;
    float weight = 0.0f;
};
