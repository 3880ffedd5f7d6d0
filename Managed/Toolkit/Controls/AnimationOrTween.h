// AnimationOrTween: the play-direction vocabulary shared by tweens,
// animation playback and the button behaviours. A DisableCondition's value
// is the Direction after which the object is disabled, so the two compare
// directly.
#pragma once

#include <cstdint>

namespace toolkit::AnimationOrTween
{
enum class Direction : int32_t
{
    Reverse = -1,
    Toggle = 0,
    Forward = 1,
};

enum class EnableCondition : int32_t
{
    DoNothing = 0,
    EnableThenPlay = 1,
};

enum class DisableCondition : int32_t
{
    DisableAfterReverse = -1,
    DoNotDisable = 0,
    DisableAfterForward = 1,
};

constexpr Direction AsDirection(DisableCondition condition) { return static_cast<Direction>(condition); }
}  // namespace toolkit::AnimationOrTween
