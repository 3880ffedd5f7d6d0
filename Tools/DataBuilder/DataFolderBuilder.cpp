// The file set of the data folder and the steps each file goes through.
#include "Tools/DataBuilder/DataFolderBuilder.h"

#include <filesystem>
#include <system_error>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Tools/DataBuilder/BuiltFileVerifier.h"
#include "Tools/DataBuilder/BuiltFileWriter.h"
#include "Tools/DataBuilder/MainData.h"

namespace
{
const DataFileRecipe kDataFiles[] = {
    {"mainData", &AddMainDataObjects},
};
}  // namespace

bool BuildDataFile(const DataFileRecipe& recipe, const std::string& folder)
{
    BuiltFile file;
    file.name = recipe.name;
    const std::string path = folder + "/" + recipe.name;
    WrittenForms written;
    const bool built = recipe.fill(file) && WriteBuiltFile(file, path, written) && VerifyBuiltFile(file, path, written);
    DestroyBuiltObjects(file);
    if (!built)
    {
        // A file that does not read back as written must not reach the player.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return built;
}

bool BuildDataFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        LogError(FormatString("Cannot create the data folder '%s': %s", folder.c_str(), error.message().c_str()).c_str());
        return false;
    }
    bool built = true;
    for (const DataFileRecipe& recipe : kDataFiles)
        built = BuildDataFile(recipe, folder) && built;
    return built;
}
