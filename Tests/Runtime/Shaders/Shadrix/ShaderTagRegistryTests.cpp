// Tag IDs (fixed seeds, case-insensitive keys, dense new IDs) and the
// platform filter of named sub-programs.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"

// Checks the tag registry and the sub-program platform filter through global state that both tests
// change. The first restarts the registry, then looks up texts and IDs. The second walks a table
// of renderers and program texts, sets the device's single program tag for each row, and puts the
// saved capabilities back at the end.
TEST(ShaderTagRegistry, FixedTextsKeepTheirIDsWhateverTheCase)
{
    ShaderTagRegistry::Shutdown();
    ShaderTagRegistry::Init();
    EXPECT_EQ(0, ShaderTagRegistry::GetID("LightMode"));
    EXPECT_EQ(0, ShaderTagRegistry::GetID("LIGHTMODE"));
    EXPECT_EQ(1, ShaderTagRegistry::GetID("ShadowCaster"));
    EXPECT_EQ(7, ShaderTagRegistry::GetID("Queue"));
    EXPECT_EQ(11, ShaderTagRegistry::GetID("ShadowSupport"));
    EXPECT_EQ(12, ShaderTagRegistry::GetID("RenderType"));
    EXPECT_EQ(12, ShaderTagRegistry::GetID("rendertype"));
    EXPECT_EQ(13, ShaderTagRegistry::GetID("Opaque"));
    EXPECT_STREQ("RenderType", ShaderTagRegistry::GetName(12));
    EXPECT_STREQ("Vertex", ShaderTagRegistry::GetName(3));
    // An ID past the end and a negative one both give the placeholder text, not null.
    EXPECT_STREQ("<unknown tag>", ShaderTagRegistry::GetName(4000));
    EXPECT_STREQ("<unknown tag>", ShaderTagRegistry::GetName(-1));
}

TEST(SubProgramPlatformFilter, NamesMatchWithTheirTrailingBlank)
{
    DeviceCapsGLES& gles = GetDeviceCaps().gles;
    // This is a copy, while gles refers to the live capabilities that the loop overwrites.
    const DeviceCapsGLES saved = gles;
    struct Case
    {
        int renderer;
        const char* deviceName;
        const char* text;
        bool skipped;
    };
    // The blank ends the name: "gles " does not occur in "gles3 ", but "gles3 " does occur in
    // "d3d11 gles3 ". The Metal and null-renderer rows are kept without a match, and so is a null
    // text.
    const Case cases[] = {
        {kGfxRendererOpenGLES2, "gles ", "gles ", false},
        {kGfxRendererOpenGLES2, "gles ", "gles3 ", true},
        {kGfxRendererOpenGLES3, "gles3 ", "gles ", true},
        {kGfxRendererOpenGLES3, "gles3 ", "gles3 ", false},
        {kGfxRendererOpenGLES3, "gles3 ", "d3d11 gles3 ", false},
        {kGfxRendererMetal, "gles3 ", "gles ", false},
        {kGfxRendererMetal, "gles3 ", "gles3 ", false},
        {kGfxRendererNull, "gles3 ", "d3d9 ", false},
        {0, "gles3 ", "opengl ", false},
        {0, "gles3 ", "gles3 ", true},
        {2, "gles3 ", "d3d11 ", false},
        {kGfxRendererOpenGLES3, "gles3 ", nullptr, false},
    };
    for (const Case& c : cases)
    {
        gles.programTagCount = 1;
        gles.programTags[0] = c.deviceName;
        EXPECT_EQ(c.skipped, Shadrix::IsSubProgramPlatformSkipped(c.renderer, c.text))
            << c.renderer << " " << (c.text != nullptr ? c.text : "(none)");
    }
    // The loop uses EXPECT, which does not return on failure, so this restore is still reached.
    gles = saved;
}
