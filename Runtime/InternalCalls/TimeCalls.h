// The internal calls of Time: its property table.
#pragma once

#include "Runtime/InternalCalls/PropertyCalls.h"

// Seconds of game time at this frame and the frame's delta, both scaled by
// timeScale; the unscaled values and the real time since the player started
// are not. A timeScale outside 0 to 100 logs "Time.timeScale is out of
// range. Needs to be between 0 and 100." and keeps the scale.
#define MOXEL_TIME_PROPERTIES(Property)                                                                                \
    Property(Time, time, float, StaticReadOnly) Property(Time, deltaTime, float, StaticReadOnly)                       \
        Property(Time, unscaledTime, float, StaticReadOnly) Property(Time, unscaledDeltaTime, float, StaticReadOnly)   \
            Property(Time, timeScale, float, Static) Property(Time, realtimeSinceStartup, float, StaticReadOnly)

namespace MoxelEngine::Calls::Time
{
MOXEL_TIME_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)
}  // namespace MoxelEngine::Calls::Time
