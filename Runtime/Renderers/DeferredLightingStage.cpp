/*
 * Lights a camera's opaque surfaces by drawing one shape per visible light, either into a light
 * buffer made here (pre-pass) or into the fourth G-buffer target (deferred). The two Render
 * functions build a LightingStage, whose Run orders the lights and hands them one by one to
 * DrawLight. For each light that sets the shader values, fetches or renders a shadow texture,
 * marks the volume in the stencil where the plan asks for it, then draws the planned passes.
 * Materials, meshes and the default spot cookie are remembered between frames as instance IDs in
 * file statics.
 */
#include "Runtime/Renderers/DeferredLightingStage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Lighting/LayerStencilMap.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingStagePlan.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Renderers/ImmediateDraws.h"
#include "Runtime/Renderers/RenderLoop.h"
#include "Runtime/Renderers/RenderPathMaterial.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Renderers/ScreenSpaceShadows.h"
#include "Runtime/Renderers/ShadowMapRendering.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// Pass 0 is the LDR pass and pass 1 the HDR pass of the pre-pass material, so index 1 must exist.
constexpr int kRequiredLightPasses = 2;
constexpr int32_t kMeshClassID = 43;
constexpr float kReceiverMargin = 0.01f;
// A point light taller on screen than this uses the finer sphere.
constexpr float kFineSphereScreenHeight = 0.25f;
// Puts the quad's corner rays just beyond the near plane: a near distance of 0.3 gives 0.3003.
constexpr float kQuadNearScale = 1.001f;
// A negative bias moves cookie sampling toward the sharper mip levels.
constexpr float kLightCookieMipBias = -8.0f;
constexpr int kLightBufferPassLDR = 0;
constexpr int kLightBufferPassHDR = 1;
// Blend factors of the deferred material's light pass.
constexpr float kBlendZero = 0.0f;
constexpr float kBlendOne = 1.0f;
constexpr float kBlendDestinationColor = 2.0f;

struct StagePropertyNames
{
    int lightPos = GetPropertyNameIndex("_LightPos");
    int lightDir = GetPropertyNameIndex("_LightDir");
    int lightColor = GetPropertyNameIndex("_LightColor");
    int lightTexture0 = GetPropertyNameIndex("_LightTexture0");
    int lightAsQuad = GetPropertyNameIndex("_LightAsQuad");
    int shadowMapTexture = GetPropertyNameIndex("_ShadowMapTexture");
    int cameraDepthTexture = GetPropertyNameIndex("_CameraDepthTexture");
    int cameraNormalsTexture = GetPropertyNameIndex("_CameraNormalsTexture");
    int srcBlend = GetPropertyNameIndex("_SrcBlend");
    int dstBlend = GetPropertyNameIndex("_DstBlend");
};

// Built on the first call rather than during static initialisation, so the names are looked up
// once, when the stage first needs them.
const StagePropertyNames& Names()
{
    static const StagePropertyNames s_Names;
    return s_Names;
}

// Instance IDs instead of pointers: an object destroyed elsewhere is looked up again and found
// missing, where a kept pointer would dangle. 0 means nothing has been made yet.
int s_PrePassMaterial = 0;
int s_DeferredMaterial = 0;
int32_t s_SpotCookie = 0;
int32_t s_MeshIDs[3] = {};

// Missing settings or a missing quality level count as 0, which makes SetupShadows skip shadows
// for every light.
int QualityShadows()
{
    const QualitySettings* quality = GetQualitySettings();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrentLevel() : nullptr;
    return level != nullptr ? level->shadows : 0;
}

// Tries the remembered ID first and asks for the built-in mesh only if that object is gone. A mesh
// that could not be found is asked for again on the next call.
Mesh* ResolveLightMesh(int slot, const char* name)
{
    if (auto* mesh = DynamicObjectCast<Mesh>(Object::IDToPointer(s_MeshIDs[slot])))
        return mesh;
    const CameraServices& services = GetCameraServices();
    s_MeshIDs[slot] = services.builtinMesh != nullptr ? services.builtinMesh(name) : 0;
    return DynamicObjectCast<Mesh>(Object::IDToPointer(s_MeshIDs[slot]));
}

// The built-in resources logged the missing mesh; the light is drawn as
// its screen quad, which lights the same pixels without the volume's test.
bool IsVolumeMeshMissing(const VisibleLight& light)
{
    if (light.type != kLightPoint && light.type != kLightSpot)
        return false;
    const LightVolumeMeshes meshes = LoadLightVolumeMeshes();
    if (light.type == kLightSpot)
        return meshes.pyramid == nullptr;
    // The size test has to match the one in DrawLightShape, or the plan would check one sphere and
    // the draw use the other. A height of 0.3 picks the icosphere; exactly 0.25 still picks the
    // icosahedron.
    return (light.screenRect[3] > kFineSphereScreenHeight ? meshes.icosphere : meshes.icosahedron) == nullptr;
}

// A null texture leaves the property as it was; it does not clear it.
void SetContextTexture(ShaderPassContext& context, int nameID, Texture* texture)
{
    if (texture != nullptr)
        context.properties.SetTexture(nameID, &texture->GetTexEnvSource());
}

// Colour and depth may come from different textures. The lights write their own colour target but
// test against the camera target's depth and stencil; without a depth owner no depth surface is
// bound.
void BindTarget(RenderTexture& color, RenderTexture* depthOwner, uint32_t flags)
{
    RenderSurfaceBase* colors[1] = {color.GetColorSurface()};
    RenderSurfaceBase* depth = depthOwner != nullptr ? depthOwner->GetDepthSurface() : nullptr;
    RenderTexture::SetActiveSurfaces(1, colors, depth, &color, 0, -1, flags);
}

// Black is the neutral start for adding light and white for multiplying it, the same split
// DrawLight makes with its blend factors. Only colour is cleared, since the bound depth belongs to
// the camera.
void ClearColor(bool hdr)
{
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor, hdr ? black : white, 1.0f, 0);
}

enum class StageVariant
{
    kPrePass,
    kDeferred,
};

// One run of the stage over a camera's lights.
class LightingStage
{
public:
    // The input is held by reference, so the widening below changes the caller's struct, and a
    // second stage built on the same input would widen it again.
    LightingStage(RenderLoop& loop, LightingStageInput& input, Material& material, StageVariant variant,
                  ShaderPassContext& context)
        : m_Loop(loop), m_Camera(loop.GetCamera()), m_Input(input), m_Material(material), m_Variant(variant),
          m_Context(context), m_Device(GetGfxDevice()), m_HDR(loop.GetCamera().GetUsingHDR())
    {
        m_QualityShadows = QualityShadows();
        // The stage works from its own copy, which both the shadow map rendering and the cascade
        // values read. Without cull results it stays at its defaults.
        if (CullResults* results = loop.GetCullResults())
            m_ShadowInfo = results->shadowCullInfo;
        // Gives flat receivers some thickness: a floor spanning y = 0 to 0 becomes -0.01 to 0.01.
        // Empty bounds stay infinite so that SetupShadows still recognises them.
        if (!AreReceiverBoundsEmpty(m_Input.receivers))
        {
            const Vector3f margin(kReceiverMargin, kReceiverMargin, kReceiverMargin);
            m_Input.receivers.min = m_Input.receivers.min - margin;
            m_Input.receivers.max = m_Input.receivers.max + margin;
        }
        const GfxStencilStateDesc none = NoStencilDesc();
        m_NoStencil = m_Device.CreateStencilState(none);
    }

    void SetAccumulationTarget(RenderTexture* target) { m_Target = target; }
    // Null until the pre-pass variant has drawn a light or Run has made the fake buffer. The stage
    // never returns it to the pool; whoever reads it here takes that over.
    RenderTexture* GetLightBuffer() const { return m_LightBuffer; }

    void Run(const VisibleLightSet& lights)
    {
        // Light shapes must be filled to cover their pixels, so wireframe is off for the stage and
        // the former setting comes back at the end.
        const bool wireframe = m_Device.GetWireframe();
        m_Device.SetWireframe(false);
        m_Device.SetNegativeScaleWinding(false);
        {
            DeviceMatrixScope matrices;
            Matrix4x4f identity;
            identity.SetIdentity();
            m_Device.SetWorldMatrix(identity);
            m_Camera.ExecuteCommandBuffers(BeforeLighting, m_Context);

            // Sized for every light; only the first `count` entries are read.
            std::vector<int> order(lights.lights.size());
            const int count = CollectLightDrawOrder(lights, order.data(), static_cast<int>(order.size()));
            for (int i = 0; i < count; ++i)
                DrawLight(lights.lights[static_cast<size_t>(order[static_cast<size_t>(i)])]);

            // The last light may have left its shadow keywords on, and they would carry over into
            // whatever is drawn next.
            SetShadowsOff(m_Context.keywords);
            if (m_Variant == StageVariant::kPrePass)
            {
                // DrawLight writes this vector for each pass, so after the loop it is set back to
                // the camera's fade with neutral last components.
                static BuiltinVectorName s_LightmapFade("moxel_LightmapFade");
                s_LightmapFade.Set(nullptr, Vector4f(m_Input.fade.x, m_Input.fade.y, 1.0f, 1.0f));
            }
            // Drops the last light's stencil test, which would otherwise filter the draws that
            // follow, including the AfterLighting command buffers.
            m_Device.SetStencilState(m_NoStencil, 0);
            if (m_Variant == StageVariant::kPrePass)
            {
                // With no light drawn there is no buffer yet. A small cleared one fills the slot,
                // so its readers find a texture holding no light instead of an old or empty slot.
                if (m_LightBuffer == nullptr)
                    MakeFakeLightBuffer();
                if (m_LightBuffer != nullptr)
                    m_Loop.SetRenderTexture(kRenderLoopSlotLightBuffer, m_LightBuffer);
            }
            m_Camera.ExecuteCommandBuffers(AfterLighting, m_Context);
        }
        m_Device.SetWireframe(wireframe);
    }

private:
    RenderTexture* TakeTemporary(int width, int height, int format)
    {
        RenderBufferManager* pool = GetRenderBufferManager();
        if (pool == nullptr)
            return nullptr;
        return pool->GetTempBuffer(width, height, 0, format, 0, kDeferredReadWriteLinear, 1);
    }

    // Called for the first light only, so a camera without lights never takes a full buffer. The
    // camera target's depth is bound beside the new colour and left uncleared, because the light
    // volumes test against it.
    void MakeLightBuffer()
    {
        const int format = m_HDR ? m_Device.GetDefaultHDRRenderTextureFormat() : kRTFormatARGB32;
        m_LightBuffer = TakeTemporary(-1, -1, format);
        if (m_LightBuffer == nullptr)
            return;
        m_LightBuffer->SetName("Light Buffer");
        m_LightBuffer->Create();
        m_LightBuffer->SetFilterMode(kTextureFilterPoint);
        BindTarget(*m_LightBuffer, m_Input.cameraTarget, kSurfaceFlagsKeepDepth);
        ClearColor(m_HDR);
    }

    // Bound without the camera's depth, as no light shape is drawn into it; it only needs the
    // clear colour.
    void MakeFakeLightBuffer()
    {
        m_LightBuffer = TakeTemporary(kLightBufferFakeSize, kLightBufferFakeSize, kRTFormatARGB32);
        if (m_LightBuffer == nullptr)
            return;
        m_LightBuffer->SetName("Fake Light Buffer");
        m_LightBuffer->Create();
        RenderTexture::SetActive(m_LightBuffer, 0, -1, 0);
        ClearColor(m_HDR);
    }

    void SetLightValues(const Light& light, const Vector3f& position, const Vector3f& direction, bool asQuad)
    {
        light.SetLightKeyword(m_Context);
        // Area lights get no light matrix; the others need it to turn a world position into cookie
        // coordinates.
        if (light.GetType() != kLightArea)
        {
            static const int s_LightMatrix = LightBuiltinMatrixIndex("_LightMatrix0");
            m_Device.GetBuiltinParamValues().SetMatrix(s_LightMatrix, ComputeDeferredLightMatrix(light));
        }
        SetLightCookie(light, m_Material);
        const StagePropertyNames& names = Names();
        const float range = light.GetRange();
        m_Context.properties.SetFloat(names.lightAsQuad, asQuad ? 1.0f : 0.0f);
        // The w component is one over the range squared, so squared distance times w runs from 0
        // to 1 across the range. For a range of 10 it is 0.01, and a point 5 units away gives
        // 0.25. A range of 0 yields 0 instead of a division by zero.
        m_Context.properties.SetVector(
            names.lightPos, Vector4f(position.x, position.y, position.z, range > 0.0f ? 1.0f / (range * range) : 0.0f));
        m_Context.properties.SetVector(names.lightDir, Vector4f(direction.x, direction.y, direction.z, 0.0f));
        const ColorRGBAf& color = light.GetFinalColor();
        m_Context.properties.SetVector(names.lightColor, Vector4f(color.r, color.g, color.b, color.a));
        static const int s_AttenuationTexture = GetPropertyNameIndex("_LightTextureB0");
        m_Material.SetTexture(s_AttenuationTexture, GetBuiltinAttenuationTexture());
    }

    // The light's shadow texture for this light, or none; `release` tells
    // that it goes back to the pool after the light.
    RenderTexture* SetupShadows(const VisibleLight& visible, bool& release)
    {
        release = false;
        const Light& light = *visible.light;
        // No shadow is drawn when the cull gave the light no shadow entry, when nothing receives
        // shadows, or when quality turns them off. This return comes before any device state is
        // changed, so nothing needs restoring.
        if (visible.shadowEntry < 0 || AreReceiverBoundsEmpty(m_Input.receivers) || m_QualityShadows == 0)
        {
            SetShadowsOff(m_Context.keywords);
            return nullptr;
        }
        const int shadowType = LightingStageShadowType(m_QualityShadows, visible.shadowType);
        SetShadowKeywords(m_Context.keywords, visible.type, shadowType, false, true);
        // Saved because rendering the map replaces both; they are put back before CollectShadows
        // and again at the end.
        const Matrix4x4f savedView = m_Device.GetViewMatrix();
        const Matrix4x4f savedProjection = m_Device.GetProjectionMatrix();
        m_Device.SetViewMatrix(m_Camera.GetWorldToCameraMatrix());
        // The previous light's stencil test would otherwise cut holes into the shadow map draws.
        m_Device.SetStencilState(m_NoStencil, 0);

        Camera::ShadowMapCache& cache = m_Camera.GetShadowMapCache();
        const auto cached = cache.find(light.GetInstanceID());
        RenderTexture* texture = nullptr;
        Matrix4x4f worldToShadow[kMaxShadowCascades];
        // True on any cache miss, even if no map comes out of it, so the pre-pass target is bound
        // again below in that case too.
        const bool renderedNow = cached == cache.end();
        if (!renderedNow)
        {
            texture = cached->second.texture;
            // A cache entry carries a single matrix. The other elements are filled only by a fresh
            // render, which is why the cascade values are set only when the map was rendered now.
            worldToShadow[0] = cached->second.shadowMatrix;
        }
        else if (CullResults* results = m_Loop.GetCullResults())
            texture = RenderShadowMap(m_ShadowInfo, *results, visible, m_Input.receivers, m_Context, worldToShadow);
        const bool stereo = m_Camera.UsesStereoRendering();
        if (texture == nullptr)
            SetShadowsOff(m_Context.keywords);
        else
        {
            static BuiltinVectorName s_LightShadowData("_LightShadowData");
            // The x component is the share of light left in full shadow: a strength of 0.8 gives
            // 0.2. CollectShadows runs with this value; DrawLight replaces it for each pass.
            s_LightShadowData.Set(nullptr, Vector4f(1.0f - light.GetShadows().m_Strength, 0.0f, 0.0f, 0.0f));
            // Kept between lights once found. While it is negative the lookup is repeated and the
            // matrix is not set.
            static int s_World2Shadow = -1;
            if (s_World2Shadow < 0)
                FindBuiltinMatrix("moxel_World2Shadow", &s_World2Shadow);
            if (s_World2Shadow >= 0 && (visible.type == kLightSpot || visible.type == kLightDirectional))
                m_Device.GetBuiltinParamValues().SetMatrix(s_World2Shadow, worldToShadow[0]);
            if (visible.type == kLightDirectional)
            {
                if (renderedNow)
                    SetCascadeShaderValues(worldToShadow, m_ShadowInfo, m_Context);
                // A directional map is turned into a collected texture, and that is what the light
                // then samples. The collection needs the matrices the light started with, so they
                // are restored first. If it returns null, shadows are switched off below.
                if (stereo || renderedNow)
                {
                    m_Device.SetProjectionMatrix(savedProjection);
                    m_Device.SetViewMatrix(savedView);
                    texture = CollectShadows(m_Camera, light, texture, shadowType, m_Context);
                }
            }
            if (texture != nullptr)
            {
                static BuiltinVectorName s_Offsets[4] = {
                    BuiltinVectorName("_ShadowOffsets0"), BuiltinVectorName("_ShadowOffsets1"),
                    BuiltinVectorName("_ShadowOffsets2"), BuiltinVectorName("_ShadowOffsets3")};
                // Half a texel in each direction, for four taps around the sample point: a
                // 1024-wide texture gives about 0.00049. This comes after the collection so that
                // the size is that of the texture really sampled.
                const float hx = 0.5f / static_cast<float>(std::max(1, texture->GetWidth()));
                const float hy = 0.5f / static_cast<float>(std::max(1, texture->GetHeight()));
                s_Offsets[0].Set(nullptr, Vector4f(-hx, -hy, 0.0f, 0.0f));
                s_Offsets[1].Set(nullptr, Vector4f(hx, -hy, 0.0f, 0.0f));
                s_Offsets[2].Set(nullptr, Vector4f(-hx, hy, 0.0f, 0.0f));
                s_Offsets[3].Set(nullptr, Vector4f(hx, hy, 0.0f, 0.0f));
                m_Material.SetTexture(Names().shadowMapTexture, texture);
                if (renderedNow)
                {
                    // Decides who owns the texture. A spot or point map that forward objects will
                    // need stays in the camera's cache and must not be released here; others go
                    // back to the pool once the light is drawn. Directional lights are left out
                    // because their texture is by now the collected one, which stereo makes again
                    // even on a cache hit.
                    const bool keepForForward =
                        visible.type != kLightDirectional && m_Input.forwardReceivers && !stereo;
                    if (keepForForward)
                    {
                        CameraShadowMap& entry = cache[light.GetInstanceID()];
                        entry.texture = texture;
                        entry.shadowMatrix = worldToShadow[0];
                    }
                    else
                        release = true;
                }
                else if (stereo && visible.type == kLightDirectional)
                    release = true;
            }
            else
                SetShadowsOff(m_Context.keywords);
        }
        // Shadow rendering and collection switch the render target, so the light buffer is bound
        // again with the camera's depth. The deferred variant does this in DrawLight, by comparing
        // the active target.
        if (m_Variant == StageVariant::kPrePass && (renderedNow || stereo) && m_LightBuffer != nullptr)
            BindTarget(*m_LightBuffer, m_Input.cameraTarget, 0);
        m_Device.SetProjectionMatrix(savedProjection);
        m_Device.SetViewMatrix(savedView);
        Matrix4x4f identity;
        identity.SetIdentity();
        // The shadow casters may have left their own world matrix and winding behind.
        m_Device.SetWorldMatrix(identity);
        m_Device.SetNegativeScaleWinding(false);
        return texture;
    }

    // Draws the light's volume into the stencil alone, so that the light passes can then be
    // limited to the pixels it touches. It has to run before those passes and with the camera's
    // depth bound.
    void MarkVolume(const VisibleLight& visible, const LightDrawPlan& plan, const Vector3f& position,
                    const Matrix4x4f& localToWorld)
    {
        // The default material only supplies a shader and a vertex layout; its colour never lands,
        // since the write mask is 0. The states are set after SetPass so that they override what
        // the pass brings.
        Material* marker = Material::GetDefaultMaterial();
        const VertexChannelMap* channels = marker != nullptr ? marker->SetPass(0, m_Context, 0) : nullptr;
        if (channels == nullptr)
            return;
        GfxBlendStateDesc blend;
        blend.renderTargetWriteMask = 0;
        m_Device.SetBlendState(m_Device.CreateBlendState(blend), 0.0f);
        GfxRasterStateDesc raster;
        // Both the front and the back faces must reach the stencil, as the marking compares the
        // two against the scene's depth.
        raster.cullMode = kCullOff;
        m_Device.SetRasterState(m_Device.CreateRasterState(raster));
        GfxDepthStateDesc depth;
        depth.depthWrite = 0;
        depth.depthFunc = kCompareLessEqual;
        m_Device.SetDepthState(m_Device.CreateDepthState(depth));
        m_Device.SetStencilState(m_Device.CreateStencilState(VolumeMarkingStencilDesc(plan.layerMask)),
                                 VolumeMarkingStencilRef(plan.layerMask));
        DrawLightShape(m_Loop, visible, position, localToWorld, false, *channels);
        // Ends the zero write mask; the light passes must write colour.
        GfxBlendStateDesc colorBack;
        m_Device.SetBlendState(m_Device.CreateBlendState(colorBack), 0.0f);
    }

    void DrawLight(const VisibleLight& visible)
    {
        MOXEL_ASSERT_MSG(visible.light != nullptr, "a visible light names its light");
        const Light& light = *visible.light;
        // A missing mesh is reported to the plan, so the passes are laid out for a quad from the
        // start.
        const LightDrawPlan plan = PlanLightDraw(visible, *m_Input.map, IsVolumeMeshMissing(visible));
        Transform* transform = light.GetGameObject().QueryTransform();
        // A light without a transform stands at the origin and looks along +Z. Column 3 of the
        // matrix is the position and column 2 the forward axis.
        Matrix4x4f localToWorld;
        localToWorld.SetIdentity();
        if (transform != nullptr)
            localToWorld = transform->GetLocalToWorldMatrixNoScale();
        const Vector3f position(localToWorld.Get(0, 3), localToWorld.Get(1, 3), localToWorld.Get(2, 3));
        const Vector3f direction(localToWorld.Get(0, 2), localToWorld.Get(1, 2), localToWorld.Get(2, 2));

        // Has to come before SetupShadows, which binds this buffer again after rendering a map.
        if (m_Variant == StageVariant::kPrePass && m_LightBuffer == nullptr)
            MakeLightBuffer();
        SetLightValues(light, position, direction, plan.asQuad);
        bool release = false;
        RenderTexture* shadow = SetupShadows(visible, release);
        // Binds the target for the first light and again whenever shadow work has switched away
        // from it; otherwise the bind is skipped.
        if (m_Variant == StageVariant::kDeferred && m_Target != nullptr && RenderTexture::GetActive() != m_Target)
            BindTarget(*m_Target, m_Input.cameraTarget, 0);

        if (plan.markVolume)
            MarkVolume(visible, plan, position, localToWorld);

        const StagePropertyNames& names = Names();
        for (int i = 0; i < plan.passCount; ++i)
        {
            const LightPassPlan& pass = plan.passes[i];
            // Worked out per pass, because a second baked pass fades differently from the first.
            // This overwrites the _LightShadowData that SetupShadows left.
            const LightPassFades fades =
                ComputeLightPassFades(m_Input.fade, light.GetShadows().m_Strength, pass.secondBakedPass);
            static BuiltinVectorName s_LightmapFade("moxel_LightmapFade");
            static BuiltinVectorName s_LightShadowData("_LightShadowData");
            s_LightmapFade.Set(nullptr, fades.lightmapFade);
            s_LightShadowData.Set(nullptr, fades.shadowData);
            // Applied after SetLightCookie has chosen the texture and before SetPass uses it.
            if (Shadrix::PropertySheet* sheet = m_Material.GetLivePropertySheet())
                if (Shadrix::TexEnv* cookie = sheet->FindTexEnv(names.lightTexture0))
                    cookie->SetMipBias(kLightCookieMipBias);
            int passIndex = 0;
            if (m_Variant == StageVariant::kDeferred)
            {
                // HDR adds: two lights writing 0.5 and 0.8 onto 0 give 1.3. LDR multiplies the
                // target by the output: 0.5 and 0.8 onto 1 give 0.4. The factors are material
                // properties, so they must be set before SetPass.
                m_Material.SetFloat(names.srcBlend, m_HDR ? kBlendOne : kBlendDestinationColor);
                m_Material.SetFloat(names.dstBlend, m_HDR ? kBlendOne : kBlendZero);
            }
            else
                passIndex = m_HDR ? kLightBufferPassHDR : kLightBufferPassLDR;
            const VertexChannelMap* channels = m_Material.SetPass(passIndex, m_Context, 0);
            // Stencil, raster and depth states follow SetPass so that the plan's values win over
            // the material's own.
            m_Device.SetStencilState(m_Device.CreateStencilState(pass.stencil), pass.stencilRef);
            GfxRasterStateDesc raster;
            raster.cullMode = pass.cullMode;
            m_Device.SetRasterState(m_Device.CreateRasterState(raster));
            GfxDepthStateDesc depth;
            // The depth surface is shared with the camera, and a light volume written into it
            // would hide later geometry.
            depth.depthWrite = 0;
            depth.depthFunc = pass.depthFunc;
            m_Device.SetDepthState(m_Device.CreateDepthState(depth));
            if (channels != nullptr)
                DrawLightShape(m_Loop, visible, position, localToWorld, plan.asQuad, *channels);
        }
        // Released only after the last pass, since every pass samples the texture.
        if (release && shadow != nullptr)
            if (RenderBufferManager* pool = GetRenderBufferManager())
                pool->ReleaseTempBuffer(shadow);
    }

    RenderLoop& m_Loop;
    Camera& m_Camera;
    LightingStageInput& m_Input;
    Material& m_Material;
    StageVariant m_Variant;
    ShaderPassContext& m_Context;
    GfxDevice& m_Device;
    bool m_HDR;
    int m_QualityShadows = 0;
    ShadowCullInfo m_ShadowInfo;
    const DeviceStencilState* m_NoStencil = nullptr;
    // Filled by the pre-pass variant only.
    RenderTexture* m_LightBuffer = nullptr;
    // Set for the deferred variant before Run, and not owned.
    RenderTexture* m_Target = nullptr;
};

void SetStageSurfaceTextures(RenderTexture* depthTexture, RenderTexture* normals, ShaderPassContext& context)
{
    // Where depth textures are not native, the property is left untouched.
    if (depthTexture != nullptr && HasNativeDepthRenderTexture(GetGraphicsCaps()))
        SetContextTexture(context, Names().cameraDepthTexture, depthTexture);
    SetContextTexture(context, Names().cameraNormalsTexture, normals);
}
}  // namespace

// The ends are inverted so that the first point added replaces both: min(inf, 3) and max(-inf, 3)
// are each 3.
MinMaxAABB EmptyReceiverBounds()
{
    const float inf = std::numeric_limits<float>::infinity();
    return MinMaxAABB{Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf)};
}

// Bounds count as filled once at least one axis of each end has left its starting infinity. A
// single point at the origin is therefore not empty, although its size is zero.
bool AreReceiverBoundsEmpty(const MinMaxAABB& bounds)
{
    const float inf = std::numeric_limits<float>::infinity();
    const bool anyMin = bounds.min.x < inf || bounds.min.y < inf || bounds.min.z < inf;
    const bool anyMax = bounds.max.x > -inf || bounds.max.y > -inf || bounds.max.z > -inf;
    return !(anyMin && anyMax);
}

// Null without graphics settings, in which case RenderPrePassLighting draws nothing. The slot is
// passed by reference and remembers the material until CleanupLightingStageMaterials.
Material* GetPrePassLightingMaterial()
{
    const GraphicsSettings* settings = GetGraphicsSettings();
    return settings != nullptr
               ? GetRenderPathMaterial(settings->m_LegacyDeferred, s_PrePassMaterial, kRequiredLightPasses)
               : nullptr;
}

Material* GetDeferredMaterial()
{
    const GraphicsSettings* settings = GetGraphicsSettings();
    return settings != nullptr ? GetRenderPathMaterial(settings->m_Deferred, s_DeferredMaterial, kRequiredLightPasses)
                               : nullptr;
}

void CleanupLightingStageMaterials()
{
    for (int* slot : {&s_PrePassMaterial, &s_DeferredMaterial})
    {
        // An ID whose object is already gone is skipped. Zeroing the slot lets the next Get call
        // start afresh.
        if (Object* material = Object::IDToPointer(*slot))
            DestroySingleObject(material);
        *slot = 0;
    }
}

LightVolumeMeshes LoadLightVolumeMeshes()
{
    LightVolumeMeshes meshes;
    // Each slot number belongs to one mesh name; giving two names the same slot would return the
    // wrong shape.
    meshes.icosahedron = ResolveLightMesh(0, "icosahedron.fbx");
    meshes.icosphere = ResolveLightMesh(1, "icosphere.fbx");
    meshes.pyramid = ResolveLightMesh(2, "pyramid.fbx");
    return meshes;
}

// Uses the light's own cookie if it resolves to a texture, then for spot lights the one from the
// render settings, whose ID is kept once it is non-zero. If neither resolves, the material keeps
// the texture it had.
void SetLightCookie(const Light& light, Material& material)
{
    int32_t cookie = light.GetCookie();
    if (DynamicObjectCast<Texture>(InstanceIDToObject(cookie)) == nullptr)
    {
        cookie = 0;
        if (light.GetType() == kLightSpot)
        {
            if (s_SpotCookie == 0)
                if (const RenderSettings* settings = GetRenderSettings())
                    s_SpotCookie = settings->GetSpotCookie();
            cookie = s_SpotCookie;
        }
    }
    if (auto* texture = DynamicObjectCast<Texture>(InstanceIDToObject(cookie)))
        material.SetTexture(Names().lightTexture0, texture);
}

Matrix4x4f ComputeDeferredLightMatrix(const Light& light)
{
    const Matrix4x4f& worldToLight = light.GetWorldToLightMatrix();
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
    Matrix4x4f scale;
    switch (light.GetType())
    {
    case kLightDirectional: {
        // One cookie tile covers `size` units, centred on the light's axis: at size 10, x = 0 maps
        // to 0.5 and x = 5 to 1. A size of 0 sends every point to the centre instead of dividing
        // by zero.
        const float size = light.GetCookieSize();
        const float inverse = size > 0.0f ? 1.0f / size : 0.0f;
        scale.SetScale(Vector3f(inverse, inverse, 0.0f));
        return translate * scale * worldToLight;
    }
    case kLightSpot: {
        // Half the cone angle in radians: a 90 degree spot gives a cotangent of 1. Halving x and y
        // and then shifting by 0.5 brings the cone's -1 to 1 into the 0 to 1 of the cookie; the
        // shift scales with w, so it survives the perspective divide.
        const float halfAngle = light.GetSpotAngle() * 0.5f * 3.14159265f / 180.0f;
        const float cotangent = 1.0f / std::tan(halfAngle);
        Matrix4x4f perspective;
        perspective.SetPerspectiveCotan(cotangent, 0.0f, light.GetRange());
        scale.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
        return translate * perspective * scale * worldToLight;
    }
    default:
        return worldToLight;
    }
}

void DrawLightShape(RenderLoop& loop, const VisibleLight& light, const Vector3f& position,
                    const Matrix4x4f& localToWorld, bool asQuad, const VertexChannelMap& channels)
{
    Camera& camera = loop.GetCamera();
    // The light's own range wins; the value from the cull serves only entries without a light.
    const float range = light.light != nullptr ? light.light->GetRange() : light.range;
    if (!asQuad && (light.type == kLightPoint || light.type == kLightSpot))
    {
        const LightVolumeMeshes meshes = LoadLightVolumeMeshes();
        Mesh* mesh = nullptr;
        Matrix4x4f world;
        if (light.type == kLightPoint)
        {
            // Scaling by the range puts a mesh vertex at distance 1 exactly on the light's reach.
            mesh = light.screenRect[3] > kFineSphereScreenHeight ? meshes.icosphere : meshes.icosahedron;
            world.SetTranslate(position);
            Matrix4x4f scale;
            scale.SetScale(Vector3f(range, range, range));
            world = world * scale;
        }
        else
        {
            mesh = meshes.pyramid;
            const float halfAngle =
                light.light != nullptr ? light.light->GetSpotAngle() * 0.5f * 3.14159265f / 180.0f : 0.5f;
            const float cotangent = 1.0f / std::tan(halfAngle);
            world = localToWorld;
            // Range over cotangent is the half-width at the far end: range 10 with a 60 degree
            // cone gives about 5.77. Only the first three columns are scaled, so the position in
            // the fourth stays put.
            const float scales[3] = {range / cotangent, range / cotangent, range};
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 4; ++row)
                    world.Get(row, column) *= scales[column];
        }
        // A missing mesh lights the same pixels through its screen quad.
        if (mesh != nullptr)
        {
            DrawMeshNow(channels, *mesh, world, -1, 0);
            return;
        }
    }
    // The rectangle is x, y, width and height in viewport units, turned here into the edges the
    // quad needs.
    const float* rect = light.screenRect;
    DrawLightQuad(loop, channels, rect[0], rect[0] + rect[2], rect[1], rect[1] + rect[3],
                  camera.GetProjectionNear() * kQuadNearScale);
}

void DrawLightQuad(RenderLoop& loop, const VertexChannelMap& channels, float x0, float x1, float y0, float y1, float z)
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    DeviceMatrixScope matrices;
    LoadFullscreenOrtho(false, -1.0f, camera.GetProjectionFar());
    // The corners run around the rectangle, as a quad primitive needs; a zigzag order would fold
    // it over itself.
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    device.ImmediateBegin(kPrimitiveQuads, &channels);
    for (const auto& corner : corners)
    {
        // The normal slot carries the corner's camera-space point at depth z. Interpolated over
        // the quad, it gives each pixel a view ray from which its position can be rebuilt with the
        // depth texture.
        const Vector3f ray = camera.ViewportToCameraPoint(Vector3f(corner[0], corner[1], z));
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}

void RenderPrePassLighting(RenderLoop& loop, const VisibleLightSet& lights, LightingStageInput& input,
                           RenderTexture* depthTexture, RenderTexture* normals, RenderTexture*& lightBuffer,
                           ShaderPassContext& context)
{
    MOXEL_ASSERT_MSG(input.map != nullptr, "the stage reads the loop's layer stencil map");
    Material* material = GetPrePassLightingMaterial();
    // `lightBuffer` is left as the caller passed it.
    if (material == nullptr)
        return;
    LightingStage stage(loop, input, *material, StageVariant::kPrePass, context);
    // Resolves the meshes ahead of the first light; the result is not needed here, since later
    // calls find the remembered IDs.
    LoadLightVolumeMeshes();
    SetStageSurfaceTextures(depthTexture, normals, context);
    stage.Run(lights);
    // May still be null if no temporary buffer could be had.
    lightBuffer = stage.GetLightBuffer();
}

void RenderDeferredLighting(RenderLoop& loop, const VisibleLightSet& lights, LightingStageInput& input,
                            RenderTexture* const gbuffer[kGBufferTargetCount], Material& material,
                            ShaderPassContext& context)
{
    MOXEL_ASSERT_MSG(input.map != nullptr, "the stage reads the loop's layer stencil map");
    LightingStage stage(loop, input, material, StageVariant::kDeferred, context);
    LoadLightVolumeMeshes();
    SetContextTexture(context, Names().cameraNormalsTexture, gbuffer[2]);
    // Must precede Run, which binds this target for the lights. If it is null, they draw into
    // whatever target is active.
    stage.SetAccumulationTarget(gbuffer[3]);
    stage.Run(lights);
}
