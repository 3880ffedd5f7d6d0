// A camera's drawing of the renderer scene: the renderers its culling mask
// admits are drawn with their materials' passes, the others are not.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Tests/Runtime/Renderers/CameraDrawing.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Renderers/LoopTestDevice.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{
// Must differ from the layer a new RendererObject starts on, because `shown` keeps that layer and
// has to pass the mask that leaves this one out.
constexpr uint32_t kHiddenLayer = 3;

class CameraSceneDrawingTest : public MeshTest
{
protected:
    // The build services give shaders their sub-shaders per rendering path.
    CameraSceneDrawingTest() : m_Device(*LabelNewObject<LoopTestDevice>(kMemGfxDeviceId))
    {
        SetGfxDevice(&m_Device);
        Shader::InstallBuildServices(true);
    }
    ~CameraSceneDrawingTest() override
    {
        Shader::InstallBuildServices(false);
        // The material goes before the shader it was made from, and an ID with no live object is
        // skipped.
        for (int32_t id : {m_MaterialID, m_ShaderID})
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
    }

    // Call it once per test: the fixture remembers one shader and one material for the destructor
    // to destroy.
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

    LoopTestDevice& m_Device;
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
    // One triangle gives 3 indices and two give 6, so the index count of a draw tells which mesh
    // it came from.
    Mesh& shownMesh = MakeTriangleList(1);
    Mesh& hiddenMesh = MakeTriangleList(2);
    for (auto [object, mesh] : {std::pair{&shown, &shownMesh}, std::pair{&hidden, &hiddenMesh}})
    {
        object->Renderer().SetSharedMesh(mesh->GetInstanceID());
        object->Renderer().SetMaterialAt(material.GetInstanceID(), 0);
        // Both renderers share a material, so batching is turned off to keep one draw per renderer
        // for the counts below.
        object->Renderer().SetBatchingDisabled(true);
        object->GetTransform().SetLocalPosition(Vector3f(0, 0, 5));
    }
    Renderer::ProcessPendingSceneUpdates();

    RendererObject viewer;
    auto& camera = *static_cast<Camera*>(AddComponentToGameObject(viewer.GameObject(), Camera::kClassID, nullptr));
    // With layer 3 the mask is 0xFFFFFFF7: bit 3 is clear and the other layers are admitted.
    camera.SetCullingMask(~(1u << kHiddenLayer));
    RenderThroughCamera(camera);
    ASSERT_EQ(1u, m_Device.draws.size());
    EXPECT_EQ(3u, m_Device.draws[0].ranges[0].indexCount);

    // The device's list still holds the first render's draw, which would make the next count 3.
    // Drawing both now shows that the mask alone kept `hidden` out before.
    m_Device.draws.clear();
    camera.SetCullingMask(~0u);
    RenderThroughCamera(camera);
    EXPECT_EQ(2u, m_Device.draws.size());
    DestroySingleObject(&shownMesh);
    DestroySingleObject(&hiddenMesh);
}
