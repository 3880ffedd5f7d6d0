// The stored light (version 6) and the upgrades of older data: the cookie
// size of version 2, the doubled intensity of version 5 and older in both
// colour spaces, and the renamed bounce intensity.
#include <gtest/gtest.h>

#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// A light of an older version: the fields it stored, without the behaviour.
template <int16_t Version>
struct StoredOldLight
{
    DECLARE_SERIALIZE(Light)
    int32_t m_Type = kLightSpot;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_Intensity = 0.5f;
    float m_SpotAngle = 30.0f;
    // This value is stored only for versions above 2. The version 2 test expects 60 instead, so a
    // 7 there would mean the field had been written after all.
    float m_CookieSize = 7.0f;
    float m_IndirectIntensity = 3.0f;
};

// The template argument sets both the version number written and the set of fields, so one
// definition can produce files of different ages.
template <int16_t Version>
template <class TransferFunction>
void StoredOldLight<Version>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(Version);
    TRANSFER(m_Type);
    TRANSFER(m_Color);
    TRANSFER(m_Intensity);
    TRANSFER(m_SpotAngle);
    // A version 2 file carries no cookie size, which leaves the reader to derive one from the spot
    // angle.
    if (Version > 2)
        TRANSFER(m_CookieSize);
    // Older data holds the bounce intensity under this name; the version 5 test reads it back
    // through GetBounceIntensity.
    TRANSFER(m_IndirectIntensity);
}

class LightTransfer : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The gamma case installs no query and runs with the null one that TearDown leaves behind.
        if (GetParam())
            SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    }
    // The query is global state. Left in place, the linear answer would leak into tests that run
    // afterwards.
    void TearDown() override { SetActiveColorSpaceQuery(nullptr); }

    // Writes the old layout under the class ID of Light, then reads that file into a real Light. A
    // failed ASSERT leaves this helper but not the calling test, whose own expectations still run.
    template <class Stored>
    void Read(Stored& stored, Light& light)
    {
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(stored, Light::kClassID);
        const ManagerReadResult result = ReadSingleObjectFile(file, light);
        ASSERT_TRUE(result.read);
        // Proves that the data went through the conversion for older versions and was not read as
        // current data.
        EXPECT_TRUE(result.converted);
    }
};

TEST_P(LightTransfer, Version2TakesTheCookieSizeFromTheSpotAngleAndDoublesTheIntensity)
{
    StoredOldLight<2> stored;
    Light light(kMemBaseObjectId, kCreateAndRegister);
    Read(stored, light);
    // Twice the stored spot angle of 30.
    EXPECT_EQ(60.0f, light.GetCookieSize());
    // 0.5 doubled is 1, and 1 stays 1 through the linear-to-gamma curve.
    EXPECT_FLOAT_EQ(1.0f, light.GetIntensity());
}

TEST_P(LightTransfer, Version5DoublesTheIntensityAndKeepsItsCookieSize)
{
    StoredOldLight<5> stored;
    // Doubled, this gives 0.5, which the linear-to-gamma curve moves. The 1 of the version 2 test
    // is a fixed point and could not tell the two colour spaces apart.
    stored.m_Intensity = 0.25f;
    Light light(kMemBaseObjectId, kCreateAndRegister);
    Read(stored, light);
    EXPECT_EQ(7.0f, light.GetCookieSize());
    // 0.5 in gamma space; in linear space 1.055 × 0.5^0.41666 − 0.055.
    EXPECT_NEAR(GetParam() ? 0.7353f : 0.5f, light.GetIntensity(), 1e-4f);
    EXPECT_EQ(3.0f, light.GetBounceIntensity());
}

INSTANTIATE_TEST_SUITE_P(ColorSpaces, LightTransfer, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Linear" : "Gamma"; });

// Data of the current version must pass through unchanged: 0.75 stays 0.75, neither doubled nor
// sent through the curve.
TEST(LightTransferCurrent, Version6KeepsItsIntensityAndSettingsThroughAFile)
{
    Light written(kMemBaseObjectId, kCreateAndRegister);
    written.Reset();
    written.SetType(kLightSpot);
    written.SetIntensity(0.75f);
    written.SetRange(4.0f);
    written.SetSpotAngle(50.0f);
    written.SetCookieSize(3.0f);
    written.SetCullingMask(0x00F0u);
    written.SetLightmappingMode(kLightmappingMixed);
    written.SetRenderMode(kLightRenderModeImportant);
    // The same light is written in both byte orders, so the reader also has to swap the fields.
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(written, Light::kClassID, bigEndian);
        // A new light for each byte order, so values from the first read cannot satisfy the checks
        // of the second.
        Light read(kMemBaseObjectId, kCreateAndRegister);
        ASSERT_TRUE(ReadSingleObjectFile(file, read).read);
        EXPECT_EQ(kLightSpot, read.GetType());
        EXPECT_EQ(0.75f, read.GetIntensity());
        EXPECT_EQ(4.0f, read.GetRange());
        EXPECT_EQ(50.0f, read.GetSpotAngle());
        EXPECT_EQ(3.0f, read.GetCookieSize());
        EXPECT_EQ(0x00F0u, read.GetCullingMask());
        EXPECT_EQ(kLightmappingMixed, read.GetLightmappingMode());
        EXPECT_EQ(kLightRenderModeImportant, read.GetRenderMode());
    }
}
}  // namespace
