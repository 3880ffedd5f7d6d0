// The device matrices on a null device: scopes restore what they found in
// order and update the frustum planes, the pixel and full-screen
// projections map their rectangles to the clip square, moved by half a
// texel only on a device that needs it, and pixel rectangles turn between
// the top-left and bottom-left origin where the device's origin differs.
#include <gtest/gtest.h>

#include <string>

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

namespace
{
// A null device that needs a half-texel offset, as some platforms' do, and
// that logs the order in which matrices are set.
class HalfTexelDevice : public GfxDeviceNull
{
public:
    HalfTexelDevice() { m_UsesHalfPixelOffset = true; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override
    {
        order += 'W';
        GfxDeviceNull::SetWorldMatrix(matrix);
    }
    void SetViewMatrix(const Matrix4x4f& matrix) override
    {
        order += 'V';
        GfxDeviceNull::SetViewMatrix(matrix);
    }
    void SetProjectionMatrix(const Matrix4x4f& matrix) override
    {
        order += 'P';
        GfxDeviceNull::SetProjectionMatrix(matrix);
    }
    std::string order;
};

// Any render texture will do: only whether one is active counts.
RenderTexture* SomeRenderTexture() { return reinterpret_cast<RenderTexture*>(uintptr_t{16}); }
}  // namespace

TEST_F(DeviceMatricesTest, TheFullscreenProjectionCoversZeroToOneAndMovesByHalfATexelOnlyWhereNeeded)
{
    GetGfxDevice().SetViewport({0, 0, 100, 50});
    float x = 0.0f, y = 0.0f;
    // This device needs no offset, whatever the caller allows.
    for (bool noHalfTexel : {false, true})
    {
        LoadFullscreenOrtho(noHalfTexel, -1.0f, 100.0f);
        Project(0.0f, 0.0f, x, y);
        EXPECT_FLOAT_EQ(-1.0f, x);
        EXPECT_FLOAT_EQ(-1.0f, y);
        Project(1.0f, 1.0f, x, y);
        EXPECT_FLOAT_EQ(1.0f, x);
        EXPECT_FLOAT_EQ(1.0f, y);
    }

    SetGfxDevice(LabelNewObject<HalfTexelDevice>(kMemGfxDeviceId));
    GetGfxDevice().SetViewport({0, 0, 100, 50});
    // Half a pixel of 100 × 50 is (0.005, 0.01), negated on the back buffer.
    LoadFullscreenOrtho(false, -1.0f, 100.0f);
    Project(-0.005f, -0.01f, x, y);
    EXPECT_NEAR(-1.0f, x, 1e-5f);
    EXPECT_NEAR(-1.0f, y, 1e-5f);
    GetGfxDevice().SetActiveRenderTexture(SomeRenderTexture());
    LoadFullscreenOrtho(false, -1.0f, 100.0f);
    Project(0.005f, 0.01f, x, y);
    EXPECT_NEAR(-1.0f, x, 1e-5f);
    EXPECT_NEAR(-1.0f, y, 1e-5f);
    LoadFullscreenOrtho(true, -1.0f, 100.0f);
    Project(0.0f, 0.0f, x, y);
    EXPECT_NEAR(-1.0f, x, 1e-6f) << "the caller can refuse the offset";
    GetGfxDevice().SetActiveRenderTexture(nullptr);
}

TEST_F(DeviceMatricesTest, ThePixelProjectionMapsTheRectangleAndTakesTheHalfTexelOffset)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view;
    view.SetTranslate(Vector3f(3.0f, 0.0f, 0.0f));
    device.SetViewMatrix(view);
    LoadPixelOrtho(device, Rectf{0.0f, 0.0f, 320.0f, 480.0f}, false, false);
    EXPECT_EQ(3.0f, device.GetViewMatrix().m_Data[12]) << "the view is kept unless asked";
    float x = 0.0f, y = 0.0f;
    Project(320.0f, 0.0f, x, y);
    EXPECT_FLOAT_EQ(1.0f, x);
    EXPECT_FLOAT_EQ(-1.0f, y) << "y grows upward";
    LoadPixelOrtho(device, Rectf{0.0f, 0.0f, 320.0f, 480.0f}, true, false);
    EXPECT_TRUE(device.GetViewMatrix().IsIdentity(0.0f));

    HalfTexelDevice halfTexel;
    struct Case
    {
        bool renderTexture;
        bool flipY;
        Vector2f offset;
    };
    const Case cases[] = {
        {false, false, {0.5f, -0.5f}},
        {true, false, {0.5f, 0.5f}},
        {false, true, {0.5f, 0.5f}},
        {true, true, {0.5f, -0.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "render texture " << c.renderTexture << ", flip " << c.flipY);
        halfTexel.SetActiveRenderTexture(c.renderTexture ? SomeRenderTexture() : nullptr);
        Matrix4x4f matrix;
        OrthoFromRect(Rectf{0.0f, 0.0f, 100.0f, 50.0f}, matrix);
        const Matrix4x4f unshifted = matrix;
        ApplyHalfTexelOffset(halfTexel, c.flipY, matrix);
        EXPECT_FLOAT_EQ(unshifted.m_Data[12] - c.offset.x * unshifted.m_Data[0], matrix.m_Data[12]);
        EXPECT_FLOAT_EQ(unshifted.m_Data[13] - c.offset.y * unshifted.m_Data[5], matrix.m_Data[13]);
    }
    halfTexel.SetActiveRenderTexture(nullptr);
    Matrix4x4f unchanged;
    OrthoFromRect(Rectf{0.0f, 0.0f, 100.0f, 50.0f}, unchanged);
    Matrix4x4f shifted = unchanged;
    ApplyHalfTexelOffset(device, false, shifted);
    EXPECT_EQ(unchanged.m_Data[12], shifted.m_Data[12]) << "no offset on a device that needs none";
    EXPECT_EQ(0.0f, GetHalfTexelOffset(device).x);
}

TEST_F(DeviceMatricesTest, ScopesRestoreProjectionThenViewThenWorldAndTheFrustumPlanes)
{
    auto* device = LabelNewObject<HalfTexelDevice>(kMemGfxDeviceId);
    SetGfxDevice(device);
    Matrix4x4f projection;
    projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 10.0f);
    device->SetProjectionMatrix(projection);
    {
        DeviceMatrixScope scope;
        LoadPixelOrtho(*device, Rectf{0.0f, 0.0f, 64.0f, 64.0f}, true, false);
        device->order.clear();
    }
    EXPECT_EQ("PVW", device->order);
    // The left plane of the restored projection: x >= -1.
    const Vector4f left = device->GetFrustumPlanes()[0];
    EXPECT_FLOAT_EQ(1.0f, left.x);
    EXPECT_FLOAT_EQ(1.0f, left.w);
    // The far plane: z >= -10 in view space.
    const Vector4f far = device->GetFrustumPlanes()[5];
    EXPECT_FLOAT_EQ(1.0f, far.z);
    EXPECT_FLOAT_EQ(10.0f, far.w);
    {
        DeviceViewProjectionScope scope;
        device->order.clear();
    }
    EXPECT_EQ("PV", device->order);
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
