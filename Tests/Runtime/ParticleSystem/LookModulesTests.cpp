// The look modules on small buffers: colour and size over lifetime and by
// speed on the render copies only, the colour product, the speed ranges'
// reads and the step they drive by when their ends stay equal, and spin.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/ParticleSystem/Modules/LookModules.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleFixture.h"
#include "Tests/Runtime/ParticleSystem/ParticleTolerances.h"

namespace
{

// Both tangents equal the rise over the unit interval, so the cubic between the two keys is a
// straight line. Line(1, -1) has slope -2 and reads 0.5 at t = 0.25, which lets the tests below
// work out their expected values by hand.
AnimationCurve Line(float from, float to)
{
    AnimationCurve curve;
    Keyframe keys[2] = {Keyframe(0.0f, from), Keyframe(1.0f, to)};
    keys[0].outSlope = keys[1].inSlope = to - from;
    curve.Assign(keys, keys + 2);
    return curve;
}

// The mode and the keys go in before Bake, because the baked form is built from them. The scalar
// keeps the value it had, and the result is stored in baked so that evaluation knows which form to
// read.
void SetCurve(MinMaxCurve& curve, const AnimationCurve& keys)
{
    curve.minMaxState = kMinMaxCurve;
    curve.maxCurve = keys;
    curve.baked = curve.Bake(curve.scalar);
}

TEST(ColorModule, FadesTheRenderCopyAndKeepsTheStoredColour)
{
    ColorModule module;
    module.gradient.minMaxState = kMinMaxCurve;
    Gradient& gradient = module.gradient.maxGradient;
    gradient.m_Keys[0] = ColorRGBA32(255, 255, 255, 255);
    // White fades to transparent black, so the 128 expected below is the value halfway through
    // life in all four channels.
    gradient.m_Keys[1] = ColorRGBA32(0, 0, 0, 0);
    ParticleBuffer particles;
    FillParticles(particles, 1);
    // The array stands in for the render copy. If Apply wrote to the stored colour instead, the
    // fade would compound from one frame to the next.
    ColorRGBA32 colours[1] = {particles.color[0]};
    module.Apply(particles, colours, 0, 1);
    for (uint8_t channel : {colours[0].r, colours[0].g, colours[0].b, colours[0].a})
        EXPECT_NEAR(128, channel, 1);
    EXPECT_EQ(255, particles.color[0].r);
    EXPECT_EQ(255, particles.color[0].a);
}

TEST(ColorModule, TheProductKeepsAColourUnderWhiteAndClearsItUnderBlack)
{
    // Under white the product has to be exact, not merely close: a plain shift by 8 would turn 255
    // * 77 into 76. The ends and their neighbours are included because rounding slips show there
    // first.
    for (int k : {0, 1, 77, 128, 254, 255})
    {
        const uint8_t v = static_cast<uint8_t>(k);
        const ColorRGBA32 tint(v, v, v, v);
        const ColorRGBA32 product = MultiplyColor(ColorRGBA32(255, 255, 255, 255), tint);
        EXPECT_EQ(k, product.r);
        EXPECT_EQ(k, product.a);
        EXPECT_EQ(0, MultiplyColor(tint, ColorRGBA32(0, 0, 0, 0)).g) << k;
    }
}

TEST(SizeModule, ScalesTheRenderCopyAndDrawsNegativeSizesAtZero)
{
    SizeModule module;
    SetCurve(module.curve, Line(1.0f, -1.0f));
    ParticleBuffer particles;
    FillParticles(particles, 3);
    // Lifetime counts down from 2 s, so the three particles are at 0, a quarter and the whole of
    // their life. The curve reads 1, 0.5 and -1 there, and the sizes of 2 become 2, 1 and -2, the
    // last of which is drawn at 0.
    particles.lifetime[0] = 2.0f;
    particles.lifetime[1] = 1.5f;
    particles.lifetime[2] = 0.0f;
    float sizes[3] = {2.0f, 2.0f, 2.0f};
    module.Apply(particles, sizes, 0, 3);
    EXPECT_NEAR(2.0f, sizes[0], kTolerance);
    EXPECT_NEAR(1.0f, sizes[1], kTolerance);
    EXPECT_EQ(0.0f, sizes[2]);
    EXPECT_EQ(1.0f, particles.size[2]);
}

TEST(SizeBySpeedModule, TheRangeMapsSpeedsOntoTheCurve)
{
    SizeBySpeedModule module;
    SetCurve(module.curve, Line(0.0f, 4.0f));
    module.range = Vector2f(0.0f, 10.0f);
    // Speed is the length of the velocity, not one component: (3, 0, 4) has speed 5, half of the
    // range, and reads 2 from the curve. Speed 20 lies past the upper end and is held at the
    // curve's last value, 4.
    const struct
    {
        Vector3f velocity;
        float size;
    } cases[] = {{Vector3f(0, 20, 0), 4.0f}, {Vector3f(3, 0, 4), 2.0f}, {Vector3f(0, 0, 0), 0.0f}};
    for (const auto& c : cases)
    {
        ParticleBuffer particles;
        FillParticles(particles, 1);
        particles.velocity[0] = c.velocity;
        float sizes[1] = {1.0f};
        module.Apply(particles, sizes, 0, 1);
        EXPECT_NEAR(c.size, sizes[0], kTolerance) << c.velocity.y;
    }
}

TEST(SpeedRange, ReadsKeepTheEndsApartOrDriveByAStep)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Keep names the end that stays put while the other moves away by 0.001. A range with a NaN or
    // infinite end is not repaired end by end but read as 0 to 1.
    const struct
    {
        Vector2f stored;
        SpeedRange::Keep keep;
        Vector2f read;
    } cases[] = {
        {Vector2f(5, 5), SpeedRange::Keep::kUpperEnd, Vector2f(4.999f, 5)},
        {Vector2f(5, 5), SpeedRange::Keep::kLowerEnd, Vector2f(5, 5.001f)},
        {Vector2f(nan, 5), SpeedRange::Keep::kUpperEnd, Vector2f(0, 1)},
        {Vector2f(0, INFINITY), SpeedRange::Keep::kLowerEnd, Vector2f(0, 1)},
    };
    for (const auto& c : cases)
    {
        Vector2f range = c.stored;
        SpeedRange::Separate(range, c.keep);
        EXPECT_NEAR(c.read.x, range.x, kTolerance);
        EXPECT_NEAR(c.read.y, range.y, kTolerance);
    }
    // Far enough up, the separating step is below the float's resolution:
    // the ends stay equal, and the speed drives by a step at them instead of
    // a NaN. Below that the ends part by one float, a map only double
    // precision keeps finite and steep.
    for (float end : {20000.0f, 40000.0f, 1e6f})
        for (SpeedRange::Keep keep : {SpeedRange::Keep::kUpperEnd, SpeedRange::Keep::kLowerEnd})
        {
            // Floats near 20000 lie about 0.00195 apart, so a step of 0.001 rounds to one whole
            // float and the ends part. Near 40000 the spacing is about 0.0039, the step rounds
            // away and the ends stay equal.
            Vector2f range(end, end);
            SpeedRange::Separate(range, keep);
            const SpeedDrive drive(range);
            EXPECT_EQ(0.0f, drive(range.x - 1.0f)) << end;
            // The upper end itself already counts as reached. With equal ends this makes the step
            // inclusive: anything below gives 0, and the end and all above it give 1.
            EXPECT_EQ(1.0f, drive(range.y)) << end;
            EXPECT_EQ(1.0f, drive(end * 2.0f)) << end;
        }
    Vector2f equal(40000.0f, 40000.0f);
    SpeedRange::Separate(equal, SpeedRange::Keep::kUpperEnd);
    EXPECT_EQ(equal.x, equal.y);
    // An ordinary range at the same height still maps linearly, so the step has not replaced the
    // slope for large speeds as such.
    EXPECT_NEAR(0.5f, SpeedDrive(Vector2f(20000.0f, 20002.0f))(20001.0f), kTolerance);
}

TEST(RotationModule, SpinAddsTheCurveOnlyWhereThereIsAnAngularVelocity)
{
    RotationModule module;
    module.curve.scalar = kPI;
    module.curve.baked = module.curve.Bake(kPI);
    ParticleBuffer plain;
    FillParticles(plain, 1);
    // The plain buffer never asked for an angular velocity stream, so Update has nowhere to add
    // the spin. It must not turn the rotation directly instead.
    module.Update(plain, 0, 1);
    EXPECT_EQ(0.0f, plain.rotation[0]);

    ParticleBuffer spinning;
    ASSERT_TRUE(spinning.EnsureAngularVelocity());
    FillParticles(spinning, 2);
    module.Update(spinning, 0, 2);
    EXPECT_FLOAT_EQ(kPI, spinning.angularVelocity()[0]);
}

// π per second: a particle that lives 2 s turns 2π over its life, stepped,
// and a closed-form rebuild gives a 0.1 s old one 0.1π, angular velocity
// or not.
TEST(RotationModule, TurnsPiPerSecondSteppedAndInClosedForm)
{
    RotationModule module;
    module.curve.scalar = kPI;
    module.curve.baked = module.curve.Bake(kPI);
    ParticleBuffer stepped;
    ASSERT_TRUE(stepped.EnsureAngularVelocity());
    FillParticles(stepped, 1, 2.0f, 2.0f);
    constexpr float kStep = 0.02f;
    for (int k = 0; k < 100; ++k)
    {
        // Update adds to the angular velocity, so it is cleared before each step. Without this the
        // spin would grow by π every step rather than stay at π per second.
        stepped.angularVelocity()[0] = 0.0f;
        module.Update(stepped, 0, 1);
        stepped.lifetime[0] -= kStep;
        stepped.rotation[0] += stepped.angularVelocity()[0] * kStep;
    }
    // 100 steps of 0.02 s make up the 2 s life. The bound leaves room for the rounding that 100
    // float additions gather.
    EXPECT_NEAR(2.0f * kPI, stepped.rotation[0], 1e-4f);

    for (bool angular : {false, true})
    {
        ParticleBuffer rebuilt;
        if (angular)
        {
            ASSERT_TRUE(rebuilt.EnsureAngularVelocity());
        }
        // A 2 s life with 1.9 s left is 0.1 s old. The closed form writes the rotation itself, so
        // it needs no angular velocity stream, and it adds to the 1.0 that the second particle
        // already has.
        FillParticles(rebuilt, 2, 2.0f, 1.9f);
        rebuilt.rotation[1] = 1.0f;
        module.ApplyClosedForm(rebuilt);
        EXPECT_NEAR(0.1f * kPI, rebuilt.rotation[0], kTolerance) << angular;
        EXPECT_NEAR(1.0f + 0.1f * kPI, rebuilt.rotation[1], kTolerance) << "added to its own";
    }
}

TEST(RotationBySpeedModule, ADegenerateRangeDrivesEveryParticleByTheStep)
{
    RotationBySpeedModule module;
    SetCurve(module.curve, Line(0.0f, 2.0f));
    // Separate moves the upper end up by a single float, so the drive is in effect a step at
    // 20000. Speed 30000 reads the curve's end, 2, and the second particle, below the range, reads
    // its start, 0.
    module.range = Vector2f(20000.0f, 20000.0f);
    SpeedRange::Separate(module.range, SpeedRange::Keep::kLowerEnd);
    ParticleBuffer particles;
    ASSERT_TRUE(particles.EnsureAngularVelocity());
    FillParticles(particles, 2);
    particles.velocity[0] = Vector3f(0, 30000, 0);
    module.Update(particles, 0, 2);
    EXPECT_NEAR(2.0f, particles.angularVelocity()[0], kTolerance);
    EXPECT_NEAR(0.0f, particles.angularVelocity()[1], kTolerance);
}
}  // namespace
