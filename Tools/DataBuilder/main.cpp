// pellmora_databuilder: builds the player's data folder at build time.
// Usage: pellmora_databuilder <data folder> <content folder>. Exits with status 1 when a
// file cannot be built or does not read back as written.
#include <cstdio>

#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Player/RuntimeStartup.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <data folder> <content folder>\n", argc > 0 ? argv[0] : "pellmora_databuilder");
        return 2;
    }
    StartRuntime();
    CreateAsyncReadManager();
    RegisterAllClasses();
    Object::RunClassRegistration();
    Object::RunInitializeCallbacks();
    Object::RunPostInitializeCallbacks();

    const bool built = BuildDataFolder(argv[1], argv[2]);

    Object::RunCleanupCallbacks();
    DestroyAsyncReadManager();
    StopRuntime();
    return built ? 0 : 1;
}
