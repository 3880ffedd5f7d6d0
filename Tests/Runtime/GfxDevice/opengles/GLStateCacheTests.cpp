// The GL state cache on Mesa: requests equal to what GL last got cost no
// call, the full reset makes every request reach GL again, deletes clear the
// bindings that hold the name, and blits take the passes their sources need.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/OffscreenDrawGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The level with patch parameters, so every cached switch has its entry point.
using GLStateCacheTest = GLESDeviceTest<kGLESLevel31Ext>;

// Checks the dispatch object's state cache against a live context, from single binds to draws,
// blits and deletes. A typical test prepares its objects, creates a recorder, makes requests and
// compares the recorded text with calls formatted by GLCall. The requests of a test share one
// cache, so what one leaves behind decides whether the next reaches GL. Recorded calls do not show
// that GL accepted them or that a skipped one was redundant, so some tests also query GL, read its
// error flag or read pixels back. Where only the calls matter, made-up object names such as 7 or 9
// are enough.
constexpr int kTriangles = 0;
// Kind and type are indices in the dispatch layer's own numbering, not GL enums.
constexpr int kFloatKind = 0;
constexpr int kFloatType = 0;
}  // namespace

TEST_F(GLStateCacheTest, RepeatedRequestsReachGLOnce)
{
    struct Case
    {
        const char* what;
        // A plain function pointer would not do, because the vertex array row captures a variable.
        std::function<void(GLDispatchGLES&)> request;
        const char* entryPoint;
    };
    // Created for real, since glBindVertexArray accepts only names that GL has generated.
    uint32_t vertexArray = m_Api->CreateVertexArray();
    const Case cases[] = {
        {"program", [](GLDispatchGLES& api) { api.UseProgram(7, false); }, "glUseProgram"},
        {"capability", [](GLDispatchGLES& api) { api.Enable(kGLCapabilityDepthTest); }, "glEnable"},
        {"disabled capability", [](GLDispatchGLES& api) { api.Disable(kGLCapabilityDither); }, "glDisable"},
        {"texture unit", [](GLDispatchGLES& api) { api.SetActiveTextureUnit(3); }, "glActiveTexture"},
        {"texture", [](GLDispatchGLES& api) { api.BindTextureOnUnit(2, 9, kGLTextureTarget2D); }, "glBindTexture"},
        {"sampler", [](GLDispatchGLES& api) { api.BindSampler(4, 11); }, "glBindSampler"},
        {"vertex array", [vertexArray](GLDispatchGLES& api) { api.BindVertexArray(vertexArray); },
         "glBindVertexArray"},
        {"draw framebuffer", [](GLDispatchGLES& api) { api.BindFramebuffer(0, 5); }, "glBindFramebuffer"},
        {"attribute", [](GLDispatchGLES& api) { api.SetVertexAttribute(1, 0, kFloatKind, 3, kFloatType, 12, 16); },
         "glVertexAttribPointer"},
        {"patch vertices", [](GLDispatchGLES& api) { api.SetPatchVertices(3); }, "glPatchParameteri"},
    };
    for (const Case& c : cases)
    {
        // Makes the cache forget what earlier rows set, so the first request of this row has to
        // reach GL. The recorder comes after it, so the many calls of the reset itself are not
        // counted.
        m_Api->ResetState(m_Api->GetStateCache().contextVertexArray);
        GLCallRecorder recorder(*m_Api);
        c.request(*m_Api);
        c.request(*m_Api);
        EXPECT_EQ(1, recorder.CountOf(c.entryPoint)) << c.what << "\n" << recorder.Text();
    }
    m_Api->DeleteVertexArray(vertexArray);
}

TEST_F(GLStateCacheTest, ResetSendsEveryBindingAgainAndLeavesUnitZeroActive)
{
    // Gives the reset a texture on a unit other than 0 and a program to undo.
    m_Api->BindTextureOnUnit(5, 3, kGLTextureTarget2D);
    m_Api->UseProgram(4, false);
    GLCallRecorder recorder(*m_Api);
    m_Api->ResetState(m_Api->GetStateCache().contextVertexArray);
    EXPECT_TRUE(recorder.Contains(GLCall("glUseProgram", 0u)));
    // One bind per unit: the reset walks every unit the device offers and unbinds a single target
    // on each.
    EXPECT_EQ(GetDeviceCaps().maxTextureUnits, recorder.CountOf("glBindTexture"));
    // That walk changes the active unit, so the last glActiveTexture has to return to unit 0,
    // where the cache believes it is.
    EXPECT_EQ(GLCall("glActiveTexture", static_cast<GLenum>(GL_TEXTURE0)), recorder.CallsTo("glActiveTexture").back());
    EXPECT_TRUE(recorder.Contains(GLCall("glPixelStorei", static_cast<GLenum>(GL_UNPACK_ALIGNMENT), 1)));
    EXPECT_TRUE(recorder.Contains(GLCall("glFrontFace", static_cast<GLenum>(GL_CW))));
    EXPECT_EQ(0, m_Api->GetStateCache().activeTextureUnit);

    // Texture 0 on unit 0 is what the reset left: nothing is sent; another texture is.
    recorder.Clear();
    m_Api->BindTextureOnUnit(0, 0, kGLTextureTarget2D);
    EXPECT_EQ(0, recorder.CountOf("glBindTexture"));
    m_Api->BindTextureOnUnit(0, 6, kGLTextureTarget2D);
    EXPECT_EQ(1, recorder.CountOf("glBindTexture"));
}

TEST_F(GLStateCacheTest, ProgramChangeAloneUpdatesThePatchFlag)
{
    m_Api->UseProgram(12, true);
    // Same program, other flag: the request counts as redundant and is dropped whole, so the flag
    // of the first call stays. Only the change to program 13 stores a new one.
    m_Api->UseProgram(12, false);
    EXPECT_TRUE(m_Api->GetStateCache().programUsesPatches);
    m_Api->UseProgram(13, false);
    EXPECT_FALSE(m_Api->GetStateCache().programUsesPatches);
}

TEST_F(GLStateCacheTest, AttributePointerIsSentAgainAfterResetOnlyWhenItChanged)
{
    m_Api->SetVertexAttribute(2, 0, kFloatKind, 4, kFloatType, 16, 0);
    GLCallRecorder recorder(*m_Api);
    m_Api->ResetState(m_Api->GetStateCache().contextVertexArray);
    // Attribute pointers outlive the reset in the cache, so an equal pointer costs no
    // glVertexAttribPointer. The enabled state does not, so the enable is sent again.
    m_Api->SetVertexAttribute(2, 0, kFloatKind, 4, kFloatType, 16, 0);
    EXPECT_EQ(0, recorder.CountOf("glVertexAttribPointer"));
    EXPECT_TRUE(recorder.Contains(GLCall("glEnableVertexAttribArray", 2u)));
    // Only the stride differs, 32 instead of 16, and that alone must count as a change.
    m_Api->SetVertexAttribute(2, 0, kFloatKind, 4, kFloatType, 32, 0);
    EXPECT_EQ(1, recorder.CountOf("glVertexAttribPointer"));
}

TEST_F(GLStateCacheTest, DeletingATextureUnbindsItFromEveryUnit)
{
    uint32_t texture = m_Api->CreateTexture(kGLTextureTarget2D);
    m_Api->BindTextureOnUnit(1, texture, kGLTextureTarget2D);
    m_Api->BindTextureOnUnit(4, texture, kGLTextureTarget2D);
    // Unit 2 is active and does not hold the texture. The delete therefore has to visit units 1
    // and 4 and then come back, so that callers find the active unit unchanged.
    m_Api->SetActiveTextureUnit(2);
    GLCallRecorder recorder(*m_Api);
    const uint32_t name = texture;
    m_Api->DeleteTexture(texture);
    EXPECT_EQ(kGLUnknownName, texture);
    EXPECT_EQ(0u, m_Api->GetStateCache().textureName[1]);
    EXPECT_EQ(0u, m_Api->GetStateCache().textureName[4]);
    EXPECT_EQ(2, m_Api->GetStateCache().activeTextureUnit);
    // Compares just the first 19 characters, the length of "glDeleteTextures(1,", which leaves out
    // the pointer argument after the count.
    EXPECT_EQ(GLCall("glDeleteTextures", 1, &texture).substr(0, 19), recorder.Calls().back().substr(0, 19));
    EXPECT_EQ(GLCall("glActiveTexture", static_cast<GLenum>(GL_TEXTURE0 + 2)),
              recorder.CallsTo("glActiveTexture").back());
    // Deleting again, or deleting 0, makes no call.
    recorder.Clear();
    m_Api->DeleteTexture(texture);
    uint32_t none = 0;
    m_Api->DeleteTexture(none);
    EXPECT_TRUE(recorder.Calls().empty()) << recorder.Text() << name;
}

TEST_F(GLStateCacheTest, OutOfRangeIndicesAreLoggedAndIgnored)
{
    struct Case
    {
        // Used twice: as the label of a failure and as the words the log must contain. Rewording a
        // row changes what is tested.
        const char* what;
        std::function<void(GLDispatchGLES&)> request;
    };
    // Each index has to be refused before it addresses a cache array or reaches GL. The negative
    // sampler unit is there because a signed check of the upper bound alone would let -1 through.
    const Case cases[] = {
        {"texture unit", [](GLDispatchGLES& api) { api.SetActiveTextureUnit(32); }},
        {"sampler unit", [](GLDispatchGLES& api) { api.BindSampler(-1, 3); }},
        {"vertex attribute", [](GLDispatchGLES& api) { api.SetVertexAttribute(11, 0, 0, 2, 0, 8, 0); }},
        {"vertex attribute", [](GLDispatchGLES& api) { api.DisableVertexAttribute(40); }},
        {"buffer target", [](GLDispatchGLES& api) { api.BindBuffer(10, 1); }},
    };
    for (const Case& c : cases)
    {
        GLCallRecorder recorder(*m_Api);
        LogCapture log;
        c.request(*m_Api);
        EXPECT_TRUE(recorder.Calls().empty()) << c.what << "\n" << recorder.Text();
        EXPECT_TRUE(log.Contains(c.what)) << c.what;
    }
}

TEST_F(GLStateCacheTest, DrawElementsWithBaseVertexUsesTheBaseVertexCallForOneInstance)
{
    if (!GetDeviceCaps().gles.hasDrawBaseVertex)
        GTEST_SKIP() << "the driver lists no base-vertex extension";
    // Indices from a buffer: the draws reach the screen framebuffer and read them.
    GLuint indices = 0;
    const uint16_t values[3] = {0, 1, 2};
    m_Api->gl.glGenBuffers(1, &indices);
    // Bound through the cache although the buffer is created and filled with direct calls. A
    // direct bind would leave the cache with an outdated element binding.
    m_Api->BindBuffer(kGLBufferTargetElementArray, indices);
    m_Api->gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(values), values, GL_STATIC_DRAW);
    GLCallRecorder recorder(*m_Api);
    // The last two arguments are the base vertex and the instance count. Base 3 takes the
    // base-vertex call even for one instance and ends it in "1, 3"; with base 0, one instance
    // gives glDrawElements and two give the instanced call. Offset 0 shows up as a null pointer,
    // because with an element buffer bound GL reads that argument as a byte offset.
    m_Api->DrawElements(kTriangles, 0, 3, 3, 1);
    m_Api->DrawElements(kTriangles, 0, 3, 0, 1);
    m_Api->DrawElements(kTriangles, 0, 3, 0, 2);
    const std::vector<std::string> expected = {
        GLCall("glDrawElementsInstancedBaseVertexEXT", static_cast<GLenum>(GL_TRIANGLES), 3,
               static_cast<GLenum>(GL_UNSIGNED_SHORT), static_cast<const void*>(nullptr), 1, 3),
        GLCall("glDrawElements", static_cast<GLenum>(GL_TRIANGLES), 3, static_cast<GLenum>(GL_UNSIGNED_SHORT),
               static_cast<const void*>(nullptr)),
        GLCall("glDrawElementsInstanced", static_cast<GLenum>(GL_TRIANGLES), 3,
               static_cast<GLenum>(GL_UNSIGNED_SHORT), static_cast<const void*>(nullptr), 2)};
    EXPECT_EQ(expected, recorder.Calls());
    // Unbound through the cache first, because the direct delete below would leave the dead name
    // in it.
    m_Api->BindBuffer(kGLBufferTargetElementArray, 0);
    m_Api->gl.glDeleteBuffers(1, &indices);
}

TEST_F(GLStateCacheTest, ReadAndDrawFramebuffersAreBoundSeparately)
{
    m_Api->BindFramebuffer(kGLReadFramebuffer, 7);
    EXPECT_EQ(7u, m_Api->GetFramebufferBinding(kGLReadFramebuffer));
    // Binding the read target must leave the draw target alone. The default framebuffer is asked
    // for rather than taken to be 0.
    EXPECT_EQ(m_Api->GetDefaultFramebuffer(), m_Api->GetFramebufferBinding(kGLDrawFramebuffer));
}

TEST_F(GLStateCacheTest, IncompleteFramebufferIsReportedOnlyOnRequest)
{
    const GLEntryPoints& gl = m_Api->gl;
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    // A depth format cannot be a colour attachment.
    uint32_t renderbuffer = m_Api->CreateRenderbuffer(1, GL_DEPTH_COMPONENT16, 4, 4);
    uint32_t colour = m_Api->CreateRenderbuffer(1, GL_DEPTH_COMPONENT16, 4, 4);
    // Target 0 is the draw framebuffer, the one the two attach calls below act on.
    m_Api->BindFramebuffer(0, framebuffer);
    gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    m_Api->BindFramebuffer(0, 0);
    {
        // The scope ends this capture before the next begins, so the silent check and the reported
        // one are judged separately.
        LogCapture log;
        // The second argument decides only whether a report is logged; the result is false either
        // way.
        EXPECT_FALSE(m_Api->CheckFramebufferStatus(framebuffer, false));
        EXPECT_EQ("", log.Text());
    }
    LogCapture log;
    EXPECT_FALSE(m_Api->CheckFramebufferStatus(framebuffer, true));
    // The report lists every attached object with its type and name, the valid depth attachment
    // included, so the expected numbers come from the renderbuffers made above.
    const std::string expected =
        "OPENGL ERROR, framebuffer fail: INCOMPLETE_ATTACHMENT\nDetailed description:\n"
        "GL_COLOR_ATTACHMENT0 Type:GL_RENDERBUFFER Value:" +
        std::to_string(colour) + "\nGL_DEPTH_ATTACHMENT Type:GL_RENDERBUFFER Value:" + std::to_string(renderbuffer) +
        "\n";
    EXPECT_TRUE(log.Contains(expected)) << log.Text();
    // The check received the framebuffer by name while 0 was bound, so a binding of 0 here shows
    // that it leaves the caller's draw binding as it was.
    EXPECT_EQ(0u, m_Api->GetFramebufferBinding(0));
    uint32_t name = framebuffer;
    m_Api->DeleteFramebuffer(name);
    m_Api->DeleteRenderbuffer(renderbuffer);
    m_Api->DeleteRenderbuffer(colour);
    EXPECT_EQ(kGLUnknownName, renderbuffer);
}

TEST_F(GLStateCacheTest, BlitOfAMultisampledSourceToAnotherSizeResolvesFirst)
{
    struct Target
    {
        uint32_t framebuffer = 0;
        uint32_t renderbuffer = 0;
    };
    // Makes a framebuffer with one square RGBA8 renderbuffer as its colour attachment,
    // multisampled when samples is above 1. It leaves that framebuffer bound for drawing, which is
    // why the screen is bound again once all four exist.
    auto make = [&](int samples, int size) {
        Target target;
        target.renderbuffer = m_Api->CreateRenderbuffer(samples, GL_RGBA8, size, size);
        m_Api->gl.glGenFramebuffers(1, &target.framebuffer);
        m_Api->BindFramebuffer(0, target.framebuffer);
        m_Api->gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                            target.renderbuffer);
        return target;
    };
    // A driver that can scale while it resolves would not need the two passes expected below.
    ASSERT_FALSE(GetDeviceCaps().gles.hasBlitScaledMultisample);
    constexpr int kColor = 0;
    Target source = make(4, 512);
    Target intermediate = make(1, 512);
    Target small = make(1, 256);
    Target same = make(1, 512);
    const uint32_t screen = m_Api->GetDefaultFramebuffer();
    m_Api->BindFramebuffer(kGLDrawFramebuffer, screen);
    const RectInt whole{0, 0, 512, 512};
    const RectInt half{0, 0, 256, 256};

    GLCallRecorder recorder(*m_Api);
    // OpenGL ES requires equal rectangles when the source is multisampled, so 512 to 256 cannot be
    // done in one blit. The first pass resolves 512 to 512 into the intermediate with GL_NEAREST,
    // the second scales 512 to 256 with GL_LINEAR. The intermediate therefore has to be as large
    // as the source.
    m_Api->BlitFramebuffer(source.framebuffer, small.framebuffer, intermediate.framebuffer, whole, half, kColor);
    const std::vector<std::string> twoPasses = {
        GLCall("glBlitFramebuffer", 0, 0, 512, 512, 0, 0, 512, 512, static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT),
               static_cast<GLenum>(GL_NEAREST)),
        GLCall("glBlitFramebuffer", 0, 0, 512, 512, 0, 0, 256, 256, static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT),
               static_cast<GLenum>(GL_LINEAR))};
    EXPECT_EQ(twoPasses, recorder.CallsTo("glBlitFramebuffer"));
    // The blit needs its own read and draw bindings, and both must be back on the screen when it
    // returns.
    EXPECT_EQ(screen, m_Api->GetFramebufferBinding(kGLDrawFramebuffer));
    EXPECT_EQ(screen, m_Api->GetFramebufferBinding(kGLReadFramebuffer));

    recorder.Clear();
    // With equal rectangles one nearest blit resolves straight into the target, and the
    // intermediate stays unused although it is passed.
    m_Api->BlitFramebuffer(source.framebuffer, same.framebuffer, intermediate.framebuffer, whole, whole, kColor);
    const std::vector<std::string> onePass = {GLCall("glBlitFramebuffer", 0, 0, 512, 512, 0, 0, 512, 512,
                                                     static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT),
                                                     static_cast<GLenum>(GL_NEAREST))};
    EXPECT_EQ(onePass, recorder.CallsTo("glBlitFramebuffer"));

    // A resolve is a one-to-one blit of the whole size.
    recorder.Clear();
    m_Api->ResolveFramebuffer(source.framebuffer, same.framebuffer, 512, 512, kColor);
    EXPECT_EQ(onePass, recorder.CallsTo("glBlitFramebuffer"));
    // The recorder shows what was sent, not whether GL accepted it; the error flag covers all the
    // blits above.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError());
    for (Target* target : {&source, &intermediate, &small, &same})
    {
        m_Api->DeleteFramebuffer(target->framebuffer);
        m_Api->DeleteRenderbuffer(target->renderbuffer);
    }
}

TEST_F(GLStateCacheTest, SamplingParametersClampAnisotropyToTheDevicesLimit)
{
    const int limit = GetDeviceCaps().maxAnisotropy;
    ASSERT_TRUE(GetDeviceCaps().hasAnisoFilter);
    constexpr int kBilinear = 1;
    constexpr int kRepeat = 0;
    uint32_t texture = m_Api->CreateTexture(kGLTextureTarget2D);
    // glTexParameteri acts on the texture bound to the active unit, so the texture has to be bound
    // before its sampling is set.
    m_Api->BindTextureOnUnit(0, texture, kGLTextureTarget2D);
    GLCallRecorder recorder(*m_Api);
    // Asks for twice the limit, so the value GL gets can equal limit only if it was clamped. The
    // final true asks for mipmaps and turns bilinear into GL_LINEAR_MIPMAP_NEAREST.
    m_Api->SetTextureSampling(kGLTextureTarget2D, kBilinear, kRepeat, limit * 2, true);
    const GLenum target = GL_TEXTURE_2D;
    EXPECT_TRUE(recorder.Contains(GLCall("glTexParameteri", target, static_cast<GLenum>(GL_TEXTURE_MIN_FILTER),
                                         static_cast<GLint>(GL_LINEAR_MIPMAP_NEAREST))));
    EXPECT_TRUE(recorder.Contains(GLCall("glTexParameteri", target, static_cast<GLenum>(GL_TEXTURE_WRAP_R),
                                         static_cast<GLint>(GL_REPEAT))));
    EXPECT_TRUE(recorder.Contains(GLCall("glTexParameteri", target,
                                         static_cast<GLenum>(GL_TEXTURE_MAX_ANISOTROPY_EXT), limit)));
    recorder.Clear();
    uint32_t sampler = m_Api->CreateSampler(kBilinear, kRepeat, 0);
    // CreateSampler takes no mipmap argument here, so the same bilinear filter gives GL_LINEAR.
    EXPECT_TRUE(recorder.Contains(GLCall("glSamplerParameteri", sampler, static_cast<GLenum>(GL_TEXTURE_MIN_FILTER),
                                         static_cast<GLint>(GL_LINEAR))));
    // A sampler's parameters are set on the object by name, so the bound texture must not be
    // touched.
    EXPECT_EQ(0, recorder.CountOf("glTexParameteri"));
    m_Api->DeleteSampler(sampler);
    EXPECT_EQ(kGLUnknownName, sampler);

    // Texture and sampler alike get a value in [1, limit], whatever they ask.
    struct Case
    {
        int asked;
        int sent;
    };
    // GL rejects a maximum anisotropy below 1, hence the lower bound. With a limit of 16, asking
    // for 0 or -7 sends 1, 15 and 16 pass unchanged, and 17 sends 16.
    const Case cases[] = {{0, 1}, {-7, 1}, {1, 1}, {limit - 1, limit - 1}, {limit, limit}, {limit + 1, limit}};
    for (const Case& c : cases)
    {
        // The first three rows all expect 1, so without this a call left over from an earlier row
        // could satisfy the search.
        recorder.Clear();
        m_Api->SetTextureSampling(kGLTextureTarget2D, kBilinear, kRepeat, c.asked, true);
        EXPECT_TRUE(recorder.Contains(GLCall("glTexParameteri", target,
                                             static_cast<GLenum>(GL_TEXTURE_MAX_ANISOTROPY_EXT), c.sent)))
            << c.asked;
        uint32_t clamped = m_Api->CreateSampler(kBilinear, kRepeat, c.asked);
        EXPECT_TRUE(recorder.Contains(GLCall("glSamplerParameteri", clamped,
                                             static_cast<GLenum>(GL_TEXTURE_MAX_ANISOTROPY_EXT), c.sent)))
            << c.asked;
        m_Api->DeleteSampler(clamped);
    }
    // An anisotropy below 1 would have raised GL_INVALID_VALUE, so a clear error flag confirms
    // that the clamp came before the call.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError());
    m_Api->DeleteTexture(texture);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError());
}

TEST_F(GLStateCacheTest, FramebufferBitsDescribeTheScreen)
{
    // The bits are read from the framebuffer bound for drawing, so the default one is bound first.
    // The numbers below belong to the surface of the test context, and another surface format
    // would change them.
    m_Api->BindFramebuffer(kGLDrawFramebuffer, m_Api->GetDefaultFramebuffer());
    const GLFramebufferBits bits = m_Api->GetFramebufferBits();
    EXPECT_EQ(8, bits.red);
    EXPECT_EQ(8, bits.alpha);
    EXPECT_EQ(24, bits.depth);
    EXPECT_EQ(8, bits.stencil);
    EXPECT_EQ(0, bits.samples);
    EXPECT_EQ(0, bits.coverageSamples);
}

TEST_F(GLStateCacheTest, InstancedAndPatchDrawsPickTheirCalls)
{
    GLCallRecorder recorder(*m_Api);
    m_Api->DrawArrays(kTriangles, 0, 3, 1);
    m_Api->DrawArrays(kTriangles, 0, 3, 4);
    // The second argument marks the program as using patches, and while that holds a request for
    // triangles goes out as GL_PATCHES. 21 is not a program this test created, which is enough
    // since only the calls are compared.
    m_Api->UseProgram(21, true);
    m_Api->DrawArrays(kTriangles, 0, 3, 1);
    m_Api->UseProgram(0, false);
    const std::vector<std::string> expected = {
        GLCall("glDrawArrays", static_cast<GLenum>(GL_TRIANGLES), 0, 3),
        GLCall("glDrawArraysInstanced", static_cast<GLenum>(GL_TRIANGLES), 0, 3, 4),
        GLCall("glDrawArrays", static_cast<GLenum>(GL_PATCHES), 0, 3)};
    std::vector<std::string> draws;
    for (const std::string& call : recorder.Calls())
    {
        // Keeps calls that begin with the six characters "glDraw", so the program changes between
        // the draws do not enter the comparison.
        if (call.compare(0, 6, "glDraw") == 0)
            draws.push_back(call);
    }
    EXPECT_EQ(expected, draws);
}

TEST_F(GLStateCacheTest, ClearSetsOnlyTheValuesOfTheBuffersItClears)
{
    const float color[4] = {0.5f, 0, 0, 1};
    GLCallRecorder recorder(*m_Api);
    // Only the depth bit is set. The colour and the stencil value 3 are passed as well but must
    // cause no call, and comparing the whole recording proves that.
    m_Api->Clear(GL_DEPTH_BUFFER_BIT, color, 3, 0.25f);
    const std::vector<std::string> expected = {GLCall("glClearDepthf", 0.25f),
                                               GLCall("glClear", static_cast<GLbitfield>(GL_DEPTH_BUFFER_BIT))};
    EXPECT_EQ(expected, recorder.Calls());
}

namespace
{
// The locations are fixed in the source, so the test can address position as attribute 0 and
// colour as attribute 1 without looking them up.
constexpr const char* kColouredVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 colour;
out vec4 vertexColour;
void main() { vertexColour = colour; gl_Position = vec4(position, 0.0, 1.0); }
)";
constexpr const char* kColouredFragment = R"(#version 300 es
precision mediump float;
in vec4 vertexColour;
out vec4 fragmentColour;
void main() { fragmentColour = vertexColour; }
)";
}  // namespace

// Two vertex arrays read one buffer with the same pointers: the left mesh
// takes its colour from attribute 1, the right one has it disabled and draws
// with the constant blue. Each array starts with its attributes disabled, so
// the right one's position must be enabled and pointed at although the left
// one's already is, and switching back and forth again costs no attribute call.
TEST_F(GLStateCacheTest, VertexArraysKeepTheirOwnAttributeArrays)
{
    constexpr int kSize = 8;
    // Six floats make 24 bytes per vertex, and the colour starts after the two position floats, at
    // byte 8.
    constexpr int kStride = 6 * sizeof(float);
    // Two triangles per half: x, y, r, g, b, a.
    const float vertices[] = {
        -1, -1, 1, 0, 0, 1, 0, -1, 1, 0, 0, 1, 0,  1, 1, 0, 0, 1,  // left, red
        -1, -1, 1, 0, 0, 1, 0, 1,  1, 0, 0, 1, -1, 1, 1, 0, 0, 1,  //
        0,  -1, 1, 0, 0, 1, 1, -1, 1, 0, 0, 1, 1,  1, 1, 0, 0, 1,  // right, colour unused
        0,  -1, 1, 0, 0, 1, 1, 1,  1, 0, 0, 1, 0,  1, 1, 0, 0, 1,  //
    };
    OffscreenDrawGLES target(*m_Api, kSize);
    const uint32_t program = target.BuildProgram(kColouredVertex, kColouredFragment);
    ASSERT_NE(0u, program);
    uint32_t buffer = m_Api->CreateBuffer(sizeof(vertices), vertices, GL_STATIC_DRAW);
    uint32_t left = m_Api->CreateVertexArray();
    uint32_t right = m_Api->CreateVertexArray();
    m_Api->UseProgram(program, false);
    m_Api->SetCullMode(0);
    target.SetViewport();
    // This constant is what attribute 1 yields while its array is disabled. It belongs to the
    // context and not to a vertex array, so setting it once is enough.
    m_Api->gl.glVertexAttrib4f(1, 0.0f, 0.0f, 1.0f, 1.0f);

    // Vertices 0 to 5 form the left half and 6 to 11 the right. The right half's data also holds
    // red, so if attribute 1 were wrongly left enabled there, the right half would turn red
    // instead of blue.
    const auto drawBoth = [&] {
        m_Api->BindVertexArray(left);
        m_Api->SetVertexAttribute(0, buffer, kFloatKind, 2, kFloatType, kStride, 0);
        m_Api->SetVertexAttribute(1, buffer, kFloatKind, 4, kFloatType, kStride, 2 * sizeof(float));
        m_Api->DrawArrays(kTriangles, 0, 6, 1);
        m_Api->BindVertexArray(right);
        m_Api->SetVertexAttribute(0, buffer, kFloatKind, 2, kFloatType, kStride, 0);
        m_Api->DisableVertexAttribute(1);
        m_Api->DrawArrays(kTriangles, 6, 6, 1);
    };
    // The first round fills both arrays and is not recorded; the second must find everything
    // already in place. A cache shared by both arrays would see attribute 1 switch between enabled
    // and disabled and send calls on each change.
    drawBoth();
    GLCallRecorder recorder(*m_Api);
    drawBoth();
    EXPECT_EQ(0, recorder.CountOf("glEnableVertexAttribArray")) << recorder.Text();
    EXPECT_EQ(0, recorder.CountOf("glDisableVertexAttribArray")) << recorder.Text();
    EXPECT_EQ(0, recorder.CountOf("glVertexAttribPointer")) << recorder.Text();

    // Counts of zero would also pass if a needed call had been dropped. The pixels show that each
    // array really holds its own state.
    const std::vector<uint8_t> pixels = target.ReadBack("moxel-vertex-arrays.png");
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            // Four bytes per pixel, row after row: x = 5, y = 2 starts at (2 * 8 + 5) * 4 = 84.
            const uint8_t* pixel = &pixels[static_cast<size_t>((y * kSize + x) * 4)];
            const bool red = x < kSize / 2;
            EXPECT_EQ(red ? 255 : 0, pixel[0]) << x << "," << y;
            EXPECT_EQ(red ? 0 : 255, pixel[2]) << x << "," << y;
            EXPECT_EQ(255, pixel[3]) << x << "," << y;
        }
    }
    // Returns to the context's own array first, so neither array is current when it is deleted.
    m_Api->BindVertexArray(m_Api->GetStateCache().contextVertexArray);
    m_Api->DeleteVertexArray(left);
    m_Api->DeleteVertexArray(right);
    m_Api->DeleteBuffer(buffer);
}

// The element array binding is each vertex array's own: binding the same
// index buffer in a second, new vertex array must reach GL, and once both
// hold it, switching between them costs no bind.
TEST_F(GLStateCacheTest, EachVertexArrayKeepsItsOwnElementBuffer)
{
    const uint16_t indices[] = {0, 1, 2};
    uint32_t elements = m_Api->CreateBuffer(sizeof(indices), indices, GL_STATIC_DRAW);
    uint32_t left = m_Api->CreateVertexArray();
    uint32_t right = m_Api->CreateVertexArray();
    // Asks GL and not the cache, so a bind that was wrongly skipped shows up.
    const auto boundInGL = [&] {
        GLint bound = 0;
        m_Api->gl.glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
        return static_cast<uint32_t>(bound);
    };
    m_Api->BindVertexArray(left);
    m_Api->BindElementBuffer(elements);
    m_Api->BindVertexArray(right);
    EXPECT_EQ(0u, boundInGL()) << "a new vertex array holds no element buffer";
    // The left array received this same buffer just before. A cache with a single element binding
    // for the whole context would drop this bind as redundant and leave the right array without
    // indices.
    m_Api->BindElementBuffer(elements);
    EXPECT_EQ(elements, boundInGL());

    GLCallRecorder recorder(*m_Api);
    // The right array is bound when the loop starts, so each of the three steps is a real switch,
    // and both arrays are entered after the other one was current.
    for (uint32_t vertexArray : {left, right, left})
    {
        m_Api->BindVertexArray(vertexArray);
        m_Api->BindElementBuffer(elements);
        EXPECT_EQ(elements, boundInGL()) << vertexArray;
    }
    EXPECT_EQ(0, recorder.CountOf("glBindBuffer")) << recorder.Text();

    m_Api->BindVertexArray(m_Api->GetStateCache().contextVertexArray);
    m_Api->DeleteVertexArray(left);
    m_Api->DeleteVertexArray(right);
    m_Api->DeleteBuffer(elements);
}
