// Batches of allocated view IDs, numbered by the server, held by clients.
#include "Runtime/Networking/ViewIDBatchAllocator.h"

#include <algorithm>

#include "Runtime/Networking/NetworkViewID.h"

// The per-player batch limit is not among the values set here and keeps its setting across a
// reset.
void ViewIDBatchAllocator::Reset(uint32_t batchSize, int32_t minimumCount, int32_t serverPlayer, int32_t ownPlayer)
{
    m_BatchSize = batchSize;
    m_MinimumCount = minimumCount;
    m_ServerPlayer = serverPlayer;
    m_OwnPlayer = ownPlayer;
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_FreeRanges.clear();
    m_PendingRequests = 0;
}

bool ViewIDBatchAllocator::IsBatchInRange(uint32_t batchNumber) const
{
    // The product is the first ID after the batch, computed in 64 bits so that a huge batch number
    // cannot wrap round and pass. With 50 IDs per batch, 10737417 is the last number accepted: its
    // batch ends before 536870900, under the limit of 536870912.
    return (static_cast<uint64_t>(batchNumber) + 1) * m_BatchSize <= kAllocatedIDLimit;
}

bool ViewIDBatchAllocator::AllocateBatch(int32_t playerIndex, uint32_t& batchNumber)
{
    const auto held = static_cast<uint32_t>(std::count(m_BatchOwners.begin(), m_BatchOwners.end(), playerIndex));
    // A batch's number is its index in the owner table, which is how FindOwner gets from an ID to
    // a player.
    const auto next = static_cast<uint32_t>(m_BatchOwners.size());
    if (held >= m_MaxBatchesPerPlayer || !IsBatchInRange(next))
        return false;
    m_BatchOwners.push_back(playerIndex);
    batchNumber = next;
    return true;
}

bool ViewIDBatchAllocator::AddBatch(uint32_t batchNumber)
{
    if (!IsBatchInRange(batchNumber))
        return false;
    m_OwnBatches.push_back(batchNumber);
    // The range check above keeps this 32-bit product from overflowing.
    m_FreeRanges.push_back({batchNumber * m_BatchSize, m_BatchSize});
    return true;
}

int32_t ViewIDBatchAllocator::FindOwner(const NetworkViewID& id) const
{
    if (id.IsSceneID())
        return m_ServerPlayer;
    // With batches of 50, ID 120 lies in batch 2.
    const uint32_t batch = m_BatchSize == 0 ? 0 : id.GetIDNumber() / m_BatchSize;
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    const bool own = std::find(m_OwnBatches.begin(), m_OwnBatches.end(), batch) != m_OwnBatches.end();
    return own ? m_OwnPlayer : m_ServerPlayer;
}

uint32_t ViewIDBatchAllocator::BatchesForMinimumCount(int32_t minimumCount, uint32_t batchSize)
{
    if (batchSize == 0 || minimumCount <= 0)
        return 1;
    // Rounds up without a sum that could overflow: 100 IDs in batches of 50 need 99 / 50 + 1 = 2
    // batches, 101 need 3.
    return static_cast<uint32_t>(minimumCount - 1) / batchSize + 1;
}
