// The idle timer: kept headless, and through the installed switch otherwise.
#include <gtest/gtest.h>

#include "Platform/Host/IdleTimer.h"

namespace
{
// Shows that the idle timer setting is a kept flag until a switch is installed, and is then read
// and written through the switch. The recording switch keeps its state in globals because its
// lambdas capture nothing. At installation the flag is false and the switch true, so the read
// shows which one answered.
bool g_SwitchState = true;
int g_SwitchCalls = 0;
const IdleTimerSwitch kRecordingSwitch = {[] { return g_SwitchState; },
                                          [](bool enabled) {
                                              g_SwitchState = enabled;
                                              ++g_SwitchCalls;
                                          }};
}  // namespace

TEST(IdleTimer, IsKeptWithoutASwitchAndGoesThroughOneWhenInstalled)
{
    EXPECT_TRUE(GetIdleTimerEnabled()) << "enabled at start";
    SetIdleTimerEnabled(false);
    EXPECT_FALSE(GetIdleTimerEnabled());

    SetIdleTimerSwitch(&kRecordingSwitch);
    EXPECT_TRUE(GetIdleTimerEnabled()) << "the switch answers";
    SetIdleTimerEnabled(false);
    EXPECT_FALSE(g_SwitchState);
    EXPECT_EQ(1, g_SwitchCalls);

    SetIdleTimerSwitch(nullptr);
    EXPECT_FALSE(GetIdleTimerEnabled()) << "back to the kept flag";
    SetIdleTimerEnabled(true);
    EXPECT_TRUE(GetIdleTimerEnabled());
    // Still one call: the write after the switch was removed did not reach it.
    EXPECT_EQ(1, g_SwitchCalls);
}
