// Batched object deletion: the main thread detaches objects from the object
// model in batches of at most 256 and a background thread ("BatchDeleteObjects")
// runs their destructors and frees their memory. Without that thread (before
// engine start-up) a committed batch is deleted at once on the calling thread.
#pragma once

#include <cstdint>

class CommandStreamBuffer;
class Object;

constexpr uint32_t kMaxDeleteBatchCount = 256;

// What a caller holds between BeginDeleteBatch and EndDeleteBatch: it fills
// slots[0 .. filledCount) (null entries allowed) and sets filledCount.
struct DeleteBatch
{
    uint32_t capacity = 0;
    uint32_t filledCount = 0;
    Object** slots = nullptr;
};

// Engine start-up and shutdown; the thread ends once every batch before the
// stop has been deleted.
void InitBatchDelete();
void CleanupBatchDelete();

// Reserves min(count, 256) slots.
void BeginDeleteBatch(DeleteBatch& batch, uint32_t count);
// Detaches the filled objects under the object-creation lock and hands them
// to the deletion thread. Nested batches (opened from a detach callback) are
// handed over together with the outermost one, never before it is detached.
void EndDeleteBatch(DeleteBatch& batch);

// The objects of the IDs still in the instance-ID map, in batches.
void BatchDeleteObjects(const int32_t* instanceIDs, int count);

// The stream format, shared by the thread and any reader of a stream of its
// own: a count word (0 stops the reader), padding to 8, count pointers.
void WriteDeleteBatch(CommandStreamBuffer& stream, DeleteBatch& batch, uint32_t count);
// Reads one batch and deletes its objects; false on the stop entry.
bool DeleteNextBatch(CommandStreamBuffer& stream);
