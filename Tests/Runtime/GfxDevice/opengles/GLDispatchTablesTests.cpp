// What the dispatch layer decides without a context: whole-token extension
// matches, version strings, blend and stencil forms, and the level tables.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/DeviceCapsGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"
#include "Runtime/Graphics/DeviceSetup/GfxDeviceSetup.h"
#include "Tests/Support/AssertionDeath.h"

// Checks translation functions and tables that turn engine-side numbers and driver strings into GL
// values, with no device behind them. Several tests run a list of cases through one function and
// stream the case's input into the message, so a failing row can be told apart. The death test
// instead expects a lookup to stop the process, and it depends on assertions being compiled in.
// The tests share no fixture or state, so their order does not matter.
TEST(GLExtensions, NamesMatchOnlyAsWholeTokens)
{
    struct Case
    {
        const char* list;
        const char* name;
        bool expected;
    };
    // A plain substring search would be wrong here: GL_EXT_sRGB is also the start of
    // GL_EXT_sRGB_write_control. In the row with a leading space that false hit comes first and
    // the real token second, so the search must go on after a rejected hit. XGL_EXT_sRGB tests the
    // left edge of a token. An empty name and a null list both give false.
    const Case cases[] = {
        {"GL_EXT_sRGB_write_control GL_KHR_debug", "GL_EXT_sRGB", false},
        {"GL_EXT_texture_rg_extra", "GL_EXT_texture_rg", false},
        {"GL_A GL_EXT_sRGB GL_B", "GL_EXT_sRGB", true},
        {"GL_EXT_sRGB", "GL_EXT_sRGB", true},
        {" GL_EXT_sRGB_write_control GL_EXT_sRGB", "GL_EXT_sRGB", true},
        {"XGL_EXT_sRGB", "GL_EXT_sRGB", false},
        {"GL_KHR_debug", "", false},
        {nullptr, "GL_KHR_debug", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ExtensionListHas(c.list, c.name)) << (c.list ? c.list : "(null)") << " / " << c.name;
}

TEST(GLVersionString, PartsOfTheVersionText)
{
    struct Case
    {
        const char* version;
        int major;
        const char* driver;
        const char* full;
    };
    // "OpenGL ES 3.2 Mesa 22.3.6" splits into major 3 and driver "Mesa 22.3.6"; with nothing after
    // the number the driver is "n/a". Strings without "OpenGL ES" give major 0, and the full text
    // gains an "OpenGL " prefix unless it already has one.
    const Case cases[] = {
        {"OpenGL ES 3.0 Vendor Build 12 rev", 3, "Vendor Build 12 rev", "OpenGL ES 3.0 Vendor Build 12 rev"},
        {"OpenGL ES 3.2 Mesa 22.3.6", 3, "Mesa 22.3.6", "OpenGL ES 3.2 Mesa 22.3.6"},
        {"OpenGL ES 2.0", 2, "n/a", "OpenGL ES 2.0"},
        {"4.6 Core", 0, "n/a", "OpenGL 4.6 Core"},
        {"OpenGL 4.6 Core Profile", 0, "n/a", "OpenGL 4.6 Core Profile"},
    };
    for (const Case& c : cases)
    {
        const GLVersionStringParts parts = ParseGLVersionString(c.version);
        EXPECT_EQ(c.major, parts.glesMajorVersion) << c.version;
        EXPECT_EQ(c.driver, parts.driverVersion) << c.version;
        EXPECT_EQ(c.full, parts.fullVersion) << c.version;
    }
}

TEST(GLBlendState, EquationClassByOperations)
{
    struct Case
    {
        uint8_t colorOp;
        uint8_t alphaOp;
        uint16_t equationClass;
    };
    // In these rows the class acts as two bits gathered from both operations: 3 or 4 adds 1, 21 or
    // 35 adds 2, and 0, 2 and 20 add nothing. So {4, 21} gives 1 + 2 = 3 and {2, 20} gives 0.
    const Case cases[] = {{0, 0, 0}, {4, 0, 1}, {0, 3, 1}, {21, 0, 2}, {0, 35, 2}, {4, 21, 3}, {2, 20, 0}};
    for (const Case& c : cases)
    {
        GfxBlendStateDesc desc;
        desc.blendOp = c.colorOp;
        desc.blendOpAlpha = c.alphaOp;
        // A uint8_t streams as a character, so the operations are cast to int to appear as
        // numbers.
        EXPECT_EQ(c.equationClass, ToGLBlendState(desc).equationClass) << int(c.colorOp) << "/" << int(c.alphaOp);
    }
}

TEST(GLBlendState, FactorsEquationsAndAlphaTestTranslate)
{
    // The four factors all differ, so two swapped fields in the translation would show.
    // blendOpAlpha keeps its default and the alpha equation is not checked.
    GfxBlendStateDesc desc;
    desc.srcBlend = 5;
    desc.dstBlend = 10;
    desc.srcBlendAlpha = 1;
    desc.dstBlendAlpha = 0;
    desc.blendOp = 2;
    desc.alphaTestFunc = 4;
    const GLBlendStateGLES state = ToGLBlendState(desc);
    EXPECT_EQ(GL_SRC_ALPHA, state.srcColor);
    EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, state.dstColor);
    EXPECT_EQ(GL_ONE, state.srcAlpha);
    EXPECT_EQ(GL_ZERO, state.dstAlpha);
    EXPECT_EQ(GL_FUNC_REVERSE_SUBTRACT, state.colorEquation);
    EXPECT_EQ(GL_LEQUAL, state.alphaTestFunction);
}

TEST(GLStencilState, FrontAndBackTranslate)
{
    GfxStencilStateDesc desc;
    desc.stencilFuncFront = 3;
    desc.stencilPassOpFront = 2;
    desc.stencilFailOpFront = 6;
    desc.stencilZFailOpFront = 7;
    // Function 0 must come out as GL_ALWAYS. The engine's numbering therefore does not follow
    // GL's, where GL_NEVER has the lowest value.
    desc.stencilFuncBack = 0;
    desc.stencilPassOpBack = 5;
    const GLDepthStencilStateGLES state = ToGLDepthStencilState(desc);
    EXPECT_EQ(GL_EQUAL, state.frontFunction);
    EXPECT_EQ(GL_REPLACE, state.frontPass);
    EXPECT_EQ(GL_INCR_WRAP, state.frontFail);
    EXPECT_EQ(GL_DECR_WRAP, state.frontDepthFail);
    EXPECT_EQ(GL_ALWAYS, state.backFunction);
    EXPECT_EQ(GL_INVERT, state.backPass);
}

TEST(GLEnumTables, FixedTableEdges)
{
    // OpenGL ES has no quad drawing mode, so the lookup answers with the invalid marker and
    // callers have to test for it.
    EXPECT_EQ(kGLInvalidEnum, GetGLPrimitiveKind(kPrimitiveQuads));
    EXPECT_EQ(static_cast<GLenumValue>(GL_TRIANGLE_STRIP), GetGLPrimitiveKind(kPrimitiveTriangleStrip));
    // Filter 2 blends between mip levels, so it has a GL value only when the second argument is
    // true.
    EXPECT_EQ(kGLInvalidEnum, GetGLMinFilter(2, false));
    EXPECT_EQ(static_cast<GLenumValue>(GL_LINEAR_MIPMAP_LINEAR), GetGLMinFilter(2, true));
    EXPECT_EQ(kGLInvalidEnum, GetGLBlendOperation(5));
    EXPECT_EQ(static_cast<GLenumValue>(GL_HSL_LUMINOSITY_KHR), GetGLBlendOperation(35));
    EXPECT_EQ(4u, GetShaderStageFromGL(GL_FRAGMENT_SHADER));
    EXPECT_EQ(kGLInvalidEnum, GetShaderStageFromGL(GL_TEXTURE_2D));
    // The same wording reaches the log: CompileFailureBanners looks for "fragment evaluation
    // shader" there.
    EXPECT_STREQ("compute evaluation shader", GetGLShaderStageName(5));
    EXPECT_EQ(0xCu, GetGLComponentCountCode(4));
}

// Each lookup one past its enumeration (or before the table) stops a debug
// run at the lookup, naming the table.
TEST(GLEnumTablesDeath, IndexOutsideATableAborts)
{
    if (!kAssertionsEnabled)
        GTEST_SKIP() << "assertions are off in this build";
    struct Case
    {
        void (*lookUp)();
        const char* table;
    };
    const Case cases[] = {
        {[] { GetGLCapability(kGLCapabilityAlphaTestQCOM + 1); }, "kCapabilities"},
        {[] { GetGLMemoryBarrierBit(kBarrierKindCount); }, "kBarrierBits"},
        {[] { GetGLBlitBuffers(kGLBlitColorAndDepth + 1); }, "kBlitBuffers"},
        {[] { GetGLShaderStage(kGLShaderCompute + 1); }, "kShaderStages"},
        {[] { GetGLCompareFunction(kCompareFunctionCount); }, "kCompareFunctions"},
        {[] { GetGLBlendFactor(-1); }, "kBlendFactors"},
    };
    for (const Case& c : cases)
    {
        // The doubled backslashes leave escaped parentheses in the pattern, so they match as
        // characters. Including the table's name ties the abort to that table's own check, and the
        // line number is left open so that edits to GLEnumTables.cpp do not break the match.
        const std::string expression = std::string(".*std::size\\(") + c.table + "\\)\\)";
        EXPECT_ASSERTION_DEATH(c.lookUp(), AssertionFailurePattern(expression, "GLEnumTables.cpp", "[0-9]+"));
    }
}

TEST(GLEnumTables, LevelTablesFollowTheirOwnLevel)
{
    // Built per level: an ES 3 device after an ES 2 one still gets GL_HALF_FLOAT.
    DeviceCaps caps;
    // Both builds read the same caps object, so es2 has to be built before the two flags are set.
    const GLLevelEnumTables es2 = BuildGLLevelEnumTables(kGLESLevel20, caps);
    caps.gles.hasResolveBlit = true;
    caps.has3DTextures = true;
    const GLLevelEnumTables es3 = BuildGLLevelEnumTables(kGLESLevel30, caps);
    EXPECT_EQ(static_cast<GLenumValue>(GL_HALF_FLOAT_OES), es2.vertexComponentTypes[1]);
    EXPECT_EQ(static_cast<GLenumValue>(GL_HALF_FLOAT), es3.vertexComponentTypes[1]);
    EXPECT_EQ(static_cast<GLenumValue>(GL_FRAMEBUFFER), es2.drawFramebuffer);
    EXPECT_EQ(kGLInvalidEnum, es2.texture3D);
    EXPECT_EQ(static_cast<GLenumValue>(GL_DRAW_FRAMEBUFFER), es3.drawFramebuffer);
    EXPECT_EQ(static_cast<GLenumValue>(GL_READ_FRAMEBUFFER), es3.readFramebuffer);
    EXPECT_EQ(static_cast<GLenumValue>(GL_TEXTURE_3D), es3.texture3D);
    // Atomic counter buffers arrived with ES 3.1, yet the ES 3.0 tables are expected to hold the
    // target as well.
    EXPECT_EQ(static_cast<GLenumValue>(GL_ATOMIC_COUNTER_BUFFER), es3.bufferTargets[13]);
    EXPECT_EQ(static_cast<GLenumValue>(GL_FRAMEBUFFER), es3.objectKinds[10]);
}

TEST(GLESLevels, RenderingAPIsAndLevels)
{
    struct Case
    {
        int api;
        GLESLevel level;
        int renderer;
        int shaderCapsLevel;
    };
    // API 3, for example, leads to kGLESLevel30, renderer 11 and shader level 40. API 0 stands for
    // the newest level and ends at the same renderer 4 and shader level 50 as API 5.
    const Case cases[] = {{2, kGLESLevel20, 8, 30}, {3, kGLESLevel30, 11, 40}, {4, kGLESLevel31, 16, 50},
                          {5, kGLESLevel31Ext, 4, 50}, {0, kGLESLevelNewest, 4, 50}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.level, GetGLESLevelForRenderingAPI(c.api)) << c.api;
        EXPECT_EQ(c.renderer, GetRendererForRenderingAPI(c.api)) << c.api;
        EXPECT_EQ(c.shaderCapsLevel, ShaderCapsLevelForApiLevel(c.level)) << c.api;
    }
    EXPECT_EQ(nullptr, CreateGfxDeviceForRenderer(kGfxRendererMetal));
    EXPECT_EQ(nullptr, CreateGfxDeviceForRenderer(kGfxRendererNull));
}
