// Compiling, linking, checking and deleting GLSL shaders and programs, with
// the fixed banners a failed compile or link prints.
#include <vector>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/Support/PrintConsoleLines.h"

namespace
{
// Zero is GL's own "no object"; kGLUnknownName is what the delete methods leave in a handle, so
// deleting the same handle twice does nothing the second time.
bool IsNoName(uint32_t name) { return name == 0 || name == kGLUnknownName; }

// GL text of the given length (which counts the terminating zero).
template <class Getter>
std::string ReadGLText(GLint length, Getter getter)
{
    // The extra zeroed byte keeps the text terminated even if the getter writes nothing or fills
    // the whole length.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    getter(length, text.data());
    // Converting from a char pointer stops at the first zero, which drops the padding from the
    // returned string.
    return text.data();
}

void PrintShaderSource(const GLEntryPoints& gl, GLuint shader)
{
    GLint sourceLength = 0;
    gl.glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
    if (sourceLength <= 0)
        return;
    const std::string source = ReadGLText(sourceLength, [&](GLint size, char* text) {
        gl.glGetShaderSource(shader, size, nullptr, text);
    });
    GLint type = 0;
    gl.glGetShaderiv(shader, GL_SHADER_TYPE, &type);
    // GL reports its own shader kind, so it is mapped back to an engine stage to find the
    // printable name.
    const GLenumValue stage = GetShaderStageFromGL(static_cast<GLenumValue>(type));
    PrintConsole("-------- Shader compilation failed\n");
    PrintConsoleLines(source.c_str());
    PrintConsole("-------- failed compiling:\n");
    PrintConsole("%s\n", stage == kGLInvalidEnum ? "unknown shader" : GetGLShaderStageName(static_cast<int>(stage)));
}
}  // namespace

// Returns without asking whether compilation worked; CheckShader does that, and its status query
// may have to wait for the driver to finish.
uint32_t GLDispatchGLES::CompileShader(int stage, const char* source)
{
    const GLuint shader = gl.glCreateShader(GetGLShaderStage(stage));
    // A null length array tells GL that the source is zero-terminated. GL copies the text, so the
    // caller may free it afterwards.
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    return shader;
}

bool GLDispatchGLES::CheckShader(uint32_t& shader)
{
    GLint compiled = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return true;
    GLint logLength = 0;
    gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength != 0)
    {
        const std::string log = ReadGLText(logLength, [&](GLint size, char* text) {
            gl.glGetShaderInfoLog(shader, size, nullptr, text);
        });
        // The source is read back from the shader object, so this has to happen before
        // DeleteShader below.
        PrintShaderSource(gl, shader);
        PrintConsole("-------- GLSL error:\n\n");
        PrintConsoleLines(log.c_str());
    }
    else
        LogError("GLSL compilation failed, no infolog provided");
    // The handle is passed by reference: after a failed check the caller holds kGLUnknownName, not
    // a dead name.
    DeleteShader(shader);
    return false;
}

void GLDispatchGLES::DeleteShader(uint32_t& shader)
{
    if (IsNoName(shader))
        return;
    gl.glDeleteShader(shader);
    shader = kGLUnknownName;
}

uint32_t GLDispatchGLES::CreateProgram(uint32_t vertex, uint32_t tessControl, uint32_t tessEvaluation,
                                       uint32_t geometry, uint32_t fragment)
{
    const GLuint program = gl.glCreateProgram();
    for (const uint32_t shader : {vertex, tessControl, tessEvaluation, geometry, fragment})
    {
        // Zero marks a stage that the program does not use.
        if (shader != 0)
            gl.glAttachShader(program, shader);
    }
    // Left unlinked so that attribute locations and transform feedback varyings, which take effect
    // at link time, can still be set before LinkProgram.
    return program;
}

uint32_t GLDispatchGLES::CreateComputeProgram(uint32_t compute)
{
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, compute);
    // A compute program has no vertex attributes to place, so it is linked at once; CheckProgram
    // still has to read the result.
    gl.glLinkProgram(program);
    return program;
}

void GLDispatchGLES::LinkProgram(uint32_t program) { gl.glLinkProgram(program); }

bool GLDispatchGLES::CheckProgram(uint32_t& program)
{
    GLint linked = GL_FALSE;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 1)
        return true;
    GLint logLength = 0;
    gl.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength != 0)
    {
        const std::string log = ReadGLText(logLength, [&](GLint size, char* text) {
            gl.glGetProgramInfoLog(program, size, nullptr, text);
        });
        LogError(FormatString("-------- GLSL link error: %s\n\n", log.c_str()).c_str());
    }
    else
        LogError("-------- GLSL link failed, no info log provided.");
    // As with shaders, a failed check consumes the program and overwrites the caller's handle.
    DeleteProgram(program);
    return false;
}

void GLDispatchGLES::DeleteProgram(uint32_t& program)
{
    if (IsNoName(program))
        return;
    // GL merely marks a program for deletion while it is current, so it is released first.
    // Clearing the cache also stops a later program that gets the same name from being taken as
    // already in use.
    if (m_Cache.currentProgram == program)
    {
        m_Cache.currentProgram = 0;
        m_Cache.programUsesPatches = false;
        gl.glUseProgram(0);
    }
    gl.glDeleteProgram(program);
    program = kGLUnknownName;
}
