// Completing the camera depth texture from a queue a deferred loop did not
// draw: the queue's opaque objects are drawn with their shadow-caster pass
// only outside leftover passes, for a camera that wants its depth texture,
// on a device with depth textures, and when there is a texture and a queue.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/RenderDepthPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{
// Calls AddToDepthTextures with a queue built by hand and counts the draws that reach a recording
// device. The fixture owns the shader, material and texture that the test makes; these start as
// null, so the destructor can skip whatever was not made. It also puts the depth texture cap back,
// which the cases change and which is shared by the whole process. The test builds one object that
// can be drawn, then switches off one condition at a time.
class DepthTextureCompletion : public MeshTest
{
protected:
    DepthTextureCompletion() : m_Device(*LabelNewObject<RecordingDevice>(kMemGfxDeviceId))
    {
        SetGfxDevice(&m_Device);
        m_SavedDepthTextures = GetDeviceCaps().hasDepthTextures;
    }
    ~DepthTextureCompletion() override
    {
        GetDeviceCaps().hasDepthTextures = m_SavedDepthTextures;
        // The material is destroyed before the shader it was made from.
        for (Object* object :
             {static_cast<Object*>(m_Material), static_cast<Object*>(m_Shader), static_cast<Object*>(m_Texture)})
            if (object != nullptr)
                DestroySingleObject(object);
    }

    RecordingDevice& m_Device;
    ScopedShaderGlobals m_Globals;
    bool m_SavedDepthTextures = false;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    RenderTexture* m_Texture = nullptr;
};

TEST_F(DepthTextureCompletion, TheQueueIsDrawnIntoTheDepthTextureOutsideLeftoverPasses)
{
    // ShadowCaster is the shader's only pass, so a counted draw can have come from no other pass.
    m_Shader = ProduceObject<Shader>();
    ScopedShaderGlobals::SetShaderText(
        *m_Shader, "Shader \"Test/Caster\" { SubShader { Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }");
    m_Material = Material::CreateMaterial(m_Shader, 0);
    m_Texture = ProduceObject<RenderTexture>();

    Mesh& mesh = Make("Drawn");
    const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 3);
    const uint16_t indices[] = {0, 1, 2};
    mesh.SetTriangles(indices, 3, 0);
    RendererObject object;
    object.Renderer().SetSharedMesh(mesh.GetInstanceID());
    object.Renderer().SetMaterialAt(m_Material->GetInstanceID(), 0);
    // Run before the transform info is copied into the node below, so that the changes made to the
    // renderer are already worked in.
    Renderer::ProcessPendingSceneUpdates();
    VisibleNode node;
    node.renderer = &object.Renderer();
    node.transformInfo = object.Renderer().GetTransformInfo();
    // The entry is filled in by hand, without a RenderLoop. It points at the node on the stack,
    // which therefore has to outlive the queue.
    RenderObjectData entry;
    entry.material = m_Material;
    entry.queue = 2000;
    entry.node = &node;
    entry.shader = m_Shader;
    const RenderObjectQueue queue{entry};

    RendererObject viewer;
    auto& camera = *static_cast<Camera*>(AddComponentToGameObject(viewer.GameObject(), Camera::kClassID, nullptr));
    struct Case
    {
        const char* what;
        bool texture;
        bool objects;
        bool leftover;
        bool depthTextures;
        uint32_t mode;
        size_t draws;
    };
    // The first case meets every condition and draws once. Each of the others changes exactly one
    // input from it, so a draw there names the condition that was not tested.
    const Case cases[] = {
        {"drawn", true, true, false, true, Camera::kDepthTexDepthBit, 1},
        {"leftover pass", true, true, true, true, Camera::kDepthTexDepthBit, 0},
        {"no depth texture", false, true, false, true, Camera::kDepthTexDepthBit, 0},
        {"empty queue", true, false, false, true, Camera::kDepthTexDepthBit, 0},
        {"camera wants none", true, true, false, true, 0, 0},
        {"device without depth textures", true, true, false, false, Camera::kDepthTexDepthBit, 0},
    };
    ShaderPassContext context;
    for (const Case& c : cases)
    {
        GetDeviceCaps().hasDepthTextures = c.depthTextures;
        camera.SetDepthTextureMode(c.mode);
        // The device is shared by the cases, so the count starts again for each.
        m_Device.draws.clear();
        // A missing texture is passed as null and a missing queue as an empty one; these are the
        // two cases where there is nothing to draw into or nothing to draw.
        AddToDepthTextures(camera, c.texture ? m_Texture : nullptr, nullptr, c.objects ? queue : RenderObjectQueue{},
                           nullptr, false, c.leftover, context);
        EXPECT_EQ(c.draws, m_Device.draws.size()) << c.what;
    }
    // Its device buffers go while the device is there.
    DestroySingleObject(&mesh);
}
}  // namespace
