// The GLES device's own state on Mesa: winding, matrices with the lazy
// world-view product, the scissor switch, forced cull mode, creation without
// a context, and the frame's clears of the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/EGLContext/ScreenSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using GfxDeviceGLESStateTest = GLESDeviceTest<kGLESLevel30>;

// Gives a diagonal matrix. Products of these with small whole numbers are exact in float, so the
// tests can compare results bit for bit.
Matrix4x4f Scale(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 0) = x;
    matrix.Get(1, 1) = y;
    matrix.Get(2, 2) = z;
    return matrix;
}

// Compares bytes, with no tolerance: a rounding difference or a negative zero counts as a
// mismatch. New cases need factors whose products are exact.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b) { return std::memcmp(&a, &b, sizeof(Matrix4x4f)) == 0; }

const std::string kCW = GLCall("glFrontFace", static_cast<GLenum>(GL_CW));
const std::string kCCW = GLCall("glFrontFace", static_cast<GLenum>(GL_CCW));
}  // namespace

// The winding is the exclusive or of the two flags, with clockwise as the rest state. The device
// outlives each case, so a case has to start from a known winding.
TEST_F(GfxDeviceGLESStateTest, WindingFollowsBothFlagsAndChangesOnlyWhenOneDoes)
{
    struct Case
    {
        bool invertCulling;
        bool negativeScale;
        std::vector<std::string> calls;
    };
    // Expected calls after the reset to GL_CW. With both flags set, the first setter turns the
    // winding to GL_CCW and the second turns it back, hence two calls and not none.
    const Case cases[] = {
        {false, false, {}}, {true, false, {kCCW}}, {false, true, {kCCW}}, {true, true, {kCCW, kCW}}};
    for (const Case& c : cases)
    {
        // Clears the flag the case before may have left on. Inverted culling has no such line: the
        // check after InvalidateState fails if it still turns the winding.
        m_Device->SetNegativeScaleWinding(false);
        GLCallRecorder recorder(m_Device->GetDispatch());
        m_Device->InvalidateState();
        // InvalidateState must send the front face again even if the value is unchanged, since
        // back() needs at least one recorded call.
        EXPECT_EQ(kCW, recorder.CallsTo("glFrontFace").back());
        recorder.Clear();
        m_Device->SetInvertCulling(c.invertCulling);
        m_Device->SetNegativeScaleWinding(c.negativeScale);
        // The same values a second time. The expected lists hold calls for the first round alone,
        // so a setter that sends an unchanged winding fails here.
        m_Device->SetInvertCulling(c.invertCulling);
        m_Device->SetNegativeScaleWinding(c.negativeScale);
        EXPECT_EQ(c.calls, recorder.CallsTo("glFrontFace")) << c.invertCulling << c.negativeScale;
    }
}

TEST_F(GfxDeviceGLESStateTest, ViewMatrixResetsWorldAndTakesTheProjectionInForce)
{
    const Matrix4x4f projection = Scale(2, 2, 2);
    const Matrix4x4f view = Scale(3, 1, 1);
    // A world matrix other than identity, set first, so that the reset by SetViewMatrix can be
    // seen.
    m_Device->SetWorldMatrix(Scale(5, 5, 5));
    // The projection has to be in place before the view, because SetViewMatrix is what multiplies
    // the two.
    m_Device->SetProjectionMatrix(projection);
    m_Device->SetViewMatrix(view);
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(SameMatrix(identity, m_Device->GetWorldMatrix()));
    // Scale(2, 2, 2) times Scale(3, 1, 1) gives Scale(6, 2, 2).
    const Matrix4x4f viewProjection = projection * view;
    const BuiltinShaderValues& values = m_Device->GetBuiltinParamValues();
    EXPECT_TRUE(SameMatrix(viewProjection, values.GetMatrix(kBuiltinMatrixViewProjection)));
    // A later projection is stored and returned, yet the combined matrix keeps 6, 2, 2. Code that
    // changes the projection after the view can't count on an updated product.
    m_Device->SetProjectionMatrix(Scale(7, 7, 7));
    EXPECT_TRUE(SameMatrix(viewProjection, values.GetMatrix(kBuiltinMatrixViewProjection)));
    EXPECT_TRUE(SameMatrix(Scale(7, 7, 7), m_Device->GetProjectionMatrix()));
}

TEST_F(GfxDeviceGLESStateTest, WorldViewIsComputedOnlyWhenWorldOrViewChanged)
{
    // The view goes first because setting it resets the world matrix. In the other order the
    // factor 3 on y would be lost and the product would be Scale(2, 1, 1).
    m_Device->SetViewMatrix(Scale(2, 1, 1));
    m_Device->SetWorldMatrix(Scale(1, 3, 1));
    const Matrix4x4f expected = Scale(2, 3, 1);
    // This first read computes the product and keeps it for the next one.
    EXPECT_TRUE(SameMatrix(expected, m_Device->GetWorldViewMatrix()));
    // A view written behind the device's back is not seen: the product is not recomputed.
    m_Device->GetBuiltinParamValues().SetMatrix(kBuiltinMatrixView, Scale(9, 9, 9));
    EXPECT_TRUE(SameMatrix(expected, m_Device->GetWorldViewMatrix()));
    // Setting the world marks the product as stale, even with an identity matrix. The next read
    // multiplies again and picks up the view of 9, 9, 9 written directly above.
    m_Device->SetWorldMatrix(Scale(1, 1, 1));
    EXPECT_TRUE(SameMatrix(Scale(9, 9, 9), m_Device->GetWorldViewMatrix()));
}

TEST_F(GfxDeviceGLESStateTest, ScissorTestIsSwitchedOnlyWhenItsStateChanges)
{
    GLCallRecorder recorder(m_Device->GetDispatch());
    // The scissor test is off on a new device, so switching it off has nothing to send.
    m_Device->DisableScissor();
    EXPECT_TRUE(recorder.Calls().empty()) << recorder.Text();
    m_Device->SetScissorRect({1, 2, 3, 4});
    // Moving the rectangle while the test is on must not enable it again: two rectangles, one
    // glEnable. The stored rectangle is the second one, with x of 2.
    m_Device->SetScissorRect({2, 2, 3, 4});
    const std::string enable = GLCall("glEnable", static_cast<GLenum>(GL_SCISSOR_TEST));
    EXPECT_EQ(std::vector<std::string>{enable}, recorder.CallsTo("glEnable"));
    EXPECT_TRUE(m_Device->IsScissorEnabled());
    EXPECT_EQ(2, m_Device->GetScissorRect().x);
    m_Device->DisableScissor();
    m_Device->DisableScissor();
    // CountOf takes glDisable for whatever capability, so the two DisableScissor calls may cause
    // no other glDisable either.
    EXPECT_EQ(1, recorder.CountOf("glDisable"));
}

TEST_F(GfxDeviceGLESStateTest, ForceCullModeWithTheCurrentValueMakesNoCall)
{
    // Set before the recorder exists, so that calls needed to reach this mode are not counted.
    m_Device->SetForceCullMode(kGfxCullBack);
    GLCallRecorder recorder(m_Device->GetDispatch());
    m_Device->SetForceCullMode(kGfxCullBack);
    EXPECT_TRUE(recorder.Calls().empty()) << recorder.Text();
    EXPECT_EQ(kGfxCullBack, m_Device->GetForceCullMode());
}

TEST_F(GfxDeviceGLESStateTest, ConstantAnswers)
{
    // The setter is accepted and has no effect: the getter still says false. The same holds for
    // sRGB write below.
    m_Device->SetWireframe(true);
    EXPECT_FALSE(m_Device->GetWireframe());
    m_Device->SetSRGBWrite(true);
    EXPECT_FALSE(m_Device->GetSRGBWrite());
    EXPECT_TRUE(m_Device->DefersPresentToRender());
    EXPECT_TRUE(m_Device->IsValidState());
    EXPECT_TRUE(m_Device->HandleInvalidState());
    EXPECT_TRUE(m_Device->IsCombinerStageSupported(3));
    EXPECT_EQ(0, m_Device->GetActiveFramebufferValue());
    EXPECT_EQ(0, m_Device->ReservedQueryC());
    EXPECT_EQ(kGLESLevel30, m_Device->GetApiLevel());
}

TEST_F(GfxDeviceGLESStateTest, InsideFrameFlagSpansBeginToEnd)
{
    EXPECT_FALSE(m_Device->IsInsideFrame());
    m_Device->BeginFrame();
    EXPECT_TRUE(m_Device->IsInsideFrame());
    m_Device->EndFrame();
    EXPECT_FALSE(m_Device->IsInsideFrame());
}

TEST_F(GfxDeviceGLESStateTest, ScissoredClearLeavesTheRestOfTheScreen)
{
    const ScreenSurfaceGLES& screen = GetScreenSurface();
    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, red, 1.0f, 0);
    // Covers pixels 0 to 3 in both directions. The sample at (1, 1) lies inside, the last pixel of
    // the screen outside, provided the screen is larger than 4 x 4.
    m_Device->SetScissorRect({0, 0, 4, 4});
    m_Device->Clear(kGfxClearColor, green, 1.0f, 0);
    m_Device->DisableScissor();
    m_Device->EndFrame();
    uint8_t inside[4] = {};
    uint8_t outside[4] = {};
    ASSERT_TRUE(m_Device->CaptureScreenshot(1, 1, 1, 1, inside));
    ASSERT_TRUE(m_Device->CaptureScreenshot(screen.width - 1, screen.height - 1, 1, 1, outside));
    // The bytes are widened to int so that a failure prints numbers and not characters.
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), (std::vector<int>(inside, inside + 4)));
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), (std::vector<int>(outside, outside + 4)));
}

// A plain TEST without the device fixture, so nothing here makes a context current before the
// creation is tried.
TEST(GfxDeviceGLESCreation, FailsWithItsReasonWhenTheGlueHasNoContext)
{
    LogCapture log;
    EXPECT_EQ(nullptr, CreateGfxDeviceGLES(kGLESLevel30));
    EXPECT_TRUE(log.Contains("no context is current")) << log.Text();
}
