/*
 * Checks the -level value against the build's scenes and later starts the load by name. Each
 * function reads the switch afresh, so the two share no state. RefuseLevelNotInBuild has to come
 * first, because the load drops a null operation without a message.
 */
#include "Classes/Shell/App/LevelFromCommandLine.h"

#include <string>

#include "Classes/Shell/App/ShellSwitches.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
constexpr const char* kLevelSwitch = "level";
constexpr int32_t kByName = -1;
}  // namespace

std::string RefuseLevelNotInBuild()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    // Without build settings there is no scene list to check against, so the answer is the same
    // empty string as for an absent switch.
    if (!HasCommandLineArgument(kLevelSwitch) || settings == nullptr)
        return std::string();
    const std::string name = GetCommandLineValue(kLevelSwitch);
    if (settings->GetSceneIndex(name.c_str()) >= 0)
        return std::string();
    std::string scenes;
    for (size_t i = 0; i < settings->scenes.size(); ++i)
    {
        // The separator goes before every scene but the first, so two scenes A and B read "A, B".
        scenes += i == 0 ? "" : ", ";
        scenes += settings->GetSceneName(static_cast<int32_t>(i)).c_str();
    }
    return RefuseSwitchValue(kLevelSwitch, "a scene of the build (" + scenes + ")", name);
}

void LoadLevelNamedOnCommandLine()
{
    if (!HasCommandLineArgument(kLevelSwitch))
        return;
    const std::string name = GetCommandLineValue(kLevelSwitch);
    // Like LoadLevel, the caller keeps no hold on the operation.
    if (LoadSceneOperation* operation = LoadSceneAsync(name.c_str(), kByName, false, true))
        operation->Release();
}
