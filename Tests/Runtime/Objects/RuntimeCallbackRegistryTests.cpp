// The module callback registry's four lists.
#include <gtest/gtest.h>

#include "Runtime/Objects/RuntimeCallbackRegistry.h"

namespace
{
int g_Calls = 0;
void CountCall() { ++g_Calls; }
void OtherCall() {}
void CountRegistryCall(RuntimeCallbackRegistry&) { ++g_Calls; }

int CountFilled(const RuntimeCallbackRegistry::Callback (&slots)[RuntimeCallbackRegistry::kSlotCount])
{
    int filled = 0;
    for (auto slot : slots)
        filled += slot != nullptr;
    return filled;
}
}  // namespace

TEST(RuntimeCallbackRegistry, BuiltinModulesAreRegisteredOnce)
{
    RuntimeCallbackRegistry registry{};
    registry.modulesRegistered[0] = &CountRegistryCall;
    g_Calls = 0;
    RuntimeCallbackRegistry::EnsureModulesRegistered(registry);
    EXPECT_TRUE(registry.areModulesRegistered);
    EXPECT_EQ(14, CountFilled(registry.create));
    EXPECT_EQ(14, CountFilled(registry.early));
    EXPECT_EQ(14, CountFilled(registry.release));
    EXPECT_EQ(1, g_Calls);

    RuntimeCallbackRegistry::EnsureModulesRegistered(registry);
    EXPECT_EQ(14, CountFilled(registry.create));
    EXPECT_EQ(1, g_Calls);
}

TEST(RuntimeCallbackRegistry, AFullListDropsFurtherCallbacks)
{
    RuntimeCallbackRegistry registry{};
    for (int i = 0; i < RuntimeCallbackRegistry::kSlotCount; ++i)
        registry.RegisterModule(&OtherCall, &CountCall, &OtherCall);
    registry.RegisterModule(&OtherCall, &OtherCall, &OtherCall);
    for (auto slot : registry.create)
        EXPECT_EQ(&CountCall, slot);

    g_Calls = 0;
    registry.CallCreateCallbacks();
    EXPECT_EQ(RuntimeCallbackRegistry::kSlotCount, g_Calls);
    registry.CallReleaseCallbacks();
    EXPECT_EQ(RuntimeCallbackRegistry::kSlotCount, g_Calls);
}

TEST(RuntimeCallbackRegistry, TheGlobalRegistryIsMadeZeroFilledOnFirstAccess)
{
    RuntimeCallbackRegistry& registry = GetRuntimeCallbackRegistry();
    EXPECT_EQ(&registry, &GetRuntimeCallbackRegistry());
    EXPECT_EQ(nullptr, registry.modulesRegistered[0]);
}
