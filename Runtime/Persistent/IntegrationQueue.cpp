// The loading thread's hand-over queue of instance IDs.
#include "Runtime/Persistent/IntegrationQueue.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Passes instance IDs from one pushing thread to one popping thread through a chain of ring
// blocks. Push writes at the newest block and links a larger or equal one when it reaches the
// ring's end; Pop reads from the oldest and deletes blocks it leaves behind. Positions count bytes
// and keep growing, and are masked to find the slot.
constexpr uint32_t kEntrySize = sizeof(int32_t);

// The largest power of two not above the value (at least 1).
uint32_t PowerOfTwoAtMost(uint32_t value)
{
    uint32_t power = 1;
    while (power <= value / 2)
        power *= 2;
    return power;
}
}  // namespace

IntegrationQueue::IntegrationQueue(MemLabelIdentifier label, uint32_t limitBytes) : m_Label(label), m_Limit(limitBytes)
{
    m_ReadBlock = m_WriteBlock = NewBlock(kFirstBlockSize);
}

IntegrationQueue::~IntegrationQueue()
{
    // One block is always kept by FreeAllBlocks, so the last one is deleted here.
    FreeAllBlocks();
    DeleteBlock(m_ReadBlock);
}

// The capacity is in bytes and must be a power of two, because Push and Pop mask positions with
// capacity - 1.
IntegrationQueue::Block* IntegrationQueue::NewBlock(uint32_t capacity)
{
    Block* block = LabelNewObject<Block>(m_Label);
    block->data = static_cast<int32_t*>(LabelAlloc(capacity, alignof(int32_t), m_Label));
    block->capacity = capacity;
    m_TotalCapacity.fetch_add(capacity, std::memory_order_acq_rel);
    return block;
}

void IntegrationQueue::DeleteBlock(Block* block)
{
    m_TotalCapacity.fetch_sub(block->capacity, std::memory_order_acq_rel);
    LabelFree(block->data, m_Label);
    LabelDeleteObject(block, m_Label);
}

// The limit bounds the bytes waiting to be popped, not the memory the blocks take.
uint32_t IntegrationQueue::LimitRoom() const
{
    if (m_Limit == kNoLimit)
        return kNoLimit;
    const uint32_t queued = GetQueuedBytes();
    return queued >= m_Limit ? 0 : m_Limit - queued;
}

bool IntegrationQueue::Push(int32_t instanceID)
{
    Block& block = *m_WriteBlock;
    const uint32_t write = block.writePosition.load(std::memory_order_relaxed);
    const uint32_t read = block.readPosition.load(std::memory_order_acquire);
    const uint32_t offset = write & (block.capacity - 1);
    // The unsigned difference stays right when the positions wrap. With capacity 16, write 20 and
    // read 8, 12 bytes are waiting and one more entry fits.
    uint32_t room = block.capacity - (write - read);
    if (room > block.capacity - offset)
        room = block.capacity - offset;
    if (room > LimitRoom())
        room = LimitRoom();
    if (room < kEntrySize)
    {
        // Dropping it would leave a loaded object that never reaches the main thread.
        LogError(FormatString("Integration queue full: object %d is not handed to the main thread", instanceID).c_str());
        return false;
    }
    block.data[offset / kEntrySize] = instanceID;
    // The release comes after the data is stored, so a Pop that sees the new position also sees
    // the ID.
    block.writePosition.fetch_add(kEntrySize, std::memory_order_release);
    m_QueuedBytes.fetch_add(kEntrySize, std::memory_order_release);

    // True when the position reaches the ring's end, even if earlier entries were already popped.
    // If the limit leaves no room, no block is added and writing wraps to the start of this one.
    const bool blockFull = ((write + kEntrySize) & (block.capacity - 1)) == 0;
    if (blockFull && LimitRoom() >= kEntrySize)
    {
        // The smallest power of two not below the total: 16 gives 31 and so 16, then 32 gives 63
        // and so 32, doubling the total each time.
        Block* next = NewBlock(PowerOfTwoAtMost(2 * GetTotalCapacity() - 1));
        block.next.store(next, std::memory_order_release);
        m_WriteBlock = next;
    }
    return true;
}

bool IntegrationQueue::Pop(int32_t& instanceID)
{
    for (;;)
    {
        Block& block = *m_ReadBlock;
        const uint32_t read = block.readPosition.load(std::memory_order_relaxed);
        const uint32_t write = block.writePosition.load(std::memory_order_acquire);
        if (write - read >= kEntrySize)
        {
            instanceID = block.data[(read & (block.capacity - 1)) / kEntrySize];
            // Advanced only after the ID is copied out, since Push may then reuse the slot.
            block.readPosition.fetch_add(kEntrySize, std::memory_order_release);
            m_QueuedBytes.fetch_sub(kEntrySize, std::memory_order_acq_rel);
            return true;
        }
        // Drained: move on only once the producer has gone to a newer block,
        // after which it never touches this one again.
        Block* next = block.next.load(std::memory_order_acquire);
        if (next == nullptr)
            return false;
        m_ReadBlock = next;
        DeleteBlock(&block);
    }
}

// Empties the queue but keeps the newest block for further use. It moves both ends and deletes
// blocks, so neither Push nor Pop may run meanwhile.
void IntegrationQueue::FreeAllBlocks()
{
    while (m_ReadBlock->next.load(std::memory_order_acquire) != nullptr)
    {
        Block* drained = m_ReadBlock;
        m_ReadBlock = drained->next.load(std::memory_order_acquire);
        DeleteBlock(drained);
    }
    m_WriteBlock = m_ReadBlock;
    m_QueuedBytes.store(0, std::memory_order_release);
    m_ReadBlock->readPosition.store(m_ReadBlock->writePosition.load(std::memory_order_acquire),
                                    std::memory_order_release);
}
