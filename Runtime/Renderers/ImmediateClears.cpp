// Render-target clears, the blit quad and render targets from surfaces.
#include "Runtime/Renderers/ImmediateClears.h"

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"

namespace
{
// The clear shader has a pass for each combination of the three flags.
constexpr uint32_t kClearFlagMask = kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
// The flags are the bits 1, 2 and 4, so the mask is 7 and the shader needs 8 passes. The masked
// flags are themselves the pass index: colour with depth is 1 | 2 = 3, which picks pass 3.
constexpr int kClearShaderPassCount = static_cast<int>(kClearFlagMask) + 1;
// The clear quad lies on the far plane of its projection.
constexpr float kClearQuadNear = -1.0f;
constexpr float kClearQuadFar = 100.0f;
// The negated far distance. The two values must change together, or the quad leaves the far plane.
constexpr float kClearQuadDepth = -100.0f;
constexpr float kBlitQuadDepth = 0.1f;

// The size of the current target: its first colour surface, else the back buffer's.
bool GetCurrentTargetSize(const GfxDevice& device, int& width, int& height)
{
    const RenderSurfaceBase* surface = device.GetActiveRenderColorSurface(0);
    if (surface == nullptr)
        surface = device.GetBackBufferColorSurface();
    // Width and height stay unwritten here, so a caller may read them only after a true result.
    if (surface == nullptr)
        return false;
    width = surface->width;
    height = surface->height;
    return true;
}

const Shadrix::SubShader* ActiveSubShader(const Shader& shader)
{
    const Shadrix::RuntimeShader* runtime = shader.GetRuntimeShader();
    const int index = shader.GetActiveSubShaderIndex();
    // The size is cast to int so that the comparison stays signed; a negative index is rejected
    // before it could be turned into a huge size_t.
    if (runtime == nullptr || index < 0 || index >= static_cast<int>(runtime->subShaders.size()))
        return nullptr;
    return runtime->subShaders[static_cast<size_t>(index)];
}
}  // namespace

void ClearRenderTarget(uint32_t flags, const float color[4], float depth, int stencil, const ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    const RectInt viewport = device.GetViewport();
    int width = 0;
    int height = 0;
    // The size call stands first because && stops at the first false: the viewport is compared
    // only with a size that was really found. On a 1920 x 1080 target, a viewport of 960 x 1080 at
    // 0, 0 fails on the width and goes to the quad, and so does a target of unknown size.
    const bool wholeTarget = GetCurrentTargetSize(device, width, height) && viewport.x == 0 && viewport.y == 0 &&
                             viewport.width == width && viewport.height == height;
    if (GetDeviceCaps().alwaysDeviceClear || wholeTarget)
        device.Clear(flags, color, depth, stencil);
    else
        ClearWithQuad(flags, color, context);
}

void ClearWithQuad(uint32_t flags, const float color[4], const ShaderPassContext& context)
{
    Shader* shader = Shader::GetClearShader();
    if (shader == nullptr)
        return;
    const Shadrix::SubShader* subShader = ActiveSubShader(*shader);
    // An exact count keeps each masked flag value, 0 to 7, a valid pass index below.
    if (subShader == nullptr || subShader->passCount != kClearShaderPassCount)
        return;
    const VertexChannelMap* channels = shader->SetPass(shader->GetActiveSubShaderIndex(),
                                                       static_cast<int>(flags & kClearFlagMask), 0, nullptr, context);
    // Every early return comes before the device state is touched, so a skipped clear has nothing
    // to restore.
    if (channels == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    const bool writeMode = device.GetWriteModeFlag();
    device.SetWriteModeFlag(false);
    {
        // The inner block ends the matrix scope before the write-mode flag is put back. The
        // projection load has to stay inside it, since it replaces the matrices that the scope
        // keeps.
        DeviceMatrixScope matrices;
        LoadFullscreenOrtho(false, kClearQuadNear, kClearQuadFar);
        device.ImmediateBegin(kPrimitiveQuads, channels);
        device.ImmediateColor(color[0], color[1], color[2], color[3]);
        // The corners run around the unit square that the projection maps onto the viewport;
        // crossing their order would fold the quad.
        device.ImmediateVertex(0.0f, 0.0f, kClearQuadDepth);
        device.ImmediateVertex(0.0f, 1.0f, kClearQuadDepth);
        device.ImmediateVertex(1.0f, 1.0f, kClearQuadDepth);
        device.ImmediateVertex(1.0f, 0.0f, kClearQuadDepth);
        device.ImmediateEnd();
    }
    device.SetWriteModeFlag(writeMode);
}

void DrawBlitQuad(bool flip, float uMax, float vMax)
{
    GfxDevice& device = GetGfxDevice();
    // Only v is swapped. With vMax 0.5 the bottom edge reads 0 and the top 0.5; flipped, the
    // bottom reads 0.5 and the top 0.
    const float bottomV = flip ? vMax : 0.0f;
    const float topV = flip ? 0.0f : vMax;
    // No matrices are set here, so the caller's projection decides where the 0..1 square lands.
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    // A vertex takes the colour and coordinates set last, so each coordinate call must precede its
    // vertex.
    device.ImmediateTexCoordAll(0.0f, bottomV, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, kBlitQuadDepth);
    device.ImmediateTexCoordAll(0.0f, topV, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, kBlitQuadDepth);
    device.ImmediateTexCoordAll(uMax, topV, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, kBlitQuadDepth);
    device.ImmediateTexCoordAll(uMax, bottomV, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, kBlitQuadDepth);
    device.ImmediateEnd();
}

void SetRenderTargetsFromSurfaces(GfxDevice& device, int colorCount, RenderSurfaceBase* const* colorSurfaces,
                                  RenderSurfaceBase* depthSurface, int mipLevel, int cubeFace, uint32_t flags)
{
    MOXEL_ASSERT(colorCount >= 0 && colorCount <= kMaxColorSurfaces);
    MOXEL_ASSERT(colorCount == 0 || colorSurfaces != nullptr);
    RenderTargetSetup setup;
    for (int i = 0; i < colorCount; ++i)
    {
        RenderSurfaceBase* surface = colorSurfaces[i];
        setup.color[i] = surface;
        // An empty slot stays null in the setup and keeps its default actions; later slots keep
        // their index.
        if (surface == nullptr)
            continue;
        setup.colorLoadAction[i] = surface->loadAction;
        setup.colorStoreAction[i] = surface->storeAction;
        // Reset once copied, so the actions apply to this binding only. A surface listed in two
        // slots gives its pending actions to the first and zeros to the second.
        surface->loadAction = 0;
        surface->storeAction = 0;
    }
    setup.depth = depthSurface;
    if (depthSurface != nullptr)
    {
        setup.depthLoadAction = depthSurface->loadAction;
        setup.depthStoreAction = depthSurface->storeAction;
        depthSurface->loadAction = 0;
        depthSurface->storeAction = 0;
    }
    setup.colorCount = colorCount;
    setup.mipLevel = mipLevel;
    setup.cubeFace = cubeFace;
    setup.flags = flags;
    // By now the setup holds the only copy of the pending actions.
    device.SetRenderTargets(setup);
}
