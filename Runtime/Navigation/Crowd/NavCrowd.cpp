// The crowd's pools, members, obstacles, move requests, path serving and
// repair, and the order of its step.
#include "Runtime/Navigation/Crowd/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Navigation/Crowd/CrowdMath.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/ObstacleShapes.h"
#include "Runtime/Threading/JobScheduling.h"

using namespace MoxelNav;
using CrowdMath::DistanceXZ;

namespace
{
// CheckPathValidity tests at most this many polygons from the start of a corridor, so a blockage
// further on is met only as the member gets nearer. The same number decides whether a repaired
// corridor is short enough to ask for a new search.
constexpr int kLookAheadPolygons = 8;
// The scan for a way back onto the path runs from the polygon after the blocked one, index m, up
// to but not including m + 21, so it looks at 20 polygons at most.
constexpr int kRepairSearchSpan = 21;
constexpr int kRepairIterations = 128;
constexpr int kRepairPathRoom = 128;
constexpr float kTopologyOptimizeSeconds = 0.5f;
// Bits of a member slot's flags that AddMember carries over from the slot's former use; the others
// are cleared.
constexpr uint8_t kPreservedFlags = 0xC0;

// One query per possible job, for the whole process.
dtNavMeshQuery* g_CrowdJobQueries[NavCrowd::kMaxJobs] = {};

void DestroyJobQueries()
{
    for (dtNavMeshQuery*& query : g_CrowdJobQueries)
    {
        dtNavMeshQuery::destroy(query);
        query = nullptr;
    }
}

bool PolygonPasses(const dtNavMesh& mesh, NavPolyRef reference, const dtQueryFilter& filter)
{
    return filter.passes(mesh.polyFlags(reference));
}
}  // namespace

// A job passes its slice index, so two jobs of one pass never work on the same query. A query
// holds the state of its search, which makes sharing one between running jobs impossible.
dtNavMeshQuery* NavCrowd::JobQuery(int job)
{
    MOXEL_ASSERT_MSG(job >= 0 && job < kMaxJobs, "not a crowd job");
    return g_CrowdJobQueries[job];
}

NavCrowd::NavCrowd()
{
    m_DefaultFilter = MakeUniformQueryFilter(0xFFFFFFFFu);
    for (AvoidanceQuality& quality : m_Quality)
        quality = AvoidanceQuality{0.7f, 0.2f, 0.1f, 2.0f, 7, 3, 3, 0};
}

NavCrowd::~NavCrowd()
{
    FreeAll();
    dtNavMeshQuery::destroy(m_Query);
    DestroyJobQueries();
}

// Leaves both pools with capacity 0 and a free head of 0. A head equal to the capacity means an
// empty free list, so the next AddMember or AddObstacle grows its pool first. All handles given
// out before are void.
void NavCrowd::FreeAll()
{
    for (CrowdMember& member : m_Members)
        member.corridor.Free();
    m_Members.clear();
    m_Links.clear();
    m_Filters.clear();
    m_ActiveMembers.clear();
    m_Waiting.clear();
    m_Obstacles.clear();
    m_ActiveObstacles.clear();
    m_MemberCapacity = m_FreeMember = m_ActiveMemberCount = 0;
    m_ObstacleCapacity = m_FreeObstacle = m_ActiveObstacleCount = 0;
    m_TraversedLinks.clear();
    m_CurrentRequest = 0;
}

// The pools double from 0 through 1, 2, 4 and so on, so the capacity ends at a power of two: a
// request for 5 members gives 8 slots for members and 8 for obstacles. The avoidance qualities
// also return to their defaults, so custom levels have to be set after this call.
bool NavCrowd::Resize(int members)
{
    FreeAll();
    for (AvoidanceQuality& quality : m_Quality)
        quality = AvoidanceQuality{0.7f, 0.2f, 0.1f, 2.0f, 7, 3, 3, 0};
    m_DefaultFilter = MakeUniformQueryFilter(0xFFFFFFFFu);
    while (m_MemberCapacity < members)
        GrowMembers();
    while (m_ObstacleCapacity < members)
        GrowObstacles();
    m_ScratchPath.clear();
    m_ScratchPath.resize_initialized(kPathGrowthStep, 0);
    return true;
}

// Needed before members can be added, as AddMember refuses while m_Query is null. The path queue
// gets the whole of maxNodes, but the crowd's own query is capped: 4096 nodes asked for give it
// 512. A false result can leave part of the set-up done.
bool NavCrowd::Init(const dtNavMesh* navMesh, const HeightMeshQuery* heightQuery, int maxNodes, float placementSize)
{
    m_NavMesh = navMesh;
    m_HeightQuery = heightQuery;
    if (!m_PathQueue.Init(kPathGrowthStep, maxNodes, navMesh))
        return false;
    dtNavMeshQuery::destroy(m_Query);
    m_Query = dtNavMeshQuery::create(navMesh, std::min(maxNodes, kCrowdQueryNodes));
    if (m_Query == nullptr)
        return false;
    DestroyJobQueries();
    for (dtNavMeshQuery*& query : g_CrowdJobQueries)
    {
        query = dtNavMeshQuery::create(navMesh, kJobQueryNodes);
        if (query == nullptr)
            return false;
    }
    // The box in which findNearestPoly looks for a polygon around a point, used for placement,
    // targets and repairs alike. A placementSize of 0.5 gives (1.0, 0.75, 1.0).
    m_PlacementExtents = Vector3f(2.0f * placementSize, 1.5f * placementSize, 2.0f * placementSize);
    m_CurrentRequest = 0;
    return true;
}

// Once m_Query is null, AddMember and RequestMoveTarget return false, WarpMember only writes the
// position, and Update stops after it has gathered the active members. Init has to run again
// before the crowd can move.
void NavCrowd::ReleaseNavMesh()
{
    m_PathQueue.ReleaseQuery();
    m_CurrentRequest = 0;
    m_Waiting.clear();
    dtNavMeshQuery::destroy(m_Query);
    m_Query = nullptr;
    DestroyJobQueries();
    m_NavMesh = nullptr;
    m_HeightQuery = nullptr;
}

// Doubles the pool and chains the new slots into the free list. Growing may move the records, so a
// CrowdMember reference taken earlier must not be used afterwards; AddMember takes its own only
// after this call.
bool NavCrowd::GrowMembers()
{
    const int oldCapacity = m_MemberCapacity;
    const int capacity = std::max(oldCapacity * 2, 1);
    m_Members.resize_initialized(capacity);
    m_Links.resize_initialized(capacity);
    m_Filters.resize_initialized(capacity, m_DefaultFilter);
    m_ActiveMembers.resize_initialized(capacity, 0);
    m_Waiting.reserve(capacity);
    for (int i = oldCapacity; i < capacity; ++i)
    {
        // A free slot keeps the index of the next free slot in neighbourCount. Growing from 4 to 8
        // writes 5, 6, 7 and 8 into slots 4 to 7, and the last value, equal to the new capacity,
        // marks the end of the list.
        m_Members[i].neighbourCount = i + 1;
        m_Members[i].flags = 0;
    }
    // The old free list ends at the old capacity, which is the first new record.
    m_FreeMember = m_FreeMember == oldCapacity ? oldCapacity : m_FreeMember;
    m_MemberCapacity = capacity;
    RecreateGrid();
    return true;
}

// The free head needs no change here: a list that ended at the old capacity now runs on into the
// first new slot, which has just that index.
bool NavCrowd::GrowObstacles()
{
    const int oldCapacity = m_ObstacleCapacity;
    const int capacity = std::max(oldCapacity * 2, 1);
    m_Obstacles.resize_initialized(capacity);
    m_ActiveObstacles.resize_initialized(capacity, 0);
    for (int i = oldCapacity; i < capacity; ++i)
        m_Obstacles[i].nextFree = i + 1;
    m_ObstacleCapacity = capacity;
    RecreateGrid();
    return true;
}

void NavCrowd::RecreateGrid() { m_Grid.Init(8 * (m_MemberCapacity + m_ObstacleCapacity)); }

// Snaps the position to the nearest polygon that the member's mask allows and takes a slot only
// when one is found. On any failure the handle is -1 and the free list still holds the slot.
bool NavCrowd::AddMember(const Vector3f& position, const CrowdMemberParams& params, CrowdMemberHandle& handle)
{
    handle = -1;
    if (m_Query == nullptr)
        return false;
    // Starting from the default filter drops the area costs that a former member of the slot may
    // have set; SetMemberAreaCosts has to be called again for the new one.
    dtQueryFilter filter = m_DefaultFilter;
    filter.includeMask = params.walkableMask;
    NavPolyRef reference = 0;
    Vector3f nearest = position;
    m_Query->findNearestPoly(&position.x, &m_PlacementExtents.x, filter, &reference, &nearest.x);
    if (reference == 0)
        return false;
    if (m_HeightQuery != nullptr)
        m_HeightQuery->AdjustHeight(nearest);
    if (m_FreeMember >= m_MemberCapacity && !GrowMembers())
        return false;
    const int index = m_FreeMember;
    CrowdMember& member = m_Members[index];
    // This comes before the slot leaves the free list, so a corridor that can't be set up doesn't
    // lose the slot.
    if (!member.corridor.Init(m_NavMesh, kPathGrowthStep))
        return false;
    m_Filters[index] = filter;
    // The next free index has to be read out before neighbourCount is set to 0 below and takes on
    // its normal meaning.
    m_FreeMember = member.neighbourCount;
    handle = index;
    member.corridor.Reset(reference, nearest);
    member.walls.Reset();
    member.params = params;
    member.neighbourCount = 0;
    member.cornerCount = 0;
    member.position = nearest;
    member.displacement = member.desiredVelocity = member.velocity = member.newVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    member.topologyTimer = 0.0f;
    member.desiredSpeed = 0.0f;
    member.remainingDistance = -1.0f;
    member.state = MemberIdle;
    member.flags = static_cast<uint8_t>((member.flags & kPreservedFlags) | CrowdMember::kActive);
    member.requestState = RequestNone;
    member.targetRef = 0;
    // Update replans towards requestedTarget, so a member that was never given a target and loses
    // its path asks for the spot where it was placed, not for a point left by the slot's former
    // member.
    member.requestedTarget = nearest;
    m_Links[index] = LinkTraversal{};
    return true;
}

// Undoes everything the member holds in shared state, namely its off-mesh link, its corridor and
// its place among the path requests, and then puts the slot at the head of the free list, where
// the next AddMember takes it. The caller's handle becomes -1.
void NavCrowd::RemoveMember(CrowdMemberHandle& handle)
{
    MOXEL_ASSERT_MSG(handle >= 0 && handle < m_MemberCapacity, "not a crowd member handle");
    const int index = handle;
    CrowdMember& member = m_Members[index];
    // Done while the link is still on record, so that it leaves m_TraversedLinks and no longer
    // counts as being crossed.
    EndTraversal(index);
    member.flags &= ~CrowdMember::kActive;
    member.corridor.Free();
    if (member.requestState != RequestNone)
    {
        // Only a member in RequestWaiting has a search in the shared solver. One that is still
        // pending has merely a place in m_Waiting, and clearing the queue for it would throw away
        // the search of another member.
        const bool searching = member.requestState == RequestWaiting;
        RemoveWaiting(index);
        if (searching)
        {
            m_PathQueue.Clear();
            m_CurrentRequest = 0;
        }
    }
    member.requestState = RequestNone;
    member.neighbourCount = m_FreeMember;
    m_FreeMember = index;
    handle = -1;
}

void NavCrowd::UpdateMemberParams(CrowdMemberHandle handle, const CrowdMemberParams& params)
{
    CrowdMember& member = GetMember(handle);
    member.params = params;
    dtQueryFilter& filter = m_Filters[handle];
    // An unchanged mask leaves the corridor alone, so other parameters can be updated often
    // without marking the path stale.
    if (filter.includeMask == params.walkableMask)
        return;
    filter.includeMask = params.walkableMask;
    // The path was planned under the old mask. A member inside a single polygon, with no corners
    // and a complete path, has no route that could be outdated.
    if (member.cornerCount > 0 || member.corridor.GetCount() > 1 || member.corridor.IsPartial())
        member.corridor.SetStale(true);
    // m_CurrentRequest belongs to the one search in the solver, so it may be touched here only
    // when this member is the one waiting for it.
    if (member.requestState == RequestWaiting && NavStatusInProgressNow(m_PathQueue.GetRequestStatus(m_CurrentRequest)))
        m_PathQueue.ClearRecordedCounter(m_CurrentRequest);
}

// Costs beyond kNavAreaCount are ignored, and a shorter list leaves the remaining areas as they
// were. The present corridor isn't marked stale; the new costs count from the next search that
// uses this filter.
void NavCrowd::SetMemberAreaCosts(CrowdMemberHandle handle, const float* costs, int count)
{
    if (count <= 0)
        return;
    dtQueryFilter& filter = m_Filters[handle];
    std::copy(costs, costs + std::min(count, kNavAreaCount), filter.areaCost);
}

// An idle member is attached to the navmesh again at the new place; in any other state only its
// position and remaining distance change.
void NavCrowd::WarpMember(CrowdMemberHandle handle, const Vector3f& position)
{
    CrowdMember& member = GetMember(handle);
    member.position = position;
    member.remainingDistance = -1.0f;
    if (member.state != MemberIdle || m_Query == nullptr)
        return;
    // The corridor is moved first, because the Reset after it takes the polygon and position that
    // the move arrived at and cuts the path down to that one polygon. The member then copies the
    // corridor's position, so the two agree.
    member.corridor.MovePosition(position, *m_Query, m_Filters[handle]);
    member.corridor.Reset(member.corridor.GetFirstPoly(), member.corridor.GetPosition());
    member.position = member.corridor.GetPosition();
    member.cornerCount = 0;
}

// The raw target and kHasTarget are stored even when no polygon is near it, so that a later replan
// can try the same point again. In that case the result is false and the member's state stays as
// it was.
bool NavCrowd::RequestMoveTarget(CrowdMemberHandle handle, const Vector3f& position)
{
    CrowdMember& member = GetMember(handle);
    member.requestedTarget = position;
    member.flags |= CrowdMember::kHasTarget;
    NavPolyRef reference = 0;
    Vector3f nearest = position;
    if (m_Query != nullptr)
        m_Query->findNearestPoly(&position.x, &m_PlacementExtents.x, m_Filters[handle], &reference, &nearest.x);
    if (reference == 0)
    {
        member.targetRef = 0;
        return false;
    }
    Request(handle, reference, nearest);
    // A member crossing an off-mesh link keeps that state until the traversal ends; its request is
    // queued all the same.
    if (member.state != MemberOnLink)
        member.state = MemberWalking;
    return true;
}

// What happens depends on how far an earlier request has come. A pending one just gets the new
// polygon and keeps its place in line. A running search goes on if the polygon is the same,
// otherwise it is cancelled and the member lines up again at the end. With no request open, a
// sound corridor to the same polygon only has its end point moved, and anything else is queued.
void NavCrowd::Request(int index, NavPolyRef reference, const Vector3f& point)
{
    CrowdMember& member = m_Members[index];
    if (member.requestState == RequestPending)
    {
        member.targetRef = reference;
        return;
    }
    if (member.requestState == RequestWaiting)
    {
        if (reference == member.targetRef)
            return;
        m_PathQueue.Clear();
        m_CurrentRequest = 0;
        RemoveWaiting(index);
    }
    else if (reference == member.targetRef && !member.corridor.IsStale() && member.corridor.IsValid())
    {
        // A broken corridor is searched again even for the same end, or a
        // member whose search failed would never plan again.
        member.corridor.SetTargetIfSameEnd(reference, point);
        return;
    }
    m_Waiting.push_back(index);
    member.targetRef = reference;
    member.requestState = RequestPending;
    member.flags |= CrowdMember::kQueued;
}

void NavCrowd::RemoveWaiting(int index)
{
    const auto found = std::find(m_Waiting.begin(), m_Waiting.end(), index);
    if (found != m_Waiting.end())
        m_Waiting.erase(found);
}

const CrowdMember& NavCrowd::GetMember(CrowdMemberHandle handle) const
{
    MOXEL_ASSERT_MSG(handle >= 0 && handle < m_MemberCapacity, "not a crowd member handle");
    return m_Members[handle];
}

CrowdMember& NavCrowd::GetMember(CrowdMemberHandle handle)
{
    MOXEL_ASSERT_MSG(handle >= 0 && handle < m_MemberCapacity, "not a crowd member handle");
    return m_Members[handle];
}

NavPolyRef NavCrowd::GetMemberLinkRef(CrowdMemberHandle handle) const { return GetLinkTraversal(handle).linkRef; }

void NavCrowd::SetMemberLinkRef(CrowdMemberHandle handle, NavPolyRef reference)
{
    // Called for its handle check alone; the returned member isn't used.
    GetMember(handle);
    m_Links[handle].linkRef = reference;
}

const LinkTraversal& NavCrowd::GetLinkTraversal(CrowdMemberHandle handle) const
{
    GetMember(handle);
    return m_Links[handle];
}

const dtQueryFilter& NavCrowd::GetMemberFilter(CrowdMemberHandle handle) const
{
    GetMember(handle);
    return m_Filters[handle];
}

// Does nothing for a member without a link, so RemoveMember can call it for any member. Otherwise
// the link is released for others and the member is walking again.
void NavCrowd::EndTraversal(int index)
{
    LinkTraversal& link = m_Links[index];
    if (link.linkRef == 0)
        return;
    m_TraversedLinks.erase(link.linkRef);
    link.linkRef = 0;
    CrowdMember& member = m_Members[index];
    member.state = MemberWalking;
    member.remainingDistance = -1.0f;
}

bool NavCrowd::AddObstacle(CrowdObstacleHandle& handle)
{
    if (m_FreeObstacle >= m_ObstacleCapacity && !GrowObstacles())
    {
        handle = -1;
        return false;
    }
    handle = m_FreeObstacle;
    CrowdObstacle& obstacle = m_Obstacles[handle];
    // Has to be read before the record is reset on the next line, which overwrites nextFree.
    m_FreeObstacle = obstacle.nextFree;
    obstacle = CrowdObstacle{};
    // Any kind but kFree makes Update count the slot as an obstacle, so a new one is already
    // active as a capsule before its shape is set.
    obstacle.kind = CrowdObstacle::kCapsule;
    return true;
}

void NavCrowd::RemoveObstacle(CrowdObstacleHandle& handle)
{
    MOXEL_ASSERT_MSG(handle >= 0 && handle < m_ObstacleCapacity, "not a crowd obstacle handle");
    CrowdObstacle& obstacle = m_Obstacles[handle];
    obstacle.kind = CrowdObstacle::kFree;
    obstacle.nextFree = m_FreeObstacle;
    m_FreeObstacle = handle;
    handle = -1;
}

// Moves the obstacle without touching its axes or worldHalfExtents. After a rotation the capsule
// or box setter must be called again, since the world extents are worked out there.
void NavCrowd::SetObstaclePose(CrowdObstacleHandle handle, const Vector3f& center, const Vector3f& velocity)
{
    CrowdObstacle& obstacle = m_Obstacles[handle];
    obstacle.position = center;
    obstacle.velocity = velocity;
}

void NavCrowd::SetObstacleCapsule(CrowdObstacleHandle handle, const Vector3f& extents, const Vector3f& axisX,
                                  const Vector3f& axisY, const Vector3f& axisZ)
{
    CrowdObstacle& obstacle = m_Obstacles[handle];
    obstacle.kind = CrowdObstacle::kCapsule;
    obstacle.extents = extents;
    obstacle.axisX = axisX;
    obstacle.axisY = axisY;
    obstacle.axisZ = axisZ;
    obstacle.worldHalfExtents = CapsuleWorldHalfExtents(extents, axisX, axisY, axisZ);
}

void NavCrowd::SetObstacleBox(CrowdObstacleHandle handle, const Vector3f& extents, const Vector3f& axisX,
                              const Vector3f& axisY, const Vector3f& axisZ)
{
    CrowdObstacle& obstacle = m_Obstacles[handle];
    obstacle.kind = CrowdObstacle::kBox;
    obstacle.extents = extents;
    obstacle.axisX = axisX;
    obstacle.axisY = axisY;
    obstacle.axisZ = axisZ;
    obstacle.worldHalfExtents = BoxWorldHalfExtents(extents, axisX, axisY, axisZ);
}

const CrowdObstacle& NavCrowd::GetObstacle(CrowdObstacleHandle handle) const
{
    MOXEL_ASSERT_MSG(handle >= 0 && handle < m_ObstacleCapacity, "not a crowd obstacle handle");
    return m_Obstacles[handle];
}

void NavCrowd::SetAvoidanceQuality(int level, const AvoidanceQuality& quality)
{
    MOXEL_ASSERT_MSG(level >= 0 && level < kQualityLevels, "an avoidance quality level is 0 to 4");
    m_Quality[level] = quality;
}

const AvoidanceQuality& NavCrowd::GetAvoidanceQuality(int level) const
{
    MOXEL_ASSERT_MSG(level >= 0 && level < kQualityLevels, "an avoidance quality level is 0 to 4");
    return m_Quality[level];
}

// With 3 workers, w is 4 and the upper limit is 4 * 4 = 16 jobs. Then 200 members give 200 / 50 =
// 4 jobs, and 1000 members would give 20 but are held to 16. With no workers, or fewer than 50
// members, one job does the whole pass.
int NavCrowd::JobCountFor(int activeMembers, int workers)
{
    const int w = workers + 1;
    if (w < 2 || activeMembers < kMinMembersPerJob)
        return 1;
    return std::max(std::min(std::min(4 * w, kMaxJobs), activeMembers / kMinMembersPerJob), 1);
}

void NavCrowd::SplitJobs()
{
    m_JobCount = JobCountFor(m_ActiveMemberCount, GetJobWorkerCount());
    int assigned = 0;
    for (int k = 0; k < m_JobCount; ++k)
    {
        // Dividing what is left by the jobs that are left spreads the remainder, so slices differ
        // by one member at most and the last takes all that remains. For 170 members in 3 jobs the
        // counts are 56, 57 and 57.
        const int count = (m_ActiveMemberCount - assigned) / (m_JobCount - k);
        m_Slices[k] = Slice{assigned, count};
        assigned += count;
    }
}

void NavCrowd::RunPassJob(void* userData, unsigned slice)
{
    const PassContext& context = *static_cast<const PassContext*>(userData);
    (context.crowd->*context.pass)(static_cast<int>(slice));
}

// The context lives on this stack frame and the jobs point to it, so the fence has to be waited
// for before returning. The wait also keeps passes apart: each sees the finished results of the
// one before.
void NavCrowd::RunPass(PassFunction pass)
{
    PassContext context{this, pass};
    JobFence fence;
    ScheduleJobForEach(fence, &NavCrowd::RunPassJob, &context, m_JobCount);
    SyncJobFence(fence);
}

// Entries are ordered by position in m_ActiveMembers, not by member handle, so a pass has to look
// them up with the active index.
void NavCrowd::TakeSnapshot()
{
    m_Snapshot.resize_uninitialized(static_cast<size_t>(m_ActiveMemberCount));
    for (int i = 0; i < m_ActiveMemberCount; ++i)
    {
        const CrowdMember& member = m_Members[m_ActiveMembers[i]];
        m_Snapshot[i] = Snapshot{member.position, member.velocity, member.desiredVelocity};
    }
}

// The steps depend on their order: the active lists come first, then the slices cut from them,
// then the passes. Work on shared state, such as path requests and the crowd's own query, is done
// on the calling thread between passes.
void NavCrowd::Update(float deltaTime)
{
    m_DeltaTime = deltaTime;
    m_ActiveMemberCount = 0;
    // The set is built anew from the members' link records, so a link set through SetMemberLinkRef
    // is known here from the next step.
    m_TraversedLinks.clear();
    for (int i = 0; i < m_MemberCapacity; ++i)
    {
        if ((m_Members[i].flags & CrowdMember::kActive) == 0)
            continue;
        m_ActiveMembers[m_ActiveMemberCount++] = i;
        if (m_Links[i].linkRef != 0)
            m_TraversedLinks.insert(m_Links[i].linkRef);
    }
    // Cleared ahead of the early return, so a step without members or query doesn't report the
    // obstacle count of an earlier one.
    m_ActiveObstacleCount = 0;
    if (m_ActiveMemberCount == 0 || m_Query == nullptr)
        return;
    for (int i = 0; i < m_ObstacleCapacity; ++i)
    {
        if (m_Obstacles[i].kind != CrowdObstacle::kFree)
            m_ActiveObstacles[m_ActiveObstacleCount++] = i;
    }
    SplitJobs();
    RunPass(&NavCrowd::CheckPathValidity);
    // The validity jobs only raise kReplan, because a request changes m_Waiting, the solver and
    // m_Query, which all members share. Here the requests are made one after another, early enough
    // for ServePathRequests to work on them in the same step.
    for (int i = 0; i < m_ActiveMemberCount; ++i)
    {
        const int index = m_ActiveMembers[i];
        CrowdMember& member = m_Members[index];
        if ((member.flags & CrowdMember::kReplan) == 0)
            continue;
        member.flags &= ~CrowdMember::kReplan;
        RequestMoveTarget(index, member.requestedTarget);
    }
    ServePathRequests();
    OptimizeTopology(deltaTime);
    RebuildGrid();
    RunPass(&NavCrowd::FindNeighboursAndWalls);
    TakeSnapshot();
    RunPass(&NavCrowd::SteerAlongCorners);
    // Taken a second time so that avoidance reads the values as steering left them, not those from
    // before it.
    TakeSnapshot();
    RunPass(&NavCrowd::AvoidAndIntegrate);
    ResolveCollisions();
    RunPass(&NavCrowd::FollowCorridors);
    UpdateOffMeshLinks();
}

// Finds blocked polygons just ahead of each member and tries to mend the path with a small local
// search. If that can't be done, the corridor is cut back and a replan is flagged. A job writes
// only to the members of its own slice and uses its own query.
void NavCrowd::CheckPathValidity(int sliceIndex)
{
    const Slice& slice = m_Slices[sliceIndex];
    dtNavMeshQuery& query = *JobQuery(sliceIndex);
    const dtNavMesh& mesh = *m_NavMesh;
    for (int a = slice.begin; a < slice.begin + slice.count; ++a)
    {
        const int index = m_ActiveMembers[a];
        CrowdMember& member = m_Members[index];
        if (member.state == MemberOnLink)
            continue;
        const dtQueryFilter& filter = m_Filters[index];
        PolyCorridor& corridor = member.corridor;
        NavPolyRef current = corridor.GetFirstPoly();
        bool failed = false;
        // The polygon underfoot may have been closed or excluded by a new mask. The member is then
        // put on the nearest polygon that passes, and if there is none the path counts as failed.
        if (!PolygonPasses(mesh, current, filter))
        {
            Vector3f nearest = member.position;
            NavPolyRef found = 0;
            query.findNearestPoly(&member.position.x, &m_PlacementExtents.x, filter, &found, &nearest.x);
            current = found;
            if (found == 0)
                failed = true;
            else
                member.position = nearest;
        }
        if (!failed)
        {
            const int n = corridor.GetCount();
            const NavPolyRef* path = corridor.GetPath();
            int m = -1;
            for (int i = 0; i < std::min(n, kLookAheadPolygons); ++i)
            {
                if (!PolygonPasses(mesh, path[i], filter))
                {
                    m = i;
                    break;
                }
            }
            if (m >= 0)
            {
                // The last polygon before the blockage, where the detour will leave the old path.
                // For m = 3 it is 2; for m = 0 or 1 it is 0, and the detour starts from the
                // member's current polygon.
                const int keep = std::max(m - 1, 0);
                int k = -1;
                for (int i = m + 1; i < std::min(n, m + kRepairSearchSpan); ++i)
                {
                    if (PolygonPasses(mesh, path[i], filter))
                    {
                        k = i;
                        break;
                    }
                }
                NavPolyRef endRef = 0;
                Vector3f endPoint = corridor.GetTarget();
                bool walkOn = false;
                if (k >= 0)
                {
                    endRef = path[k];
                }
                else if (m + kRepairSearchSpan < n)
                {
                    // More path lies beyond the span searched, so no place to rejoin is known. The
                    // member walks on while at least one polygon besides its own is open ahead,
                    // and fails once the blockage is next to it.
                    walkOn = keep != 0;
                    failed = !walkOn;
                }
                else
                {
                    // Everything after the blockage is closed up to the end of the path, so the
                    // detour aims at the passable polygon nearest the target. Setting k to the
                    // last index means that none of the old tail is appended later.
                    const Vector3f target = corridor.GetTarget();
                    query.findNearestPoly(&target.x, &m_PlacementExtents.x, filter, &endRef, &endPoint.x);
                    k = n - 1;
                    if (endRef == 0)
                    {
                        walkOn = keep != 0;
                        failed = !walkOn;
                    }
                }
                if (endRef != 0 && !walkOn)
                {
                    NavPolyRef startRef = current;
                    Vector3f startPoint = member.position;
                    if (keep != 0)
                    {
                        startRef = path[keep];
                        // The search has to start from a point on path[keep], while the member may
                        // still be several polygons behind it.
                        query.projectToPoly(startRef, &member.position.x, &startPoint.x);
                    }
                    NavPolyRef found[kRepairPathRoom];
                    int foundCount = 0;
                    NavStatus status = query.beginPathSearch(startRef, endRef, &startPoint.x, &endPoint.x, filter);
                    if (!NavStatusFailed(status))
                        status = query.stepPathSearch(kRepairIterations, nullptr);
                    int polyCount = 0;
                    if (!NavStatusFailed(status))
                        status = query.endPathSearch(&polyCount);
                    // A partial result is of no use here: the old tail can be joined only to a
                    // detour that really reaches endRef.
                    if (NavStatusFailed(status) || NavStatusHasDetail(status, NavStatusPartialResult) ||
                        NavStatusFailed(query.copyPathSearchResult(found, &foundCount, kRepairPathRoom)))
                    {
                        failed = true;
                    }
                    else
                    {
                        // The pieces are gathered in a separate array because path points into the
                        // corridor about to be replaced. With m = 3, keep = 2, k = 5 and a detour
                        // of path[2], A, B, path[5], the result is current, path[1], path[2], A,
                        // B, path[5], path[6] and so on.
                        DynamicArray<NavPolyRef> repaired(kMemTempAllocId);
                        repaired.reserve(static_cast<size_t>(1 + keep + foundCount + n));
                        repaired.push_back(current);
                        for (int i = 1; i <= keep; ++i)
                            repaired.push_back(path[i]);
                        // Skips found[0], the polygon the detour starts from, which is already in
                        // the list.
                        for (int i = 1; i < foundCount; ++i)
                            repaired.push_back(found[i]);
                        for (int i = k + 1; i < n; ++i)
                            repaired.push_back(path[i]);
                        const int count = static_cast<int>(repaired.size());
                        // A short repaired path that now ends in another polygon than before is
                        // soon walked to its end, so a full search is asked for at once if the
                        // member repaths by itself.
                        if (count < kLookAheadPolygons &&
                            (member.params.behaviourFlags & CrowdMemberParams::kAutoRepath) != 0 &&
                            repaired.back() != path[n - 1])
                            member.flags |= CrowdMember::kReplan;
                        corridor.SetCorridor(endPoint, query, repaired.data(), count, corridor.IsPartial());
                    }
                }
            }
        }
        // With a polygon to stand on, the corridor shrinks to that polygon; without one it is
        // marked invalid. Either way the member stops, and Update sends it to its requested target
        // again.
        if (failed)
        {
            if (current != 0)
                corridor.Reset(current, member.position);
            else
                corridor.Invalidate();
            member.flags |= CrowdMember::kReplan;
            member.walls.Reset();
            member.cornerCount = 0;
            member.neighbourCount = 0;
            member.flags &= ~CrowdMember::kQueued;
            // Request compares the new polygon with targetRef; with 0 here a found polygon can't
            // match, so the cut-back corridor isn't mistaken for a path that already leads there.
            member.targetRef = 0;
            member.state = MemberIdle;
            member.remainingDistance = -1.0f;
            member.desiredVelocity = Vector3f(0.0f, 0.0f, 0.0f);
        }
    }
    // Runs after the repairs, so it judges the corridors as they are now. It concerns members that
    // have a target and may repath by themselves.
    for (int a = slice.begin; a < slice.begin + slice.count; ++a)
    {
        CrowdMember& member = m_Members[m_ActiveMembers[a]];
        if (member.state == MemberOnLink || (member.flags & CrowdMember::kHasTarget) == 0 ||
            (member.params.behaviourFlags & CrowdMemberParams::kAutoRepath) == 0)
            continue;
        const PolyCorridor& corridor = member.corridor;
        if (!corridor.IsValid())
        {
            member.flags |= CrowdMember::kReplan;
            continue;
        }
        // A partial or stale path is still followed to its end before a new one is asked for. With
        // a radius of 0.5, a member 0.4 from the final corner replans and one at 0.6 walks on.
        // Height is left out of the distance.
        if ((corridor.IsPartial() || corridor.IsStale()) && member.cornerCount > 0 &&
            (member.cornerFlags[0] & NavStraightPathEnd) != 0 &&
            DistanceXZ(member.position, member.cornerPoints[0]) < member.params.radius)
            member.flags |= CrowdMember::kReplan;
    }
}

// Works through m_Waiting in order with one iteration budget for the whole step, so a long search
// is spread over several steps. A request goes from pending to waiting to none, and can do so
// within one pass of the loop if the budget suffices.
void NavCrowd::ServePathRequests()
{
    int budget = m_PathSearchBudget;
    size_t i = 0;
    while (budget > 0 && i < m_Waiting.size())
    {
        const int index = m_Waiting[i];
        CrowdMember& member = m_Members[index];
        const dtQueryFilter& filter = m_Filters[index];
        PolyCorridor& corridor = member.corridor;
        bool drop = false;
        const uint8_t queued = CrowdMember::kActive | CrowdMember::kQueued;
        // A member that was removed or whose path was given up has lost one of these flags; its
        // entry is dropped and its search, if it was running, is cancelled.
        if ((member.flags & queued) != queued)
        {
            if (member.requestState == RequestWaiting)
            {
                m_PathQueue.Clear();
                m_CurrentRequest = 0;
            }
            member.requestState = RequestNone;
            drop = true;
        }
        if (!drop && member.requestState == RequestPending)
        {
            // The target is looked up again here, because the requested point or the filter may
            // have changed while the member stood in line.
            Vector3f target = member.requestedTarget;
            m_Query->findNearestPoly(&member.requestedTarget.x, &m_PlacementExtents.x, filter, &member.targetRef,
                                     &target.x);
            const NavPolyRef start = corridor.GetFirstPoly();
            uint32_t handle = 0;
            if (member.targetRef != 0 && start != 0)
                handle = m_PathQueue.Request(start, member.targetRef, corridor.GetPosition(), target, filter);
            m_CurrentRequest = handle;
            if (handle != 0)
            {
                member.requestState = RequestWaiting;
                // Cuts the corridor to the polygon the search starts from. If the member moves on
                // during the search, the corridor can grow from there, and the result is joined to
                // it below.
                corridor.SetCorridor(corridor.GetPosition(), *m_Query, &start, 1, false);
            }
            else
            {
                member.requestState = RequestNone;
                drop = true;
            }
        }
        if (!drop && member.requestState == RequestWaiting)
        {
            int used = 0;
            m_PathQueue.Update(budget, used);
            budget -= used;
            const NavStatus status = m_PathQueue.GetRequestStatus(m_CurrentRequest);
            if (NavStatusFailed(status))
            {
                // An invalid corridor makes CheckPathValidity flag a replan for members that
                // repath by themselves, and keeps Request from taking its shortcut for an
                // unchanged target.
                corridor.SetValid(false);
                member.requestState = RequestNone;
                drop = true;
            }
            else if (NavStatusSucceeded(status))
            {
                const int resultCount = m_PathQueue.GetPathCount(m_CurrentRequest);
                // Rounds up to a multiple of 32: 32 polygons need 32 entries, 33 need 64. The
                // scratch array only grows here, so later results can reuse it.
                const int capacity = (resultCount + kPathGrowthStep - 1) / kPathGrowthStep * kPathGrowthStep;
                if (capacity > static_cast<int>(m_ScratchPath.size()))
                    m_ScratchPath.resize_initialized(static_cast<size_t>(capacity), 0);
                const int room = static_cast<int>(m_ScratchPath.size());
                int count = 0;
                Vector3f endPoint;
                uint32_t counter = 0;
                m_PathQueue.GetResult(m_CurrentRequest, m_ScratchPath.data(), count, endPoint, counter, room);
                corridor.SetChangeCounter(counter);
                NavPolyRef* path = m_ScratchPath.data();
                // The corridor has grown while the search ran, and the result starts at its last
                // polygon. A corridor A, B, C and a result C, D, E become A, B, C, D, E: the
                // prefix is 2, and C is taken from the result so that it isn't doubled.
                if (count > 0 && corridor.GetLastPoly() == path[0] && corridor.GetCount() > 1)
                {
                    const int prefix = corridor.GetCount() - 1;
                    const int kept = std::min(count, room - prefix);
                    if (kept > 0)
                    {
                        // Source and destination overlap in the same buffer, hence memmove, and
                        // the result has to be shifted before the prefix is written over its
                        // start.
                        std::memmove(path + prefix, path, static_cast<size_t>(kept) * sizeof(NavPolyRef));
                        std::copy(corridor.GetPath(), corridor.GetPath() + prefix, path);
                        count = prefix + kept;
                    }
                    else
                    {
                        std::copy(corridor.GetPath(), corridor.GetPath() + room, path);
                        count = room;
                    }
                }
                bool projected = true;
                // If the path stops short of the wanted polygon, its end point is moved onto the
                // last polygon it does have. Should that fail, the corridor keeps its present
                // path, but the request is finished all the same.
                if (count > 0 && path[count - 1] != member.targetRef)
                    projected = !NavStatusFailed(m_Query->projectToPoly(path[count - 1], &endPoint.x, &endPoint.x));
                if (projected && count > 0)
                    corridor.SetCorridor(endPoint, *m_Query, path, count,
                                         NavStatusHasDetail(status, NavStatusPartialResult));
                member.requestState = RequestNone;
                drop = true;
            }
            else
            {
                ++i;
                continue;
            }
        }
        if (!drop)
        {
            ++i;
            continue;
        }
        member.flags &= ~CrowdMember::kQueued;
        m_PathQueue.Clear();
        m_CurrentRequest = 0;
        // The index isn't advanced, since erasing brings the next entry to this place. The solver
        // was cleared just above, so that entry can start its own search with what is left of the
        // budget.
        m_Waiting.erase(m_Waiting.begin() + i);
    }
}

// Improves one corridor per step at most, which bounds the cost however many members walk. The
// longest timer above half a second wins: of 0.6, 0.9 and 0.7 the member with 0.9 is served and
// reset, while the others keep counting and get their turn in later steps.
void NavCrowd::OptimizeTopology(float deltaTime)
{
    int best = -1;
    float bestTimer = kTopologyOptimizeSeconds;
    for (int a = 0; a < m_ActiveMemberCount; ++a)
    {
        CrowdMember& member = m_Members[m_ActiveMembers[a]];
        // A path of one or two polygons leaves nothing to shorten, and the timer stands still for
        // such members and for those not walking.
        if (member.state != MemberWalking || member.corridor.GetCount() <= 2)
            continue;
        member.topologyTimer += deltaTime;
        if (member.topologyTimer > bestTimer)
        {
            bestTimer = member.topologyTimer;
            best = m_ActiveMembers[a];
        }
    }
    if (best < 0)
        return;
    m_Members[best].corridor.OptimizeTopology(*m_Query, m_Filters[best]);
    m_Members[best].topologyTimer = 0.0f;
}
