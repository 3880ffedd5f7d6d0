// Points between the world and the screen through a camera's matrices: the
// screen depth is the distance in front of the camera (negative behind
// it), and a screen point unprojected at the near distance lies on the
// near plane for both kinds of projection.
#include <gtest/gtest.h>

#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Numerics/MatrixInversion.h"

namespace
{
constexpr float kNear = 0.3f;
constexpr float kFar = 100.0f;
const RectInt kViewport{0, 0, 100, 100};

// A camera at the origin looking down world -z: its camera-to-world matrix
// is the identity.
Matrix4x4f CameraToWorld()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    return matrix;
}

Matrix4x4f Orthographic()
{
    Matrix4x4f matrix;
    matrix.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, kNear, kFar);
    return matrix;
}

Matrix4x4f Inverse(const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(matrix, inverse);
    return inverse;
}

Matrix4x4f Perspective()
{
    Matrix4x4f matrix;
    matrix.SetPerspective(60.0f, 1.0f, kNear, kFar);
    return matrix;
}

TEST(ProjectToScreen, APointBehindAnOrthographicCameraStillProjectsWithANegativeDepth)
{
    Vector3f screen;
    ASSERT_TRUE(ProjectToScreen(Vector3f(0.5f, 0.0f, 5.0f), CameraToWorld(), Orthographic(), kViewport, screen));
    EXPECT_FLOAT_EQ(75.0f, screen.x);
    EXPECT_FLOAT_EQ(50.0f, screen.y);
    EXPECT_FLOAT_EQ(-5.0f, screen.z);
}

TEST(ProjectToScreen, APointInTheCameraPlaneOfAPerspectiveCameraFails)
{
    Vector3f screen(1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(ProjectToScreen(Vector3f(1.0f, 0.0f, 0.0f), CameraToWorld(), Perspective(), kViewport, screen));
    EXPECT_EQ(0.0f, screen.x);
    EXPECT_EQ(0.0f, screen.z);
}

TEST(UnprojectFromScreen, ThePointAtTheNearDistanceLiesOnTheNearPlane)
{
    for (const Matrix4x4f& projection : {Orthographic(), Perspective()})
    {
        Vector3f world;
        ASSERT_TRUE(
            UnprojectFromScreen(Vector3f(75.0f, 50.0f, kNear), CameraToWorld(), Inverse(projection), kViewport, world));
        EXPECT_NEAR(-kNear, world.z, 1e-5f);
        Vector3f back;
        ASSERT_TRUE(ProjectToScreen(world, CameraToWorld(), projection, kViewport, back));
        EXPECT_NEAR(75.0f, back.x, 1e-3f);
        EXPECT_NEAR(kNear, back.z, 1e-5f);
    }
}
}  // namespace
