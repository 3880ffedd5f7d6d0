// KinematicSensorPass2D: the pairs the library never makes, a sensor fixture
// on a static or kinematic body overlapping a fixture of another static or
// kinematic body. After each step it pairs each such sensor with the
// fixtures its box overlaps, asks the contact filter, tests the shapes, and
// hands the begin and end of each pair to the listener as the library's
// contacts do.
#pragma once

#include <set>
#include <utility>

class b2Fixture;
class b2World;
class CollisionListener2D;

class KinematicSensorPass2D
{
public:
    void Run(b2World& world, CollisionListener2D& listener);
    // Ends the fixture's pairs before the fixture goes away.
    void ForgetFixture(const b2Fixture& fixture, CollisionListener2D& listener);
    void Clear() { m_Pairs.clear(); }
    size_t GetPairCount() const { return m_Pairs.size(); }

private:
    using Pair = std::pair<const b2Fixture*, const b2Fixture*>;
    std::set<Pair> m_Pairs;
};
