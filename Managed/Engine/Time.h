// MoxelEngine.Time: the game clock as the time manager keeps it. Game time
// and the frame delta are scaled by timeScale; the unscaled values and the
// real time are not.
#pragma once

#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine
{
class Time : public ostrac::Object
{
public:
    // Seconds of game time at this frame.
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    // 0 to 100; any other value logs "Time.timeScale is out of range. Needs
    // to be between 0 and 100." and keeps the scale.
    static void set_timeScale(float value);
    // Real seconds since the player started.
    static float realtimeSinceStartup();
};
}  // namespace MoxelEngine
