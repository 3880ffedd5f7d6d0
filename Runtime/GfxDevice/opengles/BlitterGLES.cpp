#include "Runtime/GfxDevice/opengles/BlitterGLES.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
constexpr const char* kVertexShader = "attribute vec4 vertex;\n"
                                      "varying mediump vec2 uv;\n"
                                      "void main()\n"
                                      "{\n"
                                      "    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
                                      "    uv = vertex.zw;\n"
                                      "}\n";
constexpr const char* kFragmentShader = "varying mediump vec2 uv;\n"
                                        "uniform sampler2D tex;\n"
                                        "void main()\n"
                                        "{\n"
                                        "    gl_FragColor = vec4(texture2D(tex, uv).rgb, 1.0);\n"
                                        "}\n";
// Four corners as (x, y, u, v): 64 bytes; two triangles: 12 bytes.
constexpr float kQuad[16] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
constexpr GLuint kVertexAttribute = 0;
constexpr int8_t kCompareAlways = 8;

GLuint CompileShader(const GLEntryPoints& gl, GLenum kind, const char* source)
{
    const GLuint shader = gl.glCreateShader(kind);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkBlitProgram(const GLEntryPoints& gl)
{
    const GLuint vertex = CompileShader(gl, GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = CompileShader(gl, GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0)
    {
        program = gl.glCreateProgram();
        gl.glAttachShader(program, vertex);
        gl.glAttachShader(program, fragment);
        gl.glBindAttribLocation(program, kVertexAttribute, "vertex");
        gl.glLinkProgram(program);
        GLint linked = 0;
        gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
        {
            gl.glDeleteProgram(program);
            program = 0;
        }
    }
    if (vertex != 0)
        gl.glDeleteShader(vertex);
    if (fragment != 0)
        gl.glDeleteShader(fragment);
    return program;
}
}  // namespace

bool BuildBlitterGLES(BlitterGLES& blitter)
{
    if (blitter.program != 0)
        return true;
    GLDispatchGLES* dispatch = GetCurrentGLDispatch();
    if (dispatch == nullptr)
        return false;
    const GLEntryPoints& gl = dispatch->gl;
    blitter.program = LinkBlitProgram(gl);
    if (blitter.program == 0)
    {
        LogError("OpenGL ES: the back-buffer blit program did not build.");
        return false;
    }
    blitter.textureUniform = gl.glGetUniformLocation(blitter.program, "tex");
    gl.glGenBuffers(1, &blitter.vertexBuffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, blitter.vertexBuffer);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    gl.glGenBuffers(1, &blitter.indexBuffer);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, blitter.indexBuffer);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kQuadIndices), kQuadIndices, GL_STATIC_DRAW);
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        GfxDepthStateDesc depth;
        depth.depthWrite = 0;
        depth.depthFunc = kCompareAlways;
        blitter.depthState = device.CreateDepthState(depth);
        blitter.rasterState = device.CreateRasterState(GfxRasterStateDesc());
        blitter.blendState = device.CreateBlendState(GfxBlendStateDesc());
    }
    return true;
}

void ReleaseBlitterGLES(BlitterGLES& blitter)
{
    if (GLDispatchGLES* dispatch = GetCurrentGLDispatch(); dispatch != nullptr && blitter.program != 0)
    {
        const GLEntryPoints& gl = dispatch->gl;
        gl.glDeleteProgram(blitter.program);
        gl.glDeleteBuffers(1, &blitter.vertexBuffer);
        gl.glDeleteBuffers(1, &blitter.indexBuffer);
    }
    blitter = BlitterGLES();
}

void DrawBlitterGLES(const BlitterGLES& blitter, uint32_t nativeTexture)
{
    GLDispatchGLES* dispatch = GetCurrentGLDispatch();
    if (dispatch == nullptr || blitter.program == 0)
        return;
    const GLEntryPoints& gl = dispatch->gl;
    gl.glUseProgram(blitter.program);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, nativeTexture);
    gl.glUniform1i(blitter.textureUniform, 0);
    gl.glBindBuffer(GL_ARRAY_BUFFER, blitter.vertexBuffer);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, blitter.indexBuffer);
    gl.glEnableVertexAttribArray(kVertexAttribute);
    gl.glVertexAttribPointer(kVertexAttribute, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    gl.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
}
