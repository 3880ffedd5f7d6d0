// The wrap modes of animation states and clips: what a state's time does
// past the end of its clip.
#pragma once

#include <cstdint>

enum AnimationWrapMode : int32_t
{
    // A state's "use the clip's own mode"; a clip with it plays once.
    kWrapModeDefault = 0,
    kWrapModeOnce = 1,
    kWrapModeLoop = 2,
    kWrapModePingPong = 4,
    kWrapModeClampForever = 8,
};

// The time inside [0, length] that a state at `time` shows under the mode.
float WrapAnimationTime(float time, float length, int32_t wrapMode);
