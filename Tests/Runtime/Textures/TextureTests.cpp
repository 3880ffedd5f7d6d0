// The texture base: setters that apply only on change, the anisotropy sent
// to the device, the settings' consistency clamp, the texture-ID map, the
// global anisotropy modes and the texture-environment users.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Textures/AnisoLimits.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using TextureBase = TextureTestFixture;

// Calls each setter twice with the same value: the first call must send the sampler settings once
// and the second must send nothing. The value in each case has to differ from a new texture's
// default, or neither call would reach the device and the count would be 0.
TEST_F(TextureBase, EachSetterAppliesTheSettingsOnlyWhenTheValueChanges)
{
    struct Case
    {
        const char* what;
        void (*set)(Texture&);
    };
    const Case cases[] = {
        {"filter mode",
         [](Texture& t) {
             t.SetFilterMode(2);
         }},
        {"wrap mode",
         [](Texture& t) {
             t.SetWrapMode(1);
         }},
        {"mip bias",
         [](Texture& t) {
             t.SetMipMapBias(-0.5f);
         }},
        {"lightmap format",
         [](Texture& t) {
             t.SetLightmapFormat(2);
         }},
        {"colour space",
         [](Texture& t) {
             t.SetStoredColorSpace(Texture::kColorSpaceSRGB);
         }},
    };
    for (const Case& c : cases)
    {
        // A fresh texture per case, so no setter sees a value left by an earlier one.
        Texture2D& texture = MakeTexture();
        m_Device.params.clear();
        c.set(texture);
        c.set(texture);
        // Stops the test on a wrong count, because the next line reads the first entry.
        ASSERT_EQ(1u, m_Device.params.size()) << c.what;
        EXPECT_EQ(texture.GetTextureID(), m_Device.params[0].texture) << c.what;
    }
}

TEST_F(TextureBase, TheDeviceGetsTheEffectiveAnisotropyOfFilterLevelAndMode)
{
    struct Case
    {
        int aniso, filter, mode, expected;
    };
    // Filter 0 gives 1 even for level 8. Forced mode lifts level 1 to its minimum of 9 but leaves
    // level 0 at 1. Disabled mode brings 12 down to 1, and enabled mode caps 40 at 16.
    const Case cases[] = {
        {8, 0, Texture::kAnisoEnabled, 1},   {8, 1, Texture::kAnisoEnabled, 8}, {1, 1, Texture::kAnisoForced, 9},
        {0, 1, Texture::kAnisoForced, 1},    {0, 2, Texture::kAnisoEnabled, 1}, {12, 1, Texture::kAnisoDisabled, 1},
        {40, 2, Texture::kAnisoEnabled, 16},
    };
    Texture2D& texture = MakeTexture();
    for (const Case& c : cases)
    {
        Texture::SetAnisotropicFiltering(c.mode, true);
        // Written straight into the settings, so the one ApplySettings call below accounts for the
        // single entry expected.
        texture.GetSettings().m_Aniso = c.aniso;
        texture.GetSettings().m_FilterMode = c.filter;
        m_Device.params.clear();
        texture.ApplySettings();
        ASSERT_EQ(1u, m_Device.params.size());
        EXPECT_EQ(c.expected, m_Device.params[0].aniso) << c.aniso << " " << c.filter << " " << c.mode;
    }
}

// The mode is global: it sets the limits shared by all textures, and a change is sent to existing
// textures without a call on them. Repeating the current mode must leave the device alone.
TEST_F(TextureBase, AnisotropicModesSetTheLimitsAndReapplyOnlyOnChange)
{
    Texture2D& texture = MakeTexture();
    Texture::SetAnisotropicFiltering(Texture::kAnisoForced, false);
    EXPECT_EQ(9, GetAnisoLimits().minimum);
    EXPECT_EQ(16, GetAnisoLimits().maximum);
    m_Device.params.clear();
    Texture::SetAnisotropicFiltering(Texture::kAnisoForced, false);
    EXPECT_TRUE(m_Device.params.empty()) << "the same mode again reapplies nothing";

    Texture::SetAnisotropicFiltering(7, false);
    EXPECT_EQ(Texture::kAnisoEnabled, Texture::GetAnisotropicFiltering()) << "an unknown mode counts as enabled";
    EXPECT_EQ(1, GetAnisoLimits().minimum);
    ASSERT_FALSE(m_Device.params.empty());
    // The fixture made only this texture, so its ID in the last entry shows that the mode change
    // reached it.
    EXPECT_EQ(texture.GetTextureID(), m_Device.params.back().texture);

    Texture::SetAnisotropicFiltering(Texture::kAnisoDisabled, false);
    // With a maximum of 1, a higher level set on a texture has no effect.
    EXPECT_EQ(1, GetAnisoLimits().maximum);
}

TEST_F(TextureBase, CheckConsistencyClampsFilterAndWrapModes)
{
    struct Case
    {
        int filter, wrap, expectedFilter, expectedWrap;
    };
    // Values above the range drop to its top, 5 to 2 for the filter and 7 to 1 for the wrap mode;
    // negative ones rise to 0, and a valid pair stays as it is.
    const Case cases[] = {{5, 7, 2, 1}, {-3, -1, 0, 0}, {1, 0, 1, 0}};
    Texture2D& texture = MakeTexture();
    for (const Case& c : cases)
    {
        // Bypasses the setters, so that CheckConsistency alone has to bring the values into range.
        texture.GetSettings().m_FilterMode = c.filter;
        texture.GetSettings().m_WrapMode = c.wrap;
        texture.CheckConsistency();
        EXPECT_EQ(c.expectedFilter, texture.GetFilterMode()) << c.filter;
        EXPECT_EQ(c.expectedWrap, texture.GetWrapMode()) << c.wrap;
    }
}

TEST_F(TextureBase, TheStoredColourSpaceReachesTheDeviceOnlyInLinearRendering)
{
    Texture2D& texture = MakeTexture();
    // The variant that does not apply keeps the device's list empty, so the two ApplySettings
    // calls below give entries 0 and 1.
    texture.SetStoredColorSpaceNoApply(Texture::kColorSpaceSRGB);
    // Any answer other than kActiveColorSpaceLinear means rendering is not linear; here the sRGB
    // setting must go out as linear.
    SetActiveColorSpaceQuery([] { return int32_t{0}; });
    texture.ApplySettings();
    SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    texture.ApplySettings();
    // The query is global and is cleared before the assertions, since a failing ASSERT returns at
    // once and would leave it set for later tests.
    SetActiveColorSpaceQuery(nullptr);
    ASSERT_EQ(2u, m_Device.params.size());
    EXPECT_EQ(kTextureColorSpaceLinear, m_Device.params[0].colorSpace);
    EXPECT_EQ(kTextureColorSpaceSRGB, m_Device.params[1].colorSpace);
}

// The pixels are uploaded in the colour space the sampler settings use: an
// sRGB texture of a gamma-space project is sampled as it is stored.
TEST_F(TextureBase, AnSRGBTextureUploadsAsLinearDataInGammaRendering)
{
    Texture2D& texture = MakeTexture();
    // Gives the texture pixels, so that each UploadTexture call has something to send.
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    texture.SetStoredColorSpaceNoApply(Texture::kColorSpaceSRGB);
    SetActiveColorSpaceQuery([] { return int32_t{0}; });
    texture.UploadTexture(true);
    SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    // The same pixels go out again with only the query changed, so a difference between the two
    // entries comes from the active colour space alone.
    texture.UploadTexture(true);
    SetActiveColorSpaceQuery(nullptr);
    ASSERT_EQ(2u, m_Device.uploads.size());
    EXPECT_EQ(kTextureColorSpaceLinear, m_Device.uploads[0].colorSpace);
    EXPECT_EQ(kTextureColorSpaceSRGB, m_Device.uploads[1].colorSpace);
}

TEST_F(TextureBase, EveryTextureHasItsOwnDeviceIDAndTheMapKeepsTheFirstEntry)
{
    Texture2D& first = MakeTexture();
    Texture2D& second = MakeTexture();
    EXPECT_NE(0, first.GetTextureID());
    EXPECT_NE(first.GetTextureID(), second.GetTextureID());

    Texture::InsertTextureID(first.GetTextureID(), first);
    // A second texture under an ID already in the map must not replace the first, which the lookup
    // below confirms.
    Texture::InsertTextureID(first.GetTextureID(), second);
    EXPECT_EQ(&first, Texture::FindTextureByID(first.GetTextureID()));
    // Copied to a local because the reference to the texture dangles once DestroyTexture returns.
    const int id = first.GetTextureID();
    DestroyTexture(first);
    EXPECT_EQ(nullptr, Texture::FindTextureByID(id)) << "destruction leaves the map";
}

TEST_F(TextureBase, MipBiasReachesEveryUserAndTheLastUserCanLeave)
{
    Texture2D& texture = MakeTexture();
    Shadrix::TexEnv environment;
    Texture::AddTexEnvUser(texture, environment);
    EXPECT_EQ(&texture.GetTexEnvSource(), environment.texture);
    // The first user gets index 0, the index RemoveTexEnvUser is given below.
    EXPECT_EQ(0, environment.userIndex);
    texture.SetMipMapBias(-3.0f);
    // The setter writes the new bias into the registered environment itself, with no need to add
    // the user again.
    EXPECT_FLOAT_EQ(-3.0f, environment.mipBias);

    Texture::RemoveTexEnvUser(texture, environment, 0);
    EXPECT_EQ(0, texture.GetTexEnvSource().GetTexEnvUserCount());
    // Leaving also clears the environment's pointer, so it does not keep referring to a texture
    // that no longer knows it.
    EXPECT_EQ(nullptr, environment.texture);
}

// Stored and script-given modes alike: an unknown one reads as plain, with an
// error naming the texture.
TEST_F(TextureBase, UsageModesOutsideTheSetBecomePlainWithTheTexturesName)
{
    struct Case
    {
        int mode;
        int expected;
        size_t errors;
    };
    // Covers both ends: kTexUsageCount lies just past the last mode and -1 just below the first.
    // Each falls back to kTexUsageNone with exactly one error, while known modes are kept
    // silently.
    const Case cases[] = {
        {kTexUsageNormalmapPlain, kTexUsageNormalmapPlain, 0},
        {kTexUsageDoubleLDR, kTexUsageDoubleLDR, 0},
        {kTexUsageCount, kTexUsageNone, 1},
        {-1, kTexUsageNone, 1},
    };
    for (const Case& c : cases)
    {
        Texture2D& texture = MakeTexture();
        texture.SetName("Shelf");
        // Made anew for each case, so the count covers only this case's messages.
        LogCapture log;
        texture.SetLightmapFormat(c.mode);
        EXPECT_EQ(c.expected, texture.GetLightmapFormat()) << c.mode;
        EXPECT_EQ(c.errors, log.Count("'Shelf' has an unknown usage mode")) << c.mode;
    }
}

TEST_F(TextureBase, ResetClearsLightmapFormatAndColourSpace)
{
    Texture2D& texture = MakeTexture();
    // Both values are moved off their defaults first, so that the checks would fail if Reset did
    // nothing.
    texture.SetLightmapFormat(kTexUsageAlwaysPadded);
    texture.SetStoredColorSpace(Texture::kColorSpaceSRGB);
    texture.Reset();
    EXPECT_EQ(0, texture.GetLightmapFormat());
    EXPECT_EQ(Texture::kColorSpaceLinear, texture.GetStoredColorSpace());
}
}  // namespace
