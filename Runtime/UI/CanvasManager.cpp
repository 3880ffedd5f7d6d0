// CanvasManager: the root list and its rules, the pending renderers, the
// default materials, and drawing and submitting canvases.
#include "Runtime/UI/CanvasManager.h"

#include <algorithm>
#include <memory>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/ImmediateDraws.h"
#include "Runtime/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace UI
{
namespace
{
// Keeps the root canvases and, per canvas, the renderers waiting for a sync, and turns finished
// batches into output by two routes. Overlay canvases are drawn at once through the device; world
// and camera space canvases are submitted as intermediate renderers with a sorting key and a
// running counter. Both routes share one recursive walk, which updates a canvas's batches before
// reading them and enters a child canvas where its placeholder batch stands. The depth test mode
// is set in the default pass context before each group of canvases.
constexpr float kOverlayNear = -1000.0f;
constexpr float kOverlayFar = 1000.0f;
constexpr int64_t kSortingLayerShift = 65536;
constexpr int64_t kSortingOrderOffset = 32768;
constexpr int64_t kSortingKeyBias = int64_t{1} << 31;

std::unique_ptr<CanvasManager>& ManagerSlot()
{
    static std::unique_ptr<CanvasManager> manager;
    return manager;
}

void SetGUIZTestMode(float mode)
{
    static const int s_NameID = GetPropertyNameIndex(kGUIZTestModeName);
    GetDefaultPassContext().properties.SetFloat(s_NameID, mode);
}

// Caches by instance ID and not by pointer, so an ID that no longer resolves to a material leads
// to a new one being created. When creation fails the ID keeps its old value, and the next call
// tries again.
Material* DefaultMaterial(int32_t& instanceID, const char* shaderName, const char* materialName)
{
    Material* material = DynamicObjectCast<Material>(Object::IDToPointer(instanceID));
    if (material != nullptr)
        return material;
    material = Material::CreateMaterial(FindShaderThroughScriptMapper(shaderName), Material::kProcessWideHideFlags);
    if (material == nullptr)
        return nullptr;
    material->SetName(materialName);
    instanceID = material->GetInstanceID();
    return material;
}

// The sorting layer value is looked up now, from the canvas that decides
// the sorting (the first overriding one up the tree, or the root).
int32_t SortingKeyOf(Canvas& canvas)
{
    Canvas* sorting = &canvas;
    while (!sorting->GetOverrideSorting() && sorting->GetParentCanvas() != nullptr)
        sorting = sorting->GetParentCanvas();
    const TagManager* tags = GetTagManager();
    // Without a tag manager the layer value is 0, so only the sorting order tells canvases apart.
    const int32_t layer =
        tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(sorting->GetSortingLayerID()))
                        : 0;
    return MakeCanvasSortingKey(layer, sorting->GetSortingOrder());
}

// Walks every batch in order; nested batches hand over to the next child
// canvas, the others to `drawBatch`. Without batches the children are
// walked in order.
template <class Child, class Batch>
void WalkCanvas(Canvas& canvas, Child&& visitChild, Batch&& drawBatch)
{
    // Has to come before the batch meshes are read below, since it is what brings them up to date.
    const bool hasBatch = canvas.UpdateBatches();
    // A copy: drawing a child may not change the list, but a script hook
    // could, and the walk must not follow it.
    const std::vector<Canvas*> children = canvas.GetChildCanvases();
    if (!hasBatch)
    {
        for (Canvas* child : children)
            visitChild(*child);
        return;
    }
    // Children are matched to nested batches by order alone, and the count runs on across all
    // meshes of the map: the third nested batch visits children[2], whichever mesh holds it. A
    // nested batch beyond the last child is skipped. The child list must therefore be in the same
    // order as the placeholder records.
    size_t nextChild = 0;
    for (const auto& [index, batchMesh] : canvas.GetBatchMeshes())
    {
        for (int batch = 0; batch < batchMesh.GetBatchCount(); ++batch)
        {
            if (batchMesh.nestedFlags[static_cast<size_t>(batch)] != 0)
            {
                if (nextChild < children.size())
                    visitChild(*children[nextChild++]);
                continue;
            }
            drawBatch(batchMesh, batch);
        }
    }
}

void DrawBatch(const CanvasBatchMesh& batchMesh, int batch)
{
    Material* material =
        DynamicObjectCast<Material>(Object::IDToPointer(batchMesh.materials[static_cast<size_t>(batch)]));
    Mesh* mesh = batchMesh.mesh;
    // The batch number is also the sub-mesh index, so a batch the mesh has no sub-mesh for is left
    // out.
    if (material == nullptr || mesh == nullptr || batch >= mesh->GetSubMeshCount())
        return;
    Shader* shader = material->GetShader();
    const Shadrix::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return;
    const int subShaderIndex = shader->GetActiveSubShaderIndex();
    if (subShaderIndex < 0 || subShaderIndex >= static_cast<int>(runtime->subShaders.size()))
        return;
    const Shadrix::SubShader& subShader = *runtime->subShaders[static_cast<size_t>(subShaderIndex)];
    const ShaderPropertyBlock* block = batchMesh.propertyBlocks[static_cast<size_t>(batch)].get();
    // Uploaded once per rebuild, by the first batch drawn from it.
    if (mesh->AreVerticesDirty() || mesh->AreIndicesDirty())
        mesh->UpdateDeviceBuffers();
    for (int pass = 0; pass < subShader.passCount; ++pass)
    {
        // Only passes with the "always" light mode are drawn; the rest of the sub-shader's passes
        // are passed over.
        if (subShader.passes[static_cast<size_t>(pass)]->lightMode != Shadrix::kLightModeAlways)
            continue;
        const VertexChannelMap* channels = material->SetPass(pass, GetDefaultPassContext(), subShaderIndex);
        if (channels == nullptr)
            continue;
        // Applied after SetPass, so that the batch's overrides, such as its texture, land on top
        // of the values the material has just set.
        if (block != nullptr)
            ApplyPropertyBlock(*block, GetGfxDevice());
        DrawMeshRaw(*channels, *mesh, batch);
    }
}

void SubmitCanvasesForStandaloneCamera(Camera& camera)
{
    // Null before CreateCanvasManager and after DestroyCanvasManager; the camera then simply gets
    // no canvases.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->SubmitCanvasesForCamera(camera);
}
}  // namespace

CanvasManager* GetCanvasManagerPtr() { return ManagerSlot().get(); }

void CreateCanvasManager()
{
    if (ManagerSlot() == nullptr)
        ManagerSlot() = std::make_unique<CanvasManager>();
}

void DestroyCanvasManager() { ManagerSlot().reset(); }

CanvasManager::CanvasManager()
{
    // The destructor unregisters the same function, so the pair has to stay matched. The callback
    // finds the manager through its slot and holds no pointer to this object.
    GetGlobalCallbacks().beforeStandaloneCameraCulling.Register(&SubmitCanvasesForStandaloneCamera);
}

CanvasManager::~CanvasManager()
{
    GetGlobalCallbacks().beforeStandaloneCameraCulling.Unregister(&SubmitCanvasesForStandaloneCamera);
}

void CanvasManager::AddRootCanvas(Canvas& canvas)
{
    if (IsRootCanvas(canvas))
        return;
    // An overlay canvas goes in front of the first root with a greater order and so behind its
    // equals: adding order 1 to orders 0, 1, 2 makes it the third. Canvases of other modes are
    // appended.
    auto place = m_RootCanvases.end();
    if (canvas.GetRenderMode() == Canvas::kScreenSpaceOverlay)
        place = std::find_if(m_RootCanvases.begin(), m_RootCanvases.end(), [&canvas](const Canvas* other) {
            return other->GetSortingOrder() > canvas.GetSortingOrder();
        });
    m_RootCanvases.insert(place, &canvas);
}

void CanvasManager::RemoveRootCanvas(Canvas& canvas)
{
    m_RootCanvases.erase(std::remove(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas), m_RootCanvases.end());
    // The pending set goes too, so the map keeps no key for a canvas that has left. Renderers
    // marked for it are forgotten without being synced.
    m_DirtyRenderers.erase(&canvas);
}

bool CanvasManager::IsRootCanvas(const Canvas& canvas) const
{
    return std::find(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas) != m_RootCanvases.end();
}

void CanvasManager::SortRootCanvases()
{
    std::stable_sort(m_RootCanvases.begin(), m_RootCanvases.end(), [](const Canvas* a, const Canvas* b) {
        const int modeA = a->GetRenderMode();
        if (modeA != b->GetRenderMode())
            return false;
        if (modeA == Canvas::kScreenSpaceOverlay)
            return a->GetSortingOrder() < b->GetSortingOrder();
        if (modeA == Canvas::kScreenSpaceCamera)
            return a->GetPlaneDistance() > b->GetPlaneDistance();
        return false;
    });
}

int CanvasManager::GetRootIndex(const Canvas& canvas) const
{
    const auto found = std::find(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas);
    // For a canvas that is not a root this is the number of roots, not -1.
    return static_cast<int>(found - m_RootCanvases.begin());
}

void CanvasManager::MarkRendererDirty(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas != nullptr)
        m_DirtyRenderers[canvas].insert(&renderer);
}

void CanvasManager::UnmarkRendererDirty(Canvas* canvas, CanvasRenderer& renderer)
{
    const auto found = m_DirtyRenderers.find(canvas);
    // The map entry stays even when its set becomes empty, which is why HasDirtyRenderers looks at
    // the set as well as the key.
    if (found != m_DirtyRenderers.end())
        found->second.erase(&renderer);
}

void CanvasManager::SyncDirtyRenderers(Canvas& canvas)
{
    const auto found = m_DirtyRenderers.find(&canvas);
    if (found == m_DirtyRenderers.end())
        return;
    // Taken first: a sync may not change the set, but the set is the
    // canvas's only while it is being walked.
    const std::set<CanvasRenderer*> renderers = std::move(found->second);
    // A moved-from set has no specified content, so it is emptied explicitly. A renderer marked
    // during the walk lands in this set and waits for the next sync.
    found->second.clear();
    for (CanvasRenderer* renderer : renderers)
        renderer->SyncElements();
}

bool CanvasManager::HasDirtyRenderers(const Canvas& canvas) const
{
    const auto found = m_DirtyRenderers.find(&canvas);
    return found != m_DirtyRenderers.end() && !found->second.empty();
}

// Without a query the answer is false, and colours are then treated as gamma.
bool CanvasManager::IsLinearColorSpace() const { return m_ColorSpaceQuery != nullptr && m_ColorSpaceQuery() == 1; }

void CanvasManager::UpdateCanvasRectTransforms()
{
    // A copy, so the loop's iterators stay valid if an update adds or removes a root. The later
    // walks over the roots do the same.
    const std::vector<Canvas*> roots = m_RootCanvases;
    for (Canvas* canvas : roots)
        canvas->UpdateRectTransform(false);
}

void CanvasManager::PlaceCameraSpaceCanvases()
{
    const std::vector<Canvas*> roots = m_RootCanvases;
    for (Canvas* canvas : roots)
    {
        if (canvas->GetRenderMode() != Canvas::kScreenSpaceCamera)
            continue;
        const int changes = canvas->PlaceInFrontOfCamera();
        // Sent only when the placement really changed something; the returned bits say what
        // changed and are passed on as they are.
        if (changes != 0)
            canvas->GetGameObject().QueryTransform()->SendTransformChanged(static_cast<uint8_t>(changes));
    }
}

void CanvasManager::SubmitWorldSpaceCanvases()
{
    SetGUIZTestMode(kGUIZTestLessEqual);
    // One counter runs through all canvases of the pass, so batches of later roots get higher
    // numbers. It starts again at 0 for every pass.
    int16_t counter = 0;
    const std::vector<Canvas*> roots = m_RootCanvases;
    for (Canvas* canvas : roots)
    {
        if (canvas->GetRenderMode() == Canvas::kWorldSpace)
            SubmitCanvas(*canvas, nullptr, counter);
    }
}

void CanvasManager::SubmitCameraSpaceCanvases()
{
    SetGUIZTestMode(kGUIZTestLessEqual);
    int16_t counter = 0;
    const std::vector<Canvas*> roots = m_RootCanvases;
    for (Canvas* canvas : roots)
    {
        if (canvas->GetRenderMode() == Canvas::kScreenSpaceCamera)
            SubmitCanvas(*canvas, canvas->GetCamera(), counter);
    }
}

void CanvasManager::SubmitCanvasesForCamera(Camera& camera)
{
    SetGUIZTestMode(kGUIZTestLessEqual);
    int16_t counter = 0;
    const std::vector<Canvas*> roots = m_RootCanvases;
    for (Canvas* canvas : roots)
    {
        const int mode = canvas->GetRenderMode();
        // A world space canvas goes to whichever camera asks, a camera space canvas only to its
        // own, and an overlay canvas to none.
        if (mode == Canvas::kWorldSpace || (mode == Canvas::kScreenSpaceCamera && canvas->GetCamera() == &camera))
            SubmitCanvas(*canvas, &camera, counter);
    }
}

void CanvasManager::RenderOverlayCanvases()
{
    const RenderWindowRect& window = GetRenderManager().GetWindowRect();
    // Set before drawing, as DrawCanvas sets matrices but no viewport. Its projection uses the
    // same window's width and height.
    SetViewportFromRect(Rectf{window.x, window.y, window.width, window.height});
    SetGUIZTestMode(kGUIZTestAlways);
    const std::vector<Canvas*> roots = m_RootCanvases;
    for (Canvas* canvas : roots)
    {
        if (canvas->GetRenderMode() == Canvas::kScreenSpaceOverlay)
            DrawCanvas(*canvas);
    }
}

Material* GetDefaultCanvasMaterial()
{
    static int32_t s_InstanceID = 0;
    return DefaultMaterial(s_InstanceID, "UI/Default", "Default UI Material");
}

Material* GetDefaultCanvasTextMaterial()
{
    static int32_t s_InstanceID = 0;
    return DefaultMaterial(s_InstanceID, "UI/Default Font", "Default Text Material");
}

// Read as unsigned, keys sort by layer first and then by order. Layer 0 with order 0 gives
// 0x80008000, order -1 gives 0x80007FFF, and layer 1 with order -32768 gives 0x80010000, just
// above every order of layer 0. Both values must fit in 16 signed bits; a larger order runs into
// the neighbouring layer's range.
int32_t MakeCanvasSortingKey(int32_t sortingLayerValue, int32_t sortingOrder)
{
    // In 64 bits, so a negative layer value cannot overflow; the low 32
    // bits are the key.
    const int64_t key =
        int64_t{sortingLayerValue} * kSortingLayerShift + sortingOrder + kSortingOrderOffset - kSortingKeyBias;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(key)));
}

void DrawCanvas(Canvas& canvas)
{
    WalkCanvas(
        canvas, [](Canvas& child) { DrawCanvas(child); },
        [&canvas](const CanvasBatchMesh& batchMesh, int batch) {
            GfxDevice& device = GetGfxDevice();
            const RenderWindowRect& window = GetRenderManager().GetWindowRect();
            Matrix4x4f projection;
            projection.SetOrtho(0.0f, window.width, 0.0f, window.height, kOverlayNear, kOverlayFar);
            Matrix4x4f identity;
            identity.SetIdentity();
            // Batch vertices are already in the root canvas's space, so the root's matrix, not the
            // nested canvas's, takes them to the window. It is folded into the projection, leaving
            // view and world as identity.
            device.SetProjectionMatrix(
                projection * canvas.GetRootCanvas()->GetGameObject().QueryTransform()->GetLocalToWorldMatrix());
            device.SetViewMatrix(identity);
            device.SetWorldMatrix(identity);
            DrawBatch(batchMesh, batch);
        });
}

void SubmitCanvas(Canvas& canvas, Camera* camera, int16_t& counter)
{
    // Children receive the same camera, so returning here leaves out the whole sub-tree. A null
    // camera passes the test.
    if (camera != nullptr && !camera->IsAddedToManager())
        return;
    WalkCanvas(
        canvas, [camera, &counter](Canvas& child) { SubmitCanvas(child, camera, counter); },
        [&canvas, camera, &counter](const CanvasBatchMesh& batchMesh, int batch) {
            // Counted in unsigned arithmetic, so 32767 is followed by -32768 without signed
            // overflow, and the cast below hands it on as 32768. The counter is shared by
            // reference with the child canvases, so a batch after a nested canvas is numbered
            // after that canvas's batches.
            counter = static_cast<int16_t>(static_cast<uint16_t>(counter) + 1u);
            Canvas& root = *canvas.GetRootCanvas();
            const Matrix4x4f matrix = root.GetGameObject().QueryTransform()->GetLocalToWorldMatrix();
            PPtr<Material> material;
            material.SetInstanceID(batchMesh.materials[static_cast<size_t>(batch)]);
            MeshIntermediateRendererWithDistanceSortingOrder* renderer =
                AddMeshIntermediateRendererWithDistanceSortingOrder(
                    matrix, batchMesh.mesh, static_cast<uint16_t>(counter), CanvasBoundsAsAABB(root.GetBounds()),
                    material, canvas.GetGameObject().GetLayer(), 0, false, batch, camera);
            if (renderer == nullptr)
                return;
            // Taken from this canvas and not from the root, so a nested canvas that overrides
            // sorting gets its own key, although matrix and bounds are the root's.
            renderer->SetSortKey(static_cast<uint32_t>(SortingKeyOf(canvas)));
            if (const ShaderPropertyBlock* block = batchMesh.propertyBlocks[static_cast<size_t>(batch)].get())
                renderer->SetCustomProperties(*block);
        });
}
}  // namespace UI
