// Scene file naming and the lookups of the build settings.
#include "Runtime/Player/BuildSettings.h"

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Player/BuildSettingsTransfer.h"
#include "Runtime/Support/PathNames.h"
#include "Runtime/Support/StringCompare.h"
#include "Runtime/Support/VersionNumber.h"

namespace
{
constexpr int kBuildSettingsSlot = 10;

CoreString SceneNameOfPath(const CoreString& path)
{
    const std::string name = PathRemoveExtension(PathGetFileName(std::string_view(path.data(), path.size())));
    return CoreString(name.data(), name.size());
}
}  // namespace

BuildSettings::BuildSettings(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Version("1.6.0"), m_IntVersion(ParseVersionToNumber("1.6.0"))
{
}

void BuildSettings::AwakeFromLoad(int awakeMode)
{
    GlobalGameManager::AwakeFromLoad(awakeMode);
    if (scenes.empty())
        scenes.emplace_back();
    m_SceneFileNames.assign(scenes.size(), CoreString());
    m_SceneFileNames[0] = "mainData";
    for (size_t i = 1; i < m_SceneFileNames.size(); ++i)
        m_SceneFileNames[i] = FormatString("level%d", static_cast<int>(i - 1)).c_str();
    m_IntVersion = static_cast<int32_t>(ParseVersionToNumber(m_Version.c_str()));
    SetBuildEnablesDynamicBatching(enableDynamicBatching);
}

CoreString BuildSettings::GetSceneFileName(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_SceneFileNames.size())
        return CoreString();
    return m_SceneFileNames[static_cast<size_t>(index)];
}

CoreString BuildSettings::GetSceneName(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= scenes.size())
        return CoreString();
    return SceneNameOfPath(scenes[static_cast<size_t>(index)]);
}

int32_t BuildSettings::GetSceneIndex(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        if (StrICmp(SceneNameOfPath(scenes[i]).c_str(), name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

Hash128 BuildSettings::GetRuntimeClassHash(int32_t classID) const
{
    const auto found = runtimeClassHashes.find(classID);
    return found != runtimeClassHashes.end() ? found->second : Hash128();
}

Hash128 BuildSettings::GetScriptHash(const Hash128& key) const
{
    const auto found = scriptHashes.find(key);
    return found != scriptHashes.end() ? found->second : Hash128();
}

BuildSettings& GetBuildSettings() { return *GetBuildSettingsPtr(); }

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetManagerFromContext(kBuildSettingsSlot));
}

IMPLEMENT_OBJECT_TRANSFERS(BuildSettings)
