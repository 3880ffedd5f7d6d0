// The island walk and the sleep rule. A body's time is kept only while it
// is awake and resting, so times of destroyed or sleeping bodies are
// dropped at the next pass.
#include "Runtime/Physics2D/IslandSleep2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>

// Puts whole islands of resting bodies to sleep together. Run starts from each awake, enabled,
// non-static body not yet reached, has CollectIsland gather what touching contacts and joints link
// to it, then advances or clears each member's time. m_NextSleepTimes serves both as the walk's
// visited set and as the new times, so Run clears it before the first walk and swaps it into
// m_SleepTimes at the end. m_Island and m_Stack hold one island at a time.
void IslandSleep2D::CollectIsland(b2Body& seed)
{
    m_Island.clear();
    m_Stack.clear();
    m_Stack.push_back(&seed);
    m_NextSleepTimes.emplace(&seed, 0.0f);
    while (!m_Stack.empty())
    {
        b2Body* body = m_Stack.back();
        m_Stack.pop_back();
        m_Island.push_back(body);
        for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next)
        {
            const b2Contact* contact = edge->contact;
            if (!contact->IsEnabled() || !contact->IsTouching() || contact->GetFixtureA()->IsSensor() ||
                contact->GetFixtureB()->IsSensor())
                continue;
            b2Body* other = edge->other;
            // Static bodies link nothing, so two piles on one floor sleep separately. Marking a
            // body as it is pushed keeps it from being stacked twice.
            if (other->GetType() != b2_staticBody && m_NextSleepTimes.emplace(other, 0.0f).second)
                m_Stack.push_back(other);
        }
        for (b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next)
        {
            b2Body* other = edge->other;
            // The library destroys a disabled body's contacts but keeps its joints, so the enabled
            // test is needed only here.
            if (other->IsEnabled() && other->GetType() != b2_staticBody && m_NextSleepTimes.emplace(other, 0.0f).second)
                m_Stack.push_back(other);
        }
    }
}

void IslandSleep2D::Run(b2World& world, float timeStep, const SleepTuning2D& tuning)
{
    m_NextSleepTimes.clear();
    const float linearToleranceSqr = tuning.linearTolerance * tuning.linearTolerance;
    const float angularToleranceSqr = tuning.angularTolerance * tuning.angularTolerance;
    for (b2Body* seed = world.GetBodyList(); seed != nullptr; seed = seed->GetNext())
    {
        if (!seed->IsAwake() || !seed->IsEnabled() || seed->GetType() == b2_staticBody ||
            m_NextSleepTimes.count(seed) != 0)
            continue;
        CollectIsland(*seed);
        float leastSleepTime = FLT_MAX;
        for (b2Body* body : m_Island)
        {
            float& time = m_NextSleepTimes[body];
            const float angular = body->GetAngularVelocity();
            const b2Vec2& linear = body->GetLinearVelocity();
            if (!body->IsSleepingAllowed() || angular * angular > angularToleranceSqr ||
                b2Dot(linear, linear) > linearToleranceSqr)
                time = 0.0f;
            else
            {
                // A body without an earlier time starts at one timeStep.
                auto previous = m_SleepTimes.find(body);
                time = (previous != m_SleepTimes.end() ? previous->second : 0.0f) + timeStep;
            }
            leastSleepTime = std::min(leastSleepTime, time);
        }
        // The least rested member rules: times of 0.6 and 0 keep both bodies awake.
        if (leastSleepTime < tuning.timeToSleep)
            continue;
        for (b2Body* body : m_Island)
        {
            body->SetAwake(false);
            // The count starts again from zero once the body wakes.
            m_NextSleepTimes[body] = 0.0f;
        }
    }
    m_SleepTimes.swap(m_NextSleepTimes);
}

float IslandSleep2D::GetSleepTime(const b2Body& body) const
{
    auto found = m_SleepTimes.find(&body);
    return found != m_SleepTimes.end() ? found->second : 0.0f;
}
