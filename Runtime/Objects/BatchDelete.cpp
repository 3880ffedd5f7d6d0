// The deletion thread, its command stream and the batch records.
#include "Runtime/Objects/BatchDelete.h"

#include <algorithm>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Threading/CommandStreamBuffer.h"
#include "Runtime/Threading/Thread.h"

namespace
{
// Deletes objects in two stages: the calling thread detaches a batch under the object creation
// lock, then DeleteAfterPrepare runs on what is left, on the deletion thread when there is one.
// BeginDeleteBatch reserves the pointer slots inside the command stream itself, the caller fills
// them in place, and EndDeleteBatch detaches and submits. Without a stream the slots are allocated
// separately and both stages run in EndDeleteBatch. Each begin needs its end, because the count of
// open batches decides when the stream is submitted.
constexpr uint32_t kStreamSize = 0x100000;
constexpr uint32_t kPointerAlignment = 8;

Thread* g_Thread = nullptr;
CommandStreamBuffer* g_Stream = nullptr;
// Batches begun and not yet ended; the stream is submitted when it returns to 0.
int g_OpenBatches = 0;

void* DeletionThreadMain(void* stream)
{
    while (DeleteNextBatch(*static_cast<CommandStreamBuffer*>(stream)))
    {
    }
    return nullptr;
}

// A batch starts with its count and zero padding up to the pointers'
// alignment; both sides step over the two as one header.
struct BatchHeader
{
    uint32_t count;
    uint32_t padding;
};
// The pointers follow the header directly, so its size has to keep them on an 8-byte boundary.
static_assert(sizeof(BatchHeader) == kPointerAlignment);

void WriteCount(CommandStreamBuffer& stream, uint32_t count)
{
    auto* header = static_cast<BatchHeader*>(stream.GetWriteDataPointer(sizeof(BatchHeader), kPointerAlignment));
    header->count = count;
    header->padding = 0;
}

// An object listed twice in one batch was detached by its first entry.
void DetachUnderLock(DeleteBatch& batch)
{
    // The reader walks the full capacity written in the header, so slots left unfilled must be
    // null. With capacity 5 and filledCount 3, slots 3 and 4 are cleared.
    std::fill(batch.slots + batch.filledCount, batch.slots + batch.capacity, nullptr);
    LockObjectCreation();
    for (uint32_t i = 0; i < batch.filledCount; ++i)
    {
        Object*& object = batch.slots[i];
        // Instance ID 0 is taken as already detached; clearing the slot keeps the second stage
        // from deleting the object twice.
        if (object != nullptr && object->GetInstanceID() == 0)
            object = nullptr;
        if (object != nullptr)
            Object::PrepareForDestroy(object);
    }
    UnlockObjectCreation();
}
}  // namespace

void WriteDeleteBatch(CommandStreamBuffer& stream, DeleteBatch& batch, uint32_t count)
{
    // The header is written before the caller fills any slot, so it holds the capacity and not the
    // filled count. A count of 600 gives 256.
    const uint32_t capacity = std::min(count, kMaxDeleteBatchCount);
    WriteCount(stream, capacity);
    batch.capacity = capacity;
    batch.filledCount = 0;
    batch.slots = static_cast<Object**>(stream.GetWriteDataPointer(capacity * sizeof(Object*), kPointerAlignment));
}

bool DeleteNextBatch(CommandStreamBuffer& stream)
{
    const auto* header =
        static_cast<const BatchHeader*>(stream.GetReadDataPointer(sizeof(BatchHeader), kPointerAlignment));
    const uint32_t count = header != nullptr ? header->count : 0;
    if (count == 0)
        return false;
    Object* const* slots =
        static_cast<Object* const*>(stream.GetReadDataPointer(count * sizeof(Object*), kPointerAlignment));
    for (uint32_t i = 0; slots != nullptr && i < count; ++i)
    {
        if (slots[i] != nullptr)
            Object::DeleteAfterPrepare(slots[i]);
    }
    // The slots are read in place, so their stream space is given back only after the last delete.
    stream.ReleaseReads();
    return true;
}

void InitBatchDelete()
{
    if (g_Thread != nullptr)
        return;
    g_Stream = LabelNewObject<CommandStreamBuffer>(kMemThreadId, CommandStreamBuffer::kModeThreaded, kStreamSize);
    g_Thread = LabelNewObject<Thread>(kMemThreadId);
    g_Thread->SetName("BatchDeleteObjects");
    g_Thread->SetPriority(Thread::kBelowNormalPriority);
    g_Thread->Run(&DeletionThreadMain, g_Stream);
}

void CleanupBatchDelete()
{
    if (g_Thread == nullptr)
        return;
    // The zero count lies behind the batches already written, so the thread deletes those first
    // and then leaves its loop. The stream must outlive the thread that reads it, hence the wait
    // before the deletes.
    WriteCount(*g_Stream, 0);
    g_Stream->SubmitWrites();
    g_Thread->WaitForExit();
    LabelDeleteObject(g_Stream, kMemThreadId);
    LabelDeleteObject(g_Thread, kMemThreadId);
    g_Stream = nullptr;
    g_Thread = nullptr;
}

void BeginDeleteBatch(DeleteBatch& batch, uint32_t count)
{
    ++g_OpenBatches;
    if (g_Stream != nullptr)
        return WriteDeleteBatch(*g_Stream, batch, count);
    batch.capacity = std::min(count, kMaxDeleteBatchCount);
    batch.filledCount = 0;
    batch.slots = static_cast<Object**>(LabelAlloc(batch.capacity * sizeof(Object*), 16, kMemBaseObjectId));
}

void EndDeleteBatch(DeleteBatch& batch)
{
    DetachUnderLock(batch);
    --g_OpenBatches;
    if (g_Stream != nullptr)
    {
        // A nested batch lies behind its outer one in the stream. Its end brings the count from 2
        // to 1 and submits nothing, since the outer slots are still being detached.
        if (g_OpenBatches == 0)
            g_Stream->SubmitWrites();
        return;
    }
    for (uint32_t i = 0; i < batch.filledCount; ++i)
    {
        if (batch.slots[i] != nullptr)
            Object::DeleteAfterPrepare(batch.slots[i]);
    }
    LabelFree(batch.slots, kMemBaseObjectId);
    batch.slots = nullptr;
}

void BatchDeleteObjects(const int32_t* instanceIDs, int count)
{
    // Each round advances by the capacity granted: 600 IDs go out as 256, 256 and 88.
    for (int first = 0; first < count;)
    {
        DeleteBatch batch;
        BeginDeleteBatch(batch, static_cast<uint32_t>(count - first));
        for (uint32_t i = 0; i < batch.capacity; ++i)
            batch.slots[i] = Object::IDToPointer(instanceIDs[first + static_cast<int>(i)]);
        batch.filledCount = batch.capacity;
        EndDeleteBatch(batch);
        first += static_cast<int>(batch.capacity);
    }
}
