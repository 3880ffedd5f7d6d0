// Releasing a built file's objects.
#include "Tools/DataBuilder/BuiltFile.h"

#include <filesystem>

#include "Runtime/Objects/Object.h"

void DestroyBuiltObjects(BuiltFile& file)
{
    for (BuiltObject& built : file.objects)
        DestroySingleObject(built.object);
    file.objects.clear();
}

std::string BuiltResourceFileName(const std::string& fileName)
{
    return std::filesystem::path(fileName).replace_extension(".resource").string();
}
