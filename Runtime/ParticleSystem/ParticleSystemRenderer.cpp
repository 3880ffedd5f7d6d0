// The particle renderer's stored form, bounds and draw.
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Meshes/StaticMeshVertexFormat.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/ParticleSorting.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"

namespace
{
StaticMeshVertexFormat s_ParticleVertexFormat(kParticleVertexChannels);

ParticleSystem* SystemOf(const Moxel::GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

// Visits root and, depth first in child order, every descendant system
// whose game object has no particle renderer of its own (a child with one
// is skipped with all its descendants).
template <class Visit>
void VisitRenderHierarchy(const ParticleSystem& root, Visit&& visit)
{
    visit(root);
    const Transform* transform = root.GetGameObjectPtr() != nullptr ? root.GetGameObject().QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        const Moxel::GameObject* child = transform->GetChild(i)->GetGameObjectPtr();
        const ParticleSystem* system = SystemOf(child);
        if (system != nullptr && child->QueryComponent<ParticleSystemRenderer>() == nullptr)
            VisitRenderHierarchy(*system, visit);
    }
}

// The world translation-rotation matrix of a system's transform.
Matrix4x4f TransformMatrixOf(const ParticleSystem& system)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    if (const Transform* transform = system.GetGameObject().QueryTransform())
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        matrix.SetTR(position, rotation);
    }
    return matrix;
}

// One temporary block, freed when the draw ends.
class TempBlock
{
public:
    explicit TempBlock(size_t bytes) : m_Pointer(bytes > 0 ? LabelAlloc(bytes, 16, kMemTempAllocId) : nullptr) {}
    ~TempBlock()
    {
        if (m_Pointer != nullptr)
            LabelFree(m_Pointer, kMemTempAllocId);
    }
    TempBlock(const TempBlock&) = delete;
    TempBlock& operator=(const TempBlock&) = delete;
    void* Get() const { return m_Pointer; }

private:
    void* m_Pointer;
};

// The viewport's width at the near plane, in world units.
float NearPlaneWidth(const Camera& camera)
{
    const Rectf rect = camera.GetCameraRect(false);
    const Vector3f left = camera.ScreenToWorldPoint(Vector3f(rect.x, rect.y, camera.GetNear()));
    const Vector3f right = camera.ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, camera.GetNear()));
    return Magnitude(right - left);
}
}  // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode)
{
    SetRenderable(false);
}

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_RenderMode);
    TRANSFER(m_MaxParticleSize);
    TRANSFER(m_CameraVelocityScale);
    TRANSFER(m_VelocityScale);
    TRANSFER(m_LengthScale);
    TRANSFER(m_SortingFudge);
    TRANSFER(m_NormalDirection);
    TRANSFER(m_SortMode);
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}

IMPLEMENT_OBJECT_TRANSFERS(ParticleSystemRenderer)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ParticleSystemRenderer);

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    m_MaxParticleSize = std::isnan(m_MaxParticleSize) ? 0.0f : std::max(m_MaxParticleSize, 0.0f);
    m_NormalDirection = std::isnan(m_NormalDirection) ? 0.0f : std::clamp(m_NormalDirection, 0.0f, 1.0f);
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    m_RenderMode = kParticleRenderBillboard;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    m_SortMode = kParticleSortNone;
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    m_LocalBounds = AABB{};
}

ParticleRenderSettings ParticleSystemRenderer::GetRenderSettings() const
{
    return ParticleRenderSettings{m_RenderMode, m_VelocityScale, m_LengthScale};
}

void ParticleSystemRenderer::UpdateSceneMembership()
{
    if (SystemOf(GetGameObjectPtr()) == nullptr)
    {
        QueueSceneUpdate(false);
        return;
    }
    SetRenderable(true);
    Super::UpdateSceneMembership();
    SetDirty();
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    const Transform* transform = GetRenderingTransform();
    m_LocalAABB = m_LocalBounds;
    if (transform == nullptr)
    {
        m_WorldMatrix.SetIdentity();
        m_WorldAABB = m_LocalBounds;
        return;
    }
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    m_WorldMatrix.SetTR(position, rotation);
    m_TransformType = kNoScaleTransform;
    m_WorldAABB = TransformAABBByPositionRotation(m_LocalBounds, position, rotation);
}

void ParticleSystemRenderer::SetLocalBounds(const AABB& bounds)
{
    m_LocalBounds = bounds;
    SetDirty();
    QueueSceneUpdate(true);
}

void ParticleSystemRenderer::UpdateHierarchyBounds(const ParticleSystem& root)
{
    const Transform* rendering = GetRenderingTransform();
    Vector3f position(0, 0, 0);
    Quaternionf rotation = Quaternionf::Identity();
    if (rendering != nullptr)
        rendering->GetPositionAndRotation(position, rotation);
    bool first = true;
    Vector3f low(0, 0, 0), high(0, 0, 0);
    VisitRenderHierarchy(root, [&](const ParticleSystem& system) {
        const ParticleSystemPlayback& playback = system.GetPlayback();
        AABB box{(playback.boundsMin + playback.boundsMax) * 0.5f, (playback.boundsMax - playback.boundsMin) * 0.5f};
        if (!system.GetConfig().moveWithTransform)
            box = InverseTransformAABBByPositionRotation(box, position, rotation);
        const Vector3f boxLow = box.center - box.extents, boxHigh = box.center + box.extents;
        if (first)
        {
            low = boxLow;
            high = boxHigh;
            first = false;
            return;
        }
        low = Vector3f(std::min(low.x, boxLow.x), std::min(low.y, boxLow.y), std::min(low.z, boxLow.z));
        high = Vector3f(std::max(high.x, boxHigh.x), std::max(high.y, boxHigh.y), std::max(high.z, boxHigh.z));
    });
    SetLocalBounds(AABB{(low + high) * 0.5f, (high - low) * 0.5f});
}

size_t ParticleSystemRenderer::CountHierarchyParticles(const ParticleSystem& root)
{
    size_t count = 0;
    VisitRenderHierarchy(root, [&count](const ParticleSystem& system) { count += system.GetParticles().GetCount(); });
    return count;
}

void ParticleSystemRenderer::Render(int /*subsetIndex*/, const VertexChannelMap& channels)
{
    CompleteParticleUpdate();
    ParticleSystem* system = SystemOf(GetGameObjectPtr());
    if (system == nullptr || CountHierarchyParticles(*system) == 0)
        return;
    DrawParticles(*system, channels);
}

bool ParticleSystemRenderer::DrawParticles(ParticleSystem& root, const VertexChannelMap& channels)
{
    const size_t total = CountHierarchyParticles(root);
    if (total == 0)
        return true;
    // Mesh particles are not drawn by this build.
    if (m_RenderMode == kParticleRenderMesh)
        return true;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return false;
    const Matrix4x4f view = device.GetViewMatrix();

    TempBlock renderData(total * (sizeof(ColorRGBA32) + sizeof(float)));
    auto* colors = static_cast<ColorRGBA32*>(renderData.Get());
    auto* sizes = reinterpret_cast<float*>(colors + total);

    const bool gathered = total > root.GetParticles().GetCount();
    ParticleBuffer gatheredParticles;
    TempBlock gatheredBlock(gathered ? ParticleBuffer::AttachedBytes(total, false, false, 0) : 0);
    Matrix4x4f object;
    object.SetIdentity();
    ParticleBuffer* particles = &root.GetParticles();
    if (gathered)
    {
        gatheredParticles.AttachExternal(gatheredBlock.Get(), total, false, false, 0);
        gatheredParticles.Resize(total);
        size_t cursor = 0;
        VisitRenderHierarchy(root, [&](const ParticleSystem& system) {
            const ParticleBuffer& source = system.GetParticles();
            const size_t n = source.GetCount();
            gatheredParticles.AppendFrom(source, cursor);
            if (system.GetConfig().moveWithTransform)
            {
                const Matrix4x4f toWorld = TransformMatrixOf(system);
                for (size_t i = cursor; i < cursor + n; ++i)
                {
                    gatheredParticles.position[i] = toWorld.MultiplyPoint3(gatheredParticles.position[i]);
                    gatheredParticles.velocity[i] = toWorld.MultiplyVector3(gatheredParticles.velocity[i]);
                    gatheredParticles.moduleVelocity[i] = toWorld.MultiplyVector3(gatheredParticles.moduleVelocity[i]);
                }
            }
            // The render data of the copied range, from its own system.
            system.ComputeRenderData(colors + cursor, sizes + cursor, 0, n);
            cursor += n;
        });
        particles = &gatheredParticles;
        SortParticles(view, *particles, m_SortMode, colors, sizes);
    }
    else
    {
        if (root.GetConfig().moveWithTransform)
            object = TransformMatrixOf(root);
        Matrix4x4f viewObject = view;
        viewObject *= object;
        SortParticles(viewObject, *particles, m_SortMode, nullptr, nullptr);
        root.ComputeRenderData(colors, sizes, 0, total);
    }

    ParticleQuadSetup setup;
    setup.renderMode = m_RenderMode;
    setup.viewObject = view;
    setup.viewObject *= object;
    setup.velocityScale = m_VelocityScale;
    setup.lengthScale = m_LengthScale;
    setup.cameraVelocityScale = m_CameraVelocityScale;
    if (const Camera* camera = GetRenderManager().GetCurrentCamera())
    {
        const float width = NearPlaneWidth(*camera) * m_MaxParticleSize;
        if (camera->GetOrthographic())
            setup.sizeLimitConstant = width;
        else if (camera->GetNear() > 0.0f)
        {
            setup.sizeLimitConstant = 0.0f;
            setup.sizeLimitSlope = -width / camera->GetNear();
        }
        setup.cameraVelocity = view.MultiplyVector3(camera->GetVelocity());
    }
    PrepareQuadSetup(setup, view, m_NormalDirection);

    Matrix4x4f identity;
    identity.SetIdentity();
    VertexDeclaration* declaration = s_ParticleVertexFormat.Get()->GetVertexDeclaration(channels.channelMask);
    for (size_t first = 0; first < total; first += kMaxParticlesPerChunk)
    {
        const size_t n = std::min(kMaxParticlesPerChunk, total - first);
        const uint32_t vertexCount = static_cast<uint32_t>(4 * n);
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo->AcquireChunk(sizeof(ParticleVertex), vertexCount, 0, kPrimitiveQuads, &vertices, &indices))
            return false;
        WriteParticleQuads(setup, *particles, colors, sizes, first, first + n, static_cast<ParticleVertex*>(vertices));
        vbo->CommitChunk(vertexCount, 0);
        device.SetWorldMatrix(identity);
        device.SetViewMatrix(identity);
        vbo->DrawCommittedChunk(channels, declaration);
        device.SetViewMatrix(view);
    }
    return true;
}
