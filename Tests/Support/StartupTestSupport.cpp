#include "Tests/Support/StartupTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Tools/DataBuilder/BuiltFileWriter.h"
#include "Tools/DataBuilder/MainData.h"

namespace
{
// Not newer than the last version without focus messages.
constexpr const char* kOldEngineVersion = "2.6.1f3";

bool IsLeftOut(const Object& manager, MainDataContent content)
{
    switch (content)
    {
    case MainDataContent::kWithoutPlayerSettings:
        return manager.IsDerivedFrom(PlayerSettings::kClassID);
    case MainDataContent::kWithoutTagManager:
        return manager.IsDerivedFrom(TagManager::kClassID);
    default:
        return false;
    }
}

// In the writer process: the engine's classes registered, then "mainData"
// as the data builder makes it, changed as the content asks.
[[noreturn]] void WriteMainDataAndExit(const std::string& path, MainDataContent content)
{
    PlayerPreInitialize();
    InitializeEngine();
    BuiltFile file;
    file.name = kMainDataFileName;
    if (!AddMainDataObjects(file))
        _exit(2);
    std::erase_if(file.objects, [content](const BuiltObject& built) { return IsLeftOut(*built.object, content); });
    if (content == MainDataContent::kOldEngineVersion)
    {
        for (const BuiltObject& built : file.objects)
        {
            if (auto* build = DynamicObjectCast<BuildSettings>(built.object))
                build->m_Version = kOldEngineVersion;
        }
    }
    WrittenForms written;
    // Nothing is shut down: the process exists only to write the file.
    _exit(WriteBuiltFile(file, path, written) ? 0 : 3);
}

std::filesystem::path CurrentTestFolder()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("pellmora-startup-") + std::to_string(getpid()) + "-" + test->test_suite_name() +
                       "-" + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return std::filesystem::path(::testing::TempDir()) / name;
}

std::string NewFolder()
{
    const std::filesystem::path folder = CurrentTestFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

double g_ManualTime = 0;
double ReadManualClock() { return g_ManualTime; }
}  // namespace

std::string MakeEmptyDataFolder() { return NewFolder(); }

void StartupTest::TearDown()
{
    std::error_code ignored;
    std::filesystem::remove_all(CurrentTestFolder(), ignored);
}

std::string MakeDataFolder(MainDataContent content)
{
    const std::string folder = NewFolder();
    const std::string path = folder + "/mainData";
    const pid_t writer = fork();
    if (writer == 0)
        WriteMainDataAndExit(path, content);
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writing " << path;
    return folder;
}

bool StartEngine(const std::string& dataFolder)
{
    PlayerPreInitialize();
    if (!PlayerInitEngineNoGraphics(dataFolder.c_str(), dataFolder.c_str()))
        return false;
    CreateNullGfxDevice();
    if (!PlayerInitEngineGraphics())
        return false;
    PlayerLoadApplication();
    return true;
}

void StopEngine()
{
    PlayerCleanup(true);
    DestroyGfxDevice();
    PlayerPostCleanup();
}

void UseManualClock()
{
    g_ManualTime = 1000.0;
    TimeManager::SetPlatformClock(&ReadManualClock);
}

void AdvanceManualClock(double seconds) { g_ManualTime += seconds; }

void ExitWithScenarioResult()
{
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result->total_part_count(); ++i)
    {
        const ::testing::TestPartResult& part = result->GetTestPartResult(i);
        if (part.failed())
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                         part.message());
    }
    std::exit(result->Failed() ? 1 : 0);
}
