// Scale classification of matrices.
#include "Runtime/Numerics/Matrix4x4.h"

#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{
// Builds a matrix from position, rotation and scale for each row and checks the class
// ComputeTransformType gives it: 0 for unit scale, 1 for uniform, 2 for the rest. The shared
// rotation spreads the scale over the matrix, so reading the diagonal alone would not do. A zero
// scale counts as 2 even when all three axes agree.
TEST(ComputeTransformType, ClassifiesTheScaleOfTheAxes)
{
    const Quaternionf rotation = Normalize(Quaternionf(0.3f, -0.2f, 0.6f, 0.7f));
    struct Case
    {
        const char* name;
        Vector3f scale;
        Vector3f position;
        // Slack of the comparison: at 1e-4, axes of 2, 2.0001 and 2 still count as uniform.
        float tolerance;
        int expected;
    } cases[] = {
        {"pure rotation", Vector3f(1, 1, 1), Vector3f(0, 0, 0), 1e-5f, 0},
        {"translation only", Vector3f(1, 1, 1), Vector3f(100, -50, 3), 1e-5f, 0},
        {"within tolerance of 1", Vector3f(1.00001f, 0.99999f, 1), Vector3f(0, 0, 0), 1e-4f, 0},
        {"uniform", Vector3f(2, 2, 2), Vector3f(0, 0, 0), 1e-5f, 1},
        {"uniform within tolerance", Vector3f(2, 2.0001f, 2), Vector3f(0, 0, 0), 1e-4f, 1},
        {"uniform mirrored", Vector3f(-2, -2, -2), Vector3f(0, 0, 0), 1e-5f, 1},
        {"non-uniform", Vector3f(1, 2, 1), Vector3f(0, 0, 0), 1e-5f, 2},
        {"flattened", Vector3f(0, 1, 1), Vector3f(0, 0, 0), 1e-5f, 2},
        {"collapsed", Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1e-5f, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f m;
        m.SetTRS(c.position, rotation, c.scale);
        EXPECT_EQ(c.expected, ComputeTransformType(m, c.tolerance));
    }
}
} // namespace
