// The content file a scene of the build is written to, found by the
// scene's name: the file its text ("Scenes/<name>.yaml") names. Tests name
// scenes, never the levelN files the scene order gives them.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "Tools/DataBuilder/ContentFile.h"

// Null when no file holds the scene.
inline ContentFile* FindSceneFile(std::map<std::string, ContentFile>& files, const std::string& sceneName)
{
    for (auto& [name, file] : files)
    {
        for (const auto& [part, mark] : file.namedBy)
        {
            if (std::filesystem::path(part).stem() == sceneName)
                return &file;
        }
    }
    return nullptr;
}
