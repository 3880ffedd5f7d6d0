#include "Runtime/Renderers/CameraSceneDrawing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraLODSelection.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/Batching/MeshBatch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Objects/ObjectTypeTree.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Shaders/Properties/ShaderPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Shaders/Shadrix/BuiltinTimeValues.h"

namespace
{
// Queues up to this one are opaque: drawn first, in queue order.
constexpr int kLastOpaqueQueue = 2500;
// Time values taken from the player's clock.
constexpr float kTimeFromClock = -1.0f;

// One sub-mesh of one renderer with one material.
struct DrawItem
{
    BaseRenderer* renderer;
    Material* material;
    Shader* shader;
    int subset;
    int queue;
    float depth;
};

// The camera keeps its background colour in its stored field; its place in
// the object is the one its type tree records.
ColorRGBAf BackgroundColorOf(Camera& camera)
{
    static int32_t s_Offset = -1;
    if (s_Offset < 0)
    {
        TypeTree tree;
        GenerateTypeTree(camera, tree, kNoTransferInstructionFlags);
        for (TypeTreeIterator field = tree.Root().Children(); !field.IsNull(); field = field.Next())
        {
            if (std::strcmp(field.Name(), "m_BackGroundColor") == 0)
                s_Offset = field.ByteOffset();
        }
    }
    ColorRGBAf color(0.0f, 0.0f, 0.0f, 0.0f);
    if (s_Offset >= 0)
        std::memcpy(&color, reinterpret_cast<const uint8_t*>(&camera) + s_Offset, sizeof(color));
    return color;
}

void SetViewportAndClear(GfxDevice& device, Camera& camera)
{
    const Rectf pixels = camera.GetCameraRect(false);
    RectInt viewport;
    viewport.x = static_cast<int>(pixels.x);
    viewport.y = static_cast<int>(pixels.y);
    viewport.width = static_cast<int>(pixels.width);
    viewport.height = static_cast<int>(pixels.height);
    device.SetViewport(viewport);
    uint32_t flags = 0;
    switch (camera.GetClearFlags())
    {
    case Camera::kSkybox:
    case Camera::kSolidColor:
        flags = kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
        break;
    case Camera::kDepthOnly:
        flags = kGfxClearDepth | kGfxClearStencil;
        break;
    default:
        break;
    }
    if (flags == 0)
        return;
    const ColorRGBAf background = BackgroundColorOf(camera);
    const float color[4] = {background.r, background.g, background.b, background.a};
    device.Clear(flags, color, 1.0f, 0);
}

Matrix4x4f ProjectionOf(const Camera& camera)
{
    Matrix4x4f projection;
    if (camera.GetOrthographic())
    {
        const float halfHeight = camera.GetOrthographicSize();
        const float halfWidth = halfHeight * camera.GetAspect();
        projection.SetOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, camera.GetNear(), camera.GetFar());
    }
    else
        projection.SetPerspective(camera.GetFov(), camera.GetAspect(), camera.GetNear(), camera.GetFar());
    return projection;
}

void CollectItems(Camera& camera, const Matrix4x4f& view, std::vector<DrawItem>& items)
{
    RendererScene& scene = GetRendererScene();
    const uint32_t cullingMask = camera.GetCullingMask();
    // Of a LOD group only the level the camera selects is drawn.
    CameraLODSelection lod;
    lod.Update(camera, camera.GetLODParameters(), 0.0f);
    for (int handle = 0; handle < scene.GetNodeCount(); ++handle)
    {
        const RendererSceneNode& node = scene.GetNode(handle);
        if (node.renderer == nullptr || (cullingMask & (1u << (node.layer & 31))) == 0 || !lod.IsNodeInLOD(node))
            continue;
        BaseRenderer& renderer = *node.renderer;
        auto* component = dynamic_cast<Renderer*>(&renderer);
        if (component == nullptr || !component->GetEnabled())
            continue;
        const AABB& bounds = renderer.GetWorldAABB();
        const float depth = -view.MultiplyPoint3(bounds.center).z;
        for (int m = 0; m < renderer.GetMaterialCount(); ++m)
        {
            auto* material = dynamic_cast<Material*>(InstanceIDToObject(renderer.GetMaterial(m).GetInstanceID()));
            Shader* shader = material != nullptr ? material->GetShader() : nullptr;
            if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
                continue;
            items.push_back(
                {&renderer, material, shader, renderer.GetSubsetIndex(m), material->GetActualRenderQueue(), depth});
        }
    }
    // Opaque queues in order, grouped by material so runs share a pass;
    // the rest back to front.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool aOpaque = a.queue <= kLastOpaqueQueue;
        const bool bOpaque = b.queue <= kLastOpaqueQueue;
        if (aOpaque != bOpaque)
            return aOpaque;
        if (aOpaque)
            return a.queue != b.queue ? a.queue < b.queue : a.material < b.material;
        return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth;
    });
}

uint32_t PropertyBlockHash(const BaseRenderer& renderer)
{
    const ShaderPropertyBlock* block = renderer.GetCustomProperties();
    return block != nullptr ? block->GetHash() : ShaderPropertyBlock::kEmptyHash;
}

bool SameRun(const DrawItem& a, const DrawItem& b)
{
    return a.material == b.material && a.renderer->GetRendererType() == b.renderer->GetRendererType() &&
           PropertyBlockHash(*a.renderer) == PropertyBlockHash(*b.renderer) && a.renderer->CanDynamicBatch() &&
           b.renderer->CanDynamicBatch();
}

// One pass over a run of items through the batch renderer: one item drawn
// alone, longer runs together.
void DrawRun(BatchRenderer& batch, const DrawItem* run, int count, const VertexChannelMap& channels, bool batchable)
{
    batch.SetDynamicBatchingAllowed(batchable);
    for (int i = 0; i < count; ++i)
        batch.Add(run[i].renderer, run[i].renderer->GetTransformInfo(), run[i].subset, channels);
    batch.Flush();
}

void DrawItems(const std::vector<DrawItem>& items)
{
    ShaderPassContext& context = GetDefaultPassContext();
    BatchRenderer batch(&ResolvePropertyBlockTexture);
    size_t start = 0;
    while (start < items.size())
    {
        size_t end = start + 1;
        while (end < items.size() && SameRun(items[start], items[end]))
            ++end;
        const DrawItem& first = items[start];
        const int subShader = first.shader->GetActiveSubShaderIndex();
        const bool batchable = !first.shader->IsBatchingDisabled(0.0f);
        const int passCount = first.material->GetPassCount();
        for (int pass = 0; pass < passCount; ++pass)
        {
            const VertexChannelMap* channels = first.material->SetPass(pass, context, subShader);
            if (channels != nullptr)
                DrawRun(batch, &items[start], static_cast<int>(end - start), *channels, batchable);
        }
        start = end;
    }
}

void DrawThroughCamera(Camera& camera) { DrawCameraScene(camera); }
}  // namespace

void DrawCameraScene(Camera& camera)
{
    GetGlobalCallbacks().beforeCameraRender.Invoke(camera);
    UpdateBuiltinTimeValues(kTimeFromClock);
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    SetViewportAndClear(device, camera);
    const Matrix4x4f view = camera.GetWorldToCameraMatrix();
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(ProjectionOf(camera));
    std::vector<DrawItem> items;
    CollectItems(camera, view, items);
    DrawItems(items);
}

void InstallCameraSceneDrawing() { RenderManager::SetCameraRenderCall(&DrawThroughCamera); }

void RemoveCameraSceneDrawing() { RenderManager::SetCameraRenderCall(nullptr); }
