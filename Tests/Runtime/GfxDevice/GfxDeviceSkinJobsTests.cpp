// The device's skin jobs: each record's buffer range is mapped and handed to
// its job on a worker, completing a handle waits for the job and ends the
// write, and handles the pool did not hand out (or took back) do nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSkinJobs.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"

namespace
{
// Counts its end-writes and the bytes each ended.
class EndCountingDevice : public RecordingDevice
{
public:
    // Replaces the base behaviour and just records the count, so the vector has one entry per
    // ended write, in order.
    void EndWriteVertices(VertexBuffer*, size_t bytesWritten) override { ended.push_back(bytesWritten); }
    std::vector<size_t> ended;
};

struct FillRecord
{
    uint8_t value;
    // Atomic because a worker sets it while the test thread reads it.
    std::atomic<bool> ran{false};
};

// Runs on a worker. The memory is null when the buffer could not be mapped, and the job still has
// to run then. The flag is set last, so a true value means the fill is done; the 16 bytes match
// the size of NewBuffer's buffers.
void Fill(void* record, void* memory)
{
    auto& fill = *static_cast<FillRecord*>(record);
    if (memory != nullptr)
        std::memset(memory, fill.value, 16);
    fill.ran = true;
}

class SkinJobsTest : public testing::Test
{
protected:
    SkinJobsTest() { CreateJobQueue(); }
    // Buffers go first, while the device and the queue still exist; the device member itself is
    // destroyed after the queue.
    ~SkinJobsTest() override
    {
        for (VertexBuffer* buffer : m_Buffers)
            m_Device.DeleteVertexBuffer(buffer);
        DestroyJobQueue();
    }

    // The fixture keeps the buffer and deletes it, so tests must not delete it themselves.
    VertexBuffer* NewBuffer()
    {
        VertexBuffer* buffer = m_Device.CreateVertexBuffer();
        m_Device.UpdateVertexBuffer(buffer, kGfxBufferUsageStream, kGfxBufferUpdateReplace, 16, nullptr, 0);
        m_Buffers.push_back(buffer);
        return buffer;
    }

    EndCountingDevice m_Device;
    std::vector<VertexBuffer*> m_Buffers;
};
}  // namespace

TEST_F(SkinJobsTest, EachJobFillsItsMappedBufferAndCompletingEndsTheWrite)
{
    FillRecord first{0x11};
    FillRecord second{0x22};
    VertexBuffer* buffers[] = {NewBuffer(), NewBuffer()};
    const uint32_t handles[] = {m_Device.AllocateSkinHandle(), m_Device.AllocateSkinHandle()};
    EXPECT_NE(0u, handles[0]);
    EXPECT_NE(handles[0], handles[1]);
    const SkinJobRecord records[] = {{handles[0], &Fill, &first, buffers[0], 0, 16},
                                     {handles[1], &Fill, &second, buffers[1], 0, 16}};
    m_Device.ScheduleSkinJobs(records, 2);
    // A job stays pending until its handle is completed, even if the worker has already finished,
    // so the count is 2 whatever the timing.
    EXPECT_EQ(2, m_Device.GetPendingSkinJobCount());
    // Both handles must be completed before the test returns, because the jobs write to records on
    // its stack.
    for (int i = 0; i < 2; ++i)
        m_Device.CompleteSkinJob(handles[i]);
    EXPECT_TRUE(first.ran && second.ran);
    EXPECT_EQ(std::vector<size_t>({16, 16}), m_Device.ended);
    EXPECT_EQ(0x11, BufferBytes(buffers[0])[15]);
    EXPECT_EQ(0x22, BufferBytes(buffers[1])[0]);
    EXPECT_EQ(0, m_Device.GetPendingSkinJobCount());
}

TEST_F(SkinJobsTest, HandlesThePoolDoesNotHoldDoNothing)
{
    FillRecord fill{0x33};
    const uint32_t handle = m_Device.AllocateSkinHandle();
    const SkinJobRecord record{handle, &Fill, &fill, NewBuffer(), 0, 16};
    m_Device.ScheduleSkinJobs(&record, 1);
    m_Device.CompleteSkinJob(handle);
    // In turn: zero, a handle already completed, one not handed out here, and the largest value.
    // None of them may end a second write.
    for (uint32_t other : {0u, handle, handle + 1, 0xFFFFFFFFu})
        m_Device.CompleteSkinJob(other);
    EXPECT_EQ(1u, m_Device.ended.size());
    // A freed handle is handed out again.
    EXPECT_EQ(handle, m_Device.AllocateSkinHandle());
}

TEST_F(SkinJobsTest, AnUnmappedBufferStillRunsItsJobAndEndsNoWrite)
{
    // Makes mapping fail, so the job is handed null memory. Completing it must still wait for the
    // job, but there is no write to end.
    m_Device.refuseLocks = true;
    FillRecord fill{0x44};
    const uint32_t handle = m_Device.AllocateSkinHandle();
    const SkinJobRecord record{handle, &Fill, &fill, NewBuffer(), 0, 16};
    m_Device.ScheduleSkinJobs(&record, 1);
    m_Device.CompleteSkinJob(handle);
    EXPECT_TRUE(fill.ran);
    EXPECT_TRUE(m_Device.ended.empty());
}
