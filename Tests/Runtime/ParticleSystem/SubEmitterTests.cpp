// Sub-emitters: a death burst at the dying particle along its motion, a
// collision burst where the particle met a plane, the
// emission frame of a moving parent, records aged in fixed steps and capped
// by the target's lifetime, a local-space target, the frame's record
// capacity, birth children within their delay and duration, and a system
// naming itself.
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"

namespace
{
class SubEmitters : public ParticleScene
{
protected:
    // Both references point to components of root game objects, which the base fixture destroys.
    // The target stands at x = 5, so its local space differs from the world.
    SubEmitters() : m_Parent(*AddSystem(*MakeGameObject())), m_Target(*AddSystem(*MakeGameObject(Vector3f(5, 0, 0))))
    {
        // The step of 0.02 s is what record ages are rounded down to below. The clock is shared
        // state, so the destructor puts the default back.
        SetParticleClock(ParticleClock{0.02f, 0.0});
        m_Parent.GetConfig().moveWithTransform = false;
        // The parent's particles come only from the tests unless one turns emission on, so the
        // number of triggers is known exactly.
        m_Parent.GetEmissionModule().enabled = false;
        m_Parent.GetSubModule().enabled = true;
        m_Target.GetConfig().moveWithTransform = false;
        m_Target.GetConfig().looping = false;
        m_Target.GetInitialModule().maxNumParticles = 5000;
        // Straight along the emission frame's z axis.
        m_Target.GetShapeModule().enabled = false;
        // With a zero rate and one burst of five at time 0, the target's particle count is five
        // times the number of triggers.
        EmissionModule& emission = m_Target.GetEmissionModule();
        emission.rate.scalar = 0.0f;
        emission.rate.baked = emission.rate.Bake(0.0f);
        emission.m_BurstCount = 1;
        emission.burstTimes[0] = 0.0f;
        emission.burstCounts[0] = 5;
    }
    ~SubEmitters() override { SetParticleClock(ParticleClock{}); }

    void Name(int slot, ParticleSystem& target)
    {
        // The slot decides the event: in these tests 1 is a birth, 2 a collision and 4 a death.
        // Tests name targets before PrepareUpdate, which gathers them.
        m_Parent.GetSubModule().emitters[slot] = PPtr<ParticleSystem>(target.GetInstanceID());
    }

    // n parent particles at (1, 2, 3) with the given velocity and lifetime left.
    void PlaceMoving(size_t n, const Vector3f& velocity, float lifetime)
    {
        // PlaceParticles leaves the start lifetime at 5, so the value set below also fixes the
        // age: 0.005 left means 4.995 old.
        PlaceParticles(m_Parent, std::vector<Vector3f>(n, Vector3f(1, 2, 3)));
        for (size_t i = 0; i < n; ++i)
        {
            m_Parent.GetParticles().velocity[i] = velocity;
            m_Parent.GetParticles().lifetime[i] = lifetime;
        }
    }

    // One update of the parent as the frame runs it: prepared, stepped in or
    // out of a job, finished.
    void UpdateParent(float dt, bool inJob)
    {
        m_Parent.Play(false);
        // The flag decides where a trigger goes: recorded while in a job, emitted at once
        // otherwise. It is cleared before FinishUpdate, which runs outside the job and applies the
        // records.
        m_Parent.GetPlayback().inJob = inJob;
        m_Parent.PrepareUpdate(dt, 0.0);
        m_Parent.Update(dt);
        m_Parent.GetPlayback().inJob = false;
        m_Parent.FinishUpdate();
    }

    ParticleSystem& m_Parent;
    ParticleSystem& m_Target;
};

TEST_F(SubEmitters, ADeathBurstStartsAtTheDyingParticleAlongItsMotion)
{
    Name(4, m_Target);
    // A lifetime of 0.005 is shorter than the 0.02 step, so the particle dies within this update.
    PlaceMoving(1, Vector3f(10, 0, 0), 0.005f);
    UpdateParent(0.02f, false);
    EXPECT_EQ(0u, m_Parent.GetParticles().GetCount());
    EXPECT_TRUE(m_Target.GetPlayback().isSubEmitter);
    EXPECT_TRUE(m_Target.GetPlayback().stopEmitting) << "a target never emits by itself";
    const ParticleBuffer& pending = m_Target.GetPendingParticles();
    ASSERT_EQ(5u, pending.GetCount()) << "outside a job the burst goes straight into the pending buffer";
    for (size_t i = 0; i < 5; ++i)
    {
        // One step at speed 10 would carry the particle from x = 1 to 1.2, so the tolerance
        // clearly separates the two places.
        EXPECT_NEAR(1.0f, pending.position[i].x, 1e-3f) << "where the particle died, before the step moved it";
        // Normalised, so the target's own start speed has no bearing on the check.
        const Vector3f direction = pending.velocity[i] / Magnitude(pending.velocity[i]);
        EXPECT_NEAR(1.0f, direction.x, 1e-5f) << "the target's forward runs along the dying particle's motion";
    }
    EXPECT_TRUE(m_Target.IsPlaying());
    EXPECT_GE(m_Target.GetUpdateListIndex(), 0) << "woken";
}

TEST_F(SubEmitters, ACollisionEmitsWhereTheParticleMeetsThePlane)
{
    Name(2, m_Target);
    CollisionModule& collision = m_Parent.GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kPlanesType;
    PlaceMoving(2, Vector3f(0, -5, 0), 4.0f);
    // The second particle falls from 9 to 8.9, far above the floor, so a burst for it would show
    // up as ten pending particles.
    m_Parent.GetParticles().position[1] = Vector3f(1, 9, 3);
    m_Parent.Play(false);
    m_Parent.GetPlayback().inJob = false;
    m_Parent.PrepareUpdate(0.02f, 0.0);
    // A floor at y 1.95, which the first particle reaches in this step.
    m_Parent.GetPlayback().collisionPlanes[0] = Plane{Vector3f(0, 1, 0), -1.95f};
    // The plane goes in between PrepareUpdate and Update, so the step works with exactly this one.
    m_Parent.GetPlayback().collisionPlaneCount = 1;
    m_Parent.Update(0.02f);
    ASSERT_EQ(2u, m_Parent.GetParticles().GetCount()) << "a bounce kills nothing";
    const ParticleBuffer& pending = m_Target.GetPendingParticles();
    ASSERT_EQ(5u, pending.GetCount()) << "one collision, one burst";
    // From 2.0 to 1.9 through the plane's contact height 1.96 (one radius
    // off it), reflected back up to 2.02.
    for (size_t i = 0; i < pending.GetCount(); ++i)
        EXPECT_NEAR(2.02f, pending.position[i].y, 1e-3f) << "at the particle as it bounced";
}

TEST_F(SubEmitters, RecordsOfAJobAreAppliedAfterItAndAgedInFixedSteps)
{
    Name(4, m_Target);
    PlaceMoving(3, Vector3f(0, 0, 10), 0.005f);
    m_Parent.Play(false);
    m_Parent.GetPlayback().inJob = true;
    m_Parent.PrepareUpdate(0.02f, 0.0);
    m_Parent.Update(0.02f);
    // Three deaths make three records, one per trigger and not per particle. Finishing turns them
    // into 3 * 5 = 15 live particles and empties the list.
    EXPECT_EQ(3u, m_Parent.GetSubEmitters().GetRecordCount());
    EXPECT_EQ(0u, m_Target.GetParticles().GetCount() + m_Target.GetPendingParticles().GetCount())
        << "the job never touches the target";
    m_Parent.GetPlayback().inJob = false;
    m_Parent.FinishUpdate();
    EXPECT_EQ(15u, m_Target.GetParticles().GetCount());
    EXPECT_EQ(0u, m_Parent.GetSubEmitters().GetRecordCount());

    const float startLifetime = m_Target.GetInitialModule().startLifetime.GetRange().max;
    const struct
    {
        // The age is cut down to whole steps of 0.02: 0.05 holds two, giving 0.04, and 0.01 holds
        // none. A negative second value marks the case in which no particle may survive.
        float age, aged;
    } cases[] = {{0.05f, 0.04f}, {0.01f, 0.0f}, {1.0e6f, -1.0f}};
    for (const auto& c : cases)
    {
        m_Target.Clear(false);
        SubEmission record{0.0f, 0.0f, Vector3f(0, 0, 0), Vector3f(0, 0, 1), SubModule::kDeath, 0, 1, 0, 0.0001f,
                           0.0f, c.age};
        // Passing false puts the particles into the live buffer; the next test passes true and
        // reads the pending one.
        m_Target.EmitSubEmission(record, false);
        if (c.aged < 0.0f)
        {
            EXPECT_EQ(0u, m_Target.GetParticles().GetCount()) << "a record older than any life makes nothing lasting";
            // There is no particle at index 0 to look at in this case.
            continue;
        }
        ASSERT_EQ(1u, m_Target.GetParticles().GetCount()) << c.age;
        EXPECT_NEAR(startLifetime - c.aged, m_Target.GetParticles().lifetime[0], 1e-4f) << c.age;
    }
}

TEST_F(SubEmitters, TheEmissionFrameFollowsTheParentsMotionAndTheTargetsSpace)
{
    // The direction follows the velocity and falls back to +z when that is zero. In the last row
    // the target simulates in local space, so the world position 6 becomes 6 - 5 = 1, the target
    // standing at x = 5.
    const struct
    {
        Vector3f velocity;
        bool targetLocal;
        Vector3f position, direction;
    } cases[] = {
        {Vector3f(10, 0, 0), false, Vector3f(6, 0, 0), Vector3f(1, 0, 0)},
        {Vector3f(0, -3, 0), false, Vector3f(6, 0, 0), Vector3f(0, -1, 0)},
        {Vector3f(0, 0, 0), false, Vector3f(6, 0, 0), Vector3f(0, 0, 1)},
        {Vector3f(10, 0, 0), true, Vector3f(1, 0, 0), Vector3f(1, 0, 0)},
    };
    for (const auto& c : cases)
    {
        m_Target.Clear(false);
        m_Target.GetConfig().moveWithTransform = c.targetLocal;
        // A zero-length prepare lets the target take up the new space before it emits.
        m_Target.PrepareUpdate(0.0f, 0.0);
        SubEmission record{0.0f, 0.0f, Vector3f(6, 0, 0), c.velocity, SubModule::kBirth, 0, 1, 0, 0.0001f, 0.0f, 0.0f};
        m_Target.EmitSubEmission(record, true);
        const ParticleBuffer& pending = m_Target.GetPendingParticles();
        ASSERT_EQ(1u, pending.GetCount());
        EXPECT_NEAR(c.position.x, pending.position[0].x, 1e-4f) << c.targetLocal;
        const Vector3f direction = pending.velocity[0] / Magnitude(pending.velocity[0]);
        EXPECT_NEAR(c.direction.x, direction.x, 1e-5f) << c.velocity.x << " " << c.velocity.y;
        EXPECT_NEAR(c.direction.y, direction.y, 1e-5f);
        EXPECT_NEAR(c.direction.z, direction.z, 1e-5f);
    }
}

// Every particle dies in the same step and each burst is a single particle, so the final count
// equals the number of records kept. The update runs as a job because deaths outside one are not
// recorded.
TEST_F(SubEmitters, TriggersBeyondTheFramesCapacityAreLost)
{
    Name(4, m_Target);
    m_Target.GetEmissionModule().burstCounts[0] = 1;
    PlaceMoving(ParticleSubEmitters::kMaxRecords + 100, Vector3f(0, 0, 1), 0.005f);
    UpdateParent(0.02f, true);
    EXPECT_EQ(ParticleSubEmitters::kMaxRecords, m_Target.GetParticles().GetCount());
}

TEST_F(SubEmitters, TheFramesCapacityFollowsItsParticleStepsAndTargets)
{
    Name(4, m_Target);
    // The same system in two slots counts as two targets, since either event may trigger it.
    Name(2, m_Target);
    m_Parent.GetEmissionModule().enabled = false;
    PlaceMoving(10, Vector3f(0, 0, 1), 1.0f);
    // One step of 0.02 s: 10 particles after it, 10 + 5 + 10, for two targets.
    m_Parent.PrepareUpdate(0.02f, 0.0);
    EXPECT_EQ(25u, m_Parent.EstimateEmissions(0.02f));
    EXPECT_EQ(50u, m_Parent.GetSubEmitters().GetRecordCapacity());
    // Two steps of 0.03 s with 100 new particles in each.
    m_Parent.GetEmissionModule().enabled = true;
    m_Parent.GetEmissionModule().rate.scalar = 100.0f / 0.03f;
    m_Parent.GetEmissionModule().rate.baked = m_Parent.GetEmissionModule().rate.Bake(100.0f / 0.03f);
    // The ten placed particles grow to 110 after the first step and 210 after the second. Adding 5
    // and 210 again gives 535, and for two targets about 1070, which is over the cap. The slack of
    // 2 allows for rounding in the rate.
    EXPECT_NEAR(110 + 210 + 5 + 210, static_cast<double>(m_Parent.EstimateEmissions(0.06f)), 2.0);
    m_Parent.PrepareUpdate(0.06f, 0.0);
    EXPECT_EQ(ParticleSubEmitters::kMaxRecords, m_Parent.GetSubEmitters().GetRecordCapacity()) << "capped";
    m_Parent.GetSubModule().enabled = false;
    m_Parent.PrepareUpdate(0.02f, 0.0);
    EXPECT_EQ(0u, m_Parent.GetSubEmitters().GetRecordCapacity()) << "no targets, no records";
}

// Delay 1 and duration 2 open a window from age 1 to age 3, and the cases lie on both sides of
// each end. The burst is turned off so that the rate alone decides: 100 per second over 0.1 s
// gives about ten particles.
TEST_F(SubEmitters, ABirthChildEmitsOnlyWithinItsDelayAndDuration)
{
    Name(1, m_Target);
    m_Target.GetConfig().startDelay = 1.0f;
    m_Target.GetConfig().lengthInSec = 2.0f;
    m_Target.GetEmissionModule().m_BurstCount = 0;
    m_Target.GetEmissionModule().rate.scalar = 100.0f;
    m_Target.GetEmissionModule().rate.baked = m_Target.GetEmissionModule().rate.Bake(100.0f);
    m_Parent.PrepareUpdate(0.0f, 0.0);
    ASSERT_EQ(1, m_Parent.GetSubEmitters().GetCount(SubModule::kBirth)) << "birth 1 alone is reported at 0";
    const struct
    {
        float age;
        bool emits;
    } cases[] = {{0.5f, false}, {0.99f, false}, {1.05f, true}, {2.9f, true}, {3.05f, false}};
    for (const auto& c : cases)
    {
        m_Target.Clear(false);
        PlaceMoving(1, Vector3f(0, 0, 1), 5.0f);
        ParticleBuffer& particles = m_Parent.GetParticles();
        ASSERT_TRUE(particles.SetEmitAccumulatorCount(1));
        // Cleared for each case, so a fraction left over from the previous one cannot add a
        // particle.
        particles.emitAccumulator[0][0] = 0.0f;
        // The extra 0.1 is the step itself, so the listed age is the age at its start. For 0.99
        // the lifetime left is 3.91 and the age at the end 1.09; nothing is expected although the
        // step crosses 1, so the start decides.
        particles.lifetime[0] = particles.startLifetime[0] - c.age - 0.1f;
        // Called directly, without the rest of the update, so the particle's lifetime is exactly
        // what was set above.
        m_Parent.GetSubModule().UpdateBirth(m_Parent.GetSubEmitters(), m_Parent.GetConfig(), m_Parent.GetPlayback(),
                                            particles, 0, 1, 0.1f);
        EXPECT_EQ(c.emits, m_Target.GetPendingParticles().GetCount() > 0) << "parent particle aged " << c.age;
    }
}

// Were it accepted, the system would be marked as a sub-emitter and would stop emitting by itself,
// as any target does. Both a birth slot and the death slot are tried, and no kind may list a
// target.
TEST_F(SubEmitters, ASystemNamingItselfIsNoSubEmitter)
{
    Name(0, m_Parent);
    Name(4, m_Parent);
    m_Parent.PrepareUpdate(0.0f, 0.0);
    EXPECT_FALSE(m_Parent.GetPlayback().isSubEmitter);
    EXPECT_FALSE(m_Parent.GetPlayback().proceduralBlocked);
    for (int kind = 0; kind < SubModule::kKindCount; ++kind)
        EXPECT_EQ(0, m_Parent.GetSubEmitters().GetCount(kind));
}
}  // namespace
