// Mesh particles: which meshes the renderer caches and packs, the batches a
// draw is split into, the copies the writers make of a mesh, the masks the
// writers take, and a mesh that goes away or is too large to draw.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/ParticleSystem/ParticleMeshParticles.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"
#include "Tests/Runtime/ParticleSystem/ParticleTolerances.h"
#include "Tests/Support/LogCapture.h"

namespace
{
const uint16_t kOneTriangle[] = {0, 1, 2};

// The fixture sets up one object with a system and a renderer in mesh mode, and binds position and
// colour only. That is why the tests that read vertices back build their layout from mask 0x5: any
// other mask would give other offsets and another stride.
class MeshParticles : public ParticleScene
{
protected:
    MeshParticles()
    {
        m_Object = MakeGameObject();
        m_System = AddSystem(*m_Object);
        m_Renderer = AddRenderer(*m_Object);
        m_Renderer->SetRenderMode(kParticleRenderMesh);
        m_Channels.Bind(kShaderChannelVertex, 0);
        m_Channels.Bind(kShaderChannelColor, 1);
    }
    // Meshes are kept by instance ID and not by pointer, because a test may destroy one itself.
    // Its ID then no longer resolves and is passed over, where a stored pointer would dangle and
    // be destroyed twice.
    ~MeshParticles() override
    {
        for (int32_t id : m_MeshIDs)
            if (Object* mesh = Object::IDToPointer(id))
                DestroySingleObject(mesh);
    }

    // A fan of triangles over vertexCount vertices along x, in subMeshes
    // sub-meshes that all hold the first triangle.
    Mesh& MakeMesh(int vertexCount, int subMeshes = 1, int32_t topology = kMeshTopologyTriangles)
    {
        Mesh* mesh = ProduceObject<Mesh>();
        m_MeshIDs.push_back(mesh->GetInstanceID());
        std::vector<Vector3f> positions(static_cast<size_t>(vertexCount));
        // The y coordinate alternates between 0 and 1, so the first triangle has an area and
        // vertex 1 is (1, 1, 0), the vertex the copy tests follow.
        for (int i = 0; i < vertexCount; ++i)
            positions[i] = Vector3f(static_cast<float>(i), static_cast<float>(i % 2), 0);
        mesh->SetVertices(positions.data(), vertexCount);
        mesh->SetSubMeshCount(subMeshes, false);
        // Vertices and the sub-mesh count are set before this loop, so the indices refer to
        // vertices and sub-meshes that exist. Each sub-mesh gets indices 0, 1 and 2, so
        // vertexCount has to be at least 3.
        for (int s = 0; s < subMeshes; ++s)
            EXPECT_TRUE(mesh->SetIndices(kOneTriangle, 3, s, topology, Mesh::kIndices16Bit));
        return *mesh;
    }

    void Draw() { m_Renderer->Render(0, m_Channels); }

    Moxel::GameObject* m_Object = nullptr;
    ParticleSystem* m_System = nullptr;
    ParticleSystemRenderer* m_Renderer = nullptr;
    VertexChannelMap m_Channels;
    std::vector<int32_t> m_MeshIDs;
};

TEST_F(MeshParticles, MeshesWithOtherThanOneSubMeshAreSkippedAndTheRestPacked)
{
    // Only slot 1 has two sub-meshes. It is dropped and the later ones move down, so slot 2 is
    // found at cache index 1 and slot 3 at index 2: a cache index is not a slot number.
    Mesh* meshes[4] = {&MakeMesh(3), &MakeMesh(3, 2), &MakeMesh(4), &MakeMesh(5)};
    for (int slot = 0; slot < 4; ++slot)
        m_Renderer->SetMesh(slot, meshes[slot]->GetInstanceID());
    ASSERT_EQ(3, m_Renderer->GetCachedMeshCount());
    EXPECT_EQ(meshes[0], m_Renderer->GetCachedMesh(0));
    EXPECT_EQ(meshes[2], m_Renderer->GetCachedMesh(1));
    EXPECT_EQ(meshes[3], m_Renderer->GetCachedMesh(2));
    EXPECT_EQ(nullptr, m_Renderer->GetCachedMesh(3));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), m_Renderer->GetCachedTriangles(1));
}

TEST_F(MeshParticles, AStripIsCachedAsTrianglesAndOtherTopologiesGiveNone)
{
    const uint16_t strip[] = {0, 1, 2, 3};
    Mesh& stripMesh = MakeMesh(4);
    // This replaces the triangle from MakeMesh and comes before SetMesh, so the cache is filled
    // from the strip. Four strip indices make 4 - 2 = 2 triangles, hence six cached indices.
    ASSERT_TRUE(stripMesh.SetIndices(strip, 4, 0, kMeshTopologyTriangleStrip, Mesh::kIndices16Bit));
    m_Renderer->SetMesh(0, stripMesh.GetInstanceID());
    EXPECT_EQ(6u, m_Renderer->GetCachedTriangles(0).size()) << "two triangles of the strip";

    m_Renderer->SetMesh(0, MakeMesh(3, 1, kMeshTopologyLines).GetInstanceID());
    EXPECT_TRUE(m_Renderer->GetCachedTriangles(0).empty());
    // A particle is placed so that the draw has something to do. Only the empty triangle list can
    // then account for the buffer not being asked for at all.
    PlaceParticles(*m_System, {Vector3f(0, 0, 0)});
    Draw();
    EXPECT_EQ(0, VBO().acquireCount) << "a mesh without triangles is not drawn";
}

TEST_F(MeshParticles, AMeshTooLargeForABatchIsSkippedAndTheDrawEnds)
{
    // More vertices than the setters allow, as a loaded mesh may hold.
    Mesh& huge = MakeMesh(3);
    // 70,000 vertices are more than the 65,535 a batch may hold, so not even one copy could be
    // drawn.
    huge.ResizeVertices(70000, MeshChannelBit(kMeshChannelPosition));
    LogCapture log;
    // The log capture is already open here, because the message comes while the mesh is being
    // cached, not at the draw.
    m_Renderer->SetMesh(0, huge.GetInstanceID());
    EXPECT_EQ(0, m_Renderer->GetCachedMeshCount());
    EXPECT_TRUE(log.Contains("70000 vertices"));
    PlaceParticles(*m_System, {Vector3f(0, 0, 0), Vector3f(1, 0, 0)});
    Draw();
    EXPECT_EQ(0, VBO().acquireCount);
    EXPECT_TRUE(VBO().meshDraws.empty());
}

TEST_F(MeshParticles, AMeshThatGoesAwayLeavesTheCache)
{
    Mesh& first = MakeMesh(3);
    Mesh& second = MakeMesh(4);
    m_Renderer->SetMesh(0, first.GetInstanceID());
    m_Renderer->SetMesh(1, second.GetInstanceID());
    // The same mesh in two slots is cached twice, which gives the count of 3. Destroying it has to
    // clear both entries, or one would keep pointing at a mesh that is gone.
    m_Renderer->SetMesh(2, first.GetInstanceID());
    ASSERT_EQ(3, m_Renderer->GetCachedMeshCount());
    DestroySingleObject(&first);
    EXPECT_EQ(1, m_Renderer->GetCachedMeshCount());
    // The second mesh is still found at index 1 although the count is now 1. Entries of a
    // destroyed mesh are emptied where they stand and not packed again, so here the count is no
    // bound for the index.
    EXPECT_EQ(&second, m_Renderer->GetCachedMesh(1));
}

TEST_F(MeshParticles, EachParticleIsACopyOfItsMeshScaledMovedAndTinted)
{
    m_Renderer->SetMesh(0, MakeMesh(3).GetInstanceID());
    PlaceParticles(*m_System, {Vector3f(0, 0, 0), Vector3f(10, 0, 0)}, 2.0f);
    m_System->GetParticles().color[1] = ColorRGBA32(128, 255, 0, 255);
    Draw();
    ASSERT_EQ(1u, VBO().meshDraws.size());
    const ParticleRecordingVBO::MeshDraw& draw = VBO().meshDraws[0];
    ASSERT_EQ(6u, draw.vertexCount);
    // Each copy's indices are shifted by the vertices written before it: the second copy of a
    // three-vertex mesh turns 0, 1, 2 into 3, 4, 5. Without the shift both triangles would draw
    // the first copy.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 4, 5}), draw.indices) << "the second copy's indices follow the first";
    const MeshParticleLayout layout = MakeMeshParticleLayout(0x5, 0);
    ASSERT_EQ(layout.stride, draw.stride);
    Vector3f position;
    // Vertex 4 of the batch is vertex 1 of the second copy, since 3 + 1 = 4. Scaled by 2 and moved
    // by 10 along x, (1, 1, 0) becomes (12, 2, 0). The bytes are copied out because the buffer is
    // raw memory with no alignment to rely on.
    std::memcpy(&position, &draw.bytes[4 * draw.stride + layout.offsets[kMeshChannelPosition]], sizeof(position));
    EXPECT_NEAR(12.0f, position.x, kTolerance) << "vertex (1, 1, 0) of a size 2 particle at x = 10";
    EXPECT_NEAR(2.0f, position.y, kTolerance);
    ColorRGBA32 color;
    std::memcpy(&color, &draw.bytes[4 * draw.stride + layout.offsets[kMeshChannelColor]], sizeof(color));
    EXPECT_EQ(ColorRGBA32(128, 255, 0, 255), color) << "a white mesh keeps the particle's colour";
}

TEST_F(MeshParticles, ACopyTurnsAboutTheParticlesAxisAlsoInAChildSystem)
{
    m_Renderer->SetMesh(0, MakeMesh(3).GetInstanceID());
    // A child without a renderer is gathered with the root, its axes kept.
    Moxel::GameObject* child = MakeGameObject(Vector3f(0, 0, 0), m_Object->QueryTransform());
    ParticleSystem* childSystem = AddSystem(*child);
    PlaceParticles(*m_System, {Vector3f(0, 0, 0)});
    PlaceParticles(*childSystem, {Vector3f(5, 0, 0)});
    // This call switches on the rotation axis stream for the root and the child, in the pending
    // particles as well as the live ones. It has to come before rotationAxis() is written to
    // below.
    ParticleSystemRenderer::PrepareHierarchyRotationAxes(*m_System);
    for (ParticleSystem* system : {m_System, childSystem})
    {
        ASSERT_TRUE(system->GetParticles().UsesRotationAxis());
        EXPECT_TRUE(system->GetPendingParticles().UsesRotationAxis());
        // The axis has length 2 on purpose: only its direction may count, so the result must still
        // be a pure quarter turn without any scaling.
        system->GetParticles().rotationAxis()[0] = Vector3f(0, 0, 2);
        system->GetParticles().rotation[0] = 1.5707964f;
    }
    Draw();
    ASSERT_EQ(1u, VBO().meshDraws.size());
    const ParticleRecordingVBO::MeshDraw& draw = VBO().meshDraws[0];
    ASSERT_EQ(6u, draw.vertexCount);
    const MeshParticleLayout layout = MakeMeshParticleLayout(0x5, 0);
    // A quarter turn about z takes (1, 1, 0) to (-1, 1, 0). The child's particle sits at x = 5,
    // which moves the same vertex to (4, 1, 0).
    const Vector3f expected[2] = {Vector3f(-1, 1, 0), Vector3f(4, 1, 0)};
    for (int copy = 0; copy < 2; ++copy)
    {
        // Vertex (1, 1, 0) a quarter turn about z.
        Vector3f position;
        std::memcpy(&position, &draw.bytes[(3 * copy + 1) * draw.stride + layout.offsets[kMeshChannelPosition]],
                    sizeof(position));
        EXPECT_NEAR(expected[copy].x, position.x, kTolerance) << copy;
        EXPECT_NEAR(expected[copy].y, position.y, kTolerance) << copy;
    }
}

TEST_F(MeshParticles, ARefusedChunkEndsTheDraw)
{
    m_Renderer->SetMesh(0, MakeMesh(3).GetInstanceID());
    PlaceParticles(*m_System, {Vector3f(0, 0, 0)});
    // With the buffer refused, the draw asks once and gives up: it neither tries again nor records
    // a draw.
    VBO().refuse = true;
    Draw();
    EXPECT_EQ(1, VBO().acquireCount);
    EXPECT_TRUE(VBO().meshDraws.empty());
}

TEST(MeshParticleBatches, ABatchTakesParticlesWhileItsVerticesAndIndicesFit)
{
    ParticleMeshSource meshes[4];
    meshes[0].vertexCount = 30000;
    meshes[0].indexCount = 6;
    meshes[1].vertexCount = 4;
    meshes[1].indexCount = 16000;
    meshes[2].vertexCount = 70000;
    meshes[3].vertexCount = 4;
    meshes[3].indexCount = 15999;
    // The two limits are tested differently. Vertices are checked with the next copy included:
    // 60,000 fit, 90,000 do not. Indices are checked before the copy is added: 16,000 + 15,999 =
    // 31,999 still lets a third copy in, while 32,000 does not. An end equal to first means that
    // nothing fits and the draw is over.
    const struct
    {
        std::vector<uint8_t> meshOf;
        size_t first;
        size_t end;
        const char* why;
    } cases[] = {
        {{0, 0, 0}, 0, 2, "a third 30,000-vertex copy passes 65,535 vertices"},
        {{0, 0, 0}, 2, 3, "the last particle alone"},
        {{1, 1, 1}, 0, 2, "no particle once the indices passed 31,999"},
        {{1, 3, 1}, 0, 3, "indices at 31,999 still take a particle"},
        {{2, 0}, 0, 0, "a copy larger than any batch: the draw ends"},
        {{0, 2}, 0, 1, "the batch stops before the copy that cannot fit"},
    };
    for (const auto& c : cases)
    {
        const MeshBatch batch = PlanMeshBatch(c.meshOf.data(), c.first, c.meshOf.size(), meshes);
        EXPECT_EQ(c.end, batch.end) << c.why;
        uint32_t vertices = 0;
        // The expected sum is worked out from the planned range, so a batch that stops early must
        // not count the copy it left out. For an empty range the sum is 0.
        for (size_t i = c.first; i < c.end; ++i)
            vertices += meshes[c.meshOf[i]].vertexCount;
        EXPECT_EQ(vertices, batch.vertexCount) << c.why;
    }
}

TEST(MeshParticleBatches, EveryParticleGetsOneOfTheMeshes)
{
    int used[3] = {};
    // The choice depends on the seed and the mesh count alone, so a particle keeps its mesh from
    // frame to frame. The 300 seeds show that every mesh is reached, not that the shares are even.
    for (uint32_t seed = 0; seed < 300; ++seed)
    {
        const int mesh = ChooseParticleMesh(seed, 3);
        ASSERT_TRUE(mesh >= 0 && mesh < 3);
        EXPECT_EQ(mesh, ChooseParticleMesh(seed, 3)) << "the same seed, the same mesh";
        ++used[mesh];
    }
    for (int count : used)
        EXPECT_GT(count, 0);
}

TEST(MeshParticleWriters, OnlyTheThreeNormalTangentMasksAreWritten)
{
    ParticleMeshSource mesh;
    mesh.vertexCount = 1;
    mesh.positions = {Vector3f(1, 0, 0)};
    mesh.normals = {Vector3f(0, 1, 0)};
    mesh.tangents = {Vector4f(1, 0, 0, -1)};
    mesh.colors = {ColorRGBA32(255, 255, 255, 255)};
    Matrix4x4f turn;
    turn.SetIdentity();
    // Bit 2 stands for the normal and 128 for the tangent, so 130 is both. A tangent without a
    // normal is refused, and so is a mask with any further bit, even next to a valid pair as in
    // 0x82 | 8.
    const struct
    {
        uint32_t mask;
        bool written;
    } cases[] = {{0, true}, {2, true}, {130, true}, {128, false}, {4, false}, {0x82 | 8, false}};
    for (const auto& c : cases)
    {
        const MeshParticleLayout layout = MakeMeshParticleLayout(c.mask | 0x5, 0);
        // The 0xEE fill is a marker: if it is still in the first byte after a refused mask, the
        // writer returned before touching the output.
        std::vector<uint8_t> out(layout.stride + 64, 0xEE);
        LogCapture log;
        EXPECT_EQ(c.written, WriteMeshParticleVertices(c.mask, layout, mesh, turn, 1.0f,
                                                       ColorRGBA32(255, 255, 255, 255), out.data()))
            << c.mask;
        EXPECT_EQ(!c.written, log.Contains("Invalid normalTangentMask")) << c.mask;
        if (!c.written)
        {
            EXPECT_EQ(0xEE, out[0]) << "nothing written for mask " << c.mask;
        }
    }
}
}  // namespace
