// Tests of the GI light inputs: which lights take part under a mask, the
// light hash's reaction to moves, turns and values that are not finite, the
// conversion into the kit's record, the colour curve and the falloff table;
// the environment hash in its modes, with the sun and the skybox material.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/GI/Enlighten/GILightInputs.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Support/GameObjectScene.h"

namespace
{
// A quarter turn about the y axis: forward becomes +x.
const Quaternionf kQuarterTurnAboutY(0.0f, 0.70710678f, 0.0f, 0.70710678f);

// Gives each light a game object of its own, so that a test can move, turn or deactivate one
// without touching another. GIEnvironmentHashTest builds on this fixture to get a sun.
class GILightInputsTest : public GameObjectScene
{
protected:
    Light& MakeLight(const char* name, LightType type)
    {
        Moxel::GameObject& gameObject = Make(name);
        Light& light = *static_cast<Light*>(AddComponent(gameObject, Light::kClassID, nullptr));
        // Reset brings the light to its default values and so must come before SetType, which it
        // would otherwise undo.
        light.Reset();
        light.SetType(type);
        return light;
    }

    // Dereferences the result without a check, so the light's game object must have a transform.
    static Transform& TransformOf(Light& light) { return *light.GetGameObject().QueryComponent<Transform>(); }

    // Looks for the light by address, so other lights in the collected list do not disturb the
    // answer.
    static bool Collected(int32_t mask, const Light& light)
    {
        DynamicArray<Light*> lights;
        CollectGILights(mask, lights);
        for (Light* collected : lights)
        {
            if (collected == &light)
                return true;
        }
        return false;
    }
};
}  // namespace

TEST_F(GILightInputsTest, TheMaskSelectsLightsByTheirGILightmappingMode)
{
    Light& area = MakeLight("area", kLightArea);
    Light& anyMode = MakeLight("mode 0", kLightPoint);
    // Mode 0 takes part under every mask tried here, even mask 1, which selects neither of the
    // other two lights.
    anyMode.SetLightmappingMode(0);
    Light& realtime = MakeLight("realtime", kLightSpot);
    realtime.SetLightmappingMode(kLightmappingRealtimeOnly);
    // The area light needs bit 2 of the mask and the realtime light bit 4. Mask 3 is 1 + 2, so it
    // takes the area light and leaves the realtime one; 7 holds both bits.
    const struct
    {
        int32_t mask;
        bool area;
        bool realtime;
    } cases[] = {{3, true, false}, {2, true, false}, {4, false, true}, {1, false, false}, {7, true, true}};
    for (const auto& test : cases)
    {
        EXPECT_EQ(test.area, Collected(test.mask, area)) << "mask " << test.mask;
        EXPECT_EQ(test.realtime, Collected(test.mask, realtime)) << "mask " << test.mask;
        EXPECT_TRUE(Collected(test.mask, anyMode)) << "mask " << test.mask;
    }
}

TEST_F(GILightInputsTest, DisabledAndInactiveLightsAreLeftOut)
{
    Light& disabled = MakeLight("disabled", kLightPoint);
    disabled.SetEnabled(false);
    Light& inactive = MakeLight("inactive", kLightPoint);
    inactive.GetGameObject().SetActive(false);
    Light& kept = MakeLight("kept", kLightPoint);
    // With all bits set the mask refuses nothing, so only the disabled or inactive state can keep
    // a light out.
    EXPECT_FALSE(Collected(~0, disabled));
    EXPECT_FALSE(Collected(~0, inactive));
    EXPECT_TRUE(Collected(~0, kept));
}

TEST_F(GILightInputsTest, ADirectionalLightsHashFollowsTurnsNotMoves)
{
    Light& sun = MakeLight("sun", kLightDirectional);
    const Hash128 before = ComputeLightHash(sun);
    sun.SetBounceIntensity(2.0f);
    EXPECT_NE(before, ComputeLightHash(sun)) << "the bounce intensity takes part";
    // Back to the default, so that the hash after the move can be compared with the first one.
    sun.SetBounceIntensity(1.0f);
    TransformOf(sun).SetPosition(Vector3f(5.0f, 2.0f, -3.0f));
    EXPECT_EQ(before, ComputeLightHash(sun));
    // The sun stays where it was moved to, so the turn alone accounts for the new hash.
    TransformOf(sun).SetLocalRotation(kQuarterTurnAboutY);
    EXPECT_NE(before, ComputeLightHash(sun));
}

TEST_F(GILightInputsTest, ALocalLightsHashIgnoresMovesBelowTheQuantisationStep)
{
    Light& lamp = MakeLight("lamp", kLightPoint);
    const Hash128 before = ComputeLightHash(lamp);
    // In the thousandths that QuantiseGIValue counts, 0.0002 is 0, the same as the starting
    // position, while 0.01 below is 10.
    TransformOf(lamp).SetPosition(Vector3f(0.0002f, 0.0f, 0.0f));
    EXPECT_EQ(before, ComputeLightHash(lamp));
    TransformOf(lamp).SetPosition(Vector3f(0.01f, 0.0f, 0.0f));
    EXPECT_NE(before, ComputeLightHash(lamp));
}

TEST_F(GILightInputsTest, EveryLightFieldTakesPartInTheHash)
{
    Light& lamp = MakeLight("lamp", kLightSpot);
    Hash128 last = ComputeLightHash(lamp);
    // Compares with the hash of the previous call and then stores the new one, so each check
    // judges only the setter called just before it.
    const auto changed = [&] {
        const Hash128 now = ComputeLightHash(lamp);
        const bool differs = now != last;
        last = now;
        return differs;
    };
    lamp.SetRange(3.0f);
    EXPECT_TRUE(changed()) << "range";
    lamp.SetSpotAngle(50.0f);
    EXPECT_TRUE(changed()) << "spot angle";
    lamp.SetColor(ColorRGBAf{1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_TRUE(changed()) << "colour";
    lamp.SetIntensity(2.0f);
    EXPECT_TRUE(changed()) << "intensity";
    // The shadow settings are read, altered and written back whole, so that only the type differs.
    ShadowSettings shadows = lamp.GetShadows();
    shadows.m_Type = 2;
    lamp.SetShadows(shadows);
    EXPECT_TRUE(changed()) << "shadow type";
    // The type changes last, because the lamp has to be a spot light while its spot angle is
    // checked.
    lamp.SetType(kLightPoint);
    EXPECT_TRUE(changed()) << "type";
    // With no setter in between the hash must repeat, which shows that the differences above came
    // from the setters.
    EXPECT_FALSE(changed()) << "nothing";
}

TEST_F(GILightInputsTest, ANaNRangedLightHashesStablyAndStaysOutOfTheKit)
{
    Light& lamp = MakeLight("lamp", kLightPoint);
    lamp.SetRange(std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal even to itself, so comparing raw values would report a change every time. The
    // hash must still come out the same.
    EXPECT_EQ(ComputeLightHash(lamp), ComputeLightHash(lamp));
    Enlighten::InputLight record;
    // The range goes into the kit's record, so a light whose range is not finite must be refused.
    EXPECT_FALSE(ConvertLight(lamp, record));
}

TEST_F(GILightInputsTest, ConvertedRecords)
{
    Light& point = MakeLight("point", kLightPoint);
    TransformOf(point).SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // The turn gives the light a direction other than the default, which the record must still
    // leave at zero.
    TransformOf(point).SetLocalRotation(kQuarterTurnAboutY);
    point.SetColor(ColorRGBAf{1.0f, 0.5f, 0.0f, 0.5f});
    point.SetIntensity(2.0f);
    point.SetRange(7.0f);
    Enlighten::InputLight record;
    ASSERT_TRUE(ConvertLight(point, record));
    EXPECT_EQ(Enlighten::kInputLightPoint, record.type);
    EXPECT_FLOAT_EQ(1.0f, record.position[0]);
    EXPECT_FLOAT_EQ(3.0f, record.position[2]);
    EXPECT_FLOAT_EQ(1.0f, record.position[3]);
    for (float component : record.direction)
        EXPECT_EQ(0.0f, component) << "a point light has no direction";
    // The intensity is multiplied in before the curve: red is 1 * 2 = 2 and goes through ToLinear,
    // green is 0.5 * 2 = 1 and stays 1. Applying the curve first would leave green at about 0.21 *
    // 2 = 0.43.
    EXPECT_FLOAT_EQ(ToLinear(2.0f), record.colour[0]);
    EXPECT_FLOAT_EQ(1.0f, record.colour[1]);
    EXPECT_FLOAT_EQ(0.0f, record.colour[2]);
    EXPECT_FLOAT_EQ(1.0f, record.colour[3]) << "alpha is not converted";
    EXPECT_FLOAT_EQ(7.0f, record.range);
    EXPECT_EQ(0.0f, record.spotAngle);
    // The record points to the shared table rather than owning a copy, so the address itself is
    // compared.
    EXPECT_EQ(&GetSharedFalloffTable(), record.falloffTable);

    Light& spot = MakeLight("spot", kLightSpot);
    TransformOf(spot).SetLocalRotation(kQuarterTurnAboutY);
    spot.SetSpotAngle(90.0f);
    // The record still holds the point light, so the conversion must overwrite the zero direction
    // and spot angle left from it.
    ASSERT_TRUE(ConvertLight(spot, record));
    EXPECT_EQ(Enlighten::kInputLightSpot, record.type);
    EXPECT_NEAR(1.0f, record.direction[0], 1e-5f);
    EXPECT_NEAR(0.0f, record.direction[2], 1e-5f);
    EXPECT_EQ(0.0f, record.direction[3]);
    // The light's angle is in degrees and the record's in radians: 90 degrees is pi / 2.
    EXPECT_FLOAT_EQ(1.5707963f, record.spotAngle);
    // The tangent of half of 90 degrees is 1, so only the factor 0.71875 remains in the
    // arctangent. The inner angle is then about 1.246 radians, or 71 degrees.
    EXPECT_FLOAT_EQ(2.0f * std::atan(0.71875f), record.innerSpotAngle);

    Light& sun = MakeLight("sun", kLightDirectional);
    ASSERT_TRUE(ConvertLight(sun, record));
    EXPECT_EQ(Enlighten::kInputLightDirectional, record.type);
    // An unturned light looks along +z, whereas the turned spot light above looks along +x.
    EXPECT_FLOAT_EQ(1.0f, record.direction[2]);
}

TEST_F(GILightInputsTest, LightsTheKitCannotTakeAreRefused)
{
    Light& area = MakeLight("area", kLightArea);
    Enlighten::InputLight record;
    EXPECT_FALSE(ConvertLight(area, record));
    EXPECT_EQ(Enlighten::kInputLightUnknown, record.type);

    Light& lamp = MakeLight("lamp", kLightPoint);
    // Shows that the lamp is accepted as it stands, so each refusal below has a single cause. For
    // the same reason each value is put back before the next one is spoiled.
    ASSERT_TRUE(ConvertLight(lamp, record)) << "the default bounce intensity is 1";
    lamp.SetBounceIntensity(0.0f);
    EXPECT_FALSE(ConvertLight(lamp, record));
    lamp.SetBounceIntensity(1.0f);
    lamp.SetIntensity(std::numeric_limits<float>::infinity());
    EXPECT_FALSE(ConvertLight(lamp, record));
    lamp.SetIntensity(1.0f);
    lamp.SetColor(ColorRGBAf{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(ConvertLight(lamp, record));
}

TEST(GILightInputs, ToLinear)
{
    // The curve has three parts. 0.04 lies on the straight one, value / 12.92, and 0.5 on the sRGB
    // power curve. Above 1 it is a plain power, 2^2.2 = 4.5948, where the sRGB formula would give
    // about 4.95. Values above 1 must not be clamped, since the intensity can push a colour there.
    const struct
    {
        float value;
        float linear;
    } cases[] = {{0.0f, 0.0f}, {0.04f, 0.04f / 12.92f}, {0.5f, 0.21404114f}, {1.0f, 1.0f}, {2.0f, 4.5947938f}};
    for (const auto& test : cases)
        EXPECT_NEAR(test.linear, ToLinear(test.value), 1e-6f) << test.value;
}

TEST(GILightInputs, TheFalloffTable)
{
    const Enlighten::InputLightFalloffTable& table = GetSharedFalloffTable();
    EXPECT_EQ(0.0f, table.values[0]);
    EXPECT_EQ(0.0f, table.values[1]);
    // The first two entries are zero, so the value for distance index i is stored at 2 + i.
    for (int index = 0; index < kGIFalloffDistanceCount; ++index)
    {
        const float d = kGIFalloffDistances[index];
        EXPECT_FLOAT_EQ(1.0f / (1.0f + 25.0f * d * d), table.values[2 + index]) << index;
    }
    // A check against a written-out distance, independent of the distance table: d = 1/14 gives 1
    // / (1 + 25 / 196), about 0.887.
    EXPECT_FLOAT_EQ(1.0f / (1.0f + 25.0f * 0.071428575f * 0.071428575f), table.values[14]);
    EXPECT_EQ(Enlighten::kFalloffTableDefault, table.values[15]);
}

TEST(GILightInputs, QuantisationClampsWhatAnIntegerCannotHold)
{
    // The value is multiplied by 1000, 0.5 is added, and the fraction is cut off toward zero. So
    // 0.0006 becomes 1.1 and then 1, but -2.5 becomes -2499.5 and then -2499, not -2500.
    // Converting a float that an int32 cannot hold is undefined in C++, so large values and
    // infinity are clamped first and NaN becomes 0.
    const struct
    {
        float value;
        int32_t quantised;
    } cases[] = {
        {0.0f, 0},
        {1.0f, 1000},
        {0.0004f, 0},
        {0.0006f, 1},
        {-0.0006f, 0},
        {-2.5f, -2499},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e30f, std::numeric_limits<int32_t>::max()},
        {-1e30f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.quantised, QuantiseGIValue(test.value)) << test.value;
}

namespace
{
// The scene's render settings and a skybox material of the test's own.
class GIEnvironmentHashTest : public GILightInputsTest
{
protected:
    static constexpr int kRenderSettingsSlot = 20;

    void SetUp() override
    {
        GILightInputsTest::SetUp();
        SetManagerPtrInContext(kRenderSettingsSlot, &m_Settings);
        // The settings refer to the skybox by instance ID, so it needs one before
        // SetSkyboxMaterial below.
        Object::AllocateAndAssignInstanceID(&m_Skybox);
        m_Settings.SetAmbientIntensity(1.0f);
        // None of the colours is black, so every ambient mode starts with a hash other than zero.
        m_Settings.SetAmbientSkyColor(ColorRGBAf(0.3f, 0.2f, 0.1f, 1.0f));
        m_Settings.SetAmbientEquatorColor(ColorRGBAf(0.1f, 0.1f, 0.1f, 1.0f));
        m_Settings.SetAmbientGroundColor(ColorRGBAf(0.05f, 0.04f, 0.03f, 1.0f));
        m_Settings.SetSkyboxMaterial(m_Skybox.GetInstanceID());
        // Init supplies the index under which the material's properties are stored, so both names
        // must be set up before the values are written.
        m_Exposure.Init("_Exposure");
        m_Tint.Init("_Tint");
        m_Skybox.GetSavedProperties().m_Floats[m_Exposure.index] = 1.0f;
        m_Skybox.GetSavedProperties().m_Colors[m_Tint.index] = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    }
    void TearDown() override
    {
        // The settings are a member and die after TearDown, so the slot is cleared here while the
        // pointer in it is still good.
        SetManagerPtrInContext(kRenderSettingsSlot, nullptr);
        GILightInputsTest::TearDown();
    }

    // Colour space 0 is gamma; the default, 1, must hash differently from it in the modes where
    // the colour space counts.
    Hash128 Hash(int32_t colorSpace = 1) { return ComputeEnvironmentHash(m_Settings, colorSpace); }

    RenderSettings m_Settings{kMemManagerId, kCreateAndRegister};
    Material m_Skybox{kMemManagerId, kCreateAndRegister};
    FastPropertyName m_Exposure;
    FastPropertyName m_Tint;
};
}  // namespace

TEST_F(GIEnvironmentHashTest, NoAmbientOrABlackFlatSkyLightsNothing)
{
    for (int32_t mode : {kAmbientSkybox, kAmbientTrilight, kAmbientFlat})
    {
        m_Settings.SetAmbientMode(mode);
        // Each mode has a hash at intensity 1, so the zeros below are due to the intensity alone.
        EXPECT_NE(Hash(), Hash128()) << mode;
        // NaN fails every comparison, so a test for "zero or less" would let it through. The light
        // counts only when the intensity is known to be above zero.
        for (float intensity : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        {
            m_Settings.SetAmbientIntensity(intensity);
            EXPECT_EQ(Hash(), Hash128()) << mode << " at " << intensity;
        }
        // Restored so that the next mode starts from a lit environment.
        m_Settings.SetAmbientIntensity(1.0f);
    }
    m_Settings.SetAmbientMode(kAmbientFlat);
    // Only the sky colour is made black. The equator and ground colours keep their values, so the
    // zero hash shows that flat mode ignores them.
    m_Settings.SetAmbientSkyColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Hash(), Hash128());
    // Without its material the skybox mode hashes as flat.
    m_Settings.SetAmbientMode(kAmbientSkybox);
    // The sky colour is still black from the step above, which is why falling back to flat gives
    // zero here.
    m_Settings.SetSkyboxMaterial(0);
    EXPECT_EQ(Hash(), Hash128());
}

TEST_F(GIEnvironmentHashTest, TheColourSpaceCountsInSkyboxAndTrilightModesOnly)
{
    const struct
    {
        int32_t mode;
        bool counts;
    } cases[] = {{kAmbientSkybox, true}, {kAmbientTrilight, true}, {kAmbientFlat, false}};
    for (const auto& c : cases)
    {
        m_Settings.SetAmbientMode(c.mode);
        EXPECT_EQ(Hash(1) != Hash(0), c.counts) << c.mode;
        // An unknown colour space hashes as gamma.
        EXPECT_EQ(Hash(-1), Hash(0)) << c.mode;
    }
}

TEST_F(GIEnvironmentHashTest, TurningTheSunChangesTheSkyboxHashAndItsColourDoesNot)
{
    m_Settings.SetAmbientMode(kAmbientSkybox);
    Light& sun = MakeLight("sun", kLightDirectional);
    m_Settings.SetSun(sun.GetInstanceID());
    // Taken after the sun is set, so the comparisons below see changes to the sun and not its
    // arrival.
    const Hash128 before = Hash();
    sun.SetColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    // Only the sun's direction enters the skybox hash, so a change of its colour alone causes no
    // update.
    EXPECT_EQ(Hash(), before);
    TransformOf(sun).SetRotation(kQuarterTurnAboutY);
    EXPECT_NE(Hash(), before);
}

TEST_F(GIEnvironmentHashTest, TheSkyboxMaterialsContentCounts)
{
    m_Settings.SetAmbientMode(kAmbientSkybox);
    // A missing material is allowed and hashes as zero.
    EXPECT_EQ(ComputeGIMaterialHash(nullptr), Hash128());
    const Hash128 before = ComputeGIMaterialHash(&m_Skybox);
    const Hash128 environment = Hash();
    EXPECT_EQ(ComputeGIMaterialHash(&m_Skybox), before);

    m_Skybox.GetSavedProperties().m_Floats[m_Exposure.index] = 2.0f;
    EXPECT_NE(ComputeGIMaterialHash(&m_Skybox), before);
    // The environment hash takes in the material's hash, so an edit to the skybox shows up in
    // both.
    EXPECT_NE(Hash(), environment);
    m_Skybox.GetSavedProperties().m_Floats[m_Exposure.index] = 1.0f;
    // Putting the old value back brings the old hash back: it depends on the content and not on
    // how often the material was changed.
    EXPECT_EQ(ComputeGIMaterialHash(&m_Skybox), before);

    m_Skybox.SetLightmapFlags(m_Skybox.GetLightmapFlags() + 1);
    // The changed flags stay in place, so this hash is the baseline for the keyword check that
    // follows.
    const Hash128 flagged = ComputeGIMaterialHash(&m_Skybox);
    EXPECT_NE(flagged, before);
    m_Skybox.SetKeywordsFromString("_SUNDISK_HIGH_QUALITY");
    EXPECT_NE(ComputeGIMaterialHash(&m_Skybox), flagged);
}
