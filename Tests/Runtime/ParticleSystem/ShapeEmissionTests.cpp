// Where the shape module starts new particles and which way it sends them:
// each shape's region and directions, the emitter's scale and frame, the
// spin axis, the repeatable sequence of a fixed seed, and the bounds that
// hold every particle a shape can start.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/ParticleSystem/ParticleTolerances.h"

namespace
{
constexpr size_t kParticles = 200;
// Not 1, so that a shape which resets the speed is noticed: a velocity of unit length would come
// out as a direction of length 0.5 and fail the length check.
const float kStartSpeed = 2.0f;

// Index i names the same particle in all three arrays. Offsets are simply the final positions, as
// the particles begin at the origin.
struct Started
{
    std::vector<Vector3f> offsets;
    std::vector<Vector3f> directions;
    std::vector<Vector3f> axes;
};

// Starts kParticles at the origin moving along +z at the start speed, with
// a spin axis array, and returns their offsets and unit directions.
Started StartParticles(ShapeModule& shape, const Matrix4x4f& frame, const Vector3f& scale = Vector3f(1, 1, 1),
                       uint32_t seed = 11)
{
    ParticleSystemConfig config;
    config.randomSeed = seed;
    // Reseeding on each call restarts the random sequence. Two calls with the same shape settings
    // and seed can therefore be compared particle by particle, which the scale, frame and seed
    // tests depend on.
    shape.ResetSeed(config);
    ParticleSystemPlayback playback;
    playback.lossyScale = scale;
    ParticleBuffer particles;
    // The axis array is asked for before the resize, so that it exists when the particle count is
    // set and can be written in the loop below.
    EXPECT_TRUE(particles.EnsureRotationAxis());
    EXPECT_TRUE(particles.Resize(kParticles));
    for (size_t i = 0; i < kParticles; ++i)
    {
        // These stand in for the values the shape finds on a new particle. The mesh shape without
        // a mesh is expected to hand them back unchanged.
        particles.position[i] = Vector3f(0, 0, 0);
        particles.velocity[i] = Vector3f(0, 0, kStartSpeed);
        particles.rotationAxis()[i] = Vector3f(0, 0, 1);
    }
    shape.Start(playback, particles, frame, 0);
    Started started;
    for (size_t i = 0; i < kParticles; ++i)
    {
        started.offsets.push_back(particles.position[i]);
        // Dividing by the known speed, not by the vector's own length, keeps a change of speed
        // visible to the tests.
        started.directions.push_back(particles.velocity[i] / kStartSpeed);
        started.axes.push_back(particles.rotationAxis()[i]);
    }
    return started;
}

Matrix4x4f Identity()
{
    Matrix4x4f frame;
    frame.SetIdentity();
    return frame;
}

float Length(const Vector3f& v) { return Magnitude(v); }
float PlanarLength(const Vector3f& v) { return std::hypot(v.x, v.y); }
// Compares component by component, so it suits offsets and directions alike. A difference equal to
// the tolerance already counts as apart.
bool Near(const Vector3f& a, const Vector3f& b)
{
    return std::fabs(a.x - b.x) < kShapeTolerance && std::fabs(a.y - b.y) < kShapeTolerance &&
           std::fabs(a.z - b.z) < kShapeTolerance;
}

// One set of sizes serves every type, and each type reads what it needs. The box sizes are full
// extents, so 0, 2 and 4 allow offsets up to 0, 1 and 2 from the centre. The arc of 90 degrees
// confines the disc and arc shapes to the quarter where x and y are not negative.
ShapeModule Shape(int32_t type)
{
    ShapeModule shape;
    shape.type = type;
    shape.radius = 2.0f;
    shape.angle = 30.0f;
    shape.length = 3.0f;
    shape.boxX = 0.0f;
    shape.boxY = 2.0f;
    shape.boxZ = 4.0f;
    shape.arc = 90.0f;
    return shape;
}

// Each row pairs a shape type with a predicate over one particle's offset and unit direction. Type
// 6 is absent because it needs a mesh; a test further down covers it without one.
TEST(ShapeEmission, EachShapeStartsParticlesInItsRegionAlongItsDirections)
{
    using Check = std::function<bool(const Vector3f& p, const Vector3f& d)>;
    const float sin30 = 0.5f, cos30 = std::sqrt(3.0f) / 2.0f;
    // At the centre itself no outward direction is defined, and dividing by the length would
    // divide by zero, so points within the tolerance pass whatever their direction.
    const auto fromCentre = [](const Vector3f& p, const Vector3f& d) {
        return Length(p) < kShapeTolerance || Near(d, p / Length(p));
    };
    // For a unit direction, z is the cosine of its angle to the cone's axis. Leaning at most 30
    // degrees therefore means z of at least about 0.866.
    const auto leansByTheAngle = [&](const Vector3f& d) { return d.z >= cos30 - kShapeTolerance; };
    const struct
    {
        int32_t type;
        const char* name;
        Check check;
    } cases[] = {
        {0, "ball", [&](auto p, auto d) { return Length(p) <= 2.0f + kShapeTolerance && fromCentre(p, d); }},
        {1, "sphere",
         [&](auto p, auto d) { return std::fabs(Length(p) - 2.0f) < kShapeTolerance && fromCentre(p, d); }},
        {2, "half ball",
         [&](auto p, auto d) { return p.z >= 0.0f && Length(p) <= 2.0f + kShapeTolerance && fromCentre(p, d); }},
        {3, "half sphere",
         [&](auto p, auto d) {
             return p.z >= 0.0f && std::fabs(Length(p) - 2.0f) < kShapeTolerance && fromCentre(p, d);
         }},
        {4, "cone base",
         [&](auto p, auto d) {
             return p.z == 0.0f && PlanarLength(p) <= 2.0f + kShapeTolerance && leansByTheAngle(d);
         }},
        {5, "box",
         [&](auto p, auto d) {
             // The box leaves the initial +z direction alone, and its zero width in x must give
             // exactly zero, so no tolerance is allowed there.
             return p.x == 0.0f && std::fabs(p.y) <= 1.0f && std::fabs(p.z) <= 2.0f && Near(d, Vector3f(0, 0, 1));
         }},
        {7, "cone rim",
         [&](auto p, auto d) {
             return p.z == 0.0f && std::fabs(PlanarLength(p) - 2.0f) < kShapeTolerance && leansByTheAngle(d);
         }},
        {8, "cone volume",
         [&](auto p, auto d) {
             // Particles near the axis climb it by up to the full length.
             return p.z >= 0.0f && p.z <= 3.0f + kShapeTolerance &&
                    PlanarLength(p) <= 2.0f + 3.0f * sin30 + kShapeTolerance && leansByTheAngle(d);
         }},
        {9, "cone volume rim",
         [&](auto p, auto d) {
             // The point lies along its own direction from the rim.
             const float along = p.z / d.z;
             // Steps back along the direction to the base plane. For p = (3.5, 0, 2.598) and d =
             // (0.5, 0, 0.866), along is 3 and the point returned is (2, 0, 0), which is on the
             // rim of radius 2.
             const Vector3f rim = p - d * along;
             return along <= 3.0f + kShapeTolerance && std::fabs(PlanarLength(rim) - 2.0f) < kShapeTolerance &&
                    std::fabs(rim.z) < kShapeTolerance;
         }},
        {10, "quarter disc",
         [&](auto p, auto d) {
             // The lower limits on x and y carry a tolerance because the sine or cosine at the
             // ends of the quarter may round to slightly below zero.
             return p.z == 0.0f && p.x >= -kShapeTolerance && p.y >= -kShapeTolerance &&
                    PlanarLength(p) <= 2.0f + kShapeTolerance && fromCentre(p, d);
         }},
        {11, "quarter arc",
         [&](auto p, auto d) {
             return p.x >= -kShapeTolerance && p.y >= -kShapeTolerance &&
                    std::fabs(PlanarLength(p) - 2.0f) < kShapeTolerance && fromCentre(p, d);
         }},
        {12, "line",
         [&](auto p, auto d) {
             // The radius acts as half the line's length, and the initial +z direction is replaced
             // by +y.
             return p.y == 0.0f && p.z == 0.0f && std::fabs(p.x) <= 2.0f && Near(d, Vector3f(0, 1, 0));
         }},
    };
    for (const auto& c : cases)
    {
        // A fresh module for each row, so no settings or random state pass from one shape to the
        // next.
        ShapeModule shape = Shape(c.type);
        const Started started = StartParticles(shape, Identity());
        float spread = 0.0f;
        for (size_t i = 0; i < kParticles; ++i)
        {
            const Vector3f& p = started.offsets[i];
            const Vector3f& d = started.directions[i];
            // Fatal on purpose: the first bad particle ends the test instead of printing up to 200
            // similar failures.
            ASSERT_NEAR(1.0f, Length(d), kShapeTolerance) << c.name << ": the start speed is kept";
            ASSERT_TRUE(c.check(p, d)) << c.name << " particle " << i << " at (" << p.x << ", " << p.y << ", " << p.z
                                       << ") going (" << d.x << ", " << d.y << ", " << d.z << ")";
            // Without this, a shape that put all its particles on one permitted point would
            // satisfy every region check.
            spread = std::max(spread, Length(p - started.offsets[0]));
        }
        EXPECT_GT(spread, 0.5f) << c.name << ": particles are scattered, not stacked";
    }
}

// An unscattered box sends everything along +z, so a direction with z below -0.5 can come only
// from scattering. The fixed seed makes the outcome the same on each run.
TEST(ShapeEmission, ScatteredDirectionsGoEveryWayButConesKeepTheirLean)
{
    ShapeModule box = Shape(5);
    box.randomDirection = true;
    const Started boxStarted = StartParticles(box, Identity());
    bool downwards = false;
    for (const Vector3f& d : boxStarted.directions)
        downwards = downwards || d.z < -0.5f;
    EXPECT_TRUE(downwards) << "a scattered box sends some particles down";

    // For a cone the flag may vary the direction within the lean but not beyond it, so the 30
    // degree limit still applies.
    ShapeModule cone = Shape(4);
    cone.randomDirection = true;
    const Started coneStarted = StartParticles(cone, Identity());
    for (size_t i = 0; i < kParticles; ++i)
    {
        const Vector3f& d = coneStarted.directions[i];
        EXPECT_GE(d.z, std::sqrt(3.0f) / 2.0f - kShapeTolerance) << i;
    }
}

// All three runs use the same seed, so particle i of one is particle i of the others, and only the
// scale or the frame separates them.
TEST(ShapeEmission, TheEmitterScaleStretchesOffsetsAndTheFrameTurnsBoth)
{
    ShapeModule shape = Shape(0);
    const Started plain = StartParticles(shape, Identity());
    const Started wide = StartParticles(shape, Identity(), Vector3f(2, 1, 1));
    Matrix4x4f turned;
    // The quaternion holds the sine and cosine of half the angle, and the root of 0.5 is both for
    // 45 degrees, hence a 90 degree turn. The translation is there to show it is ignored: an
    // offset of (1, 0, 0) must become (0, 1, 0), not (5, 1, 0).
    turned.SetTR(Vector3f(5, 0, 0), Quaternionf(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)));
    const Started quarter = StartParticles(shape, turned);
    for (size_t i = 0; i < kParticles; ++i)
    {
        const Vector3f& p = plain.offsets[i];
        const Vector3f& d = plain.directions[i];
        EXPECT_TRUE(Near(Vector3f(2 * p.x, p.y, p.z), wide.offsets[i])) << i;
        EXPECT_TRUE(Near(d, wide.directions[i])) << i << ": directions are not scaled";
        // A quarter turn about z; the frame's translation is the caller's.
        EXPECT_TRUE(Near(Vector3f(-p.y, p.x, p.z), quarter.offsets[i])) << i;
        EXPECT_TRUE(Near(Vector3f(-d.y, d.x, d.z), quarter.directions[i])) << i;
    }
}

// The last particle is compared as well as the first, so a sequence that drifts apart somewhere
// among the 200 does not go unnoticed.
TEST(ShapeEmission, AFixedSeedRepeatsItsParticlesAndAnotherSeedDoesNot)
{
    ShapeModule shape = Shape(5);
    const Started first = StartParticles(shape, Identity(), Vector3f(1, 1, 1), 7);
    const Started again = StartParticles(shape, Identity(), Vector3f(1, 1, 1), 7);
    const Started other = StartParticles(shape, Identity(), Vector3f(1, 1, 1), 8);
    EXPECT_TRUE(Near(first.offsets[0], again.offsets[0]));
    EXPECT_TRUE(Near(first.offsets[kParticles - 1], again.offsets[kParticles - 1]));
    EXPECT_FALSE(Near(first.offsets[0], other.offsets[0]));
}

// The axis is the cross product of +z with the first vector that has a part across z. For the
// line, +z cross +y gives (-1, 0, 0). The box sends particles along +z, where that product
// vanishes, so the offset is used instead, and +y when the offset fails too.
TEST(ShapeEmission, TheSpinAxisLiesAcrossTheDirectionThenTheOffsetThenUp)
{
    ShapeModule line = Shape(12);
    const Started across = StartParticles(line, Identity());
    EXPECT_TRUE(Near(Vector3f(-1, 0, 0), across.axes[0])) << "across the direction +y";

    ShapeModule box = Shape(5);
    box.boxX = 4.0f;
    const Started offsetAxis = StartParticles(box, Identity());
    for (size_t i = 0; i < kParticles; ++i)
    {
        const Vector3f& p = offsetAxis.offsets[i];
        // Particles closer to the z axis than about 0.105 are not checked, since near the axis the
        // fallback to +y may apply instead.
        if (PlanarLength(p) * PlanarLength(p) > 0.011f)
        {
            EXPECT_TRUE(Near(Vector3f(-p.y, p.x, 0) / PlanarLength(p), offsetAxis.axes[i])) << i;
        }
    }

    // With no width in x or y the box shrinks to a segment of the z axis. Neither direction nor
    // offset then has a part across z, which leaves the last fallback.
    box.boxX = box.boxY = 0.0f;
    const Started upAxis = StartParticles(box, Identity());
    for (const Vector3f& axis : upAxis.axes)
        EXPECT_TRUE(Near(Vector3f(0, 1, 0), axis));
}

TEST(ShapeEmission, TheMeshShapeLeavesTheInitialModulesStart)
{
    ShapeModule shape = Shape(6);
    const Started started = StartParticles(shape, Identity());
    for (size_t i = 0; i < kParticles; ++i)
    {
        EXPECT_TRUE(Near(Vector3f(0, 0, 0), started.offsets[i]));
        EXPECT_TRUE(Near(Vector3f(0, 0, 1), started.directions[i]));
    }
}

// Every shape's particles, at both ends of the distance they may travel
// along their directions, stay inside the shape's bounds.
TEST(ShapeEmission, TheBoundsHoldEveryParticleAtBothEndsOfItsTravel)
{
    // Each pair is the least and greatest distance travelled. The pair of zeros checks the bounds
    // of the starting region alone.
    const float ends[][2] = {{0.5f, 4.0f}, {0.0f, 2.0f}, {0.0f, 0.0f}};
    // Offsets are scaled but travel is not, and uneven factors expose a mix-up. A scattered box
    // particle can start at y = 0.5 (half of 2, times 0.5) and travel 4, so the bounds must reach
    // 4.5; scaling the sum would give 2.5.
    const Vector3f scale(2.0f, 0.5f, 1.0f);
    // Running up to the module's own maximum brings a newly added type into the test without an
    // edit here. Type 6 takes part with no mesh set.
    for (int32_t type = 0; type <= ShapeModule::kMaxShapeType; ++type)
        for (bool scattered : {false, true})
            for (const auto& end : ends)
            {
                ShapeModule shape = Shape(type);
                // Gives the box some thickness, as the shared settings leave it flat in x.
                shape.boxX = 1.0f;
                shape.randomDirection = scattered;
                const Started started = StartParticles(shape, Identity(), scale);
                const ShapeBounds bounds = shape.ComputeBounds(scale, end[0], end[1]);
                for (size_t i = 0; i < kParticles; ++i)
                    for (float distance : end)
                    {
                        // Travel is a straight line and the bounds are a box, so if both ends are
                        // inside, every point between them is too.
                        const Vector3f q = started.offsets[i] + started.directions[i] * distance;
                        const bool inside =
                            q.x >= bounds.min.x - kShapeTolerance && q.x <= bounds.max.x + kShapeTolerance &&
                            q.y >= bounds.min.y - kShapeTolerance && q.y <= bounds.max.y + kShapeTolerance &&
                            q.z >= bounds.min.z - kShapeTolerance && q.z <= bounds.max.z + kShapeTolerance;
                        ASSERT_TRUE(inside) << "type " << type << (scattered ? " scattered" : "") << " distance "
                                            << distance << " particle " << i;
                    }
            }
}
}  // namespace
