// The shaders of a started engine: start-up loads the built-in error shader
// from the built-in resources beside "mainData" and parses its text (the
// null device runs none of its passes, so it stays on no runtime shader).
#include <string>

#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using StartupShaders = StartupTest;

TEST_F(StartupShaders, TheErrorShaderLoadsFromTheBuiltinResourcesAndParses)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        LogCapture capture(LogCaptureHooks::kConsole);
        ASSERT_TRUE(StartEngine(folder));
        Shader* error = Shader::GetErrorShader();
        ASSERT_NE(nullptr, error);
        EXPECT_STREQ("Hidden/InternalErrorShader", error->GetName());
        EXPECT_FALSE(capture.Contains("could not be loaded"));
        StopEngine();
    });
}
}  // namespace
