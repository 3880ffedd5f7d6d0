// The skinned mesh renderer: blend-shape weights, bones and bind poses,
// the blend-shape frames and bone influences the deformation applies, the
// layouts of stream 0, and the frame pass through the device's skin jobs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <zlib.h>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Renderers/BlendShapeAnimationBinding.h"
#include "Runtime/Renderers/MeshSkinning.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Runtime/Animation/StoredAvatarLayout.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PhysicsStandIn.h"

namespace
{
// The tolerance is absolute. The positions compared with it stay near 10 or below, where
// neighbouring floats are about 1e-6 apart, so rounding fits inside it. The bounds test moves a
// bone by 100 and uses inequalities there instead.
constexpr float kTolerance = 1e-5f;

// Builds a game object by hand: produced, reset, awoken, given a Transform, parented and only then
// activated, so activation already finds the Transform and its place in the hierarchy. Nothing
// here keeps track of the object for destruction; NewObject does that.
Moxel::GameObject& MakeObject(Transform* parent = nullptr)
{
    auto* object = static_cast<Moxel::GameObject*>(
        Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    object->Reset();
    object->AwakeFromLoad(4);
    Transform& transform = *static_cast<Transform*>(AddComponentToGameObject(*object, Transform::kClassID, nullptr));
    if (parent != nullptr)
        SetParent(transform, parent, false);
    object->Activate();
    return *object;
}

class SkinnedMeshRendererTest : public MeshTest
{
protected:
    SkinnedMeshRendererTest() : m_Device(*LabelNewObject<RecordingDevice>(kMemGfxDeviceId))
    {
        // The device and the job queue are both in place before a test body creates its first
        // renderer, because the frame pass hands skin jobs to the device and the workers run them.
        SetGfxDevice(&m_Device);
        // Skin jobs run on real workers.
        CreateJobQueue();
    }
    ~SkinnedMeshRendererTest() override
    {
        // Objects go in reverse order of creation, so children made under a parent are destroyed
        // before it. IDs are looked up again because some tests destroy their own objects; those
        // give null here and are skipped.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        {
            if (::Object* object = ::Object::IDToPointer(*it))
                DestroyObjectWithChecks(static_cast<Moxel::GameObject*>(object), false);
        }
        // The device and the queue go last: a renderer destroyed in the loop above may still have
        // a skin job pending, and waiting for that job needs both.
        SetGfxDevice(nullptr);
        DestroyJobQueue();
    }

    // Creates an object that the fixture destroys at the end of the test. It stores the instance
    // ID and not the pointer, so a test is free to destroy the object earlier.
    Moxel::GameObject& NewObject(Transform* parent = nullptr)
    {
        Moxel::GameObject& object = MakeObject(parent);
        m_Objects.push_back(object.GetInstanceID());
        return object;
    }

    // Two vertices on bone 0 and two on bone 1, with normals, and the two
    // bones' bind poses at the origin; optionally colours in stream 0.
    Mesh& MakeTwoBoneMesh(bool colorsFirst = false)
    {
        Mesh& mesh = Make("TwoBones");
        const Vector3f positions[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
        const Vector3f normals[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}};
        mesh.SetVertices(positions, 4);
        mesh.SetNormals(normals, 4);
        if (colorsFirst)
        {
            // All sixteen bytes differ, so a colour copied from the wrong vertex or the wrong
            // offset cannot compare equal by chance.
            const ColorRGBA32 colors[] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
            mesh.SetColors32(colors, 4);
        }
        const uint16_t indices[] = {0, 1, 2, 1, 2, 3};
        mesh.SetTriangles(indices, 6, 0);
        BoneWeight weights[4];
        // Each vertex has one influence of full weight and leaves the rest at their defaults. The
        // skinned result is therefore the same for 1, 2 or 4 bones per vertex, which the quality
        // test relies on.
        for (int v = 0; v < 4; ++v)
        {
            weights[v].weight[0] = 1.0f;
            weights[v].boneIndex[0] = v < 2 ? 0 : 1;
        }
        mesh.SetBoneWeights(weights, 4);
        Matrix4x4f poses[2];
        // With identity bind poses and an owner at the origin, skinning reduces to the bone's own
        // transform: a vertex on bone 1 ends at its position plus the bone's offset.
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        mesh.SetBindPoses(poses, 2);
        return mesh;
    }

    // A renderer on the mesh whose two bones are children of its object;
    // bone 1 is moved by `offset`.
    SkinnedMeshRenderer& MakeRenderer(Mesh& mesh, const Vector3f& offset)
    {
        // The owner has no parent and stays at the origin, so the bones' local positions are also
        // their world positions until a test moves the root.
        Moxel::GameObject& owner = NewObject();
        Transform* root = owner.QueryTransform();
        Moxel::GameObject& bone0 = NewObject(root);
        Moxel::GameObject& bone1 = NewObject(root);
        // Bone 0 is left in place, so vertices 0 and 1 act as the control: they must not move
        // whatever the offset is.
        bone1.QueryTransform()->SetLocalPosition(offset);
        SkinnedMeshRenderer& renderer = AddComponentOf<SkinnedMeshRenderer>(owner);
        renderer.SetMesh(mesh.GetInstanceID());
        // Bones are given as the instance IDs of the Transforms, not of the game objects, in the
        // order the mesh's bone indices and bind poses use.
        const int32_t bones[] = {bone0.QueryTransform()->GetInstanceID(), bone1.QueryTransform()->GetInstanceID()};
        renderer.SetBones(bones);
        renderer.SetQuality(4);
        return renderer;
    }

    // Prepares into the renderer's CPU buffer and deforms; the positions.
    std::vector<Vector3f> SkinPositions(SkinnedMeshRenderer& renderer)
    {
        SkinMeshInfo* info =
            SkinnedMeshRenderer::PrepareSkin(renderer, SkinnedMeshRenderer::kPrepareIntoCPUBuffer, nullptr);
        std::vector<Vector3f> positions;
        if (info == nullptr)
            return positions;
        DeformSkinnedMesh(*info);
        const int stride = info->destinationStride;
        for (int v = 0; v < info->vertexCount; ++v)
        {
            // The position is read from the first bytes of each vertex, so this holds for layouts
            // whose position channel has offset 0, as in the meshes built here. memcpy avoids any
            // alignment assumption about the byte buffer.
            Vector3f p;
            std::memcpy(&p, renderer.GetCPUOutputBuffer().data() + static_cast<size_t>(v) * stride, sizeof(p));
            positions.push_back(p);
        }
        // The caller of PrepareSkin owns the record and has to free it. The positions were copied
        // out before, so they outlive both the record and the next use of the CPU buffer.
        FreeSkinInfo(info);
        return positions;
    }

    RecordingDevice& m_Device;
    // Instance IDs in creation order, which the destructor walks backwards.
    std::vector<int32_t> m_Objects;
};

void ExpectNear(const Vector3f& expected, const Vector3f& actual)
{
    EXPECT_NEAR(expected.x, actual.x, kTolerance);
    EXPECT_NEAR(expected.y, actual.y, kTolerance);
    EXPECT_NEAR(expected.z, actual.z, kTolerance);
}
}  // namespace

// The weights are stored lazily. Reading a valid channel gives 0 while the array is still empty;
// the first write grows it to the number of channels, here 5, with zeros around the value written.
TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsGrowToTheChannelsAndRefuseIndicesPastThem)
{
    Mesh& mesh = MakeTwoBoneMesh();
    BlendShapeData& shapes = mesh.GetBlendShapeData();
    for (int c = 0; c < 5; ++c)
        shapes.channels.push_back(MeshBlendShapeChannel{});
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, 0, 0));
    renderer.UpdateCachedMesh();
    // This read comes before the first write on purpose: the next check shows that reading did not
    // allocate the array.
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(4));
    EXPECT_TRUE(renderer.GetBlendShapeWeights().empty());
    renderer.SetBlendShapeWeight(3, 60.0f);
    ASSERT_EQ(5u, renderer.GetBlendShapeWeights().size());
    EXPECT_EQ(std::vector<float>({0, 0, 0, 60, 0}),
              std::vector<float>(renderer.GetBlendShapeWeights().begin(), renderer.GetBlendShapeWeights().end()));
    // Capture starts after the valid calls, so the list compared below holds only the two
    // refusals. Index 5 is the first one past five channels, and -1 covers the lower end.
    LogCapture log;
    renderer.SetBlendShapeWeight(5, 1.0f);
    renderer.SetBlendShapeWeight(-1, 1.0f);
    EXPECT_EQ(std::vector<std::string>(
                  {"Array index (5) is out of bounds (size=5)", "Array index (-1) is out of bounds (size=5)"}),
              log.Messages());
}

TEST_F(SkinnedMeshRendererTest, BonesSkinTheirVerticesForEveryBonesPerVertex)
{
    Mesh& mesh = MakeTwoBoneMesh();
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, 5, 0));
    // Pairs a bones-per-vertex setting with whether skinning with it is expected to write a
    // message.
    struct Case
    {
        int quality;
        bool reported;
    };
    // A stored 3 skins as 4 and is reported once.
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{4, false}, Case{3, true}})
    {
        SCOPED_TRACE(c.quality);
        renderer.SetQuality(c.quality);
        // The capture begins after SetQuality, so the message for 3 has to come from skinning and
        // not from the setter.
        LogCapture log;
        const std::vector<Vector3f> positions = SkinPositions(renderer);
        ASSERT_EQ(4u, positions.size());
        ExpectNear(Vector3f(1, 0, 0), positions[0]);
        ExpectNear(Vector3f(0, 1, 0), positions[1]);
        // Vertices 2 and 3 follow bone 1: (0, 0, 1) and (1, 1, 0) each gain 5 in y and become (0,
        // 5, 1) and (1, 6, 0).
        ExpectNear(Vector3f(0, 5, 1), positions[2]);
        ExpectNear(Vector3f(1, 6, 0), positions[3]);
        // Skins a second time only for the log: for the stored 3 the count must still be 1, not 2,
        // after both runs.
        SkinPositions(renderer);
        EXPECT_EQ(c.reported ? 1u : 0u, log.Messages().size());
    }
}

// When stream 0 holds more than skinned channels, the output has to keep the mesh's full vertex
// layout, and the channels that are not deformed must arrive byte for byte.
TEST_F(SkinnedMeshRendererTest, ColoursInStreamZeroAreKeptWhileThePositionsAreSkinned)
{
    Mesh& mesh = MakeTwoBoneMesh(true);
    // Checks the premise first. If the colours were in another stream, the output buffer would
    // have no colour bytes at this offset and the comparison below would mean nothing.
    ASSERT_NE(0u, mesh.GetVertexData().GetStream(0).channelMask & MeshChannelBit(kMeshChannelColor));
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, 0, 2));
    const std::vector<Vector3f> positions = SkinPositions(renderer);
    ASSERT_EQ(4u, positions.size());
    ExpectNear(Vector3f(0, 0, 3), positions[2]);
    ExpectNear(Vector3f(1, 1, 2), positions[3]);
    const ChannelInfo& color = mesh.GetVertexData().GetChannel(kMeshChannelColor);
    const uint32_t stride = mesh.GetVertexData().GetStream(0).stride;
    // Source and output are addressed with the same stride and colour offset, so this also proves
    // that the output layout equals that of stream 0. Four bytes is one ColorRGBA32.
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(0, std::memcmp(mesh.GetVertexData().GetDataPtr() + v * stride + color.offset,
                                 renderer.GetCPUOutputBuffer().data() + v * stride + color.offset, 4));
}

TEST_F(SkinnedMeshRendererTest, InfluencesPastTheBindPosesAreRefused)
{
    Mesh& mesh = MakeTwoBoneMesh();
    BoneWeight weights[4];
    // Only vertex 3 is out of range: index 10 against two bind poses, where 0 and 1 are valid. A
    // single bad influence is enough to refuse the whole mesh, since deforming would read a matrix
    // past the end.
    weights[3].weight[0] = 1.0f;
    weights[3].boneIndex[0] = 10;
    mesh.SetBoneWeights(weights, 4);
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, 0, 0));
    LogCapture log;
    // Refusal is a null record, so there is nothing to free afterwards.
    EXPECT_EQ(nullptr, SkinnedMeshRenderer::PrepareSkin(renderer, SkinnedMeshRenderer::kPrepareIntoCPUBuffer, nullptr));
    EXPECT_EQ(std::vector<std::string>({"Bone influences do not match bones."}), log.Messages());
}

// A channel's weight is placed between the full weights of its frames. For frames at 50 and 100
// and a weight of 75, (75 - 50) / (100 - 50) = 0.5, so each frame gives half its delta and vertex
// 0 goes from (1, 0, 0) to (1, 5, 5).
TEST_F(SkinnedMeshRendererTest, BlendShapeFramesApplyByTheirFullWeights)
{
    struct Case
    {
        const char* name;
        std::vector<float> fullWeights;
        float weight;
        // The fraction of each frame's delta applied.
        std::vector<float> factors;
    };
    // The equal and the zero full weights are the cases where a plain interpolation would divide
    // by zero: the span 100 - 100 in one, the full weight itself in the other. Both are expected
    // to apply the last frame whole.
    const Case cases[] = {
        {"half of a single frame", {100}, 50, {0.5f}},
        {"past a single frame clamps", {100}, 150, {1.0f}},
        {"between two frames", {50, 100}, 75, {0.5f, 0.5f}},
        {"past every frame takes the last", {50, 100}, 130, {0.0f, 1.0f}},
        {"equal full weights", {100, 100}, 100, {0.0f, 1.0f}},
        {"a zero full weight applies whole", {0}, 50, {1.0f}},
        {"at the epsilon nothing moves", {100}, 1e-4f, {0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own mesh and renderer, because the shape data is only ever appended
        // to and weights from an earlier case would carry over.
        Mesh& mesh = MakeTwoBoneMesh();
        BlendShapeData& shapes = mesh.GetBlendShapeData();
        MeshBlendShapeChannel channel;
        // The channel names its frames as a range starting at frameIndex. The entries pushed to
        // shapes and fullWeights in the loop are parallel: element f of both describes frame f.
        channel.frameIndex = 0;
        channel.frameCount = static_cast<int32_t>(c.fullWeights.size());
        shapes.channels.push_back(channel);
        for (size_t f = 0; f < c.fullWeights.size(); ++f)
        {
            // Frame f moves vertex 0 along axis f.
            BlendShapeVertex vertex;
            vertex.index = 0;
            // Using y for frame 0 and z for frame 1 lets one skinned position show both factors
            // separately.
            vertex.vertex = f == 0 ? Vector3f(0, 10, 0) : Vector3f(0, 0, 10);
            MeshBlendShape shape;
            // firstVertex is taken before the vertex is pushed, so it is the index that the vertex
            // is about to get. Swapping the two steps would point every frame one vertex too far.
            shape.firstVertex = static_cast<uint32_t>(shapes.vertices.size());
            shape.vertexCount = 1;
            shapes.vertices.push_back(vertex);
            shapes.shapes.push_back(shape);
            shapes.fullWeights.push_back(c.fullWeights[f]);
        }
        SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, 0, 0));
        renderer.UpdateCachedMesh();
        renderer.SetBlendShapeWeight(0, c.weight);
        const std::vector<Vector3f> positions = SkinPositions(renderer);
        ASSERT_EQ(4u, positions.size());
        // Single-frame cases list one factor; their z must stay 0.
        const float second = c.factors.size() > 1 ? c.factors[1] : 0.0f;
        // Tested apart from the comparison so that a division by zero shows up as a non-finite
        // position and not just as a wrong value.
        EXPECT_TRUE(std::isfinite(positions[0].x) && std::isfinite(positions[0].y) && std::isfinite(positions[0].z));
        ExpectNear(Vector3f(1, 10 * c.factors[0], 10 * second), positions[0]);
        // Vertex 1 is in no frame, so it must stay put. This catches deltas applied to the wrong
        // vertex.
        ExpectNear(Vector3f(0, 1, 0), positions[1]);
    }
}

// A renderer without bones on a mesh that has bind poses and weights still produces output: the
// vertices come through unchanged and no message is written.
TEST_F(SkinnedMeshRendererTest, WithoutBonesTheMeshIsCopiedOrOnlyBlended)
{
    Mesh& mesh = MakeTwoBoneMesh();
    Moxel::GameObject& owner = NewObject();
    SkinnedMeshRenderer& renderer = AddComponentOf<SkinnedMeshRenderer>(owner);
    renderer.SetMesh(mesh.GetInstanceID());
    // Two hashes for two bind poses, so the counts agree and the missing animator is the only
    // reason that no skeleton is found.
    const uint32_t hashes[] = {11, 12};
    mesh.SetBoneNameHashes(hashes, 2, 0);
    // No bones and no animator above: the bind poses do not skin.
    LogCapture log;
    const std::vector<Vector3f> positions = SkinPositions(renderer);
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(4u, positions.size());
    ExpectNear(Vector3f(1, 0, 0), positions[0]);
    ExpectNear(Vector3f(1, 1, 0), positions[3]);
}

// Tangents are deformed only along with normals. This mesh has tangents alone, so the bone may
// turn its positions while the tangent bytes of the output stay untouched.
TEST_F(SkinnedMeshRendererTest, TangentsWithoutNormalsSkinOnlyThePositions)
{
    Mesh& mesh = Make("Tangents");
    const Vector3f positions[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Vector4f tangents[] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    mesh.SetVertices(positions, 3);
    mesh.SetTangents(tangents, 3);
    const uint16_t indices[] = {0, 1, 2};
    mesh.SetTriangles(indices, 3, 0);
    BoneWeight weights[3];
    for (BoneWeight& weight : weights)
        weight.weight[0] = 1.0f;
    mesh.SetBoneWeights(weights, 3);
    Matrix4x4f pose;
    pose.SetIdentity();
    mesh.SetBindPoses(&pose, 1);
    Moxel::GameObject& owner = NewObject();
    Moxel::GameObject& bone = NewObject(owner.QueryTransform());
    // A quarter turn about z would turn the tangents to (0, 1, 0).
    bone.QueryTransform()->SetLocalRotation(Quaternionf(0, 0, 0.70710678f, 0.70710678f));
    SkinnedMeshRenderer& renderer = AddComponentOf<SkinnedMeshRenderer>(owner);
    renderer.SetMesh(mesh.GetInstanceID());
    const int32_t bones[] = {bone.QueryTransform()->GetInstanceID()};
    renderer.SetBones(bones);
    SkinMeshInfo* info =
        SkinnedMeshRenderer::PrepareSkin(renderer, SkinnedMeshRenderer::kPrepareIntoCPUBuffer, nullptr);
    ASSERT_NE(nullptr, info);
    EXPECT_FALSE(info->packedStream);
    std::vector<uint8_t>& out = const_cast<std::vector<uint8_t>&>(renderer.GetCPUOutputBuffer());
    // The buffer is filled with a marker after preparing and before deforming, so any byte the
    // deformation does not write can still be recognised.
    std::fill(out.begin(), out.end(), uint8_t{0xAB});
    DeformSkinnedMesh(*info);
    Vector3f skinned;
    std::memcpy(&skinned, out.data(), sizeof(skinned));
    ExpectNear(Vector3f(0, 1, 0), skinned);
    // The first byte of vertex 0's tangent still holds the marker, which shows that the
    // deformation did not write there.
    EXPECT_EQ(0xAB, out[static_cast<size_t>(info->tangentOffset)]);
    FreeSkinInfo(info);
}

// Three renderers share one mesh but move bone 1 by 1, 2 and 3, so every buffer has a different
// right answer and a mix-up between jobs would show.
TEST_F(SkinnedMeshRendererTest, FramePassSkinsVisibleRenderersIntoTheirBuffers)
{
    Mesh& mesh = MakeTwoBoneMesh();
    std::vector<SkinnedMeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i)
    {
        SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, static_cast<float>(i + 1), 0));
        // Visibility is what puts a renderer in the list that the frame pass walks; without this
        // call it would not be skinned.
        renderer.BecameVisible();
        EXPECT_TRUE(renderer.IsInUpdateList());
        renderers.push_back(&renderer);
    }
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kFramePass, nullptr);
    // A mesh edited between frames: the jobs read the data they hold.
    const Vector3f moved[] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    // The new vertices have the same count and channels, so the stride read further down is still
    // the one the jobs used. A job that read the edited mesh would give x = 9 instead of 1.
    mesh.SetVertices(moved, 4);
    for (int i = 0; i < 3; ++i)
    {
        SkinnedMeshRenderer& renderer = *renderers[static_cast<size_t>(i)];
        // The frame pass only schedules: each renderer still holds a handle here. Releasing it
        // completes the job, so the release must come before the buffer is read.
        EXPECT_NE(0u, renderer.GetPendingSkinHandle());
        SkinnedMeshRenderer::ReleaseSkinHandle(renderer);
        VertexBuffer* buffer = renderer.GetSkinnedVertexBuffer();
        ASSERT_NE(nullptr, buffer);
        const uint32_t stride = mesh.GetVertexData().GetStream(0).stride;
        Vector3f p;
        std::memcpy(&p, BufferBytes(buffer).data() + 3 * stride, sizeof(p));
        // Vertex 3 starts at y = 1 and bone 1 of renderer i adds i + 1, which gives 2 + i.
        ExpectNear(Vector3f(1, 2.0f + static_cast<float>(i), 0), p);
    }
    EXPECT_EQ(0, m_Device.GetPendingSkinJobCount());
}

// The job writes into memory that belongs to the renderer, so destruction has to complete it
// first. The device's count of pending jobs falling from 1 to 0 shows this.
TEST_F(SkinnedMeshRendererTest, ARendererDestroyedWithItsJobPendingWaitsForIt)
{
    Mesh& mesh = MakeTwoBoneMesh();
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, 1, 0));
    renderer.BecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kFramePass, nullptr);
    EXPECT_EQ(1, m_Device.GetPendingSkinJobCount());
    // Destroying the game object takes the renderer with it. The reference must not be used after
    // this line, which is why the last check asks the device.
    DestroyObjectWithChecks(&renderer.GetGameObject(), false);
    EXPECT_EQ(0, m_Device.GetPendingSkinJobCount());
}

TEST_F(SkinnedMeshRendererTest, OnlyVisibleEnabledRenderersAreInTheUpdateList)
{
    Mesh& mesh = MakeTwoBoneMesh();
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, 0, 0));
    EXPECT_FALSE(renderer.IsInUpdateList());
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsInUpdateList());
    // Becoming visible also marks the renderer for skinning at its next draw, since its vertices
    // may be out of date by then.
    EXPECT_TRUE(renderer.GetSkinOnDraw());
    renderer.BecameInvisible();
    EXPECT_FALSE(renderer.IsInUpdateList());
}

// A record is one block: 192 bytes, then 64 for each matrix and 4 for each of the second count.
// For (8, 3) that is 192 + 512 + 12 = 716. A size of 0 stands for a refusal.
TEST_F(SkinnedMeshRendererTest, RecordSizesRefuseWhatDoesNotFitTheJobAllocator)
{
    // Room for one matrix is kept even when the count is 0.
    EXPECT_EQ(192u + 64u, GetSkinMeshInfoSize(0, 0));
    EXPECT_EQ(192u + 64u * 8 + 4u * 3, GetSkinMeshInfoSize(8, 3));
    EXPECT_EQ(0u, GetSkinMeshInfoSize(1 << 20, 0));
    // In 32 bits the sum would wrap to 192 - 64 - 4 = 124, a small size that looks valid for a
    // huge record. The answer must be 0 instead.
    EXPECT_EQ(0u, GetSkinMeshInfoSize(0x7FFFFFFF, 0x7FFFFFFF));
    EXPECT_EQ(nullptr, AllocateSkinMeshInfo(1 << 20, 0));
}

namespace
{
// The animation module, installed for one test, and the avatars it gives
// optimized animators.
class InstalledAnimation
{
public:
    InstalledAnimation()
    {
        SetIAnimation(&module);
        SetSkinningPoseHook(&KinetraAnimation::RunSkinPoseJob);
        // The class registry is global and the destructor does not undo the registration, so a
        // later test finds Avatar already there and must not register it again.
        if (Object::ClassIDToClassInfo(Avatar::kClassID) == nullptr)
        {
            RegisterClassInfoOf<Avatar>();
            Object::RunClassRegistration();
        }
    }
    ~InstalledAnimation()
    {
        for (Avatar* avatar : m_Avatars)
            DestroySingleObject(avatar);
        // Both globals refer to the module, directly or through its static job function, and are
        // cleared before the member itself is destroyed.
        SetSkinningPoseHook(nullptr);
        SetIAnimation(nullptr);
    }
    // A copy would destroy the same avatars twice and clear the globals while the original is
    // still in use.
    InstalledAnimation(const InstalledAnimation&) = delete;
    InstalledAnimation& operator=(const InstalledAnimation&) = delete;

    // Makes the animator optimized, over an avatar whose skeleton is a
    // chain of nodes with IDs 100, 101, ..., one per matrix of its pose.
    void Pose(Animator& animator, KinetraAnimation::Pose pose)
    {
        Avatar* avatar = ProduceObject<Avatar>();
        // The skeleton constant is built in the avatar's own arena and gets one node for each
        // matrix. The pose's size is read here, before the pose is moved away below.
        avatar->AdoptConstant(MakeTestAvatarConstant(avatar->ResetArena(0), static_cast<uint32_t>(pose.size())), 0, {});
        m_Avatars.push_back(avatar);
        // An animator without a transform hierarchy has no bone objects to read, so skinning must
        // take its matrices from the pose, which the module keeps by the animator's instance ID.
        animator.SetHasTransformHierarchy(false);
        animator.SetAvatar(avatar);
        module.SetPose(animator.GetInstanceID(), std::move(pose));
    }

    KinetraAnimation module;

private:
    std::vector<Avatar*> m_Avatars;
};

Matrix4x4f Translation(const Vector3f& offset)
{
    Matrix4x4f m;
    m.SetTR(offset, Quaternionf(0, 0, 0, 1));
    return m;
}
}  // namespace

TEST_F(SkinnedMeshRendererTest, WithoutBonesTheAnimatorsSkeletonPosesTheMesh)
{
    InstalledAnimation animation;
    Mesh& mesh = MakeTwoBoneMesh();
    // The hashes pick nodes 1 and 2 of the chain 100, 101, 102. Bone 1 therefore gets the third
    // matrix, and vertex 3 goes from (1, 1, 0) to (1, 8, 0).
    const uint32_t hashes[] = {101, 102};
    mesh.SetBoneNameHashes(hashes, 2, 0);
    Moxel::GameObject& owner = NewObject();
    Animator& animator = AddComponentOf<Animator>(owner);
    animation.Pose(animator, {Translation({0, 0, 0}), Translation({0, 0, 0}), Translation({0, 7, 0})});
    SkinnedMeshRenderer& renderer = AddComponentOf<SkinnedMeshRenderer>(owner);
    renderer.SetMesh(mesh.GetInstanceID());
    renderer.SetQuality(1);
    const std::vector<Vector3f> positions = SkinPositions(renderer);
    ASSERT_EQ(4u, positions.size());
    ExpectNear(Vector3f(1, 0, 0), positions[0]);
    ExpectNear(Vector3f(1, 8, 0), positions[3]);
    // Nothing in the test builds the mapping explicitly; preparing the skin did so on demand, and
    // one pose job served the renderer.
    EXPECT_TRUE(renderer.HasSkeletonMapping());
    EXPECT_EQ(1, animation.module.GetSkinPoseJobCount());

    // The animator's destruction clears the mapping; the next skinning
    // finds no animator and skins nothing, quietly.
    DestroyObjectWithChecks(&owner, false);
}

TEST_F(SkinnedMeshRendererTest, RemovingTheAnimatorClearsTheMappingAndRebuildsItQuietlyWithoutOne)
{
    InstalledAnimation animation;
    Mesh& mesh = MakeTwoBoneMesh();
    const uint32_t hashes[] = {101, 102};
    mesh.SetBoneNameHashes(hashes, 2, 0);
    Moxel::GameObject& parent = NewObject();
    Moxel::GameObject& child = NewObject(parent.QueryTransform());
    Animator* animator = &AddComponentOf<Animator>(parent);
    // Four identity matrices give nodes 100 to 103, so the value 103 passed with the hashes below
    // names a node that exists.
    animation.Pose(*animator, std::vector<Matrix4x4f>(4, Translation({})));
    mesh.SetBoneNameHashes(hashes, 2, 103);
    SkinnedMeshRenderer& renderer = AddComponentOf<SkinnedMeshRenderer>(child);
    renderer.SetMesh(mesh.GetInstanceID());
    // The animator sits on the parent and the renderer on the child, so the search has to climb
    // the hierarchy.
    ASSERT_TRUE(renderer.BuildSkeletonMapping());
    EXPECT_EQ(animator, renderer.GetMappedAnimator());
    // Only the component is destroyed and the objects stay. The mapping holds on to the animator,
    // so it has to be dropped at this moment or it would refer to a destroyed object.
    DestroyObjectWithChecks(animator, false);
    EXPECT_FALSE(renderer.HasSkeletonMapping());
    LogCapture log;
    EXPECT_FALSE(renderer.BuildSkeletonMapping());
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(SkinnedMeshRendererTest, HashesThatDoNotMatchTheBindPosesGiveNoMapping)
{
    InstalledAnimation animation;
    Mesh& mesh = MakeTwoBoneMesh();
    // One hash against two bind poses: the bones cannot be paired up, so no mapping is built even
    // though an animator is present.
    const uint32_t hashes[] = {101};
    mesh.SetBoneNameHashes(hashes, 1, 0);
    Moxel::GameObject& owner = NewObject();
    AddComponentOf<Animator>(owner);
    SkinnedMeshRenderer& renderer = AddComponentOf<SkinnedMeshRenderer>(owner);
    renderer.SetMesh(mesh.GetInstanceID());
    LogCapture log;
    EXPECT_FALSE(renderer.BuildSkeletonMapping());
    EXPECT_EQ(std::vector<std::string>({"Bones do not match bindpose."}), log.Messages());
    // The message is tied to the mesh and not to the renderer, because the mismatch lies in the
    // mesh's own data.
    EXPECT_EQ(mesh.GetInstanceID(), log.Entries()[0].instanceID);
}

// Goes through three states in order on one renderer: stored bounds carried along by the root, a
// single recalculation asked for by the dirty flag, and bounds that follow the bones.
TEST_F(SkinnedMeshRendererTest, StoredBoundsFollowOnlyTheRootUntilTheyAreDirtyOrFollowTheBones)
{
    Mesh& mesh = MakeTwoBoneMesh();
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, 0, 0));
    Transform* root = renderer.GetGameObject().QueryTransform();
    root->SetPosition(Vector3f(10, 0, 0));
    renderer.SetStoredAABB(AABB{Vector3f(0, 0, 0), Vector3f(1, 1, 1)});
    Transform* bone1 = DynamicObjectCast<Transform>(InstanceIDToObject(renderer.GetBones()[1].GetInstanceID()));
    // The bone moves far away while the bounds are not dirty, so the expected box is still the
    // stored one shifted by the root's 10 in x.
    bone1->SetLocalPosition(Vector3f(0, 100, 0));
    renderer.OnTransformChanged();
    const AABB& followed = renderer.GetWorldAABB();
    ExpectNear(Vector3f(10, 0, 0), followed.center);
    ExpectNear(Vector3f(1, 1, 1), followed.extents);

    renderer.SetDirtyAABB(true);
    renderer.OnTransformChanged();
    // Asking for the bounds recalculates them and clears the dirty flag. With bone 1 at y = 100
    // its vertices lie at 100 and 101, so the top of the box must pass 100. The box is copied
    // because later calls change it.
    const AABB dirty = renderer.GetWorldAABB();
    EXPECT_FALSE(renderer.IsAABBDirty());
    EXPECT_GT(dirty.center.y + dirty.extents.y, 100.0f);

    // An empty stored box cannot account for the result below, so the box has to come from the
    // bones. Vertex 2 ends at y = -50, under the limit of -49.
    renderer.SetStoredAABB(kZeroAABB);
    renderer.SetUpdateWhenOffscreen(true);
    bone1->SetLocalPosition(Vector3f(0, -50, 0));
    renderer.OnTransformChanged();
    const AABB offscreen = renderer.GetWorldAABB();
    EXPECT_LT(offscreen.center.y - offscreen.extents.y, -49.0f);
}

// Bone matrices already contain the root's scale, so a skinned mesh must be drawn without it or it
// would be scaled twice. An unskinned mesh has no such matrices and takes the scale from its world
// matrix.
TEST_F(SkinnedMeshRendererTest, DrawingSpaceAndTransformTypeFollowTheRoot)
{
    Mesh& skinnedMesh = MakeTwoBoneMesh();
    Mesh& plainMesh = MakeTriangleList(1);
    struct Case
    {
        const char* name;
        Mesh* mesh;
        Vector3f scale;
        int quality;
        uint8_t expected;
        bool drawsWithScale;
    };
    const Case cases[] = {
        {"a skinned mesh keeps only the negative scale",
         &skinnedMesh,
         {-2, 2, 2},
         1,
         kOddNegativeScaleTransform,
         false},
        {"a skinned mesh drops a uniform scale", &skinnedMesh, {2, 2, 2}, 1, kNoScaleTransform, false},
        {"an unskinned mesh under a scaled root draws with it", &plainMesh, {2, 2, 2}, 1, kUniformScaleTransform, true},
        {"bones per vertex other than 1 mark non-uniform scale",
         &skinnedMesh,
         {1, 1, 1},
         2,
         kNonUniformScaleTransform,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SkinnedMeshRenderer& renderer = MakeRenderer(*c.mesh, Vector3f(0, 0, 0));
        renderer.SetQuality(c.quality);
        // The owner has no parent, so its local scale is the whole scale the renderer sees.
        renderer.GetGameObject().QueryTransform()->SetLocalScale(c.scale);
        renderer.OnTransformChanged();
        // The result is dropped: the bounds are requested so that the transform data read in the
        // next two checks is up to date.
        renderer.GetWorldAABB();
        EXPECT_EQ(c.expected, renderer.GetTransformType());
        // Element (1, 1) is the y scale. It is 2 in every scaled case, so the matrix shows 2 when
        // the scale is kept and 1 when it is dropped; the negative x does not affect it.
        EXPECT_NEAR(c.drawsWithScale ? 2.0f : 1.0f, renderer.GetWorldMatrix().Get(1, 1), kTolerance);
    }
}

namespace
{
struct RecordedHandOver
{
    int calls = 0;
    bool firstTime = false;
    std::vector<Vector3f> positions;
};
// Global state, so a test that uses it has to reset it first or it would count the calls of an
// earlier test.
RecordedHandOver g_HandOver;

// The physics module's cloth slots as the renderer calls them.
class ClothPhysics : public PhysicsStandIn
{
public:
    // The hand-over passes a pointer and a stride but no count, so the number of vertices has to
    // be known from the start.
    explicit ClothPhysics(int vertexCount) : m_VertexCount(vertexCount) {}
    void SetClothSkinnedData(Object&, void* positions, void*, const void*, int stride, bool immediate) override
    {
        ++g_HandOver.calls;
        g_HandOver.firstTime = immediate;
        // The positions are copied because the pointer leads into the renderer's buffer, which the
        // test does not keep unchanged after the pass.
        g_HandOver.positions.resize(static_cast<size_t>(m_VertexCount));
        for (int v = 0; v < m_VertexCount; ++v)
            std::memcpy(&g_HandOver.positions[static_cast<size_t>(v)], static_cast<uint8_t*>(positions) + v * stride,
                        sizeof(Vector3f));
    }
    bool GetClothWorldBounds(Object&, AABB& bounds) override
    {
        // A fixed box that no vertex of the mesh would produce, so the test can tell that the
        // stored bounds came from the cloth.
        bounds = AABB{Vector3f(3, 0, 0), Vector3f(1, 1, 1)};
        return true;
    }

private:
    int m_VertexCount;
};
}  // namespace

// Cloth renderers take a path of their own: the cloth pass skins them, hands the vertices to
// physics and lists them, and the upload later takes that same list.
TEST_F(SkinnedMeshRendererTest, TheClothPassHandsSkinnedVerticesToTheClothAndUploadsItsResult)
{
    g_HandOver = RecordedHandOver();
    Mesh& mesh = MakeTwoBoneMesh();
    ClothPhysics physics(mesh.GetVertexCount());
    IPhysics* saved = GetIPhysics();
    SetIPhysics(&physics);
    SkinnedMeshRenderer& withCloth = MakeRenderer(mesh, Vector3f(0, 2, 0));
    SkinnedMeshRenderer& without = MakeRenderer(mesh, Vector3f(0, 2, 0));
    withCloth.SetCloth(&mesh);  // any object stands for the cloth component here
    withCloth.BecameVisible();
    without.BecameVisible();
    std::vector<SkinnedMeshRenderer*> clothRenderers;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kClothPass, &clothRenderers);
    // The second renderer differs only in having no cloth, so its absence from the list and its
    // missing handle show that the pass chooses by cloth and not by visibility.
    ASSERT_EQ(std::vector<SkinnedMeshRenderer*>({&withCloth}), clothRenderers);
    EXPECT_EQ(1, g_HandOver.calls);
    EXPECT_FALSE(g_HandOver.firstTime);
    ASSERT_EQ(4u, g_HandOver.positions.size());
    // Vertex 3 is already skinned when the cloth receives it: (1, 1, 0) plus bone 1's offset of 2
    // in y.
    ExpectNear(Vector3f(1, 3, 0), g_HandOver.positions[3]);
    EXPECT_EQ(0u, without.GetPendingSkinHandle());

    SkinnedMeshRenderer::SkinImmediately(withCloth);
    // The handle is released before the upload, so no skin job is still writing when the cloth's
    // result goes out.
    SkinnedMeshRenderer::ReleaseSkinHandle(withCloth);
    SkinnedMeshRenderer::UploadClothResults(clothRenderers);
    EXPECT_FALSE(withCloth.IsAABBDirty());
    // The upload replaces the stored bounds with the cloth's box. The root is at the origin, so
    // the centre reads the same in local and world space.
    ExpectNear(Vector3f(3, 0, 0), withCloth.GetStoredAABB().center);
    withCloth.SetCloth(nullptr);
    SetIPhysics(saved);
}

TEST_F(SkinnedMeshRendererTest, ALostContextRemakesTheBuffersAndSkinsAgainAtTheNextDraw)
{
    Mesh& mesh = MakeTwoBoneMesh();
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, 1, 0));
    // Skins once first, so that there is a buffer to lose.
    ASSERT_TRUE(SkinnedMeshRenderer::SkinImmediately(renderer));
    SkinnedMeshRenderer::ReleaseSkinHandle(renderer);
    ASSERT_NE(nullptr, renderer.GetSkinnedVertexBuffer());
    RunGfxDeviceReleaseHooks();
    EXPECT_EQ(nullptr, renderer.GetSkinnedVertexBuffer());
    RunGfxDeviceRestoreHooks();
    // Restoring the device brings no vertex data back, so the renderer asks to be skinned at its
    // next draw. The call below stands for that draw.
    EXPECT_TRUE(renderer.GetSkinOnDraw());
    ASSERT_TRUE(SkinnedMeshRenderer::SkinImmediately(renderer));
    SkinnedMeshRenderer::ReleaseSkinHandle(renderer);
    VertexBuffer* buffer = renderer.GetSkinnedVertexBuffer();
    ASSERT_NE(nullptr, buffer);
    Vector3f p;
    std::memcpy(&p, BufferBytes(buffer).data() + 3 * mesh.GetVertexData().GetStream(0).stride, sizeof(p));
    // Vertex 3 at y = 1 plus the bone's offset of 1, as before the loss: the new buffer was filled
    // again from the mesh.
    ExpectNear(Vector3f(1, 2, 0), p);
}

TEST_F(SkinnedMeshRendererTest, BlendShapeCurvesBindByChannelNameHash)
{
    InstalledAnimation animation;
    // The binding registers itself with the installed animation module, so the module has to exist
    // first, and the cleanup at the end has to run before the module goes.
    InitializeBlendShapeAnimationBinding();
    IAnimationBinding* binding =
        animation.module.FindBinding(SkinnedMeshRenderer::kClassID, BlendShapeAnimationBinding::kBindingType);
    ASSERT_NE(nullptr, binding);
    Mesh& mesh = MakeTwoBoneMesh();
    for (const char* name : {"Smile", "Frown", "Blink"})
    {
        MeshBlendShapeChannel channel;
        channel.name = name;
        // The hash is the CRC-32 of the bare channel name. It has to equal what parsing computes
        // from the part after "blendShape.", because the hash is all that a curve keeps.
        channel.nameHash = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(name), std::strlen(name)));
        mesh.GetBlendShapeData().channels.push_back(channel);
    }
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, 0, 0));
    renderer.UpdateCachedMesh();
    GenericBinding generic;
    // A weight is a float, so the same attribute is refused when the curve is flagged as one of
    // object references.
    EXPECT_FALSE(binding->ParseAttribute("blendShape.Blink", kAnimationCurveIsPPtr, generic));
    ASSERT_TRUE(binding->ParseAttribute("blendShape.Blink", 0, generic));
    BoundProperty bound;
    bound.targetObject = &renderer;
    ASSERT_EQ(kAnimatedFloatValueKind, binding->BindValue(renderer, generic, bound));
    binding->SetFloatValue(bound, 40.0f);
    // "Blink" was pushed third, so its hash resolves to weight index 2.
    EXPECT_EQ(40.0f, renderer.GetBlendShapeWeight(2));
    EXPECT_EQ(40.0f, binding->GetFloatValue(bound));
    // Parsing only hashes the name and succeeds for any channel name. That the mesh has no such
    // channel comes out when binding, which then gives -1.
    ASSERT_TRUE(binding->ParseAttribute("blendShape.Wink", 0, generic));
    EXPECT_EQ(-1, binding->BindValue(renderer, generic, bound));
    // This direction has the renderer at hand: element 1 leads to the second channel's name, while
    // element 7 lies past the three channels and gives an empty string.
    EXPECT_EQ("blendShape.Frown",
              binding->SerializedPropertyPathToCurveAttribute(renderer, "m_BlendShapeWeights.Array.data[1]"));
    EXPECT_EQ("", binding->SerializedPropertyPathToCurveAttribute(renderer, "m_BlendShapeWeights.Array.data[7]"));
    // The attribute is a name hash, which names no element of the weights.
    generic.attribute = 7;
    EXPECT_EQ("", binding->CurveAttributeToSerializedPropertyPath(generic));
    ASSERT_TRUE(binding->ParseAttribute("blendShape.Frown", 0, generic));
    EXPECT_EQ("", binding->CurveAttributeToSerializedPropertyPath(generic));
    CleanupBlendShapeAnimationBinding();
}

// A refused record is a null result on every frame, but the message must not be repeated each
// frame, or one bad mesh would flood the log.
TEST_F(SkinnedMeshRendererTest, ARecordTooLargeForTheJobAllocatorIsRefusedAndReportedOnce)
{
    Mesh& mesh = MakeTwoBoneMesh();
    // 5,000 bind poses need 320,000 bytes of matrices.
    std::vector<Matrix4x4f> poses(5000);
    for (Matrix4x4f& pose : poses)
        pose.SetIdentity();
    mesh.SetBindPoses(poses.data(), static_cast<int>(poses.size()));
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh, Vector3f(0, 0, 0));
    LogCapture log;
    // Prepares twice, as two frames would; the count of 1 below covers both. The null results
    // leave nothing to free.
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ(nullptr,
                  SkinnedMeshRenderer::PrepareSkin(renderer, SkinnedMeshRenderer::kPrepareIntoCPUBuffer, nullptr));
    EXPECT_EQ(1u, log.Messages().size());
}
