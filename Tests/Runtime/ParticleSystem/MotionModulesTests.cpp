// The motion modules on small buffers: velocity and force in and across
// the simulation space, their loops against full evaluation, the speed
// limit whole and per axis with its dampening, and the limit's read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/ParticleSystem/Modules/ModuleCurveLoops.h"
#include "Runtime/ParticleSystem/Modules/MotionModules.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleFixture.h"
#include "Tests/Runtime/ParticleSystem/ParticleTolerances.h"

namespace
{

// Mode and scalar go in before Bake runs, and its result is kept in baked, so the three members
// agree when a module next reads the curve.
void SetConstant(MinMaxCurve& curve, float value)
{
    curve.minMaxState = kMinMaxScalar;
    curve.scalar = value;
    curve.baked = curve.Bake(value);
}

// A world-space system whose emitter stands at (5, 0, 0) and is turned a quarter about z. The
// emitter's +x points along world +y and its +y along world −x. The offset of 5 shows up in a
// result if a direction is moved like a point instead of just turned.
struct WorldSpaceTurned
{
    ParticleSystemConfig config;
    ParticleSystemPlayback playback;
    WorldSpaceTurned()
    {
        config.moveWithTransform = false;
        // A quaternion holds the sine and cosine of half the angle, so π/4 here makes a turn of
        // 90°.
        const Quaternionf quarter(0.0f, 0.0f, std::sin(kPI / 4.0f), std::cos(kPI / 4.0f));
        playback.localToWorld.SetTRS(Vector3f(5, 0, 0), quarter, Vector3f(1, 1, 1));
    }
};

TEST(VelocityModule, AnEmitterSpaceVelocityTurnsWithTheEmitterAndLeavesVelocity)
{
    WorldSpaceTurned space;
    VelocityModule module;
    SetConstant(module.x, 0.0f);
    SetConstant(module.y, 1.0f);
    SetConstant(module.z, 0.0f);
    ParticleBuffer particles;
    FillParticles(particles, 3);
    // Particle 1 gets a velocity of its own to show that the module writes its share to
    // moduleVelocity and leaves velocity as it was.
    particles.velocity[1] = Vector3f(0, 0, 2);
    module.Update(space.config, space.playback, particles, 0, 3);
    for (size_t i = 0; i < 3; ++i)
        ExpectNear(Vector3f(-1, 0, 0), particles.moduleVelocity[i], "turned a quarter about z");
    ExpectNear(Vector3f(0, 0, 2), particles.velocity[1], "its own velocity stays");
    // Module and simulation now share world space, so (0, 1, 0) goes through unturned. The refill
    // below sets moduleVelocity back to zero, which keeps the first update's result out of this
    // check.
    module.inWorldSpace = true;
    FillParticles(particles, 1);
    module.Update(space.config, space.playback, particles, 0, 1);
    ExpectNear(Vector3f(0, 1, 0), particles.moduleVelocity[0], "a world-space module on a world-space system");
}

// Every loop the three curves can choose gives what full evaluation gives.
TEST(VelocityModule, EachLoopMatchesFullEvaluation)
{
    AnimationCurve ramp;
    const Keyframe keys[2] = {Keyframe(0.0f, -1.0f), Keyframe(1.0f, 3.0f)};
    ramp.Assign(keys, keys + 2);
    // The case names below tell the two curves apart: the two-key ramp fits the baked form, while
    // this one with four keys does not and takes the unbaked loops.
    AnimationCurve bumpy;
    const Keyframe many[4] = {Keyframe(0.0f, 0.0f), Keyframe(0.3f, 2.0f), Keyframe(0.6f, -1.0f), Keyframe(1.0f, 1.0f)};
    bumpy.Assign(many, many + 4);
    // Random constants are the first keys of flat curves.
    AnimationCurve low, high;
    const Keyframe lowKey(0.0f, -2.0f), highKey(0.0f, 5.0f);
    low.Assign(&lowKey, &lowKey + 1);
    high.Assign(&highKey, &highKey + 1);
    // The mode says which members count. Constants read the scalar, so their curves are mere
    // filler, and the single-curve modes use maxCurve alone. The third case pairs a curve that
    // bakes with one that does not.
    const struct
    {
        int16_t mode;
        const AnimationCurve* curve;
        const AnimationCurve* minCurve;
        const char* what;
    } cases[] = {
        {kMinMaxScalar, &ramp, &ramp, "constants"},
        {kMinMaxCurve, &ramp, &ramp, "baked curves"},
        {kMinMaxTwoCurves, &ramp, &bumpy, "baked and unbaked random curves"},
        {kMinMaxTwoCurves, &ramp, &high, "baked random curves"},
        {kMinMaxTwoScalars, &high, &low, "baked random constants"},
        {kMinMaxCurve, &bumpy, &ramp, "unbaked curves"},
        {kMinMaxTwoCurves, &bumpy, &ramp, "unbaked random curves"},
    };
    ParticleSystemConfig config;
    ParticleSystemPlayback playback;
    for (const auto& c : cases)
    {
        VelocityModule module;
        MinMaxCurve* curves[3] = {&module.x, &module.y, &module.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            MinMaxCurve& curve = *curves[axis];
            curve.minMaxState = c.mode;
            // The axes get the scalars 1, 2 and 3, so a loop that mixes up two axes gives a
            // different vector.
            curve.scalar = 1.0f + static_cast<float>(axis);
            curve.maxCurve = *c.curve;
            curve.minCurve = *c.minCurve;
            // Bake comes after the mode and both curves are set, since its answer decides which
            // loop the module may take.
            curve.baked = curve.Bake(curve.scalar);
        }
        ParticleBuffer particles;
        FillParticles(particles, 8);
        // The lifetime counts down, so 0, 0.25 … 1.75 s left of a 2 s life give the ages 1, 0.875
        // … 0.125. The first particle tests the very end of the curves.
        for (size_t i = 0; i < 8; ++i)
            particles.lifetime[i] = 2.0f * static_cast<float>(i) / 8.0f;
        module.Update(config, playback, particles, 0, 8);
        for (size_t i = 0; i < 8; ++i)
        {
            const float t = NormalizedAge(particles, i);
            // The random values come from the particle's seed and the velocity module's own
            // offset, so the test can work out the same three numbers the module used. One value
            // per axis also shows that the axes do not share a draw.
            const Vector3f r = ParticleRandomAxes(particles.randomSeed[i], kVelocityRandomOffset);
            const Vector3f expected(module.x.Evaluate(t, r.x), module.y.Evaluate(t, r.y), module.z.Evaluate(t, r.z));
            ExpectNear(expected, particles.moduleVelocity[i], c.what);
        }
    }
}

TEST(ForceModule, AConstantForceAddsItsImpulseOverTime)
{
    ForceModule module;
    SetConstant(module.x, 0.0f);
    SetConstant(module.y, -1.0f);
    SetConstant(module.z, 0.0f);
    ParticleSystemConfig config;
    ParticleSystemPlayback playback;
    ParticleBuffer particles;
    FillParticles(particles, 2, 10.0f, 10.0f);
    // 100 steps of 0.02 s make 2 s, and −1 × 2 s gives a y velocity of −2. The particles are not
    // aged in between, which does not matter to a constant force.
    constexpr float kStep = 0.02f;
    for (int k = 0; k < 100; ++k)
        module.Update(config, playback, particles, 0, 2, kStep);
    ExpectNear(Vector3f(0, -2, 0), particles.velocity[0], "two seconds of (0, -1, 0)");
}

// A closed-form rebuild gives what stepping the same particles from birth
// gives: a 1 s old particle of a 2 s life under velocity (0, 1, 0) and
// force (0, −1, 0), in emitter space on a world-space system turned a
// quarter about z.
TEST(MotionModules, ClosedFormMatchesSteppingFromBirth)
{
    WorldSpaceTurned space;
    VelocityModule velocity;
    ForceModule force;
    for (MinMaxCurve* curve : {&velocity.x, &velocity.z, &force.x, &force.z})
        SetConstant(*curve, 0.0f);
    SetConstant(velocity.y, 1.0f);
    SetConstant(force.y, -1.0f);

    ParticleBuffer closed;
    // The fixture's defaults are a 2 s life with 1 s left, which is the age of 1 s that both
    // closed forms work from.
    FillParticles(closed, 2);
    // Both calls add to the same positions, so the checks below see the sum of the two
    // displacements. The emitter's +y is world −x, hence the velocity's −1 and the force's +0.5.
    velocity.ApplyClosedForm(space.config, space.playback, closed);
    force.ApplyClosedForm(space.config, space.playback, closed);
    // Velocity: 1 s along −x. Force: ½ × 1 × 1² along +x, 1 unit/s of it.
    ExpectNear(Vector3f(-1.0f + 0.5f, 0, 0), closed.position[0], "displaced over its age");
    ExpectNear(Vector3f(1, 0, 0), closed.velocity[0], "the force's velocity");
    ExpectNear(Vector3f(-1, 0, 0), closed.moduleVelocity[0], "the module velocity of its age");

    ParticleBuffer stepped;
    // A full 2 s left of 2 s puts this particle at its birth. The thousand steps of 0.001 s then
    // bring it to the age of the closed-form one.
    FillParticles(stepped, 1, 2.0f, 2.0f);
    constexpr float kStep = 0.001f;
    for (int k = 0; k < 1000; ++k)
    {
        // The module velocity belongs to one step. Starting it from zero keeps it at 1 unit/s,
        // where a sum carried from step to step would grow and throw the position off.
        stepped.moduleVelocity[0] = Vector3f(0, 0, 0);
        velocity.Update(space.config, space.playback, stepped, 0, 1);
        force.Update(space.config, space.playback, stepped, 0, 1, kStep);
        stepped.lifetime[0] -= kStep;
        // The position moves with the velocity the force has already changed in this step. The sum
        // is ½ × 1.001 instead of ½ after 1 s, an error of 0.0005 that fits the tolerance of
        // 0.002.
        stepped.position[0] += (stepped.velocity[0] + stepped.moduleVelocity[0]) * kStep;
    }
    EXPECT_NEAR(closed.position[0].x, stepped.position[0].x, 2e-3f) << "within the steps' error";
    EXPECT_NEAR(closed.velocity[0].x, stepped.velocity[0].x, 1e-3f);
}

// The displacement boxes hold the origin and the largest displacement over
// a life; a box in world space is turned into local space without the
// emitter's translation.
TEST(MotionModules, DisplacementBoundsCoverALifeFromTheOrigin)
{
    VelocityModule velocity;
    ForceModule force;
    SetConstant(velocity.x, 2.0f);
    SetConstant(velocity.y, -1.0f);
    SetConstant(velocity.z, 0.0f);
    SetConstant(force.x, 0.0f);
    SetConstant(force.y, -2.0f);
    SetConstant(force.z, 0.0f);
    Matrix4x4f worldToLocal;
    worldToLocal.SetIdentity();
    // Over 3 s the velocity covers 2 × 3 = 6 along x and −1 × 3 = −3 along y. The other end of
    // each axis stays at 0, because a particle of age zero has not moved yet.
    const MinMaxAABB moved = velocity.GetDisplacementBounds(worldToLocal, 3.0f);
    ExpectNear(Vector3f(0, -3, 0), moved.min, "velocity min");
    ExpectNear(Vector3f(6, 0, 0), moved.max, "velocity max");
    const MinMaxAABB fallen = force.GetDisplacementBounds(worldToLocal, 3.0f);
    ExpectNear(Vector3f(0, -9, 0), fallen.min, "½ × 2 × 3²");
    ExpectNear(Vector3f(0, 0, 0), fallen.max, "force max");

    const Quaternionf quarter(0.0f, 0.0f, std::sin(kPI / 4.0f), std::cos(kPI / 4.0f));
    // The large translation would push the box far away if it were applied. The turn takes (x, y)
    // to (−y, x), so the world displacement (6, −3) becomes (3, 6) in local space.
    worldToLocal.SetTRS(Vector3f(100, 50, 0), quarter, Vector3f(1, 1, 1));
    velocity.inWorldSpace = true;
    const MinMaxAABB turned = velocity.GetDisplacementBounds(worldToLocal, 3.0f);
    ExpectNear(Vector3f(0, 0, 0), turned.min, "world +x is local +y: no translation");
    ExpectNear(Vector3f(3, 6, 0), turned.max, "turned a quarter");
}

TEST(ForceModule, RandomizedPerFrameDrawsThreeValuesPerParticleAndStep)
{
    ForceModule module;
    module.randomizePerFrame = true;
    for (MinMaxCurve* curve : {&module.x, &module.y, &module.z})
    {
        curve->minMaxState = kMinMaxTwoScalars;
        // Flat curves at 0 and 1 make the picked value equal to the random number itself, and the
        // step of 1 s below turns it into the same number of units/s.
        AnimationCurve low, high;
        const Keyframe lowKey(0.0f, 0.0f), highKey(0.0f, 1.0f);
        low.Assign(&lowKey, &lowKey + 1);
        high.Assign(&highKey, &highKey + 1);
        curve->minCurve = low;
        curve->maxCurve = high;
        curve->baked = curve->Bake(curve->scalar);
    }
    // A copy of the generator taken before the first update replays the module's own sequence.
    // Taken later, it would start behind the draws already made.
    ParticleRandomState expected = module.random;
    ParticleSystemConfig config;
    ParticleSystemPlayback playback;
    ParticleBuffer particles;
    FillParticles(particles, 4);
    for (int step = 0; step < 2; ++step)
    {
        // Refilling clears the velocities, so each step shows just its own draws. The generator is
        // not reset: the two steps use 2 × 4 × 3 = 24 values in a row.
        FillParticles(particles, 4);
        module.Update(config, playback, particles, 0, 4, 1.0f);
        for (size_t i = 0; i < 4; ++i)
        {
            // x and y are drawn in statements of their own because C++ leaves the order in which a
            // call's arguments are evaluated open.
            const float x = RandomBitsTo01(expected.Next());
            const float y = RandomBitsTo01(expected.Next());
            ExpectNear(Vector3f(x, y, RandomBitsTo01(expected.Next())), particles.velocity[i], "drawn in order");
        }
    }
}

TEST(ClampVelocityModule, DampenRemovesItsShareOfTheExcessSpeed)
{
    // The module's limit stays at its default of 1, so a speed of 4 has an excess of 3. A dampen
    // of 0.5 takes off 1.5 and leaves 2.5, a dampen of 0 leaves 4 and a dampen of 1 leaves the
    // limit.
    const struct
    {
        float dampen;
        float speed;
    } cases[] = {{0.0f, 4.0f}, {0.5f, 2.5f}, {1.0f, 1.0f}};
    ParticleSystemConfig config;
    ParticleSystemPlayback playback;
    for (const auto& c : cases)
    {
        ClampVelocityModule module;
        module.dampen = c.dampen;
        ParticleBuffer particles;
        FillParticles(particles, 2);
        particles.velocity[0] = Vector3f(0, 4, 0);
        particles.velocity[1] = Vector3f(0, 0.5f, 0);
        // This particle's total speed is 0.5 + 0.25 = 0.75, still under the limit of 1, so its
        // stored velocity must come back without the module's share mixed in.
        particles.moduleVelocity[1] = Vector3f(0, 0.25f, 0);
        module.Update(config, playback, particles, 0, 2);
        ExpectNear(Vector3f(0, c.speed, 0), particles.velocity[0], "above the limit");
        ExpectNear(Vector3f(0, 0.5f, 0), particles.velocity[1], "under the limit");
    }
}

TEST(ClampVelocityModule, PerAxisLimitsKeepSignsAndHoldInTheirOwnSpace)
{
    ClampVelocityModule module;
    // The limits and dampen keep their defaults: 1 on every axis, with the whole excess removed.
    // The 0.5 on y is under the limit and stays, though x and z of the same particle are cut.
    module.separateAxis = true;
    ParticleSystemConfig config;
    ParticleSystemPlayback playback;
    ParticleBuffer particles;
    FillParticles(particles, 2);
    particles.velocity[0] = Vector3f(3, 0.5f, -3);
    particles.velocity[1] = Vector3f(-3, 3, 0);
    module.Update(config, playback, particles, 0, 2);
    ExpectNear(Vector3f(1, 0.5f, -1), particles.velocity[0], "limit 1 on every axis");
    ExpectNear(Vector3f(-1, 1, 0), particles.velocity[1], "limit 1 on every axis");

    // Emitter-space limits on a world-space system turned a quarter about z:
    // the world x speed is the emitter's y speed.
    WorldSpaceTurned turned;
    SetConstant(module.x, 10.0f);
    SetConstant(module.y, 1.0f);
    FillParticles(particles, 1);
    particles.velocity[0] = Vector3f(-3, 3, 0);
    // The world total is (−4, 3, 0), which is (3, 4, 0) to the emitter. Limits of 10 and 1 make
    // that (3, 1, 0), or (−1, 3, 0) back in the world, and taking off the module velocity (−1, 0,
    // 0) leaves (0, 3, 0).
    particles.moduleVelocity[0] = Vector3f(-1, 0, 0);
    module.Update(turned.config, turned.playback, particles, 0, 1);
    ExpectNear(Vector3f(0, 3, 0), particles.velocity[0], "the module velocity comes off in the world");
}

TEST(ClampVelocityModule, ASlowParticleLosesItsDirection)
{
    ClampVelocityModule module;
    ParticleSystemConfig config;
    ParticleSystemPlayback playback;
    ParticleBuffer particles;
    FillParticles(particles, 1);
    particles.velocity[0] = Vector3f(0, -1, 0);
    // The two velocities add up to zero, a total with no direction to scale. The new total is zero
    // as well, and taking the module velocity off it gives the finite (0, −1, 0).
    particles.moduleVelocity[0] = Vector3f(0, 1, 0);
    module.Update(config, playback, particles, 0, 1);
    ExpectNear(Vector3f(0, -1, 0), particles.velocity[0], "the stored velocity cancels the module velocity");
}

TEST(ClampVelocityModule, ReadsDampenAndScalarsIntoRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values outside 0 to 1 go to the nearer end. A NaN has no nearer end, since comparisons with
    // it are false, and is expected to come out as 1.
    const struct
    {
        float stored;
        float dampen;
    } cases[] = {{3.0f, 1.0f}, {-2.0f, 0.0f}, {0.4f, 0.4f}, {nan, 1.0f}};
    for (const auto& c : cases)
    {
        ClampVelocityModule module;
        module.dampen = c.stored;
        // A speed limit below zero has no meaning, so the read raises −4 to 0.
        module.magnitude.scalar = -4.0f;
        module.CheckConsistency();
        EXPECT_FLOAT_EQ(c.dampen, module.dampen) << c.stored;
        EXPECT_FLOAT_EQ(0.0f, module.magnitude.scalar);
    }
}
}  // namespace
