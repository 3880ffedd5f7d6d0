/*
 * Builds, draws and releases a textured quad that covers the current target, compiling its shaders
 * with direct GL calls but creating buffers and drawing through the dispatch and its state cache.
 * BuildBlitterGLES must succeed before DrawBlitterGLES has an effect, and a nonzero program is the
 * sign that it did. The record belongs to the caller, who passes it to all three functions.
 * Building and releasing both need a current GL dispatch.
 */
#include "Runtime/GfxDevice/opengles/BlitterGLES.h"

#include <iterator>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
// One vec4 carries both halves of a corner: xy is the clip-space position and zw the texture
// coordinate.
constexpr const char* kVertexShader = "attribute vec4 vertex;\n"
                                      "varying mediump vec2 uv;\n"
                                      "void main()\n"
                                      "{\n"
                                      "    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
                                      "    uv = vertex.zw;\n"
                                      "}\n";
// The texture's alpha is ignored and 1.0 written, so the result is opaque.
constexpr const char* kFragmentShader = "varying mediump vec2 uv;\n"
                                        "uniform sampler2D tex;\n"
                                        "void main()\n"
                                        "{\n"
                                        "    gl_FragColor = vec4(texture2D(tex, uv).rgb, 1.0);\n"
                                        "}\n";
// Four corners as (x, y, u, v): 64 bytes; two triangles: 12 bytes.
constexpr float kQuad[16] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
// The corners run bottom left, bottom right, top left, top right; triangles 0-1-2 and 2-1-3 share
// the diagonal from 1 to 2 and wind the same way.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
constexpr GLuint kVertexAttribute = 0;
// Four floats a corner: the state cache's codes for float attributes and components.
constexpr int kFloatAttribute = 0;
constexpr int kFloatComponents = 0;
constexpr int kQuadComponents = 4;
// Four 4-byte floats make 16 bytes from one corner to the next.
constexpr int kQuadStride = 4 * sizeof(float);
constexpr int8_t kCompareAlways = 8;
constexpr int32_t kCullOff = 0;

// Returns a compiled shader that the caller must delete, or 0 after logging the compiler's message
// and deleting the failed shader.
GLuint CompileShader(const GLEntryPoints& gl, GLenum kind, const char* source)
{
    const GLuint shader = gl.glCreateShader(kind);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        // The zeroed array keeps the message terminated even if GL writes nothing; longer logs are
        // cut to 511 characters.
        char log[512] = {};
        gl.glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        LogError((std::string("OpenGL ES: a back-buffer blit shader did not compile: ") + log).c_str());
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both shaders are compiled before either is checked, so one run logs the errors of both. Returns
// 0 unless compiling and linking succeed.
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
        // The location takes effect only when the program is linked, so it is bound first; the
        // draw feeds the quad to this fixed location without a lookup.
        gl.glBindAttribLocation(program, kVertexAttribute, "vertex");
        gl.glLinkProgram(program);
        GLint linked = 0;
        gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
        {
            // A program that failed to link is deleted here, so 0 is the only failure value
            // callers have to handle.
            gl.glDeleteProgram(program);
            program = 0;
        }
    }
    // GL keeps an attached shader until its program is gone, so deleting it now leaves a linked
    // program usable and hands the shader's lifetime to it.
    if (vertex != 0)
        gl.glDeleteShader(vertex);
    if (fragment != 0)
        gl.glDeleteShader(fragment);
    return program;
}
}  // namespace

bool BuildBlitterGLES(BlitterGLES& blitter)
{
    // An earlier build is kept, so repeated calls create no second set of GL objects.
    if (blitter.program != 0)
        return true;
    GLDispatchGLES* dispatch = GetCurrentGLDispatch();
    if (dispatch == nullptr)
        return false;
    // The program is made first: if it fails, no buffers or states have been created that would
    // need undoing.
    blitter.program = LinkBlitProgram(dispatch->gl);
    if (blitter.program == 0)
    {
        LogError("OpenGL ES: the back-buffer blit program did not build.");
        return false;
    }
    blitter.textureUniform = dispatch->gl.glGetUniformLocation(blitter.program, "tex");
    blitter.vertexBuffer = dispatch->CreateBuffer(sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    blitter.indexBuffer = dispatch->CreateBuffer(sizeof(kQuadIndices), kQuadIndices, GL_STATIC_DRAW);
    // The depth, raster and blend states need a device; without one these pointers stay null.
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        GfxDepthStateDesc depth;
        // The quad neither tests against depth nor changes it, so it covers every pixel and leaves
        // the depth contents alone.
        depth.depthWrite = 0;
        depth.depthFunc = kCompareAlways;
        blitter.depthState = device.CreateDepthState(depth);
        // No culling: the quad's winding must not depend on the engine's front-face convention.
        GfxRasterStateDesc raster;
        raster.cullMode = kCullOff;
        blitter.rasterState = device.CreateRasterState(raster);
        blitter.blendState = device.CreateBlendState(GfxBlendStateDesc());
    }
    return true;
}

void ReleaseBlitterGLES(BlitterGLES& blitter)
{
    // A record that was never built, or a missing dispatch, skips the GL work, and only the record
    // is reset.
    if (GLDispatchGLES* dispatch = GetCurrentGLDispatch(); dispatch != nullptr && blitter.program != 0)
    {
        // The cache must not keep a name GL may hand out again.
        if (dispatch->GetStateCache().currentProgram == blitter.program)
            dispatch->UseProgram(0, false);
        dispatch->gl.glDeleteProgram(blitter.program);
        dispatch->DeleteBuffer(blitter.vertexBuffer);
        dispatch->DeleteBuffer(blitter.indexBuffer);
    }
    // The cleared program makes later draws return early and lets the next build start afresh.
    blitter = BlitterGLES();
}

// Takes a GL texture name, not a TextureID, so the caller must already have resolved it.
void DrawBlitterGLES(GfxDeviceGLES& device, const BlitterGLES& blitter, uint32_t nativeTexture)
{
    if (blitter.program == 0)
        return;
    device.SetDepthState(blitter.depthState);
    device.SetRasterState(blitter.rasterState);
    device.SetBlendState(blitter.blendState, 0.0f);
    // The target is prepared before the program, texture and vertex data are bound for this draw.
    if (FramebufferManagerGLES* framebuffers = device.GetCurrentFramebufferManager())
        framebuffers->PrepareForRendering();
    GLDispatchGLES& dispatch = device.GetDispatch();
    dispatch.UseProgram(blitter.program, false);
    dispatch.BindTextureOnUnit(0, nativeTexture, kGLTextureTarget2D);
    // The uniform holds the unit number, not the texture name; it matches unit 0 in the bind above
    // and must be set while this program is current.
    dispatch.gl.glUniform1i(blitter.textureUniform, 0);
    dispatch.SetVertexAttribute(kVertexAttribute, blitter.vertexBuffer, kFloatAttribute, kQuadComponents,
                                kFloatComponents, kQuadStride, 0);
    dispatch.BindElementBuffer(blitter.indexBuffer);
    // The count comes from the index array, six here, so it follows any change to the quad.
    dispatch.DrawElements(kPrimitiveTriangles, 0, static_cast<int>(std::size(kQuadIndices)), 0, 1);
}
