// The player's file names: the scenes' files by build order, their shared
// assets, the resource folder's file and the two built-in resource files.
#include "Tools/DataBuilder/PlayerDataFiles.h"

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/StringFormat.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
constexpr const char* kBuildSettingsClassName = "BuildSettings";
const char* const kFixedDataFiles[] = {"mainData", "resources.assets", "moxel default resources",
                                       "Resources/moxel_builtin_extra"};

// The build settings' scene count, or -1 when the content has none.
int SceneCount(const std::map<std::string, ContentFile>& content)
{
    for (const auto& [name, file] : content)
    {
        for (const ContentObject& object : file.objects)
        {
            if (object.className != kBuildSettingsClassName)
                continue;
            const YAML::Node scenes = object.node["scenes"];
            // The player gives a build without scenes one nameless scene.
            return scenes.IsSequence() && scenes.size() > 0 ? static_cast<int>(scenes.size()) : 1;
        }
    }
    return -1;
}

std::set<std::string> PlayerDataFileNames(int sceneCount)
{
    std::set<std::string> names(std::begin(kFixedDataFiles), std::end(kFixedDataFiles));
    for (int scene = 0; scene < sceneCount; ++scene)
    {
        if (scene > 0)
            names.insert(FormatString("level%d", scene - 1).c_str());
        names.insert(FormatString("sharedassets%d.assets", scene).c_str());
    }
    return names;
}
}  // namespace

std::set<std::string> ReportUnknownDataFiles(const std::map<std::string, ContentFile>& content)
{
    std::set<std::string> unknown;
    const int sceneCount = SceneCount(content);
    if (sceneCount < 0)
        return unknown;
    const std::set<std::string> known = PlayerDataFileNames(sceneCount);
    for (const auto& [name, file] : content)
    {
        if (known.count(name) != 0)
            continue;
        unknown.insert(name);
        for (const auto& [part, mark] : file.namedBy)
            ReportTextError(part, mark,
                            FormatString("unknown data file '%s': a player reads mainData, level<n>, "
                                         "sharedassets<n>.assets, resources.assets and the built-in resources",
                                         name.c_str()));
    }
    return unknown;
}
