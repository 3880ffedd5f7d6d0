// The text rendering module's place in the built-in module list and its
// module interface.
#include <gtest/gtest.h>

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/TextRendering/ITextRendering.h"
#include "Runtime/TextRendering/Module/TextRenderingModule.h"

namespace
{
// Installs the module, copies the registrations into a registry and looks for its two entry points
// there, then runs those entry points and watches the module interface appear and vanish.
TEST(TextRenderingModule, TakesItsPlaceInTheBuiltinModuleList)
{
    InstallTextRenderingModule();
    RuntimeCallbackRegistry registry{};
    RegisterBuiltinModules(registry);
    // The registry already holds its copy, so clearing the shared entry here only keeps it from
    // later tests.
    SetBuiltinModuleRegistration(BuiltinModule::kTextRendering, nullptr);
    const int text = static_cast<int>(BuiltinModule::kTextRendering);
    EXPECT_EQ(&InitializeTextRenderingModule, registry.create[text]);
    EXPECT_EQ(&CleanupTextRenderingModule, registry.release[text]);
}

TEST(TextRenderingModule, StartUpInstallsTheModuleInterfaceAndCleanUpRemovesIt)
{
    InitializeTextRenderingModule();
    // Starting twice must do no harm, and one clean-up has to be enough afterwards.
    InitializeTextRenderingModule();
    EXPECT_NE(nullptr, GetITextRendering());
    CleanupTextRenderingModule();
    EXPECT_EQ(nullptr, GetITextRendering());
}
}  // namespace
