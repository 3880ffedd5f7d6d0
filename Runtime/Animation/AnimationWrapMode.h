// The wrap modes of animation states and clips: what a state's time does
// outside its clip's range.
#pragma once

#include <cstdint>

enum AnimationWrapMode : int32_t
{
    // A clip's "use the component's mode"; a state with it plays once and
    // fades out at the end.
    kWrapModeDefault = 0,
    // "Clamp" is another name of Once.
    kWrapModeOnce = 1,
    kWrapModeLoop = 2,
    kWrapModePingPong = 4,
    kWrapModeClampForever = 8,
};

// The time the mode shows for `time` in the range [start, end]. A time
// inside [start, end) is kept by every mode; Default and modes the engine
// does not know keep every time. Under Loop and PingPong a range of no
// length shows its start.
float WrapAnimationTime(float time, float start, float end, int32_t wrapMode);
