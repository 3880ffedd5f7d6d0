// A two-bone figure drawn through a camera on Mesa into a 64 x 64 target, in
// its bind pose and bent with its blend shape at half weight, skinned on the
// CPU at level 1 and on the device by transform feedback at level 2; the
// device's skinned vertices are read back and compared with the CPU's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Renderers/MeshSkinning.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tests/Runtime/GfxDevice/opengles/BufferPoolTestFixture.h"
#include "Tests/Runtime/Renderers/GLES/GLESDrawingTest.h"

namespace
{
// Allowed difference per component, in mesh units, between a device vertex and its CPU
// counterpart. It absorbs rounding such as that in Bend's quaternion, while a vertex that followed
// the wrong bone would be off by far more: (-0.2, 0) turns into (0, -0.2).
constexpr float kPositionTolerance = 1e-4f;

// The same unlit program in two dialects, because the fixture runs on a device of either level.
// Cull Off and ZTest Always keep the picture independent of the quads' winding and of depth.
const char* const kFigureShader =
    "Shader \"Test/Figure\" { Properties { _Color (\"C\", Color) = (1, 1, 1, 1) }"
    " SubShader { Pass { Cull Off ZTest Always Program \"vp\" {"
    " SubProgram \"gles \" { \"!!GLES\n"
    "#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nuniform mediump vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n\" }"
    " SubProgram \"gles3 \" { \"!!GLES3\n"
    "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nuniform mediump vec4 _Color;\nout vec4 color;\n"
    "void main() { color = _Color; }\n#endif\n\" } } } } }";

bool AlwaysGPUSkinning() { return true; }

// The level is a template argument so that each level gets a fixture class of its own, which
// TEST_F can then use through the two aliases below.
template <GLESLevel kLevel> class SkinnedDrawingGLESTest : public GLESDrawingTest
{
protected:
    GLESLevel DeviceLevel() const override { return kLevel; }

    void SetUp() override
    {
        GLESDrawingTest::SetUp();
        // The services are global, so the untouched set is kept for TearDown; otherwise the forced
        // setting would reach later tests. Only one entry of the copy is replaced.
        m_SavedServices = GetCameraServices();
        CameraServices services = m_SavedServices;
        // The player setting "gpuSkinning", as the player installs it.
        services.playerGPUSkinning = &AlwaysGPUSkinning;
        SetCameraServices(services);
    }

    void TearDown() override
    {
        // The reverse of SetUp: the figure's objects go while the services and the device they
        // were made with are still in place, and the base fixture is torn down last.
        DestroyObjects();
        SetCameraServices(m_SavedServices);
        GLESDrawingTest::TearDown();
    }

    // A bar of two quads: the lower (y -0.8 to 0) on bone 0, the upper (y 0
    // to 0.8) on bone 1, whose pivot is the origin. The "Bend" blend shape
    // moves the upper quad's top edge right by 0.2 at 50 and 0.4 at 100.
    Mesh& MakeFigure()
    {
        Mesh& mesh = Keep(ProduceObject<Mesh>());
        mesh.SetName("Figure");
        // Vertices 2, 3 and 4, 5 share the line y = 0 but are separate, so each quad can follow
        // one bone rigidly without stretching the other.
        const Vector3f positions[] = {{-0.2f, -0.8f, 0}, {0.2f, -0.8f, 0}, {0.2f, 0, 0},    {-0.2f, 0, 0},
                                      {-0.2f, 0, 0},     {0.2f, 0, 0},     {0.2f, 0.8f, 0}, {-0.2f, 0.8f, 0}};
        mesh.SetVertices(positions, 8);
        const uint16_t indices[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        mesh.SetTriangles(indices, 12, 0);
        BoneWeight weights[8];
        for (int v = 0; v < 8; ++v)
        {
            weights[v].weight[0] = 1.0f;
            weights[v].boneIndex[0] = v < 4 ? 0 : 1;
        }
        mesh.SetBoneWeights(weights, 8);
        // Identity bind poses fit because MakeFigureRenderer leaves both bones at the root's
        // origin. Unbent, skinning then returns the positions as they are.
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        mesh.SetBindPoses(poses, 2);
        // The frames of a channel share one vertex array, and each frame names its range in it.
        // Here frame 0 takes entries 0 and 1, frame 1 entries 2 and 3.
        BlendShapeData& shapes = mesh.GetBlendShapeData();
        MeshBlendShapeChannel channel;
        channel.name = "Bend";
        channel.frameCount = 2;
        shapes.channels.push_back(channel);
        for (float shift : {0.2f, 0.4f})
        {
            MeshBlendShape shape;
            // Must be read before this frame's vertices are appended, as the current size is where
            // they will start.
            shape.firstVertex = static_cast<uint32_t>(shapes.vertices.size());
            shape.vertexCount = 2;
            for (uint32_t index : {6u, 7u})
            {
                BlendShapeVertex vertex;
                vertex.index = index;
                vertex.vertex = Vector3f(shift, 0, 0);
                shapes.vertices.push_back(vertex);
            }
            shapes.shapes.push_back(shape);
        }
        // One full weight per frame, in the order of the frames. Weight 50 therefore applies the
        // first frame entirely, a shift of 0.2.
        shapes.fullWeights.push_back(50.0f);
        shapes.fullWeights.push_back(100.0f);
        return mesh;
    }

    // Plain pointers into objects listed in m_Objects; they dangle once DestroyObjects has run.
    struct Figure
    {
        SkinnedMeshRenderer* renderer;
        Transform* upperBone;
    };

    // A game object with a transform below the parent, destroyed with the test.
    Transform& MakeObject(Transform* parent)
    {
        auto* object = static_cast<Moxel::GameObject*>(
            Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        object->Reset();
        object->AwakeFromLoad(4);
        auto& transform = *static_cast<Transform*>(AddComponentToGameObject(*object, Transform::kClassID, nullptr));
        if (parent != nullptr)
            SetParent(transform, parent, false);
        object->Activate();
        // The ID is kept instead of the pointer, so that DestroyObjects can look up whether the
        // object still exists.
        m_Objects.push_back(object->GetInstanceID());
        return transform;
    }

    Figure MakeFigureRenderer(Mesh& mesh, Material& material)
    {
        Transform& root = MakeObject(nullptr);
        auto& renderer = *static_cast<SkinnedMeshRenderer*>(
            AddComponentToGameObject(root.GetGameObject(), SkinnedMeshRenderer::kClassID, nullptr));
        // Both bones are children of the root, not of each other, so turning the upper one leaves
        // the lower quad where it is.
        Transform& lower = MakeObject(&root);
        Transform& upper = MakeObject(&root);
        renderer.SetMesh(mesh.GetInstanceID());
        // The order matters: the positions in this array are the bone indices stored in the mesh's
        // weights, 0 for the lower quad and 1 for the upper.
        const int32_t bones[] = {lower.GetInstanceID(), upper.GetInstanceID()};
        renderer.SetBones(bones);
        renderer.SetQuality(1);
        Renderer::MaterialList materials;
        materials.push_back(PPtr<Material>(material.GetInstanceID()));
        renderer.SetMaterials(materials);
        renderer.AwakeFromLoad(0);
        return {&renderer, &upper};
    }

    // Bends the upper bone a quarter turn left and puts the shape at half weight.
    static void Bend(Figure& figure)
    {
        // (0, 0, sin 45°, cos 45°) is a quarter turn about z that takes (x, y) to (-y, x). The top
        // right corner (0.2, 0.8), first shifted to (0.4, 0.8) by the shape, ends at (-0.8, 0.4).
        figure.upperBone->SetLocalRotation(Quaternionf(0, 0, 0.70710678f, 0.70710678f));
        figure.renderer->SetBlendShapeWeight(0, 50.0f);
        figure.renderer->OnTransformChanged();
    }

    void DestroyObjects()
    {
        // Last made goes first, so the bones are destroyed before the root. An ID that no longer
        // resolves is skipped, and the cleared list makes a second call, as from TearDown after
        // DrawBothPoses, do nothing.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        {
            if (Object* object = Object::IDToPointer(*it))
                DestroyObjectWithChecks(static_cast<Moxel::GameObject*>(object), false);
        }
        m_Objects.clear();
    }

    // The renderer's CPU skinning of its current pose.
    static std::vector<Vector3f> SkinOnCPU(SkinnedMeshRenderer& renderer)
    {
        // The result is asked for in the CPU buffer with the vertex buffer kept, because the tests
        // compare it with what that vertex buffer holds from the frame pass.
        SkinMeshInfo* info = SkinnedMeshRenderer::PrepareSkin(
            renderer, SkinnedMeshRenderer::kPrepareKeepVertexBuffer | SkinnedMeshRenderer::kPrepareIntoCPUBuffer,
            nullptr);
        std::vector<Vector3f> positions;
        if (info == nullptr)
            return positions;
        DeformSkinnedMesh(*info);
        positions.resize(static_cast<size_t>(info->vertexCount));
        // The output is copied as tightly packed positions, which holds because the figure has no
        // normals or tangents: 8 vertices are 96 bytes. The copy stays valid when the renderer
        // skins again.
        std::memcpy(positions.data(), renderer.GetCPUOutputBuffer().data(), positions.size() * sizeof(Vector3f));
        FreeSkinInfo(info);
        return positions;
    }

    static std::vector<Vector3f> ReadSkinnedBuffer(SkinnedMeshRenderer& renderer, int vertexCount)
    {
        // The cast relies on the fixture's device being a GLES one. With no buffer, or a read-back
        // of another size than asked for, the result is empty, and the size check in
        // ExpectSamePositions fails against a filled list.
        auto* buffer = static_cast<VertexBufferGLES*>(renderer.GetSkinnedVertexBuffer());
        std::vector<Vector3f> positions;
        if (buffer == nullptr || buffer->GetDataBuffer() == nullptr)
            return positions;
        const int bytes = vertexCount * static_cast<int>(sizeof(Vector3f));
        const std::vector<uint8_t> raw = ReadBackDataBuffer(*buffer->GetDataBuffer(), bytes);
        if (static_cast<int>(raw.size()) == bytes)
        {
            positions.resize(static_cast<size_t>(vertexCount));
            std::memcpy(positions.data(), raw.data(), raw.size());
        }
        return positions;
    }

    // The figure's green; the camera clears to its background colour.
    static bool IsFigure(const Image& image, int x, int y)
    {
        // Four bytes per pixel, so x = 12 starts at byte 48 of its row. The comparison can be
        // exact because the colour's components are 0 and 1, which 8 bits hold without rounding.
        const uint8_t* p = image.GetRowPtr(y) + x * 4;
        return p[0] == 0 && p[1] == 255 && p[2] == 0;
    }

    static void ExpectSamePositions(const std::vector<Vector3f>& expected, const std::vector<Vector3f>& actual)
    {
        // A fatal check, because the loop indexes both lists by the size of the first.
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t v = 0; v < expected.size(); ++v)
        {
            EXPECT_NEAR(expected[v].x, actual[v].x, kPositionTolerance) << "vertex " << v;
            EXPECT_NEAR(expected[v].y, actual[v].y, kPositionTolerance) << "vertex " << v;
            EXPECT_NEAR(expected[v].z, actual[v].z, kPositionTolerance) << "vertex " << v;
        }
    }

    // Bind pose: the bar stands upright; bent: the upper quad lies to the left.
    void DrawBothPoses(const char* level)
    {
        Material& material = MakeMaterial(kFigureShader, 0, 1, 0);
        Mesh& mesh = MakeFigure();
        RendererObject cameraHolder;
        Camera& camera = MakeCamera(cameraHolder);
        Figure figure = MakeFigureRenderer(mesh, material);
        // The view spans -1 to 1 over 64 pixels, with higher rows further up. Pixel (32, 52) is
        // about (0.02, 0.64), inside the upright upper quad; (12, 36) is about (-0.61, 0.14),
        // covered only once that quad has turned left.
        const Image bind = DrawAndRead(camera, std::string("skinned-figure-bind-") + level + ".png");
        EXPECT_TRUE(IsFigure(bind, 32, 52));
        EXPECT_TRUE(IsFigure(bind, 32, 12));
        EXPECT_FALSE(IsFigure(bind, 12, 36));
        Bend(figure);
        // The frame pass skins the visible renderers before the cameras draw.
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kFramePass, nullptr);
        const Image bent = DrawAndRead(camera, std::string("skinned-figure-bent-") + level + ".png");
        EXPECT_FALSE(IsFigure(bent, 32, 52));
        EXPECT_TRUE(IsFigure(bent, 32, 12));
        EXPECT_TRUE(IsFigure(bent, 12, 36));
        // Removes this figure before the calling test builds its own.
        DestroyObjects();
    }

    CameraServices m_SavedServices;
    std::vector<int32_t> m_Objects;
};

using SkinnedDrawingLevel1Test = SkinnedDrawingGLESTest<kGLESLevel20>;
using SkinnedDrawingLevel2Test = SkinnedDrawingGLESTest<kGLESLevel30>;
}  // namespace

TEST_F(SkinnedDrawingLevel1Test, TheFigureIsSkinnedOnTheCPUWithoutAPoseBuffer)
{
    DrawBothPoses("level1");
    Material& material = MakeMaterial(kFigureShader, 0, 1, 0);
    Mesh& mesh = MakeFigure();
    Figure figure = MakeFigureRenderer(mesh, material);
    // The setting installed in SetUp says yes to GPU skinning, yet at this level the renderer gets
    // no pose buffer.
    EXPECT_EQ(nullptr, figure.renderer->GetGPUSkinPoseBuffer());
    Bend(figure);
    figure.renderer->SetBlendShapeWeight(0, 0.0f);
    figure.renderer->BecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kFramePass, nullptr);
    // A non-zero handle shows that the pass scheduled CPU skinning; on the device path of the
    // level 2 test it stays 0.
    EXPECT_NE(0u, figure.renderer->GetPendingSkinHandle());
    SkinnedMeshRenderer::ReleaseSkinHandle(*figure.renderer);
    ExpectSamePositions(SkinOnCPU(*figure.renderer), ReadSkinnedBuffer(*figure.renderer, mesh.GetVertexCount()));
}

TEST_F(SkinnedDrawingLevel2Test, TheDeviceSkinsTheFigureAsTheCPUDoes)
{
    ASSERT_TRUE(GetDeviceCaps().hasTransformFeedback);
    DrawBothPoses("level2");
    Material& material = MakeMaterial(kFigureShader, 0, 1, 0);
    Mesh& mesh = MakeFigure();
    Figure figure = MakeFigureRenderer(mesh, material);
    ASSERT_NE(nullptr, figure.renderer->GetGPUSkinPoseBuffer());
    Bend(figure);
    // Blend shapes above the epsilon keep the renderer on the CPU.
    figure.renderer->BecameVisible();
    // Taken before both passes, so the later check for exactly one more draw also requires the CPU
    // pass to add none.
    const int drawsBefore = m_Device->GetStats().counters.drawCalls;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kFramePass, nullptr);
    EXPECT_NE(0u, figure.renderer->GetPendingSkinHandle());
    SkinnedMeshRenderer::ReleaseSkinHandle(*figure.renderer);
    // Without them the device skins it, counted as a draw.
    figure.renderer->SetBlendShapeWeight(0, 0.0f);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kFramePass, nullptr);
    EXPECT_EQ(0u, figure.renderer->GetPendingSkinHandle());
    EXPECT_EQ(drawsBefore + 1, m_Device->GetStats().counters.drawCalls);
    // Kept for the second comparison as well, since the pose does not change after this point.
    const std::vector<Vector3f> onCPU = SkinOnCPU(*figure.renderer);
    ExpectSamePositions(onCPU, ReadSkinnedBuffer(*figure.renderer, mesh.GetVertexCount()));

    // A lost context: the renderer's device objects go and come back, and
    // the next frame skins it on the device again.
    RunGfxDeviceReleaseHooks();
    EXPECT_EQ(nullptr, figure.renderer->GetSkinnedVertexBuffer());
    RunGfxDeviceRestoreHooks();
    // Fatal, as the pass below can only take the device path with the pose buffer back.
    ASSERT_NE(nullptr, figure.renderer->GetGPUSkinPoseBuffer());
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kFramePass, nullptr);
    EXPECT_EQ(0u, figure.renderer->GetPendingSkinHandle());
    ExpectSamePositions(onCPU, ReadSkinnedBuffer(*figure.renderer, mesh.GetVertexCount()));
}
