/*
 * Rebuilds navmesh tiles around obstacles in steps that must follow one another: PrepareCarving
 * compares each obstacle's version with the one it last saw and lists the touched tiles,
 * ScheduleCarving starts one RunJob per listed tile, and ApplyCarveResults waits for them and
 * swaps the tiles. m_Jobs and m_Results match by index and must not change while jobs run, as the
 * workers hold pointers to both. Obstacle handles are slots in m_Entries, which also keep the
 * bounds last carved, so that a moved or removed obstacle can mark its old place as dirty.
 */
#include "Runtime/Navigation/Carving/NavMeshCarving.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Navigation/Carving/CarveTile.h"
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Multiplied by walkableRadius, this widens a tile sideways: with a radius of 0.5, obstacles up to
// 0.7075 away count.
constexpr float kTileReach = 1.415f;

// What the carve jobs read; one carving system schedules at a time.
struct CarveJobRecord
{
    const DynamicArray<NavMeshCarving::CarveTileJob>* jobs = nullptr;
    DynamicArray<NavMeshCarving::CarveResult>* results = nullptr;
};
CarveJobRecord g_CarveJobs;

void CarveJob(void* userData, unsigned index)
{
    const CarveJobRecord& record = *static_cast<const CarveJobRecord*>(userData);
    // Each index has its own result slot, so the workers write without a lock.
    NavMeshCarving::RunJob((*record.jobs)[index], (*record.results)[index]);
}

bool Overlaps(const MinMaxAABB& a, const MinMaxAABB& b)
{
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
           a.max.z >= b.min.z;
}

// An order independent of the order obstacles joined, so that the same
// obstacles always cut the same bytes.
bool ShapeBefore(const CarveShape& a, const CarveShape& b)
{
    if (a.center.x != b.center.x)
        return a.center.x < b.center.x;
    if (a.center.z != b.center.z)
        return a.center.z < b.center.z;
    if (a.center.y != b.center.y)
        return a.center.y < b.center.y;
    // At the same centre the larger shape goes first, for example squared extents of 9 before 4.
    return SqrMagnitude(a.extents) > SqrMagnitude(b.extents);
}
}  // namespace

bool IsFiniteShape(const CarveShape& s)
{
    return IsFinite(s.center) && IsFinite(s.extents) && IsFinite(s.axisX) && IsFinite(s.axisY) && IsFinite(s.axisZ) &&
           IsFinite(s.bounds.min) && IsFinite(s.bounds.max);
}

NavMeshCarving::NavMeshCarving()
    : m_Entries(kMemAIId), m_FreeEntries(kMemAIId), m_DirtyAreas(kMemAIId), m_Jobs(kMemAIId), m_Results(kMemAIId)
{}

NavMeshCarving::~NavMeshCarving()
{
    // The jobs write into m_Results, so they have to end before it is freed.
    if (m_Fence.group != nullptr)
        SyncJobFence(m_Fence);
    FreeResults();
}

void NavMeshCarving::FreeResults()
{
    for (CarveResult& result : m_Results)
        MoxelNav::NavFree(result.data);
    m_Results.clear();
    m_Jobs.clear();
}

void NavMeshCarving::AddObstacle(NavMeshObstacle& obstacle, int32_t& handle)
{
    if (!m_FreeEntries.empty())
    {
        handle = m_FreeEntries.back();
        m_FreeEntries.pop_back();
    }
    else
    {
        handle = static_cast<int32_t>(m_Entries.size());
        m_Entries.emplace_back();
    }
    Entry& entry = m_Entries[static_cast<size_t>(handle)];
    // A reused slot still holds the previous obstacle's shape and bounds. The reset clears them,
    // and a seenVersion of -1 makes any other version count as a change.
    entry = Entry{};
    entry.obstacle = &obstacle;
    entry.seenVersion = -1;
}

void NavMeshCarving::RemoveObstacle(int32_t& handle)
{
    MOXEL_ASSERT(handle >= 0 && static_cast<size_t>(handle) < m_Entries.size());
    Entry& entry = m_Entries[static_cast<size_t>(handle)];
    MOXEL_ASSERT(entry.obstacle != nullptr);
    entry.obstacle = nullptr;
    // The bounds outlive the obstacle in m_DirtyAreas, so that the next prepare finds the tiles it
    // had cut.
    if (entry.hasCarvedBounds)
        m_DirtyAreas.push_back(entry.carvedBounds);
    entry.hasCarvedBounds = false;
    m_FreeEntries.push_back(handle);
    handle = -1;
}

void NavMeshCarving::AddSurface(uint32_t surfaceId)
{
    // The jobs read the surface map unlocked.
    MOXEL_ASSERT_MSG(!HasPendingJobs(), "a surface changed while carve jobs read the surfaces");
    m_SurfacesToCarve.insert(static_cast<int32_t>(surfaceId));
}

void NavMeshCarving::CollectShapes(const MinMaxAABB& testBox, DynamicArray<CarveShape>& shapes) const
{
    // Takes each overlapping obstacle, changed or not: a tile is rebuilt from its baked bytes and
    // would lose the cuts of those left out.
    for (const Entry& entry : m_Entries)
        if (entry.obstacle != nullptr && entry.hasCarvedBounds && Overlaps(entry.carvedBounds, testBox))
            shapes.push_back(entry.shape);
}

void NavMeshCarving::PrepareCarving()
{
    MOXEL_ASSERT_MSG(!HasPendingJobs(), "carving prepared while carve jobs are pending");
    MOXEL_ASSERT_MSG(m_Jobs.empty(), "carving prepared before the last results were applied");
    const bool anyObstacle =
        std::any_of(m_Entries.begin(), m_Entries.end(), [](const Entry& entry) { return entry.obstacle != nullptr; });
    // A surface added while there is nothing to carve stays in m_SurfacesToCarve until a later
    // call gets past this return.
    if (!anyObstacle && m_DirtyAreas.empty())
        return;

    DynamicArray<MinMaxAABB> freshAreas(kMemTempAllocId);
    for (Entry& entry : m_Entries)
    {
        if (entry.obstacle == nullptr || entry.obstacle->GetVersion() == entry.seenVersion)
            continue;
        entry.seenVersion = entry.obstacle->GetVersion();
        // The old bounds are saved before the new shape replaces them, so a moved obstacle touches
        // both the tiles it left and those it reached. If the new shape is not finite, only the
        // old place is handled.
        if (entry.hasCarvedBounds)
            m_DirtyAreas.push_back(entry.carvedBounds);
        entry.obstacle->FillCarveShape(entry.shape);
        entry.hasCarvedBounds = IsFiniteShape(entry.shape);
        if (!entry.hasCarvedBounds)
            continue;
        entry.carvedBounds = entry.shape.bounds;
        freshAreas.push_back(entry.carvedBounds);
    }
    if (freshAreas.empty() && m_DirtyAreas.empty() && m_SurfacesToCarve.empty())
        return;

    NavigationManager& manager = *GetNavigationManager();
    const MoxelNav::NavMeshParams& params = manager.GetLiveParams();
    const float reach = kTileReach * params.walkableRadius;
    DynamicArray<NavMeshTileBounds> tiles(kMemTempAllocId);
    manager.CollectTileBounds(tiles);
    const auto overlapsAny = [](const DynamicArray<MinMaxAABB>& areas, const MinMaxAABB& box) {
        return std::any_of(areas.begin(), areas.end(), [&](const MinMaxAABB& area) { return Overlaps(area, box); });
    };
    for (const NavMeshTileBounds& tile : tiles)
    {
        MinMaxAABB testBox;
        testBox.min = Vector3f(tile.bmin[0] - reach, tile.bmin[1], tile.bmin[2] - reach);
        // The top is raised so that an obstacle hanging above the tile counts: with the tile's top
        // at 3 and a walkableHeight of 2, one whose bounds start at 4.5 is still in.
        testBox.max = Vector3f(tile.bmax[0] + reach, tile.bmax[1] + params.walkableHeight, tile.bmax[2] + reach);
        // A tile under a dirty area needs a job even with no shapes left, or the old cut would
        // stay in it; other tiles without shapes are skipped. For tiles of a surface in
        // m_SurfacesToCarve this stays false.
        bool restores = false;
        if (m_SurfacesToCarve.count(static_cast<int32_t>(tile.surfaceId)) == 0)
        {
            restores = overlapsAny(m_DirtyAreas, testBox);
            if (!restores && !overlapsAny(freshAreas, testBox))
                continue;
        }
        CarveTileJob job;
        CollectShapes(testBox, job.shapes);
        if (job.shapes.empty() && !restores)
            continue;
        job.surfaceId = tile.surfaceId;
        job.x = tile.x;
        job.y = tile.y;
        m_Jobs.push_back(std::move(job));
    }
    // Until the jobs overwrite them, these read as written with no data, which ApplyCarveResults
    // would take as a tile to remove. ScheduleCarving therefore has to run in between.
    m_Results.resize_initialized(m_Jobs.size(), CarveResult{nullptr, 0, kCarveWritten});
    m_SurfacesToCarve.clear();
    m_DirtyAreas.clear();
}

void NavMeshCarving::ScheduleCarving()
{
    if (m_Jobs.empty())
        return;
    MOXEL_ASSERT(!HasPendingJobs());
    g_CarveJobs.jobs = &m_Jobs;
    g_CarveJobs.results = &m_Results;
    ScheduleJobForEach(m_Fence, CarveJob, &g_CarveJobs, static_cast<int>(m_Jobs.size()));
}

void NavMeshCarving::RunJob(const CarveTileJob& job, CarveResult& result)
{
    const NavigationManager& manager = *GetNavigationManager();
    const MoxelNav::NavMeshParams& params = manager.GetLiveParams();
    // Set first, so that a tile that is not loaded any more comes back as failed, to be logged and
    // removed.
    result = CarveResult{nullptr, 0, kCarveFailed};
    // The manager keeps only assets whose tiles addTile accepted, and
    // CarveTile relies on that.
    const NavMeshTileData* baked = manager.FindLoadedTile(job.surfaceId, job.x, job.y);
    if (baked == nullptr)
        return;
    DynamicArray<CarveShape> sorted(job.shapes);
    std::sort(sorted.begin(), sorted.end(), ShapeBefore);
    unsigned char* data = nullptr;
    int size = 0;
    result.status = CarveTile(data, size, baked->m_MeshData.data(), static_cast<int>(baked->m_MeshData.size()),
                              static_cast<int>(sorted.size()), sorted.data(), params.walkableHeight,
                              params.walkableRadius, params.tileSize);
    result.data = data;
    result.size = size;
}

void NavMeshCarving::ApplyCarveResults()
{
    if (m_Fence.group != nullptr)
        SyncJobFence(m_Fence);
    NavigationManager& manager = *GetNavigationManager();
    for (size_t i = 0; i < m_Jobs.size(); ++i)
    {
        const CarveTileJob& job = m_Jobs[i];
        CarveResult& result = m_Results[i];
        if (result.status == kCarveUnchanged)
        {
            manager.RestoreTile(job.surfaceId, job.x, job.y);
            continue;
        }
        if (result.status == kCarveFailed)
            LogError(FormatString("Carving NavMesh tile (%i, %i) of surface %u failed - the tile was removed.",
                                  static_cast<int>(job.x), static_cast<int>(job.y), job.surfaceId)
                         .c_str());
        // After a failed or empty result the tile stays out; otherwise the carved one takes its
        // place.
        manager.RemoveTile(job.surfaceId, job.x, job.y);
        if (result.status == kCarveWritten && result.data != nullptr && result.size > 0)
        {
            manager.AddCarvedTile(result.data, result.size, job.surfaceId);
            // The buffer has been handed over; clearing the pointer keeps FreeResults from freeing
            // it.
            result.data = nullptr;
        }
    }
    FreeResults();
}
