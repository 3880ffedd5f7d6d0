// The mesh shape: its copy of the mesh (triangles by area, strips converted,
// other topologies and indices past the vertex count left out), emission
// by vertex, edge and triangle with the vertex colours, and the copy kept
// safe from mesh edits while the system's job runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/ParticleSystem/Modules/ShapeMeshCache.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"
#include "Tests/Runtime/ParticleSystem/ParticleTolerances.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr int32_t kMeshShape = 6;
// Enough for the check on choice by area: about 18 of 300 are expected on the small triangle, and
// the limit is 37.
constexpr size_t kMeshShapeParticles = 300;

// A unit right triangle at the origin and a large one beside it, in z = 0,
// with normals along +z and a colour per vertex.
const Vector3f kPositions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {6, 0, 0}, {2, 4, 0}};
// The first triangle has area 0.5 and the second 4 * 4 / 2 = 8, so the total is 8.5. They share no
// vertex and are apart in x, so a position tells which triangle a particle came from.
const uint16_t kTriangles[] = {0, 1, 2, 3, 4, 5};

class ShapeMesh : public ParticleScene
{
protected:
    // Runs before the base destructor, so the meshes go while the systems naming them still exist.
    // A test that destroys a mesh itself must take it off the list.
    ~ShapeMesh() override
    {
        for (Mesh* mesh : m_Meshes)
            DestroySingleObject(mesh);
    }

    // The vertices are the same six for every mesh; count is the number of indices. The first
    // three are red and the last three green, so a particle's colour shows which triangle it was
    // taken from.
    Mesh& MakeMesh(const uint16_t* indices, uint32_t count, int32_t topology, bool withColours = true)
    {
        Mesh* mesh = ProduceObject<Mesh>();
        m_Meshes.push_back(mesh);
        mesh->SetVertices(kPositions, 6);
        const std::vector<Vector3f> normals(6, Vector3f(0, 0, 1));
        mesh->SetNormals(normals.data(), 6);
        if (withColours)
        {
            const ColorRGBA32 colours[] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255},
                                           {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}};
            mesh->SetColors32(colours, 6);
        }
        // A non-fatal check, because a fatal one cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(mesh->SetIndices(indices, count, 0, topology, Mesh::kIndices16Bit));
        return *mesh;
    }

    // A mesh-shaped system that has woken with the mesh, and its particles
    // started on it by Start.
    ParticleSystem& MakeSystem(Mesh& mesh, int32_t placement)
    {
        // Adding the system already woke it once, before it had a mesh. The second wake, after
        // type, placement and mesh are set, is what gives the shape its copy.
        ParticleSystem* system = AddSystem(*MakeGameObject());
        ShapeModule& shape = system->GetShapeModule();
        shape.type = kMeshShape;
        shape.placementMode = placement;
        shape.m_Mesh.SetInstanceID(mesh.GetInstanceID());
        system->AwakeFromLoad(0);
        return *system;
    }

    // Calls the shape module directly, without emission or a time step, so the results depend on
    // the shape alone.
    static ParticleBuffer& StartOn(ParticleSystem& system)
    {
        ParticleBuffer& particles = system.GetParticles();
        EXPECT_TRUE(particles.Resize(kMeshShapeParticles));
        for (size_t i = 0; i < kMeshShapeParticles; ++i)
        {
            particles.position[i] = Vector3f(0, 0, 0);
            particles.velocity[i] = Vector3f(0, 0, 1);
            // White has both red and green at 255, so a zero in either channel afterwards shows
            // that the vertex colour was applied.
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
        }
        Matrix4x4f frame;
        frame.SetIdentity();
        system.GetShapeModule().Start(system.GetPlayback(), particles, frame, 0);
        return particles;
    }

    std::vector<Mesh*> m_Meshes;
};

// Ignores z and tests the right angle's two sides and its slanted edge. The other triangle begins
// at x = 2, where x + y is already above 1, so a point never counts as being in both.
bool InFirstTriangle(const Vector3f& p)
{
    return p.x >= -kShapeTolerance && p.y >= -kShapeTolerance && p.x + p.y <= 1 + kShapeTolerance;
}

// The mesh lists its small triangle first, so finding the area of 8 at index 0 shows that the copy
// was sorted.
TEST_F(ShapeMesh, TheCopyHoldsTrianglesLargestFirstAndLeavesOutOtherTopologies)
{
    Mesh& triangles = MakeMesh(kTriangles, 6, kMeshTopologyTriangles);
    ShapeMeshCache cache;
    ASSERT_TRUE(cache.Build(triangles));
    ASSERT_EQ(2u, cache.GetTriangles().size());
    EXPECT_NEAR(8.0f, cache.GetTriangles()[0].area, kShapeTolerance);
    EXPECT_NEAR(0.5f, cache.GetTriangles()[1].area, kShapeTolerance);
    EXPECT_NEAR(8.5f, cache.GetTotalArea(), kShapeTolerance);
    EXPECT_FLOAT_EQ(6.0f, cache.GetHigh().x);

    // A strip of four indices is two triangles.
    const uint16_t strip[] = {0, 1, 2, 3};
    // The same cache is built again, and a count of 2 rather than 4 shows that the old triangles
    // were replaced. The strip's second triangle uses vertices 1, 2 and 3 and has area 0.5, so it
    // is not degenerate.
    ASSERT_TRUE(cache.Build(MakeMesh(strip, 4, kMeshTopologyTriangleStrip)));
    EXPECT_EQ(2u, cache.GetTriangles().size());

    const uint16_t lines[] = {0, 1, 2, 3};
    // The cache still holds the strip's triangles here, so its being empty afterwards shows that a
    // failed build also discards the earlier copy.
    EXPECT_FALSE(cache.Build(MakeMesh(lines, 4, kMeshTopologyLines)));
    EXPECT_TRUE(cache.IsEmpty());
}

TEST_F(ShapeMesh, TheCopyReadsChannelsInOtherFormats)
{
    Mesh& mesh = MakeMesh(kTriangles, 6, kMeshTopologyTriangles);
    ChannelFormatTable formats;
    // Starts from the default table so that the remaining channels keep their usual formats.
    std::copy(std::begin(kDefaultChannelFormats), std::end(kDefaultChannelFormats), formats);
    formats[kMeshChannelPosition] = {kChannelFormatFloat16, 4};
    formats[kMeshChannelColor] = {kChannelFormatFloat32, 4};
    {
        // Holds the expected conversion message for the check below; its scope ends with the
        // block.
        LogCapture quiet;
        mesh.ResizeVerticesWithFormats(6, mesh.GetChannelMask(), mesh.GetChannelMask(), formats);
        EXPECT_TRUE(quiet.Contains("Unsupported conversion")) << "floats do not become halves";
    }
    ASSERT_EQ(kChannelFormatFloat32, mesh.GetVertexData().GetChannel(kMeshChannelColor).format);
    // The positions are laid in as a file's half floats would be (0, 1, 2,
    // 4 and 6 are exact).
    const Mesh::ChannelData halves = mesh.GetChannelDataIfFormat(kMeshChannelPosition, kChannelFormatFloat16, 4);
    ASSERT_NE(nullptr, halves.data);
    // Covers just the values that occur in the positions. Anything other than 0, 1, 2 or 4 is
    // encoded as 6, so a new coordinate needs its own entry here.
    auto half = [](float value) -> uint16_t {
        return value == 0.0f   ? 0x0000
               : value == 1.0f ? 0x3C00
               : value == 2.0f ? 0x4000
               : value == 4.0f ? 0x4400
                               : 0x4600;
    };
    for (size_t i = 0; i < 6; ++i)
    {
        // Four halves to a vertex to match the channel's four components, the last being 1.
        // Stepping by the stride passes over the other channels stored between positions.
        const uint16_t vertex[4] = {half(kPositions[i].x), half(kPositions[i].y), half(kPositions[i].z), 0x3C00};
        std::memcpy(const_cast<uint8_t*>(halves.data) + i * halves.stride, vertex, sizeof(vertex));
    }
    ShapeMeshCache cache;
    ASSERT_TRUE(cache.Build(mesh));
    ASSERT_EQ(6u, cache.GetVertices().size());
    for (size_t i = 0; i < 6; ++i)
    {
        // Exact equality is right here, because these values survive the step from half to float
        // without rounding.
        EXPECT_EQ(kPositions[i], cache.GetVertices()[i].position) << i;
        // The colours were turned into floats above, so getting 255 and 0 back shows they are
        // converted to bytes again when copied.
        EXPECT_EQ(i < 3 ? 255 : 0, cache.GetVertices()[i].color.r) << i;
    }
    EXPECT_NEAR(8.5f, cache.GetTotalArea(), kShapeTolerance);
}

// Index 4 belongs to the large triangle, and 99 is beyond the six vertices. The build still
// succeeds with the small triangle alone, so the total area falls from 8.5 to 0.5, with one
// message.
TEST_F(ShapeMesh, TrianglesNamingMissingVerticesAreLeftOut)
{
    Mesh& mesh = MakeMesh(kTriangles, 6, kMeshTopologyTriangles);
    // A script's edit that the loader never checked.
    mesh.GetSubMeshIndexData(0)[4] = 99;
    LogCapture log;
    ShapeMeshCache cache;
    ASSERT_TRUE(cache.Build(mesh));
    ASSERT_EQ(1u, cache.GetTriangles().size());
    EXPECT_NEAR(0.5f, cache.GetTotalArea(), kShapeTolerance);
    EXPECT_EQ(1u, log.Count("names vertices it does not have"));
}

TEST_F(ShapeMesh, EachPlacementStartsParticlesOnTheMeshWithItsColours)
{
    Mesh& mesh = MakeMesh(kTriangles, 6, kMeshTopologyTriangles);
    for (int32_t placement : {0, 1, 2})
    {
        // Each placement gets a system of its own, so nothing carries over but the mesh.
        ParticleBuffer& particles = StartOn(MakeSystem(mesh, placement));
        size_t onSmall = 0;
        for (size_t i = 0; i < kMeshShapeParticles; ++i)
        {
            const Vector3f& p = particles.position[i];
            EXPECT_NEAR(0.0f, p.z, kShapeTolerance);
            EXPECT_NEAR(1.0f, particles.velocity[i].z, kShapeTolerance) << "along the normal";
            const bool small = InFirstTriangle(p);
            onSmall += small ? 1 : 0;
            const ColorRGBA32 c = particles.color[i];
            // Position and colour must agree: red on the small triangle, green on the large one.
            // As each triangle has one colour throughout, blending between its vertices leaves it
            // unchanged.
            EXPECT_EQ(small ? 255 : 0, c.r) << placement;
            EXPECT_EQ(small ? 0 : 255, c.g) << placement;
            if (placement == 0)
            {
                bool atVertex = false;
                for (const Vector3f& v : kPositions)
                    atVertex = atVertex || Magnitude(v - p) < kShapeTolerance;
                EXPECT_TRUE(atVertex);
            }
            // On the small triangle, x = 0 is the edge between its third and first vertices, and x
            // + y = 1 the edge between its second and third. A point in the middle of the bottom
            // edge, such as (0.5, 0), meets neither condition and fails.
            if (placement == 1 && small)
            {
                EXPECT_TRUE(std::fabs(p.x) < kShapeTolerance || std::fabs(p.x + p.y - 1.0f) < kShapeTolerance)
                    << "never on the edge from the first vertex to the second: " << p.x << ", " << p.y;
            }
        }
        // By area the small triangle should get 0.5 / 8.5, about 6 percent of the particles. The
        // limit of one eighth leaves room for chance yet rules out an even split. Placement at
        // vertices is not held to it.
        if (placement != 0)
        {
            EXPECT_LT(onSmall, kMeshShapeParticles / 8) << "chosen by area";
        }
    }
}

// A mesh of lines yields an empty copy, so the shape leaves position and velocity as StartOn set
// them.
TEST_F(ShapeMesh, WithoutAUsableMeshParticlesKeepTheOrigin)
{
    const uint16_t lines[] = {0, 1, 2, 3};
    ParticleBuffer& particles = StartOn(MakeSystem(MakeMesh(lines, 4, kMeshTopologyLines), 2));
    EXPECT_NEAR(0.0f, Magnitude(particles.position[0]), kShapeTolerance);
    EXPECT_NEAR(1.0f, particles.velocity[0].z, kShapeTolerance);
}

// A script edits and then destroys the shape's mesh between the start and
// the end of the particle update, while workers run the system's job: the
// handlers finish the update before the copy changes (the sanitizers see
// any read of freed memory).
TEST_F(ShapeMesh, EditingAndDestroyingTheMeshDuringTheUpdateIsSafe)
{
    // Needed for the system's job to run on workers. The queue is destroyed at the end, after the
    // system is deactivated.
    CreateJobQueue();
    Mesh& mesh = MakeMesh(kTriangles, 6, kMeshTopologyTriangles);
    ParticleSystem& system = MakeSystem(mesh, 2);
    // At 5000 per second each 0.03 s frame starts about 150 particles, so the job has work to do
    // while the mesh is edited. The baked form is set along with the scalar so the two agree, and
    // the high maximum keeps the system from filling up.
    system.GetEmissionModule().rate.scalar = 5000.0f;
    system.GetEmissionModule().rate.baked = system.GetEmissionModule().rate.Bake(5000.0f);
    system.GetInitialModule().maxNumParticles = 20000;
    system.Play();
    for (int frame = 0; frame < 4; ++frame)
    {
        BeginParticleUpdate(0.03f, 0.0);
        // The same vertices lifted to z = 1. The low corner of the copy's bounds was at z = 0, so
        // finding it at 1 later shows that the copy was rebuilt from the edit.
        const Vector3f moved[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {2, 0, 1}, {6, 0, 1}, {2, 4, 1}};
        mesh.SetVertices(moved, 6);
        EndParticleUpdate();
    }
    EXPECT_GT(system.GetParticles().GetCount(), 0u);
    EXPECT_NEAR(1.0f, system.GetShapeModule().GetMeshCache().GetLow().z, kShapeTolerance) << "copied again";
    BeginParticleUpdate(0.03f, 0.0);
    DestroySingleObject(&mesh);
    // The mesh is already gone, and the fixture's destructor would otherwise destroy it a second
    // time.
    m_Meshes.clear();
    EndParticleUpdate();
    EXPECT_TRUE(system.GetShapeModule().GetMeshCache().IsEmpty());
    // One more full update with the copy empty, to show that the system keeps running without its
    // mesh.
    BeginParticleUpdate(0.03f, 0.0);
    EndParticleUpdate();
    system.Deactivate(0);
    DestroyJobQueue();
}
}  // namespace
