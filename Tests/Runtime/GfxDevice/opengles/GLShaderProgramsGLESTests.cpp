// Compiling, linking and checking shaders and programs: the fixed banners
// with and without the driver's info log, and deleting a current program.
#include <gtest/gtest.h>

#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Takes shaders and programs through compile, check, link and delete on a live ES 3.0 device, and
// looks at the log and at the names left in the caller's variables. The check and delete calls
// take the name by reference and overwrite it with kGLUnknownName once the object is gone. To
// imitate a driver that reports no log or no source, a test swaps a query in the dispatch object's
// function table for a WithheldQueries function. The real pointer has to be saved before the swap
// and put back after it.
constexpr const char* kVertexSource = "#version 300 es\nout highp vec4 v;\nvoid main() { v = vec4(1.0); "
                                      "gl_Position = vec4(0.0); }\n";
// The invalid line doubles as a marker: finding it in the log shows that the source was printed.
constexpr const char* kBrokenFragment = "#version 300 es\nbroken line here\n";
// Compiles on its own but cannot link with kVertexSource, because v is a vec3 here and a vec4
// there.
constexpr const char* kMismatchedFragment = "#version 300 es\nprecision mediump float;\nin highp vec3 v;\n"
                                            "out vec4 c;\nvoid main() { c = vec4(v, 1.0); }\n";
// Stage numbers of the dispatch layer, not GL enums; GetShaderStageFromGL gives the same 4 for
// GL_FRAGMENT_SHADER.
constexpr int kStageVertex = 0;
constexpr int kStageFragment = 4;

// A driver that withholds some of what it knows about objects.
struct WithheldQueries
{
    // GL entry points are plain function pointers with no user data, so everything the
    // replacements need must be static. They call the saved pointer without a null test, so it
    // must be set before they are installed.
    static inline decltype(&glGetShaderiv) realShaderiv = nullptr;
    static inline decltype(&glGetProgramiv) realProgramiv = nullptr;
    static inline bool withholdLog = false;
    static inline bool withholdSource = false;

    static void GL_APIENTRY Shaderiv(GLuint shader, GLenum name, GLint* value)
    {
        realShaderiv(shader, name, value);
        // The real query has already run, so other parameters pass through unchanged. A length of
        // 0 is what GL reports when an object has no log or no source.
        if ((withholdLog && name == GL_INFO_LOG_LENGTH) || (withholdSource && name == GL_SHADER_SOURCE_LENGTH))
            *value = 0;
    }
    // There is no switch here: the log length is zeroed whenever this function is installed.
    static void GL_APIENTRY Programiv(GLuint program, GLenum name, GLint* value)
    {
        realProgramiv(program, name, value);
        if (name == GL_INFO_LOG_LENGTH)
            *value = 0;
    }
};

using ShaderProgramsTest = GLESDeviceTest<kGLESLevel30>;
}  // namespace

TEST_F(ShaderProgramsTest, CompileFailureBanners)
{
    // Without source, the banner that introduces it disappears too, but the error section stays.
    // Without a log, a single line replaces the error section.
    struct Case
    {
        const char* what;
        bool withholdLog;
        bool withholdSource;
        std::vector<const char*> printed;
        std::vector<const char*> absent;
    } const cases[] = {
        {"log and source", false, false,
         {"-------- Shader compilation failed\n", "broken line here", "-------- failed compiling:\n",
          "fragment evaluation shader", "-------- GLSL error:\n\n"},
         {"no infolog"}},
        {"log without source", false, true, {"-------- GLSL error:\n\n"}, {"Shader compilation failed", "broken line"}},
        {"no log", true, false, {"GLSL compilation failed, no infolog provided"}, {"-------- GLSL error:"}},
    };
    for (const Case& c : cases)
    {
        WithheldQueries::realShaderiv = m_Api->gl.glGetShaderiv;
        WithheldQueries::withholdLog = c.withholdLog;
        WithheldQueries::withholdSource = c.withholdSource;
        m_Api->gl.glGetShaderiv = &WithheldQueries::Shaderiv;
        LogCapture capture;
        // A name comes back even for source that cannot compile. The failure surfaces in
        // CheckShader, which also forgets the name.
        uint32_t shader = m_Api->CompileShader(kStageFragment, kBrokenFragment);
        EXPECT_FALSE(m_Api->CheckShader(shader)) << c.what;
        EXPECT_EQ(kGLUnknownName, shader) << c.what;
        m_Api->gl.glGetShaderiv = WithheldQueries::realShaderiv;
        for (const char* text : c.printed)
            EXPECT_TRUE(capture.Contains(text)) << c.what << ": " << text << "\n" << capture.Text();
        for (const char* text : c.absent)
            EXPECT_FALSE(capture.Contains(text)) << c.what << ": " << text;
    }
}

TEST_F(ShaderProgramsTest, SuccessfulChecksKeepTheirNames)
{
    uint32_t vertex = m_Api->CompileShader(kStageVertex, kVertexSource);
    const uint32_t before = vertex;
    EXPECT_TRUE(m_Api->CheckShader(vertex));
    EXPECT_EQ(before, vertex);
    uint32_t fragment = m_Api->CompileShader(
        kStageFragment, "#version 300 es\nprecision mediump float;\nin highp vec4 v;\nout vec4 c;\nvoid main(){c=v;}\n");
    ASSERT_TRUE(m_Api->CheckShader(fragment));
    // The three zeros fill the places of stages this program does not have.
    uint32_t program = m_Api->CreateProgram(vertex, 0, 0, 0, fragment);
    m_Api->LinkProgram(program);
    const uint32_t linked = program;
    EXPECT_TRUE(m_Api->CheckProgram(program));
    EXPECT_EQ(linked, program);
    m_Api->DeleteProgram(program);
    EXPECT_EQ(kGLUnknownName, program);
    m_Api->DeleteShader(vertex);
    m_Api->DeleteShader(fragment);
    // Deleting again, or deleting 0, reaches no GL call.
    GLCallRecorder recorder(*m_Api);
    // vertex holds kGLUnknownName since its first delete, so this covers the marker and the call
    // below covers 0.
    m_Api->DeleteShader(vertex);
    uint32_t none = 0;
    m_Api->DeleteProgram(none);
    EXPECT_TRUE(recorder.Calls().empty()) << recorder.Text();
}

TEST_F(ShaderProgramsTest, FailedLinkOfTheCurrentProgramStopsUsingItFirst)
{
    for (const bool withholdLog : {false, true})
    {
        uint32_t vertex = m_Api->CompileShader(kStageVertex, kVertexSource);
        uint32_t fragment = m_Api->CompileShader(kStageFragment, kMismatchedFragment);
        ASSERT_TRUE(m_Api->CheckShader(vertex));
        ASSERT_TRUE(m_Api->CheckShader(fragment));
        uint32_t program = m_Api->CreateProgram(vertex, 0, 0, 0, fragment);
        m_Api->LinkProgram(program);
        // The link has failed but nothing has checked it yet, so the cache takes the program as
        // current. CheckProgram has to undo that.
        m_Api->UseProgram(program, false);
        const uint32_t name = program;

        WithheldQueries::realProgramiv = m_Api->gl.glGetProgramiv;
        if (withholdLog)
            m_Api->gl.glGetProgramiv = &WithheldQueries::Programiv;
        LogCapture capture;
        // Created after the set-up, so the glUseProgram above is not among the calls counted
        // below.
        GLCallRecorder recorder(*m_Api);
        EXPECT_FALSE(m_Api->CheckProgram(program));
        const std::vector<std::string> calls = recorder.CallsTo({"glUseProgram", "glDeleteProgram"});
        ASSERT_EQ(2u, calls.size()) << recorder.Text();
        // GL only flags a current program for deletion and keeps it alive, so glUseProgram(0) must
        // come first for the delete to take effect at once.
        EXPECT_EQ(GLCall("glUseProgram", 0u), calls[0]);
        EXPECT_EQ(GLCall("glDeleteProgram", name), calls[1]);
        EXPECT_EQ(0u, m_Api->GetStateCache().currentProgram);
        EXPECT_EQ(kGLUnknownName, program);
        if (withholdLog)
        {
            EXPECT_TRUE(capture.Contains("-------- GLSL link failed, no info log provided.")) << capture.Text();
        }
        else
        {
            EXPECT_TRUE(capture.Contains("-------- GLSL link error: ")) << capture.Text();
        }
        // Otherwise the next pass would save the replacement as the real function, and it would
        // call itself without end.
        m_Api->gl.glGetProgramiv = WithheldQueries::realProgramiv;
        m_Api->DeleteShader(vertex);
        m_Api->DeleteShader(fragment);
    }
}
