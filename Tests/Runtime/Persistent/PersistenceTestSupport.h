// Shared set-up of the persistence tests: a fresh manager and temporary
// folder per test, serialized files written there, and a watchdog that ends
// the program with a failure instead of letting a deadlock hang it.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Persistent/PathNamePersistentManager.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"

// A stored record to write: its value and its link as (file ID, path ID).
struct RecordSpec
{
    int32_t value = 0;
    int32_t linkFileID = 0;
    int64_t linkPathID = 0;
};

class PersistentManagerTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the writer's bytes under the name in the test's folder.
    std::string WriteFile(const char* name, const SerializedFileWriter& writer);
    // A file of scripts with the given execution orders (path IDs 1, 2, ...).
    std::string WriteScripts(const char* name, std::initializer_list<int> orders);
    // A file of records (path IDs 1, 2, ...) listing the external paths in order.
    std::string WriteRecords(const char* name, const std::vector<RecordSpec>& records,
                             const std::vector<std::string>& externals = {});
    // A game object (path ID 1) with a transform (2) and a gated component (3).
    std::string WriteGatedGameObject(const char* name);

    std::string m_Folder;
    PathNamePersistentManager manager;
};

// Fails the program when the guarded scope has not ended within the bound:
// a deadlocked test can neither finish nor be joined.
class DeadlockWatchdog
{
public:
    explicit DeadlockWatchdog(const char* what, int boundSeconds = 60);
    ~DeadlockWatchdog();
    DeadlockWatchdog(const DeadlockWatchdog&) = delete;
    DeadlockWatchdog& operator=(const DeadlockWatchdog&) = delete;

private:
    std::mutex m_Mutex;
    std::condition_variable m_Finished;
    bool m_Done = false;
    std::thread m_Thread;
};
