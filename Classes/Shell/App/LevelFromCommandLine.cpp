#include "Classes/Shell/App/LevelFromCommandLine.h"

#include <string>

#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
constexpr const char* kLevelSwitch = "level";
constexpr int32_t kByName = -1;
}  // namespace

void LoadLevelNamedOnCommandLine()
{
    if (!HasCommandLineArgument(kLevelSwitch))
        return;
    const std::string name = GetCommandLineValue(kLevelSwitch);
    // Like LoadLevel, the caller keeps no hold on the operation.
    if (LoadSceneOperation* operation = LoadSceneAsync(name.c_str(), kByName, false, true))
        operation->Release();
}
