/*
 * Resolves a directional light's shadow map into a screen-space texture by drawing one quad with a
 * lazily created material. The material is remembered by instance ID and shared by later
 * collections until the cleanup function destroys it. A collection runs in a fixed order: keywords
 * for reading the map, mask target and clear, the light's command buffers, the quad, release of
 * the map, then keywords for reading the mask. The map must stay out of the pool until the quad
 * that samples it has been issued.
 */
#include "Runtime/Renderers/ScreenSpaceShadows.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
constexpr int kMaskSoftFilterShaderLevel = 30;
constexpr int kMaskDepthBuffer = 0;
constexpr int kMaskReadWrite = 1;
// The quad's depth inside the full-screen projection's range.
constexpr float kMaskQuadDepth = 0.1f;

// Kept by instance ID for the run: the material goes with the object model.
int32_t s_CollectionMaterial = 0;

// Looks the ID up on each call instead of keeping a pointer, so a material destroyed elsewhere is
// created anew and not used after its end. A failed shader lookup is not remembered, and the next
// call tries again.
Material* CollectionMaterial()
{
    auto* material = DynamicObjectCast<Material>(Object::IDToPointer(s_CollectionMaterial));
    if (material != nullptr)
        return material;
    Shader* shader = FindShaderThroughScriptMapper("Hidden/Internal-PrePassCollectShadows");
    if (shader == nullptr)
        return nullptr;
    material = Material::CreateMaterial(shader, Material::kProcessWideHideFlags);
    s_CollectionMaterial = material->GetInstanceID();
    return material;
}
}  // namespace

void CleanupShadowCollectionMaterial()
{
    if (Object* material = Object::IDToPointer(s_CollectionMaterial))
        DestroySingleObject(material);
    s_CollectionMaterial = 0;
}

int ChooseShadowCollectionSubShader(const Shader& shader, int shadowType)
{
    if (shadowType != kShadowTypeSoft || !AreSoftShadowsAllowed() ||
        GetDeviceCaps().shaderCapsLevel < kMaskSoftFilterShaderLevel)
        return 0;
    // The tag IDs are static, so the registry is asked once, on the first call that passes the
    // soft shadow test.
    static const int s_Tag = ShaderTagRegistry::GetID("ShadowmapFilter");
    static const int s_Value = ShaderTagRegistry::GetID("PCF_5x5");
    const int found = shader.FindSubShaderWithTag(s_Tag, s_Value);
    return found >= 0 ? found : 0;
}

RenderTexture* CollectShadows(Camera& camera, const Light& light, RenderTexture* shadowMap, int shadowType,
                              ShaderPassContext& context)
{
    Material* material = CollectionMaterial();
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr)
        return nullptr;
    SetShadowKeywords(context.keywords, kLightDirectional, shadowType, false, false);
    // A missing material and a failed allocation both end as a null mask, so one failure path
    // below serves the two.
    RenderTexture* mask = material != nullptr && material->GetShader() != nullptr
                              ? pool->GetTempBuffer(-1, -1, kMaskDepthBuffer, kRTFormatARGB32, 0, kMaskReadWrite, 1)
                              : nullptr;
    if (mask == nullptr)
    {
        // The map is the caller's no longer either way.
        if (!camera.UsesStereoRendering())
            pool->ReleaseTempBuffer(shadowMap);
        return nullptr;
    }
    mask->SetName("Screenspace ShadowMap");
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(mask, 0, -1, 0);
    const float clearColor[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
    LoadFullscreenOrtho(false, -1.0f, 100.0f);
    static const int s_ShadowMapTexture = GetPropertyNameIndex("_ShadowMapTexture");
    material->SetTexture(s_ShadowMapTexture, shadowMap);
    ExecuteCommandBuffers(light.GetCommandBuffers(), kLightEventBeforeScreenspaceMask, context);

    const int subShader = ChooseShadowCollectionSubShader(*material->GetShader(), shadowType);
    // When the pass cannot be set, no quad is drawn, yet the mask is still returned with its clear
    // colour and the map is still released.
    if (const VertexChannelMap* channels = material->SetPass(0, context, subShader))
    {
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        const Matrix4x4f toView = flip * camera.GetWorldToCameraMatrix();
        const float far = camera.GetFar();
        const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        device.ImmediateBegin(kPrimitiveQuads, channels);
        // The normal slot carries the view-space point on the far plane behind each corner.
        // Interpolated over the quad, it gives a ray per pixel: with a far plane of 1000, scaling
        // the ray by a linear depth of 0.25 reaches view depth 250.
        for (const auto& corner : corners)
        {
            const Vector3f ray =
                toView.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], far)));
            device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
            device.ImmediateNormal(ray.x, ray.y, ray.z);
            device.ImmediateVertex(corner[0], corner[1], kMaskQuadDepth);
        }
        device.ImmediateEnd();
    }
    if (!camera.UsesStereoRendering())
        pool->ReleaseTempBuffer(shadowMap);
    // From here on the keywords describe the mask, so the command buffers run below already see
    // that state.
    SetShadowKeywords(context.keywords, kLightDirectional, shadowType, true, AreSoftShadowsAllowed());
    ExecuteCommandBuffers(light.GetCommandBuffers(), kLightEventAfterScreenspaceMask, context);
    return mask;
}
