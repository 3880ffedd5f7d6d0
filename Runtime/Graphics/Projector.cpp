/*
 * Draws visible renderers again with a projector's own material, giving the shader matrices that
 * turn object positions into projected texture and depth coordinates. A Projector registers with
 * the render manager under a queue taken from its material. Render then leads to RenderProjection,
 * which gets the matrices from ComputeMatrices, culls the visible renderers against the
 * projector's frustum and draws their subsets for each pass. CheckConsistency keeps the clip range
 * and the sizes off zero, which the matrix arithmetic relies on.
 */
#include "Runtime/Graphics/Projector.h"

#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Geometry/PlaneBounds.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Meshes/Batching/MeshBatch.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"

namespace
{
// The smallest frustum depth and the smallest magnitude of the sizes.
constexpr float kMinimumDepth = 0.01f;
constexpr float kMinimumMagnitude = 1e-8f;

// Keeps the sign while enforcing the smallest magnitude: -1e-9 becomes -1e-8, and 0 becomes 1e-8.
// A NaN fails both comparisons and also becomes 1e-8.
float AwayFromZero(float value)
{
    if (std::fabs(value) >= kMinimumMagnitude)
        return value;
    return value < 0.0f ? -kMinimumMagnitude : kMinimumMagnitude;
}

Matrix4x4f ScaleMatrix(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(x, y, z));
    return matrix;
}

Matrix4x4f TranslateMatrix(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, y, z));
    return matrix;
}

// The identity with its first row (0, 0, 1, 0): x becomes the input's z.
Matrix4x4f DepthToXMatrix()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 0) = 0.0f;
    matrix.Get(0, 2) = 1.0f;
    return matrix;
}

// A missing material, shader or runtime shader counts as not ignoring, so such a slot still
// receives the projection.
bool IgnoresProjector(const Material* material)
{
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Shadrix::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr && runtime->ignoreProjector;
}
}  // namespace

Projector::Projector(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

// The last name in each call is the one Transfer uses, so data stored under the other spelling
// still reaches its field. Renaming a field in Transfer means changing it here too.
void Projector::InitializeClass()
{
    RegisterFieldRename("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterFieldRename("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

// The order of the calls is the order of the fields in serialized data, so moving one changes the
// layout. The alignment after the bool puts the following float back on a four-byte boundary.
template <class TransferFunction> void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", kMetaScriptVisible);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", kMetaScriptVisible);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", kMetaScriptVisible);
    TRANSFER(m_AspectRatio);
    TRANSFER(m_Orthographic);
    transfer.Align();
    TRANSFER(m_OrthographicSize);
    transfer.Transfer(m_Material, "m_Material", kMetaScriptVisible);
    TRANSFER(m_IgnoreLayers);
}

IMPLEMENT_OBJECT_TRANSFERS(Projector)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Projector);

// m_Material is not touched here. Zero ignore bits mean that no layer is skipped.
void Projector::Reset()
{
    Super::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers.m_Bits = 0;
}

void Projector::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Orthographic)
    {
        // An orthographic range may be negative or run backwards, so only its length is corrected,
        // on the side where far already lies. With near 5, far 5 becomes 5.01 and far 4.995
        // becomes 4.99.
        if (std::fabs(m_FarClipPlane - m_NearClipPlane) < kMinimumDepth)
            m_FarClipPlane = m_FarClipPlane - m_NearClipPlane >= 0.0f ? m_NearClipPlane + kMinimumDepth
                                                                      : m_NearClipPlane - kMinimumDepth;
    }
    else
    {
        // Near is corrected first because far is measured from it: near -1 and far 0 become 0.01
        // and 0.02.
        if (m_NearClipPlane < kMinimumDepth)
            m_NearClipPlane = kMinimumDepth;
        if (m_FarClipPlane < m_NearClipPlane + kMinimumDepth)
            m_FarClipPlane = m_NearClipPlane + kMinimumDepth;
    }
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

// A projection is laid over surfaces that are already drawn, so a material in the geometry queue
// is moved behind the opaque ones. Other queues are kept.
int Projector::GetRenderQueue() const
{
    const Material* material = DynamicObjectCast<Material>(Object::IDToPointer(m_Material.GetInstanceID()));
    if (material == nullptr)
        return kAfterOpaqueQueue;
    const int queue = material->GetActualRenderQueue();
    return queue == kGeometryQueue ? kAfterOpaqueQueue : queue;
}

// Removing first makes repeated calls harmless: the projector is listed once, under the queue its
// material has now.
void Projector::AddToManager()
{
    RenderManager& manager = GetRenderManager();
    manager.RemoveCameraRenderable(this);
    manager.AddCameraRenderable(this, GetRenderQueue());
}

void Projector::RemoveFromManager() { GetRenderManager().RemoveCameraRenderable(this); }

Matrix4x4f Projector::GetProjectionMatrix() const
{
    Matrix4x4f projection;
    if (m_Orthographic)
    {
        // The size is half the height: size 10 with aspect 2 covers -20 to 20 across and -10 to 10
        // up.
        const float size = m_OrthographicSize;
        const float aspect = m_AspectRatio;
        projection.SetOrtho(-size * aspect, size * aspect, -size, size, m_NearClipPlane, m_FarClipPlane);
    }
    else
    {
        projection.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    }
    return projection;
}

// Without a game object or transform the view stays the identity, which projects from the world
// origin. The transform's scale is left out, so scaling the object does not change the frustum.
void Projector::ComputeMatrices(Material& material, ProjectorMatrices& output) const
{
    Matrix4x4f view;
    view.SetIdentity();
    if (const Transform* transform =
            GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponent<Transform>() : nullptr)
        view = transform->GetWorldToLocalMatrixNoScale();
    const Matrix4x4f projection = GetProjectionMatrix();
    // The projector looks along its positive z axis while the projection expects negative z, hence
    // the flip.
    const Matrix4x4f flipZ = ScaleMatrix(1.0f, 1.0f, -1.0f);
    const Matrix4x4f depthToX = DepthToXMatrix();
    const float near = m_NearClipPlane;
    const float far = m_FarClipPlane;
    // Applied from right to left. Halving x and y before the projection and adding 0.5 after it
    // maps the frustum's -1 to 1 onto texture coordinates 0 to 1; the shift is scaled by w, so it
    // survives the perspective divide.
    output.texture = TranslateMatrix(0.5f, 0.5f, 0.0f) * projection * flipZ * ScaleMatrix(0.5f, 0.5f, 1.0f) * view;
    // Puts depth divided by far into x: with far 100, a point 25 units ahead gives 0.25.
    output.distance = depthToX * ScaleMatrix(1.0f / far, 1.0f / far, 1.0f / far) * view;
    const float range = 1.0f / (far - near);
    // Puts the position between the clip planes into x, 0 at near and 1 at far: with near 10 and
    // far 110, depth 35 gives 0.25.
    output.clip = depthToX * ScaleMatrix(range, range, range) * TranslateMatrix(-near, -near, -near) * view;
    output.culling = projection * flipZ * view;
    output.material = &material;
    output.shader = material.GetShader();
    const Shadrix::RuntimeShader* runtime = output.shader != nullptr ? output.shader->GetRuntimeShader() : nullptr;
    // Zero passes without a runtime shader makes RenderProjection's pass loop draw nothing.
    output.passCount = runtime != nullptr ? material.GetPassCount() : 0;
}

void Projector::Render(const CullResults& results, ShaderPassContext&) { RenderProjection(results); }

void Projector::RenderProjection(const CullResults& results)
{
    Material* material = DynamicObjectCast<Material>(Object::IDToPointer(m_Material.GetInstanceID()));
    if (material == nullptr || results.replacementShader != nullptr)
        return;
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    const uint32_t layer = GetGameObjectPtr() != nullptr ? GetGameObject().GetLayer() : 0;
    // The projector's own layer must be in the camera's mask: layer 8 needs bit 256. Without a
    // game object, layer 0 is tested.
    if (camera == nullptr || (camera->GetCullingMask() & (1u << layer)) == 0)
        return;

    GfxDevice& device = GetGfxDevice();
    // Saved after the early returns, so every path that changes the device matrices also reaches
    // the restore at the end.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    ProjectorMatrices matrices;
    ComputeMatrices(*material, matrices);
    // The culling matrix includes the view, so these planes are in world space and can be tested
    // against world bounds directly.
    Plane planes[kFrustumPlaneCount];
    ExtractProjectionPlanes(matrices.culling, planes);

    ShaderPassContext& context = GetDefaultPassContext();
    BuiltinShaderValues& builtins = device.GetBuiltinParamValues();
    for (const VisibleNode& node : results.visibleRenderers)
    {
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr || !IntersectAABBFrustum(node.transformInfo.worldAABB, planes))
            continue;
        if ((m_IgnoreLayers.m_Bits & (1u << renderer->GetLayer())) != 0)
            continue;
        renderer->GetWorldAABB();
        const Matrix4x4f& world = renderer->GetWorldMatrix();
        // Multiplying by the world matrix makes these start from object space, so they are set
        // again for each renderer, before its passes are applied.
        builtins.SetMatrix(kBuiltinMatrixProjector, matrices.texture * world);
        builtins.SetMatrix(kBuiltinMatrixProjectorDistance, matrices.distance * world);
        builtins.SetMatrix(kBuiltinMatrixProjectorClip, matrices.clip * world);
        SetDeviceWorldMatrixAndType(world, renderer->GetTransformType());
        for (int pass = 0; pass < matrices.passCount; ++pass)
        {
            const VertexChannelMap* channels = material->SetPassWithShader(pass, matrices.shader, context, 0);
            if (channels == nullptr)
                continue;
            const int slotCount = renderer->GetMaterialCount();
            for (int slot = 0; slot < slotCount; ++slot)
            {
                // The renderer's own material is consulted only for the ignore flag; the subset
                // itself is drawn with the projector's pass, which is already set.
                const auto* own =
                    DynamicObjectCast<Material>(Object::IDToPointer(renderer->GetMaterial(slot).GetInstanceID()));
                if (!IgnoresProjector(own))
                    renderer->Render(renderer->GetSubsetIndex(slot), *channels);
            }
        }
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
