// IntegrationQueue: the instance IDs that the loading thread hands to the
// main thread, one producer and one consumer, no lock. It grows by adding
// blocks and never moves queued data; the consumer frees a block only after
// the producer has moved on to a newer one.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

class IntegrationQueue
{
public:
    static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;
    static constexpr uint32_t kFirstBlockSize = 4096;

    explicit IntegrationQueue(MemLabelIdentifier label, uint32_t limitBytes = kNoLimit);
    ~IntegrationQueue();
    IntegrationQueue(const IntegrationQueue&) = delete;
    IntegrationQueue& operator=(const IntegrationQueue&) = delete;

    // Producer. False (and logged) when a limit leaves no room.
    bool Push(int32_t instanceID);
    // Consumer. False when nothing is readable.
    bool Pop(int32_t& instanceID);
    // Consumer; the producer must have finished.
    void FreeAllBlocks();

    uint32_t GetQueuedBytes() const { return m_QueuedBytes.load(std::memory_order_acquire); }
    uint32_t GetTotalCapacity() const { return m_TotalCapacity.load(std::memory_order_acquire); }
    bool IsEmpty() const { return GetQueuedBytes() == 0; }

private:
    struct Block
    {
        int32_t* data;
        uint32_t capacity;
        std::atomic<uint32_t> readPosition{0};
        std::atomic<uint32_t> writePosition{0};
        // Published with release order by the producer, read with acquire.
        std::atomic<Block*> next{nullptr};
    };

    Block* NewBlock(uint32_t capacity);
    void DeleteBlock(Block* block);
    uint32_t LimitRoom() const;

    MemLabelIdentifier m_Label;
    uint32_t m_Limit;
    std::atomic<uint32_t> m_TotalCapacity{0};
    std::atomic<uint32_t> m_QueuedBytes{0};
    Block* m_ReadBlock = nullptr;
    Block* m_WriteBlock = nullptr;
};
