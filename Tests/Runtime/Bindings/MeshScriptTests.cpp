// Meshes as script code builds them: vertex channels, triangles over
// submeshes, clearing, the readable test with its messages, script indices
// checked against the vertex count, and the mesh filter's own mesh.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "BindingTestFixture.h"
#include "EngineClassesForScripts.h"
#include "Managed/Engine/Mesh.h"
#include "Managed/Engine/MeshFilter.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Tests/Support/LogCapture.h"

using ostrac::Array;
using ostrac::Ref;
using ScriptMesh = MoxelEngine::Mesh;
using ScriptMeshFilter = MoxelEngine::MeshFilter;
using MoxelEngine::Color32;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;

namespace
{
// Builds a script array from a braced list. The length is fixed when the array is created, so it
// comes from the list, and the elements are then stored in list order; an empty list gives an
// array of length zero.
template <class E>
Array<E> ArrayOf(std::initializer_list<E> values)
{
    Array<E> array = Array<E>::Create(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (const E& value : values)
        array[i++] = value;
    return array;
}

// A quad's corners: four vertices, enough for two triangles.
Array<Vector3> Quad()
{
    // The corners span 0 to 1 in x and y at z = 0, so the bounds have centre (0.5, 0.5, 0) and
    // extents (0.5, 0.5, 0). Later tests compare against these numbers, so moving a corner here
    // breaks them.
    return ArrayOf<Vector3>({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)});
}

// Copies one submesh's indices into a standard vector, so tests can compare them with a braced
// list.
std::vector<uint32_t> IndicesOf(const ::Mesh& mesh, int subMesh)
{
    const DynamicArray<uint32_t> indices = mesh.GetIndices(subMesh);
    return std::vector<uint32_t>(indices.begin(), indices.end());
}

// Fixture that keeps the instance ID of each mesh a test makes and destroys those meshes at the
// end. It holds IDs rather than pointers because a test may destroy a mesh itself, which would
// leave a pointer dangling.
class MeshScripts : public BindingTest
{
protected:
    MeshScripts()
    {
        // Both classes are registered before a test body runs, so the meshes and filter components
        // made there have their engine classes ready.
        RegisterEngineClassesForScripts({&RegisterClassInfoOf<::Mesh>, &RegisterClassInfoOf<::MeshFilter>});
    }
    ~MeshScripts() override
    {
        for (int32_t id : m_Meshes)
        {
            // A mesh already destroyed by its test has no object behind its ID any more; the
            // lookup gives null and the mesh is skipped.
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        }
    }

    Ref<ScriptMesh> NewMesh()
    {
        Ref<ScriptMesh> mesh = ScriptMesh::Create();
        // Recorded at once, so the mesh is still cleaned up when a failed ASSERT leaves the test
        // early.
        m_Meshes.push_back(mesh->GetInstanceID());
        return mesh;
    }
    // A quad mesh holding two triangles in one submesh.
    Ref<ScriptMesh> NewQuadMesh()
    {
        Ref<ScriptMesh> mesh = NewMesh();
        // Vertices must come before triangles, because indices are checked against the current
        // vertex count: without vertices, every index would be out of bounds.
        mesh->set_vertices(Quad());
        // The two triangles share the diagonal from corner 0 to corner 2, and the highest index,
        // 3, is the last of the four vertices.
        mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2, 0, 2, 3}));
        return mesh;
    }

    // Dereferences the engine mesh without a null check, so it may only be used while that mesh is
    // alive.
    static ::Mesh& NativeMesh(const ScriptMesh* mesh) { return *NativeOf<::Mesh>(mesh); }

    std::vector<int32_t> m_Meshes;
};

TEST_F(MeshScripts, ANewMeshIsAnEmptyEngineMesh)
{
    Ref<ScriptMesh> mesh = NewMesh();
    // Asserted rather than expected, since the last check dereferences this pointer.
    ASSERT_NE(nullptr, NativeOf<::Mesh>(mesh.Get()));
    EXPECT_EQ(0, mesh->vertexCount());
    // Even without triangles a mesh has one submesh, not zero.
    EXPECT_EQ(1, NativeMesh(mesh.Get()).GetSubMeshCount());
}

TEST_F(MeshScripts, ChannelsReachTheMeshWithTheVertexCount)
{
    Ref<ScriptMesh> mesh = NewMesh();
    mesh->set_vertices(Quad());
    // Only the last normal differs from the others. The check on index 3 would therefore notice a
    // channel that was cut short or filled from its first element; tangents and uv are checked at
    // their last element too.
    mesh->set_normals(ArrayOf<Vector3>({Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, -1)}));
    mesh->set_tangents(ArrayOf<Vector4>({Vector4(1, 0, 0, 1), Vector4(1, 0, 0, 1), Vector4(1, 0, 0, 1),
                                         Vector4(1, 0, 0, -1)}));
    mesh->set_uv(ArrayOf<Vector2>({Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0.5f, 1)}));
    mesh->set_colors32(ArrayOf<Color32>({Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255),
                                         Color32(1, 2, 3, 4)}));

    EXPECT_EQ(4, mesh->vertexCount());
    const ::Mesh& native = NativeMesh(mesh.Get());
    // The getters take bare pointers with no length, so each buffer must already hold one element
    // per vertex, four here.
    std::vector<Vector3f> positions(4), normals(4);
    std::vector<Vector4f> tangents(4);
    std::vector<Vector2f> uv(4);
    std::vector<ColorRGBA32> colors(4);
    native.GetVertices(positions.data());
    native.GetNormals(normals.data());
    native.GetTangents(tangents.data());
    // This getter writes plain floats, so the vector of pairs is passed through the address of its
    // first component.
    native.GetUv(0, &uv[0].x, 2);
    native.GetColors32(colors.data());
    EXPECT_EQ(Vector3f(1, 1, 0), positions[2]);
    EXPECT_EQ(Vector3f(0, 0, -1), normals[3]);
    EXPECT_EQ(-1.0f, tangents[3].w);
    EXPECT_EQ(Vector2f(0.5f, 1), uv[3]);
    // The last colour is (1, 2, 3, 4), with a different value in each component, so swapped
    // components would show up here.
    EXPECT_EQ(3, colors[3].b);
}

TEST_F(MeshScripts, ANonReadableMeshRefusesEveryWriteWithItsOwnMessage)
{
    struct Case
    {
        const char* message;
        std::function<void(ScriptMesh&)> write;
    };
    // Each entry pairs a write with the exact message expected for it. The vertex write passes one
    // vertex against the mesh's four, and the triangle write offers three indices to an empty
    // submesh, so a write that got through would show in the counts checked below.
    const Case kCases[] = {
        {"Not allowed to access vertices on mesh 'Counter'",
         [](ScriptMesh& mesh) { mesh.set_vertices(ArrayOf<Vector3>({Vector3(5, 5, 5)})); }},
        {"Not allowed to access normals on mesh 'Counter'", [](ScriptMesh& mesh) { mesh.set_normals(nullptr); }},
        {"Not allowed to access tangents on mesh 'Counter'", [](ScriptMesh& mesh) { mesh.set_tangents(nullptr); }},
        {"Not allowed to access uv on mesh 'Counter'", [](ScriptMesh& mesh) { mesh.set_uv(nullptr); }},
        {"Not allowed to access colors on mesh 'Counter'", [](ScriptMesh& mesh) { mesh.set_colors32(nullptr); }},
        {"Not allowed to call RecalculateBounds() on mesh 'Counter'",
         [](ScriptMesh& mesh) { mesh.RecalculateBounds(); }},
        {"Not allowed to access triangles on mesh 'Counter'",
         [](ScriptMesh& mesh) { mesh.set_triangles(ArrayOf<int32_t>({0, 1, 2})); }},
    };
    for (const Case& c : kCases)
    {
        // Every case gets a fresh mesh, so one write cannot hide or cause the outcome of the next.
        Ref<ScriptMesh> mesh = NewMesh();
        mesh->set_vertices(Quad());
        // The normals are there so that the null normals write has a channel to lose.
        mesh->set_normals(ArrayOf<Vector3>({Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 1)}));
        ::Mesh& native = NativeMesh(mesh.Get());
        native.SetName("Counter");
        // Moved without a new vertex count: the bounds stay those of the quad.
        const Vector3f moved[] = {Vector3f(9, 9, 9), Vector3f(9, 9, 9), Vector3f(9, 9, 9), Vector3f(9, 9, 9)};
        // With positions at 9 and bounds still centred on 0.5, a recalculation that slipped
        // through would move the centre to (9, 9, 9).
        native.SetVertices(moved, 4);
        // Switched off last, because the set-up above writes through the same script setters that
        // are refused from here on.
        native.SetIsReadable(false);

        // Capture starts after the set-up, so the single entry expected below can only come from
        // the refused write.
        LogCapture log;
        // A refusal is logged as an error and raises nothing in the script.
        EXPECT_EQ(kNothingRaised, RaisedBy([&] { c.write(*mesh); })) << c.message;
        const std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(1u, entries.size()) << c.message;
        EXPECT_EQ(c.message, entries[0].message);
        // The mode is a set of flags, so only the error bit is compared.
        EXPECT_EQ(kLogModeError, entries[0].mode & kLogModeError) << c.message;
        EXPECT_EQ(native.GetInstanceID(), entries[0].instanceID) << c.message;

        EXPECT_EQ(4, mesh->vertexCount()) << c.message;
        EXPECT_TRUE(native.GetVertexData().HasChannel(kMeshChannelNormal)) << c.message;
        EXPECT_EQ(0u, native.GetSubMesh(0).indexCount) << c.message;
        EXPECT_EQ(Vector3f(0.5f, 0.5f, 0), native.GetBounds().center) << c.message;
        std::vector<Vector3f> positions(4);
        native.GetVertices(positions.data());
        EXPECT_EQ(Vector3f(9, 9, 9), positions[0]) << c.message;
    }
}

TEST_F(MeshScripts, TrianglesReplaceSeveralSubmeshesWithOne)
{
    Ref<ScriptMesh> mesh = NewQuadMesh();
    ::Mesh& native = NativeMesh(mesh.Get());
    // Three submeshes, with indices in the last one, give the script call something to collapse.
    native.SetSubMeshCount(3, true);
    const uint32_t lower[] = {0, 1, 2};
    ASSERT_TRUE(native.SetTriangles(lower, 3, 2));

    mesh->set_triangles(ArrayOf<int32_t>({3, 2, 1}));

    ASSERT_EQ(1, native.GetSubMeshCount());
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), IndicesOf(native, 0));
    EXPECT_EQ(kMeshTopologyTriangles, native.GetSubMesh(0).topology);
    // The vertex range is derived from the indices: {3, 2, 1} has lowest index 1 and highest 3, so
    // it starts at vertex 1 and covers 3 - 1 + 1 = 3 vertices.
    EXPECT_EQ(1u, native.GetSubMesh(0).firstVertex);
    EXPECT_EQ(3u, native.GetSubMesh(0).vertexCount);
}

// Indices come from scripts: one that names no vertex (or a negative one)
// is refused before the submeshes change.
TEST_F(MeshScripts, TrianglesOutsideTheVerticesAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* name;
        // Refers to an array that lives as long as the case table it is written in; a copy of the
        // list kept beyond the table would dangle.
        std::initializer_list<int32_t> triangles;
        const char* message;
    };
    // With four vertices the valid indices are 0 to 3, so 4 is the first one refused. The last
    // case uses only valid indices, but four of them do not divide by three, so only the length
    // rule can refuse it.
    const Case kCases[] = {
        {"index equal to the vertex count", {0, 1, 4},
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 4"},
        {"negative index", {0, -1, 2},
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 4"},
        {"not whole triangles", {0, 1, 2, 3},
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
    };
    for (const Case& c : kCases)
    {
        Ref<ScriptMesh> mesh = NewQuadMesh();
        ::Mesh& native = NativeMesh(mesh.Get());
        // An accepted call would leave one submesh, so finding two afterwards shows that the
        // refusal came before any change.
        native.SetSubMeshCount(2, true);

        LogCapture log;
        mesh->set_triangles(ArrayOf<int32_t>(c.triangles));

        ASSERT_EQ(1u, log.Entries().size()) << c.name;
        EXPECT_EQ(c.message, log.Entries()[0].message) << c.name;
        EXPECT_EQ(native.GetInstanceID(), log.Entries()[0].instanceID) << c.name;
        EXPECT_EQ(2, native.GetSubMeshCount()) << c.name;
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}), IndicesOf(native, 0)) << c.name;
    }
}

TEST_F(MeshScripts, ClearWithoutAnArgumentKeepsTheVertexLayout)
{
    Ref<ScriptMesh> kept = NewQuadMesh();
    // Only this mesh gets uv, so its mask must show more than the positions every mesh here has.
    kept->set_uv(ArrayOf<Vector2>({Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}));
    Ref<ScriptMesh> dropped = NewQuadMesh();

    kept->Clear();
    dropped->Clear(false);

    const uint32_t positionsAndUv = MeshChannelBit(kMeshChannelPosition) | MeshChannelBit(kMeshChannelUV0);
    EXPECT_EQ(positionsAndUv, NativeMesh(kept.Get()).GetVertexData().GetChannelMask());
    EXPECT_EQ(0u, NativeMesh(dropped.Get()).GetVertexData().GetChannelMask());
    // The argument decides only about the layout: both meshes lose their vertices and end with one
    // empty submesh that has no topology.
    for (const ScriptMesh* mesh : {kept.Get(), dropped.Get()})
    {
        EXPECT_EQ(0, mesh->vertexCount());
        ASSERT_EQ(1, NativeMesh(mesh).GetSubMeshCount());
        EXPECT_EQ(kMeshTopologyNone, NativeMesh(mesh).GetSubMesh(0).topology);
        EXPECT_EQ(0u, NativeMesh(mesh).GetSubMesh(0).indexCount);
    }
}

TEST_F(MeshScripts, RecalculateBoundsCoversTheMovedVertices)
{
    Ref<ScriptMesh> mesh = NewQuadMesh();
    mesh->set_vertices(ArrayOf<Vector3>({Vector3(-2, 0, 0), Vector3(2, 0, 0), Vector3(2, 4, 0), Vector3(-2, 4, 6)}));
    // The same vertex count leaves the bounds until they are recalculated.
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0), NativeMesh(mesh.Get()).GetBounds().extents);

    mesh->RecalculateBounds();

    const AABB& bounds = NativeMesh(mesh.Get()).GetBounds();
    // The new corners run from -2 to 2 in x, 0 to 4 in y and 0 to 6 in z, giving centre (0, 2, 3)
    // and half sizes (2, 2, 3).
    EXPECT_EQ(Vector3f(0, 2, 3), bounds.center);
    EXPECT_EQ(Vector3f(2, 2, 3), bounds.extents);
    // The submesh's own box is refreshed by the same call. Its triangles use all four vertices, so
    // its extents match the mesh's.
    EXPECT_EQ(Vector3f(2, 2, 3), NativeMesh(mesh.Get()).GetSubMesh(0).localAABB.extents);
}

TEST_F(MeshScripts, TheFilterMakesItsOwnCopyOfASharedMeshOnce)
{
    Ref<ScriptMesh> shared = NewQuadMesh();
    NativeMesh(shared.Get()).SetName("Shelf");
    Ref<ScriptMeshFilter> filter = Create("Shelf Unit")->AddComponent<ScriptMeshFilter>();
    ASSERT_TRUE(filter);
    filter->set_mesh(shared.Get());

    Ref<ScriptMesh> own = filter->mesh();
    ASSERT_TRUE(own);
    // The getter made this mesh, not NewMesh, so it has to be added to the clean-up list by hand.
    m_Meshes.push_back(own->GetInstanceID());
    EXPECT_NE(shared.Get(), own.Get());
    EXPECT_STREQ("Shelf Instance", NativeMesh(own.Get()).GetName());
    EXPECT_EQ(4, own->vertexCount());
    // Reading the mesh changed the filter: it now refers to the copy. That is why the second read
    // below returns the same object instead of copying again.
    EXPECT_EQ(own->GetInstanceID(), NativeOf<::MeshFilter>(filter.Get())->GetMeshInstanceID());
    EXPECT_EQ(own.Get(), filter->mesh().Get());

    // Editing the copy leaves the shared mesh alone.
    own->Clear();
    EXPECT_EQ(4, shared->vertexCount());

    filter->set_mesh(nullptr);
    EXPECT_EQ(0, NativeOf<::MeshFilter>(filter.Get())->GetMeshInstanceID());
}

TEST_F(MeshScripts, AFilterWithoutAMeshGetsANewOneNamedAfterIt)
{
    Ref<ScriptMeshFilter> filter = Create("Sign")->AddComponent<ScriptMeshFilter>();
    ASSERT_TRUE(filter);
    Ref<ScriptMesh> own = filter->mesh();
    ASSERT_TRUE(own);
    m_Meshes.push_back(own->GetInstanceID());
    // The name is the game object's, without the " Instance" suffix a copied mesh gets.
    EXPECT_STREQ("Sign", NativeMesh(own.Get()).GetName());
    EXPECT_EQ(0, own->vertexCount());
}

TEST_F(MeshScripts, ADestroyedMeshRaises)
{
    Ref<ScriptMesh> mesh = NewMesh();
    // Destroys the engine mesh while the script object lives on through the reference, so later
    // calls have an object to run on but no mesh behind it.
    MoxelEngine::Object::DestroyImmediate(mesh);
    EXPECT_EQ(kNullReference, RaisedBy([&] { mesh->vertexCount(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { mesh->set_vertices(Quad()); }));
}
}  // namespace
