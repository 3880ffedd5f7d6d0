// Robust normalisation of tiny, huge and zero vectors, and orthonormal pairs.
#include "Runtime/Numerics/VectorNormalization.h"

#include <cmath>

#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{
// Runs vectors with known answers through the three normalisation helpers, comparing within 1e-6.
// NormalizeRobust returns the unit vector and hands back the inverse length; OrthoNormalize
// rewrites both of its arguments in place. Degenerate input still has to give unit vectors, so the
// fallback directions are part of the expected values.
TEST(NormalizeRobust, ScalesByTheDominantComponent)
{
    const float r = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        Vector3f input, expected;
        // Zero marks input too short to normalise, where the result falls back to (0, 1, 0).
        // Otherwise it is one over the length: (3, 4, 0) has length 5 and gives 0.2.
        float inverseLength;
    } cases[] = {
        {"zero", Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {"below the threshold", Vector3f(1e-5f, -1e-5f, 5e-6f), Vector3f(0, 1, 0), 0.0f},
        {"tiny component ignored", Vector3f(1e-6f, 2, 0), Vector3f(0, 1, 0), 0.5f},
        {"3-4-5", Vector3f(3, 4, 0), Vector3f(0.6f, 0.8f, 0), 0.2f},
        {"negative dominant", Vector3f(0, 0, -5), Vector3f(0, 0, -1), 0.2f},
        {"equal x and y", Vector3f(-2, 2, 0), Vector3f(-r, r, 0), 0.25f / r},
        // The squared length overflows float; the result must not.
        {"huge", Vector3f(3e30f, 0, -4e30f), Vector3f(0.6f, 0, -0.8f), 2e-31f},
        {"small but kept", Vector3f(3e-5f, 4e-5f, 0), Vector3f(0.6f, 0.8f, 0), 2e4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so a call that leaves it unset fails.
        float inverseLength = -1.0f;
        const Vector3f result = NormalizeRobust(c.input, inverseLength);
        ExpectVectorNear(c.expected, result, 1e-6f);
        // The tolerance scales with the expected value, since that runs from 2e-31 to 2e4. For the
        // zero cases it becomes 0 and the match must be exact.
        EXPECT_NEAR(c.inverseLength, inverseLength, 1e-6f * c.inverseLength);
    }
}

// The normal keeps its direction and the tangent gives way: (3, 0, 5) loses its part along z,
// leaving (3, 0, 0), which becomes (1, 0, 0).
TEST(OrthoNormalize, MakesAUnitNormalAndAPerpendicularUnitTangent)
{
    struct Case
    {
        const char* name;
        Vector3f normal, tangent, expectedNormal, expectedTangent;
    } cases[] = {
        {"general", Vector3f(0, 0, 2), Vector3f(3, 0, 5), Vector3f(0, 0, 1), Vector3f(1, 0, 0)},
        {"zero normal", Vector3f(0, 0, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        // Nothing of the tangent is left: a perpendicular is made up.
        {"tangent along normal", Vector3f(0, 0, 1), Vector3f(0, 0, 4), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},
        {"zero tangent", Vector3f(0, 3, 0), Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(-1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vector3f normal = c.normal, tangent = c.tangent;
        OrthoNormalize(normal, tangent);
        ExpectVectorNear(c.expectedNormal, normal, 1e-6f);
        ExpectVectorNear(c.expectedTangent, tangent, 1e-6f);
    }
}

TEST(OrthoNormalVectorFast, GivesAPerpendicularUnitVectorOnBothBranches)
{
    // In the first three inputs z dominates, in the last three it does not, so both branches are
    // taken.
    const Vector3f inputs[] = {
        Vector3f(0, 0, 1), Vector3f(0, 0, -1), Normalize(Vector3f(0.1f, 0.2f, 0.9f)),
        Vector3f(1, 0, 0), Vector3f(0, 1, 0), Normalize(Vector3f(1, -1, 1)),
    };
    for (const Vector3f& n : inputs)
    {
        SCOPED_TRACE(testing::Message() << n.x << " " << n.y << " " << n.z);
        const Vector3f p = OrthoNormalVectorFast(n);
        EXPECT_NEAR(0.0f, Dot(n, p), 1e-6f);
        EXPECT_NEAR(1.0f, Magnitude(p), 1e-6f);
    }
}
} // namespace
