// One system's simulation: steps of at most 0.03 s, speed, the start delay,
// looping, emission by time and by distance with its carry and bursts, the
// particle limit, partial first steps, aging and killing, gravity and the
// bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"
#include "Tests/Runtime/ParticleSystem/ParticleTolerances.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PhysicsStandIn.h"

namespace
{
// The log is searched for this text, so it needs to be just a part of the full message.
const char kGravityWarning[] = "The ParticleSystem uses a gravityModifier, but the Physics Module is stripped";

// A playing system changes here only through what a test asks for. Tests set the modules, call
// Play, then drive Update or Emit by hand and read the particles and the playback state.
class ParticleSimulation : public ParticleScene
{
protected:
    ParticleSimulation()
    {
        m_Object = MakeGameObject();
        m_System = AddSystem(*m_Object);
        // A quiet system: no emission until a test asks, long-lived particles.
        m_System->GetEmissionModule().rate.scalar = 0.0f;
        m_System->GetInitialModule().startLifetime.scalar = 1000.0f;
        // A loop of 100 s is longer than the spans most tests run, so the time does not wrap
        // unless a test shortens it.
        m_System->GetConfig().lengthInSec = 100.0f;
        // New particles start at the origin along +z, where a test can find them.
        m_System->GetShapeModule().enabled = false;
    }

    void Play() { m_System->Play(); }
    size_t Count() const { return m_System->GetParticles().GetCount(); }
    ParticleSystemPlayback& Playback() { return m_System->GetPlayback(); }
    // The rate is baked again after the scalar changes, so that the baked state belongs to the new
    // rate.
    void SetRate(float rate)
    {
        EmissionModule& emission = m_System->GetEmissionModule();
        emission.rate.scalar = rate;
        emission.rate.baked = emission.rate.Bake(rate);
    }

    Moxel::GameObject* m_Object = nullptr;
    ParticleSystem* m_System = nullptr;
};

TEST_F(ParticleSimulation, StepsAreEqualAndAtMostThreeHundredthsOfASecond)
{
    // The span is cut into the smallest number of equal steps that keeps each within 0.03 s: 0.1 s
    // needs four of 0.025 s, and 0.031 s already needs two of 0.0155 s. A span of exactly 0.03 s
    // stays whole.
    const struct
    {
        float span;
        float step;
    } cases[] = {{0.1f, 0.025f}, {0.03f, 0.03f}, {0.031f, 0.0155f}, {0.01f, 0.01f}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.step, ParticleSystem::GetSimulationStep(false, 0.02f, c.span), kTolerance) << c.span;
    EXPECT_FLOAT_EQ(0.02f, ParticleSystem::GetSimulationStep(true, 0.02f, 0.1f))
        << "a fixed step is the time manager's";
}

TEST_F(ParticleSimulation, AFrameAdvancesThePlaybackByItsSpanTimesTheSpeed)
{
    Play();
    m_System->Update(0.1f);
    EXPECT_NEAR(0.1f, Playback().time, kTolerance);
    // The equal steps use up the whole span, so no rest is left over for the next frame.
    EXPECT_NEAR(0.0f, Playback().accumulatedTime, kTolerance);
    // The second frame counts for half: 0.5 × 0.1 s = 0.05 s, which takes the time from 0.1 to
    // 0.15 s.
    m_System->GetConfig().speed = 0.5f;
    m_System->Update(0.1f);
    EXPECT_NEAR(0.15f, Playback().time, kTolerance);
}

TEST_F(ParticleSimulation, SpeedZeroSimulatesNothingAndKeepsTheBounds)
{
    Play();
    PlaceParticles(*m_System, {Vector3f(1, 2, 3)});
    // A marker that bounds built around the particle at (1, 2, 3) could not give. Finding it
    // unchanged shows that the bounds were not worked out again.
    Playback().boundsMin = Vector3f(-7, -7, -7);
    m_System->GetConfig().speed = 0.0f;
    // The rate would add particles in a step of any real length, so a count still at 1 shows that
    // no step ran.
    SetRate(100.0f);
    m_System->Update(0.1f);
    EXPECT_EQ(0.0f, Playback().time);
    EXPECT_EQ(1u, Count());
    EXPECT_EQ(Vector3f(-7, -7, -7), Playback().boundsMin);
}

TEST_F(ParticleSimulation, TheStartDelayHoldsTimeEmissionBackButNotDistanceEmission)
{
    m_System->GetConfig().startDelay = 1.0f;
    SetRate(100.0f);
    Play();
    // Four frames of 0.25 s use up the delay of 1 s exactly, since 0.25 has no rounding error in a
    // float. The fifth frame is the first to move the time and emits 100 × 0.25 = 25 particles.
    for (int frame = 0; frame < 4; ++frame)
    {
        m_System->Update(0.25f);
        EXPECT_EQ(0.0f, Playback().time) << frame;
        EXPECT_EQ(0u, Count()) << frame;
    }
    m_System->Update(0.25f);
    EXPECT_NEAR(0.25f, Playback().time, kTolerance);
    EXPECT_EQ(25u, Count());

    // A world-space system emitting by distance moves on during its delay.
    Moxel::GameObject* mover = MakeGameObject();
    ParticleSystem* byDistance = AddSystem(*mover);
    byDistance->GetConfig().startDelay = 1.0f;
    byDistance->GetConfig().moveWithTransform = false;
    byDistance->GetEmissionModule().m_Type = kEmissionByDistance;
    byDistance->GetEmissionModule().rate.scalar = 10.0f;
    byDistance->Play();
    // The emitter's velocity is written by hand, after Play, in place of a moving transform. The
    // distance covered follows from it and the frame's span.
    byDistance->GetPlayback().emitterVelocity = Vector3f(4, 0, 0);
    byDistance->Update(0.25f);
    EXPECT_EQ(0.0f, byDistance->GetPlayback().time);
    EXPECT_EQ(10u, byDistance->GetParticles().GetCount()) << "4 units a second × 0.25 s × 10 a unit";
}

TEST_F(ParticleSimulation, AnUpdateSimulatesAtMostThirtySecondsAndSaysSoOnce)
{
    m_System->GetConfig().speed = 1e30f;
    Play();
    LogCapture log;
    for (int frame = 0; frame < 2; ++frame)
    {
        // The count is taken before Update and compared after it, so the check holds in both
        // frames: Update leaves the log alone, and the message appears in FinishUpdate.
        const size_t before = log.Count("would simulate");
        m_System->Update(0.1f);
        EXPECT_EQ(before, log.Count("would simulate")) << "the job only notes the fault";
        m_System->FinishUpdate();
    }
    EXPECT_EQ(1u, log.Count("would simulate"));
    // The asked span is 1e30 × 0.1 s, yet each update covers 30 s. The tolerance is wide because
    // the time is a float sum of about a thousand small steps per update.
    EXPECT_NEAR(60.0f, Playback().time, 0.05f) << "two updates of 30 s within the 100 s loop";
}

TEST_F(ParticleSimulation, ALoopingSystemWrapsPastItsDurationAndCountsTheLoop)
{
    m_System->GetConfig().lengthInSec = 2.0f;
    Play();
    // 1.99 + 0.02 = 2.01 s is past the duration of 2 s, so the time goes on at 0.01 and one loop
    // is counted.
    Playback().time = 1.99f;
    m_System->Update(0.02f);
    EXPECT_NEAR(0.01f, Playback().time, kTolerance);
    EXPECT_EQ(1, Playback().loopCount);

    // 1.98 + 0.02 lands on the duration itself. The wrap asks for a time beyond it, so the time
    // stays at 2 and the loop count at 1.
    Playback().time = 1.98f;
    m_System->Update(0.02f);
    EXPECT_FLOAT_EQ(2.0f, Playback().time) << "exactly the duration waits for the next step";
    EXPECT_EQ(1, Playback().loopCount);
}

TEST_F(ParticleSimulation, ANonLoopingSystemStopsEmittingInTheStepThatReachesItsEnd)
{
    m_System->GetConfig().looping = false;
    m_System->GetConfig().lengthInSec = 1.0f;
    SetRate(100.0f);
    Play();
    m_System->Update(0.99f);
    const size_t before = Count();
    // 0.99 + 0.02 would be 1.01 s, so the time is held at the duration of 1 s. That step emits
    // nothing, although the rate of 100 would give a particle for the 0.01 s before the end.
    m_System->Update(0.02f);
    EXPECT_FLOAT_EQ(1.0f, Playback().time);
    EXPECT_TRUE(Playback().stopEmitting);
    EXPECT_TRUE(Playback().needRestart);
    EXPECT_EQ(before, Count());
}

TEST_F(ParticleSimulation, TheParticleLimitDropsWhatDoesNotFitForGood)
{
    EmissionModule& emission = m_System->GetEmissionModule();
    // The rate is 0, so the single burst at time 0 is the one source of particles: 12 asked for,
    // with room for 10.
    emission.m_BurstCount = 1;
    emission.burstTimes[0] = 0.0f;
    emission.burstCounts[0] = 12;
    m_System->GetInitialModule().maxNumParticles = 10;
    Play();
    m_System->Update(0.02f);
    EXPECT_EQ(10u, Count());
    // With lifetimes of 1000 s no particle dies within these 0.4 s, so the count could change
    // through emission alone.
    for (int frame = 0; frame < 20; ++frame)
        m_System->Update(0.02f);
    EXPECT_EQ(10u, Count()) << "the two particles beyond the limit are lost, not postponed";
}

TEST_F(ParticleSimulation, AParticleThatDiesInItsFirstPartialStepIsNotIntegrated)
{
    Play();
    m_System->GetInitialModule().startLifetime.scalar = 0.001f;
    // With baked off, writing the scalar is enough to change the lifetime, here and again for the
    // second particle.
    m_System->GetInitialModule().startLifetime.baked = false;
    // The particle's share of the step is 0.999 of 0.03 s: more than its life.
    Playback().emissionState[0] = 1.0f;
    Playback().emissionState[1] = 0.999f;
    EmissionCounts counts;
    // The one particle counts as interpolated, which gives it a share of the step from
    // emissionState instead of a start at the step's end.
    counts.total = counts.interpolated = 1;
    // The share is 0.999 × 0.03 = 0.02997 s against a life of 0.001 s, so the particle is gone
    // before it could be moved or counted.
    m_System->Emit(counts, 0.5f, 0.03f, 0);
    EXPECT_EQ(0u, Count());

    // A long-lived one moves by its share of the step along its velocity.
    m_System->GetInitialModule().startLifetime.scalar = 10.0f;
    m_System->Emit(counts, 0.5f, 0.03f, 0);
    ASSERT_EQ(1u, Count());
    EXPECT_NEAR(0.999f * 0.03f, m_System->GetParticles().position[0].z, kTolerance);
}

TEST_F(ParticleSimulation, TheShapePlacesEmittedParticlesAndKeepsTheirStartSpeed)
{
    ShapeModule& shape = m_System->GetShapeModule();
    shape.enabled = true;
    shape.type = 5;
    // A box 4 wide spans −2 to 2 about the emitter, and the zero sizes on the other axes make it a
    // line along x.
    shape.boxX = 4.0f;
    shape.boxY = shape.boxZ = 0.0f;
    m_System->GetInitialModule().startSpeed.scalar = 3.0f;
    m_System->GetInitialModule().startSpeed.baked = false;
    Play();
    EmissionCounts counts;
    counts.total = 20;
    m_System->Emit(counts, 0.5f, 0.03f, 0);
    ASSERT_EQ(20u, Count());
    // The range checks alone would pass with every particle at the origin. The widest distance
    // shows that the shape really spreads them.
    float widest = 0.0f;
    for (size_t i = 0; i < Count(); ++i)
    {
        const Vector3f& position = m_System->GetParticles().position[i];
        const Vector3f& velocity = m_System->GetParticles().velocity[i];
        EXPECT_LE(std::fabs(position.x), 2.0f) << i;
        EXPECT_NEAR(0.0f, position.y, kTolerance) << i;
        EXPECT_NEAR(3.0f, velocity.z, kTolerance) << i;
        widest = std::max(widest, std::fabs(position.x));
    }
    EXPECT_GT(widest, 0.5f) << "the particles spread along the box";
}

TEST(ParticleBuffer, KillingAParticleMovesTheLastIntoItsSlot)
{
    ParticleBuffer buffer;
    ASSERT_TRUE(buffer.Resize(5));
    for (size_t i = 0; i < 5; ++i)
        buffer.lifetime[i] = static_cast<float>(i);
    // The lifetimes are 0 to 4, so each value names its particle. The last one, 4, fills slot 3
    // and the order is not kept: code that walks the buffer while killing must look at the same
    // index again.
    buffer.KillParticle(3);
    ASSERT_EQ(4u, buffer.GetCount());
    EXPECT_EQ(4.0f, buffer.lifetime[3]);
    EXPECT_EQ(2.0f, buffer.lifetime[2]);
}

TEST(ParticleBuffer, AScratchBufferLivesInItsCallersBlock)
{
    const size_t capacity = 8;
    // The 16 spare bytes leave room to move the start up to a 16-byte boundary. The block is
    // declared before the buffer and so outlives it.
    std::vector<uint8_t> block(ParticleBuffer::AttachedBytes(capacity, true, true, 2) + 16);
    // An address 5 past a boundary moves up by 16 − 5 = 11. The outer remainder turns the 16 of an
    // already aligned address into 0.
    void* aligned = block.data() + (16 - reinterpret_cast<uintptr_t>(block.data()) % 16) % 16;
    EXPECT_LE(ParticleBuffer::AttachedBytes(capacity, true, true, 2),
              capacity * ParticleBuffer::kMaxBytesPerParticle + 14 * 16);
    ParticleBuffer buffer;
    buffer.AttachExternal(aligned, capacity, true, true, 2);
    EXPECT_TRUE(buffer.Resize(capacity));
    // The refused resize leaves the buffer as it was, with its 8 particles still counted below.
    EXPECT_FALSE(buffer.Resize(capacity + 1)) << "a caller's block never grows";
    EXPECT_EQ(capacity, buffer.GetCount());
    EXPECT_EQ(static_cast<void*>(buffer.position), aligned);
}

TEST_F(ParticleSimulation, ARateOfTenAtSmallStepsAveragesTenASecond)
{
    SetRate(10.0f);
    Play();
    // A step gives 10 × 0.016 = 0.16 of a particle, so most steps emit none and carry the fraction
    // on. Over 16 s that makes 160, give or take the one still in the carry.
    for (int frame = 0; frame < 1000; ++frame)
    {
        m_System->Update(0.016f);
        // The carry stays a fraction of one particle. At 1 or above a due particle would have been
        // held back, and below 0 one would have been emitted too early.
        ASSERT_GE(Playback().emissionState[1], 0.0f);
        ASSERT_LT(Playback().emissionState[1], 1.0f);
    }
    EXPECT_NEAR(160.0, static_cast<double>(Count()), 1.0);
}

TEST(EmissionModule, AWrappedStepCountsBothEndsOfTheLoopAndTheirBursts)
{
    EmissionModule emission;
    emission.rate.scalar = 10.0f;
    emission.m_BurstCount = 4;
    // The step runs from 4.9 s over the end at 5 s to 0.1 s. Bursts at 4.95 and 5.0 lie before the
    // wrap and the one at 0.05 after it, while the one at 2.0 is outside both parts.
    const float times[4] = {0.05f, 4.95f, 5.0f, 2.0f};
    const uint16_t counts[4] = {5, 7, 11, 13};
    for (int i = 0; i < 4; ++i)
    {
        emission.burstTimes[i] = times[i];
        emission.burstCounts[i] = counts[i];
    }
    // Half a particle carried in, so the float sum of the two ends cannot fall just short.
    float state[2] = {0.0f, 0.5f};
    // An end time lower than the start time marks the wrap. The rate gives 0.5 carried + 10 × 0.2
    // = 2.5 particles, so 2 are emitted and the bursts add 5 + 7 + 11.
    const EmissionCounts result = emission.ComputeEmission(Vector3f(0, 0, 0), 4.9f, 0.1f, 0.2f, 5.0f, state);
    EXPECT_EQ(2u, result.interpolated) << "0.1 s at each end at 10 a second";
    EXPECT_EQ(2u + 5u + 7u + 11u, result.total);
    EXPECT_FLOAT_EQ(0.5f, state[0]);
}

TEST(EmissionModule, BurstsFollowTheirCountAndTheirTimes)
{
    const struct
    {
        uint8_t burstCount;
        float t0, t1;
        uint32_t expected;
    } cases[] = {
        {1, 0.0f, 0.02f, 30},  // a burst at 0 fires in the first step
        {1, 0.02f, 0.04f, 0},  // and not again
        {0, 0.0f, 0.02f, 0},  // no burst in use
        {4, 0.0f, 0.02f, 120},  // four bursts at 0
    };
    for (const auto& c : cases)
    {
        // The burst times and counts keep the module's defaults, a burst of 30 at time 0 in each
        // slot, so four slots in use give 4 × 30 = 120.
        EmissionModule emission;
        emission.rate.scalar = 0.0f;
        emission.m_BurstCount = c.burstCount;
        float state[2] = {0.0f, 0.0f};
        EXPECT_EQ(c.expected, emission.ComputeEmission(Vector3f(0, 0, 0), c.t0, c.t1, 0.02f, 5.0f, state).total)
            << int(c.burstCount) << " " << c.t0;
    }
}

TEST(EmissionModule, ByDistanceAStationaryEmitterEmitsNothing)
{
    EmissionModule emission;
    emission.m_Type = kEmissionByDistance;
    emission.rate.scalar = 50.0f;
    float state[2] = {0.0f, 0.3f};
    // The rate counts particles per unit of distance here. A velocity of zero covers none in the
    // 0.5 s, and the carried 0.3 is not enough for a particle by itself.
    const EmissionCounts counts = emission.ComputeEmission(Vector3f(0, 0, 0), 0.0f, 0.5f, 0.5f, 5.0f, state);
    EXPECT_EQ(0u, counts.total);
    EXPECT_EQ(1.0f, state[0]);
}

TEST(EmissionModule, TwoConstantRatesEmitAtTheHigherOne)
{
    EmissionModule emission;
    emission.rate.minMaxState = kMinMaxTwoScalars;
    // Both curves are flat, so the time within the curve does not matter. The higher one gives 20
    // × 1 s = 20, without a random pick between 5 and 20.
    Keyframe low[2] = {Keyframe(0.0f, 5.0f), Keyframe(1.0f, 5.0f)};
    Keyframe high[2] = {Keyframe(0.0f, 20.0f), Keyframe(1.0f, 20.0f)};
    emission.rate.minCurve.Assign(low, low + 2);
    emission.rate.maxCurve.Assign(high, high + 2);
    float state[2] = {0.0f, 0.0f};
    EXPECT_EQ(20u, emission.ComputeEmission(Vector3f(0, 0, 0), 0.0f, 1.0f, 1.0f, 5.0f, state).total);
}

TEST_F(ParticleSimulation, GravityFallsBackToTheDefaultWithOneWarning)
{
    // The warning is given once per program run, so an earlier test may have used it up. Resetting
    // it makes the count below independent of the test order.
    InitialModule::ResetGravityWarningForTests();
    InitialModule& initial = m_System->GetInitialModule();
    LogCapture log;
    initial.gravityModifier = 0.0f;
    initial.GetGravity(m_System->GetConfig(), Playback());
    EXPECT_EQ(0u, log.Count(kGravityWarning)) << "a modifier of 0 never warns";
    initial.gravityModifier = 2.0f;
    for (int i = 0; i < 3; ++i)
    {
        const Vector3f gravity = initial.GetGravity(m_System->GetConfig(), Playback());
        // Without a physics interface the default of −9.81 applies, times the modifier of 2. The
        // three calls agree, and the first alone warns.
        EXPECT_NEAR(-19.62f, gravity.y, 1e-4f);
    }
    EXPECT_EQ(1u, log.Count(kGravityWarning));

    // New particles fall at 19.62 units/s².
    SetRate(0.0f);
    Play();
    PlaceParticles(*m_System, {Vector3f(0, 0, 0)});
    // A span of 0.03 s is a single step, so the velocity changes once, by gravity × 0.03 s.
    m_System->Update(0.03f);
    EXPECT_NEAR(-19.62f * 0.03f, m_System->GetParticles().velocity[0].y, 1e-4f);
}

// Its gravity of −10 differs from the fallback's −9.81, so a result shows which of the two was
// used.
class GravityPhysics : public PhysicsStandIn
{
public:
    Vector3f GetGravity() override { return Vector3f(0.0f, -10.0f, 0.0f); }
};

TEST_F(ParticleSimulation, ALocalSpaceSystemFeelsGravityInItsOwnFrame)
{
    GravityPhysics physics;
    SetIPhysics(&physics);
    InitialModule& initial = m_System->GetInitialModule();
    initial.gravityModifier = 1.0f;
    // The emitter turned a quarter about z: world down is its local −x.
    const Quaternionf quarter(0.0f, 0.0f, 0.70710678f, 0.70710678f);
    m_Object->QueryTransform()->SetPositionAndRotation(Vector3f(0, 0, 0), quarter);
    Play();
    // GetGravity works from the playback state, so the turn set on the transform has to be taken
    // over into it first.
    m_System->PrepareUpdate(0.02f, 0.0);
    const Vector3f local = initial.GetGravity(m_System->GetConfig(), Playback());
    // The same playback is read again with the simulation in world space. The emitter's turn then
    // plays no part, and gravity stays along −y.
    m_System->GetConfig().moveWithTransform = false;
    const Vector3f world = initial.GetGravity(m_System->GetConfig(), Playback());
    // The interface points at a local object, so it is cleared before that object goes out of
    // scope.
    SetIPhysics(nullptr);
    EXPECT_NEAR(-10.0f, local.x, 1e-4f);
    EXPECT_NEAR(0.0f, local.y, 1e-4f);
    EXPECT_NEAR(-10.0f, world.y, 1e-4f);
}

TEST_F(ParticleSimulation, BoundsHoldEveryParticleWithHalfItsLargestSizeAround)
{
    Play();
    // World space rules out the closed-form bounds.
    m_System->GetConfig().moveWithTransform = false;
    m_System->GetPlayback().supportsProcedural = false;
    PlaceParticles(*m_System, {Vector3f(1, 2, 3), Vector3f(-1, 0, 5)});
    m_System->UpdateBounds();
    const float pad = 0.71f;
    // The three checks draw on both particles: the least x and the greatest z come from the second
    // one, the greatest y from the first.
    EXPECT_NEAR(-1.0f - pad, Playback().boundsMin.x, kTolerance);
    EXPECT_NEAR(2.0f + pad, Playback().boundsMax.y, kTolerance);
    EXPECT_NEAR(5.0f + pad, Playback().boundsMax.z, kTolerance);

    // With no particles there is no least or greatest position, so the bounds need a value of
    // their own instead of whatever an unfilled search starts with.
    m_System->GetParticles().Clear();
    m_System->UpdateBounds();
    EXPECT_EQ(Vector3f(0, 0, 0), Playback().boundsMin) << "an empty system is a point at the origin";
    EXPECT_EQ(Vector3f(0, 0, 0), Playback().boundsMax);
}

// The closed-form box of a system holds every particle a stepped run of the
// same system gives over a life, for random shapes, start speeds, emitter
// turns and constant or random velocities and forces in either space. The
// stepped run integrates by steps of at most 0.03 s, so its particles may
// lie beyond the exact integrals by the steps' error.
TEST_F(ParticleSimulation, ClosedFormBoundsHoldEverySteppedParticle)
{
    constexpr float kStepError = 0.05f;
    const int32_t shapes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
    // A fixed seed repeats the same systems from run to run, so the run number in a failure
    // message leads back to the same settings.
    std::mt19937 random(1234);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    // Gives a curve either one constant or a random pick between two, with equal chance. For the
    // pair the scalar is set to 1 so that the key values count as they are, and baking comes last,
    // once mode and keys are in place.
    auto setRandom = [&](MinMaxCurve& curve) {
        const bool twoConstants = uniform(0.0f, 1.0f) < 0.5f;
        curve.scalar = uniform(-1.5f, 1.5f);
        if (twoConstants)
        {
            const Keyframe low(0.0f, uniform(-1.0f, 1.0f)), high(0.0f, uniform(-1.0f, 1.0f));
            curve.minCurve.Assign(&low, &low + 1);
            curve.maxCurve.Assign(&high, &high + 1);
            curve.scalar = 1.0f;
        }
        curve.minMaxState = twoConstants ? kMinMaxTwoScalars : kMinMaxScalar;
        curve.baked = curve.Bake(curve.scalar);
    };
    for (int run = 0; run < 24; ++run)
    {
        Moxel::GameObject* object = MakeGameObject();
        ParticleSystem* system = AddSystem(*object);
        // The fixed w of 1 keeps the quaternion's length away from zero, so it can be normalized.
        // The other parts reach at most √3 together, which allows turns of up to 120°.
        object->QueryTransform()->SetLocalRotation(
            Normalize(Quaternionf(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), 1.0f)));
        InitialModule& initial = system->GetInitialModule();
        initial.startLifetime.scalar = uniform(0.5f, 2.0f);
        initial.startSpeed.scalar = uniform(-1.0f, 2.0f);
        // A size of 0 adds no margin to the box, so the positions are tested against the closed
        // form itself.
        initial.startSize.scalar = 0.0f;
        system->GetEmissionModule().rate.scalar = 40.0f;
        system->GetEmissionModule().rate.baked = system->GetEmissionModule().rate.Bake(40.0f);
        ShapeModule& shape = system->GetShapeModule();
        shape.enabled = true;
        // 24 runs over 12 shapes use each shape twice, with new random sizes the second time.
        shape.type = shapes[run % std::size(shapes)];
        shape.radius = uniform(0.1f, 2.0f);
        shape.angle = uniform(0.0f, 80.0f);
        shape.length = uniform(0.1f, 3.0f);
        shape.boxX = uniform(0.0f, 2.0f);
        shape.boxY = uniform(0.0f, 2.0f);
        shape.boxZ = uniform(0.0f, 2.0f);
        shape.randomDirection = run % 3 == 0;
        VelocityModule& velocity = system->GetVelocityModule();
        ForceModule& force = system->GetForceModule();
        velocity.enabled = force.enabled = true;
        // The two conditions together go through the four pairings of world and emitter space for
        // velocity and force in any four runs in a row.
        velocity.inWorldSpace = run % 2 == 0;
        force.inWorldSpace = run % 4 < 2;
        for (MinMaxCurve* curve : {&velocity.x, &velocity.y, &velocity.z, &force.x, &force.y, &force.z})
            setRandom(*curve);
        // The read works out closed form's fit; the awake lifts its block.
        const StoredForm form = Store(*system, false);
        ReadConverting(form, *system, false);
        system->AwakeFromLoad(4);
        // Without this the test would prove little: bounds taken from the live particles hold
        // those particles by construction.
        ASSERT_TRUE(system->CanUseProcedural()) << run;
        system->Play();
        const float lifetime = initial.startLifetime.scalar;
        // Two lifetimes let the first particles reach their greatest age and die, so every age a
        // particle can have is seen. Each update of 0.05 s is simulated as two steps of 0.025 s.
        for (float elapsed = 0.0f; elapsed < 2.0f * lifetime; elapsed += 0.05f)
        {
            system->Update(0.05f);
            system->UpdateBounds();
            const ParticleSystemPlayback& playback = system->GetPlayback();
            const ParticleBuffer& particles = system->GetParticles();
            for (size_t i = 0; i < particles.GetCount(); ++i)
            {
                const Vector3f& p = particles.position[i];
                for (int axis = 0; axis < 3; ++axis)
                {
                    const float value = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
                    const float low = axis == 0   ? playback.boundsMin.x
                                      : axis == 1 ? playback.boundsMin.y
                                                  : playback.boundsMin.z;
                    const float high = axis == 0   ? playback.boundsMax.x
                                       : axis == 1 ? playback.boundsMax.y
                                                   : playback.boundsMax.z;
                    ASSERT_GE(value, low - kStepError) << "run " << run << " shape " << shape.type << " axis " << axis;
                    ASSERT_LE(value, high + kStepError) << "run " << run << " shape " << shape.type << " axis " << axis;
                }
            }
        }
    }
}

TEST_F(ParticleSimulation, StretchedBoundsFollowTheTailAlongBothVelocities)
{
    Play();
    // Rules out the closed form, so the velocities written to the particle by hand are the ones
    // the bounds are made from.
    m_System->GetPlayback().supportsProcedural = false;
    m_System->GetInitialModule().startSize.scalar = 0.0f;
    PlaceParticles(*m_System, {Vector3f(0, 0, 0)}, 1.0f);
    m_System->GetParticles().velocity[0] = Vector3f(0, 0, 1);
    m_System->GetParticles().moduleVelocity[0] = Vector3f(0, 0, 1);
    Playback().renderSettings = ParticleRenderSettings{kParticleRenderStretched, 0.0f, 2.0f};
    m_System->UpdateBounds();
    // k = 2 × size / |(0, 0, 2)| = 1: the tail is one full velocity back.
    EXPECT_NEAR(-2.0f, Playback().boundsMin.z, kTolerance);
    // The tail lies behind the particle, against its motion, so the box ends at the particle's own
    // position in front.
    EXPECT_NEAR(0.0f, Playback().boundsMax.z, kTolerance);
}
}  // namespace

namespace
{
TEST(ModuleSpaceTransform, ConvertsOnlyBetweenDifferentSpaces)
{
    Matrix4x4f localToWorld;
    localToWorld.SetTR(Vector3f(1, 2, 3), Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f));
    const Vector3f point(1, 0, 0);
    // The point and the matrix are the same in the four cases. When the spaces agree the matrix
    // must still be usable and leave the point alone, so callers may apply it without looking at
    // converted.
    const struct
    {
        bool simulationInWorld, moduleInWorld, converted;
        Vector3f expected;
    } cases[] = {
        {false, false, false, Vector3f(1, 0, 0)},
        {true, true, false, Vector3f(1, 0, 0)},
        // A local-space module vector seen from a world-space simulation.
        {true, false, true, Vector3f(1, 3, 3)},
        // A world-space module vector seen from a local-space simulation.
        {false, true, true, Vector3f(-2, 0, -3)},
    };
    for (const auto& c : cases)
    {
        const ModuleSpace space = ModuleSpaceTransform(c.simulationInWorld, c.moduleInWorld, localToWorld);
        EXPECT_EQ(c.converted, space.converted) << c.simulationInWorld << c.moduleInWorld;
        // The point is moved with the translation included. Into the world, (1, 0, 0) turns to (0,
        // 1, 0) and shifts to (1, 3, 3). The other way the shift comes off first, giving (0, −2,
        // −3), which turns back to (−2, 0, −3).
        const Vector3f moved = space.matrix.MultiplyPoint3(point);
        EXPECT_NEAR(c.expected.x, moved.x, 1e-5f) << c.simulationInWorld << c.moduleInWorld;
        EXPECT_NEAR(c.expected.y, moved.y, 1e-5f);
        EXPECT_NEAR(c.expected.z, moved.z, 1e-5f);
    }
}
}  // namespace
