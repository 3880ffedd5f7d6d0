// The particle renderer's stored form, bounds and draw.
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraNearPlane.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Meshes/StaticMeshVertexFormat.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDescriptor.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/ParticleSorting.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"

namespace
{
// Draws a particle system together with the descendant systems that have no renderer of their own,
// and keeps the bounds and mesh cache the drawing needs. Render first completes the particle jobs,
// then DrawParticles gathers, sorts and colours the particles and writes them as view-space quads,
// or passes them to DrawMeshParticles for batches of mesh copies. CacheMeshes turns the stored
// mesh references into raw pointers and triangle lists, which OnMeshChanged drops again when a
// mesh is modified or deleted. Visibility changes are passed to the system, which culls itself or
// catches up.
StaticMeshVertexFormat s_ParticleVertexFormat(kParticleVertexChannels);

ParticleSystem* SystemOf(const Moxel::GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

// Visits root and, depth first in child order, every descendant system
// whose game object has no particle renderer of its own (a child with one
// is skipped with all its descendants).
template <class System, class Visit>
void VisitRenderHierarchy(System& root, Visit&& visit)
{
    visit(root);
    const Transform* transform = root.GetGameObjectPtr() != nullptr ? root.GetGameObject().QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        const Moxel::GameObject* child = transform->GetChild(i)->GetGameObjectPtr();
        ParticleSystem* system = SystemOf(child);
        // A child without a particle system ends the descent as well, so systems further below it
        // are not reached. SystemOf returns null for a null game object, which keeps the query on
        // child from being made on null.
        if (system != nullptr && child->QueryComponent<ParticleSystemRenderer>() == nullptr)
            VisitRenderHierarchy(*system, visit);
    }
}

// The world translation-rotation matrix of a system's transform.
Matrix4x4f TransformMatrixOf(const ParticleSystem& system)
{
    Matrix4x4f matrix;
    // Stays the identity when the game object has no transform. Scale is not part of the matrix.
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
    // Zero bytes allocate nothing and leave Get returning null, which lets a caller declare a
    // block it needs only in some cases.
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

void HandleMeshDeleted(Object* receiver, int, MessageData& data)
{
    // The message carries the mesh address as an integer; other message types and a zero value are
    // ignored. OnMeshChanged only compares the address and reads nothing through it.
    if (data.type == Mesh::kClassID && data.value != 0)
        static_cast<ParticleSystemRenderer*>(receiver)->OnMeshChanged(*reinterpret_cast<const Mesh*>(data.value));
}

// The triangle list of a mesh's only sub-mesh, counted from vertex 0;
// triangles naming a vertex past the vertex count are left out.
std::vector<uint16_t> TriangleListOf(const Mesh& mesh)
{
    std::vector<uint16_t> list;
    ReadSubMeshTriangles(mesh, list);
    const Mesh::SubMesh& subMesh = mesh.GetSubMesh(0);
    const uint32_t vertices = static_cast<uint32_t>(std::max(mesh.GetVertexCount(), 0));
    std::vector<uint16_t> kept;
    kept.reserve(list.size());
    // The bound k + 2 leaves out an incomplete triangle at the end: 7 indices give two triangles,
    // starting at 0 and 3.
    for (size_t k = 0; k + 2 < list.size(); k += 3)
    {
        // Adding the base vertex here means later code can use the indices directly: with base
        // vertex 100, index 5 becomes 105.
        const uint32_t a = subMesh.baseVertex + list[k], b = subMesh.baseVertex + list[k + 1],
                       c = subMesh.baseVertex + list[k + 2];
        // The whole triangle goes, not just the bad corner, so the length of the kept list stays a
        // multiple of three.
        if (a >= vertices || b >= vertices || c >= vertices)
            continue;
        // Below the vertex count, which a usable mesh keeps within 16 bits.
        kept.insert(kept.end(), {static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)});
    }
    return kept;
}

// A mesh the batches can draw: present, with vertices, at most a batch's worth.
bool IsDrawableMesh(const Mesh* mesh)
{
    return mesh != nullptr && mesh->GetVertexCount() > 0 &&
           static_cast<uint32_t>(mesh->GetVertexCount()) <= kMaxMeshBatchVertices;
}
}  // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode)
{
    // Not renderable until UpdateSceneMembership finds a particle system on the same game object.
    SetRenderable(false);
}

void ParticleSystemRenderer::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleMeshDeleted,
                                              kOnDidModifyMeshDelete.parameterType);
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
    // The strings are the names in the stored data. The first slot has no number, so slot 1 is
    // stored as "m_Mesh1"; renaming one would lose that reference in data already written.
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
    // NaN needs its own test: std::max and std::clamp compare with less-than, which is false for
    // NaN, and would hand it through.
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

void ParticleSystemRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    CacheMeshes();
}

void ParticleSystemRenderer::CleanupBeforeDestroy()
{
    // Takes the user nodes off the meshes' lists before the base class cleans up, so no mesh keeps
    // a link to a renderer that is going away.
    for (int slot = 0; slot < kMaxParticleMeshes; ++slot)
        ClearMeshSlot(slot);
    Super::CleanupBeforeDestroy();
}

void ParticleSystemRenderer::SetMesh(int slot, int32_t meshInstanceID)
{
    MOXEL_ASSERT(slot >= 0 && slot < kMaxParticleMeshes);
    // Only the stored reference changes here. The cache is then rebuilt for all slots, because
    // cached slots are packed and need not match the stored ones.
    m_Meshes[slot].SetInstanceID(meshInstanceID);
    CacheMeshes();
}

void ParticleSystemRenderer::ClearMeshSlot(int slot)
{
    m_CachedMeshes[slot] = nullptr;
    m_CachedTriangles[slot].clear();
    m_MeshUsers[slot].RemoveFromList();
}

// Rebuilds the cache from the stored references. Meshes that are absent or do not have exactly one
// sub-mesh are passed over silently, those with an unusable vertex count with an error. The rest
// are packed to the front: with references empty, A, empty, B the cache holds A and B in slots 0
// and 1. DrawMeshParticles stops at the first empty slot and depends on this packing.
void ParticleSystemRenderer::CacheMeshes()
{
    // All slots are released first, so every user node is unlinked before it may be added to a
    // mesh again.
    for (int slot = 0; slot < kMaxParticleMeshes; ++slot)
        ClearMeshSlot(slot);
    int packed = 0;
    for (const PPtr<Mesh>& reference : m_Meshes)
    {
        Mesh* mesh = DynamicObjectCast<Mesh>(InstanceIDToObject(reference.GetInstanceID()));
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
            continue;
        if (!IsDrawableMesh(mesh))
        {
            LogError(FormatTempString("Particle mesh \"%s\" has %d vertices; a particle mesh holds 1 to %u. "
                                      "It is not drawn.",
                                      mesh->GetName(), mesh->GetVertexCount(), kMaxMeshBatchVertices)
                         .c_str(),
                     0, GetInstanceID());
            continue;
        }
        m_CachedMeshes[packed] = mesh;
        m_CachedTriangles[packed] = TriangleListOf(*mesh);
        // A mesh used in several slots is linked through its first slot only. One notification is
        // enough, since OnMeshChanged clears every slot that holds the mesh.
        const bool linked =
            std::any_of(m_CachedMeshes, m_CachedMeshes + packed, [mesh](const Mesh* other) { return other == mesh; });
        if (!linked)
            mesh->AddUser(m_MeshUsers[packed]);
        ++packed;
    }
}

void ParticleSystemRenderer::OnMeshChanged(const Mesh& mesh)
{
    for (int slot = 0; slot < kMaxParticleMeshes; ++slot)
        if (m_CachedMeshes[slot] == &mesh)
            ClearMeshSlot(slot);
}

int ParticleSystemRenderer::GetCachedMeshCount() const
{
    return static_cast<int>(std::count_if(m_CachedMeshes, m_CachedMeshes + kMaxParticleMeshes,
                                          [](const Mesh* mesh) { return mesh != nullptr; }));
}

ParticleRenderSettings ParticleSystemRenderer::GetRenderSettings() const
{
    return ParticleRenderSettings{m_RenderMode, m_VelocityScale, m_LengthScale};
}

void ParticleSystemRenderer::UpdateSceneMembership()
{
    // Without a system on the game object there is nothing to draw, so the renderer is queued as
    // out of the scene and the base class is not asked.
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
    // The local box is the one last given to SetLocalBounds. It is turned and moved but not
    // scaled, in keeping with a world matrix built from position and rotation alone; with no
    // transform, local and world space coincide.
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
    // Changed bounds also change the world box, so the scene has to take the renderer up again.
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
        // Turns corners into centre and half size: a minimum of -1 and a maximum of 3 on one axis
        // give centre 1 and extent 2.
        AABB box{(playback.boundsMin + playback.boundsMax) * 0.5f, (playback.boundsMax - playback.boundsMin) * 0.5f};
        // A system that does not move with its transform keeps its bounds in world space. They are
        // brought into this renderer's space, because UpdateTransformInfo applies position and
        // rotation to the merged box again.
        if (!system.GetConfig().moveWithTransform)
            box = InverseTransformAABBByPositionRotation(box, position, rotation);
        const Vector3f boxLow = box.center - box.extents, boxHigh = box.center + box.extents;
        // The first box is taken whole. Merging it with the zero start values would stretch the
        // bounds to the origin even when no particle is near it.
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

void ParticleSystemRenderer::PrepareHierarchyRotationAxes(ParticleSystem& root)
{
    VisitRenderHierarchy(root, [](ParticleSystem& system) {
        // Both the living and the pending particles get axes. A failure is logged and the visit
        // goes on to the remaining systems.
        if (!system.GetParticles().EnsureRotationAxis() || !system.GetPendingParticles().EnsureRotationAxis())
            LogError("A particle system could not make room for its particles' rotation axes", 0,
                     system.GetInstanceID());
    });
}

size_t ParticleSystemRenderer::CountHierarchyParticles(const ParticleSystem& root)
{
    size_t count = 0;
    VisitRenderHierarchy(root, [&count](const ParticleSystem& system) { count += system.GetParticles().GetCount(); });
    return count;
}

void ParticleSystemRenderer::BecameVisible()
{
    Super::BecameVisible();
    // Uncull does nothing for a system that was not culled, so this may be called on every change
    // to visible.
    if (ParticleSystem* system = SystemOf(GetGameObjectPtr()))
        system->Uncull();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    if (ParticleSystem* system = SystemOf(GetGameObjectPtr()))
        system->CullIfHidden();
}

void ParticleSystemRenderer::Render(int /*subsetIndex*/, const VertexChannelMap& channels)
{
    // The jobs without collision may still be writing particles at this point; counting or sorting
    // before they end would race with them.
    CompleteParticleUpdate();
    ParticleSystem* system = SystemOf(GetGameObjectPtr());
    if (system == nullptr || CountHierarchyParticles(*system) == 0)
        return;
    DrawParticles(*system, channels);
}

// Returns false only when the device has no dynamic vertex buffer or a chunk cannot be acquired;
// having nothing to draw counts as success.
bool ParticleSystemRenderer::DrawParticles(ParticleSystem& root, const VertexChannelMap& channels)
{
    const size_t total = CountHierarchyParticles(root);
    if (total == 0)
        return true;
    if (m_RenderMode == kParticleRenderMesh)
        PrepareHierarchyRotationAxes(root);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return false;
    const Matrix4x4f view = device.GetViewMatrix();

    // Sheet positions only when the root plays a sheet; the systems it
    // gathers without one show frame 0.
    const bool sheet = root.UsesTextureSheet();
    // One block holds three arrays in a row: colours, sizes and, with a sheet, sheet positions.
    // For 100 particles the sizes start after 100 colours and the sheet positions 100 floats
    // later.
    TempBlock renderData(total * (sizeof(ColorRGBA32) + sizeof(float) * (sheet ? 2 : 1)));
    auto* colors = static_cast<ColorRGBA32*>(renderData.Get());
    auto* sizes = reinterpret_cast<float*>(colors + total);
    float* sheetPositions = sheet ? sizes + total : nullptr;

    // True as soon as a descendant contributes a particle. Otherwise the root's own buffer is
    // drawn in place, without a copy.
    const bool gathered = total > root.GetParticles().GetCount();
    ParticleBuffer gatheredParticles;
    // Mesh particles turn about their axes, which the copies keep.
    const bool withAxes = m_RenderMode == kParticleRenderMesh;
    TempBlock gatheredBlock(gathered ? ParticleBuffer::AttachedBytes(total, withAxes, false, 0) : 0);
    Matrix4x4f object;
    object.SetIdentity();
    ParticleBuffer* particles = &root.GetParticles();
    if (gathered)
    {
        gatheredParticles.AttachExternal(gatheredBlock.Get(), total, withAxes, false, 0);
        gatheredParticles.Resize(total);
        size_t cursor = 0;
        VisitRenderHierarchy(root, [&](const ParticleSystem& system) {
            const ParticleBuffer& source = system.GetParticles();
            const size_t n = source.GetCount();
            gatheredParticles.AppendFrom(source, cursor);
            // The gathered buffer is in world space, so that one identity object matrix serves all
            // systems. Particles of a system that does not move with its transform are there
            // already.
            if (system.GetConfig().moveWithTransform)
            {
                const Matrix4x4f toWorld = TransformMatrixOf(system);
                for (size_t i = cursor; i < cursor + n; ++i)
                {
                    gatheredParticles.position[i] = toWorld.MultiplyPoint3(gatheredParticles.position[i]);
                    // Velocities and axes are directions: they are rotated without the translation
                    // that positions get.
                    gatheredParticles.velocity[i] = toWorld.MultiplyVector3(gatheredParticles.velocity[i]);
                    gatheredParticles.moduleVelocity[i] = toWorld.MultiplyVector3(gatheredParticles.moduleVelocity[i]);
                    if (Vector3f* axes = gatheredParticles.rotationAxis())
                        axes[i] = toWorld.MultiplyVector3(axes[i]);
                }
            }
            // The render data of the copied range, from its own system.
            system.ComputeRenderData(colors + cursor, sizes + cursor, 0, n,
                                     sheetPositions != nullptr ? sheetPositions + cursor : nullptr);
            cursor += n;
        });
        particles = &gatheredParticles;
        // Colours and sizes were computed per system, from that system's own modules, so they must
        // be sorted along with the particles.
        SortParticles(view, *particles, m_SortMode, colors, sizes, sheetPositions);
    }
    else
    {
        if (root.GetConfig().moveWithTransform)
            object = TransformMatrixOf(root);
        Matrix4x4f viewObject = view;
        viewObject *= object;
        // Here the order is reversed: the particles are sorted before any render data exists, and
        // ComputeRenderData then fills the arrays in the sorted order. The particles are in object
        // space, hence the combined matrix for the sort.
        SortParticles(viewObject, *particles, m_SortMode, nullptr, nullptr);
        root.ComputeRenderData(colors, sizes, 0, total, sheetPositions);
    }

    ParticleQuadSetup setup;
    setup.renderMode = m_RenderMode;
    setup.viewObject = view;
    setup.viewObject *= object;
    setup.velocityScale = m_VelocityScale;
    setup.lengthScale = m_LengthScale;
    setup.cameraVelocityScale = m_CameraVelocityScale;
    setup.sheetPositions = sheetPositions;
    root.GetUVTileCounts(setup.tilesX, setup.tilesY);
    if (const Camera* camera = GetRenderManager().GetCurrentCamera())
    {
        // The widest a particle may be at the near plane. An orthographic view keeps that limit at
        // all depths; in perspective it is a slope over view depth, which is negative ahead of the
        // camera: width 1 with a near distance of 0.5 gives -2, so depth -10 allows 20. With no
        // camera, or a near distance of 0 or less, the setup's own limits stay.
        const float width = GetNearPlaneWidth(*camera) * m_MaxParticleSize;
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
    if (m_RenderMode == kParticleRenderMesh)
        return DrawMeshParticles(*particles, object, colors, sizes, setup, channels);

    Matrix4x4f identity;
    identity.SetIdentity();
    VertexDeclaration* declaration = s_ParticleVertexFormat.Get()->GetVertexDeclaration(channels.channelMask);
    // Particles go out in chunks of at most kMaxParticlesPerChunk, four vertices each. The quad
    // primitive needs no indices, so zero are requested.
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
        // The quads were written with viewObject already applied, so the device must not transform
        // them again. The view is put back after each draw, which also leaves it right if the next
        // chunk cannot be acquired.
        device.SetWorldMatrix(identity);
        device.SetViewMatrix(identity);
        vbo->DrawCommittedChunk(channels, declaration);
        device.SetViewMatrix(view);
    }
    return true;
}

bool ParticleSystemRenderer::DrawMeshParticles(const ParticleBuffer& particles, const Matrix4x4f& object,
                                               const ColorRGBA32* colors, const float* sizes,
                                               const ParticleQuadSetup& setup, const VertexChannelMap& channels)
{
    const uint32_t requested = channels.channelMask;
    const Mesh* usable[kMaxParticleMeshes];
    int meshCount = 0;
    int uvCount = 0;
    for (int slot = 0; slot < kMaxParticleMeshes; ++slot)
    {
        // A mesh may have grown past a batch since it was cached.
        const Mesh* mesh = m_CachedMeshes[slot];
        // Stops rather than skips, so that usable[j] and m_CachedTriangles[j] keep speaking of the
        // same slot below.
        if (mesh == nullptr || m_CachedTriangles[slot].empty() || !IsDrawableMesh(mesh))
            break;
        usable[meshCount++] = mesh;
        for (int k = 0; k < 4; ++k)
            if ((mesh->GetChannelMask() & requested & MeshChannelBit(kMeshChannelUV0 + k)) != 0)
                uvCount = std::max(uvCount, k + 1);
    }
    if (meshCount == 0)
        return true;
    ParticleMeshSource sources[kMaxParticleMeshes];
    for (int j = 0; j < meshCount; ++j)
        sources[j].Read(*usable[j], requested, uvCount, m_CachedTriangles[j].data(),
                        static_cast<uint32_t>(m_CachedTriangles[j].size()));

    uint32_t normalTangentMask = requested & kMeshParticleNormalsAndTangents;
    // A requested tangent brings the normal into the written vertices even if the shader did not
    // ask for it.
    if ((requested & MeshChannelBit(kMeshChannelTangent)) != 0)
        normalTangentMask |= MeshChannelBit(kMeshChannelNormal);
    // The last term sets uvCount bits from bit 3 upwards: for 2 it is 32 - 8 = 24, bits 3 and 4,
    // and for 0 it is 0.
    const uint32_t outputMask = normalTangentMask | MeshChannelBit(kMeshChannelPosition) |
                                MeshChannelBit(kMeshChannelColor) | ((8u << uvCount) - 8u);
    const MeshParticleLayout layout = MakeMeshParticleLayout(outputMask, uvCount);
    const MeshVertexFormat* format = GetMeshVertexFormatManager().GetVertexFormatForChannels(outputMask);

    const size_t count = particles.GetCount();
    TempBlock choiceBlock(count);
    auto* meshOf = static_cast<uint8_t*>(choiceBlock.Get());
    for (size_t i = 0; i < count; ++i)
        meshOf[i] = static_cast<uint8_t>(ChooseParticleMesh(particles.randomSeed[i], meshCount));

    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return false;
    const Matrix4x4f view = device.GetViewMatrix();
    for (size_t first = 0; first < count;)
    {
        // Covers particles from first up to batch.end, with the vertex and index totals that the
        // chunk is then acquired for; the writing loop below must fill exactly that range.
        const MeshBatch batch = PlanMeshBatch(meshOf, first, count, sources);
        // Every usable mesh fits a batch alone; one that does not ends the draw.
        if (batch.end == first)
            return true;
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo->AcquireChunk(layout.stride, batch.vertexCount, batch.indexCount, kPrimitiveTriangles, &vertices,
                               &indices))
            return false;
        auto* vertexOut = static_cast<uint8_t*>(vertices);
        auto* indexOut = static_cast<uint16_t*>(indices);
        uint32_t written = 0;
        for (size_t i = first; i < batch.end; ++i)
        {
            const ParticleMeshSource& mesh = sources[meshOf[i]];
            const Matrix4x4f turn = MeshParticleMatrix(particles, i);
            // Depth is taken in view space for the size limit only; the vertices themselves are
            // written in object space.
            const float depth = setup.viewObject.MultiplyPoint3(particles.position[i]).z;
            WriteMeshParticleVertices(normalTangentMask, layout, mesh, turn, DrawnSize(setup, sizes[i], depth),
                                      colors[i], vertexOut);
            vertexOut += static_cast<size_t>(mesh.vertexCount) * layout.stride;
            for (uint32_t k = 0; k < mesh.indexCount; ++k)
                *indexOut++ = static_cast<uint16_t>(mesh.indices[k] + written);
            written += mesh.vertexCount;
        }
        vbo->CommitChunk(batch.vertexCount, batch.indexCount);
        // Unlike the quads, these vertices still need the view and object transforms, so the real
        // matrices are set.
        device.SetViewMatrix(view);
        device.SetWorldMatrix(object);
        vbo->DrawCommittedChunk(channels, format->GetVertexDeclaration(requested));
        first = batch.end;
    }
    return true;
}
