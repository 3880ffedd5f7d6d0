// The file set of the data folder and the steps each file goes through.
#include "Tools/DataBuilder/DataFolderBuilder.h"

#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Tools/DataBuilder/BuildScriptManager.h"
#include "Tools/DataBuilder/BuiltFileVerifier.h"
#include "Tools/DataBuilder/BuiltFileWriter.h"
#include "Tools/DataBuilder/ContentLightProbes.h"
#include "Tools/DataBuilder/ContentNavMeshes.h"
#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/ContentOcclusion.h"
#include "Tools/DataBuilder/LevelSceneContract.h"
#include "Tools/DataBuilder/PlayerDataFiles.h"
#include "Tools/DataBuilder/SceneViewIDCheck.h"

// Builds data files from content text, one recipe at a time. BuildDataFolder loads the text,
// BuildContentFiles indexes it and wraps the checks and fill steps of each file in a recipe, and
// BuildDataFile runs that recipe, then writes and verifies the result. Within one file the first
// failing step ends the work and the outputs are removed. Across files a failure is only
// remembered, so one run reports the problems of several files.
bool BuildDataFile(const DataFileRecipe& recipe, const std::string& folder)
{
    BuiltFile file;
    file.name = recipe.name;
    const std::string path = folder + "/" + recipe.name;
    const std::string resourcePath = folder + "/" + BuiltResourceFileName(recipe.name);
    WrittenForms written;
    bool built = false;
    // A resource file of an earlier build goes, so only this build's can be there.
    std::error_code staleError;
    std::filesystem::remove(resourcePath, staleError);
    std::error_code folderError;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), folderError);
    if (folderError)
    {
        LogError(FormatString("Cannot create the folder of '%s': %s", path.c_str(), folderError.message().c_str()).c_str());
        return false;
    }
    {
        // The mapping must stay installed from the fill until the objects are destroyed, which is
        // why the destruction sits inside this block and runs after a failure as well.
        ScopedReferenceMapping mapping(file.references);
        // The chain stops at its first false, so a file is verified only after it was written. The
        // resource check also runs when the resource is empty and nothing was written for it.
        built = recipe.fill(file) && WriteBuiltFile(file, path, written) && VerifyBuiltFile(file, path, written) &&
                (file.resource.empty() || WriteBuiltResourceFile(file, resourcePath)) &&
                VerifyBuiltResourceFile(file, resourcePath);
        DestroyBuiltObjects(file);
    }
    if (!built)
    {
        // A file that does not read back as written must not reach the player.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(resourcePath, ignored);
    }
    return built;
}

bool BuildContentFiles(const std::map<std::string, ContentFile>& content, const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        LogError(FormatString("Cannot create the data folder '%s': %s", folder.c_str(), error.message().c_str()).c_str());
        return false;
    }
    const ContentIndex index = IndexContent(content);
    const BuildScriptManager scripts(content, index);
    const std::set<std::string> unknown = ReportUnknownDataFiles(content);
    // Unknown files make the whole build fail, yet the remaining files are still built and
    // checked.
    bool built = unknown.empty();
    for (const auto& [name, file] : content)
    {
        if (unknown.count(name) != 0)
            continue;
        const ContentFile& text = file;
        // The fill captures text and index by reference, which holds because BuildDataFile calls
        // it before this loop pass ends. The two checks come first, so refused text creates no
        // objects.
        const DataFileRecipe recipe = {name, [&](BuiltFile& out) {
                                           return CheckLevelSceneContract(text, index) && CheckSceneViewIDs(text) &&
                                                  FillFromContent(text, index, out) &&
                                                  BuildContentLightProbes(text, out) &&
                                                  BuildContentOcclusion(text, out) && BakeContentNavMeshes(text, out);
                                       }};
        // The call stands left of the && so that it runs even when an earlier file has failed.
        built = BuildDataFile(recipe, folder) && built;
    }
    return built;
}

bool BuildDataFolder(const std::string& folder, const std::string& contentFolder)
{
    std::map<std::string, ContentFile> content;
    // Nothing is created in the folder when the text fails to load.
    return LoadContentFolder(contentFolder, content) && BuildContentFiles(content, folder);
}
