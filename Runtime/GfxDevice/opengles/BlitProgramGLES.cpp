/*
 * Draws a texture over the whole current target with a small GL program, a four-corner quad and
 * fixed device states. CreateBlitProgram fills a record once, and a nonzero program in it marks it
 * as built; DrawBlit does nothing without one. Drawing goes through the device and its dispatch
 * rather than raw GL, apart from the sampler uniform. The accessors at the end apply the same
 * steps to one process-wide record, which can be deleted with its context or merely forgotten.
 */
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"

#include <iterator>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
// Positions are already in clip space, so no matrix is needed; the texture coordinates travel in
// the zw half of the same attribute.
constexpr const char* kBlitVertexShader = "attribute mediump vec4 vertex;\n"
                                          "varying mediump vec2 texCoord;\n"
                                          "void main()\n"
                                          "{\n"
                                          "    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
                                          "    texCoord = vertex.zw;\n"
                                          "}\n";
// Alpha is written as 1.0 whatever the texture holds, so the target ends up opaque.
constexpr const char* kBlitFragmentShader = "varying mediump vec2 texCoord;\n"
                                            "uniform sampler2D tex;\n"
                                            "void main()\n"
                                            "{\n"
                                            "    gl_FragColor = vec4(texture2D(tex, texCoord).rgb, 1.0);\n"
                                            "}\n";
// Four corners as (x, y, u, v): 64 bytes; two triangles: 12 bytes.
constexpr float kBlitQuad[16] = {-1, 1, 0, 1, -1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1};
// The corners run top left, bottom left, bottom right, top right, so the triangles are 0-1-2 and
// 2-3-0, sharing the diagonal from 0 to 2.
constexpr uint16_t kBlitQuadIndices[6] = {0, 1, 2, 2, 3, 0};
constexpr GLuint kBlitVertexAttribute = 0;
constexpr int kBlitStageVertex = 0;
constexpr int kBlitStageFragment = 4;
// The state cache's codes for float attributes and components.
constexpr int kFloatAttribute = 0;
constexpr int kFloatComponents = 0;
constexpr int kBlitQuadComponents = 4;
constexpr int8_t kCompareAlways = 8;
constexpr int8_t kDepthCompareAlways = 0;
constexpr int32_t kCullOff = 0;

// Returns the linked program, or 0 when a shader or the link fails its check. Both shaders are
// deleted on every path, since only the program is kept.
uint32_t LinkBlitProgram(GLDispatchGLES& api)
{
    uint32_t vertex = api.CompileShader(kBlitStageVertex, kBlitVertexShader);
    uint32_t fragment = api.CompileShader(kBlitStageFragment, kBlitFragmentShader);
    uint32_t program = 0;
    if (api.CheckShader(vertex) && api.CheckShader(fragment))
    {
        program = api.CreateProgram(vertex, 0, 0, 0, fragment);
        // GL applies an attribute binding at the next link, so this has to come before
        // LinkProgram; DrawBlit relies on location 0.
        api.gl.glBindAttribLocation(program, kBlitVertexAttribute, "vertex");
        api.LinkProgram(program);
        if (!api.CheckProgram(program))
            program = 0;
    }
    api.DeleteShader(vertex);
    api.DeleteShader(fragment);
    return program;
}

// The states come from the device, so it can track them like those of any other draw: no depth
// writes, no stencil, default blending and no culling.
void CreateBlitStates(BlitProgramGLES& blit, GfxDevice& device)
{
    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = kDepthCompareAlways;
    blit.depthState = device.CreateDepthState(depth);
    GfxStencilStateDesc stencil;
    stencil.stencilEnable = 0;
    stencil.stencilFuncFront = kCompareAlways;
    stencil.stencilFuncBack = kCompareAlways;
    blit.stencilState = device.CreateStencilState(stencil);
    blit.blendState = device.CreateBlendState(GfxBlendStateDesc());
    GfxRasterStateDesc raster;
    raster.cullMode = kCullOff;
    blit.rasterState = device.CreateRasterState(raster);
}
}  // namespace

bool CreateBlitProgram(BlitProgramGLES& blit)
{
    // A built record returns here, which makes the call cheap enough to repeat before each use.
    if (blit.program != 0)
        return true;
    GLDispatchGLES* api = GetCurrentGLDispatch();
    if (api == nullptr)
        return false;
    blit.program = LinkBlitProgram(*api);
    if (blit.program == 0)
        return false;
    // Uniform locations are known only after a successful link, so the lookup follows the check of
    // the program.
    blit.textureLocation = api->gl.glGetUniformLocation(blit.program, "tex");
    blit.vertexBuffer = api->CreateBuffer(sizeof(kBlitQuad), kBlitQuad, GL_STATIC_DRAW);
    blit.indexBuffer = api->CreateBuffer(sizeof(kBlitQuadIndices), kBlitQuadIndices, GL_STATIC_DRAW);
    if (GfxDevice* device = GetRealGfxDevice())
        CreateBlitStates(blit, *device);
    return true;
}

void DestroyBlitProgram(BlitProgramGLES& blit)
{
    // Without a current dispatch nothing can be deleted, and the record is only cleared.
    if (GLDispatchGLES* api = GetCurrentGLDispatch(); api != nullptr)
    {
        api->DeleteProgram(blit.program);
        if (blit.vertexBuffer != 0)
            api->DeleteBuffer(blit.vertexBuffer);
        if (blit.indexBuffer != 0)
            api->DeleteBuffer(blit.indexBuffer);
    }
    // Resetting the program to 0 lets the next CreateBlitProgram build everything again.
    blit = BlitProgramGLES();
}

void DrawBlit(const BlitProgramGLES& blit, GfxDeviceGLES& device, TextureID texture)
{
    if (blit.program == 0)
        return;
    // The framebuffer manager gets to prepare the target before the program, buffers and texture
    // are bound for the draw.
    if (FramebufferManagerGLES* framebuffers = device.GetCurrentFramebufferManager())
        framebuffers->PrepareForRendering();
    GLDispatchGLES& api = device.GetDispatch();
    api.UseProgram(blit.program, false);
    api.SetVertexAttribute(kBlitVertexAttribute, blit.vertexBuffer, kFloatAttribute, kBlitQuadComponents,
                           kFloatComponents, 0, 0);
    api.BindElementBuffer(blit.indexBuffer);
    // The texture goes on unit 0, and the sampler uniform below is set to the same 0; the two must
    // agree.
    api.BindTextureOnUnit(0, device.GetNativeTextureID(texture), kGLTextureTarget2D);
    api.gl.glUniform1i(blit.textureLocation, 0);
    device.SetBlendState(blit.blendState, 0.0f);
    device.SetDepthState(blit.depthState);
    device.SetStencilState(blit.stencilState, 0);
    device.SetRasterState(blit.rasterState);
    api.DrawElements(kPrimitiveTriangles, 0, static_cast<int>(std::size(kBlitQuadIndices)), 0, 1);
    // While an element buffer is bound, GL reads an index pointer as an offset into it, so the
    // quad's indices are not left bound for later draws.
    api.BindElementBuffer(0);
}

namespace
{
BlitProgramGLES g_BackbufferBlitter;
}  // namespace

// Retries the build on each call until it succeeds, so a failure is not remembered. The pointer is
// to the shared record and must not be freed.
BlitProgramGLES* GetBackbufferBlitterGLES()
{
    if (!CreateBlitProgram(g_BackbufferBlitter))
        return nullptr;
    return &g_BackbufferBlitter;
}

void ReleaseBackbufferBlitterGLES() { DestroyBlitProgram(g_BackbufferBlitter); }

// GL names mean something only within their context: in a new one the same numbers could belong to
// other objects, so nothing is deleted.
void ForgetBackbufferBlitterGLES() { g_BackbufferBlitter = BlitProgramGLES(); }
