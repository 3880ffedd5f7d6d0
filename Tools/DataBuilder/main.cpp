// pellmora_databuilder: builds the player's data folder at build time, and
// the bundle's settings and device profile beside it.
// Usage: pellmora_databuilder <data folder> <content folder>, or
// pellmora_databuilder --dump <data file> to print a data file as content
// text. Exits with status 1 when a file cannot be built or does not read
// back as written, or cannot be dumped.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "Tools/DataBuilder/BuilderRuntime.h"
#include "Tools/DataBuilder/BundleFilesWriter.h"
#include "Tools/DataBuilder/DataFileDump.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"
#include "Tools/DataBuilder/GameDataDocuments.h"
#include "Tools/DataBuilder/SettingRecords.h"

namespace
{
// The settings assets are script data of the framework's assembly, which
// only this program links; their records join the content before it is
// built, and the game's documents are read by the game's records first.
bool BuildData(const std::string& folder, const std::string& contentFolder)
{
    std::map<std::string, ContentFile> content;
    return LoadContentFolder(contentFolder, content) && BuildSettingRecords(content) &&
           CheckGameDataDocuments(contentFolder) && BuildContentFiles(content, folder);
}

bool Dump(const char* path)
{
    std::string text;
    if (!DumpDataFile(path, DataFileNameOf(path), text))
        return false;
    std::fputs(text.c_str(), stdout);
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <data folder> <content folder>\n       %s --dump <data file>\n",
                     argc > 0 ? argv[0] : "pellmora_databuilder", argc > 0 ? argv[0] : "pellmora_databuilder");
        return 2;
    }
    StartBuilderRuntime();

    const bool done = std::strcmp(argv[1], "--dump") == 0
                          ? Dump(argv[2])
                          : BuildData(argv[1], argv[2]) &&
                                WriteBundleFiles(argv[2], std::filesystem::path(argv[1]).parent_path().string());

    StopBuilderRuntime();
    return done ? 0 : 1;
}
