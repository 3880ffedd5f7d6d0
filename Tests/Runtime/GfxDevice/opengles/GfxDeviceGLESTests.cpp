// The OpenGL ES device on this machine's Mesa: creation per level, the
// dispatch object's answers and the capability record against the driver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/EGLContext/ScreenSurfaceGLES.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Indices into caps.textureFormatSupported. The EAC and ETC2 range runs from 41 to 47 with both
// ends included, and ASTC follows directly at 48.
constexpr int kETC1 = 34;
constexpr int kEACFirst = 41;
constexpr int kETC2Last = 47;
constexpr int kASTCFirst = 48;
constexpr int kPVRTCFirst = 30;

// Must name a function before ResolveWithoutMissing is installed, because the resolver passes it
// to strcmp without a null check.
const char* g_MissingEntryPoint = nullptr;
// Plays a driver that lacks one function: null for the chosen name, the real address for the
// others.
void* ResolveWithoutMissing(const char* name)
{
    if (std::strcmp(name, g_MissingEntryPoint) == 0)
        return nullptr;
    // Steps aside for the real lookup. If it stayed installed, LoadGLFunction would come back here
    // and recurse without end.
    SetGLFunctionResolverForTests(nullptr);
    void* function = LoadGLFunction(name);
    // Installed again before returning, or the names asked for later would no longer be filtered.
    SetGLFunctionResolverForTests(&ResolveWithoutMissing);
    return function;
}
}  // namespace

TEST_F(GLESContextTest, DevicesAtEachES3LevelMatchTheDriver)
{
    struct Case
    {
        GLESLevel level;
        int glslVersion;
        bool compute;
    };
    // The compute column decides several checks below: the dispatch function, the atomic counter
    // bindings and random writes exist from ES 3.1 on and must be absent at 3.0.
    const Case cases[] = {{kGLESLevel30, 300, false}, {kGLESLevel31, 310, true}, {kGLESLevel31Ext, 310, true},
                          {kGLESLevelNewest, 310, true}};
    for (const Case& c : cases)
    {
        // Has to exist before the device, since the lines searched below are written during
        // creation.
        LogCapture log;
        ASSERT_NE(nullptr, CreateDevice(c.level)) << c.level;
        const std::string text = log.Text();
        // The text stops before the minor version, so one check fits all the levels.
        EXPECT_NE(std::string::npos, text.find("OPENGL LOG: Creating OpenGL ES 3.")) << c.level;
        EXPECT_NE(std::string::npos, text.find("Renderer: llvmpipe")) << c.level;
        EXPECT_NE(std::string::npos, text.find("GLES:     3")) << c.level;

        const DeviceCaps& caps = GetDeviceCaps();
        EXPECT_EQ(c.level, m_Device->GetApiLevel());
        EXPECT_EQ(kGfxRendererOpenGLES3, m_Device->GetRenderer());
        EXPECT_TRUE(m_Device->UsesOpenGLDepthRange());
        // GetInteger asks the driver directly, which keeps these checks independent of the
        // driver's actual limits.
        EXPECT_EQ(GetInteger(GL_MAX_TEXTURE_SIZE), caps.maxTextureSize) << c.level;
        EXPECT_EQ(GetInteger(GL_MAX_RENDERBUFFER_SIZE), caps.maxRenderTextureSize) << c.level;
        // The record caps what the driver offers: 16 attributes are stored as 11. Texture units
        // are held to 1 to 32 and uniform buffer bindings to 64 in the same way.
        EXPECT_EQ(std::min(GetInteger(GL_MAX_VERTEX_ATTRIBS), 11), caps.gles.maxVertexAttribs);
        EXPECT_EQ(std::clamp(GetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 1, 32), caps.maxTextureUnits);
        EXPECT_EQ(std::min(GetInteger(GL_MAX_UNIFORM_BUFFER_BINDINGS), 64), caps.gles.maxUniformBufferBindings);
        EXPECT_EQ(GetInteger(GL_MAX_SAMPLES), caps.gles.maxAASamples);
        // Per-format sample counts as the driver reports them, within the
        // largest: one sample and Mesa's 4 for RGBA32 colour, sRGB colour and
        // both depth formats, never 8.
        const uint32_t upToMax = (1u << 1) | (1u << 2) | (1u << 4);
        for (uint32_t mask : {caps.sampleMasks[0], caps.sampleMasksSRGB[0], caps.depthSampleMasks[0],
                              caps.depthSampleMasks[1], caps.depthSampleMasks[2]})
        {
            // Bit n stands for n samples. Bits 1 and 4, together 0x12, must be set; bit 2 may be
            // set or not.
            EXPECT_EQ((1u << 1) | (1u << 4), mask & ((1u << 1) | (1u << 4))) << c.level;
            // The allowed bits make 0x16. An 8-sample entry would be bit 8, or 0x100, and fails
            // here.
            EXPECT_EQ(0u, mask & ~upToMax) << c.level;
        }
        EXPECT_EQ(c.glslVersion, caps.gles.glslVersion) << c.level;
        EXPECT_EQ(c.compute, caps.hasComputeShaders) << c.level;
        // At level 3.0 the pointer has to stay null even if the driver could supply the function,
        // so callers can test it.
        EXPECT_EQ(c.compute, m_Device->GetDispatch().gl.glDispatchCompute != nullptr) << c.level;
        EXPECT_EQ(c.compute ? 8 : 0, caps.gles.maxAtomicCounterBufferBindings) << c.level;
        // Every ES 3 level decodes ETC1, ETC2 and EAC.
        for (int format = kEACFirst; format <= kETC2Last; ++format)
            EXPECT_TRUE(caps.textureFormatSupported[format]) << c.level << " format " << format;
        EXPECT_TRUE(caps.textureFormatSupported[kETC1]);
        EXPECT_TRUE(caps.textureFormatSupported[kASTCFirst]);
        // PVRTC stays unsupported although isPowerVR is true further down: the format record
        // doesn't follow that flag.
        EXPECT_FALSE(caps.textureFormatSupported[kPVRTCFirst]);
        EXPECT_TRUE(caps.renderTextureFormatSupported[0]);
        EXPECT_TRUE(caps.renderTextureFormatSupported[2]);
        EXPECT_TRUE(caps.renderTextureFormatSupported[11]);
        EXPECT_EQ(c.compute, caps.randomWriteFormatSupported[0]);
        // The blank at the end belongs to the tag, so a trimmed tag fails.
        EXPECT_EQ("gles3 ", std::string(caps.gles.programTags[0]));
        EXPECT_EQ(1, caps.gles.programTagCount);
        // llvmpipe names no phone GPU; the PowerVR path is taken anyway.
        EXPECT_TRUE(caps.gles.isPowerVR);
        EXPECT_FALSE(caps.gles.isES2PowerVROrMali);
        // ETC1 data is uploaded under the ETC2 format, which works because ETC2 decoders read ETC1
        // blocks unchanged.
        EXPECT_EQ(GL_COMPRESSED_RGB8_ETC2, static_cast<GLenum>(caps.gles.etc1Format));
        // Core ES 3 and the older OES extension use different values for the half-float type. An
        // ES 3 device needs the core one.
        EXPECT_EQ(GL_HALF_FLOAT, m_Device->GetDispatch().GetLevelTables().vertexComponentTypes[1]);
        // Shadows: a positive video memory (else the shadow budget is negative
        // and no light casts), native shadow maps, directional shadows
        // collected in screen space, OpenGL clip space, no desktop GL.
        EXPECT_GT(caps.videoMemoryMB, 0.0f) << c.level;
        EXPECT_TRUE(caps.hasNativeShadowMaps) << c.level;
        EXPECT_TRUE(caps.hasScreenSpaceShadows) << c.level;
        EXPECT_TRUE(caps.usesOpenGLClipSpace) << c.level;
        EXPECT_FALSE(caps.isDesktopGL) << c.level;
    }
}

TEST_F(GLESContextTest, ExtensionQueriesUseWholeTokensAndListEachExtensionOnce)
{
    ASSERT_NE(nullptr, CreateDevice(kGLESLevel30));
    const GLDispatchGLES& api = m_Device->GetDispatch();
    EXPECT_TRUE(api.HasExtension("GL_EXT_sRGB_write_control"));
    // This name is the beginning of the one found above, so a plain substring search would wrongly
    // answer true.
    EXPECT_FALSE(api.HasExtension("GL_EXT_sRGB"));
    EXPECT_TRUE(api.HasExtension("GL_KHR_debug"));

    const std::string extensions = api.GetExtensionString();
    ASSERT_FALSE(extensions.empty());
    // A blank stands before each name, the first included. Three extensions would give three
    // blanks, which lets the count below find missing or repeated entries.
    EXPECT_EQ(' ', extensions[0]);
    int blanks = 0;
    for (char c : extensions)
        blanks += c == ' ';
    EXPECT_EQ(GetInteger(GL_NUM_EXTENSIONS), blanks);
    // Searching with the leading blank makes the match start at the beginning of a name.
    EXPECT_NE(std::string::npos, extensions.find(" GL_KHR_debug"));
}

TEST_F(GLESContextTest, NoExtensionsSwitchTurnsEveryExtensionOff)
{
    // The first entry is the program's own name. The odd capitals check that the switch is matched
    // without regard to case.
    const char* argv[] = {"pellmora", "-NO-Extensions"};
    // The command line must be in place before the device is created, because the extensions are
    // settled during creation.
    SetupCommandLine(2, argv);
    ASSERT_NE(nullptr, CreateDevice(kGLESLevel30));
    const GLDispatchGLES& api = m_Device->GetDispatch();
    EXPECT_FALSE(api.HasExtension("GL_KHR_debug"));
    // Functions of a disabled extension stay null, so callers must check before they use one.
    EXPECT_EQ(nullptr, api.gl.glDebugMessageInsertKHR);
    const DeviceCaps& caps = GetDeviceCaps();
    EXPECT_FALSE(caps.hasAnisoFilter);
    EXPECT_FALSE(caps.hasS3TC);
    EXPECT_FALSE(caps.gles.hasDebugLabel);
    // Level features stay: they do not depend on extensions.
    EXPECT_TRUE(caps.textureFormatSupported[kETC1]);
    EXPECT_TRUE(caps.hasInstancing);
    EXPECT_TRUE(caps.hasMRTMixedBitDepth);
}

TEST_F(GLESContextTest, DebugLabelsRoundTripWhenTheExtensionIsPresent)
{
    ASSERT_NE(nullptr, CreateDevice(kGLESLevel30));
    const GLDispatchGLES& api = m_Device->GetDispatch();
    GLuint texture = 0;
    api.gl.glGenTextures(1, &texture);
    // glGenTextures merely reserves a name; the texture object comes into being at the first bind,
    // and a label needs an existing object.
    api.gl.glBindTexture(GL_TEXTURE_2D, texture);
    constexpr int kTextureKind = 8;
    // The length argument is 0, yet the whole text of 13 characters is expected back.
    api.LabelObject(kTextureKind, texture, 0, "FFP emulation");
    // Filled beforehand, so that a query which writes nothing fails the comparison.
    char label[32] = "untouched";
    api.GetObjectLabel(kTextureKind, texture, sizeof(label), label);
    EXPECT_STREQ("FFP emulation", label);
    api.gl.glDeleteTextures(1, &texture);
}

TEST_F(GLESContextTest, MissingCoreEntryPointFailsCreationWithItsName)
{
    struct Case
    {
        GLESLevel level;
        const char* missing;
    };
    // One function new in ES 3.0, one new in 3.1 and one as old as ES 2, each taken away at a
    // level that requires it.
    const Case cases[] = {{kGLESLevel30, "glDrawBuffers"}, {kGLESLevel31, "glDispatchCompute"},
                          {kGLESLevel30, "glClear"}};
    for (const Case& c : cases)
    {
        // The name is set before the resolver goes in, as the resolver reads it at its first call.
        g_MissingEntryPoint = c.missing;
        SetGLFunctionResolverForTests(&ResolveWithoutMissing);
        // A new capture per case, so a name logged by the case before can't satisfy this one.
        LogCapture log;
        EXPECT_EQ(nullptr, CreateDevice(c.level)) << c.missing;
        EXPECT_TRUE(log.Contains(std::string("the entry point ") + c.missing)) << c.missing;
        // Runs even after a failed check, since EXPECT doesn't leave the loop, and so the next
        // case starts with the normal lookup.
        SetGLFunctionResolverForTests(nullptr);
    }
    // An entry point of a higher level than the device's is not required.
    g_MissingEntryPoint = "glDispatchCompute";
    SetGLFunctionResolverForTests(&ResolveWithoutMissing);
    // The same missing function that stops a 3.1 device above is no obstacle at level 3.0.
    EXPECT_NE(nullptr, CreateDevice(kGLESLevel30));
}

TEST_F(GLESContextTest, ClearReachesTheScreenFramebuffer)
{
    ASSERT_NE(nullptr, CreateDevice(kGLESLevel30));
    const ScreenSurfaceGLES& screen = GetScreenSurface();
    ASSERT_NE(0u, screen.framebuffer);
    m_Device->BeginFrame();
    // Magenta differs from both black and white, so neither an untouched nor a fully white screen
    // passes.
    const float color[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
    m_Device->EndFrame();
    uint8_t pixel[4] = {};
    ASSERT_TRUE(m_Device->CaptureScreenshot(1, 1, 1, 1, pixel));
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(0, pixel[1]);
    // Checked after the screenshot, so the capture too must leave the screen's framebuffer bound
    // for drawing.
    EXPECT_EQ(255, pixel[2]);
    // Headless, the screen is the glue's framebuffer object, never framebuffer 0.
    EXPECT_EQ(screen.framebuffer, m_Device->GetDispatch().GetFramebufferBinding(kGLDrawFramebuffer));
}
