// PathRequestQueue: the crowd's single sliced path solver. One request at a
// time owns the slot; each update advances its search by an iteration
// budget, and a finished result waits two more updates to be read.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"
#include "Runtime/Numerics/Vector3.h"

class PathRequestQueue
{
public:
    PathRequestQueue() = default;
    ~PathRequestQueue();
    PathRequestQueue(const PathRequestQueue&) = delete;
    PathRequestQueue& operator=(const PathRequestQueue&) = delete;

    bool Init(int growthStep, int maxNodes, const MoxelNav::dtNavMesh* navMesh);
    // 0 while the slot is busy.
    uint32_t Request(MoxelNav::NavPolyRef startRef, MoxelNav::NavPolyRef endRef, const Vector3f& startPos,
                     const Vector3f& endPos, const MoxelNav::dtQueryFilter& filter);
    void Update(int maxIterations, int& iterationsUsed);
    MoxelNav::NavStatus GetRequestStatus(uint32_t handle) const;
    int GetPathCount(uint32_t handle) const;
    // Frees the slot.
    MoxelNav::NavStatus GetResult(uint32_t handle, MoxelNav::NavPolyRef* references, int& count, Vector3f& endPos,
                                  uint32_t& changeCounter, int maxCount);
    void ClearRecordedCounter(uint32_t handle);
    void Clear();
    // Lets go of the navmesh: the query goes, and Init must run again.
    void ReleaseQuery();

    uint32_t GetNextHandle() const { return m_NextHandle; }
    void SetNextHandle(uint32_t handle) { m_NextHandle = handle == 0 ? 1 : handle; }

private:
    struct Slot
    {
        uint32_t handle = 0;
        Vector3f startPos{0.0f, 0.0f, 0.0f};
        Vector3f endPos{0.0f, 0.0f, 0.0f};
        MoxelNav::NavPolyRef startRef = 0;
        MoxelNav::NavPolyRef endRef = 0;
        DynamicArray<MoxelNav::NavPolyRef> path{kMemAIId};
        int pathCount = 0;
        int pathCapacity = 0;
        MoxelNav::NavStatus status = 0;
        int keepAlive = 0;
        uint32_t changeCounter = 0;
        MoxelNav::dtQueryFilter filter = {};
    };

    Slot m_Slot;
    uint32_t m_NextHandle = 1;
    int m_GrowthStep = 32;
    MoxelNav::dtNavMeshQuery* m_Query = nullptr;
    const MoxelNav::dtNavMesh* m_NavMesh = nullptr;
};
