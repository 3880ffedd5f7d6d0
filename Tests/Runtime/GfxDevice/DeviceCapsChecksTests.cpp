/*
 * Checks two decisions made from a device's capability record: which version complaint, if any, a
 * renderer gets, and which deferred render loops are switched on. The version test builds a small
 * record for each table row and compares the returned text, where an empty text means the
 * requirement is met. The deferred tests start from a record that passes, change one or two
 * fields, then call UpdateDeferredSupport and read back the two loop flags it writes. That call
 * has to be repeated after a field changes, because the flags are stored results.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace
{
// Fills in just the renderer name and the GLES fields, so a row's outcome rests on these and on
// the renderer passed to CheckRequirements. The name is the text that the expected messages quote
// in parentheses.
DeviceCaps MakeCaps(int level, int major, int minor)
{
    DeviceCaps caps;
    caps.rendererString = "TestGPU";
    caps.gles.apiLevel = level;
    caps.gles.majorVersion = major;
    caps.gles.minorVersion = minor;
    return caps;
}

struct RequirementCase
{
    int renderer;
    int level;
    int major;
    int minor;
    const char* expected;
};

TEST(DeviceCapsChecks, CheckRequirementsNamesTheMissingVersion)
{
    // The rows sit on both sides of each limit. On ES3, level 2 accepts 3.0, while levels 3 and 5
    // refuse 3.0 and name 3.1. A major version of 0 gets a different message, without any version
    // numbers. Metal and the null renderer pass even with version 0.0.
    const RequirementCase cases[] = {
        {kGfxRendererOpenGLES2, 1, 1, 1,
         "OpenGL ES 2.0 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 1.1"},
        {kGfxRendererOpenGLES2, 1, 2, 0, ""},
        {kGfxRendererOpenGLES3, 2, 0, 0, "Your GPU (TestGPU) or driver doesn't support OpenGL ES 3"},
        {kGfxRendererOpenGLES3, 2, 2, 0,
         "OpenGL ES 3.0 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 2.0"},
        {kGfxRendererOpenGLES3, 2, 3, 0, ""},
        {kGfxRendererOpenGLES3, 3, 3, 0,
         "OpenGL ES 3.1 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 3.0"},
        {kGfxRendererOpenGLES3, 5, 3, 0,
         "OpenGL ES 3.1 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 3.0"},
        {kGfxRendererOpenGLES3, 3, 3, 2, ""},
        {kGfxRendererOpenGLCore, 9, 3, 1,
         "OpenGL 3.2 is required. Your GPU (TestGPU) or OpenGL drivers only supports OpenGL 3.1"},
        {kGfxRendererOpenGLCore, 9, 3, 2, ""},
        {kGfxRendererMetal, 0, 0, 0, ""},
        {kGfxRendererNull, 1, 0, 0, ""},
    };
    for (const RequirementCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "renderer " << c.renderer << " level " << c.level << " version " << c.major
                                        << "." << c.minor);
        EXPECT_EQ(MakeCaps(c.level, c.major, c.minor).CheckRequirements(c.renderer), c.expected);
    }
}

// A record that meets the conditions for the light pre-pass. hasDeferredRenderLoop starts as true,
// so a later false shows that UpdateDeferredSupport overwrote it rather than left it alone.
DeviceCaps DeferredCapableCaps()
{
    DeviceCaps caps;
    caps.shaderCapsLevel = 30;
    caps.renderTextureCount = 1;
    caps.hasDepthTextures = true;
    caps.npotRTLevel = 1;
    caps.hasRenderToPackedDepthStencil = true;
    caps.hasDeferredRenderLoop = true;
    return caps;
}

TEST(DeviceCapsChecks, DeferredLightingNeedsMemoryUnlessItCannotBeRead)
{
    const struct
    {
        int memoryMB;
        bool expected;
    } cases[] = {{0, true}, {449, false}, {450, true}, {4096, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.memoryMB);
        DeviceCaps caps = DeferredCapableCaps();
        caps.UpdateDeferredSupport(c.memoryMB);
        EXPECT_EQ(caps.hasPrePassRenderLoop, c.expected);
        EXPECT_FALSE(caps.hasDeferredRenderLoop);
    }
}

TEST(DeviceCapsChecks, DeferredLightingNeedsEveryDeviceFlag)
{
    // Lambdas without captures convert to plain function pointers, so they fit in one array. Each
    // breaks a single condition of the capable record; a new condition in UpdateDeferredSupport
    // needs an entry here and a passing value in DeferredCapableCaps.
    void (*const removals[])(DeviceCaps&) = {
        [](DeviceCaps& caps) { caps.shaderCapsLevel = 20; },
        [](DeviceCaps& caps) { caps.renderTextureCount = 0; },
        [](DeviceCaps& caps) { caps.hasDepthTextures = false; },
        [](DeviceCaps& caps) { caps.npotRTLevel = 0; },
        [](DeviceCaps& caps) { caps.hasRenderToPackedDepthStencil = false; },
    };
    // The untouched record must pass first; otherwise the failures below could not be put down to
    // the one removed capability.
    DeviceCaps capable = DeferredCapableCaps();
    capable.UpdateDeferredSupport(0);
    EXPECT_TRUE(capable.hasPrePassRenderLoop);
    for (size_t i = 0; i < std::size(removals); ++i)
    {
        SCOPED_TRACE(i);
        DeviceCaps caps = DeferredCapableCaps();
        removals[i](caps);
        caps.UpdateDeferredSupport(0);
        EXPECT_FALSE(caps.hasPrePassRenderLoop);
    }
}

TEST(DeviceCapsChecks, DeferredShadingNeedsFourTargetsOnOpenGLES3)
{
    const struct
    {
        int maxMRTs;
        int glesLevel;
        // Both conditions have to hold: {3, 2} fails on the target count alone, {8, 1} and {8, 0}
        // on the level alone, and {4, 2} is the smallest pair that passes.
        bool expected;
    } cases[] = {{4, 2, true}, {8, 5, true}, {3, 2, false}, {8, 1, false}, {8, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.maxMRTs << " targets, level " << c.glesLevel);
        DeviceCaps caps = DeferredCapableCaps();
        caps.maxMRTs = c.maxMRTs;
        caps.gles.apiLevel = c.glesLevel;
        caps.UpdateDeferredSupport(0);
        EXPECT_EQ(c.expected, caps.hasDeferredRenderLoop);
        // Without the light pre-pass there is no deferred shading either.
        caps.shaderCapsLevel = 20;
        // The same record is updated again, so in the first two rows the flag is still true from
        // the call above and has to be cleared here.
        caps.UpdateDeferredSupport(0);
        EXPECT_FALSE(caps.hasDeferredRenderLoop);
    }
}
}  // namespace
