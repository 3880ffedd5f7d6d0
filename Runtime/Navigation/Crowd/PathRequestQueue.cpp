// The path solver's slot: request, sliced search, result and keep-alive.
#include "Runtime/Navigation/Crowd/PathRequestQueue.h"

#include <algorithm>

using namespace MoxelNav;

namespace
{
// Updates a final result survives unread before its slot is freed.
constexpr int kResultKeepAlive = 2;

// Neither status 0, a request not begun yet, nor a search still running counts as final.
bool IsFinal(NavStatus status) { return (status & (NavStatusSuccess | NavStatusFailure)) != 0; }
}  // namespace

PathRequestQueue::~PathRequestQueue() { dtNavMeshQuery::destroy(m_Query); }

bool PathRequestQueue::Init(int growthStep, int maxNodes, const dtNavMesh* navMesh)
{
    dtNavMeshQuery::destroy(m_Query);
    m_Query = navMesh != nullptr ? dtNavMeshQuery::create(navMesh, maxNodes) : nullptr;
    m_NavMesh = navMesh;
    // Update divides by the step when it grows the buffer, so it must not be 0.
    m_GrowthStep = std::max(growthStep, 1);
    m_Slot.path.clear();
    m_Slot.path.resize_initialized(static_cast<size_t>(m_GrowthStep), 0);
    m_Slot.pathCapacity = m_GrowthStep;
    m_Slot.pathCount = 0;
    Clear();
    return m_Query != nullptr;
}

uint32_t PathRequestQueue::Request(NavPolyRef startRef, NavPolyRef endRef, const Vector3f& startPos,
                                   const Vector3f& endPos, const dtQueryFilter& filter)
{
    if (m_Slot.handle != 0)
        return 0;
    const uint32_t handle = m_NextHandle;
    // Handles skip 0, which marks a free slot: 0xFFFFFFFF is followed by 1.
    m_NextHandle = m_NextHandle == 0xFFFFFFFFu ? 1 : m_NextHandle + 1;
    m_Slot.handle = handle;
    m_Slot.startRef = startRef;
    m_Slot.endRef = endRef;
    m_Slot.startPos = startPos;
    m_Slot.endPos = endPos;
    m_Slot.status = 0;
    m_Slot.pathCount = 0;
    m_Slot.keepAlive = 0;
    m_Slot.filter = filter;
    return handle;
}

// One call can begin, step and finish a search, since each stage runs on into the next as soon as
// the status allows. A live query implies a navmesh, so checking m_Query covers both pointers.
void PathRequestQueue::Update(int maxIterations, int& iterationsUsed)
{
    iterationsUsed = 0;
    if (m_Slot.handle == 0 || m_Query == nullptr)
        return;
    if (IsFinal(m_Slot.status))
    {
        // The comparison sees 0, 1 and then 2, so the third update after the finishing one frees
        // the slot.
        if (m_Slot.keepAlive++ >= kResultKeepAlive)
            Clear();
        return;
    }
    int remaining = maxIterations;
    if (m_Slot.status == 0)
    {
        m_Slot.status = m_Query->beginPathSearch(m_Slot.startRef, m_Slot.endRef, &m_Slot.startPos.x, &m_Slot.endPos.x,
                                                 m_Slot.filter);
        // Recorded as the search begins, so a navmesh change while it runs still shows when the
        // counter is compared later.
        m_Slot.changeCounter = m_NavMesh->changeCounter();
    }
    if (NavStatusInProgressNow(m_Slot.status))
    {
        int done = 0;
        m_Slot.status = m_Query->stepPathSearch(remaining, &done);
        remaining -= done;
    }
    if (NavStatusSucceeded(m_Slot.status))
    {
        int count = 0;
        m_Slot.status = m_Query->endPathSearch(&count);
        if (NavStatusSucceeded(m_Slot.status) && count > m_Slot.pathCapacity)
        {
            // Rounds up to whole growth steps: 70 polygons at a step of 32 give (70 + 31) / 32 *
            // 32 = 96.
            const int capacity = (count + m_GrowthStep - 1) / m_GrowthStep * m_GrowthStep;
            m_Slot.path.resize_initialized(static_cast<size_t>(capacity), 0);
            m_Slot.pathCapacity = capacity;
        }
        m_Slot.status = m_Query->copyPathSearchResult(m_Slot.path.data(), &m_Slot.pathCount, m_Slot.pathCapacity);
    }
    iterationsUsed = maxIterations - remaining;
}

NavStatus PathRequestQueue::GetRequestStatus(uint32_t handle) const
{
    // A free slot has handle 0 as well, so 0 must not match. A handle whose result has expired
    // reads as failed.
    return handle != 0 && handle == m_Slot.handle ? m_Slot.status : NavStatusFailure;
}

int PathRequestQueue::GetPathCount(uint32_t handle) const
{
    return handle != 0 && handle == m_Slot.handle ? m_Slot.pathCount : 0;
}

// Success means only that the handle matched, so a caller has to check GetRequestStatus first:
// before Update has copied a path the count is 0, and the slot is given up all the same. A path
// longer than maxCount keeps its first polygons.
NavStatus PathRequestQueue::GetResult(uint32_t handle, NavPolyRef* references, int& count, Vector3f& endPos,
                                      uint32_t& changeCounter, int maxCount)
{
    if (handle == 0 || handle != m_Slot.handle)
        return NavStatusFailure;
    m_Slot.handle = 0;
    m_Slot.status = 0;
    count = std::min(m_Slot.pathCount, maxCount);
    std::copy(m_Slot.path.begin(), m_Slot.path.begin() + count, references);
    endPos = m_Slot.endPos;
    changeCounter = m_Slot.changeCounter;
    return NavStatusSuccess;
}

void PathRequestQueue::ClearRecordedCounter(uint32_t handle)
{
    // PolyCorridor::IsStale takes 0 as stale, so a corridor given this counter is stale from the
    // start.
    if (handle != 0 && handle == m_Slot.handle && NavStatusInProgressNow(m_Slot.status))
        m_Slot.changeCounter = 0;
}

void PathRequestQueue::Clear()
{
    // m_NextHandle runs on, so an old handle does not match the next request.
    m_Slot.handle = 0;
    m_Slot.status = 0;
}

void PathRequestQueue::ReleaseQuery()
{
    Clear();
    dtNavMeshQuery::destroy(m_Query);
    // Nulled so that the destructor does not destroy the query again and Update returns early.
    m_Query = nullptr;
    m_NavMesh = nullptr;
}
