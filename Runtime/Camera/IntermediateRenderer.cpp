// Intermediate renderers' set-up, the lists they are queued in, and the
// mesh's notification of its intermediate users.
#include "Runtime/Camera/IntermediateRenderer.h"

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Numerics/Matrix4x4.h"

namespace
{
constexpr int kLastLayer = 31;
constexpr float kTransformTypeTolerance = 1e-5f;

bool IsFiniteMatrix(const Matrix4x4f& matrix)
{
    for (float value : matrix.m_Data)
        if (!std::isfinite(value))
            return false;
    return true;
}
}  // namespace

IntermediateRenderer::~IntermediateRenderer() { m_IsVisibleInScene = false; }

void IntermediateRenderer::SetCustomProperties(const ShaderPropertyBlock& block)
{
    if (m_CustomProperties == nullptr)
        m_CustomProperties = LabelNewObject<ShaderPropertyBlock>(kMemRendererId, kMemRendererId);
    m_CustomProperties->CopyFrom(block);
    m_CustomProperties->ComputeHash();
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material,
                                      int layer, uint8_t castShadows, bool receiveShadows)
{
    m_Material = material;
    m_Layer = static_cast<uint32_t>(layer) <= kLastLayer ? layer : 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    m_LocalAABB = localBounds;
    m_TransformDirty = false;
    m_BoundsDirty = false;
    if (!IsFiniteMatrix(matrix))
    {
        // NaN bounds would pass or fail culling at random: the draw is left out.
        m_WorldMatrix.SetIdentity();
        m_TransformType = 0;
        m_WorldAABB = AABB{};
        m_IsVisibleInScene = false;
        return;
    }
    m_WorldMatrix = matrix;
    m_TransformType = static_cast<uint8_t>(ComputeTransformType(matrix, kTransformTypeTolerance));
    m_WorldAABB = TransformAABB(localBounds, matrix);
    RendererBecameVisible();
}

void NotifyMeshUsers(List<IntermediateRenderer>& users, MeshUserNotification kind, Mesh& mesh)
{
    for (ListNode<IntermediateRenderer>* node = users.begin(); node != users.end();)
    {
        ListNode<IntermediateRenderer>* next = node->GetNext();
        if (kind == kMeshUsersMeshDeleted)
            node->GetOwner()->OnMeshDeleted(mesh);
        else
            node->GetOwner()->OnMeshBoundsChanged(mesh);
        node = next;
    }
    if (kind == kMeshUsersMeshDeleted)
        users.UnlinkAll();
}

void IntermediateRenderers::Add(IntermediateRenderer& renderer)
{
    RendererSceneNode node;
    node.renderer = &renderer;
    node.layer = renderer.GetLayer();
    node.lodMask = 0;
    m_Nodes.push_back(node);
    m_Bounds.push_back(renderer.GetWorldAABB());
}

void IntermediateRenderers::Resize(int count)
{
    MOXEL_ASSERT(count >= 0);
    const size_t size = static_cast<size_t>(count);
    for (size_t i = size; i < m_Nodes.size(); ++i)
        delete static_cast<IntermediateRenderer*>(m_Nodes[i].renderer);
    m_Nodes.resize(size);
    m_Bounds.resize(size);
}

IntermediateRenderers& GetSceneIntermediateRenderers()
{
    static IntermediateRenderers renderers;
    return renderers;
}

void AddIntermediateRenderer(IntermediateRenderer& renderer, Camera* camera)
{
    (camera != nullptr ? camera->GetIntermediateRenderers() : GetSceneIntermediateRenderers()).Add(renderer);
}
