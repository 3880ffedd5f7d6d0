// Fast-forward: the simulation window (prewarm from the loop's end, a
// catch-up keeping the loop position, a non-looping system's end, the
// precision check and its message), prewarmed particles before the first
// frame, culling while unseen and the catch-up when seen, and the
// sub-emitter lifetimes behind a window, through chains that come back;
// a closed-form rebuild against stepping the same system.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The loop is longer than a lifetime, so a prewarm can start inside the loop, at 5 - 2 = 3 s.
constexpr float kLoop = 5.0f;
constexpr float kLifetime = 2.0f;

// Fixture that runs the systems on a clock set by hand. The clock is global state, so the
// constructor sets it for each test and the destructor puts the default back for whatever test
// runs next.
class FastForward : public ParticleScene
{
protected:
    FastForward() { SetParticleClock(ParticleClock{0.02f, 100.0}); }
    ~FastForward() override { SetParticleClock(ParticleClock{}); }

    // A 5 s system emitting 20 a second, particles living 2 s, with its renderer.
    ParticleSystem& MakeDustSystem(bool looping)
    {
        ParticleSystem* system = AddSystem(*MakeGameObject(Vector3f(0, 0, 5)), true);
        ParticleSystemConfig& config = system->GetConfig();
        config.lengthInSec = kLoop;
        config.looping = looping;
        InitialModule& initial = system->GetInitialModule();
        initial.startLifetime.scalar = kLifetime;
        // Changing the scalar is not enough: the curve is baked again with the new value and the
        // flag takes the result. The same pair of steps follows each change of a scalar in these
        // tests.
        initial.startLifetime.baked = initial.startLifetime.Bake(kLifetime);
        EmissionModule& emission = system->GetEmissionModule();
        emission.rate.scalar = 20.0f;
        emission.rate.baked = emission.rate.Bake(20.0f);
        // The renderer joins the scene as the frame's start would take it in.
        Renderer::ProcessPendingSceneUpdates();
        return *system;
    }

    // The dust system with every start value and module value either drawn
    // between two constants or fixed, spinning and drifting by its modules.
    ParticleSystem& MakeDriftingSystem(bool drawn)
    {
        ParticleSystem& system = MakeDustSystem(true);
        // A fixed seed lets two systems built by this method draw the same random numbers, which
        // the comparison of closed form and stepping depends on.
        system.GetConfig().randomSeed = 77;
        InitialModule& initial = system.GetInitialModule();
        SetValue(initial.startSpeed, 1.0f, drawn ? 2.0f : 1.0f);
        SetValue(initial.startRotation, 0.25f, drawn ? 1.0f : 0.25f);
        SetValue(initial.startSize, 0.1f, drawn ? 0.3f : 0.1f);
        // The shape is switched on only for the drawn variant, so the fixed variant does not
        // depend on it.
        system.GetShapeModule().enabled = drawn;
        RotationModule& rotation = system.GetRotationModule();
        rotation.enabled = true;
        SetValue(rotation.curve, 1.5f, drawn ? 3.0f : 1.5f);
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.enabled = true;
        // The two ends are not ordered: the drawn x runs from 0.2 to -0.4.
        SetValue(velocity.x, 0.2f, drawn ? -0.4f : 0.2f);
        SetValue(velocity.y, 0.5f, drawn ? 1.0f : 0.5f);
        // All three axes switch together, so they are either all fixed or all drawn between two
        // constants.
        SetValue(velocity.z, 0.0f, drawn ? 0.3f : 0.0f);
        return system;
    }

    // Equal ends give a fixed value held in the scalar. Different ends give two constants, each
    // held as the single key of its curve, with a scalar of 1 so that the keys' values count
    // unscaled. Baking comes last, once the mode and all values are in place.
    static void SetValue(MinMaxCurve& curve, float low, float high)
    {
        if (low == high)
        {
            curve.minMaxState = kMinMaxScalar;
            curve.scalar = low;
        }
        else
        {
            curve.minMaxState = kMinMaxTwoScalars;
            curve.scalar = 1.0f;
            const Keyframe lowKey(0.0f, low), highKey(0.0f, high);
            curve.minCurve.Assign(&lowKey, &lowKey + 1);
            curve.maxCurve.Assign(&highKey, &highKey + 1);
        }
        curve.baked = curve.Bake(curve.scalar);
    }

    // The particles' indices from the youngest up, ties in buffer order.
    static std::vector<size_t> ByAge(const ParticleBuffer& particles)
    {
        // The age is the start lifetime less the lifetime that remains. Sorting by it lets two
        // buffers be compared even when they store their particles in different orders, and the
        // stable sort keeps particles of equal age in the order their buffer has them.
        std::vector<size_t> order(particles.GetCount());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&particles](size_t a, size_t b) {
            return particles.startLifetime[a] - particles.lifetime[a] <
                   particles.startLifetime[b] - particles.lifetime[b];
        });
        return order;
    }

    // Moves only the clock and updates no system. The time that passed is taken up later, when a
    // renderer becomes visible again.
    static void Advance(double seconds)
    {
        ParticleClock clock = GetParticleClock();
        clock.time += seconds;
        SetParticleClock(clock);
    }
};

TEST_F(FastForward, APrewarmStartsOneLifetimeBeforeTheLoopsEnd)
{
    ParticleSystem& system = MakeDustSystem(true);
    system.GetConfig().prewarm = true;
    // Planning also moves the playback time to where the window starts, here 5 - 2 = 3 s, so
    // simulating the window of 2 s ends exactly at the loop's end.
    const ParticleSystem::SimulationWindow plan = system.PlanSimulationWindow(0.0f);
    ASSERT_TRUE(plan.ok);
    EXPECT_FLOAT_EQ(kLifetime, plan.window);
    EXPECT_FLOAT_EQ(kLoop - kLifetime, system.GetPlayback().time);
}

TEST_F(FastForward, APrewarmedSystemHasItsParticlesBeforeItsFirstFrame)
{
    ParticleSystem& system = MakeDustSystem(true);
    system.GetConfig().prewarm = true;
    // Set so that the check on the remaining delay below has something to disprove.
    system.GetConfig().startDelay = 3.0f;
    system.Play(true);
    const size_t count = system.GetParticles().GetCount();
    // Two seconds at 20 a second make 40 particles; the margin of 2 allows for those at either
    // edge of the window.
    EXPECT_NEAR(kLifetime * 20.0f, static_cast<float>(count), 2.0f) << "a lifetime of emission";
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(0.0f, system.GetPlayback().time) << "the playback restarts where the prewarm ended";
    EXPECT_EQ(0.0f, system.GetPlayback().delayRemaining) << "a prewarmed system has no start delay";
    // A negative index means the system is not in the update list.
    EXPECT_GE(system.GetUpdateListIndex(), 0);
    float oldest = 0.0f;
    for (size_t i = 0; i < count; ++i)
        oldest = std::max(oldest, system.GetParticles().startLifetime[i] - system.GetParticles().lifetime[i]);
    EXPECT_GT(oldest, kLifetime - 0.1f) << "the oldest particles are near the end of their life";

    ParticleSystem& cold = MakeDustSystem(false);
    cold.GetConfig().prewarm = true;
    cold.Play(true);
    EXPECT_EQ(0u, cold.GetParticles().GetCount()) << "a non-looping system is never prewarmed";
}

TEST_F(FastForward, WindowsOfCatchUps)
{
    // For 11 s the window is the last 2 s, starting at 9 s, which is 4 s into the second loop.
    // Simulating it ends at 11 s, 1 s into a loop. A catch-up of 1.5 s is shorter than a lifetime
    // and is kept whole, from time 0. The non-looping case asks for 7.5 s, past the 5 + 2 s after
    // which no particle can be left.
    const struct
    {
        const char* what;
        bool looping;
        float t;
        bool ok;
        float window, time;
    } cases[] = {
        {"a long catch-up keeps only a lifetime and the loop position", true, 11.0f, true, kLifetime, 4.0f},
        {"a short one simulates all of it", true, 1.5f, true, 1.5f, 0.0f},
        {"past a non-looping system's life", false, kLoop + kLifetime + 0.5f, false, 0.0f, 0.0f},
        {"a negative time", true, -1.0f, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        // Each case takes a new system, because planning writes to the playback time.
        ParticleSystem& system = MakeDustSystem(c.looping);
        const ParticleSystem::SimulationWindow plan = system.PlanSimulationWindow(c.t);
        EXPECT_EQ(c.ok, plan.ok) << c.what;
        // A refused plan is checked for its flag alone; neither its window nor the playback time
        // is compared.
        if (!c.ok)
            continue;
        EXPECT_NEAR(c.window, plan.window, 1e-3f) << c.what;
        EXPECT_NEAR(c.time, system.GetPlayback().time, 1e-3f) << c.what;
    }
}

TEST_F(FastForward, APrecisionLossStopsTheSystemWithItsMessage)
{
    ParticleSystem& system = MakeDustSystem(true);
    // Must exist before the call to Simulate to catch the message.
    LogCapture log;
    // Near a million, neighbouring floats are 0.0625 apart, so adding a step of 0.02 to such a
    // time leaves it unchanged.
    system.Simulate(true, 1.0e6f);
    EXPECT_TRUE(log.Contains("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is "
                             "likely a too large value."));
    EXPECT_EQ(0u, system.GetParticles().GetCount());
    EXPECT_FALSE(system.IsPlaying());
    // The failure must not stick: a later Play starts the system afresh.
    system.Play(true);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(0.0f, system.GetPlayback().time) << "playing again restarts from 0";
}

TEST_F(FastForward, AnUnseenSystemIsCulledAndCaughtUpWhenSeen)
{
    ParticleSystem& system = MakeDustSystem(true);
    system.Play(true);
    ParticleSystemRenderer& renderer = *system.QueryRenderer();
    // The visibility calls below go to the renderer directly, so it is first confirmed to have
    // joined the scene.
    ASSERT_TRUE(renderer.IsInScene());
    system.Simulate(false, 1.0f);
    system.Play(true);
    ASSERT_NEAR(1.0f, system.GetPlayback().time, 1e-3f);
    // Without particles at this point, the empty buffer after culling would prove nothing.
    ASSERT_GT(system.GetParticles().GetCount(), 0u);

    renderer.BecameInvisible();
    EXPECT_TRUE(system.IsCulled());
    EXPECT_EQ(0u, system.GetParticles().GetCount());
    EXPECT_LT(system.GetUpdateListIndex(), 0) << "a culled system takes no update";
    // Play must not put a culled system back into the update list; only becoming visible does that
    // here.
    system.Play(true);
    EXPECT_TRUE(system.IsCulled()) << "playing while unseen keeps it culled";
    EXPECT_LT(system.GetUpdateListIndex(), 0);

    // Ten seconds are two full loops, so 1 + 10 = 11 s falls 1 s into a loop again.
    Advance(10.0);
    renderer.BecameVisible();
    EXPECT_FALSE(system.IsCulled());
    EXPECT_NEAR(1.0f, system.GetPlayback().time, 1e-2f) << "two loops later, at the same place in the loop";
    // After catching up, the system holds a full lifetime of emission, about 40 particles,
    // although it had played for only 1 s before it was culled.
    EXPECT_NEAR(kLifetime * 20.0f, static_cast<float>(system.GetParticles().GetCount()), 2.0f);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_GE(system.GetUpdateListIndex(), 0);
}

TEST_F(FastForward, AClosedFormRebuildMatchesSteppingTheSameSystem)
{
    constexpr float kClosedFormTolerance = 1e-4f;
    const struct
    {
        const char* what;
        float t;
        bool drawn;
    } cases[] = {
        // Nothing dies, so both runs draw the same numbers in the same order.
        {"a start shorter than a lifetime, every value drawn", 1.5f, true},
        // The oldest particles die (stepped) or are never made (closed form).
        {"a catch-up whose oldest particles are gone, fixed values", 11.0f, false},
    };
    for (const auto& c : cases)
    {
        // Both systems are built alike, seed included, and differ only in the flag cleared below.
        // The longer case uses fixed values because the closed form never makes the particles that
        // are already dead, so its random draws would not line up with those of the stepped run.
        ParticleSystem& closed = MakeDriftingSystem(c.drawn);
        ParticleSystem& stepped = MakeDriftingSystem(c.drawn);
        stepped.GetPlayback().supportsProcedural = false;
        // If the first system could not use the closed form, both would be stepped and would agree
        // without testing anything.
        ASSERT_TRUE(closed.CanUseProcedural()) << c.what;
        closed.Simulate(true, c.t);
        stepped.Simulate(true, c.t);
        EXPECT_FALSE(closed.GetPlayback().recordedEmissions.empty()) << c.what << ": the closed form recorded batches";
        EXPECT_TRUE(stepped.GetPlayback().recordedEmissions.empty()) << c.what;
        const ParticleBuffer& a = closed.GetParticles();
        const ParticleBuffer& b = stepped.GetParticles();
        // Guards against a match between nearly empty buffers: 1.5 s of emission gives about 30
        // particles, and the longer case about 40.
        ASSERT_GT(b.GetCount(), 20u) << c.what;
        ASSERT_EQ(b.GetCount(), a.GetCount()) << c.what;
        const std::vector<size_t> orderA = ByAge(a), orderB = ByAge(b);
        for (size_t k = 0; k < orderA.size(); ++k)
        {
            const size_t i = orderA[k], j = orderB[k];
            // Names the case and the particle in any failure of this iteration, including those
            // raised inside the lambda.
            SCOPED_TRACE(testing::Message() << c.what << ", particle " << k);
            EXPECT_NEAR(b.lifetime[j], a.lifetime[i], kClosedFormTolerance);
            EXPECT_NEAR(b.rotation[j], a.rotation[i], kClosedFormTolerance);
            auto expectNear = [](const Vector3f& expected, const Vector3f& actual, const char* what) {
                EXPECT_NEAR(expected.x, actual.x, kClosedFormTolerance) << what;
                EXPECT_NEAR(expected.y, actual.y, kClosedFormTolerance) << what;
                EXPECT_NEAR(expected.z, actual.z, kClosedFormTolerance) << what;
            };
            expectNear(b.position[j], a.position[i], "position");
            expectNear(b.velocity[j], a.velocity[i], "velocity");
            expectNear(b.moduleVelocity[j], a.moduleVelocity[i], "module velocity");
        }
    }
}

TEST_F(FastForward, AClosedFormRunKeepsToTheParticleLimit)
{
    ParticleSystem& system = MakeDriftingSystem(false);
    // Far below the 30 or so particles that 1.5 s would emit, so the limit is certain to be
    // reached.
    system.GetInitialModule().maxNumParticles = 7;
    system.Simulate(true, 1.5f);
    // The batches are summed as well as the particles, which shows that the limit already holds in
    // what is recorded and not only in the particles built from it.
    int32_t recorded = 0;
    for (const RecordedEmission& batch : system.GetPlayback().recordedEmissions)
        recorded += batch.count;
    EXPECT_EQ(7, recorded);
    EXPECT_EQ(7u, system.GetParticles().GetCount());
    system.Clear(false);
    EXPECT_TRUE(system.GetPlayback().recordedEmissions.empty()) << "Clear forgets the batches";
}

TEST_F(FastForward, ANonLoopingSystemUnseenPastItsLifeStops)
{
    ParticleSystem& system = MakeDustSystem(false);
    system.Play(true);
    // Four seconds is still within the 5 s of emission, so the system is alive when it is culled
    // and reaches its end only while unseen.
    system.Simulate(false, 4.0f);
    system.Play(true);
    system.QueryRenderer()->BecameInvisible();
    ASSERT_TRUE(system.IsCulled());
    Advance(4.0);
    system.QueryRenderer()->BecameVisible();
    EXPECT_FALSE(system.IsPlaying()) << "4 + 4 is past 5 + 2";
    EXPECT_EQ(0u, system.GetParticles().GetCount());
}

TEST_F(FastForward, SubEmitterLifetimesFollowChainsButNeverBack)
{
    ParticleSystem& a = MakeDustSystem(true);
    ParticleSystem& b = MakeDustSystem(true);
    b.GetInitialModule().startLifetime.scalar = 3.0f;
    // Gives b a lifetime other than a's, so the sums below show whose lifetime was added.
    b.GetInitialModule().startLifetime.baked = b.GetInitialModule().startLifetime.Bake(3.0f);
    a.GetSubModule().enabled = b.GetSubModule().enabled = true;
    a.GetSubModule().emitters[0] = PPtr<ParticleSystem>(a.GetInstanceID());
    // With no other system to reach, the result is 0 and not the 1 s passed in: that time counts
    // only when a sub-emitter follows it.
    EXPECT_EQ(0.0f, GetSubEmitterLifetime(a, 1.0f)) << "a system naming itself";
    // From here the two systems name each other, a loop that the walk has to leave. The reference
    // from a to itself stays in slot 0 for the GetAll check.
    a.GetSubModule().emitters[4] = PPtr<ParticleSystem>(b.GetInstanceID());
    b.GetSubModule().emitters[2] = PPtr<ParticleSystem>(a.GetInstanceID());
    // a to b (3 s) to a (2 s), where the walk stops.
    EXPECT_FLOAT_EQ(1.0f + 3.0f, GetSubEmitterLifetime(a, 1.0f));
    EXPECT_FLOAT_EQ(1.0f + 2.0f, GetSubEmitterLifetime(b, 1.0f)) << "b to a; a's way back to b is skipped";
    // One entry for each slot, the most that can be filled.
    ParticleSystem* children[SubModule::kEmitterCount];
    EXPECT_EQ(1, a.GetSubModule().GetAll(a, children)) << "no self reference";
    EXPECT_EQ(&b, children[0]);
}

TEST_F(FastForward, OnlyBirthOneSetIsReportedFirst)
{
    ParticleSystem& parent = MakeDustSystem(true);
    ParticleSystem& child = MakeDustSystem(true);
    SubModule& sub = parent.GetSubModule();
    // Slot 0 of the birth kind stays empty. The result must still come back at index 0, so callers
    // can read the first count entries without looking for gaps.
    sub.emitters[1] = PPtr<ParticleSystem>(child.GetInstanceID());
    // An ID that belongs to no object. The slot is set but must not be counted.
    sub.emitters[5] = PPtr<ParticleSystem>(123456789);
    ParticleSystem* births[SubModule::kSlotsPerKind];
    ASSERT_EQ(1, sub.GetKind(parent, SubModule::kBirth, births));
    EXPECT_EQ(&child, births[0]);
    EXPECT_EQ(0, sub.Count(parent, SubModule::kDeath)) << "a reference that resolves to nothing";
    // A kind outside the known ones counts as 0.
    EXPECT_EQ(0, sub.Count(parent, 7));
}
}  // namespace
