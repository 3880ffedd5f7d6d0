// The text rendering module's place in the built-in module list, its
// module interface, and its cache of text layouts: all destroyed
// by a device reset, each owner's slot cleared.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/TextRendering/ITextRendering.h"
#include "Runtime/TextRendering/Module/TextRenderingModule.h"

namespace
{
TEST(TextRenderingModule, TakesItsPlaceInTheBuiltinModuleList)
{
    InstallTextRenderingModule();
    RuntimeCallbackRegistry registry{};
    RegisterBuiltinModules(registry);
    SetBuiltinModuleRegistration(BuiltinModule::kTextRendering, nullptr);
    const int text = static_cast<int>(BuiltinModule::kTextRendering);
    EXPECT_EQ(&InitializeTextRenderingModule, registry.create[text]);
    EXPECT_EQ(&CleanupTextRenderingModule, registry.release[text]);
}

TEST(TextRenderingModule, StartUpInstallsTheModuleInterfaceAndCleanUpRemovesIt)
{
    InitializeTextRenderingModule();
    InitializeTextRenderingModule();
    EXPECT_NE(nullptr, GetITextRendering());
    CleanupTextRenderingModule();
    EXPECT_EQ(nullptr, GetITextRendering());
}

TEST(TextRenderingModule, AReleaseDestroysEveryCachedLayoutAndClearsItsSlot)
{
    InitializeTextRenderingModule();
    std::vector<CachedTextLayout*> slots(3, nullptr);
    for (CachedTextLayout*& slot : slots)
        ASSERT_NE(nullptr, CreateCachedTextLayout(&slot));
    EXPECT_EQ(3, GetCachedTextLayoutCount());
    // A layout made again for the same owner replaces its old one.
    CreateCachedTextLayout(&slots[1]);
    EXPECT_EQ(3, GetCachedTextLayoutCount());

    RunGfxDeviceReleaseHooks();
    EXPECT_EQ(0, GetCachedTextLayoutCount());
    for (CachedTextLayout* slot : slots)
        EXPECT_EQ(nullptr, slot);
    DestroyCachedTextLayout(&slots[0]);  // an emptied slot is nothing to free
    CleanupTextRenderingModule();
}
}  // namespace
