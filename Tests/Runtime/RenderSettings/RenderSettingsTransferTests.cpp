// The stored render settings (version 6): their fields in the stored order,
// values kept through a file in both byte orders, and the upgrades of older
// data: the single ambient colour of version 1 (stored as "m_Ambient"), the
// gamma probe of version 2, the flat sky of version 4 and the intensities of
// version 5 in both colour spaces (negative and non-finite ones taken as 0).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Each line gives depth, type, name, size in bytes, flags and version. The comparison covers the
// order too, so a field that is added, moved or renamed fails here before it changes stored data
// unnoticed. A probe takes 108 bytes: 27 floats of 4.
TEST(RenderSettingsTransfer, StoresTheLookOfTheSceneInOrder)
{
    const std::vector<std::string> expected = {
        "1 bool m_Fog 1 0x4800 v1",
        "1 ColorRGBA m_FogColor 16 0x200800 v1",
        "1 int m_FogMode 4 0x800 v1",
        "1 float m_FogDensity 4 0x800 v1",
        "1 float m_LinearFogStart 4 0x800 v1",
        "1 float m_LinearFogEnd 4 0x800 v1",
        "1 ColorRGBA m_AmbientSkyColor 16 0x200000 v1",
        "1 ColorRGBA m_AmbientEquatorColor 16 0x200000 v1",
        "1 ColorRGBA m_AmbientGroundColor 16 0x200000 v1",
        "1 float m_AmbientIntensity 4 0x0 v1",
        "1 int m_AmbientMode 4 0x4000 v1",
        "1 PPtr<Material> m_SkyboxMaterial 12 0x800 v1",
        "1 float m_HaloStrength 4 0x0 v1",
        "1 float m_FlareStrength 4 0x0 v1",
        "1 float m_FlareFadeSpeed 4 0x0 v1",
        "1 PPtr<Texture2D> m_HaloTexture 12 0x0 v1",
        "1 PPtr<Texture2D> m_SpotCookie 12 0x0 v1",
        "1 int m_DefaultReflectionMode 4 0x0 v1",
        "1 int m_DefaultReflectionResolution 4 0x0 v1",
        "1 int m_ReflectionBounces 4 0x0 v1",
        "1 float m_ReflectionIntensity 4 0x0 v1",
        "1 PPtr<Cubemap> m_CustomReflection 12 0x800 v1",
        "1 SphericalHarmonicsL2 m_AmbientProbe 108 0x0 v1",
        "1 SphericalHarmonicsL2 m_AmbientProbeInGamma 108 0x0 v1",
        "1 PPtr<Cubemap> m_GeneratedSkyboxReflection 12 0x800 v1",
        "1 PPtr<Light> m_Sun 12 0x0 v1",
    };
    EXPECT_EQ(expected, TopLevelFields<RenderSettings>());
    const std::vector<std::string> lines = ManagerTreeLines<RenderSettings>();
    // The index is padded to two places, hence the space in the first name. Finding 0 and 26 shows
    // that the coefficients are stored as 27 separately named floats.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "2 float sh[ 0] 4 0x0 v1"));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "2 float sh[26] 4 0x0 v1"));
}

TEST(RenderSettingsTransfer, Version6KeepsEveryValueThroughAFile)
{
    LocalManager<RenderSettings> written;
    written->Reset();
    written->SetFogColor(ColorRGBAf{0.1f, 0.2f, 0.3f, 0.4f});
    written->SetFogMode(kFogLinear);
    written->SetFogDensity(0.25f);
    written->SetLinearFogStart(2.0f);
    written->SetLinearFogEnd(40.0f);
    written->SetUseFog(true);
    written->SetAmbientEquatorColor(ColorRGBAf{0.5f, 0.6f, 0.7f, 1.0f});
    written->SetAmbientIntensity(1.5f);
    written->SetAmbientMode(kAmbientTrilight);
    written->SetHaloStrength(0.75f);
    written->SetFlareFadeSpeed(6.0f);
    written->SetReflectionBounces(3);
    written->SetReflectionIntensity(0.5f);
    // The two probes get opposite signs, i and -i, so storing one in the place of the other would
    // turn the 26 checked at the end into -26.
    SphericalHarmonicsL2 linear;
    SphericalHarmonicsL2 gamma;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
    {
        linear.coefficients[i] = static_cast<float>(i);
        gamma.coefficients[i] = -static_cast<float>(i);
    }
    written->SetBakedAmbientProbe(linear, gamma);
    // One written object serves both byte orders, and each pass reads into a new object, so
    // nothing carries over from the pass before.
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(*written, RenderSettings::kClassID, bigEndian);
        LocalManager<RenderSettings> read;
        ASSERT_TRUE(ReadSingleObjectFile(file, *read).read);
        EXPECT_TRUE(read->GetUseFog());
        // Exact comparison is right here: a float stored and read in the same format keeps its
        // bits, even for values such as 0.3 that have no exact binary form.
        EXPECT_EQ(0.3f, read->GetFogColor().b);
        EXPECT_EQ(kFogLinear, read->GetFogMode());
        EXPECT_EQ(0.25f, read->GetFogDensity());
        EXPECT_EQ(2.0f, read->GetLinearFogStart());
        EXPECT_EQ(40.0f, read->GetLinearFogEnd());
        EXPECT_EQ(0.6f, read->GetAmbientEquatorColor().g);
        EXPECT_EQ(1.5f, read->GetAmbientIntensity());
        EXPECT_EQ(kAmbientTrilight, read->GetAmbientMode());
        EXPECT_EQ(0.75f, read->GetHaloStrength());
        EXPECT_EQ(6.0f, read->GetFlareFadeSpeed());
        EXPECT_EQ(3, read->GetReflectionBounces());
        EXPECT_EQ(0.5f, read->GetReflectionIntensity());
        EXPECT_EQ(26.0f, read->GetBakedAmbientProbe().coefficients[26]);
    }
}

// Render settings of an older version: the fields it stored.
template <int16_t Version>
struct StoredOldRenderSettings
{
    // Declares the Transfer defined below under the name RenderSettings. Together with the class
    // ID passed when writing, this makes the reader take the data for real render settings.
    DECLARE_SERIALIZE(RenderSettings)
    ColorRGBAf m_Ambient{0.2f, 0.2f, 0.2f, 1.0f};
    // Sky has only red and equator only green, so a test can tell from one channel which of them
    // an upgrade copied.
    ColorRGBAf m_AmbientSkyColor{0.9f, 0.0f, 0.0f, 1.0f};
    ColorRGBAf m_AmbientEquatorColor{0.0f, 0.8f, 0.0f, 1.0f};
    // The older name of the ambient intensity: the value written here comes back through
    // GetAmbientIntensity.
    float m_AmbientSkyboxAmount = 0.5f;
    int32_t m_AmbientMode = kAmbientFlat;
    float m_ReflectionIntensity = 0.5f;
    SphericalHarmonicsL2 m_AmbientProbe{};
};

// TRANSFER stores a member under its own name, so the members must keep the names of the old
// format. Only fields that the upgrades touch are written; the tests call Reset on the settings
// first, so the absent ones start from defined values.
template <int16_t Version>
template <class TransferFunction>
void StoredOldRenderSettings<Version>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(Version);
    // Version 1 data holds the single colour and nothing else, so even the ambient mode must then
    // come from the upgrade.
    if (Version <= 1)
    {
        TRANSFER(m_Ambient);
        return;
    }
    TRANSFER(m_AmbientSkyColor);
    TRANSFER(m_AmbientEquatorColor);
    TRANSFER(m_AmbientSkyboxAmount);
    TRANSFER(m_AmbientMode);
    TRANSFER(m_ReflectionIntensity);
    TRANSFER(m_AmbientProbe);
}

// The parameter chooses the colour space, true for linear. Each test runs in both, because some
// upgrades depend on the active space and the others must not.
class RenderSettingsUpgrade : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
            SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    }
    // The query is global state, so it is cleared after each test; otherwise a linear run would
    // decide the colour space of the tests that follow.
    void TearDown() override { SetActiveColorSpaceQuery(nullptr); }

    template <class Stored>
    void Read(Stored& stored, RenderSettings& settings)
    {
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(stored, RenderSettings::kClassID);
        const ManagerReadResult result = ReadSingleObjectFile(file, settings);
        ASSERT_TRUE(result.read);
        // The stored fields differ from the current ones, so the reader has to take the converting
        // path, the one on which the upgrades are applied.
        EXPECT_TRUE(result.converted);
    }
};

TEST_P(RenderSettingsUpgrade, Version1SpreadsTheOneAmbientColourAndGoesFlat)
{
    StoredOldRenderSettings<1> stored;
    LocalManager<RenderSettings> settings;
    settings->Reset();
    Read(stored, *settings);
    for (const ColorRGBAf& color :
         {settings->GetAmbientSkyColor(), settings->GetAmbientEquatorColor(), settings->GetAmbientGroundColor()})
    {
        EXPECT_EQ(0.2f, color.r);
        EXPECT_EQ(0.2f, color.b);
        EXPECT_EQ(1.0f, color.a);
    }
    // The mode was not in the file, so the flat value can only come from the upgrade or the
    // defaults, not from stored data.
    EXPECT_EQ(kAmbientFlat, settings->GetAmbientMode());
}

TEST_P(RenderSettingsUpgrade, Version2CopiesTheProbeIntoTheGammaProbe)
{
    StoredOldRenderSettings<2> stored;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        stored.m_AmbientProbe.coefficients[i] = 0.5f + static_cast<float>(i);
    // In custom mode the probe is returned as stored and not derived from the ambient colours,
    // which lets the check below read it directly.
    stored.m_AmbientMode = kAmbientCustom;
    LocalManager<RenderSettings> settings;
    settings->Reset();
    Read(stored, *settings);
    // Custom ambient reads the probe of the active space: the gamma one is the copy.
    settings->SetAmbientIntensity(1.0f);
    // The last coefficient was written as 0.5 + 26. The linear run reads the stored probe and the
    // gamma run its copy, so both must give 26.5.
    EXPECT_FLOAT_EQ(26.5f, settings->GetAmbientProbe().coefficients[26]);
}

// Flat ambient used to take its colour from the equator. The stored sky (0.9, 0, 0) therefore
// gives way to (0, 0.8, 0): red is 0 and green 0.8.
TEST_P(RenderSettingsUpgrade, Version4FlatAmbientTakesTheEquatorAsTheSky)
{
    StoredOldRenderSettings<4> stored;
    LocalManager<RenderSettings> settings;
    settings->Reset();
    Read(stored, *settings);
    EXPECT_EQ(0.0f, settings->GetAmbientSkyColor().r);
    EXPECT_EQ(0.8f, settings->GetAmbientSkyColor().g);
}

TEST_P(RenderSettingsUpgrade, Version5TakesTheIntensitiesToGammaSpace)
{
    // The ambient intensity is converted only in linear space and only for a mode such as flat;
    // trilight keeps its 0.5. The reflection intensity is converted in every run.
    struct Case
    {
        int32_t mode;
        bool intensityConverted;
    };
    for (const Case& c : {Case{kAmbientFlat, true}, Case{kAmbientTrilight, false}})
    {
        SCOPED_TRACE(c.mode);
        StoredOldRenderSettings<5> stored;
        stored.m_AmbientMode = c.mode;
        LocalManager<RenderSettings> settings;
        settings->Reset();
        Read(stored, *settings);
        const float converted = LinearToGammaSpace(0.5f);
        EXPECT_FLOAT_EQ(GetParam() && c.intensityConverted ? converted : 0.5f, settings->GetAmbientIntensity());
        EXPECT_FLOAT_EQ(converted, settings->GetReflectionIntensity());
    }
}

TEST_P(RenderSettingsUpgrade, Version5NegativeOrNonFiniteIntensitiesBecomeZeroWithAWarning)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float ambient;
        float reflection;
        size_t warnings;
    };
    // One warning is expected for each bad value: NaN with -1 gives two, infinity beside a good
    // 0.5 gives one. Zero is a valid intensity and must pass without a warning.
    for (const Case& c : {Case{-0.5f, 0.5f, 1}, Case{nan, -1.0f, 2}, Case{0.5f, infinity, 1}, Case{0.0f, 0.0f, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.ambient << " " << c.reflection);
        StoredOldRenderSettings<5> stored;
        stored.m_AmbientSkyboxAmount = c.ambient;
        stored.m_ReflectionIntensity = c.reflection;
        LocalManager<RenderSettings> settings;
        settings->Reset();
        // The capture starts after Reset, so only messages from the read are counted.
        LogCapture log;
        Read(stored, *settings);
        EXPECT_EQ(c.warnings, log.Count("negative or non-finite intensity"));
        const float ambient = settings->GetAmbientIntensity();
        const float reflection = settings->GetReflectionIntensity();
        EXPECT_TRUE(std::isfinite(ambient) && ambient >= 0.0f) << ambient;
        EXPECT_TRUE(std::isfinite(reflection) && reflection >= 0.0f) << reflection;
        // Written as a negated comparison so that NaN is caught as well: it compares false with
        // everything, and c.ambient < 0 would let it through. Infinity passes the first test and
        // needs the second.
        if (!(c.ambient >= 0.0f) || !std::isfinite(c.ambient))
        {
            EXPECT_EQ(0.0f, ambient);
        }
        if (!(c.reflection >= 0.0f) || !std::isfinite(c.reflection))
        {
            EXPECT_EQ(0.0f, reflection);
        }
    }
}

TEST_P(RenderSettingsUpgrade, Version6DataIsTakenAsItIs)
{
    // The same fields as in the older versions, now marked as current. The mode is flat, yet the
    // sky keeps its red 0.9, and both intensities stay at 0.5 in linear space too, so no upgrade
    // was applied.
    StoredOldRenderSettings<6> stored;
    LocalManager<RenderSettings> settings;
    settings->Reset();
    const DynamicArray<uint8_t> file = WriteSingleObjectFile(stored, RenderSettings::kClassID);
    // Reads directly and not through the fixture's helper, so this test demands only that the read
    // succeeds, not that it reports a conversion.
    ASSERT_TRUE(ReadSingleObjectFile(file, *settings).read);
    EXPECT_EQ(0.9f, settings->GetAmbientSkyColor().r);
    EXPECT_EQ(0.5f, settings->GetAmbientIntensity());
    EXPECT_EQ(0.5f, settings->GetReflectionIntensity());
}

INSTANTIATE_TEST_SUITE_P(ColorSpaces, RenderSettingsUpgrade, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Linear" : "Gamma"; });
}  // namespace
