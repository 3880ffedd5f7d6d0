// Wrapping a state's running time into its clip.
#include "Runtime/Animation/AnimationWrapMode.h"

#include <algorithm>
#include <cmath>

float WrapAnimationTime(float time, float length, int32_t wrapMode)
{
    if (!(length > 0.0f))
        return 0.0f;
    switch (wrapMode)
    {
        case kWrapModeLoop:
        {
            const float wrapped = std::fmod(time, length);
            return wrapped < 0.0f ? wrapped + length : wrapped;
        }
        case kWrapModePingPong:
        {
            float wrapped = std::fmod(std::fabs(time), 2.0f * length);
            return wrapped > length ? 2.0f * length - wrapped : wrapped;
        }
        default:
            return std::clamp(time, 0.0f, length);
    }
}
