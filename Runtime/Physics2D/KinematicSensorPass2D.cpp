// The overlap test of non-dynamic sensors, one child shape pair at a time.
#include "Runtime/Physics2D/KinematicSensorPass2D.h"

#include <box2d/box2d.h>

#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"

namespace
{
// The library makes contacts only when at least one of the two bodies is dynamic, so this test
// picks out the pairs left to this pass.
bool IsNonDynamic(const b2Fixture& fixture) { return fixture.GetBody()->GetType() != b2_dynamicBody; }

// Tries every child of one shape against every child of the other and stops at the first overlap;
// a chain has one child for each edge.
bool ShapesOverlap(const b2Fixture& a, const b2Fixture& b)
{
    const b2Shape* shapeA = a.GetShape();
    const b2Shape* shapeB = b.GetShape();
    for (int32 childA = 0; childA < shapeA->GetChildCount(); ++childA)
    {
        for (int32 childB = 0; childB < shapeB->GetChildCount(); ++childB)
        {
            if (b2TestOverlap(shapeA, childA, shapeB, childB, a.GetBody()->GetTransform(), b.GetBody()->GetTransform()))
                return true;
        }
    }
    return false;
}

// Gathers one sensor's overlaps into the set shared by the whole run. It holds references only, so
// the sensor and the set must outlive the query.
class SensorQuery final : public b2QueryCallback
{
public:
    SensorQuery(const b2Fixture& sensor, std::set<std::pair<const b2Fixture*, const b2Fixture*>>& found)
        : m_Sensor(sensor), m_Found(found)
    {}

    bool ReportFixture(b2Fixture* other) override
    {
        // The costly shape test comes last. Returning true moves the query on to the next fixture,
        // where false would end it.
        if (other->GetBody() == m_Sensor.GetBody() || !IsNonDynamic(*other) ||
            !ContactFilter2D::ShouldCollide(m_Sensor, *other) || !ShapesOverlap(m_Sensor, *other))
            return true;
        // Ordering by address gives a pair one key whichever side finds it. Two sensors that
        // overlap find each other, yet the set holds one entry and the listener hears one begin.
        const b2Fixture* first = &m_Sensor < other ? &m_Sensor : other;
        const b2Fixture* second = &m_Sensor < other ? other : &m_Sensor;
        m_Found.emplace(first, second);
        return true;
    }

private:
    const b2Fixture& m_Sensor;
    std::set<std::pair<const b2Fixture*, const b2Fixture*>>& m_Found;
};
}  // namespace

// Builds the set of present overlaps, then reports only the differences from the last run.
void KinematicSensorPass2D::Run(b2World& world, CollisionListener2D& listener)
{
    std::set<Pair> current;
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // A disabled body has no boxes in the broad phase to query. Its earlier pairs are then
        // absent from the new set and end below.
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled())
            continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            if (!fixture->IsSensor())
                continue;
            SensorQuery query(*fixture, current);
            for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
                world.QueryAABB(&query, fixture->GetAABB(child));
        }
    }
    // With P and Q kept from the last run and Q and R found now, P ends, R begins and Q stays
    // silent. The kept pointers are dereferenced here, so ForgetFixture must run before a fixture
    // is freed.
    for (const Pair& pair : m_Pairs)
    {
        if (current.count(pair) == 0)
            listener.EndPair(*pair.first, *pair.second);
    }
    for (const Pair& pair : current)
    {
        if (m_Pairs.count(pair) == 0)
            listener.BeginPair(*pair.first, *pair.second, true);
    }
    // Swapped only after both loops, which need the old set and the new one side by side.
    m_Pairs.swap(current);
}

void KinematicSensorPass2D::ForgetFixture(const b2Fixture& fixture, CollisionListener2D& listener)
{
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();)
    {
        if (it->first == &fixture || it->second == &fixture)
        {
            // The end is reported before the erase, because the pair's pointers live in the node
            // being removed.
            listener.EndPair(*it->first, *it->second);
            it = m_Pairs.erase(it);
        }
        else
            ++it;
    }
}
