// The camera's view matrix looks down -z, and the camera-to-world matrix
// undoes it.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"

TEST(CameraMatrices, WorldToCameraFlipsZAndTheInverseUndoesIt)
{
    Camera camera(kMemBaseObjectId, kCreateAndRegister);
    const Matrix4x4f view = camera.GetWorldToCameraMatrix();
    const Matrix4x4f toWorld = camera.GetCameraToWorldMatrix();
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(expected[i], view.m_Data[i]) << i;
        EXPECT_EQ(expected[i], toWorld.m_Data[i]) << i;
    }
}
