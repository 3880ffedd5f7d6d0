// IslandSleep2D: puts islands of resting bodies to sleep with the settings'
// run-time values, since the packaged library compiles its own in. The world
// steps with the library's sleeping off; after each step this pass walks the
// islands of awake bodies through touching, enabled, non-sensor contacts and
// joints (static bodies end a walk), keeps each body's time at rest, and
// puts an island to sleep when its least time reaches the time to sleep, as
// the library's own rule does. A body that may not sleep keeps its island
// awake.
#pragma once

#include <unordered_map>
#include <vector>

class b2Body;
class b2World;

struct SleepTuning2D
{
    float timeToSleep;
    float linearTolerance;
    // Radians per second.
    float angularTolerance;
};

class IslandSleep2D
{
public:
    void Run(b2World& world, float timeStep, const SleepTuning2D& tuning);
    // The body's time at rest so far; 0 for a body that moves or sleeps.
    float GetSleepTime(const b2Body& body) const;
    // Before the body goes away, so a new body at its address starts afresh.
    void ForgetBody(const b2Body& body) { m_SleepTimes.erase(&body); }

private:
    void CollectIsland(b2Body& seed);

    std::unordered_map<const b2Body*, float> m_SleepTimes;
    std::unordered_map<const b2Body*, float> m_NextSleepTimes;
    std::vector<b2Body*> m_Island;
    std::vector<b2Body*> m_Stack;
};
