// NavMeshCarving: cuts resting obstacles out of the live navmesh. It keeps
// the carving obstacles, notices when one changes, rebuilds every affected
// tile from its baked bytes with all obstacles touching it (one job per
// tile, on worker threads, between hook 2 of one frame and hook 1 of the
// next) and swaps the rebuilt tiles in. Baked tiles are never changed: a
// tile no obstacle touches any more gets its baked bytes back.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Threading/JobFence.h"

// Shapes that scripts or data gave non-finite numbers would reach the
// welder's float-to-integer cells; PrepareCarving does not carve them.
bool IsFiniteShape(const CarveShape& shape);

class NavMeshCarving
{
public:
    struct CarveTileJob
    {
        CarveTileJob() : shapes(kMemTempAllocId) {}
        uint32_t surfaceId = 0;
        int32_t x = 0;
        int32_t y = 0;
        DynamicArray<CarveShape> shapes;
    };
    struct CarveResult
    {
        unsigned char* data;
        int32_t size;
        int32_t status;  // a CarveStatus
    };

    NavMeshCarving();
    ~NavMeshCarving();
    NavMeshCarving(const NavMeshCarving&) = delete;
    NavMeshCarving& operator=(const NavMeshCarving&) = delete;

    void AddObstacle(NavMeshObstacle& obstacle, int32_t& handle);
    void RemoveObstacle(int32_t& handle);
    // The surface's tiles are all considered on the next prepare.
    void AddSurface(uint32_t surfaceId);

    // Picks the tiles to rebuild. Not while jobs are pending.
    void PrepareCarving();
    void ScheduleCarving();
    // Waits for the jobs and swaps their tiles into the navmesh.
    void ApplyCarveResults();

    bool HasPendingJobs() const { return m_Fence.group != nullptr; }
    const DynamicArray<CarveTileJob>& GetJobs() const { return m_Jobs; }

    // One rebuild, as a carve job runs it: shapes sorted, the baked tile
    // found through the navigation manager.
    static void RunJob(const CarveTileJob& job, CarveResult& result);

private:
    struct Entry
    {
        CarveShape shape;
        MinMaxAABB carvedBounds;
        bool hasCarvedBounds;
        NavMeshObstacle* obstacle;
        int32_t seenVersion;
    };

    void CollectShapes(const MinMaxAABB& testBox, DynamicArray<CarveShape>& shapes) const;
    void FreeResults();

    DynamicArray<Entry> m_Entries;
    DynamicArray<int32_t> m_FreeEntries;
    DynamicArray<MinMaxAABB> m_DirtyAreas;
    std::set<int32_t> m_SurfacesToCarve;
    DynamicArray<CarveTileJob> m_Jobs;
    DynamicArray<CarveResult> m_Results;
    JobFence m_Fence;
};
