// Tests of the asynchronous read manager: command results, waiting, the five
// cached open files, shutdown, and requests from several threads at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/FileSystem/StreamedResource.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"

namespace
{
class AsyncReadManagerTest : public testing::Test
{
protected:
    // Each test gets a new manager, so no open file from an earlier test is still cached.
    void SetUp() override { CreateAsyncReadManager(); }
    void TearDown() override { DestroyAsyncReadManager(); }

    // Reads size bytes at offset of a file and waits; the status.
    static int32_t ReadNow(const std::string& path, uint64_t offset, uint64_t size, char* buffer)
    {
        AsyncReadCommand command;
        command.path = path;
        command.offset = offset;
        command.size = size;
        command.buffer = buffer;
        AsyncReadRequest(command);
        // The command and its path live on this stack frame and the worker uses them, so the
        // function may not return before the read is finished.
        AsyncReadWaitForCompletion(command);
        return command.status.load();
    }

    // Destroyed after TearDown has run, so the manager is gone before the folder object is.
    ScratchFolder m_Scratch;
};
} // namespace

TEST_F(AsyncReadManagerTest, ReadsCompleteWithTheirStatus)
{
    const std::string path = m_Scratch.Write("digits", "0123456789");
    char buffer[16] = {};
    // Bytes 3 to 6 of the ten digits.
    EXPECT_EQ(kAsyncReadDone, ReadNow(path, 3, 4, buffer));
    EXPECT_EQ("3456", std::string(buffer, 4));
    // Offset 10 is exactly the end of the file, and asking for no bytes there still succeeds.
    EXPECT_EQ(kAsyncReadDone, ReadNow(path, 10, 0, buffer)) << "a read of nothing";
    // Just two of the four bytes exist from offset 8. A short read counts as failed, but what was
    // read stays in the buffer.
    EXPECT_EQ(kAsyncReadFailed, ReadNow(path, 8, 4, buffer)) << "past the end";
    EXPECT_EQ("89", std::string(buffer, 2)) << "the bytes read stay";
    testing::internal::CaptureStdout();
    EXPECT_EQ(kAsyncReadFailed, ReadNow(m_Scratch.Path("missing"), 0, 1, buffer));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Could not open file " +
                                                                             m_Scratch.Path("missing") + " for read"));
}

TEST_F(AsyncReadManagerTest, WaitingReturnsAtOnceUnlessInProgress)
{
    for (int32_t status : {kAsyncReadDone, kAsyncReadFailed, kAsyncReadNotIssued})
    {
        AsyncReadCommand command;
        // The status is set by hand and no request is made, so a wait that didn't check it first
        // would never end.
        command.status.store(status);
        AsyncReadWaitForCompletion(command);
        EXPECT_EQ(status, command.status.load());
    }
}

TEST_F(AsyncReadManagerTest, UnknownKindsFailAndClosingUnknownPathsSucceeds)
{
    AsyncReadCommand odd;
    // A kind that the manager doesn't know must still end with a status, or the wait below would
    // hang.
    odd.kind = 9;
    AsyncReadRequest(odd);
    AsyncReadWaitForCompletion(odd);
    EXPECT_EQ(kAsyncReadFailed, odd.status.load());

    AsyncReadCloseFile(m_Scratch.Path("never-opened").c_str());
    AsyncReadCommand closeAll;
    closeAll.kind = kAsyncReadCloseAllFiles;
    AsyncReadRequest(closeAll);
    AsyncReadWaitForCompletion(closeAll);
    EXPECT_EQ(kAsyncReadDone, closeAll.status.load());
}

TEST_F(AsyncReadManagerTest, FiveMostRecentlyUsedFilesStayOpen)
{
    // A file that is open survives the removal of its name; one that is
    // not cannot be opened again. That tells which files the cache holds.
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(m_Scratch.Write("file" + std::to_string(i), "content" + std::to_string(i)));
    char buffer[8];
    // Six reads in order with room for five files: opening file 5 pushes out file 0, leaving files
    // 1 to 5 open.
    for (const std::string& path : paths)
        ASSERT_EQ(kAsyncReadDone, ReadNow(path, 0, 8, buffer));
    for (const std::string& path : paths)
        unlink(path.c_str());

    testing::internal::CaptureStdout();
    // File 0 has to be opened again, but its name is gone.
    EXPECT_EQ(kAsyncReadFailed, ReadNow(paths[0], 0, 8, buffer)) << "the least recently used went first";
    testing::internal::GetCapturedStdout();
    // These four reads succeed from files still open and also make them the most recently used, so
    // the next open doesn't push them out.
    for (int i = 2; i < 6; ++i)
    {
        EXPECT_EQ(kAsyncReadDone, ReadNow(paths[i], 0, 8, buffer)) << i;
        EXPECT_EQ("content" + std::to_string(i), std::string(buffer, 8));
    }
    // The failed open took the slot of file 1, the least recently used then.
    testing::internal::CaptureStdout();
    EXPECT_EQ(kAsyncReadFailed, ReadNow(paths[1], 0, 8, buffer));
    testing::internal::GetCapturedStdout();

    // Closing takes effect before the read that follows, which then can't open the removed name.
    AsyncReadCloseFile(paths[5].c_str());
    testing::internal::CaptureStdout();
    EXPECT_EQ(kAsyncReadFailed, ReadNow(paths[5], 0, 8, buffer)) << "closed on request";
    testing::internal::GetCapturedStdout();
    // Closing one file leaves the others open.
    EXPECT_EQ(kAsyncReadDone, ReadNow(paths[4], 0, 8, buffer));
}

TEST_F(AsyncReadManagerTest, RequestsFromSeveralThreads)
{
    // More files than the five that stay open, so files are closed and reopened all the time while
    // requests come in.
    constexpr int kFiles = 8;
    constexpr int kThreads = 6;
    constexpr int kReadsPerThread = 300;
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i)
        paths.push_back(m_Scratch.Write(std::to_string(i), std::string(64, static_cast<char>('A' + i))));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kReadsPerThread; ++i)
                {
                    // The threads start at different files: thread 5 in round 4 reads file 9 % 8 =
                    // 1 and expects just the letter B.
                    const int file = (t + i) % kFiles;
                    char buffer[16] = {};
                    // Every other command is polled instead of waited for.
                    AsyncReadCommand command;
                    command.path = paths[file];
                    // At most 47, so the 16 bytes end at 63 and stay inside the 64-byte file.
                    command.offset = static_cast<uint64_t>(i % 48);
                    command.size = 16;
                    command.buffer = buffer;
                    AsyncReadRequest(command);
                    if (i % 2 == 0)
                        AsyncReadWaitForCompletion(command);
                    else
                        while (command.status.load() == kAsyncReadInProgress)
                            std::this_thread::yield();
                    if (command.status.load() != kAsyncReadDone ||
                        std::string(buffer, 16) != std::string(16, static_cast<char>('A' + file)))
                        ++wrong;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
}

TEST_F(AsyncReadManagerTest, ResubmittingACommandInProgressIsRefused)
{
    // A manager of its own beside the fixture's, called directly instead of through the free
    // functions.
    AsyncReadManager manager;
    const std::string path = m_Scratch.Write("once", "1234");
    char buffer[4];
    AsyncReadCommand command;
    command.path = path;
    command.size = 4;
    command.buffer = buffer;
    // Set by hand, because a real read could finish before the second request and the outcome
    // would depend on timing.
    command.status.store(kAsyncReadInProgress);
    testing::internal::CaptureStdout();
    manager.Request(command);
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStdout().find("requested again while it is in progress"));
    // With any finished status the same command may be used again.
    command.status.store(kAsyncReadDone);
    manager.Request(command);
    manager.WaitForCompletion(command);
    EXPECT_EQ(kAsyncReadDone, command.status.load());
}

TEST_F(AsyncReadManagerTest, ShutdownLeavesNoCommandInProgress)
{
    const std::string path = m_Scratch.Write("bulk", std::string(4096, 'b'));
    // Held by pointer so that a command keeps its address while the vector grows; the worker may
    // be using it already.
    std::vector<std::unique_ptr<AsyncReadCommand>> commands;
    // All commands read into the same buffer, which is fine because its content is never checked.
    std::vector<char> buffer(4096);
    auto manager = std::make_unique<AsyncReadManager>();
    for (int i = 0; i < 200; ++i)
    {
        commands.push_back(std::make_unique<AsyncReadCommand>());
        commands.back()->path = path;
        commands.back()->size = buffer.size();
        commands.back()->buffer = buffer.data();
        manager->Request(*commands.back());
    }
    testing::internal::CaptureStdout();
    // Destroys the manager without waiting for the commands, so many may still be queued. Each
    // must get a final status, or a thread waiting for it would hang.
    manager.reset();
    testing::internal::GetCapturedStdout();
    for (const auto& command : commands)
        EXPECT_NE(kAsyncReadInProgress, command->status.load());
}

TEST_F(AsyncReadManagerTest, WorkerThreadCarriesTheManagersName)
{
    // A completed command shows the worker is past naming itself. The OS
    // keeps the first 15 bytes of a name.
    AsyncReadCloseFile(m_Scratch.Path("any").c_str());
    int named = 0;
    // Linux lists one folder per thread of the process here, with the thread's name in "comm".
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        named += name == "AsyncReadManage" ? 1 : 0;
    }
    // Exactly one, as the fixture creates a single manager with a single worker.
    EXPECT_EQ(1, named);
}

// Doesn't use the fixture, so no manager exists. The request itself must set the failed status,
// since no worker could do it later.
TEST(AsyncReadWithoutManager, RequestsFailAtOnce)
{
    AsyncReadCommand command;
    command.path = "/nowhere";
    testing::internal::CaptureStdout();
    AsyncReadRequest(command);
    testing::internal::GetCapturedStdout();
    AsyncReadWaitForCompletion(command);
    EXPECT_EQ(kAsyncReadFailed, command.status.load());
    // Destroying must also be possible when there is no manager.
    DestroyAsyncReadManager();
}

TEST(StreamedResource, EqualOnlyWhenAllFieldsAre)
{
    const StreamedResource base{"res", 10, 20};
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ(base, (StreamedResource{"res", 10, 20}));
    EXPECT_FALSE(base == (StreamedResource{"res", 10, 21}));
    EXPECT_FALSE(base == (StreamedResource{"res", 11, 20}));
    EXPECT_FALSE(base == (StreamedResource{"other", 10, 20}));
}
