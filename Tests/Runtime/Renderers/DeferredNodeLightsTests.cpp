// Per-object lights in the deferred paths: a node whose materials the
// deferred loop lights gets none, one with a transparent material or a
// shader without a sub-shader for the path gets them, and the forward and
// vertex-lit paths light every node.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/PerObjectLightCulling.h"
#include "Runtime/Player/PlayerCameraServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderTestDevice.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
constexpr int kTransparentQueue = 3000;

class DeferredNodeLights : public MeshTest
{
protected:
    DeferredNodeLights()
    {
        SetGfxDevice(new ShaderTestDevice);
        Shader::InstallBuildServices(true);
        InstallPlayerCameraServices();
        VisibleLight& sun = m_Lights.lights.emplace_back();
        sun.type = kLightDirectional;
        sun.baseImportance = 1.0f;
    }

    ~DeferredNodeLights() override
    {
        UninstallPlayerCameraServices();
        // Before the shader globals go.
        for (int32_t id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        m_Made.clear();
        Shader::InstallBuildServices(false);
    }

    // A material whose shader has one sub-shader with a pass of each light mode given.
    int32_t MakeMaterial(std::initializer_list<const char*> lightModes)
    {
        std::string passes;
        for (const char* mode : lightModes)
            passes += std::string(" Pass { Tags { \"LightMode\"=\"") + mode + "\" } }";
        Shader* shader = ProduceObject<Shader>();
        Track(shader);
        ScopedShaderGlobals::SetShaderText(*shader, "Shader \"Test/Lit\" { SubShader {" + passes + " } }");
        Material* material = Material::CreateMaterial(shader, 0);
        Track(material);
        return material->GetInstanceID();
    }

    // The light count the renderer's node gets with these materials on that path.
    size_t LightsFor(std::initializer_list<int32_t> materials, int renderingPath)
    {
        MeshRenderer& renderer = m_Object.Renderer();
        renderer.SetMaterialCount(static_cast<int>(materials.size()));
        int slot = 0;
        for (int32_t material : materials)
            renderer.SetMaterialAt(material, slot++);
        VisibleNode node;
        node.renderer = &renderer;
        PerObjectLightFacts facts;
        facts.renderingPath = renderingPath;
        PerObjectLights lists;
        JobFence fence;
        CullPerObjectLights(fence, facts, &node, 1, m_Lights, lists);
        SyncJobFence(fence);
        return static_cast<size_t>(lists.offsets.at(1) - lists.offsets.at(0));
    }

    ScopedJobQueue m_Queue{0};
    ScopedShaderGlobals m_Globals;
    RendererObject m_Object;
    VisibleLightSet m_Lights;
};

TEST_F(DeferredNodeLights, OnlyNodesTheDeferredLoopCannotLightGetLights)
{
    const int32_t lightPrePass = MakeMaterial({"PrepassBase", "PrepassFinal"});
    EXPECT_EQ(0u, LightsFor({lightPrePass}, Camera::kRenderPathPrePass));
    EXPECT_EQ(1u, LightsFor({lightPrePass}, Camera::kRenderPathForward));
    EXPECT_EQ(1u, LightsFor({lightPrePass}, Camera::kRenderPathVertex));
    // Each deferred path asks for its own sub-shader; this platform builds
    // no deferred-shading pass, so that path lights every node itself.
    EXPECT_EQ(1u, LightsFor({MakeMaterial({"PrepassBase", "PrepassFinal", "Deferred"})}, Camera::kRenderPathDeferred));

    const int32_t transparent = MakeMaterial({"PrepassBase", "PrepassFinal"});
    static_cast<Material*>(Object::IDToPointer(transparent))->SetCustomRenderQueue(kTransparentQueue);
    EXPECT_EQ(1u, LightsFor({lightPrePass, transparent}, Camera::kRenderPathPrePass));
    EXPECT_EQ(1u, LightsFor({lightPrePass, MakeMaterial({"ForwardBase"})}, Camera::kRenderPathPrePass));
}
}  // namespace
