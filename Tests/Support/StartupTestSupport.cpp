#include "Tests/Support/StartupTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"

namespace
{
constexpr int kPreloadedSlots[] = {0, 1, 10, 6, 11, 17, 18};
constexpr int kPlayerSettingsSlot = 0;
constexpr int kTimeManagerSlotOfFixture = 7;
constexpr int kTagManagerSlot = 2;
constexpr const char* kCurrentEngineVersion = "5.1.1f1";
// Not newer than the last version without focus messages.
constexpr const char* kOldEngineVersion = "2.6.1f3";

std::vector<int> ManagerSlots(MainDataContent content)
{
    std::vector<int> slots;
    for (int slot : kPreloadedSlots)
    {
        if (!(slot == kPlayerSettingsSlot && content == MainDataContent::kWithoutPlayerSettings))
            slots.push_back(slot);
    }
    slots.push_back(kTimeManagerSlotOfFixture);
    if (content != MainDataContent::kWithoutTagManager)
        slots.push_back(kTagManagerSlot);
    return slots;
}

void AddManager(SerializedFileWriter& writer, Object& manager)
{
    const int classID = manager.GetCachedClassID();
    TypeTree tree;
    TypeTreeTransfer treeTransfer(tree, kNoTransferInstructionFlags, &manager, 0);
    manager.VirtualTransferTypeTree(treeTransfer);
    writer.AddType(classID, tree);

    DynamicArray<uint8_t> bytes(kMemSerializationId);
    MemoryCacheWriter cache(bytes);
    BinaryWriteTransfer transfer(kTransferFileReferences);
    transfer.GetCachedWriter().InitWrite(cache);
    manager.VirtualTransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    writer.AddObjectBytes(bytes.data(), bytes.size(), classID, static_cast<uint16_t>(classID));
}

// In the writer process: the engine's classes registered, each manager
// produced from code and written.
[[noreturn]] void WriteMainDataAndExit(const std::string& path, MainDataContent content)
{
    PlayerPreInitialize();
    InitializeEngine();
    SerializedFileWriter writer(15, false);
    for (int slot : ManagerSlots(content))
    {
        Object* manager = CreateManagerFromCode(GetManagerContext().classIDs[slot]);
        if (manager == nullptr)
            _exit(2);
        if (auto* build = DynamicObjectCast<BuildSettings>(manager))
            build->m_Version = content == MainDataContent::kOldEngineVersion ? kOldEngineVersion : kCurrentEngineVersion;
        AddManager(writer, *manager);
    }
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Nothing is shut down: the process exists only to write the file.
    _exit(out ? 0 : 3);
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
