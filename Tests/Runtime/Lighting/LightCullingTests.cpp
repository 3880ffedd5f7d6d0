// The light half of a scene cull: a scene without lights, and which lights
// get shadow entries.
#include <gtest/gtest.h>

#include <iterator>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Lighting/LightCulling.h"

TEST(LightCulling, ASceneWithoutLightsGivesNoLightsEvenWhenShadowsAreWanted)
{
    SceneCullingParameters parameters;
    parameters.cullLightsAndShadows = true;
    parameters.renderingPath = 1;
    CullResults results;
    // Both flags start out true so that the checks below can tell a cull that resets them from one
    // that leaves the results untouched.
    results.lights.hasMainLight = true;
    results.lights.hasAnyLight = true;
    CullLightsAndShadowCasters(parameters, results);
    EXPECT_FALSE(results.lights.hasMainLight);
    EXPECT_FALSE(results.lights.hasAnyLight);
    EXPECT_TRUE(results.lights.lights.empty());
    EXPECT_TRUE(results.shadowEntries.empty());
}

TEST(LightCulling, ShadowEntriesGoToLightsWithBothLeadingFlagsAndShadows)
{
    const uint8_t kBoth = kVisibleLightOnScreen | kVisibleLightShadowsVisible;
    struct Case
    {
        uint8_t flags;
        int shadowType;
        bool entry;
    };
    // Index 0 would qualify but lies before the range. Indices 1 and 2 each lack one flag, index 3
    // has both but no shadows, and index 4 alone earns an entry.
    const Case cases[] = {
        {kBoth, 1, true},
        {kVisibleLightOnScreen, 1, false},
        {kVisibleLightShadowsVisible, 2, false},
        {kBoth, kLightShadowsNone, false},
        {kBoth, 2, true},
    };
    VisibleLightSet lights;
    // The light pointer is null, so the choice has to rest on the flags and shadow type. The link
    // of 99 shows which lights were visited: those without an entry are rewritten to -1.
    for (const Case& c : cases)
        lights.lights.push_back(VisibleLight{nullptr, c.flags, c.shadowType, 99});
    DynamicArray<ShadowEntry> entries;
    // The first light is outside the range and keeps its link.
    AddShadowEntries(lights, entries, 1, static_cast<int>(std::size(cases)));
    EXPECT_EQ(99, lights.lights[0].shadowEntry);
    ASSERT_EQ(1u, entries.size());
    // Entry and light point at each other by index: entry 0 names light 4, and light 4 names entry
    // 0.
    EXPECT_EQ(4, entries[0].lightIndex);
    EXPECT_EQ(0, lights.lights[4].shadowEntry);
    for (int i : {1, 2, 3})
        EXPECT_EQ(-1, lights.lights[static_cast<size_t>(i)].shadowEntry) << i;
}
