// The game's room lit through the three rendering paths on Mesa's ES 3
// context: a quad facing a perspective camera under a point light, a spot
// light and a shadowed directional light gives the same picture within a
// tolerance whether the forward loop, the light pre-pass or deferred
// shading draws it, for a camera with and without HDR. Each picture is
// written as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerCameraServices.h"
#include "Runtime/Renderers/DeferredLightingStage.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Renderers/GLES/GLESDrawingTest.h"
#include "Tests/Runtime/Textures/BuiltinTexturesTestSupport.h"

namespace
{
constexpr int kGraphicsSettingsSlot = 6;
constexpr int kDepthWithStencil = 2;
// The deferred paths store light as 2^-light in 8 or 10 bits per channel.
constexpr int kPathTolerance = 10;

class DeferredLightingGLESTest : public GLESDrawingTest
{
protected:
    int TargetDepthFormat() const override { return kDepthWithStencil; }

    void SetUp() override
    {
        GLESDrawingTest::SetUp();
        m_MadeLightManager = GetLightManager() == nullptr;
        if (m_MadeLightManager)
            CreateLightManager();
        ResetBuiltinTextureState();
        InitializeBuiltinTextures();
        // The deferred-shading passes are built for a device that runs the loop.
        GetDeviceCaps().UpdateDeferredSupport(0);
        InstallPlayerCameraServices();
        // The light volumes are drawn as their screen quads here.
        CameraServices services = GetCameraServices();
        services.builtinMesh = [](const char*) {
            return 0;
        };
        SetCameraServices(services);
        SetManagerPtrInContext(kGraphicsSettingsSlot, &*m_Settings);
    }
    void TearDown() override
    {
        CleanupLightingStageMaterials();
        SetManagerPtrInContext(kGraphicsSettingsSlot, nullptr);
        UninstallPlayerCameraServices();
        m_Quad.Renderer().SetMaterialAt(0, 0);
        DestroyBuiltinTextures();
        GLESDrawingTest::TearDown();
        if (m_MadeLightManager)
            DestroyLightManager();
    }

    Shader& MakeShader(const char* path)
    {
        Shader& shader = Keep(ProduceObject<Shader>());
        ScopedShaderGlobals::SetShaderText(shader, ContentText(path).c_str());
        return shader;
    }

    // A quad over x and y from -2 to 2 at z = 0, facing the camera.
    void AddFacingQuad(const Material& material)
    {
        Mesh& mesh = Keep(ProduceObject<Mesh>());
        const Vector3f positions[] = {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
        const Vector3f normals[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        mesh.SetVertices(positions, 4);
        mesh.SetNormals(normals, 4);
        const float uv[] = {0, 0, 0, 1, 1, 1, 1, 0};
        mesh.SetUv(0, uv, 2, 4);
        const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        mesh.SetTriangles(indices, 6, 0);
        m_Quad.Renderer().SetSharedMesh(mesh.GetInstanceID());
        m_Quad.Renderer().SetMaterialAt(material.GetInstanceID(), 0);
    }

    Light& AddLight(RendererObject& holder, LightType type, float intensity)
    {
        holder.Renderer().SetEnabled(false);
        auto& light = *static_cast<Light*>(AddComponentToGameObject(holder.GameObject(), Light::kClassID, nullptr));
        light.SetType(type);
        light.SetColor(ColorRGBAf(1, 1, 1, 1));
        light.SetIntensity(intensity);
        light.SetRenderMode(kLightRenderModeImportant);
        return light;
    }

    Image Draw(int path, const char* pngName, bool hdr = false)
    {
        RendererObject viewer;
        Camera& camera = MakeViewer(viewer, path, hdr);
        return DrawAndRead(camera, pngName);
    }

    // The camera on the viewer, looking at the quad through the path into
    // the test's target.
    Camera& MakeViewer(RendererObject& viewer, int path, bool hdr)
    {
        viewer.Renderer().SetEnabled(false);
        Camera& camera = MakeCamera(viewer);
        camera.SetOrthographic(false);
        camera.SetFov(60.0f);
        viewer.GetTransform().SetLocalPosition(Vector3f(0, 0, -3));
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera.SetRenderingPath(path);
        camera.SetHDR(hdr);
        camera.SetTargetTexture(m_Target->GetInstanceID());
        EXPECT_EQ(path, camera.GetRenderingPath());
        EXPECT_EQ(hdr, camera.GetUsingHDR());
        // The deferred loops draw into the camera's current target, and
        // size their buffers by the current camera.
        GetRenderManager().SetCurrentCameraID(camera.GetInstanceID());
        camera.SetupRender(GetDefaultPassContext(), kRenderFlagSetTarget);
        EXPECT_EQ(m_Target, camera.GetCurrentTarget());
        return camera;
    }

    // The holders of the room's lights, gone before the fixture's tear-down.
    struct RoomLights
    {
        RendererObject sun;
        RendererObject lamp;
        RendererObject spot;
    };

    // The room under a shadowed daylight, a lamp and a spot, with the
    // settings' deferred shaders from the content.
    void LightTheRoom(RoomLights& lights)
    {
        m_Settings->m_Deferred.m_Shader.SetInstanceID(
            MakeShader("Resources/Shaders/Internal-DeferredShading.shader").GetInstanceID());
        m_Settings->m_LegacyDeferred.m_Shader.SetInstanceID(
            MakeShader("Resources/Shaders/Internal-PrePassLighting.shader").GetInstanceID());
        Material& room = MakeMaterial(ContentText("Shaders/Room.shader").c_str(), 0.8f, 0.8f, 0.8f);
        AddFacingQuad(room);
        Light& daylight = AddLight(lights.sun, kLightDirectional, 0.3f);
        ShadowSettings shadows = daylight.GetShadows();
        shadows.m_Type = kShadowTypeHard;
        daylight.SetShadows(shadows);
        lights.lamp.GetTransform().SetLocalPosition(Vector3f(-0.5f, 0, -1));
        AddLight(lights.lamp, kLightPoint, 1.0f).SetRange(3.0f);
        lights.spot.GetTransform().SetLocalPosition(Vector3f(0.8f, 0.5f, -2));
        Light& cone = AddLight(lights.spot, kLightSpot, 1.0f);
        cone.SetRange(5.0f);
        cone.SetSpotAngle(50.0f);
    }

    // The deferred pictures match the forward one on a grid of samples, and
    // the lights reach most of the quad.
    static void ExpectLikeForward(const Image& forward, const Image& prePass, const Image& deferred)
    {
        int lit = 0;
        for (int y = 4; y < kGLESDrawingSize; y += 8)
            for (int x = 4; x < kGLESDrawingSize; x += 8)
            {
                const uint8_t* expected = forward.GetRowPtr(y) + x * 4;
                lit += expected[0] > 40 ? 1 : 0;
                for (const Image* other : {&prePass, &deferred})
                {
                    const uint8_t* actual = other->GetRowPtr(y) + x * 4;
                    for (int channel = 0; channel < 3; ++channel)
                        EXPECT_LE(std::abs(actual[channel] - expected[channel]), kPathTolerance)
                            << (other == &prePass ? "pre-pass" : "deferred") << " at (" << x << ", " << y
                            << ") channel " << channel;
                }
            }
        EXPECT_GT(lit, 16);
    }

    LocalManager<GraphicsSettings> m_Settings;
    RendererObject m_Quad;
    bool m_MadeLightManager = false;
};

TEST_F(DeferredLightingGLESTest, TheThreePathsLightTheRoomAlike)
{
    RoomLights lights;
    LightTheRoom(lights);
    const Image forward = Draw(Camera::kRenderPathForward, "path1-forward.png");
    const Image prePass = Draw(Camera::kRenderPathPrePass, "path2-prepass.png");
    const Image deferred = Draw(Camera::kRenderPathDeferred, "path3-deferred.png");
    ExpectLikeForward(forward, prePass, deferred);
}

// An HDR camera keeps its light linear: added into a float light buffer
// that the room's final pass reads as it is, and added into the camera's
// own target by deferred shading, with the room's ambient written there
// unencoded. Read as 2^-light, either would come out far from forward.
TEST_F(DeferredLightingGLESTest, AnHDRCameraLightsTheRoomAsForwardDoes)
{
    RoomLights lights;
    LightTheRoom(lights);
    constexpr bool kHDR = true;
    const Image forward = Draw(Camera::kRenderPathForward, "hdr-path1-forward.png", kHDR);
    const Image prePass = Draw(Camera::kRenderPathPrePass, "hdr-path2-prepass.png", kHDR);
    const Image deferred = Draw(Camera::kRenderPathDeferred, "hdr-path3-deferred.png", kHDR);
    ExpectLikeForward(forward, prePass, deferred);
}
// The deferred loops take their buffers from the temporary pool; the camera
// hands them back when it cleans up after each render, so a camera that
// draws every frame holds none between frames.
TEST_F(DeferredLightingGLESTest, ALoopsTemporaryTexturesGoBackToThePoolAfterEachRender)
{
    RoomLights lights;
    LightTheRoom(lights);
    RenderBufferManager* pool = GetRenderBufferManager();
    ASSERT_NE(nullptr, pool);
    RendererObject viewer;
    Camera& camera = MakeViewer(viewer, Camera::kRenderPathPrePass, false);
    for (int path : {Camera::kRenderPathPrePass, Camera::kRenderPathDeferred, Camera::kRenderPathDeferred})
    {
        camera.SetRenderingPath(path);
        const int taken = pool->GetTempBufferCount();
        DrawAndRead(camera, "pool-path" + std::to_string(path) + ".png");
        EXPECT_GT(pool->GetTempBufferCount(), taken) << "path " << path << " took no buffer";
        camera.CleanupAfterRender(nullptr);
        EXPECT_EQ(taken, pool->GetTempBufferCount()) << "path " << path;
    }
}
}  // namespace
