// Lights: the repairs of their settings (cookies, modes, angles, values that
// are not finite), the colour they light with in both colour spaces, the
// scene's spot cookie, the light matrix, the fixed-function record, the
// attenuation curve, the light manager's list, and the forward set-up of
// base-pass, additive and fixed-function lights and a light's scissor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>

#include "CameraFixture.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/ForwardLightSetup.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/ObjectLightSelection.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Renderers/SkyboxDrawing.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The cookie checks tell a cube map from a flat texture by these class IDs, which the
// texture-shape service reports.
constexpr int kCubemapClassID = 89;
constexpr int kTexture2DClassID = 28;

// This map plays the part of the loaded textures: the service looks an ID up here. It is static
// because the service function captures nothing.
std::map<int32_t, TextureShape>& Shapes()
{
    static std::map<int32_t, TextureShape> s_Shapes;
    return s_Shapes;
}

// These tests need game objects but no camera, so the fixture builds on the scene alone and
// supplies the one service the cookie checks ask: a texture's kind and size.
class LightTest : public GameObjectScene
{
protected:
    void SetUp() override
    {
        CameraServices services;
        // For an unknown ID the function returns false and leaves the shape as it was, so the
        // caller must not read the shape then.
        services.textureShape = [](int32_t id, TextureShape& shape) {
            const auto found = Shapes().find(id);
            if (found == Shapes().end())
                return false;
            shape = found->second;
            return true;
        };
        SetCameraServices(services);
        Shapes()[kSquare2D] = TextureShape{kTexture2DClassID, 64, 64};
        Shapes()[kWide2D] = TextureShape{kTexture2DClassID, 64, 32};
        Shapes()[kCube] = TextureShape{kCubemapClassID, 32, 32};
    }
    void TearDown() override
    {
        // The lights go before the services and the colour-space query they may still call are
        // taken away.
        GameObjectScene::TearDown();
        SetCameraServices(CameraServices());
        SetActiveColorSpaceQuery(nullptr);
        Shapes().clear();
    }

    // The light starts from its reset values. The type is set after the reset, so the reset can't
    // overwrite it.
    Light& MakeLight(const char* name, LightType type)
    {
        Moxel::GameObject& gameObject = Make(name);
        Light& light = *static_cast<Light*>(AddComponent(gameObject, Light::kClassID, nullptr));
        light.Reset();
        light.SetType(type);
        return light;
    }

    // The IDs are free choices; they mean something only through the shapes entered in SetUp.
    static constexpr int32_t kSquare2D = 9001;
    static constexpr int32_t kWide2D = 9002;
    static constexpr int32_t kCube = 9003;
};

TEST_F(LightTest, CookiesOfTheWrongKindAreDropped)
{
    struct Case
    {
        LightType type;
        int32_t cookie;
        bool kept;
        bool logged;
    };
    // A point light keeps only cube maps, a spot light only square flat textures, and a
    // directional light flat textures of any proportions. Of the cookies dropped, only the spot
    // light's oblong one is worth a message.
    const Case cases[] = {
        {kLightPoint, kSquare2D, false, false},    {kLightPoint, kCube, true, false},
        {kLightSpot, kWide2D, false, true},        {kLightSpot, kSquare2D, true, false},
        {kLightSpot, kCube, false, false},         {kLightDirectional, kCube, false, false},
        {kLightDirectional, kWide2D, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.cookie);
        Light& light = MakeLight("Lamp", c.type);
        light.SetCookie(c.cookie);
        // The capture starts anew for each case, after the cookie is set, so it holds only what
        // this consistency check logs.
        LogCapture log;
        light.CheckConsistency();
        EXPECT_EQ(c.kept ? c.cookie : 0, light.GetCookie());
        EXPECT_EQ(c.logged, log.Contains("Spotlight cookies must be square (width and height must be equal)"));
    }
}

TEST_F(LightTest, OutOfRangeSettingsAreRepaired)
{
    Light& light = MakeLight("Lamp", kLightSpot);
    // Each pair is the stored mode and the mode after the repair. Modes 1, 2 and 4 are kept, and
    // the others tried become 4.
    const std::pair<int32_t, int32_t> modes[] = {{3, 4}, {8, 4}, {0, 4}, {1, 1}, {2, 2}, {4, 4}};
    for (const auto& [stored, repaired] : modes)
    {
        light.SetLightmappingMode(stored);
        light.CheckConsistency();
        EXPECT_EQ(repaired, light.GetLightmappingMode()) << stored;
    }
    // The angle is held between 1 and 179 degrees.
    const std::pair<float, float> angles[] = {{0.5f, 1.0f}, {200.0f, 179.0f}, {45.0f, 45.0f}};
    for (const auto& [stored, repaired] : angles)
    {
        light.SetSpotAngle(stored);
        light.CheckConsistency();
        EXPECT_EQ(repaired, light.GetSpotAngle()) << stored;
    }
    // Type 7 lies outside the known types and is expected to become an area light.
    light.SetType(static_cast<LightType>(7));
    light.SetRange(-2.0f);
    light.SetCookieSize(-1.0f);
    ShadowSettings shadows;
    shadows.m_Bias = 12.0f;
    shadows.m_NormalBias = -1.0f;
    // The repair limits the two biases but leaves the strength alone, so 5 comes back unchanged
    // below.
    shadows.m_Strength = 5.0f;
    light.SetShadows(shadows);
    light.CheckConsistency();
    EXPECT_EQ(kLightArea, light.GetType());
    EXPECT_EQ(0.0f, light.GetRange());
    EXPECT_EQ(0.0f, light.GetCookieSize());
    EXPECT_EQ(10.0f, light.GetShadows().m_Bias);
    EXPECT_EQ(0.0f, light.GetShadows().m_NormalBias);
    EXPECT_EQ(5.0f, light.GetShadows().m_Strength);
}

TEST_F(LightTest, ANewLightHasTheShadowDefaultsAndAResetRestoresThem)
{
    // The same five values are expected in three places: on a new component, after the light's
    // reset and after the settings' own reset.
    const auto expectDefaults = [](const ShadowSettings& shadows) {
        EXPECT_EQ(0, shadows.m_Type);
        EXPECT_EQ(-1, shadows.m_Resolution) << "the quality level's resolution";
        EXPECT_EQ(1.0f, shadows.m_Strength);
        EXPECT_EQ(0.05f, shadows.m_Bias);
        EXPECT_EQ(0.4f, shadows.m_NormalBias);
    };
    Moxel::GameObject& gameObject = Make("Lamp");
    // The component is added directly because MakeLight would reset it, and the first check must
    // see the values a light has before any reset.
    Light& light = *static_cast<Light*>(AddComponent(gameObject, Light::kClassID, nullptr));
    expectDefaults(light.GetShadows());
    // Every field differs from its default, so a reset that forgets one is caught.
    ShadowSettings changed;
    changed.m_Type = 2;
    changed.m_Resolution = 3;
    changed.m_Strength = 0.25f;
    changed.m_Bias = 1.0f;
    changed.m_NormalBias = 2.0f;
    light.SetShadows(changed);
    light.Reset();
    expectDefaults(light.GetShadows());
    changed.Reset();
    expectDefaults(changed);
}

TEST_F(LightTest, ValuesThatAreNotFiniteBecomeTheDefaults)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    Light& light = MakeLight("Lamp", kLightSpot);
    // One channel that is not a number is enough for the test: red comes back as 1.
    light.SetColor(ColorRGBAf{nan, 0.5f, 0.5f, 1.0f});
    light.SetIntensity(nan);
    light.SetRange(infinity);
    light.SetSpotAngle(nan);
    // A finite negative size is raised to 0, as the repair test shows, but an infinite one is
    // replaced by the default 10.
    light.SetCookieSize(-infinity);
    light.CheckConsistency();
    // The final colour is computed after the repair, so it comes from the mended colour and
    // intensity. In the other order it could still hold a value that is not a number.
    light.UpdateDerivedValues();
    EXPECT_EQ(1.0f, light.GetColor().r);
    EXPECT_EQ(1.0f, light.GetIntensity());
    EXPECT_EQ(10.0f, light.GetRange());
    EXPECT_EQ(30.0f, light.GetSpotAngle());
    EXPECT_EQ(10.0f, light.GetCookieSize());
    EXPECT_TRUE(std::isfinite(light.GetFinalColor().r));
}

// The spot values of the default 30 degrees, 1 / tan(15) and 1 / cos(15),
// hold straight after a reset, on a new light and on one whose angle changed.
TEST_F(LightTest, AResetDerivesTheSpotValuesOfTheDefaultAngle)
{
    // This light has no game object, so its spot values can come from nowhere but its construction
    // and the reset.
    Light fresh(kMemBaseObjectId, kCreateAndRegister);
    Light& widened = MakeLight("Lamp", kLightSpot);
    // The derived values now belong to 90 degrees. A reset that restored only the angle would
    // leave them behind.
    widened.SetSpotAngle(90.0f);
    for (Light* light : {&fresh, &widened})
    {
        light->Reset();
        EXPECT_FLOAT_EQ(3.7320508f, light->GetSpotProjectionScale());
        EXPECT_FLOAT_EQ(1.0352762f, light->GetSpotBoundingFactor());
    }
}

TEST_F(LightTest, TheFinalColourFollowsTheColourSpace)
{
    Light& light = MakeLight("Lamp", kLightPoint);
    light.SetColor(ColorRGBAf{0.5f, 0.5f, 0.5f, 1.0f});
    light.SetIntensity(2.0f);
    // In gamma space each channel is the colour times the intensity, 0.5 * 2 = 1, and the alpha
    // carries the intensity itself.
    EXPECT_EQ(1.0f, light.GetFinalColor().r);
    EXPECT_EQ(1.0f, light.GetFinalColor().b);
    EXPECT_EQ(2.0f, light.GetFinalColor().a);
    SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    // The setter recomputes the final colour, so it has to come after the switch of colour space
    // for the linear query to count.
    light.SetColor(ColorRGBAf{0.25f, 0.5f, 0.5f, 1.0f});
    // The product is made first and then linearised: 0.25 * 2 = 0.5 becomes 0.2140, while 0.5 * 2
    // = 1 stays 1. The alpha is not converted and remains 2.
    EXPECT_NEAR(0.2140f, light.GetFinalColor().r, 1e-4f);
    EXPECT_FLOAT_EQ(1.0f, light.GetFinalColor().g);
    EXPECT_EQ(2.0f, light.GetFinalColor().a);
}

TEST_F(LightTest, TheKindAndKeywordFollowTheTypeAndCookie)
{
    struct Case
    {
        LightType type;
        int32_t cookie;
        LightMatrixKind kind;
        LightKeyword keyword;
    };
    // A cookie changes the matrix kind only for a directional light, and the keyword for point and
    // directional lights.
    const Case cases[] = {
        {kLightPoint, kCube, kLightMatrixPoint, kLightKeywordPointCookie},
        {kLightPoint, 0, kLightMatrixPoint, kLightKeywordPoint},
        {kLightDirectional, kSquare2D, kLightMatrixDirectionalCookie, kLightKeywordDirectionalCookie},
        {kLightDirectional, 0, kLightMatrixDirectional, kLightKeywordDirectional},
        {kLightSpot, kSquare2D, kLightMatrixSpot, kLightKeywordSpot},
    };
    for (const Case& c : cases)
    {
        Light& light = MakeLight("Lamp", c.type);
        light.SetCookie(c.cookie);
        EXPECT_EQ(c.kind, light.GetLightMatrixKind()) << c.type;
        EXPECT_EQ(c.keyword, light.GetLightKeyword()) << c.type;
        // No attenuation texture service is set here, so a point light without a cookie has 0 as
        // its effective cookie. The next test supplies one.
        EXPECT_EQ(c.cookie, light.GetEffectiveCookie()) << c.type;
    }
}

TEST_F(LightTest, APointLightWithoutCookieLightsThroughTheAttenuationTexture)
{
    static constexpr int32_t kAttenuation = 9004;
    CameraServices services = GetCameraServices();
    services.builtinAttenuationTexture = [] {
        return kAttenuation;
    };
    SetCameraServices(services);
    Light& point = MakeLight("Bulb", kLightPoint);
    EXPECT_EQ(kAttenuation, point.GetEffectiveCookie());
    // The attenuation texture fills the cookie's place, but the keyword follows the light's own
    // cookie and so stays the plain point one.
    EXPECT_EQ(kLightKeywordPoint, point.GetLightKeyword());
    point.SetCookie(kCube);
    EXPECT_EQ(kCube, point.GetEffectiveCookie());
    EXPECT_EQ(kLightKeywordPointCookie, point.GetLightKeyword());
    // The attenuation texture is for point lights only; a directional light without a cookie gets
    // none.
    EXPECT_EQ(0, MakeLight("Sun", kLightDirectional).GetEffectiveCookie());
}

TEST_F(LightTest, ASpotLightUsesTheScenesCookieOnlyWhileActiveAndEnabled)
{
    RenderSettings settings(kMemBaseObjectId, kCreateAndRegister);
    // Slot 20 is where the light looks for the scene's render settings.
    SetManagerPtrInContext(20, &settings);
    settings.SetSpotCookie(kSquare2D);
    Light& light = MakeLight("Spot", kLightSpot);
    light.UpdateDerivedValues();
    EXPECT_EQ(kSquare2D, light.GetEffectiveCookie());
    light.SetEnabled(false);
    // The effective cookie is a stored result, so it is derived again after each change of state
    // before it is read.
    light.UpdateDerivedValues();
    EXPECT_EQ(0, light.GetEffectiveCookie());
    light.SetEnabled(true);
    light.GetGameObject().Activate();
    light.UpdateDerivedValues();
    EXPECT_EQ(kSquare2D, light.GetEffectiveCookie());
    // The settings are a local object, so the slot is emptied before they go out of scope;
    // otherwise the context would point to a destroyed object.
    SetManagerPtrInContext(20, nullptr);
}

TEST_F(LightTest, TheLightMatrixByKind)
{
    Matrix4x4f worldToLight;
    worldToLight.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    // Every element starts at 42, so an element that ComputeLightMatrix leaves alone can be told
    // from one it writes.
    const float sentinel = 42.0f;
    Matrix4x4f output;
    for (int i = 0; i < 16; ++i)
        output.Get(i % 4, i / 4) = sentinel;

    Light& directional = MakeLight("Sun", kLightDirectional);
    directional.ComputeLightMatrix(worldToLight, output);
    // A directional light without a cookie needs no matrix, and the output stays untouched.
    EXPECT_EQ(sentinel, output.Get(0, 0));

    directional.SetCookie(kSquare2D);
    directional.SetCookieSize(4.0f);
    directional.ComputeLightMatrix(worldToLight, output);
    // Cookie size 4 scales by 1/4, and the half centres the cookie: the translation of 1 in x
    // gives 0.5 + 0.25. The depth row is zero because a directional cookie doesn't vary along the
    // light.
    EXPECT_FLOAT_EQ(0.25f, output.Get(0, 0));
    EXPECT_FLOAT_EQ(0.5f + 0.25f, output.Get(0, 3));
    EXPECT_EQ(0.0f, output.Get(2, 2));
    // Size 0 gives scale 0 instead of a division by zero, so every point reads the middle of the
    // cookie at 0.5.
    directional.SetCookieSize(0.0f);
    directional.ComputeLightMatrix(worldToLight, output);
    EXPECT_EQ(0.0f, output.Get(0, 0));
    EXPECT_EQ(0.5f, output.Get(0, 3));

    Light& point = MakeLight("Bulb", kLightPoint);
    point.SetRange(2.0f);
    point.ComputeLightMatrix(worldToLight, output);
    // Range 2 scales the light's space by 1/2, and the translation of 2 in y becomes 1.
    EXPECT_FLOAT_EQ(0.5f, output.Get(1, 1));
    EXPECT_FLOAT_EQ(1.0f, output.Get(1, 3));

    Light& spot = MakeLight("Spot", kLightSpot);
    spot.SetRange(1.0f);
    spot.SetSpotAngle(90.0f);
    // The identity as world-to-light leaves only the spot's own projection in the result.
    spot.ComputeLightMatrix(Matrix4x4f().SetIdentity(), output);
    // w = 2 tan(45°) z: the projection scale is cot(45°) = 1.
    EXPECT_NEAR(2.0f, output.Get(3, 2), 1e-6f);
    EXPECT_EQ(0.0f, output.Get(3, 3));
}

TEST_F(LightTest, TheFixedFunctionRecordByType)
{
    Light& spot = MakeLight("Spot", kLightSpot);
    spot.SetRange(5.0f);
    spot.SetSpotAngle(40.0f);
    spot.GetGameObject().QueryTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    LightRecord record;
    spot.BuildFixedFunctionLight(record);
    EXPECT_EQ(kLightSpot, record.type);
    EXPECT_EQ(1.0f, record.position[0]);
    EXPECT_EQ(3.0f, record.position[2]);
    // The transform has no rotation, so the spot points along its forward axis, +z.
    EXPECT_EQ(1.0f, record.spotDirection[2]);
    EXPECT_EQ(40.0f, record.spotAngle);
    // The quadratic term is 25 over the squared range: 25 / 25 = 1 for range 5.
    EXPECT_FLOAT_EQ(1.0f, record.quadraticAttenuation);
    EXPECT_EQ(5.0f, record.range);

    Light& sun = MakeLight("Sun", kLightDirectional);
    // The spot light's record is used again on purpose. Anything not overwritten would show, such
    // as the angle of 40 or the attenuation of 1.
    sun.BuildFixedFunctionLight(record);
    EXPECT_EQ(kLightDirectional, record.type);
    // For a directional light the position fields hold a direction, here that of the unrotated
    // transform, and not the place of its game object.
    EXPECT_EQ(1.0f, record.position[2]);
    EXPECT_EQ(0.0f, record.pad0);
    EXPECT_EQ(-1.0f, record.spotAngle);
    EXPECT_EQ(0.0f, record.quadraticAttenuation);
}

TEST_F(LightTest, OnlyLocalLightsWithReachHaveAVolume)
{
    Light& spot = MakeLight("Spot", kLightSpot);
    // A spot light needs a minimum reach to have a volume, and 0.0005 is below it. The point light
    // further down has one at the same range, since there any range above zero will do.
    spot.SetRange(0.0005f);
    EXPECT_FALSE(spot.HasLightVolume());
    spot.SetRange(1.0f);
    EXPECT_TRUE(spot.HasLightVolume());
    Light& point = MakeLight("Bulb", kLightPoint);
    point.SetRange(0.0005f);
    EXPECT_TRUE(point.HasLightVolume());
    point.SetRange(0.0f);
    EXPECT_FALSE(point.HasLightVolume());
    // A directional light reaches everywhere, so its range doesn't matter.
    EXPECT_TRUE(MakeLight("Sun", kLightDirectional).HasLightVolume());
    // An area light reports baked only, whatever mode it stores; none is set here.
    EXPECT_EQ(kLightmappingBakedOnly, MakeLight("Panel", kLightArea).GetBakeLightmapping());
}

TEST(LightAttenuation, TheNormalizedCurve)
{
    // Up to 0.64 the curve is 1 / (1 + 25x), which gives 1/17 there. Beyond that it is also
    // multiplied by a factor falling evenly to 0 at x = 1. At 0.82, halfway along, that factor is
    // 0.5.
    const std::pair<float, float> cases[] = {
        {0.0f, 1.0f},          {0.6399f, 1.0f / (1.0f + 25.0f * 0.6399f)},
        {0.64f, 1.0f / 17.0f}, {0.82f, 0.5f / (1.0f + 25.0f * 0.82f)},
        {1.0f, 0.0f},          {1.5f, 0.0f},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_NEAR(expected, LightAttenuateNormalized(x), 1e-5f) << x;
    // 25 over the squared range of 10.
    EXPECT_EQ(0.25f, LightQuadraticAttenuation(10.0f));
}

TEST_F(LightTest, TheManagerListsEnabledActiveLightsInTheOrderAdded)
{
    LightManager* manager = GetLightManager();
    ASSERT_NE(nullptr, manager);
    Light& first = MakeLight("First", kLightPoint);
    Light& second = MakeLight("Second", kLightDirectional);
    first.GetGameObject().Activate();
    second.GetGameObject().Activate();
    // The second light now lights layer 4 only, which the queries for layers 4 and 5 below tell
    // apart.
    second.SetCullingMask(1u << 4);
    // The manager's list is linked through nodes inside the lights, so it is walked node by node
    // and each node's owner is collected.
    auto names = [&] {
        std::vector<Light*> lights;
        for (auto* node = manager->GetAllLights().begin(); node != manager->GetAllLights().end();
             node = node->GetNext())
            lights.push_back(node->GetOwner());
        return lights;
    };
    EXPECT_EQ((std::vector<Light*>{&first, &second}), names());
    // Disabling unlinks the light and enabling links it at the end, so it loses its earlier place.
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ((std::vector<Light*>{&second, &first}), names());
    EXPECT_EQ((std::vector<Light*>{&second}), manager->GetLightsOfTypeInLayer(kLightDirectional, 4));
    EXPECT_TRUE(manager->GetLightsOfTypeInLayer(kLightDirectional, 5).empty());
    second.SetEnabled(false);
    // The light's own node must know that it was unlinked, because that is what the light would go
    // by when it is enabled again.
    EXPECT_FALSE(second.GetListNode().IsInList());
}
}  // namespace

namespace
{
// A null device that keeps what the light set-up sends it. Lights pile up in order of the calls,
// while the scissor and the first disabled index hold only the last value sent.
class LightDevice : public GfxDeviceNull
{
public:
    void SetLight(int index, const LightRecord& light) override { lights.emplace_back(index, light); }
    void DisableLights(int firstUnusedLight) override { firstDisabled = firstUnusedLight; }
    void SetScissorRect(const RectInt& rect) override { scissor = rect; }

    std::vector<std::pair<int, LightRecord>> lights;
    // No valid index is -1, so it shows that DisableLights was not called.
    int firstDisabled = -1;
    RectInt scissor;
};

// The set-up functions write to the current device, so the fixture installs the recording one.
// Tests then read the built-in shader vectors by name, and the keywords from m_Context.
class ForwardLightSetupTest : public LightTest
{
protected:
    void SetUp() override
    {
        LightTest::SetUp();
        m_Device = LabelNewObject<LightDevice>(kMemGfxDeviceId);
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        // The device is taken out before the scene goes down, in the reverse order of SetUp.
        SetGfxDevice(nullptr);
        LightTest::TearDown();
    }

    // Only the light, its type and its fade are filled in. The entry points to the light and
    // doesn't own it.
    VisibleLight Visible(Light& light, float fade = 1.0f)
    {
        VisibleLight visible;
        visible.light = &light;
        visible.type = light.GetType();
        visible.fade = fade;
        return visible;
    }

    // The vector is looked up in the device at each call, so a test sees the state after the
    // latest set-up.
    const Vector4f& Vector(const char* name) const
    {
        return m_Device->GetBuiltinParamValues().GetVector(LightBuiltinVectorIndex(name));
    }

    LightDevice* m_Device = nullptr;
    ShaderPassContext m_Context;
};

TEST_F(ForwardLightSetupTest, TheBasePassGetsItsMainLightAndFadedVertexLights)
{
    Light& sun = MakeLight("Sun", kLightDirectional);
    // A turn of 90 degrees about x, which points the forward axis straight down.
    sun.GetGameObject().QueryTransform()->SetRotation(Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
    sun.SetIntensity(0.5f);
    Light& lamp = MakeLight("Lamp", kLightPoint);
    lamp.SetRange(5.0f);
    lamp.GetGameObject().QueryTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    Light& bulb = MakeLight("Bulb", kLightPoint);
    // The light block refers to these entries by address, so the array has to stay in place for as
    // long as the block is used.
    const VisibleLight visible[] = {Visible(sun), Visible(lamp), Visible(bulb)};

    // The block is a header followed in the same buffer by pointers to its lights, so the size is
    // the header plus two pointers.
    ObjectLightBuffer buffer(sizeof(ObjectLightBlock) + 2 * sizeof(VisibleLight*));
    auto& block = *reinterpret_cast<ObjectLightBlock*>(buffer.data());
    block.mainLight = &visible[0];
    block.pixelLightCount = 0;
    block.vertexLightCount = 2;
    block.lastPixelLightFade = 0.25f;
    block.lastVertexLightFade = 0.5f;
    const VisibleLight* references[] = {&visible[1], &visible[2]};
    // With no pixel lights, the vertex lights' pointers start right behind the header.
    std::memcpy(buffer.data() + sizeof(ObjectLightBlock), references, sizeof(references));

    SetupForwardBaseLights(block, m_Context);
    EXPECT_EQ(1.0f, Vector("moxel_4LightPosX0").x);
    // Each of these vectors holds one coordinate of up to four lights. The lamp is first, so its z
    // of 3 stands in the x component.
    EXPECT_EQ(3.0f, Vector("moxel_4LightPosZ0").x);
    // The attenuation is 25 over the squared range: 1 for the lamp's range of 5 and 0.25 for the
    // bulb's default 10. A place without a light gets 1.
    EXPECT_EQ(1.0f, Vector("moxel_4LightAtten0").x);
    EXPECT_EQ(0.25f, Vector("moxel_4LightAtten0").y);
    EXPECT_EQ(1.0f, Vector("moxel_4LightAtten0").z);
    // The first vertex light gets the complement of the last pixel light's fade, 1 - 0.25 = 0.75.
    // The last one gets the vertex fade, 0.5. Both lights are white at intensity 1, so the factors
    // can be read directly.
    EXPECT_EQ(0.75f, Vector("moxel_LightColor0").x);
    EXPECT_EQ(0.5f, Vector("moxel_LightColor1").x);
    // Unused places must be black, or the shader would add a light left from an earlier object.
    EXPECT_EQ(0.0f, Vector("moxel_LightColor2").x);
    EXPECT_TRUE(m_Context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("VERTEXLIGHT_ON")));
    EXPECT_TRUE(m_Context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("DIRECTIONAL")));
    EXPECT_EQ(0.5f, Vector("_LightColor0").x);
    // Turned to look down, the sun lies straight up.
    EXPECT_NEAR(1.0f, Vector("_WorldSpaceLightPos0").y, 1e-5f);
    EXPECT_EQ(0.0f, Vector("_WorldSpaceLightPos0").w);

    // The same context is set up again without lights. The main colour and the vertex-light
    // keyword must be cleared, not left from the call above.
    block.mainLight = nullptr;
    block.vertexLightCount = 0;
    SetupForwardBaseLights(block, m_Context);
    EXPECT_EQ(0.0f, Vector("_LightColor0").x);
    EXPECT_FALSE(m_Context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("VERTEXLIGHT_ON")));
}

TEST_F(ForwardLightSetupTest, TheSkysSunHasNoColourWhileAReflectionProbeIsCaptured)
{
    RenderSettings settings(kMemBaseObjectId, kCreateAndRegister);
    SetManagerPtrInContext(20, &settings);
    Light& sun = MakeLight("Sun", kLightDirectional);
    sun.SetIntensity(0.5f);
    // No light is passed in: the set-up finds the scene's directional light by itself.
    SkyboxDrawing::SetupSkyboxLighting();
    EXPECT_EQ(0.5f, Vector("_LightColor0").x) << "outside a capture";
    {
        // The capture lasts as long as this object, so it ends at the closing brace and the check
        // behind the block sees the normal state again.
        ProbeRenderingScope capture;
        SkyboxDrawing::SetupSkyboxLighting();
        EXPECT_EQ(0.0f, Vector("_LightColor0").x) << "during a capture";
        EXPECT_EQ(0.0f, Vector("_WorldSpaceLightPos0").w);
    }
    SkyboxDrawing::SetupSkyboxLighting();
    EXPECT_EQ(0.5f, Vector("_LightColor0").x) << "after the capture";
    // The slot is emptied while the local settings still exist, so the context never points to a
    // destroyed object.
    SetManagerPtrInContext(20, nullptr);
}

TEST_F(ForwardLightSetupTest, AnAdditiveLightAndTheFixedFunctionLights)
{
    Light& lamp = MakeLight("Lamp", kLightPoint);
    lamp.GetGameObject().QueryTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    SetupForwardAddLight(lamp, 0.5f, m_Context);
    EXPECT_EQ(2.0f, Vector("_WorldSpaceLightPos0").y);
    // A w of 1 marks a position; the directional lights above have 0 there, because their vector
    // is a direction.
    EXPECT_EQ(1.0f, Vector("_WorldSpaceLightPos0").w);
    // The fade scales the light's colour: white at intensity 1 times 0.5.
    EXPECT_EQ(0.5f, Vector("_LightColor0").x);
    EXPECT_TRUE(m_Context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("POINT")));
    EXPECT_FALSE(m_Context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("DIRECTIONAL")));

    const int previous = GetDeviceCaps().maxLights;
    // The device's limit is lowered to one light while two are passed in, so the second must be
    // dropped.
    GetDeviceCaps().maxLights = 1;
    const VisibleLight visible[] = {Visible(lamp, 0.25f), Visible(lamp)};
    const VisibleLight* references[] = {&visible[0], &visible[1]};
    SetupVertexLights(2, references);
    ASSERT_EQ(1u, m_Device->lights.size());
    EXPECT_EQ(0.25f, m_Device->lights[0].second.color[0]);
    // The fade of 0.25 scales the colour channels but leaves the alpha at 1.
    EXPECT_EQ(1.0f, m_Device->lights[0].second.color[3]);
    // Disabling starts right after the last light that was set, so lights from an earlier object
    // are switched off.
    EXPECT_EQ(1, m_Device->firstDisabled);
    GetDeviceCaps().maxLights = previous;

    // The light's rectangle is given in fractions of the viewport: x = 10 + 0.5 * 200 = 110, y =
    // 20 + 0.25 * 100 = 45, width 0.25 * 200 and height 0.5 * 100.
    SetLightScissorRect(Rectf{0.5f, 0.25f, 0.25f, 0.5f}, RectInt{10, 20, 200, 100}, 0, *m_Device);
    EXPECT_EQ(110, m_Device->scissor.x);
    EXPECT_EQ(45, m_Device->scissor.y);
    EXPECT_EQ(50, m_Device->scissor.width);
    EXPECT_EQ(50, m_Device->scissor.height);
}
}  // namespace

namespace
{
// A camera at the origin looking down +z with a 90° view; culling against
// the planes the test gives.
class LightCullingTest : public LightTest
{
protected:
    void SetUp() override
    {
        LightTest::SetUp();
        Matrix4x4f projection;
        projection.SetPerspective(90.0f, 1.0f, 0.3f, 100.0f);
        Matrix4x4f flip;
        // The projection looks down -z while the camera looks down +z, so z is mirrored before
        // projecting. Without this, lights in front of the camera would count as behind it.
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        m_Camera.worldToClip = projection * flip;
        // These two repeat the distances in the projection above and have to change with it.
        m_Camera.nearPlane = 0.3f;
        m_Camera.farPlane = 100.0f;
        // The four side planes of the 90° view, facing inwards.
        const float s = 0.70710678f;
        const Plane planes[4] = {
            {Vector3f(s, 0, s), 0}, {Vector3f(-s, 0, s), 0}, {Vector3f(0, s, s), 0}, {Vector3f(0, -s, s), 0}};
        // Only the sides are given, so no plane rejects a light for being too near, too far or
        // behind the camera.
        m_Parameters.SetCullingPlanes(planes, 4);
    }

    Light& Place(const char* name, LightType type, const Vector3f& position, float range = 2.0f)
    {
        Light& light = MakeLight(name, type);
        light.SetRange(range);
        light.GetGameObject().QueryTransform()->SetPosition(position);
        return light;
    }

    // The culling results are local, so the lights and the counts are copied out. The copied
    // entries still point to the scene's lights, which live until TearDown.
    VisibleLightSet Cull()
    {
        CullResults results;
        results.parameters = m_Parameters;
        results.shadowCullInfo = m_Camera;
        CullCameraLights(results);
        VisibleLightSet set;
        for (const VisibleLight& light : results.lights.lights)
            set.lights.push_back(light);
        set.hasMainLight = results.lights.hasMainLight;
        set.directionalCount = results.lights.directionalCount;
        set.onScreenSpotCount = results.lights.onScreenSpotCount;
        set.onScreenPointCount = results.lights.onScreenPointCount;
        set.offScreenSpotCount = results.lights.offScreenSpotCount;
        set.offScreenPointCount = results.lights.offScreenPointCount;
        return set;
    }

    ShadowCullInfo m_Camera;
    SceneCullingParameters m_Parameters;
};

TEST_F(LightCullingTest, NoLightsGiveAnEmptySet)
{
    const VisibleLightSet set = Cull();
    EXPECT_TRUE(set.lights.empty());
    EXPECT_FALSE(set.hasMainLight);
}

TEST_F(LightCullingTest, TheFilterKeepsOutBakedAreaFaintAndReachlessLights)
{
    Light& baked = Place("Baked", kLightPoint, Vector3f(0, 0, 5));
    // A light is left out only when it really is baked and its mode is baked only. With the same
    // bake in mixed mode it still lights the camera.
    baked.SetActuallyLightmapped(true);
    baked.SetLightmappingMode(kLightmappingBakedOnly);
    EXPECT_FALSE(IsLightActiveForCamera(baked, ~0u));
    baked.SetLightmappingMode(kLightmappingMixed);
    EXPECT_TRUE(IsLightActiveForCamera(baked, ~0u));
    EXPECT_FALSE(IsLightActiveForCamera(Place("Panel", kLightArea, Vector3f(0, 0, 5)), ~0u));
    Light& faint = Place("Faint", kLightPoint, Vector3f(0, 0, 5));
    // An intensity of 0.0005 is too little to count as a light.
    faint.SetIntensity(0.0005f);
    EXPECT_FALSE(IsLightActiveForCamera(faint, ~0u));
    // The same range of 0.0005 rules out the spot light but not the point light, as with their
    // volumes.
    EXPECT_FALSE(IsLightActiveForCamera(Place("Short spot", kLightSpot, Vector3f(0, 0, 5), 0.0005f), ~0u));
    EXPECT_TRUE(IsLightActiveForCamera(Place("Short point", kLightPoint, Vector3f(0, 0, 5), 0.0005f), ~0u));
    Light& masked = Place("Masked", kLightPoint, Vector3f(0, 0, 5));
    masked.SetCullingMask(1u << 3);
    // The camera sees every layer except 3, the only one this light lights, so the two masks share
    // nothing.
    EXPECT_FALSE(IsLightActiveForCamera(masked, ~(1u << 3)));
}

TEST_F(LightCullingTest, TheBrighterDirectionalLightComesFirst)
{
    // The dim light is created first, so the order of creation would put it in front and only
    // sorting by brightness can bring the other there.
    MakeLight("Dim sun", kLightDirectional).SetIntensity(0.5f);
    Light& bright = MakeLight("Bright sun", kLightDirectional);
    bright.SetIntensity(2.0f);
    const VisibleLightSet set = Cull();
    ASSERT_EQ(2u, set.lights.size());
    EXPECT_TRUE(set.hasMainLight);
    EXPECT_EQ(&bright, set.lights[0].light);
    EXPECT_EQ(2, set.directionalCount);
    // The comparison is exact: both flags are set and no other.
    EXPECT_EQ(kVisibleLightOnScreen | kVisibleLightShadowsVisible, set.lights[0].flags);
}

TEST_F(LightCullingTest, PointLightsOutsideAPlaneFadeOverOneRadius)
{
    // Centre 3 outside the left plane only, with radius 2: 1.5 radii, fade
    // 0.5; 4.2 outside is beyond two radii.
    const float root2 = 1.41421356f;
    // The left plane's distance is (x + z) / root2. With z = 1 and x = -(1 + 3 * root2) it is -3,
    // so the first factor is the number of units outside.
    Place("Near edge", kLightPoint, Vector3f(-(1.0f + 3.0f * root2), 0.0f, 1.0f));
    Place("Far out", kLightPoint, Vector3f(-(1.0f + 4.2f * root2), 0.0f, 1.0f));
    Place("Inside", kLightPoint, Vector3f(0.0f, 0.0f, 10.0f));
    const VisibleLightSet set = Cull();
    // Two lights remain of three, because the one 4.2 units outside lies beyond twice the radius
    // of 2.
    ASSERT_EQ(2u, set.lights.size());
    EXPECT_EQ(1, set.onScreenPointCount);
    EXPECT_EQ(1, set.offScreenPointCount);
    // Lights on screen come before those off screen, so the faded light is second although it was
    // created first.
    const VisibleLight& offScreen = set.lights[1];
    EXPECT_TRUE(offScreen.offScreen);
    // The fade falls from 1 at one radius to 0 at two, so 3 units at radius 2 give 2 - 1.5 = 0.5.
    EXPECT_NEAR(0.5f, offScreen.fade, 1e-3f);
    EXPECT_EQ(0.0f, offScreen.screenRect[2]);
    const VisibleLight& onScreen = set.lights[0];
    EXPECT_GT(onScreen.screenRect[2], 0.0f);
    EXPECT_LT(onScreen.screenRect[2], 1.0f);
    EXPECT_FALSE(onScreen.crossesNearPlane);
}

TEST_F(LightCullingTest, ACameraInsideAPointLightSeesItOverTheWholeView)
{
    Place("Around", kLightPoint, Vector3f(0.0f, 0.0f, 0.5f), 5.0f);
    const VisibleLightSet set = Cull();
    ASSERT_EQ(1u, set.lights.size());
    EXPECT_EQ(1, set.onScreenPointCount);
    // The sphere of radius 5 around z = 0.5 holds the camera itself. Its outline can't be
    // projected, so the rectangle is the whole view.
    EXPECT_TRUE(set.lights[0].crossesNearPlane);
    EXPECT_NEAR(0.0f, set.lights[0].screenRect[0], 1e-5f);
    EXPECT_NEAR(1.0f, set.lights[0].screenRect[2], 1e-5f);
}

TEST_F(LightCullingTest, ASpotConeBehindTheNearPlaneIsOffScreenAtFullFade)
{
    // Behind the camera, pointing away: its sphere reaches the view but
    // nothing of the cone lies in front of the near plane.
    Light& spot = Place("Behind", kLightSpot, Vector3f(0.0f, 0.0f, -1.0f), 1.0f);
    // Half a turn about y, so the spot faces -z, away from the view.
    spot.GetGameObject().QueryTransform()->SetRotation(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));
    const VisibleLightSet set = Cull();
    ASSERT_EQ(1u, set.lights.size());
    EXPECT_EQ(0, set.onScreenSpotCount);
    EXPECT_EQ(1, set.offScreenSpotCount);
    // The light is off screen because of its cone, not because of its distance from a side plane,
    // so the fade doesn't drop.
    EXPECT_EQ(1.0f, set.lights[0].fade);
}

TEST_F(LightCullingTest, AMixedLightWithoutVisibleShadowsKeepsItsPlaceOffScreen)
{
    Light& mixed = Place("Mixed", kLightPoint, Vector3f(0.0f, 0.0f, 10.0f));
    mixed.SetActuallyLightmapped(true);
    mixed.SetLightmappingMode(kLightmappingMixed);
    const VisibleLightSet set = Cull();
    ASSERT_EQ(1u, set.lights.size());
    // The light is still counted and listed with the on-screen point lights. Only its on-screen
    // flag is cleared and its rectangle emptied, so the counts and the flag must not be taken for
    // the same thing.
    EXPECT_EQ(1, set.onScreenPointCount);
    EXPECT_EQ(1, set.lights[0].bakeState);
    EXPECT_EQ(0, set.lights[0].flags & kVisibleLightOnScreen);
    EXPECT_FALSE(set.lights[0].offScreen);
    EXPECT_EQ(0.0f, set.lights[0].screenRect[2]);
}
TEST_F(LightCullingTest, ALocalLightsShadowsAreVisibleOnlyWhereShadowsAreDrawn)
{
    Place("Lamp", kLightPoint, Vector3f(0.0f, 0.0f, 10.0f));
    // The distance is well beyond the light at depth 10, so in the three cases only the sphere can
    // hide the shadows.
    m_Camera.shadowDistance = 50.0f;
    struct Case
    {
        const char* what;
        bool hasSphere;
        Vector3f sphereCentre;
        bool visible;
    };
    // The light's radius is 2 and the sphere's 3, so they touch up to 5 units apart. A centre at
    // 12 is 2 away from the light; one at 40 is 30 away.
    const Case cases[] = {
        {"no shadow sphere", false, Vector3f(0, 0, 0), true},
        {"a shadow sphere about the light", true, Vector3f(0, 0, 12), true},
        {"a shadow sphere out of the light's reach", true, Vector3f(0, 0, 40), false},
    };
    for (const Case& c : cases)
    {
        m_Camera.hasShadowCullSphere = c.hasSphere;
        m_Camera.shadowCullSphere = Sphere{c.sphereCentre, 3.0f};
        const VisibleLightSet set = Cull();
        // The light stays visible in every case; only its shadow flag changes.
        ASSERT_EQ(1u, set.lights.size());
        EXPECT_EQ(c.visible, (set.lights[0].flags & kVisibleLightShadowsVisible) != 0) << c.what;
    }
    m_Camera.hasShadowCullSphere = false;
    // The nearest point of the light is 8 units away, beyond the shadow distance of 5, so its
    // shadows are hidden even without a sphere.
    m_Camera.shadowDistance = 5.0f;
    EXPECT_EQ(0, Cull().lights[0].flags & kVisibleLightShadowsVisible);
}

TEST_F(LightCullingTest, TheVisibleLightsAreTheSameFromNoWorkersAndFromSeveral)
{
    // Enough local lights for several blocks, in the view, at its edges and
    // beyond, of both kinds.
    std::mt19937 random(144);
    // The ranges reach past the view on all sides and a little behind the camera, so lights fall
    // on screen, at the edges and outside.
    std::uniform_real_distribution<float> across(-30.0f, 30.0f), ahead(-5.0f, 40.0f), range(0.5f, 6.0f);
    // Every third light is a spot, which gives 67 spots and 133 points.
    for (int i = 0; i < 200; ++i)
    {
        Light& light = Place("Lamp", i % 3 == 0 ? kLightSpot : kLightPoint,
                             Vector3f(across(random), across(random) * 0.5f, ahead(random)), range(random));
        // Four headings in turn, from straight ahead to about 84 degrees, so the cones differ in
        // how they meet the view.
        light.GetGameObject().QueryTransform()->SetRotation(
            Normalize(Quaternionf(0.0f, static_cast<float>(i % 4) * 0.3f, 0.0f, 1.0f)));
    }
    auto cullWith = [this](int workers) {
        // The queue lives until the function returns, so the whole culling runs with this number
        // of workers and the next call starts with its own.
        ScopedJobQueue queue(workers);
        return Cull();
    };
    const VisibleLightSet alone = cullWith(0);
    const VisibleLightSet shared = cullWith(4);
    ASSERT_EQ(alone.lights.size(), shared.lights.size());
    // These three checks make sure that the scene fills the groups, since two empty results would
    // also be equal.
    EXPECT_GT(alone.onScreenPointCount, 0);
    EXPECT_GT(alone.offScreenPointCount, 0);
    EXPECT_GT(alone.onScreenSpotCount, 0);
    EXPECT_EQ(alone.onScreenSpotCount, shared.onScreenSpotCount);
    EXPECT_EQ(alone.onScreenPointCount, shared.onScreenPointCount);
    EXPECT_EQ(alone.offScreenSpotCount, shared.offScreenSpotCount);
    EXPECT_EQ(alone.offScreenPointCount, shared.offScreenPointCount);
    for (size_t k = 0; k < alone.lights.size(); ++k)
    {
        const VisibleLight& a = alone.lights[k];
        const VisibleLight& b = shared.lights[k];
        // The order has to match as well: lights culled in different blocks must be joined in the
        // same sequence however the blocks were shared out.
        EXPECT_EQ(a.light, b.light) << k;
        EXPECT_EQ(a.flags, b.flags) << k;
        // The numbers are compared exactly. Each light's values must come from that light and the
        // camera alone, not from which worker handled it or when.
        EXPECT_EQ(a.fade, b.fade) << k;
        EXPECT_EQ(a.localIndex, b.localIndex) << k;
        EXPECT_TRUE(std::equal(std::begin(a.screenRect), std::end(a.screenRect), std::begin(b.screenRect))) << k;
        EXPECT_TRUE(std::equal(std::begin(a.bounds), std::end(a.bounds), std::begin(b.bounds))) << k;
    }
}
}  // namespace
