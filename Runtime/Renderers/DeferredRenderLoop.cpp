/*
 * Runs one camera's opaque queue through base pass, optional receiver depth, depth resolve,
 * lighting and final output, in that order, because each stage reads what an earlier one left in
 * the targets, the stencil or the global shader properties. The base pass fills the target array,
 * the leftovers and the shadow receiver bounds, and the last of these travel on to the lighting
 * stage. HDR changes the path twice: the camera target takes the place of the fourth texture, and
 * the final copy is dropped. The early exit without a material comes before any global state is
 * changed.
 */
#include "Runtime/Renderers/DeferredRenderLoop.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoopStencilFlag.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Lighting/LayerStencilMap.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/Renderers/DeferredLightingStage.h"
#include "Runtime/Renderers/PrePassRenderLoop.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
constexpr int kFinalCopyPass = 1;
// A float because it reaches the shader through SetFloat; as a stencil value it is 0x80, the top
// bit of eight.
constexpr float kStencilNonBackground = 128.0f;

// The names are resolved once, on the first call. The index is not checked, so it must stay within
// 0 to 3.
int GBufferPropertyName(int index)
{
    static const int s_Names[kGBufferTargetCount] = {
        GetPropertyNameIndex("_CameraGBufferTexture0"), GetPropertyNameIndex("_CameraGBufferTexture1"),
        GetPropertyNameIndex("_CameraGBufferTexture2"), GetPropertyNameIndex("_CameraGBufferTexture3")};
    return s_Names[index];
}

// Targets 0-3; with HDR target 3 is the camera target.
void RenderDeferredGBuffer(RenderLoop& loop, RenderObjectQueue& queue, const LayerStencilMap& map,
                           RenderObjectQueue& leftovers, DeferredBasePassResult& result,
                           RenderTexture* targets[kGBufferTargetCount], bool hdr, ShaderPassContext& context)
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    device.SetNegativeScaleWinding(false);
    const int normalsFormat = GBufferNormalsFormat();
    const int formats[kGBufferTargetCount] = {kRTFormatARGB32, kRTFormatARGB32, normalsFormat, normalsFormat};
    const int modes[kGBufferTargetCount] = {kDeferredReadWriteDefault, kDeferredReadWriteDefault,
                                            kDeferredReadWriteLinear, kDeferredReadWriteLinear};
    // HDR makes three textures and leaves entry 3 for the camera target; otherwise all four are
    // made here.
    const int made = hdr ? kGBufferTargetCount - 1 : kGBufferTargetCount;
    for (int i = 0; i < made; ++i)
    {
        targets[i] = TakeLoopTexture(0, formats[i], 0, modes[i], "Deferred GBuffer");
        loop.SetRenderTexture(kRenderLoopSlotGBuffer0 + i, targets[i]);
    }
    if (hdr)
    {
        targets[3] = camera.GetCurrentTarget();
        RenderTexture::SetActive(targets[3], 0, -1, 0);
        // The camera target gets its own clear here, before it joins the G-buffer, because the
        // black clear below does not cover it.
        camera.ClearNoSkybox(false, true);
    }
    // A camera that clears nothing keeps its depth and stencil, but the G-buffer colours are still
    // cleared to black.
    const bool keepDepth = camera.GetClearFlags() == kCameraClearNothing;
    const uint32_t flags = (keepDepth ? kSurfaceFlagsKeepDepth : kSurfaceFlagsClearAll) | (hdr ? kSurfaceFlagHDR : 0u);
    RenderSurfaceBase* colors[kGBufferTargetCount] = {};
    for (int i = 0; i < kGBufferTargetCount; ++i)
        colors[i] = targets[i] != nullptr ? targets[i]->GetColorSurface() : nullptr;
    if (targets[0] != nullptr)
    {
        // Binds just the textures made above, so in HDR the black clear reaches targets 0 to 2 and
        // the camera target keeps its background. The second bind then adds target 3 for drawing.
        RenderTexture::SetActiveSurfaces(made, colors, CameraDepthSurface(camera), targets[0], 0, -1, flags);
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        device.Clear(keepDepth ? kGfxClearColor : (kGfxClearColor | kGfxClearDepth | kGfxClearStencil), black, 1.0f, 0);
        if (hdr)
            RenderTexture::SetActiveSurfaces(kGBufferTargetCount, colors, CameraDepthSurface(camera), targets[0], 0, -1,
                                             flags);
    }
    device.SetViewMatrix(loop.GetViewMatrix());
    camera.ExecuteCommandBuffers(BeforeGBuffer, context);
    DrawDeferredBasePass(loop, queue, map, CurrentShadowDistance(loop), leftovers, true, result, context);
    camera.ExecuteCommandBuffers(AfterGBuffer, context);
}

// Draws the accumulated light into the camera target. The target is bound and cleared before the
// command buffers and the full-screen pass, so both draw on top of that clear.
void RenderDeferredFinal(RenderLoop& loop, RenderTexture* lightTarget, Material& material, ShaderPassContext& context)
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    device.SetNegativeScaleWinding(false);
    RenderTexture::SetActive(camera.GetCurrentTarget(), 0, -1, 0);
    // Wireframe would turn the full-screen pass into mere edges, so it is off for the copy and the
    // saved value is put back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    static const int s_StencilNonBackground = GetPropertyNameIndex("_StencilNonBackground");
    context.properties.SetFloat(s_StencilNonBackground, kStencilNonBackground);
    camera.ClearNoSkybox(false, true);
    static const int s_LightBuffer = GetPropertyNameIndex("_LightBuffer");
    // Without a light target the shader samples white; if there is no white texture either, the
    // property keeps its earlier value.
    if (lightTarget != nullptr)
        SetGlobalShaderTexture(lightTarget, s_LightBuffer);
    else if (Texture* white = GetBuiltinWhiteTexture())
        context.properties.SetTextureWithPlacement(s_LightBuffer, &white->GetTexEnvSource(), 1.0f, 1.0f, 0.0f, 0.0f);
    camera.ExecuteCommandBuffers(BeforeFinalPass, context);
    DrawFullscreenMaterialPass(material, kFinalCopyPass, context);
    camera.ExecuteCommandBuffers(AfterFinalPass, context);
    device.SetWireframe(wireframe);
}
}  // namespace

// The capability table is indexed by the format value itself. Targets 2 and 3 share the answer, so
// both fall back together.
int GBufferNormalsFormat()
{
    return GetDeviceCaps().renderTextureFormatSupported[kGBufferNormalsFormat] ? kGBufferNormalsFormat
                                                                               : kRTFormatARGB32;
}

void DoDeferredRenderLoop(RenderLoop& loop, RenderObjectQueue& queue, RenderObjectQueue& leftovers,
                          DeferredDepthTextures& depth, const VisibleLightSet& lights, ShaderPassContext& context)
{
    // Resets the output first, so that the early return below hands back no textures from an
    // earlier call.
    depth = DeferredDepthTextures{};
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    Material* material = GetDeferredMaterial();
    if (material == nullptr)
    {
        // The error is logged; the objects are still drawn, by the forward loop.
        camera.ClearNoSkybox(false);
        leftovers.insert(leftovers.end(), queue.begin(), queue.end());
        return;
    }
    DeferredSortOpaque(queue);

    const ShadowFadeValues fadeValues = GetShadowFadeValues(camera);
    static BuiltinVectorName s_FadeCenterAndType("moxel_ShadowFadeCenterAndType");
    static BuiltinVectorName s_LightmapFade("moxel_LightmapFade");
    s_FadeCenterAndType.Set(nullptr, fadeValues.centerAndType);
    const Vector4f fade = ComputeShadowFadeVector(camera, 1.0f, fadeValues.shadowDistance, fadeValues.fadeDistance);
    SetDeferredAmbient();
    if (RenderTexture* target = camera.GetCurrentTarget())
        target->Create();
    LayerStencilMap map;
    // Without a light manager the excluded-layer mask is 0. The same map serves the base pass and
    // the lighting stage, so the stencil bits written by one match those tested by the other.
    map.Build(GetLightManager() != nullptr ? GetLayersExcludedByLights(*GetLightManager()) : 0u);
    // Stays false through the base pass and lighting and goes back to true after
    // RenderDeferredLighting. A new return between the two places would have to restore it.
    SetRenderLoopStencilFlag(false);
    const bool hdr = camera.GetUsingHDR();
    // The base pass sees 1 in z and w; the full fade vector replaces this just before lighting.
    s_LightmapFade.Set(nullptr, Vector4f(fade.x, fade.y, 1.0f, 1.0f));

    DeferredBasePassResult base;
    // Starts with a minimum of +infinity, so bounds that gather no receiver can still be told from
    // real ones.
    base.receivers = EmptyReceiverBounds();
    RenderTexture* targets[kGBufferTargetCount] = {};
    RenderDeferredGBuffer(loop, queue, map, leftovers, base, targets, hdr, context);
    depth.depth = targets[0];
    // The camera target stands in as the depth source until ResolveDeferredDepth succeeds and
    // depth.depth takes over.
    RenderTexture* depthHandle = camera.GetCurrentTarget();

    const bool nativeDepth = HasNativeDepthRenderTexture(GetGraphicsCaps());
    const bool depthWanted = (camera.GetDepthTextureMode() & kDepthTextureModeDepth) != 0;
    // The main light is by convention entry 0, and it counts only when the set says it has one and
    // the list is not empty.
    const VisibleLight* main = lights.hasMainLight && !lights.lights.empty() ? &lights.lights[0] : nullptr;
    const bool mainShadows = main != nullptr && main->type == kLightDirectional && main->light != nullptr &&
                             main->light->GetShadows().m_Type != kLightShadowsNone;
    // The extra depth work is done only if someone reads it: a shadowed directional main light, or
    // a camera that asks for a depth texture.
    if (nativeDepth && (mainShadows || depthWanted))
    {
        RenderShadowReceiverDepth(loop, leftovers, targets[0] != nullptr ? targets[0]->GetColorSurface() : nullptr,
                                  CameraDepthSurface(camera), depthWanted, context);
        // The call above was given target 0's colour surface, so HDR binds target 3 alone again,
        // with its own depth surface.
        if (hdr && targets[3] != nullptr)
        {
            RenderSurfaceBase* colors[1] = {targets[3]->GetColorSurface()};
            RenderTexture::SetActiveSurfaces(1, colors, targets[3]->GetDepthSurface(), targets[3], 0, -1, 0);
        }
    }
    const int depthFormat = camera.GetCurrentTarget() != nullptr ? camera.GetCurrentTarget()->GetDepthFormat() : 2;
    if (ResolveDeferredDepth(loop, depthFormat, depth))
        depthHandle = depth.depth;
    static const int s_CameraDepthTexture = GetPropertyNameIndex("_CameraDepthTexture");
    if (nativeDepth && depthHandle != nullptr)
        context.properties.SetTexture(s_CameraDepthTexture, &depthHandle->GetTexEnvSource());
    // Publishes the G-buffer for the lighting shaders. A null target is skipped and its property
    // keeps the earlier value.
    for (int i = 0; i < kGBufferTargetCount; ++i)
        if (targets[i] != nullptr)
            context.properties.SetTexture(GBufferPropertyName(i), &targets[i]->GetTexEnvSource());
    s_LightmapFade.Set(nullptr, fade);

    LightingStageInput input;
    input.cameraTarget = camera.GetCurrentTarget();
    input.fade = fade;
    input.map = &map;
    input.receivers = base.receivers;
    input.forwardReceivers = base.forwardReceivers;
    RenderDeferredLighting(loop, lights, input, targets, *material, context);
    SetRenderLoopStencilFlag(true);

    // In HDR the light is already in the camera target, so nothing is copied. The two final-pass
    // events are still raised, so command buffers attached to them run on both paths.
    if (hdr)
    {
        camera.ExecuteCommandBuffers(BeforeFinalPass, context);
        camera.ExecuteCommandBuffers(AfterFinalPass, context);
    }
    else
        RenderDeferredFinal(loop, targets[3], *material, context);
    if ((camera.GetDepthTextureMode() & kDepthTextureModeDepthNormals) != 0)
        depth.depthNormals = CombineDepthNormals(loop, context);
    // The stages above bind other targets, so the camera target, view matrix and winding are set
    // again for whatever draws next.
    RenderTexture::SetActive(camera.GetCurrentTarget(), 0, -1, 0);
    device.SetViewMatrix(loop.GetViewMatrix());
    device.SetNegativeScaleWinding(false);
}
