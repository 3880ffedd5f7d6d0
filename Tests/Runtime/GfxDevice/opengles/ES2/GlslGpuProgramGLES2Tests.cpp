// GLSL programs on a driver held to strict ES 2.0: fragment texts without a
// default float precision get one, texts with one are left alone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Tests/Runtime/GfxDevice/opengles/GlslProgramTestFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Builds small two-stage GLSL texts through the shared program fixture on a level 1 device and
// checks that the driver takes them. The overrides pick the ES 2 context and the device level, and
// the version limit is set before the base SetUp runs. A text is the "!!GLES" tag, the common
// vertex block and one fragment block joined together.
class GlslProgramES2Test : public GlslProgramTest
{
protected:
    void SetUp() override
    {
        // Read when the display is initialised, so before any context exists.
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        GlslProgramTest::SetUp();
    }
    int ContextAPI() const override { return kRenderingAPIOpenGLES2; }
    GLESLevel Level() const override { return kGLESLevel20; }
};

constexpr const char* kVertexBlock = "#ifdef VERTEX\n"
                                     "attribute highp vec4 _glesVertex;\n"
                                     "void main() { gl_Position = _glesVertex; }\n"
                                     "#endif\n";
}  // namespace

TEST_F(GlslProgramES2Test, FragmentTextsCompileWithOrWithoutTheirOwnPrecision)
{
    // The last text opens with an #extension line, which GLSL ES requires ahead of other code, so
    // a precision line simply put first would break it.
    const struct
    {
        const char* what;
        const char* fragment;
    } cases[] = {
        // Unqualified float declarations need a default precision here.
        {"no default precision", "#ifdef FRAGMENT\nuniform vec4 _Color;\n"
                                 "void main() { float k = 0.5; gl_FragColor = _Color * k; }\n#endif\n"},
        {"its own mediump", "#ifdef FRAGMENT\nprecision mediump float;\nuniform vec4 _Color;\n"
                            "void main() { gl_FragColor = _Color * 0.5; }\n#endif\n"},
        {"its own highp after an extension line",
         "#ifdef FRAGMENT\n#extension GL_OES_standard_derivatives : enable\nprecision highp float;\n"
         "uniform vec4 _Color;\nvoid main() { gl_FragColor = _Color * 0.5; }\n#endif\n"},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, so that a failure prints that case's driver log alone.
        LogCapture capture;
        GpuProgramCreationOutput output;
        GlslGpuProgramGLES* program = Build(std::string("!!GLES") + kVertexBlock + c.fragment, output);
        ASSERT_NE(nullptr, program) << c.what;
        EXPECT_TRUE(program->IsSupported()) << c.what << "\n" << capture.Text();
        ASSERT_NE(nullptr, output.parameters) << c.what;
        // _Color feeds the output colour in all three texts, so the linker cannot drop it and it
        // must be found.
        EXPECT_NE(nullptr, output.parameters->FindParameter(GetPropertyNameIndex("_Color"))) << c.what;
        Destroy(program);
    }
}

TEST_F(GlslProgramES2Test, ES3TextsAreNotTakenOnLevelOne)
{
    EXPECT_TRUE(IsGpuProgramUnsupported("!!GLES3#version 300 es"));
    EXPECT_FALSE(IsGpuProgramUnsupported("!!GLES#version 100"));
    GpuProgramCreationOutput output;
    // An ES 3 text yields no program at all, rather than one marked unsupported.
    EXPECT_EQ(nullptr, Build("!!GLES3#version 300 es", output));
}
