// The sprite render data's packing mode: the lowest two bits of its
// settings, 1 meaning tight packing.
#include <gtest/gtest.h>

#include "Runtime/Textures/Sprite.h"

TEST(SpriteRenderData, OnlyPackingModeOneIsTight)
{
    struct Case
    {
        uint32_t settings;
        bool tight;
    };
    const Case cases[] = {{0u, false}, {1u, true}, {2u, false}, {3u, false}, {0x41u, true}, {0x42u, false}};
    for (const Case& c : cases)
    {
        SpriteRenderData data;
        data.m_SettingsRaw = c.settings;
        EXPECT_EQ(c.tight, data.IsPackedTight()) << c.settings;
    }
}
