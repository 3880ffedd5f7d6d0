// The records of halos and flares: the halo manager's handles, the flare
// manager's reused indices and camera lists, the Halo and LensFlare
// components' records while enabled, and the halo a light keeps from the
// scene's halo strength.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/RenderSettings/FlareManager.h"
#include "Runtime/RenderSettings/Halo.h"
#include "Runtime/RenderSettings/HaloManager.h"
#include "Runtime/RenderSettings/LensFlare.h"
#include "Runtime/RenderSettings/RenderSettings.h"

namespace
{
// Both numbers index the manager context and have to be the slots that the runtime reads. With
// another number the fixture's settings or halo manager would sit where Light and Halo never look.
constexpr int kHaloRenderSettingsSlot = 20;
constexpr int kHaloManagerSlot = 21;

// The components under test find their managers through the context, so the fixture puts its own
// objects there. A test then enables a component and reads the resulting records straight from
// m_Halos.
class HaloAndFlareTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Settings.Reset();
        SetManagerPtrInContext(kHaloRenderSettingsSlot, &m_Settings);
        SetManagerPtrInContext(kHaloManagerSlot, &m_Halos);
    }
    void TearDown() override
    {
        // The scene's objects go first, while both slots are filled and the flare manager still
        // exists. A component that is still enabled holds a record in one of those managers and
        // gives it up when it goes.
        GameObjectScene::TearDown();
        SetManagerPtrInContext(kHaloManagerSlot, nullptr);
        SetManagerPtrInContext(kHaloRenderSettingsSlot, nullptr);
        ReleaseFlareManager();
        CameraTest::TearDown();
    }

    // The cast is unchecked: it holds because the component is created from T's own class ID.
    template <class T> T& Add(Moxel::GameObject& gameObject)
    {
        T& component = *static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr));
        return component;
    }

    RenderSettings m_Settings{kMemManagerId, kCreateAndRegister};
    HaloManager m_Halos{kMemManagerId, kCreateAndRegister};
};

TEST_F(HaloAndFlareTest, HaloHandlesCountOnFromTheLastRecordAndActOnTheFirstMatch)
{
    // A new handle is the last record's handle plus one, or 1 for an empty list. After 1, 2, 3,
    // deleting 2 leaves {1, 3}; deleting 3 leaves {1}, so the next handle is 2 again.
    EXPECT_EQ(1, m_Halos.AddHalo());
    EXPECT_EQ(2, m_Halos.AddHalo());
    EXPECT_EQ(3, m_Halos.AddHalo());
    m_Halos.DeleteHalo(2);
    // No record has handle 7, so this call must leave the list as it is.
    m_Halos.DeleteHalo(7);
    ASSERT_EQ(2u, m_Halos.GetHalos().size());
    EXPECT_EQ(3, m_Halos.GetHalos()[1].handle) << "the others keep their order";
    m_Halos.DeleteHalo(3);
    EXPECT_EQ(2, m_Halos.AddHalo()) << "deleting the last hands its number out again";
    m_Halos.UpdateHalo(2, ColorRGBA32(1, 2, 3, 4), 8u, Vector3f(1, 2, 3), 9.0f);
    // An update for an unknown handle is dropped. Were it to land on some record, the checks below
    // would find colour 9 or size 1.
    m_Halos.UpdateHalo(5, ColorRGBA32(9, 9, 9, 9), 1u, Vector3f(0, 0, 0), 1.0f);
    const HaloRecord& record = m_Halos.GetHalos()[1];
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), record.color);
    EXPECT_EQ(8u, record.layerBit);
    EXPECT_EQ(Vector3f(1, 2, 3), record.position);
    EXPECT_EQ(9.0f, record.size);
    // The record with handle 1 was never updated, so it still shows what AddHalo fills in: opaque
    // black and size 1.
    const HaloRecord fresh = m_Halos.GetHalos()[0];
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 255), fresh.color);
    EXPECT_EQ(1.0f, fresh.size);
}

TEST_F(HaloAndFlareTest, AnEnabledHaloKeepsARecordThatFollowsItsTransform)
{
    Moxel::GameObject& lamp = Make("Lamp");
    lamp.SetLayer(4);
    Halo& halo = Add<Halo>(lamp);
    // Handles start at 1, which leaves 0 free to mean that the component holds no record.
    ASSERT_NE(0, halo.GetHandle());
    ASSERT_EQ(1u, m_Halos.GetHalos().size());
    EXPECT_EQ(ColorRGBA32(128, 128, 128, 255), m_Halos.GetHalos()[0].color);
    EXPECT_EQ(5.0f, m_Halos.GetHalos()[0].size);
    // The record stores the layer as a mask bit, so layer 4 becomes 16.
    EXPECT_EQ(1u << 4, m_Halos.GetHalos()[0].layerBit);

    // Nothing is called on the halo here: the transform change alone has to carry the new position
    // into the record.
    lamp.QueryTransform()->SetLocalPosition(Vector3f(1, 2, 3));
    EXPECT_EQ(Vector3f(1, 2, 3), m_Halos.GetHalos()[0].position);

    halo.SetEnabled(false);
    EXPECT_EQ(0, halo.GetHandle());
    EXPECT_TRUE(m_Halos.GetHalos().empty());
}

TEST_F(HaloAndFlareTest, ALightWithItsHaloOnKeepsAHaloOfTheScenesStrength)
{
    m_Settings.SetHaloStrength(0.25f);
    Light& light = Add<Light>(Make("Bulb"));
    light.Reset();
    light.SetColor(ColorRGBAf{1.0f, 0.5f, 0.0f, 1.0f});
    light.SetIntensity(0.5f);
    light.SetRange(8.0f);
    EXPECT_TRUE(m_Halos.GetHalos().empty()) << "no halo without the flag";
    light.SetDrawHalo(true);
    // Switching the light off and on makes it take its halo on being enabled, with the flag
    // already set.
    light.SetEnabled(false);
    light.SetEnabled(true);
    ASSERT_EQ(1u, m_Halos.GetHalos().size());
    // Intensity times the strength in gamma space scales the colour and also becomes the alpha. A
    // strength of 0.25 is about 0.537 in gamma space, so the scale is about 0.269.
    const float scale = 0.5f * LinearToGammaSpace(0.25f);
    const ColorRGBA32 expected = ColorRGBAf{scale, 0.5f * scale, 0.0f, scale}.ToRGBA32();
    EXPECT_EQ(expected, m_Halos.GetHalos()[0].color);
    // The size uses the strength unconverted: 0.25 of range 8 gives 2.
    EXPECT_FLOAT_EQ(0.25f * 8.0f, m_Halos.GetHalos()[0].size);
    light.SetEnabled(false);
    EXPECT_TRUE(m_Halos.GetHalos().empty());
}

TEST_F(HaloAndFlareTest, FlareIndicesAreReusedAndRestartEveryCamerasVisibility)
{
    FlareManager& flares = GetFlareManager();
    EXPECT_EQ(0, flares.AddFlare());
    EXPECT_EQ(1, flares.AddFlare());
    constexpr int32_t kCamera = 77;
    flares.AddCamera(kCamera);
    ASSERT_NE(nullptr, flares.GetVisibilities(kCamera));
    EXPECT_EQ(std::vector<float>({0.0f, 0.0f}), *flares.GetVisibilities(kCamera));
    EXPECT_EQ(2, flares.AddFlare());
    EXPECT_EQ(3u, flares.GetVisibilities(kCamera)->size()) << "every camera's list grows with the records";
    // Index 1 is freed before index 0, so getting 0 back next shows that the lowest free index
    // wins, not the one freed last.
    flares.DeleteFlare(1);
    flares.DeleteFlare(0);
    EXPECT_FALSE(flares.GetFlares()[0].used);
    EXPECT_EQ(0, flares.AddFlare()) << "the lowest free index first";
    EXPECT_TRUE(flares.GetFlares()[0].used);
    EXPECT_EQ(1, flares.AddFlare());
    // Both additions filled freed records, so the list still has the three it had before the
    // deletions.
    EXPECT_EQ(3u, flares.GetFlares().size());
    flares.RemoveCamera(kCamera);
    // Removing a camera that is no longer known has to do nothing.
    flares.RemoveCamera(kCamera);
    EXPECT_EQ(nullptr, flares.GetVisibilities(kCamera));
}

TEST_F(HaloAndFlareTest, AnEnabledLensFlarePutsItsStateInItsRecord)
{
    Moxel::GameObject& sun = Make("Sun");
    LensFlare& flare = Add<LensFlare>(sun);
    ASSERT_NE(-1, flare.GetHandle());
    // The pointer goes into the manager's own list, so it holds only as long as that list doesn't
    // move its records. No flare is added in this test.
    const FlareRecord* record = &GetFlareManager().GetFlares()[static_cast<size_t>(flare.GetHandle())];
    EXPECT_EQ(6u, record->ignoreLayers);
    EXPECT_EQ(1.0f, record->brightness);
    EXPECT_EQ(3.0f, record->fadeSpeed);
    EXPECT_EQ(0.0f, record->color.a);

    sun.QueryTransform()->SetLocalPosition(Vector3f(0, 5, 0));
    EXPECT_EQ(Vector3f(0, 5, 0), record->position);
    // Directional: the forward direction, turned 90 degrees about y to +x.
    flare.SetDirectional(true);
    sun.QueryTransform()->SetLocalRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    record = &GetFlareManager().GetFlares()[static_cast<size_t>(flare.GetHandle())];
    EXPECT_TRUE(record->directional);
    EXPECT_NEAR(1.0f, record->position.x, 1e-5f);
    EXPECT_NEAR(0.0f, record->position.z, 1e-5f);

    // The handle is kept because disabling sets the component's own to -1, and the freed record
    // can then only be found by its old index.
    const int handle = flare.GetHandle();
    flare.SetEnabled(false);
    EXPECT_EQ(-1, flare.GetHandle());
    EXPECT_FALSE(GetFlareManager().GetFlares()[static_cast<size_t>(handle)].used);
}
}  // namespace
