// Projection matrices: exact element values, and the near and far planes
// landing on clip depths -1 and +1.
#include <cmath>

#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{
// Builds each projection once, at static initialisation, and puts it through two independent
// checks. One compares all elements with values worked out by hand; the other sends points on the
// near and far planes through the matrix and divides by w. The small wrappers exist so that a
// matrix can be built inside the table's initialiser.
struct ProjectionCase
{
    const char* name;
    Matrix4x4f matrix;
    Matrix4x4f expected; // row by row
    // Distances in front of the camera, not z coordinates; an orthographic near plane may be
    // negative, which puts it behind the camera.
    float zNear, zFar;
};

Matrix4x4f Perspective(float fovY, float aspect, float zNear, float zFar)
{
    Matrix4x4f m;
    return m.SetPerspective(fovY, aspect, zNear, zFar);
}

// One cotangent serves both x and y, as no aspect ratio is passed.
Matrix4x4f PerspectiveCotan(float cotangent, float zNear, float zFar)
{
    Matrix4x4f m;
    return m.SetPerspectiveCotan(cotangent, zNear, zFar);
}

Matrix4x4f Frustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    Matrix4x4f m;
    return m.SetFrustum(left, right, top, bottom, zNear, zFar);
}

Matrix4x4f Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f m;
    return m.SetOrtho(left, right, bottom, top, zNear, zFar);
}

// Has to stay above kCases, which reads it during initialisation; within one source file such
// objects are initialised from top to bottom.
const float kSqrt3 = std::sqrt(3.0f);

// The off-centre frustum, worked through: 2·2 / (2 - 0) = 2 and (2 + 0) / (2 - 0) = 1 in row 0, (3
// + 1) / (3 - 1) = 2 in row 1, then -(6 + 2) / (6 - 2) = -2 and -2·6·2 / (6 - 2) = -6 in row 2.
const ProjectionCase kCases[] = {
    {"perspective 90° aspect 2", Perspective(90.0f, 2.0f, 1.0f, 10.0f),
     MatrixFromRows({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -11.0f / 9, -20.0f / 9, 0, 0, -1, 0}), 1.0f, 10.0f},
    {"perspective 60°", Perspective(60.0f, 1.0f, 0.5f, 100.0f),
     MatrixFromRows({kSqrt3, 0, 0, 0, 0, kSqrt3, 0, 0, 0, 0, -100.5f / 99.5f, -100.0f / 99.5f, 0, 0, -1, 0}), 0.5f,
     100.0f},
    {"perspective from cotangent", PerspectiveCotan(2.0f, 1.0f, 3.0f),
     MatrixFromRows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -2, -3, 0, 0, -1, 0}), 1.0f, 3.0f},
    // Top comes before bottom in the parameters.
    {"symmetric frustum", Frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 10.0f),
     MatrixFromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -11.0f / 9, -20.0f / 9, 0, 0, -1, 0}), 1.0f, 10.0f},
    {"off-centre frustum", Frustum(0.0f, 2.0f, 3.0f, 1.0f, 2.0f, 6.0f),
     MatrixFromRows({2, 0, 1, 0, 0, 2, 2, 0, 0, 0, -2, -6, 0, 0, -1, 0}), 2.0f, 6.0f},
    // Bottom comes before top in the parameters.
    {"symmetric ortho", Ortho(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f),
     MatrixFromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2.0f / 9, -11.0f / 9, 0, 0, 0, 1}), 1.0f, 10.0f},
    {"off-centre ortho", Ortho(0.0f, 4.0f, 1.0f, 2.0f, -1.0f, 1.0f),
     MatrixFromRows({0.5f, 0, 0, -1, 0, 2, 0, -3, 0, 0, -1, 0, 0, 0, 0, 1}), -1.0f, 1.0f},
};

TEST(Projection, ElementsMatchTheAnalyticValues)
{
    for (const ProjectionCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ExpectMatrixNear(c.expected, c.matrix, 1e-6f);
    }
}

TEST(Projection, NearAndFarPlanesMapToClipDepthLimits)
{
    for (const ProjectionCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& [distance, depth] : {std::pair{c.zNear, -1.0f}, std::pair{c.zFar, 1.0f}})
        {
            // The camera looks down -z.
            const Matrix4x4f& m = c.matrix;
            const float z = m.Get(2, 2) * -distance + m.Get(2, 3);
            // For the perspective matrices w equals the distance, for the orthographic ones it is
            // 1. With cotangent 2 and planes 1 and 3, distance 3 gives z = 2·3 - 3 = 3 and w = 3,
            // so depth 1.
            const float w = m.Get(3, 2) * -distance + m.Get(3, 3);
            EXPECT_NEAR(depth, z / w, 1e-5f) << "distance " << distance;
        }
    }
}
} // namespace
