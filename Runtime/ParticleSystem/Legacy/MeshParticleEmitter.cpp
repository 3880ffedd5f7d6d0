/*
 * Places newly spawned particles on sub-mesh 0 of a mesh and pushes them along its normals. The
 * base emitter appends zeroed particles and calls InitParticles, which copies the mesh data into a
 * MeshSource, lets ChooseSource pick one way of placing the batch, and then fills each particle
 * through the base class's Draw helpers. All draws come from the mesh emitter's own shared
 * generator, so their order decides the result. The mesh reference arrives through a watcher on
 * the mesh filter, installed in InitializeClass and removed in CleanupClass.
 */
#include "Runtime/ParticleSystem/Legacy/MeshParticleEmitter.h"

#include <cmath>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
void ReseedMeshRandom() { ReseedLegacyRandom(LegacyGenerator::kMeshEmitter); }

// The emitter starts its particles on the mesh its game object's filter holds.
void FollowFilterMesh(Moxel::GameObject& gameObject, int32_t mesh)
{
    // The class query is what justifies the static_cast. Objects without a mesh emitter are left
    // alone.
    auto* emitter =
        static_cast<MeshParticleEmitter*>(gameObject.QueryComponentDerivedFrom(MeshParticleEmitter::kClassID));
    if (emitter != nullptr && emitter->GetMesh() != mesh)
        emitter->SetMesh(mesh);
}

// Sub-mesh 0 of a usable mesh, read once per spawn.
class MeshSource
{
public:
    // Any early return leaves m_Positions empty, which is how IsUsable reports failure. The index
    // pointer is borrowed from the mesh, so the mesh must stay alive and unchanged while this
    // object is used.
    explicit MeshSource(const Mesh* mesh) : m_Positions(kMemTempAllocId), m_Normals(kMemTempAllocId)
    {
        // The sub-mesh count is tested first because GetSubMesh(0) needs a sub-mesh to exist.
        if (mesh == nullptr || mesh->GetSubMeshCount() < 1 || mesh->GetSubMesh(0).indexCount == 0 ||
            mesh->GetVertexCount() <= 0)
            return;
        const size_t vertexCount = static_cast<size_t>(mesh->GetVertexCount());
        m_Positions.resize_uninitialized(vertexCount);
        mesh->GetVertices(m_Positions.data());
        // Without a normal channel m_Normals stays empty, Normal returns zero, and the particles
        // get no push along normals.
        if ((mesh->GetChannelMask() & (1u << kShaderChannelNormal)) != 0)
        {
            m_Normals.resize_uninitialized(vertexCount);
            mesh->GetNormals(m_Normals.data());
        }
        const Mesh::SubMesh& subMesh = mesh->GetSubMesh(0);
        m_Indices = mesh->GetSubMeshIndexData(0);
        // Missing index data counts as zero indices, so DrawTriangle gives up before it reads
        // m_Indices. The positions remain usable, and the caller falls back on a random vertex.
        m_IndexCount = m_Indices != nullptr ? subMesh.indexCount : 0;
        m_BaseVertex = subMesh.baseVertex;
        m_Topology = subMesh.topology;
    }

    bool IsUsable() const { return !m_Positions.empty(); }
    bool HasNormals() const { return !m_Normals.empty(); }
    size_t GetVertexCount() const { return m_Positions.size(); }
    int32_t GetTopology() const { return m_Topology; }
    const Vector3f& Position(size_t vertex) const { return m_Positions[vertex]; }
    Vector3f Normal(size_t vertex) const { return HasNormals() ? m_Normals[vertex] : Vector3f(0, 0, 0); }

    // The vertex an index names, or false when it lies outside the vertices.
    bool Vertex(size_t index, size_t& vertex) const
    {
        // The index itself is not checked here and must be below m_IndexCount. With a base vertex
        // of 100, index 5 names vertex 105. The result is written even when the return value is
        // false.
        vertex = static_cast<size_t>(m_Indices[index]) + m_BaseVertex;
        return vertex < m_Positions.size();
    }

    // The first index of a triangle to start on, drawn from the generator;
    // false when the sub-mesh has none to offer.
    bool DrawTriangle(LegacyRandom& random, size_t& firstIndex) const
    {
        if (m_Topology == kMeshTopologyTriangles)
        {
            if (m_IndexCount < 3)
                return false;
            // Picks a whole triangle: 12 indices hold 4 triangles, so a word of 10 gives 10 % 4 =
            // 2 and first index 6. A list gets this one try, unlike a strip.
            firstIndex = random.NextWord() % (m_IndexCount / 3) * 3;
            return IsUsableTriangle(firstIndex, false);
        }
        // A strip position p closes the triangle p-2, p-1, p. Each position is
        // tried at most once, so a strip of degenerate triangles ends the walk.
        if (m_IndexCount < 3)
            return false;
        // Each strip index but the last two starts a triangle. Six indices give 4 starts, and a
        // draw of 2 tries 2, 3, 0, 1. The walk takes one draw however long it runs.
        const size_t positions = m_IndexCount - 2;
        const size_t start = random.NextWord() % positions;
        for (size_t step = 0; step < positions; ++step)
        {
            const size_t candidate = (start + step) % positions;
            // Strips repeat vertices to join their pieces, so triangles that name a vertex twice
            // are passed over.
            if (IsUsableTriangle(candidate, true))
            {
                firstIndex = candidate;
                return true;
            }
        }
        return false;
    }

    // a·P0 + b·P1 + (1 − a − b)·P2 of positions and normals.
    void Interpolate(size_t firstIndex, float a, float b, Vector3f& point, Vector3f& normal) const
    {
        // The results of Vertex are ignored, so firstIndex must be one that DrawTriangle has
        // accepted.
        size_t v[3];
        for (size_t k = 0; k < 3; ++k)
            Vertex(firstIndex + k, v[k]);
        const float c = 1.0f - a - b;
        point = Position(v[0]) * a + Position(v[1]) * b + Position(v[2]) * c;
        // The blended normal is not of unit length; InitParticles normalizes it after the
        // transform.
        normal = Normal(v[0]) * a + Normal(v[1]) * b + Normal(v[2]) * c;
    }

private:
    // Checks that all three indices name existing vertices. The distinct test compares vertex
    // numbers, not positions.
    bool IsUsableTriangle(size_t firstIndex, bool distinct) const
    {
        size_t v[3];
        for (size_t k = 0; k < 3; ++k)
            if (!Vertex(firstIndex + k, v[k]))
                return false;
        return !distinct || (v[0] != v[1] && v[1] != v[2] && v[0] != v[2]);
    }

    DynamicArray<Vector3f> m_Positions;
    DynamicArray<Vector3f> m_Normals;
    const uint16_t* m_Indices = nullptr;
    size_t m_IndexCount = 0;
    size_t m_BaseVertex = 0;
    int32_t m_Topology = kMeshTopologyNone;
};

// Chosen once per InitParticles call. Only kTriangles can still change for a single particle, when
// no triangle can be drawn.
enum class EmissionSource
{
    kNone,
    kSystematic,
    kTriangles,
    kZeroed,
    kRandomVertex
};

// Without a usable mesh a particle starts at the emitter.
EmissionSource ChooseSource(const MeshSource& source, bool systematic, bool interpolateTriangles)
{
    if (!source.IsUsable())
        return EmissionSource::kNone;
    // Systematic emission wins over triangle interpolation when both are set.
    if (systematic)
        return EmissionSource::kSystematic;
    if (!interpolateTriangles)
        return EmissionSource::kRandomVertex;
    const int32_t topology = source.GetTopology();
    return topology == kMeshTopologyTriangles || topology == kMeshTopologyTriangleStrip ? EmissionSource::kTriangles
                                                                                        : EmissionSource::kZeroed;
}

// A vector of length 1e-5 or less gives zero instead of a division by almost nothing. (0, 3, 4)
// becomes (0, 0.6, 0.8).
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 1e-5f ? v * (1.0f / length) : Vector3f(0, 0, 0);
}
}  // namespace

template <class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(m_Systematic, "m_Systematic");
    transfer.Align();
    transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
    // Values just read go back through the setter, which turns NaN and infinity into 0.
    if constexpr (TransferFunction::kIsReading)
        SetNormalVelocity(m_MinNormalVelocity, m_MaxNormalVelocity);
}

IMPLEMENT_OBJECT_TRANSFERS(MeshParticleEmitter)

void MeshParticleEmitter::InitializeClass()
{
    GetGlobalCallbacks().didLoadScene.Register(&ReseedMeshRandom);
    MeshFilter::SetMeshWatcher(&FollowFilterMesh);
}

void MeshParticleEmitter::CleanupClass()
{
    // The watcher is cleared so that a mesh filter no longer calls into this class after its
    // cleanup.
    MeshFilter::SetMeshWatcher(nullptr);
    GetGlobalCallbacks().didLoadScene.Unregister(&ReseedMeshRandom);
}

void MeshParticleEmitter::Reset()
{
    // The vertex cursor is kept along with the mesh reference.
    Super::Reset();
    m_InterpolateTriangles = false;
    m_Systematic = false;
    m_MinNormalVelocity = 0.0f;
    m_MaxNormalVelocity = 0.0f;
}

void MeshParticleEmitter::SetSources(bool interpolateTriangles, bool systematic)
{
    m_InterpolateTriangles = interpolateTriangles;
    m_Systematic = systematic;
}

void MeshParticleEmitter::SetNormalVelocity(float minVelocity, float maxVelocity)
{
    // The two bounds are not put in order, and negative speeds are kept; those push particles
    // against the normal.
    m_MinNormalVelocity = FiniteOrDefault(minVelocity, 0.0f);
    m_MaxNormalVelocity = FiniteOrDefault(maxVelocity, 0.0f);
}

// Fills the particles from first to the end; those before it are already alive and are not
// touched. The rotation is the identity when simulating in local space, so mesh points are then
// only scaled.
void MeshParticleEmitter::InitParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity,
                                        const Matrix3x3f& rotation, size_t first)
{
    LegacyRandom& random = GetLegacyRandom(LegacyGenerator::kMeshEmitter);
    const SpawnFrame frame = CurrentSpawnFrame(baseVelocity, rotation);
    Matrix3x3f scale;
    scale.SetIdentity();
    if (Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponent<Transform>() : nullptr)
    {
        Matrix4x4f worldScale;
        transform->GetWorldScale(worldScale);
        scale.FromMatrix4x4(worldScale);
    }
    // Normals take the inverse transpose so that they stay perpendicular to the surface under
    // uneven scale. With scale (2, 1, 1) and no rotation, the normal (0.707, 0.707, 0) comes out,
    // once normalized, as (0.447, 0.894, 0).
    Matrix3x3f normalMatrix = rotation * scale;
    normalMatrix.InvertTranspose();

    const MeshSource source(DynamicObjectCast<Mesh>(InstanceIDToObject(m_Mesh.GetInstanceID())));
    const EmissionSource kind = ChooseSource(source, m_Systematic, m_InterpolateTriangles);
    for (size_t i = first; i < particles.size(); ++i)
    {
        // Topologies without triangles leave the particle zeroed: it dies at once.
        if (kind == EmissionSource::kZeroed)
            continue;
        LegacyParticle& particle = particles[i];
        Vector3f point(0, 0, 0);
        Vector3f normal(0, 0, 0);
        size_t vertex = 0;
        bool fromVertex = kind == EmissionSource::kRandomVertex;
        if (kind == EmissionSource::kSystematic)
        {
            // The cursor outlives a change of mesh, so it may lie beyond a smaller one and then
            // starts over.
            if (static_cast<size_t>(m_VertexCursor) >= source.GetVertexCount())
                m_VertexCursor = 0;
            vertex = static_cast<size_t>(m_VertexCursor);
            fromVertex = true;
            // The cursor carries over between spawns: on 4 vertices, a batch of 3 takes 0, 1, 2
            // and the next batch starts at 3, then 0.
            m_VertexCursor = vertex + 1 >= source.GetVertexCount() ? 0 : m_VertexCursor + 1;
        }
        else if (kind == EmissionSource::kRandomVertex)
            vertex = random.NextWord() % source.GetVertexCount();
        DrawEnergy(particle, random, frame.deltaTime);
        if (size_t firstIndex = 0; kind == EmissionSource::kTriangles)
        {
            if (source.DrawTriangle(random, firstIndex))
            {
                float a = random.Next01();
                float b = random.Next01();
                // Folds the half of the unit square outside the triangle back into it, which keeps
                // the points evenly spread. a = 0.7 and b = 0.6 become 0.3 and 0.4, leaving 0.3
                // for the third corner.
                if (a + b > 1.0f)
                {
                    a = 1.0f - a;
                    b = 1.0f - b;
                }
                source.Interpolate(firstIndex, a, b, point, normal);
            }
            else
            {
                // A sub-mesh without a usable triangle falls back on a random vertex.
                vertex = random.NextWord() % source.GetVertexCount();
                fromVertex = true;
            }
        }
        if (fromVertex)
        {
            point = source.Position(vertex);
            normal = source.Normal(vertex);
        }
        // Assigns the position, so it has to come before the mesh point is added.
        DrawStartPlace(particle, random, frame);
        // Scale is applied before rotation, matching the order in normalMatrix.
        particle.position += rotation.MultiplyVector3(scale.MultiplyVector3(point));
        const float normalSpeed = random.Range(m_MinNormalVelocity, m_MaxNormalVelocity);
        // The push goes into the velocity passed to DrawMotion, not into frame.baseVelocity, so
        // the offset drawn by DrawStartPlace leaves it out.
        const Vector3f startVelocity =
            baseVelocity + NormalizedOrZero(normalMatrix.MultiplyVector3(normal)) * normalSpeed;
        DrawMotion(particle, random, frame, startVelocity);
        DrawSize(particle, random);
    }
}
