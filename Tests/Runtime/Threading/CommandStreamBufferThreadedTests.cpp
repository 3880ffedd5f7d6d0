// Two threads over one ring: every byte arrives in order through wrap-around,
// blocking and streamed blocks, and the wait callbacks bracket each block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/Host/Semaphore.h"
#include "Runtime/Threading/CommandStreamBuffer.h"
#include "Runtime/Threading/Thread.h"
#include "Tests/Support/BoundedWait.h"

namespace
{
struct Record
{
    uint32_t size;
    uint32_t alignment;
    bool streamed;
};

// Both sides draw the same records from the same seed, as the ring requires.
// Plain records stay small against the ring; streamed ones are larger than
// half of it, as users stream them.
class RecordSequence
{
public:
    RecordSequence(uint32_t seed, uint32_t ringSize) : m_State(seed * 2654435761u | 1u), m_RingSize(ringSize) {}

    Record Next()
    {
        static const uint32_t kPlainAlignments[] = {1, 2, 4, 8, 16};
        static const uint32_t kStreamAlignments[] = {1, 4, 8};
        Record record;
        record.streamed = Random() % 4 == 0;
        if (record.streamed)
        {
            record.size = m_RingSize / 2 + 1 + Random() % (m_RingSize * 3);
            record.alignment = kStreamAlignments[Random() % 3];
        }
        else
        {
            record.size = 1 + Random() % (m_RingSize / 4);
            record.alignment = kPlainAlignments[Random() % 5];
        }
        return record;
    }

private:
    uint32_t Random()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }

    uint32_t m_State;
    uint32_t m_RingSize;
};

uint8_t PatternByte(uint32_t record, uint32_t index) { return static_cast<uint8_t>(record * 131 + index * 7 + 1); }

constexpr uint32_t kRecordsPerRun = 2000;

// Now and then one side pauses (the reader with odd seeds, the writer with
// even ones), so that the other side runs out of spins and blocks.
void PauseNowAndThen(uint32_t record, uint32_t seed, bool reader)
{
    if (reader == (seed % 2 == 1) && record % 64 == seed)
        Thread::Sleep(0.0005);
}

struct Exchange
{
    CommandStreamBuffer buffer;
    uint32_t seed;
    uint32_t chunkSize;
};

void* Produce(void* data)
{
    Exchange& exchange = *static_cast<Exchange*>(data);
    RecordSequence sequence(exchange.seed, exchange.buffer.GetBufferSize());
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < kRecordsPerRun; ++i)
    {
        PauseNowAndThen(i, exchange.seed, false);
        const Record record = sequence.Next();
        bytes.resize(record.size);
        for (uint32_t j = 0; j < record.size; ++j)
            bytes[j] = PatternByte(i, j);
        if (record.streamed)
        {
            exchange.buffer.WriteStreamingData(bytes.data(), record.size, record.alignment, exchange.chunkSize);
            continue;
        }
        void* target = exchange.buffer.GetWriteDataPointer(record.size, record.alignment);
        memcpy(target, bytes.data(), record.size);
        exchange.buffer.SubmitWrites();
    }
    return nullptr;
}

// Reads what Produce writes; answers the number of wrong bytes.
uint32_t Consume(Exchange& exchange)
{
    RecordSequence sequence(exchange.seed, exchange.buffer.GetBufferSize());
    std::vector<uint8_t> bytes;
    uint32_t wrong = 0;
    for (uint32_t i = 0; i < kRecordsPerRun; ++i)
    {
        PauseNowAndThen(i, exchange.seed, true);
        const Record record = sequence.Next();
        const uint8_t* source = nullptr;
        if (record.streamed)
        {
            // Some blocks are skipped, as a reader without a destination does.
            bytes.assign(record.size, 0);
            const bool skip = i % 5 == 0;
            exchange.buffer.ReadStreamingData(skip ? nullptr : bytes.data(), record.size, record.alignment,
                                              exchange.chunkSize);
            if (skip)
                continue;
            source = bytes.data();
        }
        else
            source = static_cast<const uint8_t*>(exchange.buffer.GetReadDataPointer(record.size, record.alignment));
        for (uint32_t j = 0; j < record.size; ++j)
            wrong += source[j] != PatternByte(i, j);
        if (!record.streamed)
            exchange.buffer.ReleaseReads();
    }
    return wrong;
}
}

class CommandStreamProducerConsumer : public testing::TestWithParam<uint32_t>
{
};

TEST_P(CommandStreamProducerConsumer, EveryByteArrivesInOrder)
{
    const uint32_t ringSize = GetParam();
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        Exchange exchange;
        exchange.buffer.Create(CommandStreamBuffer::kModeThreaded, ringSize);
        exchange.seed = seed;
        exchange.chunkSize = ringSize / 8;

        Thread producer;
        producer.SetName("StreamProducer");
        producer.Run(Produce, &exchange);
        EXPECT_EQ(0u, Consume(exchange)) << "ring " << ringSize << ", seed " << seed;
        producer.WaitForExit();
    }
}

INSTANTIATE_TEST_SUITE_P(RingSizes, CommandStreamProducerConsumer, testing::Values(64u, 256u, 1000u));

namespace
{
// What a side's wait callback saw; it also tells the test thread that the
// side is about to block.
struct WaitLog
{
    int values[4];
    int count;
    Semaphore blocking;
};
WaitLog g_WaitLog;

void RecordWait(int blocking)
{
    if (g_WaitLog.count < 4)
        g_WaitLog.values[g_WaitLog.count] = blocking;
    ++g_WaitLog.count;
    if (blocking == 1)
        g_WaitLog.blocking.Signal();
}

constexpr uint32_t kWord = 0x600DF00D;

struct OneWord
{
    CommandStreamBuffer buffer{CommandStreamBuffer::kModeThreaded, 64};
    uint32_t read = 0;
};
}

class CommandStreamWaitCallbacks : public testing::Test
{
protected:
    void SetUp() override { g_WaitLog.count = 0; }

    // Bounded: a side never reported as blocking fails here, and the test
    // goes on to unblock it, so the thread still ends.
    static void ExpectToldOfTheBlock()
    {
        EXPECT_TRUE(FinishesWithin(
            kBoundedWait, [] { g_WaitLog.blocking.WaitForSignal(); }, [] { g_WaitLog.blocking.Signal(); }))
            << "the wait callback was not told of the block";
    }

    void ExpectOneBlock(double waitSeconds)
    {
        ASSERT_EQ(2, g_WaitLog.count);
        EXPECT_EQ(1, g_WaitLog.values[0]);
        EXPECT_EQ(0, g_WaitLog.values[1]);
        EXPECT_GT(waitSeconds, 0.0);
    }

    OneWord m_Exchange;
    Thread m_Thread;
};

TEST_F(CommandStreamWaitCallbacks, ReaderIsToldBeforeItBlocksAndAfterItWakes)
{
    m_Exchange.buffer.SetReaderWaitCallback(RecordWait);
    m_Thread.Run(
        [](void* data) -> void* {
            OneWord& exchange = *static_cast<OneWord*>(data);
            memcpy(&exchange.read, exchange.buffer.GetReadDataPointer(4, 4), 4);
            return nullptr;
        },
        &m_Exchange);

    ExpectToldOfTheBlock();
    memcpy(m_Exchange.buffer.GetWriteDataPointer(4, 4), &kWord, 4);
    m_Exchange.buffer.SubmitWrites();
    m_Thread.WaitForExit();

    EXPECT_EQ(kWord, m_Exchange.read);
    ExpectOneBlock(m_Exchange.buffer.GetReaderWaitSeconds());
    EXPECT_EQ(0.0, m_Exchange.buffer.GetWriterWaitSeconds());
}

TEST_F(CommandStreamWaitCallbacks, WriterIsToldBeforeItBlocksAndAfterItWakes)
{
    // A full ring: the writer's next word needs space the reader has not released.
    ASSERT_NE(nullptr, m_Exchange.buffer.GetWriteDataPointer(64, 1));
    m_Exchange.buffer.SubmitWrites();
    m_Exchange.buffer.SetWriterWaitCallback(RecordWait);
    m_Thread.Run(
        [](void* data) -> void* {
            OneWord& exchange = *static_cast<OneWord*>(data);
            memcpy(exchange.buffer.GetWriteDataPointer(4, 4), &kWord, 4);
            exchange.buffer.SubmitWrites();
            return nullptr;
        },
        &m_Exchange);

    ExpectToldOfTheBlock();
    ASSERT_NE(nullptr, m_Exchange.buffer.GetReadDataPointer(64, 1));
    m_Exchange.buffer.ReleaseReads();
    memcpy(&m_Exchange.read, m_Exchange.buffer.GetReadDataPointer(4, 4), 4);
    m_Thread.WaitForExit();

    EXPECT_EQ(kWord, m_Exchange.read);
    ExpectOneBlock(m_Exchange.buffer.GetWriterWaitSeconds());
}
