// What the scene's render settings push to shaders: the fog vectors and
// keywords of each mode, the ambient vectors and the device ambient in both
// colour spaces, the ambient probe of each ambient mode, the fog factor,
// the consistency clamps, the defaults of a reset and the sun.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"
#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/RenderSettings/RenderSettings.h"

namespace
{
// Checks what render settings write to the device's built-in shader vectors and to the fog
// keywords, and what they compute on request, such as the ambient probe, the fog factor and the
// sun. The fixture resets one settings object and puts it into a manager slot for the length of a
// test. Tests change it through its setters and read the outcome back from the device by parameter
// name. The fog setters push by themselves; ambient vectors are read after SetupAmbient, and a
// change of colour space is followed by a new push.
constexpr float kRenderSettingsTolerance = 1e-6f;

class RenderSettingsTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The name table has to exist before Builtin can resolve a parameter name.
        InitBuiltinNameLookup();
        m_Settings.Reset();
        SetManagerPtrInContext(kRenderSettingsSlot, &m_Settings);
    }
    // The slot is emptied because m_Settings is a member of the fixture and dies with it.
    // Resetting the colour space query keeps a test that switched to linear from affecting the
    // next one.
    void TearDown() override
    {
        SetManagerPtrInContext(kRenderSettingsSlot, nullptr);
        SetActiveColorSpaceQuery(nullptr);
        CleanupBuiltinNameLookup();
        CameraTest::TearDown();
    }

    // EXPECT_TRUE does not end the function, so an unknown name is reported and then answered with
    // a vector of -1 instead of a read at a negative index.
    static Vector4f Builtin(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, &index)) << name;
        return index >= 0 ? GetGfxDevice().GetBuiltinParamValues().GetVector(index) : Vector4f(-1, -1, -1, -1);
    }
    static void ExpectVector(const Vector4f& expected, const Vector4f& actual,
                             float tolerance = kRenderSettingsTolerance)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
        EXPECT_NEAR(expected.w, actual.w, tolerance);
    }
    static bool KeywordOn(const char* name)
    {
        return GetDefaultPassContext().keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate(name));
    }
    // The order is linear, exponential, exponential squared, and the expected lists in the tests
    // have to follow it.
    static std::vector<bool> FogKeywords()
    {
        return {KeywordOn("FOG_LINEAR"), KeywordOn("FOG_EXP"), KeywordOn("FOG_EXP2")};
    }

    Light& AddLight(LightType type, float intensity)
    {
        Light& light = *static_cast<Light*>(AddComponent(Make("Lamp"), Light::kClassID, nullptr));
        // Reset comes before the setters, since it would otherwise overwrite the type and the
        // intensity.
        light.Reset();
        light.SetType(type);
        light.SetIntensity(intensity);
        return light;
    }

    static constexpr int kRenderSettingsSlot = 20;
    RenderSettings m_Settings{kMemManagerId, kCreateAndRegister};
};

TEST_F(RenderSettingsTest, FogOffPushesFarStartAndEndZeroParamsAndNoKeyword)
{
    m_Settings.SetFogMode(kFogExp2);
    // Fog goes on first, so that switching it off has real parameters and a set keyword to
    // withdraw. The stored mode stays kFogExp2, yet the global query reports kFogDisabled.
    m_Settings.SetUseFog(true);
    m_Settings.SetUseFog(false);
    ExpectVector(Vector4f(0, 0, 0, 0), Builtin("moxel_FogParams"));
    ExpectVector(Vector4f(10000, 10000, 10000, 10000), Builtin("moxel_FogStart"));
    ExpectVector(Vector4f(20000, 20000, 20000, 20000), Builtin("moxel_FogEnd"));
    ExpectVector(Vector4f(0, 0, 0, 0), Builtin("moxel_FogDensity"));
    EXPECT_EQ(std::vector<bool>({false, false, false}), FogKeywords());
    EXPECT_EQ(kFogDisabled, GetRenderSettingsFogMode());
}

TEST_F(RenderSettingsTest, EachFogModePushesItsParamsAndItsKeywordOnly)
{
    struct Case
    {
        int mode;
        float start, end, density;
        Vector4f params;
        std::vector<bool> keywords;
    };
    // In every mode x is density / sqrt(ln 2) and y is density / ln 2: for 0.01 that is 0.01 /
    // 0.83255 = 0.01201 and 0.01 / 0.69315 = 0.01443. Only linear fog fills z with -k and w with
    // end * k; the exponential modes leave both 0 although start and end are set.
    const Case cases[] = {
        {kFogExp2, 0.0f, 300.0f, 0.01f, Vector4f(0.012011224f, 0.01442695f, 0.0f, 0.0f), {false, false, true}},
        {kFogExp, 0.0f, 300.0f, 0.5f, Vector4f(0.6005612f, 0.7213475f, 0.0f, 0.0f), {false, true, false}},
        // k = 1 / (end - start) = 0.1: (..., -0.1, 30 * 0.1).
        {kFogLinear, 20.0f, 30.0f, 0.01f, Vector4f(0.012011224f, 0.01442695f, -0.1f, 3.0f), {true, false, false}},
        // A range of 0.00005 is taken as none: k is 0.
        {kFogLinear, 10.0f, 10.00005f, 0.01f, Vector4f(0.012011224f, 0.01442695f, 0.0f, 0.0f), {true, false, false}},
    };
    // The cases share one settings object, so each also shows that the keyword of the mode before
    // it is switched off.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " end " << c.end);
        m_Settings.SetLinearFogStart(c.start);
        m_Settings.SetLinearFogEnd(c.end);
        m_Settings.SetFogDensity(c.density);
        m_Settings.SetFogMode(c.mode);
        m_Settings.SetUseFog(true);
        ExpectVector(c.params, Builtin("moxel_FogParams"), 1e-5f);
        ExpectVector(Vector4f(c.start, c.start, c.start, c.start), Builtin("moxel_FogStart"));
        ExpectVector(Vector4f(c.end, c.end, c.end, c.end), Builtin("moxel_FogEnd"));
        EXPECT_EQ(c.keywords, FogKeywords());
        EXPECT_EQ(c.mode, GetRenderSettingsFogMode());
    }
}

TEST_F(RenderSettingsTest, TheFogColourIsLinearInLinearSpaceAndItsAlphaIsKept)
{
    m_Settings.SetFogColor(ColorRGBAf{0.5f, 0.25f, 1.0f, 0.5f});
    m_Settings.SetUseFog(true);
    ExpectVector(Vector4f(0.5f, 0.25f, 1.0f, 0.5f), Builtin("moxel_FogColor"));
    // Replacing the query only changes what later pushes see, so ApplyFog sends the colour again.
    // Blue at 1 is the same in both spaces, and the alpha of 0.5 is not converted.
    SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    m_Settings.ApplyFog();
    ExpectVector(Vector4f(GammaToLinearSpace(0.5f), GammaToLinearSpace(0.25f), 1.0f, 0.5f), Builtin("moxel_FogColor"));
}

TEST_F(RenderSettingsTest, TheFogFactorIsExponentialSquaredAndZeroWithoutFog)
{
    m_Settings.SetFogDensity(0.1f);
    // The density is set but fog is still off, so the factor is 0 at any distance.
    EXPECT_EQ(0.0f, m_Settings.CalcFogFactor(10.0f));
    m_Settings.SetUseFog(true);
    // The factor is 1 - exp(-(density * distance)^2): 0.1 * 10 = 1 gives about 0.632, and distance
    // 0 gives 0.
    EXPECT_NEAR(1.0f - std::exp(-1.0f), m_Settings.CalcFogFactor(10.0f), kRenderSettingsTolerance);
    EXPECT_EQ(0.0f, m_Settings.CalcFogFactor(0.0f));
}

TEST_F(RenderSettingsTest, SetupAmbientPushesTheScaledColoursAndHalfTheSkyToTheDevice)
{
    m_Settings.SetAmbientSkyColor(ColorRGBAf{0.5f, 0.25f, 0.125f, 1.0f});
    m_Settings.SetAmbientEquatorColor(ColorRGBAf{0.1f, 0.2f, 0.3f, 0.5f});
    m_Settings.SetAmbientGroundColor(ColorRGBAf{0.05f, 0.1f, 0.15f, 0.25f});
    m_Settings.SetAmbientIntensity(2.0f);
    // Gamma has to come first, because the linear query stays installed until TearDown.
    for (bool linear : {false, true})
    {
        SCOPED_TRACE(linear ? "linear" : "gamma");
        if (linear)
            SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
        // The intensity multiplies before the conversion: the equator's red goes from 0.1 to 0.2
        // and only then to linear. Alpha is scaled too but never converted, so the sky's becomes 2
        // and the equator's 0.5 * 2 = 1 in both spaces.
        const auto space = [linear](float value) { return linear ? GammaToLinearSpace(value) : value; };
        m_Settings.SetupAmbient();
        const Vector4f sky(space(1.0f), space(0.5f), space(0.25f), 2.0f);
        ExpectVector(sky, Builtin("moxel_AmbientSky"));
        ExpectVector(Vector4f(space(0.2f), space(0.4f), space(0.6f), 1.0f), Builtin("moxel_AmbientEquator"));
        ExpectVector(Vector4f(space(0.1f), space(0.2f), space(0.3f), 0.5f), Builtin("moxel_AmbientGround"));
        // The device gets half of the sky after its conversion, with alpha fixed at 1 instead of
        // scaled: 0.5, 0.25, 0.125 and 1 in gamma space.
        ExpectVector(Vector4f(0.5f * sky.x, 0.5f * sky.y, 0.5f * sky.z, 1.0f),
                     GetGfxDevice().GetBuiltinParamValues().GetVector(kBuiltinVectorLightModelAmbient));
    }
}

TEST_F(RenderSettingsTest, TheAmbientProbeFollowsTheAmbientMode)
{
    // Sky, equator and ground each use a single channel, so a colour that lands in the wrong term
    // shows up in the coefficients.
    m_Settings.SetAmbientSkyColor(ColorRGBAf{1.0f, 0.0f, 0.0f, 1.0f});
    m_Settings.SetAmbientEquatorColor(ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f});
    m_Settings.SetAmbientGroundColor(ColorRGBAf{0.0f, 0.0f, 1.0f, 1.0f});

    // Flat: the sky only, a constant red term.
    m_Settings.SetAmbientMode(kAmbientFlat);
    SphericalHarmonicsL2 expected;
    expected.SetZero();
    expected.AddAmbient(1.0f, 0.0f, 0.0f);
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_NEAR(expected.coefficients[i], m_Settings.GetAmbientProbe().coefficients[i], kRenderSettingsTolerance)
            << i;

    // A skybox mode without a skybox material falls back to the flat sky.
    m_Settings.SetAmbientMode(kAmbientSkybox);
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_NEAR(expected.coefficients[i], m_Settings.GetAmbientProbe().coefficients[i], kRenderSettingsTolerance)
            << i;

    // Three colours: the equator constant, the sky from above, the ground from below.
    m_Settings.SetAmbientMode(kAmbientTrilight);
    expected.SetZero();
    expected.AddAmbient(0.0f, 1.0f, 0.0f);
    // The two lights carry differences from the equator, as its colour is already in the constant
    // term: sky minus equator is (1, -1, 0) and ground minus equator is (0, -1, 1). Hence the
    // negative green.
    expected.AddDirectionalLight(Vector3f(0, 1, 0), 1.0f, -1.0f, 0.0f);
    expected.AddDirectionalLight(Vector3f(0, -1, 0), 0.0f, -1.0f, 1.0f);
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_NEAR(expected.coefficients[i], m_Settings.GetAmbientProbe().coefficients[i], kRenderSettingsTolerance)
            << i;

    // Custom: the baked probe (the gamma one in gamma space) times the intensity.
    SphericalHarmonicsL2 linear;
    SphericalHarmonicsL2 gamma;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
    {
        // Each coefficient gets its own value, and the gamma set is twice the linear one, so a
        // wrong index or set is noticed. For i = 10 the expected result is 0.5 * 0.2 = 0.1, where
        // the linear set would give 0.05.
        linear.coefficients[i] = 0.01f * static_cast<float>(i);
        gamma.coefficients[i] = 0.02f * static_cast<float>(i);
    }
    m_Settings.SetBakedAmbientProbe(linear, gamma);
    m_Settings.SetAmbientIntensity(0.5f);
    m_Settings.SetAmbientMode(kAmbientCustom);
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_NEAR(0.5f * gamma.coefficients[i], m_Settings.GetAmbientProbe().coefficients[i],
                    kRenderSettingsTolerance)
            << i;
}

TEST_F(RenderSettingsTest, CheckConsistencyClampsTheRanges)
{
    m_Settings.SetLinearFogStart(10.0f);
    m_Settings.SetLinearFogEnd(5.0f);
    m_Settings.SetFogDensity(1.5f);
    m_Settings.SetHaloStrength(-1.0f);
    m_Settings.SetDefaultReflectionResolution(1);
    m_Settings.SetReflectionBounces(9);
    // An end before the start is moved to just behind it, 10 + 0.01. The other values go to the
    // nearest limit: density 1.5 to 1, halo strength -1 to 0, resolution 1 to 2 and bounces 9 to
    // 5.
    m_Settings.CheckConsistency();
    EXPECT_FLOAT_EQ(10.01f, m_Settings.GetLinearFogEnd());
    EXPECT_EQ(1.0f, m_Settings.GetFogDensity());
    EXPECT_EQ(0.0f, m_Settings.GetHaloStrength());
    EXPECT_EQ(2, m_Settings.GetDefaultReflectionResolution());
    EXPECT_EQ(5, m_Settings.GetReflectionBounces());
    // The bounces have a limit at both ends, and the lower one needs a second run.
    m_Settings.SetReflectionBounces(0);
    m_Settings.CheckConsistency();
    EXPECT_EQ(1, m_Settings.GetReflectionBounces());
}

TEST_F(RenderSettingsTest, ResetRestoresTheDefaultsAndKeepsTheSkybox)
{
    // Just a number: no material with this ID is made here, as the test only compares the stored
    // ID.
    constexpr int32_t kMaterial = 4711;
    m_Settings.SetSkyboxMaterial(kMaterial);
    // SetUp has already reset the settings, so these values are moved away from the defaults
    // first; otherwise the checks below would hold even if Reset did nothing.
    m_Settings.SetFogDensity(0.7f);
    m_Settings.SetAmbientMode(kAmbientCustom);
    m_Settings.SetFlareFadeSpeed(9.0f);
    m_Settings.SetReflectionIntensity(0.2f);
    m_Settings.Reset();
    EXPECT_EQ(kMaterial, m_Settings.GetSkyboxMaterial());
    EXPECT_FALSE(m_Settings.GetUseFog());
    EXPECT_EQ(kFogExp2, m_Settings.GetFogMode());
    EXPECT_EQ(0.01f, m_Settings.GetFogDensity());
    EXPECT_EQ(300.0f, m_Settings.GetLinearFogEnd());
    EXPECT_EQ(0.5f, m_Settings.GetFogColor().r);
    EXPECT_EQ(kAmbientSkybox, m_Settings.GetAmbientMode());
    EXPECT_EQ(0.212f, m_Settings.GetAmbientSkyColor().r);
    EXPECT_EQ(0.114f, m_Settings.GetAmbientEquatorColor().r);
    EXPECT_EQ(0.047f, m_Settings.GetAmbientGroundColor().r);
    EXPECT_EQ(0.5f, m_Settings.GetHaloStrength());
    EXPECT_EQ(1.0f, m_Settings.GetFlareStrength());
    EXPECT_EQ(3.0f, m_Settings.GetFlareFadeSpeed());
    EXPECT_EQ(128, m_Settings.GetDefaultReflectionResolution());
    EXPECT_EQ(1, m_Settings.GetReflectionBounces());
    EXPECT_EQ(1.0f, m_Settings.GetReflectionIntensity());
}

TEST_F(RenderSettingsTest, TheSunIsTheBrightestDirectionalLightWithoutAStoredOne)
{
    // With no light in the scene and none stored there is no sun, so callers have to expect null.
    EXPECT_EQ(nullptr, m_Settings.GetSun());
    Light& dim = AddLight(kLightDirectional, 0.5f);
    Light& bright = AddLight(kLightDirectional, 2.0f);
    // Brighter than both directional lights, but its type keeps it out of the choice.
    AddLight(kLightPoint, 8.0f);
    EXPECT_EQ(&bright, m_Settings.GetSun());
    // A stored light wins over brightness: 0.5 is chosen although a directional light of 2 exists.
    m_Settings.SetSun(dim.GetInstanceID());
    EXPECT_EQ(&dim, m_Settings.GetSun());
}
}  // namespace
