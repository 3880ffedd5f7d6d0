/*
 * Renders the shadow map of one visible light, from choosing its size to handing back the finished
 * texture. RenderShadowMap settles cascades, size, format and memory first, then waits for the
 * light's culling job and collects the casters that have a usable shadow pass. One of three
 * routines draws them, as directional tiles, six cube faces or a single spot view, each setting
 * matrices and light constants before it calls RenderShadowCasters. The cull info passed in is
 * also an output: its cascade count, splits and spheres are rewritten along the way.
 */
#include "Runtime/Renderers/ShadowMapRendering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Geometry/PlaneBounds.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ShadowCascades.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Renderers/RenderLoop.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Renderers/ShadowCasterDrawing.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kShadowDepthBuffer = 1;
constexpr int kShadowMapReadWrite = 1;
constexpr int kFilterPoint = 0;
constexpr int kFilterBilinear = 1;
constexpr int kAreaLightShadowSize = 128;
constexpr float kLargeVideoMemoryMB = 480.0f;
constexpr float kBudgetShare = 0.3f;
constexpr int kInitialRecordCapacity = 64;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// Null when there are no quality settings. Callers must handle that, and here they fall back to
// stable fit projection and a single cascade.
const QualitySetting* CurrentLevel()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrentLevel() : nullptr;
}

// Recognises a box that was never grown, by either corner still being at its inverted infinity. A
// box with finite corners counts as filled, even one of zero size.
bool IsEmpty(const MinMaxAABB& box)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    return (box.min.x == kInf && box.min.y == kInf && box.min.z == kInf) ||
           (box.max.x == -kInf && box.max.y == -kInf && box.max.z == -kInf);
}

// The corners are inverted so that the first Grow takes over the bounds exactly: the minimum of
// infinity and a value is that value.
MinMaxAABB EmptyBox()
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    return MinMaxAABB{Vector3f(kInf, kInf, kInf), Vector3f(-kInf, -kInf, -kInf)};
}

void Grow(MinMaxAABB& box, const AABB& bounds)
{
    const Vector3f low = bounds.center - bounds.extents;
    const Vector3f high = bounds.center + bounds.extents;
    box.min = Vector3f(std::min(box.min.x, low.x), std::min(box.min.y, low.y), std::min(box.min.z, low.z));
    box.max = Vector3f(std::max(box.max.x, high.x), std::max(box.max.y, high.y), std::max(box.max.z, high.z));
}

// This and the three accessors below hold their name in a function-local static, so it is
// constructed on first use and not during static initialization.
BuiltinVectorName& WorldSpaceLightPos()
{
    static BuiltinVectorName s_Name("_WorldSpaceLightPos0");
    return s_Name;
}
BuiltinVectorName& LightShadowBias()
{
    static BuiltinVectorName s_Name("moxel_LightShadowBias");
    return s_Name;
}
BuiltinVectorName& LightPositionRange()
{
    static BuiltinVectorName s_Name("_LightPositionRange");
    return s_Name;
}
BuiltinVectorName& ShadowProjectionParams()
{
    static BuiltinVectorName s_Name("_ShadowProjectionParams");
    return s_Name;
}

// Acts on the active target, so it has to follow SetActive. White and a depth of 1 stand for the
// farthest distance, which makes texels that no caster covers read as unshadowed.
void ClearTarget()
{
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, white, 1.0f, 0);
}

// The sub-shader whose caster pass draws the material's slot; -1 to skip it.
int CasterSubShader(const Shader& shader, const Material& material, const ShadowCullInfo& info, int tagID)
{
    // Without a replacement shader the material's own active subshader casts. With one, the
    // subshader is searched by tag, and a negative result makes the caller skip the slot.
    if (info.replacementShader == nullptr)
        return shader.GetActiveSubShaderIndex();
    return FindReplacementSubShader(shader, material, info.replacementShader, tagID);
}

// Steps 8 and 9: the light's visible casters with their caster passes.
void GatherCasters(const ShadowCullInfo& info, const CullResults& results, const ShadowEntry& entry, bool directional,
                   ShadowCasterList& casters, ShadowCasterPassList& passes, MinMaxAABB& casterBox)
{
    const int tagID = ReplacementShaderTagID(info.replacementShader, info.replacementTag);
    const CameraLODSelection* lod = results.parameters.lodSelection;
    for (int list = 0; list < kRendererListCount; ++list)
    {
        const RendererCullList& nodes = results.parameters.renderers.lists[list];
        for (int k = 0; k < entry.casterCount[list]; ++k)
        {
            const int index = entry.casters[list][static_cast<size_t>(k)];
            const RendererSceneNode& node = nodes.nodes[index];
            const AABB& bounds = nodes.bounds[index];
            if (node.renderer == nullptr)
                continue;
            // Tested for directional lights only. The result decides whether the caster widens the
            // box used for fitting, not whether it is drawn, so a caster outside these planes can
            // still cast.
            const bool inTestPlanes =
                directional && IntersectAABBPlaneBounds(bounds, info.casterTestPlanes, kFrustumPlaneCount);
            const BaseRenderer& renderer = *node.renderer;
            // A caster's passes are appended back to back, so a start and an end index describe
            // them. Indices also stay valid when the vector reallocates, which pointers would not.
            const size_t firstPass = passes.size();
            for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
            {
                auto* material =
                    dynamic_cast<Material*>(InstanceIDToObject(renderer.GetMaterial(slot).GetInstanceID()));
                // A slot whose material no longer resolves, or has no shader, is skipped. This
                // holds even with a replacement shader, which still needs the material's own
                // shader for the subshader search.
                Shader* own = material != nullptr ? material->GetShader() : nullptr;
                if (own == nullptr)
                    continue;
                const int subShader = CasterSubShader(*own, *material, info, tagID);
                if (subShader < 0)
                    continue;
                Shader* shader = info.replacementShader != nullptr ? info.replacementShader : own;
                int passIndex = 0;
                if (shader->GetShadowCasterPass(subShader, passIndex) == nullptr)
                    continue;
                passes.push_back(ShadowCasterPass{renderer.GetSubsetIndex(slot), subShader, shader, material});
            }
            // A renderer without any caster pass adds no record, so each record that exists has at
            // least one pass.
            if (passes.size() == firstPass)
                continue;
            ShadowCaster& caster = casters.emplace_back();
            // Node and bounds are pointers into the culling results, which must therefore outlive
            // the caster list.
            caster.node = &node;
            caster.bounds = &bounds;
            caster.firstPass = static_cast<int64_t>(firstPass);
            caster.endPass = static_cast<int64_t>(passes.size());
            // Bit 0 matches index 0, which the spot path draws without touching the masks again.
            // The point path rewrites the mask for each face.
            caster.cascadeMask = 1;
            caster.lodFade = lod != nullptr ? lod->GetNodeLODFade(node) : 0.0f;
            if (inTestPlanes)
                Grow(casterBox, bounds);
        }
    }
}

void RenderDirectional(ShadowCullInfo& info, const Light& light, RenderTexture& texture, ShadowCasterList& casters,
                       const ShadowCasterPassList& passes, const MinMaxAABB& casterBox, const MinMaxAABB& receivers,
                       ShaderPassContext& context, Matrix4x4f worldToShadow[kMaxShadowCascades])
{
    GfxDevice& device = GetGfxDevice();
    const DeviceCaps& caps = GetDeviceCaps();
    const QualitySetting* level = CurrentLevel();
    const int projection = level != nullptr ? level->shadowProjection : kShadowProjectionStableFit;
    const Vector3f forward = light.GetWorldForward();
    // A w of 0 marks the vector as a direction. The point and spot paths store a position with a w
    // of 1.
    WorldSpaceLightPos().Set(&context, Vector4f(forward.x, forward.y, forward.z, 0.0f));
    RenderTexture::SetActive(&texture, 0, -1, 0);
    ClearTarget();
    ExecuteCommandBuffers(light.GetCommandBuffers(), kLightEventBeforeShadowMap, context);

    const int count = info.cascadeCount;
    // One cascade uses the whole map, two stand side by side and four form a 2x2 grid. A count of
    // 3 has no layout of its own and is drawn as one cascade over the whole map.
    const int columns = count == 2 || count == 4 ? 2 : 1;
    const int rows = count == 4 ? 2 : 1;
    const int drawn = count == 3 ? 1 : count;
    const int tileWidth = texture.GetWidth() / columns;
    const int tileHeight = texture.GetHeight() / rows;
    Matrix4x4f lightToWorld;
    // A light matrix that cannot be inverted is replaced by the identity, so the fit still gets
    // usable axes.
    if (!InvertMatrix4x4Affine(light.GetWorldToLightMatrix(), lightToWorld))
        lightToWorld.SetIdentity();
    Matrix4x4f rotation = lightToWorld;
    rotation.Get(0, 3) = rotation.Get(1, 3) = rotation.Get(2, 3) = 0.0f;

    CascadeFitInput input;
    input.casterBounds = casterBox;
    input.receiverBounds = receivers;
    input.axisX = lightToWorld.MultiplyVector3(Vector3f(1.0f, 0.0f, 0.0f));
    input.axisY = lightToWorld.MultiplyVector3(Vector3f(0.0f, 1.0f, 0.0f));
    input.axisZ = forward;
    input.tileWidth = tileWidth;
    input.tileHeight = tileHeight;
    input.projection = projection;
    ShadowCascade cascades[kMaxShadowCascades];
    // The count is lowered to the tiles that are drawn while fitting and masking run, then put
    // back, so the caller finds the count it chose.
    const int fitted = info.cascadeCount;
    info.cascadeCount = drawn;
    FitCascades(info, input, cascades, worldToShadow);
    ComputeCascadeMasks(casters.data(), static_cast<int>(casters.size()), cascades, drawn, rotation, forward, info,
                        projection);
    info.cascadeCount = fitted;

    const ShadowSettings& shadows = light.GetShadows();
    const bool softBias =
        shadows.m_Type == kShadowTypeSoft && caps.shaderCapsLevel > 29 && caps.isDesktopGL && AreSoftShadowsAllowed();
    int firstDrawn = -1;
    for (int k = 0; k < drawn; ++k)
    {
        const ShadowCascade& cascade = cascades[k];
        if (!cascade.valid)
        {
            // A placeholder only: the loop at the end of the function replaces it. The tile itself
            // keeps its cleared value.
            worldToShadow[k].SetIdentity();
            continue;
        }
        if (firstDrawn < 0)
            firstDrawn = k;
        const int column = k % columns;
        const int row = k / columns;
        device.SetViewMatrix(cascade.viewMatrix);
        device.SetProjectionMatrix(cascade.projection);
        // Read back after the projection is set, because the depth bias has to be scaled by the
        // device's form of the matrix and not by the one passed in.
        const float p22 = device.GetDeviceProjectionMatrix().Get(2, 2);
        // Scaling by the larger texel side lets the offset follow each cascade's resolution. A
        // setting of 0.4 with texels of 0.05 gives 0.02, and 0.05 after the soft factor of 2.5.
        float normalBias = shadows.m_NormalBias * std::max(cascade.texelWidth, cascade.texelHeight);
        if (softBias)
            normalBias *= 2.5f;
        LightShadowBias().Set(&context, Vector4f(-shadows.m_Bias * p22, 1.0f, normalBias, 0.0f));
        ShadowProjectionParams().Set(&context, Vector4f(0.0f, cascade.cascadeNear, cascade.cascadeFar, 0.0f));
        Matrix4x4f tile = cascade.worldToShadow;
        // Squeezes the cascade's 0 to 1 range into its tile. The offset is multiplied by the
        // bottom row so that it survives a division by w. In a 2x2 grid, cascade 3 sits in column
        // 1 and row 1, so x = 0.5 becomes 0.25 + 0.5 = 0.75.
        for (int c = 0; c < 4; ++c)
        {
            const float last = tile.Get(3, c);
            tile.Get(0, c) = tile.Get(0, c) / static_cast<float>(columns) + last * static_cast<float>(column) / columns;
            tile.Get(1, c) = tile.Get(1, c) / static_cast<float>(rows) + last * static_cast<float>(row) / rows;
        }
        worldToShadow[k] = tile;
        RectInt viewport{column * tileWidth, row * tileHeight, tileWidth, tileHeight};
        // Leaves a border of one texel at the cleared, unshadowed value. A 2048 map is drawn into
        // 2046 x 2046 texels starting at (1, 1).
        if (count == 1)
            viewport = RectInt{viewport.x + 1, viewport.y + 1, viewport.width - 2, viewport.height - 2};
        device.SetViewport(viewport);
        RenderShadowCasters(k, casters, passes, info, context);
    }
    // Slots that were not drawn copy the first drawn cascade, so a lookup with such an index still
    // lands in a rendered tile. The matrix is copied before the loop because the loop may
    // overwrite its source. With no valid cascade, the last slot's content is used.
    const Matrix4x4f fallback = worldToShadow[firstDrawn >= 0 ? firstDrawn : kMaxShadowCascades - 1];
    for (int k = 0; k < kMaxShadowCascades; ++k)
        if (k >= drawn || !cascades[k].valid)
            worldToShadow[k] = fallback;
}

// The cube faces' view rotations: rows right, up and back.
const Vector3f kCubeFaceRows[6][3] = {
    {Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(-1, 0, 0)},
    {Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(1, 0, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1)},
    {Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1)},
};

void RenderPoint(ShadowCullInfo& info, const Light& light, RenderTexture& texture, ShadowCasterList& casters,
                 const ShadowCasterPassList& passes, ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    LightPositionRange().Set(&context, Vector4f(position.x, position.y, position.z, 1.0f / range));
    WorldSpaceLightPos().Set(&context, Vector4f(position.x, position.y, position.z, 1.0f));
    // For a range of 10 the planes are 0.01 and 10.1, for a range of 0.5 they are 0.005 and 0.505.
    // The extra hundredth keeps casters right at the range from being cut by the far plane.
    const float nearPlane = std::min(0.01f, range * 0.01f);
    const float farPlane = range * 1.01f;
    Matrix4x4f projection;
    // A right angle with an aspect of 1 lets the six faces meet edge to edge without gaps or
    // overlap.
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(&texture, 0, face, 0);
        ClearTarget();
        // The light's command buffers run once per map and not per face, after the first face has
        // been cleared.
        if (face == 0)
            ExecuteCommandBuffers(light.GetCommandBuffers(), kLightEventBeforeShadowMap, context);
        Matrix4x4f view;
        view.SetIdentity();
        for (int row = 0; row < 3; ++row)
        {
            const Vector3f& axis = kCubeFaceRows[face][row];
            view.Get(row, 0) = axis.x;
            view.Get(row, 1) = axis.y;
            view.Get(row, 2) = axis.z;
            // Moves the light to the origin: this term cancels the position's projection on the
            // axis.
            view.Get(row, 3) = -Dot(axis, position);
        }
        device.SetViewMatrix(view);
        device.SetProjectionMatrix(projection);
        ShadowProjectionParams().Set(&context, Vector4f(0.0f, nearPlane, farPlane, 0.0f));
        Plane planes[kFrustumPlaneCount];
        ExtractProjectionPlanes(projection * view, planes);
        // The masks are rebuilt for each face, so a caster is drawn only into the faces whose
        // frustum its bounds touch. That is why this function takes the caster list as non-const.
        for (ShadowCaster& caster : casters)
            caster.cascadeMask = IntersectAABBFrustum(*caster.bounds, planes) ? 1 : 0;
        RenderShadowCasters(0, casters, passes, info, context);
    }
}

void RenderSpot(ShadowCullInfo& info, const Light& light, RenderTexture& texture, const ShadowCasterList& casters,
                const ShadowCasterPassList& passes, ShaderPassContext& context,
                Matrix4x4f worldToShadow[kMaxShadowCascades])
{
    GfxDevice& device = GetGfxDevice();
    const Vector3f position = light.GetWorldPosition();
    WorldSpaceLightPos().Set(&context, Vector4f(position.x, position.y, position.z, 1.0f));
    RenderTexture::SetActive(&texture, 0, -1, 0);
    ClearTarget();
    ExecuteCommandBuffers(light.GetCommandBuffers(), kLightEventBeforeShadowMap, context);
    // Negates z to turn the light's forward axis into the viewing direction that the projection
    // expects.
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f view = flip * light.GetWorldToLightMatrix();
    const float range = light.GetRange();
    const float nearPlane = range * 0.04f;
    const float farPlane = range;
    // The projection takes the cotangent of half the cone angle: a spot angle of 60 degrees gives
    // 1 / tan(30 degrees), about 1.732.
    const float cotangent = 1.0f / std::tan(light.GetSpotAngle() * 0.5f * kDegreesToRadians);
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(cotangent, nearPlane, farPlane);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    float bias = light.GetShadows().m_Bias;
    // OpenGL clip depth runs from -1 to 1, twice the length of a 0 to 1 range, so the same bias
    // needs twice the value.
    if (GetDeviceCaps().usesOpenGLClipSpace)
        bias *= 2.0f;
    LightShadowBias().Set(&context, Vector4f(bias, 0.0f, 0.0f, 0.0f));
    // Applied from right to left: world to view, view to clip, clip to texture coordinates. Only
    // slot 0 is written, and the caller has already zeroed the others.
    worldToShadow[0] = ShadowTextureScaleBias() * projection * view;
    ShadowProjectionParams().Set(&context, Vector4f(0.0f, nearPlane, farPlane, 0.0f));
    RenderShadowCasters(0, casters, passes, info, context);
}
}  // namespace

int CalculateShadowMapSize(const ShadowCullInfo& info, const VisibleLight& light, int lightType, int resolutionShift,
                           const DeviceCaps& caps)
{
    if (lightType == kLightArea)
        return kAreaLightShadowSize;
    const bool large = caps.videoMemoryMB >= kLargeVideoMemoryMB;
    const float cameraSize = std::max(info.pixelWidth, info.pixelHeight);
    const float lightSize = std::max(light.screenRect[2] * info.pixelWidth, light.screenRect[3] * info.pixelHeight);
    int raw = 0;
    int minimum = 16;
    int maximum = 0;
    if (lightType == kLightDirectional)
    {
        // With a 1920 pixel camera this is 7296, rounded up to 8192. A shift of 2 brings it to
        // 2048, while a shift of 0 is cut to 4096 on a device with large video memory.
        raw = NextPowerOfTwo(static_cast<int>(static_cast<float>(static_cast<int>(cameraSize)) * 3.8f));
        minimum = 32;
        maximum = std::min(large ? 4096 : 2048, caps.maxRenderTextureSize);
    }
    else if (lightType == kLightPoint)
    {
        // Point lights follow their size on screen and spot lights twice that size, so a distant
        // light gets a small map.
        raw = NextPowerOfTwo(static_cast<int>(lightSize));
        maximum = std::min(large ? 1024 : 512, caps.maxCubeMapSize);
    }
    else
    {
        raw = NextPowerOfTwo(static_cast<int>(2.0f * lightSize));
        maximum = std::min(large ? 2048 : 1024, caps.maxRenderTextureSize);
    }
    // The clamp keeps the shift within what the language defines for an int, where a negative
    // count or one of 32 would not be.
    raw >>= std::clamp(resolutionShift, 0, 30);
    // The minimum is checked first and therefore wins, even over a device limit that is smaller.
    if (raw < minimum)
        return minimum;
    return std::min(raw, maximum);
}

ShadowMapShape ChooseShadowMapShape(int lightType, int width, int cascadeCount, const DeviceCaps& caps)
{
    ShadowMapShape shape;
    shape.width = width;
    shape.height = width;
    const bool* supported = caps.renderTextureFormatSupported;
    if (lightType == kLightPoint)
    {
        // Returns with the format left at its default. RenderShadowMap takes a negative format as
        // no usable format and gives up.
        if (!caps.hasRenderToCubemap)
            return shape;
        shape.cube = true;
        if (caps.isGLES)
        {
            // Depth encoded into four 8-bit channels.
            if (supported[kRTFormatARGB32])
                shape.format = kRTFormatARGB32;
            return shape;
        }
        // The formats are in order of preference, and the first one the device supports is taken.
        for (int format : {kRTFormatRFloat, kRTFormatRGFloat, kRTFormatRHalf})
            if (supported[format])
            {
                shape.format = format;
                break;
            }
        return shape;
    }
    // Half the height keeps the two side-by-side tiles square: 2048 x 1024 holds two tiles of
    // 1024.
    if (cascadeCount == 2)
        shape.height = width / 2;
    shape.format = caps.hasNativeShadowMaps ? kRTFormatShadowMap : kRTFormatDepth;
    return shape;
}

void FitShadowMapToMemoryBudget(ShadowMapShape& shape, const DeviceCaps& caps, int64_t usedTextureBytes)
{
    // The budget is 30 percent of the video memory left after existing textures. With 512 MB and
    // 100 MB in use, that is 0.3 * 421888 KB, or 126566 KB. It can turn negative, and then no size
    // fits.
    const int64_t budgetKB =
        static_cast<int64_t>(kBudgetShare * static_cast<float>(static_cast<int64_t>(caps.videoMemoryMB * 1024.0f) -
                                                               usedTextureBytes / 1024));
    constexpr int kCubeDimension = 4;
    constexpr int k2DDimension = 2;
    for (;;)
    {
        const int64_t bytes =
            RenderTexture::GetSizeInBytes(shape.width, shape.height, 1, shape.format, kShadowDepthBuffer,
                                          shape.cube ? kCubeDimension : k2DDimension, false);
        if (bytes / 1024 < budgetKB)
            return;
        const int widthBefore = shape.width;
        const int heightBefore = shape.height;
        // Halves before testing the old size, which guarantees an end. A 16 x 16 map that never
        // fits goes to 8 and then to 4, where the loop stops, and RenderShadowMap rejects a side
        // of 4 or less.
        shape.width /= 2;
        shape.height /= 2;
        if (widthBefore < 10 || heightBefore <= 9)
            return;
    }
}

RenderTexture* RenderShadowMap(ShadowCullInfo& info, CullResults& results, const VisibleLight& visible,
                               const MinMaxAABB& receivers, ShaderPassContext& context,
                               Matrix4x4f worldToShadow[kMaxShadowCascades])
{
    MOXEL_ASSERT(visible.light != nullptr);
    // Without receivers a shadow would fall on nothing, and without a valid entry there is no
    // caster list to draw. Leaving here keeps the cull info unchanged.
    if (IsEmpty(receivers) || visible.shadowEntry < 0 ||
        visible.shadowEntry >= static_cast<int>(results.shadowEntries.size()))
        return nullptr;
    const Light& light = *visible.light;
    const int lightType = light.GetType();
    const DeviceCaps& caps = GetDeviceCaps();
    // Turns a quality into a number of halvings: a resolution of 3 gives shift 0, and 0 gives
    // shift 3, an eighth of the size.
    info.resolutionShift = 3 - light.GetShadowResolution();

    // Cascades: only a directional light seen in perspective splits its map.
    const QualitySetting* level = CurrentLevel();
    if (lightType == kLightDirectional && !info.orthographic)
    {
        info.cascadeCount = caps.isDesktopGL && level != nullptr ? std::clamp(level->shadowCascades, 1, 4) : 1;
        ComputeCascadeSplits(info.cascadeCount, info.splitDistances, info.splitFractions, info.nearPlane,
                             info.shadowDistance);
    }
    else
    {
        info.cascadeCount = 1;
        info.splitDistances[0] = info.nearPlane;
        info.splitDistances[1] = info.shadowDistance;
        info.splitFractions[0] = 0.0f;
        info.splitFractions[1] = 1.0f;
    }
    // Fills the unused boundaries with values growing by 1 percent, so the list keeps rising: a
    // last distance of 100 is followed by 101 and 102.01. The loop includes kMaxShadowCascades
    // because there is one more boundary than there are cascades.
    for (int i = info.cascadeCount + 1; i <= kMaxShadowCascades; ++i)
    {
        info.splitDistances[i] = info.splitDistances[i - 1] * 1.01f;
        info.splitFractions[i] = info.splitFractions[i - 1] * 1.01f;
    }
    // Minus infinity marks a sphere as unused, since no distance compares below it.
    for (int i = 0; i < kMaxShadowCascades; ++i)
        info.cascadeSpheres[i] = Vector4f(0.0f, 0.0f, 0.0f, -std::numeric_limits<float>::infinity());
    // A directional light overwrites these zeros with its fallback matrix later. For a point light
    // no matrix is written at all, so slot 0 keeps what the caller passed in.
    for (int i = info.cascadeCount; i < kMaxShadowCascades; ++i)
        worldToShadow[i].SetZero();

    const int width = CalculateShadowMapSize(info, visible, lightType, info.resolutionShift, caps);
    ShadowMapShape shape = ChooseShadowMapShape(lightType, width, info.cascadeCount, caps);
    if (shape.format < 0)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    FitShadowMapToMemoryBudget(shape, caps, device.GetFrameStats().renderTextureBytes);
    RenderBufferManager* pool = GetRenderBufferManager();
    if (shape.width <= 4 || shape.height <= 4 || pool == nullptr)
        return nullptr;
    RenderTexture* texture =
        pool->GetTempBuffer(shape.width, shape.height, kShadowDepthBuffer, shape.format,
                            shape.cube ? RenderBufferManager::kFlagCube : 0u, kShadowMapReadWrite, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName("Shadowmap");
    // Filtering is limited to the native shadow format, because averaging stored depths in the
    // other formats would blend distances and not comparison results.
    const bool bilinear =
        shape.format == kRTFormatShadowMap && (caps.isDesktopGL || light.GetShadows().m_Type == kShadowTypeSoft);
    texture->SetFilterMode(bilinear ? kFilterBilinear : kFilterPoint);
    texture->ApplySettings();
    if (!texture->Create())
    {
        pool->ReleaseTempBuffer(texture);
        return nullptr;
    }

    ShadowEntry& entry = results.shadowEntries[static_cast<size_t>(visible.shadowEntry)];
    // The culling job may still be writing the caster lists, so the fence must be waited on before
    // their counts or indices are read.
    SyncJobFence(entry.fence);
    {
        // The callbacks get pointers to the entry's own index arrays, not copies, and run before
        // the casters are gathered from those arrays.
        CullingOutput casterLists;
        for (int list = 0; list < kRendererListCount; ++list)
        {
            casterLists.visible[list] = entry.casters[list].data();
            casterLists.visibleCount[list] = entry.casterCount[list];
        }
        GetGlobalCallbacks().afterCulling.Invoke(casterLists, results.parameters.renderers);
    }
    ShadowCasterList casters;
    ShadowCasterPassList passes;
    casters.reserve(kInitialRecordCapacity);
    passes.reserve(kInitialRecordCapacity);
    MinMaxAABB casterBox = EmptyBox();
    GatherCasters(info, results, entry, lightType == kLightDirectional, casters, passes, casterBox);
    // The texture was taken before the casters were known, so this exit has to return it to the
    // pool.
    if (casters.empty())
    {
        pool->ReleaseTempBuffer(texture);
        return nullptr;
    }

    // No caster met the test planes, or the light is not directional. The receivers then stand in,
    // so that the cascade fit never sees infinite bounds.
    if (IsEmpty(casterBox))
        casterBox = receivers;
    // Point light faces are drawn with culling inverted. The previous setting is saved and
    // restored after drawing, before the light's closing command buffers run.
    const bool invertCulling = device.GetInvertCulling();
    if (lightType == kLightPoint)
        device.SetInvertCulling(true);
    if (lightType == kLightDirectional)
        RenderDirectional(info, light, *texture, casters, passes, casterBox, receivers, context, worldToShadow);
    else if (lightType == kLightPoint)
        RenderPoint(info, light, *texture, casters, passes, context);
    else
        RenderSpot(info, light, *texture, casters, passes, context, worldToShadow);
    device.SetInvertCulling(invertCulling);
    ExecuteCommandBuffers(light.GetCommandBuffers(), kLightEventAfterShadowMap, context);
    // The texture is still checked out of the pool, and releasing it is now up to the caller.
    return texture;
}
