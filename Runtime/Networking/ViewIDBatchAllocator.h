// ViewIDBatchAllocator: the batches of allocated view IDs. A server numbers
// batches and remembers which player owns each; a client keeps the batches
// it was given and their free ranges. Batch numbers come from the network,
// so every batch is checked against what the packed form of an ID can hold
// (below 2^29) and a server hands a player only so many batches.
#pragma once

#include <cstdint>
#include <vector>

class NetworkViewID;

class ViewIDBatchAllocator
{
public:
    static constexpr uint32_t kDefaultBatchSize = 50;
    static constexpr int32_t kDefaultMinimumCount = 100;
    // The allocated IDs the packed form can hold: 0 .. kAllocatedIDLimit - 1.
    static constexpr uint64_t kAllocatedIDLimit = uint64_t{1} << 29;
    // Far above what a game asks for, and it stops a player that asks
    // without end from growing the owner table without end.
    static constexpr uint32_t kDefaultMaxBatchesPerPlayer = 1024;

    struct FreeRange
    {
        uint32_t firstID;
        uint32_t count;
    };

    ViewIDBatchAllocator() { Reset(kDefaultBatchSize, kDefaultMinimumCount, 0, -1); }

    // Sets the four values and forgets every batch and pending request.
    void Reset(uint32_t batchSize, int32_t minimumCount, int32_t serverPlayer, int32_t ownPlayer);

    // Server: numbers the next batch for playerIndex. False, with nothing
    // changed, when the player holds the most batches allowed or the batch's
    // IDs would reach the packed form's limit.
    bool AllocateBatch(int32_t playerIndex, uint32_t& batchNumber);
    // Client: takes a batch the server gave. False, with nothing changed,
    // when its IDs would reach the packed form's limit.
    bool AddBatch(uint32_t batchNumber);
    // Whether every ID of the batch fits the packed form.
    bool IsBatchInRange(uint32_t batchNumber) const;

    // Who owns an ID: the server player for a scene ID; on a server the
    // batch's owner (-1 for a batch never numbered); on a client this peer
    // for its own batches and the server player for any other.
    int32_t FindOwner(const NetworkViewID& id) const;

    // How many batches give at least minimumCount IDs (1 with no batch size).
    static uint32_t BatchesForMinimumCount(int32_t minimumCount, uint32_t batchSize);

    void SetMaxBatchesPerPlayer(uint32_t maxBatches) { m_MaxBatchesPerPlayer = maxBatches; }
    uint32_t GetBatchSize() const { return m_BatchSize; }
    int32_t GetMinimumCount() const { return m_MinimumCount; }
    int32_t GetServerPlayer() const { return m_ServerPlayer; }
    int32_t GetOwnPlayer() const { return m_OwnPlayer; }
    int32_t GetPendingRequests() const { return m_PendingRequests; }
    void AddPendingRequest() { ++m_PendingRequests; }
    // A batch arrived for a request.
    void ResolvePendingRequest() { --m_PendingRequests; }
    const std::vector<int32_t>& GetBatchOwners() const { return m_BatchOwners; }
    const std::vector<uint32_t>& GetOwnBatches() const { return m_OwnBatches; }
    const std::vector<FreeRange>& GetFreeRanges() const { return m_FreeRanges; }

private:
    std::vector<int32_t> m_BatchOwners;
    std::vector<uint32_t> m_OwnBatches;
    std::vector<FreeRange> m_FreeRanges;
    uint32_t m_BatchSize = kDefaultBatchSize;
    int32_t m_MinimumCount = kDefaultMinimumCount;
    int32_t m_PendingRequests = 0;
    int32_t m_OwnPlayer = -1;
    int32_t m_ServerPlayer = 0;
    uint32_t m_MaxBatchesPerPlayer = kDefaultMaxBatchesPerPlayer;
};
