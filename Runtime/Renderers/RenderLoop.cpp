/*
 * Turns a camera's visible nodes into one entry per drawable material, splits the entries at
 * render queue 2500 and draws the two groups with the skybox and the opaque image filters between
 * them. A render starts in Prepare, which caches the view state that AddNode reads and empties
 * what the previous render left in the queues, slots and depth record. The deferred and pre-pass
 * loops also fill a leftover queue and the depth record; leftovers are drawn forward straight
 * afterwards, and the depth record then decides whether later objects are added to depth textures.
 */
#include "Runtime/Renderers/RenderLoop.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Renderers/DeferredRenderLoop.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Renderers/PrePassRenderLoop.h"
#include "Runtime/Renderers/RenderDepthPass.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/VertexLitRenderLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/GrabPass.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderBufferManager.h"

namespace
{
// Transparency sort modes: by the camera's projection, by distance, by view depth.
constexpr int kTransparencySortDefault = 0;
constexpr int kTransparencySortPerspective = 1;
constexpr int kTransparencySortOrthographic = 2;

// An explicit mode overrides the projection; the default mode and unknown values sort by view
// depth just for orthographic cameras.
bool SortsByViewDepth(const Camera& camera)
{
    switch (camera.GetTransparencySortMode())
    {
    case kTransparencySortOrthographic:
        return true;
    case kTransparencySortPerspective:
        return false;
    case kTransparencySortDefault:
    default:
        return camera.GetOrthographic();
    }
}

bool IsSlotInRange(int slot) { return slot >= 0 && slot < kRenderLoopTextureSlotCount; }

}  // namespace

RenderLoop::RenderLoop(Camera& camera) : m_Camera(camera) {}

RenderLoop::~RenderLoop() { ReleaseRenderTextures(); }

RenderLoop* RenderLoop::Create(Camera& camera) { return new RenderLoop(camera); }

void RenderLoop::Destroy(RenderLoop* loop) { delete loop; }

void RenderLoop::Prepare(const CullResults& results, int flags)
{
    m_ViewMatrix = m_Camera.GetWorldToCameraMatrix();
    m_CameraPosition = m_Camera.GetPosition();
    const Rectf rect = m_Camera.GetRenderRectangle();
    m_RenderRect[0] = rect.x;
    m_RenderRect[1] = rect.y;
    m_RenderRect[2] = rect.width;
    m_RenderRect[3] = rect.height;
    m_SortByViewDepth = ::SortsByViewDepth(m_Camera);
    m_RenderFlags = flags;
    m_HasReplacementShader = results.replacementShader != nullptr;
    m_FirstQueue.clear();
    m_SecondQueue.clear();
    m_Leftovers.clear();
    m_DeferredDepth = DeferredDepthTextures{};
    // The slots are forgotten here, not returned to the pool, so ReleaseSlotTextures has to run
    // before the next Prepare.
    for (RenderTexture*& slot : m_TextureSlots)
        slot = nullptr;

    // The tag is the same for the whole render, so its name lookup is done once, outside the node
    // loop.
    const int tagIndex = ReplacementShaderTagID(results.replacementShader, results.replacementTag);
    for (const VisibleNode& node : results.visibleRenderers)
        AddNode(node, results.replacementShader, tagIndex);
}

void RenderLoop::AddNode(const VisibleNode& node, Shader* replacement, int tagIndex)
{
    BaseRenderer& renderer = *node.renderer;
    if (renderer.GetCastShadows() == kShadowCastingShadowsOnly)
        return;
    // The enabled test applies just to objects that are a Renderer; other BaseRenderer kinds pass
    // without it.
    if (auto* component = dynamic_cast<Renderer*>(&renderer); component != nullptr && !component->GetEnabled())
        return;
    const Vector3f& center = node.transformInfo.worldAABB.center;
    const float z = m_ViewMatrix.MultiplyPoint3(center).z;
    // Both measures fall as an object gets farther: 10 units straight ahead gives -10 by view
    // depth and -100 by squared distance. Subtracting the fudge therefore acts like extra
    // distance, so a fudge of 2 gives -12 or -102; in the second case it counts in squared units.
    float sortDistance = m_SortByViewDepth ? z : -SqrMagnitude(center - m_CameraPosition);
    sortDistance -= renderer.GetSortingFudge().x;
    const bool mirrored = (node.transformInfo.transformType & kTransformTypeMirrored) != 0;

    const int materialCount = renderer.GetMaterialCount();
    for (int m = 0; m < materialCount; ++m)
    {
        // A material slot that resolves to nothing is drawn with the default material instead of
        // being dropped.
        auto* material = dynamic_cast<Material*>(InstanceIDToObject(renderer.GetMaterial(m).GetInstanceID()));
        if (material == nullptr)
            material = Material::GetDefaultMaterial();
        Shader* own = material != nullptr ? material->GetShader() : nullptr;
        if (own == nullptr || own->GetRuntimeShader() == nullptr)
            continue;
        RenderObjectData entry;
        entry.material = material;
        entry.shader = own;
        // Queue 2500 still lands in the first queue and 2501 in the second. A replacement shader
        // may change this value below, which can move the object to the other queue.
        entry.queue = static_cast<int16_t>(material->GetActualRenderQueue());
        if (replacement != nullptr)
        {
            const int subShader = FindReplacementSubShader(*own, *material, replacement, tagIndex);
            // Without a match this material alone is skipped; the renderer's other materials may
            // still be drawn.
            if (subShader < 0 || replacement->GetRuntimeShader() == nullptr)
                continue;
            entry.shader = replacement;
            entry.subShaderIndex = static_cast<uint16_t>(subShader);
            // A queue set on the material itself (0 or higher) wins over the one of the
            // replacement's sub-shader.
            if (material->GetCustomRenderQueue() < 0)
                entry.queue = static_cast<int16_t>(replacement->GetRuntimeShader()->GetRenderQueue(subShader));
        }
        // The flag shares the field with the index: sub-shader 2 becomes 0x8002, and the
        // no-replacement value 0x7FFF becomes 0xFFFF. Readers must mask the bit off before
        // comparing or indexing.
        if (mirrored)
            entry.subShaderIndex |= kMirroredSubShaderBit;
        entry.subsetIndex = static_cast<int16_t>(renderer.GetSubsetIndex(m));
        entry.materialIndex = static_cast<uint16_t>(m);
        entry.lightmapIndices = static_cast<uint32_t>(renderer.GetLightmapIndexInt()) |
                                (static_cast<uint32_t>(renderer.GetRealtimeLightmapIndexInt()) << 16);
        entry.staticBatchKey = static_cast<int32_t>(renderer.GetStaticBatchMeshID());
        entry.sortDistance = sortDistance;
        entry.viewDepth = -z;
        // This points into the cull results, so the queues are usable only while the visible node
        // list stays alive and unchanged.
        entry.node = &node;
        entry.distanceSortingOrder = static_cast<int16_t>(renderer.GetDistanceSortingOrder());
        entry.sortingKey = renderer.GetSortKey();
        (entry.queue <= kFirstQueueLastRenderQueue ? m_FirstQueue : m_SecondQueue).push_back(entry);
    }
}

void RenderLoop::DoRenderLoop(int path, CullResults& results, ShaderPassContext& context, int flags)
{
    m_CullResults = &results;
    GfxDevice& device = GetGfxDevice();
    // Kept so that the device leaves this method with the caller's sRGB write state.
    const bool sRGBWrite = device.GetSRGBWrite();
    Prepare(results, flags);
    device.SetSRGBWrite(IsActiveColorSpaceLinear());

    const VisibleLightSet& lights = results.lights;
    // The range is half-open, first 0 to 2501 and later 2501 to 5000, and is set before each loop
    // runs because the loops can read it from this object.
    m_QueueFirst = 0;
    m_QueueEnd = kFirstQueueLastRenderQueue + 1;
    switch (path)
    {
    case kRenderLoopDeferred:
        DoDeferredRenderLoop(*this, m_FirstQueue, m_Leftovers, m_DeferredDepth, lights, context);
        RenderForwardLeftovers(path, m_Leftovers, context);
        break;
    case kRenderLoopPrePass:
        DoPrePassRenderLoop(*this, m_FirstQueue, m_Leftovers, m_DeferredDepth, lights, context);
        RenderForwardLeftovers(path, m_Leftovers, context);
        break;
    case kRenderLoopForward:
        DoForwardRenderLoop(*this, m_FirstQueue, context, true, false, lights, true);
        break;
    default:
        DoVertexLitRenderLoop(*this, m_FirstQueue, context, true, lights, true);
        break;
    }
    // Drawn after the first queue and before the second, so that blended objects of the second
    // queue have the sky and the filtered image behind them.
    m_Camera.RenderSkybox();
    m_Camera.RenderOpaqueImageFilters(context);

    m_QueueFirst = kFirstQueueLastRenderQueue + 1;
    m_QueueEnd = kRenderLoopQueueEnd;
    // The deferred and pre-pass paths also draw their second queue with the forward loop.
    if (path != kRenderLoopVertexLit)
        DoForwardRenderLoop(*this, m_SecondQueue, context, false, false, lights, false);
    else
        DoVertexLitRenderLoop(*this, m_SecondQueue, context, false, lights, false);
    // On the forward and vertex-lit paths the depth record is still as Prepare cleared it, so this
    // adds nothing.
    AddToDepthTextures(m_SecondQueue, false, context);

    // Cleared last, because AddToDepthTextures reads the replacement shader through it.
    m_CullResults = nullptr;
    device.SetSRGBWrite(sRGBWrite);
}

// Reads the lights through m_CullResults, so it may run only inside DoRenderLoop.
void RenderLoop::RenderForwardLeftovers(int /*path*/, RenderObjectQueue& leftovers, ShaderPassContext& context)
{
    if (leftovers.empty())
        return;
    DoForwardRenderLoop(*this, leftovers, context, true, true, m_CullResults->lights, false);
    AddToDepthTextures(leftovers, true, context);
}

void RenderLoop::AddToDepthTextures(const RenderObjectQueue& queue, bool leftoverPass, ShaderPassContext& context)
{
    ::AddToDepthTextures(m_Camera, m_DeferredDepth.depth, m_DeferredDepth.depthNormals, queue,
                         m_CullResults->replacementShader, m_DeferredDepth.ownDepthBuffer, leftoverPass, context);
}

RenderTexture* RenderLoop::GetRenderTexture(int slot) const
{
    if (!IsSlotInRange(slot))
        return nullptr;
    // This slot follows the device's current state, so the answer can change between calls without
    // any SetRenderTexture.
    if (slot == kRenderLoopActiveTextureSlot)
        return GetGfxDevice().GetActiveRenderTexture();
    return m_TextureSlots[slot];
}

void RenderLoop::SetRenderTexture(int slot, RenderTexture* texture)
{
    if (IsSlotInRange(slot))
        m_TextureSlots[slot] = texture;
}

void RenderLoop::ReleaseSlotTextures(RenderLoop* loop)
{
    MOXEL_ASSERT(loop != nullptr);
    RenderBufferManager* pool = GetRenderBufferManager();
    for (RenderTexture*& slot : loop->m_TextureSlots)
    {
        if (slot != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(slot);
        // Emptying the slot keeps a second call, such as the one from the destructor, from
        // returning the same texture twice.
        slot = nullptr;
    }
    // The depth record goes with the slots, so that no later step draws into textures of a
    // finished render.
    loop->m_DeferredDepth = DeferredDepthTextures{};
}

void RenderLoop::ReleaseRenderTextures()
{
    ReleaseSlotTextures(this);
    GrabPass::EndOfFrame();
}

int ReplacementShaderTagID(const Shader* replacement, int replacementTag)
{
    if (replacement == nullptr || replacementTag < 0)
        return -1;
    FastPropertyName name;
    name.index = replacementTag;
    return ShaderTagRegistry::GetID(name.GetName());
}

int FindReplacementSubShader(const Shader& shader, const Material& material, const Shader* replacement, int tagIndex)
{
    if (replacement == nullptr)
        return shader.GetActiveSubShaderIndex();
    // With a replacement but no tag, every object uses the replacement's first sub-shader.
    if (tagIndex < 0)
        return 0;
    // The material's own tag value takes precedence; the shader's tag is consulted only when the
    // material has none. If both lack it the result is -1, and AddNode leaves the object out.
    int tagValue = material.GetOwnTagValue(tagIndex);
    if (tagValue < 0)
    {
        const Shadrix::RuntimeShader* runtime = shader.GetRuntimeShader();
        tagValue = runtime != nullptr ? runtime->GetTag(tagIndex, true) : -1;
        if (tagValue < 0)
            return -1;
    }
    return replacement->FindSubShaderWithTag(tagIndex, tagValue);
}
