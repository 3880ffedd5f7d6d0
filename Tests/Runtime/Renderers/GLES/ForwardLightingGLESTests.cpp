// The game's room shader drawn by the forward loop on Mesa: a flat quad
// facing the camera under one directional light, a point light at known
// distances in front of it, the additive pass of a point light adding to
// the directional light, and a lightmap as the only light. Expected pixels
// follow from the lighting terms:
// colour × light colour × the cosine (1 here) × the light's attenuation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerCameraServices.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Renderers/GLES/GLESDrawingTest.h"
#include "Tests/Runtime/Textures/BuiltinTexturesTestSupport.h"

namespace
{
constexpr int kQualitySettingsSlot = 11;

std::string RoomShaderText()
{
    std::ifstream file(std::string(MOXEL_CONTENT_FOLDER) + "/Shaders/Room.shader");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int ToByte(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

class ForwardLightingGLESTest : public GLESDrawingTest
{
protected:
    void SetUp() override
    {
        GLESDrawingTest::SetUp();
        // The scene's lights are listed by the light manager the render settings class keeps.
        m_MadeLightManager = GetLightManager() == nullptr;
        if (m_MadeLightManager)
            CreateLightManager();
        // The room's main texture defaults to the built-in white.
        ResetBuiltinTextureState();
        InitializeBuiltinTextures();
        m_RoomText = RoomShaderText();
        ASSERT_FALSE(m_RoomText.empty());
    }
    void TearDown() override
    {
        m_Quad.Renderer().SetMaterialAt(0, 0);
        DestroyBuiltinTextures();
        GLESDrawingTest::TearDown();
        if (m_MadeLightManager)
            DestroyLightManager();
    }

    // A quad over the whole view at z = 0 whose normal faces the camera,
    // its first UV set running from 0 at the left to 1 at the right.
    Mesh& AddFacingQuad(const Material& material)
    {
        return AddFacingQuadOn(m_Quad, material, Vector2f(-1, -1), Vector2f(1, 1), 0.0f);
    }

    // A quad at depth z over x and y from low to high, facing the camera,
    // its first UV set running from 0 at the left to 1 at the right.
    Mesh& AddFacingQuadOn(RendererObject& holder, const Material& material, const Vector2f& low, const Vector2f& high,
                          float z)
    {
        Mesh& mesh = Keep(ProduceObject<Mesh>());
        const Vector3f positions[] = {{low.x, low.y, z}, {low.x, high.y, z}, {high.x, high.y, z}, {high.x, low.y, z}};
        const Vector3f normals[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        mesh.SetVertices(positions, 4);
        mesh.SetNormals(normals, 4);
        const float uv[] = {0, 0, 0, 1, 1, 1, 1, 0};
        mesh.SetUv(0, uv, 2, 4);
        const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        mesh.SetTriangles(indices, 6, 0);
        holder.Renderer().SetSharedMesh(mesh.GetInstanceID());
        holder.Renderer().SetMaterialAt(material.GetInstanceID(), 0);
        return mesh;
    }

    // A light on its own object, which draws nothing; directional lights
    // shine along +z, into the quad.
    Light& AddLight(RendererObject& holder, LightType type, const ColorRGBAf& color, float intensity)
    {
        holder.Renderer().SetEnabled(false);
        auto& light = *static_cast<Light*>(AddComponentToGameObject(holder.GameObject(), Light::kClassID, nullptr));
        light.SetType(type);
        light.SetColor(color);
        light.SetIntensity(intensity);
        light.SetRenderMode(kLightRenderModeImportant);
        return light;
    }

    // Installs the settings with one lightmap a row of RGBA texels wide as
    // the scene's lightmap 0.
    void UseLightmap(LightmapSettings& settings, const uint8_t* texels, int width)
    {
        Texture2D& lightmap = Keep(CreateTexture2DFromCode(Material::kAwakeFromCode, kMemTextureId));
        ASSERT_TRUE(lightmap.InitTexture(width, 1, kTexFormatRGBA32, 0, 1, 0));
        std::copy(texels, texels + width * 4, lightmap.GetImageData(0));
        lightmap.ApplyWithMipRebuild();
        SetManagerPtrInContext(kLightmapSettingsSlot, &settings);
        std::vector<LightmapData> lightmaps(1);
        lightmaps[0].m_Lightmap.SetInstanceID(lightmap.GetInstanceID());
        settings.SetLightmaps(lightmaps);
    }

    Image Draw(const char* pngName, float cameraZ = -1.0f)
    {
        RendererObject viewer;
        viewer.Renderer().SetEnabled(false);
        Camera& camera = MakeCamera(viewer);
        viewer.GetTransform().SetLocalPosition(Vector3f(0, 0, cameraZ));
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera.SetRenderingPath(Camera::kRenderPathForward);
        return DrawAndRead(camera, pngName);
    }

    std::string m_RoomText;
    RendererObject m_Quad;
    bool m_MadeLightManager = false;
};
}  // namespace

TEST_F(ForwardLightingGLESTest, AFlatQuadFacingADirectionalLightIsItsColourTimesTheLight)
{
    Material& room = MakeMaterial(m_RoomText.c_str(), 1.0f, 0.5f, 0.25f);
    AddFacingQuad(room);
    RendererObject sun;
    AddLight(sun, kLightDirectional, ColorRGBAf(1, 1, 1, 1), 0.8f);
    const Image image = Draw("directional.png");
    for (int x : {8, 32, 56})
        ExpectPixel(image, x, 32, {ToByte(0.8f), ToByte(0.4f), ToByte(0.2f), 255}, 3);
}

TEST_F(ForwardLightingGLESTest, APointLightFallsOffWithItsNormalisedDistance)
{
    constexpr float kRange = 4.0f;
    for (float distance : {1.0f, 2.0f, 3.5f})
    {
        SCOPED_TRACE(distance);
        Material& room = MakeMaterial(m_RoomText.c_str(), 1.0f, 1.0f, 1.0f);
        AddFacingQuad(room);
        RendererObject lamp;
        lamp.GetTransform().SetLocalPosition(Vector3f(0, 0, -distance));
        Light& light = AddLight(lamp, kLightPoint, ColorRGBAf(1, 1, 1, 1), 1.0f);
        light.SetRange(kRange);
        const Image image = Draw("point.png");
        const float expected = LightAttenuateNormalized(distance * distance / (kRange * kRange));
        // The centre pixel lies half a pixel off the axis.
        ExpectPixel(image, 32, 32, {ToByte(expected), ToByte(expected), ToByte(expected), 255}, 3);
    }
}

TEST_F(ForwardLightingGLESTest, TheAdditivePassAddsAPointLightToTheDirectionalLight)
{
    Material& room = MakeMaterial(m_RoomText.c_str(), 1.0f, 1.0f, 1.0f);
    AddFacingQuad(room);
    RendererObject sun;
    AddLight(sun, kLightDirectional, ColorRGBAf(0, 0, 1, 1), 0.5f);
    RendererObject lamp;
    lamp.GetTransform().SetLocalPosition(Vector3f(0, 0, -1));
    AddLight(lamp, kLightPoint, ColorRGBAf(1, 0, 0, 1), 1.0f).SetRange(4.0f);
    const Image image = Draw("additive.png");
    const float point = LightAttenuateNormalized(1.0f / 16.0f);
    ExpectPixel(image, 32, 32, {ToByte(point), 0, ToByte(0.5f), 255}, 3);
}

// A point light's distance cube map read back by the additive pass: a
// small caster between the lamp and the receiver darkens the receiver
// where the lamp's rays through the caster land, and leaves the mirror
// image of that spot lit. The camera stands behind the lamp, so the caster
// hides only its own part of the receiver.
class PointShadowGLESTest : public ForwardLightingGLESTest, public testing::WithParamInterface<GLESLevel>
{
protected:
    GLESLevel DeviceLevel() const override { return GetParam(); }
};

TEST_P(PointShadowGLESTest, ACubeShadowDarkensTheReceiverBehindACaster)
{
    LocalManager<QualitySettings> quality;
    quality->Reset();
    quality->SetCurrentIndex(QualitySettings::kFantastic);
    quality->GetLevels()[QualitySettings::kFantastic].shadowDistance = 20.0f;
    SetManagerPtrInContext(kQualitySettingsSlot, &*quality);
    // The player's services bind the shadow map to the receiving pass.
    InstallPlayerCameraServices();

    Material& room = MakeMaterial(m_RoomText.c_str(), 1.0f, 1.0f, 1.0f);
    AddFacingQuad(room);
    RendererObject caster;
    AddFacingQuadOn(caster, room, Vector2f(0.1f, 0.05f), Vector2f(0.3f, 0.3f), -1.0f);
    RendererObject lamp;
    lamp.GetTransform().SetLocalPosition(Vector3f(0, 0, -2));
    Light& light = AddLight(lamp, kLightPoint, ColorRGBAf(1, 1, 1, 1), 1.0f);
    light.SetRange(8.0f);
    ShadowSettings shadows = light.GetShadows();
    shadows.m_Type = kShadowTypeHard;
    light.SetShadows(shadows);
    const Image image = Draw("point-shadow.png", -3.0f);
    UninstallPlayerCameraServices();
    SetManagerPtrInContext(kQualitySettingsSlot, nullptr);

    // The caster's shadow spans x from 0.2 to 0.6 and y from 0.1 to 0.6 on
    // the receiver; its mirror images across either axis take the lamp's
    // full light, so a face drawn flipped or into the wrong face shows.
    const int lit = image.GetRowPtr(43)[17 * 4];
    EXPECT_GT(lit, 60);
    ExpectPixel(image, 46, 43, {0, 0, 0, 255}, 3);
    ExpectPixel(image, 46, 20, {lit, lit, lit, 255}, 3);
}

INSTANTIATE_TEST_SUITE_P(Levels, PointShadowGLESTest, testing::Values(kGLESLevel20, kGLESLevel30));

// The floor's lightmap on the room shader, with no realtime light: the
// baked light is the surface's only light, read through the second UV set
// when the mesh has one (else the first) and the renderer's scale-offset.
// The lightmap's left half holds one colour and its right half another.
TEST_F(ForwardLightingGLESTest, ALightmappedQuadTakesItsBakedLightThroughItsUVsAndScaleOffset)
{
    const uint8_t left[4] = {51, 102, 153, 255};
    const uint8_t right[4] = {204, 153, 102, 255};
    uint8_t texels[16];
    for (int texel = 0; texel < 4; ++texel)
        std::copy(texel < 2 ? left : right, (texel < 2 ? left : right) + 4, texels + texel * 4);
    LocalManager<LightmapSettings> settings;
    UseLightmap(*settings, texels, 4);

    struct Case
    {
        const char* name;
        bool mirroredSecondSet;
        Vector4f scaleOffset;
        int x;
        const uint8_t* expected;
    };
    const Case cases[] = {
        {"first set, left", false, Vector4f(1, 1, 0, 0), 8, left},
        {"first set, right", false, Vector4f(1, 1, 0, 0), 52, right},
        {"first set squeezed into the left half", false, Vector4f(0.25f, 1, 0, 0), 56, left},
        {"first set moved into the right half", false, Vector4f(0.25f, 1, 0.75f, 0), 8, right},
        {"mirrored second set, left", true, Vector4f(1, 1, 0, 0), 8, right},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Material& room = MakeMaterial(m_RoomText.c_str(), 1.0f, 1.0f, 1.0f);
        Mesh& mesh = AddFacingQuad(room);
        if (c.mirroredSecondSet)
        {
            const float mirrored[] = {1, 0, 1, 1, 0, 1, 0, 0};
            mesh.SetUv(1, mirrored, 2, 4);
        }
        m_Quad.Renderer().SetLightmapIndexInt(0, 0);
        m_Quad.Renderer().SetLightmapST(c.scaleOffset);
        const Image image = Draw("lightmapped.png");
        ExpectPixel(image, c.x, 32, {c.expected[0], c.expected[1], c.expected[2], 255}, 3);
    }
    m_Quad.Renderer().SetLightmapIndexInt(-1, 0);
    SetManagerPtrInContext(kLightmapSettingsSlot, nullptr);
}

// A light baked into the quad's lightmap is not added again in real time:
// mixed lights leave the lightmapped quad its baked colour, while a
// realtime light beside them still adds through the additive pass on top of
// the lightmap. The sun is red at half intensity, the lamp green one unit
// in front of the quad.
TEST_F(ForwardLightingGLESTest, ALightmappedQuadTakesRealtimeLightsButNotMixedOnesAgain)
{
    const uint8_t baked[4] = {51, 51, 51, 255};
    LocalManager<LightmapSettings> settings;
    UseLightmap(*settings, baked, 1);
    const int sunAdds = ToByte(0.5f);
    const int lampAdds = ToByte(LightAttenuateNormalized(1.0f / 16.0f));

    enum Bake
    {
        kAbsent,
        kRealtime,
        kMixed,
    };
    struct Case
    {
        const char* name;
        Bake sun;
        Bake lamp;
        LightRenderMode sunMode;
    };
    const Case cases[] = {
        {"mixed sun", kMixed, kAbsent, kLightRenderModeImportant},
        {"mixed sun, automatic", kMixed, kAbsent, kLightRenderModeAuto},
        {"realtime sun", kRealtime, kAbsent, kLightRenderModeImportant},
        {"mixed sun beside a realtime lamp", kMixed, kRealtime, kLightRenderModeImportant},
        {"realtime sun beside a mixed lamp", kRealtime, kMixed, kLightRenderModeImportant},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Material& room = MakeMaterial(m_RoomText.c_str(), 1.0f, 1.0f, 1.0f);
        AddFacingQuad(room);
        m_Quad.Renderer().SetLightmapIndexInt(0, 0);
        m_Quad.Renderer().SetLightmapST(Vector4f(1, 1, 0, 0));
        const auto bake = [](Light& light, Bake state) {
            light.SetLightmappingMode(state == kMixed ? kLightmappingMixed : kLightmappingRealtimeOnly);
            light.SetActuallyLightmapped(state == kMixed);
        };
        RendererObject sun;
        if (c.sun != kAbsent)
        {
            Light& light = AddLight(sun, kLightDirectional, ColorRGBAf(1, 0, 0, 1), 0.5f);
            light.SetRenderMode(c.sunMode);
            bake(light, c.sun);
        }
        RendererObject lamp;
        lamp.GetTransform().SetLocalPosition(Vector3f(0, 0, -1));
        if (c.lamp != kAbsent)
        {
            Light& light = AddLight(lamp, kLightPoint, ColorRGBAf(0, 1, 0, 1), 1.0f);
            light.SetRange(4.0f);
            bake(light, c.lamp);
        }
        const Image image = Draw("lightmapped-mixed.png");
        ExpectPixel(image, 32, 32,
                    {baked[0] + (c.sun == kRealtime ? sunAdds : 0), baked[1] + (c.lamp == kRealtime ? lampAdds : 0),
                     baked[2], 255},
                    3);
    }
    m_Quad.Renderer().SetLightmapIndexInt(-1, 0);
    SetManagerPtrInContext(kLightmapSettingsSlot, nullptr);
}
