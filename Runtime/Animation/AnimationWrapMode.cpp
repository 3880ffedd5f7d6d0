// Wrapping a state's time into its clip's range.
#include "Runtime/Animation/AnimationWrapMode.h"

#include <algorithm>
#include <cmath>

// Maps a time into a range by clamping, repeating or mirroring, computed in double before
// narrowing to float.
float WrapAnimationTime(float time, float start, float end, int32_t wrapMode)
{
    if (time >= start && time < end)
        return time;
    const double length = static_cast<double>(end) - start;
    const double offset = static_cast<double>(time) - start;
    switch (wrapMode)
    {
    case kWrapModeOnce:
    case kWrapModeClampForever:
        return std::clamp(time, start, end);
    case kWrapModeLoop:
        if (!(length > 0.0))
            return start;
        // Floor also handles times before the start: in [1, 3], time 0 has offset -1, which
        // becomes 1 and shows 2.
        return static_cast<float>(start + (offset - length * std::floor(offset / length)));
    case kWrapModePingPong: {
        if (!(length > 0.0))
            return start;
        const double cycle = offset - 2.0 * length * std::floor(offset / (2.0 * length));
        // The second half of a cycle runs backwards: in [0, 2], time 3 gives 2 - |3 - 2| = 1.
        return static_cast<float>(start + (length - std::fabs(cycle - length)));
        }
        default:
            return time;
    }
}
