// A camera's drawing of the renderer scene: the renderers its culling mask
// admits are drawn with their materials' passes, the others are not.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Tests/Runtime/Renderers/CameraDrawing.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{
constexpr uint32_t kHiddenLayer = 3;

class CameraSceneDrawingTest : public MeshTest
{
protected:
    CameraSceneDrawingTest() : m_Device(*LabelNewObject<RecordingDevice>(kMemGfxDeviceId)) { SetGfxDevice(&m_Device); }
    ~CameraSceneDrawingTest() override
    {
        for (int32_t id : {m_MaterialID, m_ShaderID})
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
    }

    Material& MakeMaterial()
    {
        Shader* shader = ProduceObject<Shader>();
        m_ShaderID = shader->GetInstanceID();
        ScopedShaderGlobals::SetShaderText(*shader,
                                           "Shader \"Test/Flat\" { SubShader { Pass { Color (1, 0, 0, 1) } } }");
        Material* material = Material::CreateMaterial(shader, 0);
        m_MaterialID = material->GetInstanceID();
        return *material;
    }

    // A triangle list of `triangles` triangles over three vertices.
    Mesh& MakeMesh(int triangles)
    {
        Mesh& mesh = Make("Drawn");
        const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.SetVertices(positions, 3);
        std::vector<uint16_t> indices;
        for (int t = 0; t < triangles; ++t)
            indices.insert(indices.end(), {0, 1, 2});
        mesh.SetTriangles(indices.data(), static_cast<int>(indices.size()), 0);
        return mesh;
    }

    RecordingDevice& m_Device;
    ScopedShaderGlobals m_Globals;
    int32_t m_ShaderID = 0;
    int32_t m_MaterialID = 0;
};
}  // namespace

TEST_F(CameraSceneDrawingTest, RenderersOnLayersTheCullingMaskExcludesAreNotDrawn)
{
    Material& material = MakeMaterial();
    RendererObject shown;
    RendererObject hidden;
    hidden.GameObject().SetLayer(kHiddenLayer);
    Mesh& shownMesh = MakeMesh(1);
    Mesh& hiddenMesh = MakeMesh(2);
    for (auto [object, mesh] : {std::pair{&shown, &shownMesh}, std::pair{&hidden, &hiddenMesh}})
    {
        object->Renderer().SetSharedMesh(mesh->GetInstanceID());
        object->Renderer().SetMaterialAt(material.GetInstanceID(), 0);
        object->Renderer().SetBatchingDisabled(true);
        object->GetTransform().SetLocalPosition(Vector3f(0, 0, 5));
    }
    Renderer::ProcessPendingSceneUpdates();

    RendererObject viewer;
    auto& camera = *static_cast<Camera*>(AddComponentToGameObject(viewer.GameObject(), Camera::kClassID, nullptr));
    camera.SetCullingMask(~(1u << kHiddenLayer));
    RenderThroughCamera(camera);
    ASSERT_EQ(1u, m_Device.draws.size());
    EXPECT_EQ(3u, m_Device.draws[0].ranges[0].indexCount);

    m_Device.draws.clear();
    camera.SetCullingMask(~0u);
    RenderThroughCamera(camera);
    EXPECT_EQ(2u, m_Device.draws.size());
    DestroySingleObject(&shownMesh);
    DestroySingleObject(&hiddenMesh);
}
