// Wind on particles: the active zone list's order and membership, the
// gathered records with their pulse and their read of values that are not
// finite, and the push of directional and spherical zones.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/ParticleSystem/Modules/MotionModules.h"
#include "Runtime/Terrain/WindZone.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleFixture.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"
#include "Tests/Runtime/ParticleSystem/ParticleTolerances.h"

namespace
{
// The pulse at time 0: 1 + magnitude × 0.333 × (cos 0 + cos 0 + cos 0).
constexpr float kPulseAtZero = 1.0f + WindZone::kDefaultPulseMagnitude * 0.333f * 3.0f;

class Wind : public ParticleScene
{
protected:
    // Everything but mode and radius keeps the component's defaults, which the expected strengths
    // below rely on. The scene's game object carries the zone, so tests remove a zone by
    // destroying that object.
    WindZone* AddZone(const Vector3f& position, int32_t mode, float radius = WindZone::kDefaultRadius)
    {
        Moxel::GameObject* object = MakeGameObject(position);
        auto* zone = static_cast<WindZone*>(AddComponentToGameObject(*object, WindZone::kClassID, nullptr));
        zone->m_Mode = mode;
        zone->m_Radius = radius;
        return zone;
    }

    // The list is circular and its head is a sentinel without a zone of its own. The walk
    // therefore starts at head.next and ends on returning to the head; an empty list gives an
    // empty vector.
    static std::vector<const WindZone*> ActiveZones()
    {
        std::vector<const WindZone*> zones;
        const WindZoneNode& head = GetActiveWindZones();
        for (const WindZoneNode* node = head.next; node != &head; node = node->next)
            zones.push_back(node->zone);
        return zones;
    }

    // A world-space system's bounds around the origin, half size `extent`.
    static ParticleSystemPlayback BoundsAround(float extent)
    {
        ParticleSystemPlayback playback;
        playback.boundsMin = Vector3f(-extent, -extent, -extent);
        playback.boundsMax = Vector3f(extent, extent, extent);
        return playback;
    }
};

// Order is by time of joining, not of creation: a zone that is switched off and on again goes to
// the end. Destroying the game object must also unlink its zone, or the list would keep a node of
// a dead component.
TEST_F(Wind, ZonesJoinInOrderWhileEnabledAndLeaveWhenDisabledOrDestroyed)
{
    WindZone* first = AddZone(Vector3f(0, 0, 0), WindZone::kDirectional);
    WindZone* second = AddZone(Vector3f(1, 0, 0), WindZone::kDirectional);
    EXPECT_EQ((std::vector<const WindZone*>{first, second}), ActiveZones());
    first->SetEnabled(false);
    EXPECT_EQ((std::vector<const WindZone*>{second}), ActiveZones());
    first->SetEnabled(true);
    EXPECT_EQ((std::vector<const WindZone*>{second, first}), ActiveZones());
    DestroyObjectWithChecks(&second->GetGameObject(), false);
    EXPECT_EQ((std::vector<const WindZone*>{first}), ActiveZones());
}

TEST_F(Wind, GatheringCopiesEachZoneWithItsPulseAndReadsNonFiniteValuesAsDefaults)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    WindZone* zone = AddZone(Vector3f(1, 2, 3), WindZone::kSpherical);
    zone->m_Radius = nan;
    zone->m_WindMain = std::numeric_limits<float>::infinity();
    // At time 0 any finite frequency drops out of the pulse, but 0 × NaN is still NaN. The
    // strength checked below is finite only if the frequency is replaced before it is used.
    zone->m_WindPulseFrequency = nan;
    ExternalForcesModule module;
    module.GatherWindZones(0.0);
    ASSERT_EQ(1u, module.GetWindZones().size());
    // This refers into the module's own list, so it is read only before ReleaseWindZones empties
    // that list.
    const ExternalForcesModule::WindZoneRecord& record = module.GetWindZones()[0];
    EXPECT_FLOAT_EQ(3.0f, record.position.z);
    // The object is not rotated, so its forward axis is +z.
    EXPECT_FLOAT_EQ(1.0f, record.direction.z);
    EXPECT_EQ(WindZone::kDefaultRadius, record.radius);
    EXPECT_NEAR(WindZone::kDefaultWindMain * kPulseAtZero, record.strength, kTolerance);
    module.ReleaseWindZones();
    EXPECT_TRUE(module.GetWindZones().empty());

    // Each value is finite and passes as it is, but their product is near 9e76, while a float ends
    // near 3.4e38. The check for finite values therefore has to cover the computed strength as
    // well as the inputs.
    zone->m_WindMain = 3e38f;
    zone->m_WindPulseMagnitude = 3e38f;
    module.GatherWindZones(0.0);
    ASSERT_EQ(1u, module.GetWindZones().size());
    EXPECT_EQ(0.0f, module.GetWindZones()[0].strength) << "a product past the float's range pushes nothing";
}

TEST_F(Wind, ADirectionalZoneBlowsAlongItsForwardAxis)
{
    // The zone stands 50 units away from bounds of half size 1 and still has to push, as a
    // directional zone has no reach to test.
    AddZone(Vector3f(50, 0, 0), WindZone::kDirectional);
    ExternalForcesModule module;
    module.multiplier = 0.5f;
    module.GatherWindZones(0.0);
    ParticleSystemConfig config;
    config.moveWithTransform = false;
    const ParticleSystemPlayback playback = BoundsAround(1.0f);
    ParticleBuffer particles;
    FillParticles(particles, 2);
    module.Update(config, playback, particles, 0, 2, 0.1f);
    // Velocity gains strength × multiplier × time step. The default main wind is not in the
    // product, so the expected value counts on it being 1, and on the particles starting at rest.
    EXPECT_NEAR(kPulseAtZero * 0.5f * 0.1f, particles.velocity[1].z, kTolerance);
    EXPECT_NEAR(0.0f, particles.velocity[1].x, kTolerance);
}

// A particle at the centre gets nothing, one at half the radius three
// quarters of the strength, and a zone that misses the bounds or has no
// size pushes nobody (and makes no NaN).
TEST_F(Wind, ASphericalZonePullsTowardsItsCentreAndFadesToItsRadius)
{
    // The push fits 1 - (distance / radius)²: at 2 of 4 units that is 1 - 4/16 = 0.75, where a
    // linear fade would give 0.5. At 4.5 units the zone does touch the bounds, so the particle's
    // own distance has to rule it out. The zone at x = 10 reaches down to x = 6 and misses bounds
    // that end at 1.
    const struct
    {
        Vector3f zone;
        float radius;
        float extent;
        Vector3f particle;
        // Speed gained towards the centre. Particles sit on the +x side, so the velocity is
        // expected to be -push.
        float push;
        const char* what;
    } cases[] = {
        {Vector3f(0, 0, 0), 4.0f, 1.0f, Vector3f(0, 0, 0), 0.0f, "at the centre"},
        {Vector3f(0, 0, 0), 4.0f, 3.0f, Vector3f(2, 0, 0), 0.75f, "at half the radius"},
        {Vector3f(0, 0, 0), 4.0f, 5.0f, Vector3f(4.5f, 0, 0), 0.0f, "beyond the radius"},
        {Vector3f(10, 0, 0), 4.0f, 1.0f, Vector3f(1, 0, 0), 0.0f, "not touching the bounds"},
        {Vector3f(0, 0, 0), 0.0f, 1.0f, Vector3f(0, 0, 0), 0.0f, "radius 0"},
        {Vector3f(0, 0, 0), -2.0f, 1.0f, Vector3f(1, 0, 0), 0.0f, "negative radius"},
    };
    for (const auto& c : cases)
    {
        WindZone* zone = AddZone(c.zone, WindZone::kSpherical, c.radius);
        // No pulse leaves the plain main wind as strength. It is set before gathering, because the
        // module works from copied records.
        zone->m_WindPulseMagnitude = 0.0f;
        ExternalForcesModule module;
        module.GatherWindZones(0.0);
        ParticleSystemConfig config;
        config.moveWithTransform = false;
        ParticleBuffer particles;
        FillParticles(particles, 1);
        particles.position[0] = c.particle;
        // A step of one second makes the gained velocity equal to the push.
        module.Update(config, BoundsAround(c.extent), particles, 0, 1, 1.0f);
        const Vector3f v = particles.velocity[0];
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.what;
        EXPECT_NEAR(-c.push, v.x, kTolerance) << c.what;
        // Zones left alive would be gathered again by the next case and add their push to its
        // result.
        DestroyObjectWithChecks(&zone->GetGameObject(), false);
    }
}
}  // namespace
