// The device matrices on a null device: a scope restores what it found,
// and the full-screen projection maps 0..1 to the clip square, moved by
// half a texel of the viewport when asked.
#include <gtest/gtest.h>

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
class DeviceMatricesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(nullptr, GetGfxDeviceUnchecked());
        SetGfxDevice(LabelNewObject<GfxDeviceNull>(kMemGfxDeviceId));
    }
    void TearDown() override { SetGfxDevice(nullptr); }

    // Where the projection puts a point of the plane z = 0 (x and y only).
    static void Project(float x, float y, float& clipX, float& clipY)
    {
        const Matrix4x4f& m = GetGfxDevice().GetProjectionMatrix();
        clipX = m.m_Data[0] * x + m.m_Data[4] * y + m.m_Data[12];
        clipY = m.m_Data[1] * x + m.m_Data[5] * y + m.m_Data[13];
    }
};
}  // namespace

TEST_F(DeviceMatricesTest, AScopePutsBackTheMatricesItFound)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f world, view, projection;
    world.SetIdentity();
    view.SetIdentity();
    projection.SetIdentity();
    world.m_Data[12] = 3.0f;
    view.m_Data[13] = -2.0f;
    projection.m_Data[0] = 0.5f;
    device.SetWorldMatrix(world);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    {
        DeviceMatrixScope scope;
        LoadFullscreenOrtho(false, -1.0f, 100.0f);
        EXPECT_EQ(0.0f, device.GetWorldMatrix().m_Data[12]);
    }
    EXPECT_EQ(3.0f, device.GetWorldMatrix().m_Data[12]);
    EXPECT_EQ(-2.0f, device.GetViewMatrix().m_Data[13]);
    EXPECT_EQ(0.5f, device.GetProjectionMatrix().m_Data[0]);
}

TEST_F(DeviceMatricesTest, TheFullscreenProjectionCoversZeroToOneAndMovesByHalfATexel)
{
    GetGfxDevice().SetViewport({0, 0, 100, 50});
    float x = 0.0f, y = 0.0f;
    LoadFullscreenOrtho(false, -1.0f, 100.0f);
    Project(0.0f, 0.0f, x, y);
    EXPECT_FLOAT_EQ(-1.0f, x);
    EXPECT_FLOAT_EQ(-1.0f, y);
    Project(1.0f, 1.0f, x, y);
    EXPECT_FLOAT_EQ(1.0f, x);
    EXPECT_FLOAT_EQ(1.0f, y);

    LoadFullscreenOrtho(true, -1.0f, 100.0f);
    Project(0.005f, 0.01f, x, y);
    EXPECT_NEAR(-1.0f, x, 1e-5f);
    EXPECT_NEAR(-1.0f, y, 1e-5f);
}
