// The device matrices on a null device: a scope restores what it found,
// the full-screen projection maps 0..1 to the clip square, moved by half a
// texel of the viewport when asked, and pixel rectangles turn between the
// top-left and bottom-left origin where the device's origin differs.
#include <gtest/gtest.h>

#include "Runtime/Camera/CameraServices.h"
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

namespace
{
// A null device of a chosen kind and back-buffer height; Metal's targets
// start at the top left, as the Metal device's do.
class KindDevice : public GfxDeviceNull
{
public:
    KindDevice(GfxRendererType renderer, int backBufferHeight) : m_BackBufferHeight(backBufferHeight)
    {
        m_Renderer = renderer;
        m_UsesTopLeftRenderTargets = renderer == kGfxRendererMetal;
    }
    int GetBackBufferHeightHint() const override { return m_BackBufferHeight; }

private:
    int m_BackBufferHeight;
};
}  // namespace

TEST(FlipViewportRect, TurnsTheRectangleOnlyWhereTheDeviceOriginDiffers)
{
    constexpr int kScreenHeight = 640;
    CameraServices services;
    services.screenHeight = [] {
        return kScreenHeight;
    };
    SetCameraServices(services);
    struct Case
    {
        GfxRendererType renderer;
        bool invertedProjection;
        RectInt expected;
    };
    const Case cases[] = {
        // Metal flips in its 480-pixel back buffer.
        {kGfxRendererMetal, false, {0, 420, 100, 50}},
        // OpenGL ES keeps it while the projection is upright, flips in the screen otherwise.
        {kGfxRendererOpenGLES3, false, {0, 10, 100, 50}},
        {kGfxRendererOpenGLES3, true, {0, 580, 100, 50}},
        {kGfxRendererNull, false, {0, 10, 100, 50}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.renderer << (c.invertedProjection ? " inverted" : ""));
        KindDevice device(c.renderer, 480);
        device.SetInvertProjectionMatrix(c.invertedProjection);
        RectInt rect{0, 10, 100, 50};
        FlipViewportRect(device, rect);
        EXPECT_EQ(c.expected.x, rect.x);
        EXPECT_EQ(c.expected.y, rect.y);
        EXPECT_EQ(c.expected.width, rect.width);
        EXPECT_EQ(c.expected.height, rect.height);
    }
    // A rectangle that turns to above the bottom edge is cut there.
    KindDevice metal(kGfxRendererMetal, 480);
    RectInt tall{0, 400, 10, 100};
    FlipViewportRect(metal, tall);
    EXPECT_EQ(0, tall.y);
    EXPECT_EQ(80, tall.height);
    SetCameraServices(CameraServices());
}
