// Projectors: the queue they register at, the repair of degenerate frusta,
// which renderers and subsets they draw onto, and the distance and clip
// values their matrices give at the near and far planes.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Graphics/Projector.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Graphics/CommandBufferTestSupport.h"

namespace
{
// Projectors are built on real game objects here and checked at three points: the queue the render
// manager holds them at, the values left by CheckConsistency, and the draws and matrices that
// Render produces. ProjectedRenderer takes the place of a scene renderer and notes each subset it
// is asked to draw. ProjectorTest supplies the shaders, materials and current camera, and
// MakeProjector attaches a projector to a fresh object. Tests wrap renderers in visible nodes, put
// these into CullResults and pass them to Render with the default pass context.
constexpr float kTolerance = 1e-5f;
// Indexed by the distance from kBuiltinMatrixProjector, so the order here must follow that of the
// three built-in matrix constants.
const char* const kProjectorMatrixNames[] = {"_Projector", "_ProjectorDistance", "_ProjectorClip"};

// A renderer with fixed world bounds, layer and materials that records the
// subsets drawn and the projector's clip matrix current at each draw.
class ProjectedRenderer : public BaseRenderer
{
public:
    ProjectedRenderer(const Vector3f& center, int layer, std::vector<int32_t> materials)
        : BaseRenderer(1), m_Center(center), m_Layer(layer), m_Materials(std::move(materials))
    {}

    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    // The pointer is made from a bare instance ID. The index is not checked, so callers must stay
    // below GetMaterialCount.
    PPtr<Material> GetMaterial(int index) const override
    {
        PPtr<Material> material;
        material.SetInstanceID(m_Materials[static_cast<size_t>(index)]);
        return material;
    }
    int GetSubsetIndex(int index) const override { return index; }
    void UpdateTransformInfo() override
    {
        // The box reaches half a unit from the centre on each axis, so a renderer at z = 5 covers
        // depths 4.5 to 5.5.
        m_WorldAABB = AABB{m_Center, Vector3f(0.5f, 0.5f, 0.5f)};
        // A pure translation: the local origin lands on the centre, which the check of the
        // built-in matrices at the end of the last projector test relies on.
        m_WorldMatrix.SetTranslate(m_Center);
    }
    void SetSceneHandle(int) override {}
    void Render(int subsetIndex, const VertexChannelMap&) override { drawnSubsets.push_back(subsetIndex); }

    // The node keeps a plain pointer to this renderer, so the renderer must outlive the
    // CullResults it is put in.
    VisibleNode Node()
    {
        VisibleNode node;
        node.renderer = this;
        node.transformInfo.worldAABB = GetWorldAABB();
        return node;
    }

    // Grows with each draw and is never emptied here; a test that renders twice clears it in
    // between.
    std::vector<int> drawnSubsets;

private:
    Vector3f m_Center;
    int m_Layer;
    std::vector<int32_t> m_Materials;
};

// Holds the objects a projector needs to draw. Two shaders differ in the IgnoreProjector tag, and
// the materials made from them give a receiving and an ignoring subset. The camera is made current
// in the constructor because Render takes no camera argument.
class ProjectorTest : public CommandBufferTest
{
protected:
    ProjectorTest()
    {
        ScopedShaderGlobals::SetShaderText(*m_Shader, "Shader \"Projector/Test\" { SubShader { Pass { } } }");
        ScopedShaderGlobals::SetShaderText(
            *m_IgnoringShader,
            "Shader \"Test/Glass\" { SubShader { Tags { \"IgnoreProjector\"=\"True\" } Pass { } } }");
        m_Material = Material::CreateMaterial(m_Shader, 0);
        m_Receiving = Material::CreateMaterial(m_Shader, 0);
        m_Ignoring = Material::CreateMaterial(m_IgnoringShader, 0);
        m_Camera->Reset();
        GetRenderManager().SetCurrentCameraID(m_Camera->GetInstanceID());
    }
    ~ProjectorTest() override
    {
        // The render manager refers to the camera by ID, so the ID is cleared before the camera is
        // destroyed.
        GetRenderManager().SetCurrentCameraID(0);
        // The game object, and the projector with it, goes before the material it draws with. The
        // pointer is null when no projector was made or the test has already destroyed it.
        if (m_GameObject != nullptr)
            DestroyObjectWithChecks(m_GameObject, false);
        // The order of the list matters: materials are destroyed before the two shaders they were
        // created from.
        for (Object* object :
             std::initializer_list<Object*>{m_Camera, m_Material, m_Receiving, m_Ignoring, m_Shader, m_IgnoringShader})
            DestroySingleObject(object);
    }

    // A projector at the origin looking down +z, its game object active.
    Projector& MakeProjector(int32_t material)
    {
        // Overwrites the fixture's only pointer to the object. A test that wants a second
        // projector must first destroy the current object, or the destructor will miss it.
        m_GameObject = static_cast<Moxel::GameObject*>(
            Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        m_GameObject->Reset();
        m_GameObject->AwakeFromLoad(4);
        AddComponentToGameObject(*m_GameObject, Transform::kClassID, nullptr);
        auto* projector =
            static_cast<Projector*>(AddComponentToGameObject(*m_GameObject, Projector::kClassID, nullptr));
        // The material is set before the object is activated, so it is already known when the
        // projector becomes active and its queue is chosen.
        projector->SetMaterial(material);
        m_GameObject->Activate();
        return *projector;
    }

    // The queue the render manager holds the projector at; -1 when absent.
    static int RegisteredQueue(const Projector& projector)
    {
        // Compares addresses only and returns the first queue found, walking the whole list when
        // the projector is absent.
        for (const auto& [queue, object] : GetRenderManager().GetCameraRenderables())
            if (object == &projector)
                return queue;
        return -1;
    }

    Shader* m_Shader = ProduceObject<Shader>();
    Shader* m_IgnoringShader = ProduceObject<Shader>();
    Material* m_Material = nullptr;
    Material* m_Receiving = nullptr;
    Material* m_Ignoring = nullptr;
    Camera* m_Camera = ProduceObject<Camera>();
    Moxel::GameObject* m_GameObject = nullptr;
};

TEST_F(ProjectorTest, AGeometryQueueMaterialIsDrawnAfterTheOpaqueObjects)
{
    struct Case
    {
        int materialQueue;
        int registered;
    };
    // Only the geometry queue is moved: 2000 becomes 2501, while 3000 stays and so does 1000. The
    // rule is thus not a plain lower limit, which would have raised 1000 too.
    const Case cases[] = {{2000, 2501}, {3000, 3000}, {1000, 1000}};
    for (const Case& c : cases)
    {
        m_Material->SetCustomRenderQueue(c.materialQueue);
        Projector& projector = MakeProjector(m_Material->GetInstanceID());
        EXPECT_EQ(c.registered, RegisteredQueue(projector)) << c.materialQueue;
        DestroyObjectWithChecks(m_GameObject, false);
        // Cleared so that neither the next MakeProjector nor the destructor meets a pointer to a
        // destroyed object.
        m_GameObject = nullptr;
        EXPECT_EQ(-1, RegisteredQueue(projector)) << "removed with its object";
    }
    // Material ID 0 means no material, so there is no queue to take over and the projector falls
    // back to its own constant.
    Projector& without = MakeProjector(0);
    EXPECT_EQ(Projector::kAfterOpaqueQueue, RegisteredQueue(without));
}

TEST_F(ProjectorTest, DegenerateFrustaAreRepaired)
{
    struct Case
    {
        bool orthographic;
        float nearIn;
        float farIn;
        float nearOut;
        float farOut;
    };
    // Near and far must end at least 0.01 apart. An orthographic far plane keeps its side: 4.999
    // against a near of 5 moves to 4.99, and equal planes give 5.01. A perspective near plane is
    // first raised to 0.01 and far is then held at near plus 0.01 or more, so 0 and 0.005 become
    // 0.01 and 0.02, and 1 with 0.5 becomes 1 and 1.01.
    const Case cases[] = {
        {true, 5.0f, 5.0f, 5.0f, 5.01f},     {true, 5.0f, 4.999f, 5.0f, 4.99f},  {true, 1.0f, 2.0f, 1.0f, 2.0f},
        {false, 0.0f, 0.005f, 0.01f, 0.02f}, {false, 0.0f, 50.0f, 0.01f, 50.0f}, {false, 1.0f, 0.5f, 1.0f, 1.01f},
    };
    // One projector serves all cases, which works because each case sets the mode and both planes
    // again.
    Projector& projector = MakeProjector(0);
    for (const Case& c : cases)
    {
        projector.SetOrthographic(c.orthographic);
        projector.SetNearClipPlane(c.nearIn);
        projector.SetFarClipPlane(c.farIn);
        projector.CheckConsistency();
        EXPECT_NEAR(c.nearOut, projector.GetNearClipPlane(), kTolerance) << c.nearIn << " " << c.farIn;
        EXPECT_NEAR(c.farOut, projector.GetFarClipPlane(), kTolerance) << c.nearIn << " " << c.farIn;
    }
    // Values too close to zero are pushed out to a magnitude of 1e-8 and keep their sign: 0
    // becomes 1e-8 and -1e-12 becomes -1e-8. The size of 3 is far from zero and stays as it is.
    projector.SetFieldOfView(0.0f);
    projector.SetAspectRatio(-1e-12f);
    projector.SetOrthographicSize(3.0f);
    projector.CheckConsistency();
    EXPECT_EQ(1e-8f, projector.GetFieldOfView());
    EXPECT_EQ(-1e-8f, projector.GetAspectRatio());
    EXPECT_EQ(3.0f, projector.GetOrthographicSize());
}

TEST_F(ProjectorTest, OnlyRenderersInTheFrustumOffIgnoredLayersReceiveAndOnlyOnReceivingSubsets)
{
    Projector& projector = MakeProjector(m_Material->GetInstanceID());
    projector.SetFarClipPlane(20.0f);
    constexpr int kIgnoredLayer = 4;
    // The mask has one bit per layer, so layer 4 is bit 4, or 0x10.
    projector.SetIgnoreLayers(1u << kIgnoredLayer);
    // Each of the other three renderers fails one condition only. The one on the ignored layer
    // stands exactly where this one does, so its layer alone can keep it from being drawn; the
    // others sit behind the projector and past the far plane at 20.
    ProjectedRenderer inside({0, 0, 5}, 0, {m_Receiving->GetInstanceID(), m_Ignoring->GetInstanceID()});
    ProjectedRenderer behind({0, 0, -5}, 0, {m_Receiving->GetInstanceID()});
    ProjectedRenderer beyond({0, 0, 30}, 0, {m_Receiving->GetInstanceID()});
    ProjectedRenderer ignored({0, 0, 5}, kIgnoredLayer, {m_Receiving->GetInstanceID()});
    CullResults results;
    for (ProjectedRenderer* renderer : {&inside, &behind, &beyond, &ignored})
        results.visibleRenderers.push_back(renderer->Node());

    projector.Render(results, GetDefaultPassContext());
    EXPECT_EQ(std::vector<int>{0}, inside.drawnSubsets) << "the glass subset ignores projectors";
    EXPECT_TRUE(behind.drawnSubsets.empty());
    EXPECT_TRUE(beyond.drawnSubsets.empty());
    EXPECT_TRUE(ignored.drawnSubsets.empty());

    // A projector on a layer the camera does not render draws nothing.
    inside.drawnSubsets.clear();
    // The projector itself moves to layer 3 and the camera's mask loses bit 3. The receiver stays
    // on layer 0, which the camera still renders, so an empty result can come only from the
    // projector's own layer.
    m_GameObject->SetLayer(3);
    m_Camera->SetCullingMask(~(1u << 3));
    projector.Render(results, GetDefaultPassContext());
    EXPECT_TRUE(inside.drawnSubsets.empty());
}

TEST_F(ProjectorTest, DistanceAndClipRunFromZeroAtNearToOneAtFar)
{
    Projector& projector = MakeProjector(m_Material->GetInstanceID());
    projector.SetNearClipPlane(2.0f);
    projector.SetFarClipPlane(10.0f);
    ProjectorMatrices matrices;
    projector.ComputeMatrices(*m_Material, matrices);
    struct Case
    {
        float depth;
        float distance;
        float clip;
    };
    // With near 2 and far 10, distance is depth over far, counted from the projector: 2 / 10 = 0.2
    // at the near plane and 6 / 10 = 0.6 midway. Clip is counted from the near plane over the
    // range: (6 - 2) / (10 - 2) = 0.5, with 0 at near and 1 at far.
    const Case cases[] = {{2.0f, 0.2f, 0.0f}, {10.0f, 1.0f, 1.0f}, {6.0f, 0.6f, 0.5f}};
    for (const Case& c : cases)
    {
        const Vector3f point(0.0f, 0.0f, c.depth);
        // Both matrices deliver their value in x, the coordinate a shader would use to look up a
        // falloff.
        EXPECT_NEAR(c.distance, matrices.distance.MultiplyPoint3(point).x, kTolerance) << c.depth;
        EXPECT_NEAR(c.clip, matrices.clip.MultiplyPoint3(point).x, kTolerance) << c.depth;
    }
    // The texture matrix puts the axis at the middle of the texture, after
    // the projective divide by w (row 3).
    const Vector3f onAxis = matrices.texture.MultiplyPoint3(Vector3f(0.0f, 0.0f, 5.0f));
    // MultiplyPoint3 leaves w out, so it is worked out by hand. The point has x and y of 0, which
    // leaves only column 2 times the depth of 5 plus column 3.
    const float w = matrices.texture.Get(3, 2) * 5.0f + matrices.texture.Get(3, 3);
    EXPECT_NEAR(0.5f, onAxis.x / w, kTolerance);
    EXPECT_NEAR(0.5f, onAxis.y / w, kTolerance);

    // The built-in values set for a draw include the renderer's world matrix.
    ProjectedRenderer renderer({0, 0, 6}, 0, {m_Receiving->GetInstanceID()});
    CullResults results;
    results.visibleRenderers.push_back(renderer.Node());
    projector.Render(results, GetDefaultPassContext());
    const BuiltinShaderValues& builtins = m_Device.GetBuiltinParamValues();
    const Matrix4x4f& clip = builtins.GetMatrix(kBuiltinMatrixProjectorClip);
    // The point is the renderer's local origin. Its world matrix carries it to depth 6, so clip
    // and distance must give the 0.5 and 0.6 of the third case above; without the world matrix the
    // depth would be 0.
    EXPECT_NEAR(0.5f, clip.MultiplyPoint3(Vector3f(0, 0, 0)).x, kTolerance);
    const Matrix4x4f& distance = builtins.GetMatrix(kBuiltinMatrixProjectorDistance);
    EXPECT_NEAR(0.6f, distance.MultiplyPoint3(Vector3f(0, 0, 0)).x, kTolerance);
    for (int index : {kBuiltinMatrixProjector, kBuiltinMatrixProjectorDistance, kBuiltinMatrixProjectorClip})
        EXPECT_STREQ(kProjectorMatrixNames[index - kBuiltinMatrixProjector], GetBuiltinMatrixName(index));
}
}  // namespace
