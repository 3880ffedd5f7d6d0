// The mesh filter and mesh renderer: the filter's push into the renderer
// and the emitter in either order of arrival, the renderer's cached mesh
// and user link, its local bounds, and what it draws alone and batched.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/ParticleSystem/Legacy/MeshParticleEmitter.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// A bare game object with a transform, destroyed with what it holds.
class BareObject
{
public:
    // The object is reset and woken, gets its transform and is activated last. Components that a
    // test adds afterwards therefore join an object that is already active.
    BareObject()
    {
        m_GameObject = static_cast<Moxel::GameObject*>(
            Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        m_GameObject->Reset();
        m_GameObject->AwakeFromLoad(4);
        AddComponentToGameObject(*m_GameObject, Transform::kClassID, nullptr);
        m_GameObject->Activate();
    }
    ~BareObject() { DestroyObjectWithChecks(m_GameObject, false); }
    // A copy would destroy the same game object a second time.
    BareObject(const BareObject&) = delete;
    BareObject& operator=(const BareObject&) = delete;
    Moxel::GameObject& operator*() { return *m_GameObject; }

private:
    Moxel::GameObject* m_GameObject;
};

// The current device for a test, which the device slot owns; meshes
// drawn on it are destroyed first.
class CurrentDevice
{
public:
    // The device is handed to the slot as soon as it is made, so the destructor empties the slot
    // and does not delete the device itself. The reference must not be used after that.
    CurrentDevice() : device(*LabelNewObject<RecordingDevice>(kMemGfxDeviceId)) { SetGfxDevice(&device); }
    ~CurrentDevice() { SetGfxDevice(nullptr); }
    CurrentDevice(const CurrentDevice&) = delete;
    CurrentDevice& operator=(const CurrentDevice&) = delete;
    RecordingDevice& device;
};

// Supplies a mesh whose two sub-meshes lie apart on x and share no vertices, so both a box and an
// index list tell which of them was used.
class MeshRendererTest : public MeshTest
{
protected:
    // Sub-mesh 0 spans (-1,-1,-1)-(1,1,1), sub-mesh 1 (3,-1,-1)-(5,1,1).
    Mesh& MakeTwoBoxMesh()
    {
        Mesh& mesh = Make("TwoBoxes");
        // The third vertex of each triangle is the centre of its box, so it completes the triangle
        // without widening the bounds.
        const Vector3f positions[] = {{-1, -1, -1}, {1, 1, 1}, {0, 0, 0}, {3, -1, -1}, {5, 1, 1}, {4, 0, 0}};
        mesh.SetVertices(positions, 6);
        // The count comes first, so that sub-mesh 1 exists when its triangles are set.
        mesh.SetSubMeshCount(2, false);
        const uint16_t first[] = {0, 1, 2};
        const uint16_t second[] = {3, 4, 5};
        mesh.SetTriangles(first, 3, 0);
        mesh.SetTriangles(second, 3, 1);
        return mesh;
    }
};
}  // namespace

// Asking for the world box clears the dirty flag, and the assertion makes sure of it. Without that
// step a second assignment that marked the bounds again would go unnoticed.
TEST_F(MeshRendererTest, SettingTheSameMeshTwiceChangesNothing)
{
    Mesh& mesh = MakeTwoBoxMesh();
    RendererObject object;
    MeshRenderer& renderer = object.Renderer();
    renderer.SetSharedMesh(mesh.GetInstanceID());
    EXPECT_EQ(&mesh, renderer.GetCachedMesh());
    EXPECT_TRUE(renderer.IsLinkedToMesh());
    renderer.GetWorldAABB();
    ASSERT_FALSE(renderer.IsBoundsDirty());
    renderer.SetSharedMesh(mesh.GetInstanceID());
    EXPECT_FALSE(renderer.IsBoundsDirty());
    EXPECT_FALSE(renderer.IsTransformDirty());
    EXPECT_TRUE(renderer.IsLinkedToMesh());
}

// The subset indices refer to sub-meshes of the mesh they were set for, so they cannot outlive it.
// While they exist the static batch ID is the mesh's instance ID, and it falls back to 0 with
// them. The two meshes have equal contents, so only their identity can trigger the reset.
TEST_F(MeshRendererTest, AReplacedMeshEmptiesTheSubsetIndices)
{
    Mesh& first = MakeTwoBoxMesh();
    Mesh& second = MakeTwoBoxMesh();
    RendererObject object;
    MeshRenderer& renderer = object.Renderer();
    renderer.SetSharedMesh(first.GetInstanceID());
    renderer.SetSubsetIndex(0, 1);
    ASSERT_FALSE(renderer.GetSubsetIndices().empty());
    EXPECT_EQ(static_cast<uint32_t>(first.GetInstanceID()), renderer.GetStaticBatchMeshID());
    renderer.SetSharedMesh(second.GetInstanceID());
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    EXPECT_EQ(0u, renderer.GetStaticBatchMeshID());
    EXPECT_EQ(second.GetMeshID(), renderer.GetMeshID());
}

TEST_F(MeshRendererTest, LocalBoundsCoverTheDrawnSubMeshes)
{
    Mesh& mesh = MakeTwoBoxMesh();
    RendererObject object;
    MeshRenderer& renderer = object.Renderer();
    renderer.SetSharedMesh(mesh.GetInstanceID());
    renderer.UpdateLocalAABB();
    // With no subset indices the box is that of the whole mesh: x from -1 to 5, centre 2.
    EXPECT_EQ(Vector3f(2, 0, 0), renderer.GetLocalAABB().center);

    struct Case
    {
        const char* name;
        std::vector<int> subsets;
        Vector3f center;
        Vector3f extent;
    };
    // Subsets 0 and 1 together span x from -1 to 5, so centre 2 and extent 3. Subset 1 alone spans
    // 3 to 5, so centre 4 and extent 1, and index 7 is held at that last sub-mesh.
    const Case cases[] = {
        {"three materials", {0, 1, 0}, {2, 0, 0}, {3, 1, 1}},
        {"one material", {1}, {4, 0, 0}, {1, 1, 1}},
        {"an index past the sub-meshes takes the last", {7}, {4, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the indices of the case before, which may have had more materials than this one.
        renderer.ClearSubsetIndices();
        renderer.SetMaterialCount(static_cast<int>(c.subsets.size()));
        for (size_t i = 0; i < c.subsets.size(); ++i)
            renderer.SetSubsetIndex(static_cast<int>(i), c.subsets[i]);
        renderer.UpdateLocalAABB();
        EXPECT_EQ(c.center, renderer.GetLocalAABB().center);
        EXPECT_EQ(c.extent, renderer.GetLocalAABB().extents);
    }
}

// The box is fetched first to clear the flags. The renderer is not touched after that, so the
// marks can only come from the mesh telling its linked users about the edit.
TEST_F(MeshRendererTest, MeshEditsMarkTheRendererStale)
{
    Mesh& mesh = MakeTwoBoxMesh();
    RendererObject object;
    MeshRenderer& renderer = object.Renderer();
    renderer.SetSharedMesh(mesh.GetInstanceID());
    renderer.GetWorldAABB();
    mesh.RecalculateBounds();
    EXPECT_TRUE(renderer.IsTransformDirty());
    EXPECT_TRUE(renderer.IsBoundsDirty());
}

// Two renderers share the mesh, so its destruction has to unlink more than one user. Rendering and
// updating bounds must then cope with a null mesh: no draw, and a box without extent.
TEST_F(MeshRendererTest, ADestroyedMeshLeavesItsRenderersUnlinkedAndDrawingNothing)
{
    CurrentDevice current;
    Mesh& mesh = MakeTwoBoxMesh();
    RendererObject first;
    RendererObject second;
    first.Renderer().SetSharedMesh(mesh.GetInstanceID());
    second.Renderer().SetSharedMesh(mesh.GetInstanceID());
    DestroySingleObject(&mesh);
    for (RendererObject* object : {&first, &second})
    {
        EXPECT_EQ(nullptr, object->Renderer().GetCachedMesh());
        EXPECT_FALSE(object->Renderer().IsLinkedToMesh());
        object->Renderer().Render(0, PositionChannels());
        object->Renderer().UpdateLocalAABB();
        EXPECT_EQ(Vector3f(0, 0, 0), object->Renderer().GetLocalAABB().extents);
    }
    EXPECT_TRUE(current.device.draws.empty());
}

// The mesh has sub-meshes 0 and 1, so subsets 2 and 5 are held at 1 and draw the indices 3, 4, 5
// again.
TEST_F(MeshRendererTest, ExtraMaterialsDrawTheLastSubMesh)
{
    CurrentDevice current;
    {
        Mesh& mesh = MakeTwoBoxMesh();
        RendererObject object;
        object.Renderer().SetSharedMesh(mesh.GetInstanceID());
        for (int subset : {0, 1, 2, 5})
            object.Renderer().Render(subset, PositionChannels());
        ASSERT_EQ(4u, current.device.draws.size());
        const std::vector<uint16_t> last = {3, 4, 5};
        EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), current.device.draws[0].indices);
        EXPECT_EQ(last, current.device.draws[1].indices);
        EXPECT_EQ(last, current.device.draws[2].indices);
        EXPECT_EQ(last, current.device.draws[3].indices);
        // The mesh is only held by reference, so the end of the block would not destroy it. It
        // goes here, while the device it was drawn on is still current.
        DestroySingleObject(&mesh);
    }
}

// Instances carry a plain pointer to their renderer, so both renderers have to live through the
// RenderMultiple call. The test asks only that something is drawn, not how many draws the batch
// takes.
TEST_F(MeshRendererTest, BatchesDrawThroughTheDevicesMeshBatching)
{
    CurrentDevice current;
    {
        Mesh& mesh = MakeTwoBoxMesh();
        RendererObject first;
        RendererObject second;
        std::vector<BatchInstanceData> instances(2);
        for (int i = 0; i < 2; ++i)
        {
            MeshRenderer& renderer = (i == 0 ? first : second).Renderer();
            renderer.SetSharedMesh(mesh.GetInstanceID());
            EXPECT_TRUE(renderer.CanDynamicBatch());
            instances[static_cast<size_t>(i)].worldMatrix.SetIdentity();
            instances[static_cast<size_t>(i)].renderer = &renderer;
        }
        first.Renderer().RenderMultiple(instances.data(), 2, true, PositionChannels());
        EXPECT_FALSE(current.device.draws.empty());
        // Turning batching off for one renderer is enough to rule it out, although its mesh is
        // unchanged.
        first.Renderer().SetBatchingDisabled(true);
        EXPECT_FALSE(first.Renderer().CanDynamicBatch());
        DestroySingleObject(&mesh);
    }
}

// In the first block the filter already holds the mesh and a renderer added later picks it up. In
// the second the renderer comes first and stays empty until the filter is given a mesh. Setting 0
// on the filter also clears the renderer's cached mesh and its link.
TEST_F(MeshRendererTest, FilterAndRendererConnectInEitherOrder)
{
    Mesh& mesh = MakeTwoBoxMesh();
    {
        BareObject object;
        MeshFilter& filter = AddComponentOf<MeshFilter>(*object);
        filter.SetSharedMesh(mesh.GetInstanceID());
        MeshRenderer& renderer = AddComponentOf<MeshRenderer>(*object);
        EXPECT_EQ(&mesh, renderer.GetCachedMesh());
    }
    {
        BareObject object;
        MeshRenderer& renderer = AddComponentOf<MeshRenderer>(*object);
        MeshFilter& filter = AddComponentOf<MeshFilter>(*object);
        EXPECT_EQ(nullptr, renderer.GetCachedMesh());
        filter.SetSharedMesh(mesh.GetInstanceID());
        EXPECT_EQ(&mesh, renderer.GetCachedMesh());
        filter.SetSharedMesh(0);
        EXPECT_EQ(nullptr, renderer.GetCachedMesh());
        EXPECT_FALSE(renderer.IsLinkedToMesh());
    }
}

// A skinned renderer keeps a mesh of its own, so the filter must not overwrite it, even on the
// same object.
TEST_F(MeshRendererTest, FilterLeavesASkinnedRendererAloneAndFeedsTheEmitter)
{
    Mesh& mesh = MakeTwoBoxMesh();
    BareObject object;
    SkinnedMeshRenderer& skinned = AddComponentOf<SkinnedMeshRenderer>(*object);
    MeshParticleEmitter& emitter = AddComponentOf<MeshParticleEmitter>(*object);
    MeshFilter& filter = AddComponentOf<MeshFilter>(*object);
    filter.SetSharedMesh(mesh.GetInstanceID());
    EXPECT_EQ(0, skinned.GetMeshInstanceID());
    EXPECT_EQ(mesh.GetInstanceID(), emitter.GetMesh());
    // Empties the emitter behind the filter's back, so the next line shows that the push can be
    // repeated without a change of the filter's mesh.
    emitter.SetMesh(0);
    filter.AssignMeshToRenderer();
    EXPECT_EQ(mesh.GetInstanceID(), emitter.GetMesh());
}

// The first request clones the shared mesh, and the clone replaces it in both the filter and the
// renderer. A second request finds the filter already holding its own copy and returns that one,
// so repeated calls do not pile up meshes.
TEST_F(MeshRendererTest, InstantiatedMeshIsTheFiltersOwnCopy)
{
    Mesh& mesh = MakeTwoBoxMesh();
    BareObject object;
    MeshFilter& filter = AddComponentOf<MeshFilter>(*object);
    MeshRenderer& renderer = AddComponentOf<MeshRenderer>(*object);
    filter.SetSharedMesh(mesh.GetInstanceID());
    Mesh* copy = filter.GetInstantiatedMesh();
    ASSERT_NE(nullptr, copy);
    // The copy was not made by the fixture, so it is handed over for cleanup, after the null
    // check.
    Track(copy);
    EXPECT_NE(&mesh, copy);
    EXPECT_STREQ("TwoBoxes Instance", copy->GetName());
    EXPECT_EQ(copy->GetInstanceID(), filter.GetSharedMesh());
    EXPECT_EQ(copy, renderer.GetCachedMesh());
    EXPECT_EQ(copy, filter.GetInstantiatedMesh());
}

namespace
{
// A filter as stored before its mesh field took its current name.
struct FilterWithLodMesh
{
    // Gives the stored data the type name of the real filter, so it passes for a stored
    // MeshFilter.
    static const char* GetTypeString() { return "MeshFilter"; }
    // The field names given here are what the read matches on, so m_LodMesh has to be accepted as
    // the older name of the filter's mesh field.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(lodMesh, "m_LodMesh");
    }
    PPtr<Object> gameObject;
    PPtr<Mesh> lodMesh;
};
}  // namespace

// The first half converts the old layout into a current filter. The second writes a renderer out
// and reads it into another, which must both keep the instance ID of the extra vertex streams and
// resolve it to the living mesh.
TEST_F(MeshRendererTest, StoredReferencesComeBackThroughTheirFields)
{
    // Converters are registered before the conversion and cleared at the end. The checks are all
    // of the kind that carries on after a failure, so the clearing is still reached when one
    // fails.
    RegisterAllConverters();
    Mesh& mesh = MakeTwoBoxMesh();
    FilterWithLodMesh old;
    old.lodMesh.SetInstanceID(mesh.GetInstanceID());
    MeshFilter filter(kMemBaseObjectId, kCreateAndRegister);
    EXPECT_FALSE(Convert(old, filter, false).outOfBounds);
    EXPECT_EQ(mesh.GetInstanceID(), filter.GetSharedMesh());

    MeshRenderer written(kMemBaseObjectId, kCreateAndRegister);
    written.SetAdditionalVertexStreams(mesh.GetInstanceID());
    MeshRenderer read(kMemBaseObjectId, kCreateAndRegister);
    EXPECT_FALSE(ReadStored(read, WriteStored(written)).corrupted);
    EXPECT_EQ(mesh.GetInstanceID(), read.GetAdditionalVertexStreamsInstanceID());
    EXPECT_EQ(&mesh, read.GetAdditionalVertexStreamsMesh());
    ClearConverters();
}
