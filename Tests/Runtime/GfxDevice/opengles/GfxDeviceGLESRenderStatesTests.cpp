// Render-state objects on the GLES device and Mesa: one object per
// description, the variants forced by targets and global settings, and GL
// calls made only for the fields that change.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/RenderStatesGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr uint8_t kZero = 0;
constexpr uint8_t kOne = 1;
// Factors and operations are the device's own numbers, not GL enums. The tests below expect 5 to
// become GL_SRC_ALPHA, 10 GL_ONE_MINUS_SRC_ALPHA, and operation 21 GL_MULTIPLY_KHR.
constexpr uint8_t kSrcAlpha = 5;
constexpr uint8_t kOneMinusSrcAlpha = 10;
constexpr uint8_t kOpMin = 3;
constexpr uint8_t kOpMultiply = 21;
constexpr int8_t kGreater = 5;

// Colour and alpha get the same factors and operation, so an expected glBlendFuncSeparate call
// repeats its pair and one unknown value is met twice. In the mask, 15 writes all channels and 7
// leaves out red, which makes 8 the red bit.
GfxBlendStateDesc Blend(uint32_t mask, uint8_t src, uint8_t dst, uint8_t op = 0, int8_t alphaTest = 0)
{
    GfxBlendStateDesc desc;
    desc.renderTargetWriteMask = mask;
    desc.srcBlend = src;
    desc.dstBlend = dst;
    desc.srcBlendAlpha = src;
    desc.dstBlendAlpha = dst;
    desc.blendOp = op;
    desc.blendOpAlpha = op;
    desc.alphaTestFunc = alphaTest;
    return desc;
}

// Fields not set here keep the defaults of the description, so two calls with equal arguments
// describe the same state.
GfxRasterStateDesc Raster(int cull, int bias = 0, float slope = 0.0f)
{
    GfxRasterStateDesc desc;
    desc.cullMode = cull;
    desc.depthBias = bias;
    desc.slopeScaledDepthBias = slope;
    return desc;
}

class RenderStatesTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the device is created. A null device is a fatal failure
        // here, so the test bodies can use m_Device without checking it.
        GLESContextTest::SetUp();
        ASSERT_NE(nullptr, CreateDevice(kGLESLevel30));
    }
    DeviceStateGLES& State() { return *GetCurrentDeviceStateGLES(); }
    const GLBlendStateGLES* CurrentBlend() { return State().currentBlendState; }
    // Asks GL itself rather than the cached state, so a cache that has drifted from GL is noticed.
    bool IsEnabled(GLenum capability) { return m_Device->GetDispatch().gl.glIsEnabled(capability) == GL_TRUE; }
    void SetBlend(const GfxBlendStateDesc& desc, float alphaRef = 0.0f)
    {
        // The object that becomes current may be another than the one created here, since the
        // device can swap in a variant; tests therefore look at CurrentBlend().
        m_Device->SetBlendState(m_Device->CreateBlendState(desc), alphaRef);
    }
};
}  // namespace

TEST_F(RenderStatesTest, IdenticalDescriptionsGiveOneObject)
{
    GfxDepthStateDesc depth;
    GfxDepthStateDesc otherDepth;
    otherDepth.depthFunc = 2;
    GfxStencilStateDesc stencil;
    GfxStencilStateDesc otherStencil;
    otherStencil.readMask = 3;
    // The count is compared as a difference, so blend objects that already exist after set-up
    // don't disturb it.
    const size_t blendsBefore = State().stateSets.GetBlendCount();

    EXPECT_EQ(m_Device->CreateBlendState(Blend(15, kSrcAlpha, kOneMinusSrcAlpha)),
              m_Device->CreateBlendState(Blend(15, kSrcAlpha, kOneMinusSrcAlpha)));
    EXPECT_NE(m_Device->CreateBlendState(Blend(15, kSrcAlpha, kOneMinusSrcAlpha)),
              m_Device->CreateBlendState(Blend(14, kSrcAlpha, kOneMinusSrcAlpha)));
    // Four creations used two distinct descriptions, masks 15 and 14, so the set grows by two.
    // This also needs neither description to have been in the set beforehand.
    EXPECT_EQ(blendsBefore + 2, State().stateSets.GetBlendCount());
    EXPECT_EQ(m_Device->CreateDepthState(depth), m_Device->CreateDepthState(depth));
    EXPECT_NE(m_Device->CreateDepthState(depth), m_Device->CreateDepthState(otherDepth));
    EXPECT_EQ(m_Device->CreateStencilState(stencil), m_Device->CreateStencilState(stencil));
    EXPECT_NE(m_Device->CreateStencilState(stencil), m_Device->CreateStencilState(otherStencil));
    EXPECT_EQ(m_Device->CreateRasterState(Raster(1, 2, 0.5f)), m_Device->CreateRasterState(Raster(1, 2, 0.5f)));
    EXPECT_NE(m_Device->CreateRasterState(Raster(1, 2, 0.5f)), m_Device->CreateRasterState(Raster(1, 3, 0.5f)));
    // Invalidating keeps the objects: callers hold them.
    const DeviceBlendState* held = m_Device->CreateBlendState(Blend(7, kOne, kOne));
    // The pointer is compared after the invalidation, so dropping and rebuilding the object would
    // break the match even if the description were equal.
    m_Device->InvalidateState();
    EXPECT_EQ(held, m_Device->CreateBlendState(Blend(7, kOne, kOne)));
}

TEST_F(RenderStatesTest, ABlendWithoutColorWritesBecomesTheNoColorWritesObject)
{
    SetBlend(Blend(0, kSrcAlpha, kOneMinusSrcAlpha));
    EXPECT_EQ(State().blendStateNoColorWrites, CurrentBlend());
    // The array starts out all true, so a query that wrote nothing would fail the comparison with
    // zeros.
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    ::glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), (std::vector<int>{mask[0], mask[1], mask[2], mask[3]}));
    EXPECT_FALSE(IsEnabled(GL_BLEND));

    // With an alpha test it is that object's variant with the test.
    SetBlend(Blend(0, kSrcAlpha, kOneMinusSrcAlpha, 0, 3), 0.5f);
    EXPECT_NE(State().blendStateNoColorWrites, CurrentBlend());
    EXPECT_EQ(0u, CurrentBlend()->desc.renderTargetWriteMask);
    EXPECT_EQ(3, CurrentBlend()->desc.alphaTestFunc);
    // The request asked for source alpha, so GL_ONE shows that the variant was built from the
    // no-colour-writes object and not from the requested description.
    EXPECT_EQ(GL_ONE, CurrentBlend()->srcColor);

    // A colour target without storage writes no colour whatever the state asks.
    const GLBlendStateGLES& writing = *State().stateSets.GetBlend(Blend(15, kSrcAlpha, kOneMinusSrcAlpha));
    // The final true stands for the target without storage. Here the variant comes from the given
    // object: its mask is cleared but its source factor remains GL_SRC_ALPHA, unlike the case
    // above.
    SetBlendStateGLES(State(), writing, 0.0f, true);
    EXPECT_EQ(0u, CurrentBlend()->desc.renderTargetWriteMask);
    EXPECT_EQ(GL_SRC_ALPHA, CurrentBlend()->srcColor);
}

TEST_F(RenderStatesTest, BlendCallsFollowTheFieldsThatChange)
{
    struct Step
    {
        const char* what;
        GfxBlendStateDesc desc;
        std::vector<std::string> calls;
    };
    // Each step starts from the state the previous one left, so the order matters. The first
    // expects no glColorMask because all channels are already being written, and the last expects
    // just a glDisable, with no calls for factors or equation while blending is off.
    const Step steps[] = {
        {"blending on",
         Blend(15, kSrcAlpha, kOneMinusSrcAlpha),
         {GLCall("glEnable", GL_BLEND),
          GLCall("glBlendFuncSeparate", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
          GLCall("glBlendEquationSeparate", GL_FUNC_ADD, GL_FUNC_ADD)}},
        {"same again", Blend(15, kSrcAlpha, kOneMinusSrcAlpha), {}},
        {"mask only", Blend(7, kSrcAlpha, kOneMinusSrcAlpha), {GLCall("glColorMask", 0, 1, 1, 1)}},
        {"min equation",
         Blend(7, kSrcAlpha, kOneMinusSrcAlpha, kOpMin),
         {GLCall("glBlendEquationSeparate", GL_MIN, GL_MIN)}},
        {"advanced equation",
         Blend(7, kSrcAlpha, kOneMinusSrcAlpha, kOpMultiply),
         {GLCall("glBlendEquation", GL_MULTIPLY_KHR)}},
        {"opaque after blending", Blend(7, kOne, kZero), {GLCall("glDisable", GL_BLEND)}},
    };
    // The multiply step needs the advanced blend equations, so the test stops here if the context
    // lacks them.
    ASSERT_TRUE(GetDeviceCaps().hasBlendAdvanced);
    for (const Step& step : steps)
    {
        // A fresh recorder for each step keeps the calls of earlier steps out of the comparison.
        GLCallRecorder recorder(m_Device->GetDispatch());
        SetBlend(step.desc);
        EXPECT_EQ(step.calls, recorder.CallsTo({"glEnable", "glDisable", "glBlendFuncSeparate", "glBlendEquation",
                                                "glBlendEquationSeparate", "glColorMask"}))
            << step.what;
    }
}

TEST_F(RenderStatesTest, TheAlphaReferenceAloneChangesNoBlendCall)
{
    // The first state is set before the recorder exists, so the calls that turn blending on aren't
    // counted.
    SetBlend(Blend(15, kSrcAlpha, kOneMinusSrcAlpha, 0, 4), 0.25f);
    GLCallRecorder recorder(m_Device->GetDispatch());
    SetBlend(Blend(15, kSrcAlpha, kOneMinusSrcAlpha, 0, 4), 0.75f);
    // Without GL_QCOM_alpha_test the alpha test has no GL form here.
    ASSERT_FALSE(GetDeviceCaps().gles.hasQCOMAlphaTest);
    // The whole recording must be empty, not just its blend calls; the new reference shows up in
    // the tracked state alone.
    EXPECT_TRUE(recorder.Calls().empty()) << recorder.Text();
    EXPECT_EQ(0.75f, State().alphaTestReference);
}

TEST_F(RenderStatesTest, TheAlphaTestQuirkDropsGreaterWithAReferenceUpToOneHundredth)
{
    // The quirk depends on this capability, so without it the first two cases would keep their
    // alpha test.
    ASSERT_TRUE(GetDeviceCaps().gles.isPowerVROrAdreno);
    struct Case
    {
        float reference;
        int appliedAlphaTest;
    };
    // The limit itself is included: 0.01 drops the test, leaving function 0, while 0.02 keeps
    // function 5. Other comparison functions aren't covered here.
    for (const Case& c : {Case{0.01f, 0}, Case{0.0f, 0}, Case{0.02f, kGreater}})
    {
        SetBlend(Blend(15, kSrcAlpha, kOneMinusSrcAlpha, 0, kGreater), c.reference);
        EXPECT_EQ(c.appliedAlphaTest, CurrentBlend()->desc.alphaTestFunc) << c.reference;
    }
}

TEST_F(RenderStatesTest, AColourOnlyClearKeepsAFullyWritingBlendObject)
{
    SetBlend(Blend(15, kSrcAlpha, kOneMinusSrcAlpha));
    // Kept for both halves of the test: the first clear must leave this object current, and the
    // second must arrive at it from a masked state.
    const GLBlendStateGLES* before = CurrentBlend();
    const float color[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    {
        // The block ends this recorder before the second one is created.
        GLCallRecorder recorder(m_Device->GetDispatch());
        m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
        EXPECT_EQ(before, CurrentBlend());
        EXPECT_EQ(0, recorder.CountOf("glColorMask"));
        EXPECT_EQ(1, recorder.CountOf("glClear"));
    }
    // A masked state is swapped for its all-channel variant, which stays current.
    SetBlend(Blend(8, kSrcAlpha, kOneMinusSrcAlpha));
    // Recording starts after SetBlend, so the mask call for the red-only state is left out and the
    // one expected glColorMask belongs to the clear.
    GLCallRecorder recorder(m_Device->GetDispatch());
    m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
    // Mask 8 widened to 15 gives the description set at the start, and equal descriptions share
    // one object, so the pointer matches again.
    EXPECT_EQ(before, CurrentBlend());
    EXPECT_EQ(std::vector<std::string>{GLCall("glColorMask", 1, 1, 1, 1)}, recorder.CallsTo("glColorMask"));
}

TEST_F(RenderStatesTest, DepthStatesSwitchTheTestAndMaskOnlyWhenTheyChange)
{
    GfxDepthStateDesc less;
    less.depthWrite = 1;
    less.depthFunc = 2;
    // Differs from the first state in depth writes alone, so switching to it should cost a single
    // glDepthMask.
    GfxDepthStateDesc lessNoWrite = less;
    lessNoWrite.depthWrite = 0;
    GfxDepthStateDesc off;
    off.depthWrite = 0;
    // Function 0 turns the depth test off instead of choosing a comparison. Writes are already off
    // from the step before, so no glDepthMask is expected.
    off.depthFunc = 0;
    struct Step
    {
        GfxDepthStateDesc desc;
        std::vector<std::string> calls;
    };
    const Step steps[] = {
        {less, {GLCall("glEnable", GL_DEPTH_TEST), GLCall("glDepthFunc", GL_LESS), GLCall("glDepthMask", 1)}},
        {less, {}},
        {lessNoWrite, {GLCall("glDepthMask", 0)}},
        {off, {GLCall("glDisable", GL_DEPTH_TEST)}},
    };
    for (const Step& step : steps)
    {
        GLCallRecorder recorder(m_Device->GetDispatch());
        m_Device->SetDepthState(m_Device->CreateDepthState(step.desc));
        EXPECT_EQ(step.calls, recorder.CallsTo({"glEnable", "glDisable", "glDepthFunc", "glDepthMask"}))
            << recorder.Text();
    }
    // A depth target without storage gets the no-depth-buffer state.
    SetDepthStateGLES(State(), *State().stateSets.GetDepth(less), true);
    EXPECT_EQ(State().depthStateNoDepthBuffer, State().currentDepthState);
}

TEST_F(RenderStatesTest, GlobalDepthBiasIsAddedAndTruncated)
{
    // Set before the raster state is applied, since the global values are combined with the
    // state's own at that point.
    m_Device->SetGlobalDepthBias(1.5f, 0.25f);
    GLCallRecorder recorder(m_Device->GetDispatch());
    m_Device->SetRasterState(m_Device->CreateRasterState(Raster(2, 1, 0.5f)));
    // The slope is 0.5 + 0.25 = 0.75 and the bias 1 + 1.5 = 2.5, cut to 2. glPolygonOffset takes
    // the slope factor first and the units second.
    EXPECT_EQ(std::vector<std::string>{GLCall("glPolygonOffset", 0.75f, 2.0f)}, recorder.CallsTo("glPolygonOffset"));
    EXPECT_TRUE(IsEnabled(GL_POLYGON_OFFSET_FILL));
    // The applied object carries the combined bias, not the 1 that was asked for.
    EXPECT_EQ(2, State().rasterState->depthBias);

    m_Device->SetGlobalDepthBias(0.0f, 0.0f);
    // With no global bias and none in the state, the polygon offset has to be switched off again.
    m_Device->SetRasterState(m_Device->CreateRasterState(Raster(2)));
    EXPECT_FALSE(IsEnabled(GL_POLYGON_OFFSET_FILL));
}

TEST_F(RenderStatesTest, AForcedCullModeHoldsForEveryRasterStateUntilReleased)
{
    m_Device->SetRasterState(m_Device->CreateRasterState(Raster(2)));
    ASSERT_TRUE(IsEnabled(GL_CULL_FACE));
    // Takes effect on the current state at once; the next check runs before another raster state
    // is set.
    m_Device->SetForceCullMode(kGfxCullOff);
    EXPECT_FALSE(IsEnabled(GL_CULL_FACE));
    m_Device->SetRasterState(m_Device->CreateRasterState(Raster(1)));
    EXPECT_FALSE(IsEnabled(GL_CULL_FACE));
    // The state asked for mode 1, but the applied object is a variant with culling off.
    EXPECT_EQ(0, State().rasterState->cullMode);

    m_Device->SetForceCullMode(kGfxCullNotForced);
    GLCallRecorder recorder(m_Device->GetDispatch());
    // The same request as under the forced mode now reaches GL: culling comes back on, and mode 1
    // selects GL_FRONT.
    m_Device->SetRasterState(m_Device->CreateRasterState(Raster(1)));
    EXPECT_TRUE(IsEnabled(GL_CULL_FACE));
    EXPECT_EQ(std::vector<std::string>{GLCall("glCullFace", GL_FRONT)}, recorder.CallsTo("glCullFace"));
}

TEST_F(RenderStatesTest, CullModesAreCachedAndUnknownModesIgnored)
{
    GLDispatchGLES& api = m_Device->GetDispatch();
    GLCallRecorder recorder(api);
    api.SetCullMode(1);
    api.SetCullMode(1);
    // Mode 7 is unknown, so the cached mode stays 1. Together with the repeated 1 above, three
    // requests lead to one glCullFace.
    api.SetCullMode(7);
    EXPECT_EQ(1, api.GetCullMode());
    EXPECT_EQ(std::vector<std::string>{GLCall("glCullFace", GL_FRONT)}, recorder.CallsTo("glCullFace"));
    // Mode 0 selects no face; it disables culling.
    api.SetCullMode(0);
    EXPECT_FALSE(IsEnabled(GL_CULL_FACE));
}

TEST_F(RenderStatesTest, StencilIsAppliedOnANewObjectOrReferenceAndAgainAfterAReset)
{
    GfxStencilStateDesc desc;
    desc.stencilEnable = 1;
    // The two masks have no bits in common, so swapping them would be visible: 0x0F belongs in
    // glStencilFuncSeparate and 0xF0 in glStencilMask.
    desc.readMask = 0x0F;
    desc.writeMask = 0xF0;
    desc.stencilFuncFront = 3;       // equal
    desc.stencilPassOpFront = 2;     // replace
    desc.stencilFuncBack = 6;        // not equal
    desc.stencilZFailOpBack = 7;     // decrement and wrap
    const DeviceStencilState* stencil = m_Device->CreateStencilState(desc);
    {
        GLCallRecorder recorder(m_Device->GetDispatch());
        m_Device->SetStencilState(stencil, 5);
        // Same object and same reference, so this adds no calls and the expected list below
        // appears once.
        m_Device->SetStencilState(stencil, 5);
        const std::vector<std::string> expected = {
            GLCall("glEnable", GL_STENCIL_TEST),
            GLCall("glStencilFuncSeparate", GL_FRONT, GL_EQUAL, 5, 0x0F),
            GLCall("glStencilOpSeparate", GL_FRONT, GL_KEEP, GL_KEEP, GL_REPLACE),
            GLCall("glStencilFuncSeparate", GL_BACK, GL_NOTEQUAL, 5, 0x0F),
            GLCall("glStencilOpSeparate", GL_BACK, GL_KEEP, GL_DECR_WRAP, GL_KEEP),
            GLCall("glStencilMask", 0xF0)};
        // Compares every recorded call, so an extra call or a different order fails too.
        EXPECT_EQ(expected, recorder.Calls());
    }
    GLCallRecorder recorder(m_Device->GetDispatch());
    m_Device->SetStencilState(stencil, 6);
    // The write mask doesn't depend on the reference, so a glStencilMask here shows that the whole
    // state is applied again when the reference changes from 5 to 6.
    EXPECT_EQ(1, recorder.CountOf("glStencilMask"));
    GLDispatchGLES& api = m_Device->GetDispatch();
    api.ResetState(0);
    // Discards the calls recorded so far, including those made by the reset, so the count below
    // covers SetStencil alone.
    recorder.Clear();
    // Object and reference are the same as in the last application, so the reset is what makes the
    // calls necessary again.
    api.SetStencil(*State().stateSets.GetStencil(desc), 6);
    EXPECT_EQ(1, recorder.CountOf("glStencilMask")) << "a reset forgets the last description";
}

TEST_F(RenderStatesTest, UnknownEnumerationsAreReportedAndReplaced)
{
    // Must exist before the first state is created, because the reports are made while the
    // descriptions are translated.
    LogCapture log;
    // Factor 200 and operation 99 are unknown, and Blend copies both into the alpha fields, so
    // this description accounts for four of the seven reports; depth adds one and stencil two.
    GfxBlendStateDesc blend = Blend(15, 200, kZero, 99);
    const GLBlendStateGLES* object = StateObjectCast<GLBlendStateGLES>(m_Device->CreateBlendState(blend));
    EXPECT_EQ(GL_ONE, object->srcColor);
    EXPECT_EQ(GL_FUNC_ADD, object->colorEquation);
    GfxDepthStateDesc depth;
    depth.depthFunc = 42;
    // An unknown depth function falls back to GL_LEQUAL, whereas the stencil function below falls
    // back to GL_ALWAYS.
    EXPECT_EQ(GL_LEQUAL, StateObjectCast<GLDepthStateGLES>(m_Device->CreateDepthState(depth))->glFunction);
    GfxStencilStateDesc stencil;
    stencil.stencilFuncBack = 12;
    stencil.stencilFailOpFront = 8;
    const auto* stencilObject = StateObjectCast<GLDepthStencilStateGLES>(m_Device->CreateStencilState(stencil));
    EXPECT_EQ(GL_ALWAYS, stencilObject->backFunction);
    EXPECT_EQ(GL_KEEP, stencilObject->frontFail);
    // Colour and alpha factor and operation, the depth function, two stencil fields.
    EXPECT_EQ(7u, log.Count("is not known"));
}

TEST_F(RenderStatesTest, NullStateObjectsAreReportedAndChangeNothing)
{
    LogCapture log;
    // Taken before the null calls, so the comparison shows that the blend object from set-up stays
    // current.
    const GLBlendStateGLES* blend = CurrentBlend();
    m_Device->SetBlendState(nullptr, 0.5f);
    m_Device->SetDepthState(nullptr);
    m_Device->SetStencilState(nullptr, 1);
    EXPECT_EQ(blend, CurrentBlend());
    // One report for each of the three setters.
    EXPECT_EQ(3u, log.Count("no state object was given"));
}
