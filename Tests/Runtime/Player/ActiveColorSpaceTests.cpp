// The active colour space: -1 without player settings, and gamma while no
// graphics device renders in sRGB, whatever the settings store.
#include <gtest/gtest.h>

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/ActiveColorSpace.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/ManagerSlots.h"

namespace
{

TEST(ActiveColorSpace, MinusOneWithoutPlayerSettingsAndGammaWithThem)
{
    Object* previous = GetManagerFromContext(kPlayerSettingsSlot);
    SetManagerPtrInContext(kPlayerSettingsSlot, nullptr);
    EXPECT_EQ(-1, GetActiveColorSpace());

    for (int32_t stored : {0, 1})
    {
        LocalManager<PlayerSettings> settings;
        settings->m_ActiveColorSpace = stored;
        SetManagerPtrInContext(kPlayerSettingsSlot, &*settings);
        EXPECT_EQ(0, GetActiveColorSpace()) << stored;
        SetManagerPtrInContext(kPlayerSettingsSlot, nullptr);
    }
    SetManagerPtrInContext(kPlayerSettingsSlot, previous);
}
}  // namespace
