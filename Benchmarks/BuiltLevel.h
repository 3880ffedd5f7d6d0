// The level benchmarks' engine: started once, in the benchmark's own
// process, for a fresh player, on a copy of the build's data folder (removed
// when the program ends), with "Level1" loaded and two frames run.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace builtlevel
{
inline std::filesystem::path& DataCopy()
{
    static std::filesystem::path s_Folder;
    return s_Folder;
}

inline void RemoveDataCopy()
{
    std::error_code ignored;
    std::filesystem::remove_all(DataCopy(), ignored);
}

// False, with the reason printed, when the engine or the scene did not start.
inline bool StartLevel1(const char* benchmarkName)
{
    constexpr int32_t kByName = -1;
    const std::filesystem::path& folder = DataCopy() =
        std::filesystem::temp_directory_path() /
        (std::string("pellmora-") + benchmarkName + "-" + std::to_string(getpid()));
    std::atexit(RemoveDataCopy);
    std::error_code failed;
    std::filesystem::remove_all(folder, failed);
    std::filesystem::copy(PELLMORA_BUILT_DATA, folder, std::filesystem::copy_options::recursive, failed);
    if (failed)
    {
        std::fprintf(stderr, "The built data %s could not be copied: %s\n", PELLMORA_BUILT_DATA,
                     failed.message().c_str());
        return false;
    }
    if (!level1::StartAsAFreshPlayer(folder.string()))
        return false;
    UseManualClock();
    LoadSceneOperation* load = LoadSceneAsync("Level1", kByName, false, true);
    if (load == nullptr)
        return false;
    load->Release();
    level1::Frames(2);
    return true;
}
}  // namespace builtlevel
