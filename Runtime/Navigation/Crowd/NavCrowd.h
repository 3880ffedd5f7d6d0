// NavCrowd: moves every agent of the scene over the live navmesh. Members
// keep polygon corridors to their targets, share one sliced path solver,
// steer along their corners, avoid neighbours, walls and obstacles, are
// pushed apart and cross off-mesh links one at a time. Each step runs its
// per-member passes as jobs over consecutive slices of the active members;
// the crowd never touches a Transform.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Navigation/Crowd/CrowdTypes.h"
#include "Runtime/Navigation/Crowd/NeighbourHashGrid.h"
#include "Runtime/Navigation/Crowd/PathRequestQueue.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"

class HeightMeshQuery;

class NavCrowd
{
public:
    static constexpr int kQualityLevels = 5;
    static constexpr int kMaxJobs = 16;
    static constexpr int kMinMembersPerJob = 50;
    static constexpr int kJobQueryNodes = 500;
    static constexpr int kCrowdQueryNodes = 512;
    static constexpr int kPathGrowthStep = 32;
    static constexpr int kInitialMembers = 4;

    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Frees everything and sizes the pools for the given members.
    bool Resize(int members);
    bool Init(const MoxelNav::dtNavMesh* navMesh, const HeightMeshQuery* heightQuery, int maxNodes,
              float placementSize);
    // Before the navmesh goes: the queries on it are destroyed; members
    // must have left already.
    void ReleaseNavMesh();
    void SetTimeHorizon(float seconds) { m_TimeHorizon = seconds; }
    float GetTimeHorizon() const { return m_TimeHorizon; }
    void SetPathSearchBudget(int iterations) { m_PathSearchBudget = iterations; }
    int GetPathSearchBudget() const { return m_PathSearchBudget; }

    bool AddMember(const Vector3f& position, const CrowdMemberParams& params, CrowdMemberHandle& handle);
    void RemoveMember(CrowdMemberHandle& handle);
    void UpdateMemberParams(CrowdMemberHandle handle, const CrowdMemberParams& params);
    void SetMemberAreaCosts(CrowdMemberHandle handle, const float* costs, int count);
    void WarpMember(CrowdMemberHandle handle, const Vector3f& position);
    bool RequestMoveTarget(CrowdMemberHandle handle, const Vector3f& position);
    const CrowdMember& GetMember(CrowdMemberHandle handle) const;
    CrowdMember& GetMember(CrowdMemberHandle handle);
    MoxelNav::NavPolyRef GetMemberLinkRef(CrowdMemberHandle handle) const;
    void SetMemberLinkRef(CrowdMemberHandle handle, MoxelNav::NavPolyRef reference);
    const LinkTraversal& GetLinkTraversal(CrowdMemberHandle handle) const;
    const MoxelNav::dtQueryFilter& GetMemberFilter(CrowdMemberHandle handle) const;

    bool AddObstacle(CrowdObstacleHandle& handle);
    void RemoveObstacle(CrowdObstacleHandle& handle);
    void SetObstaclePose(CrowdObstacleHandle handle, const Vector3f& center, const Vector3f& velocity);
    void SetObstacleCapsule(CrowdObstacleHandle handle, const Vector3f& extents, const Vector3f& axisX,
                            const Vector3f& axisY, const Vector3f& axisZ);
    void SetObstacleBox(CrowdObstacleHandle handle, const Vector3f& extents, const Vector3f& axisX,
                        const Vector3f& axisY, const Vector3f& axisZ);
    const CrowdObstacle& GetObstacle(CrowdObstacleHandle handle) const;

    void SetAvoidanceQuality(int level, const AvoidanceQuality& quality);
    const AvoidanceQuality& GetAvoidanceQuality(int level) const;

    void Update(float deltaTime);

    // Jobs a step of that many active members runs with that many workers.
    static int JobCountFor(int activeMembers, int workers);
    int GetLastJobCount() const { return m_JobCount; }
    int GetActiveMemberCount() const { return m_ActiveMemberCount; }
    int GetActiveObstacleCount() const { return m_ActiveObstacleCount; }
    int GetMemberCapacity() const { return m_MemberCapacity; }
    int GetWaitingCount() const { return static_cast<int>(m_Waiting.size()); }
    uint32_t GetCurrentRequest() const { return m_CurrentRequest; }
    bool IsLinkTraversed(MoxelNav::NavPolyRef link) const { return m_TraversedLinks.count(link) != 0; }
    const NeighbourHashGrid& GetGrid() const { return m_Grid; }
    PathRequestQueue& GetPathQueue() { return m_PathQueue; }
    const MoxelNav::dtNavMesh* GetNavMesh() const { return m_NavMesh; }

private:
    struct Slice
    {
        int begin;
        int count;
    };
    // What the members of a pass read of the others: taken when the pass
    // starts, so no job reads what another job of the pass writes.
    struct Snapshot
    {
        Vector3f position;
        Vector3f velocity;
        Vector3f desiredVelocity;
    };
    using PassFunction = void (NavCrowd::*)(int slice);
    struct PassContext
    {
        NavCrowd* crowd;
        PassFunction pass;
    };

    void FreeAll();
    bool GrowMembers();
    bool GrowObstacles();
    void RecreateGrid();
    void Request(int member, MoxelNav::NavPolyRef reference, const Vector3f& point);
    void RemoveWaiting(int member);
    void EndTraversal(int member);
    void RunPass(PassFunction pass);
    static void RunPassJob(void* userData, unsigned slice);
    static MoxelNav::dtNavMeshQuery* JobQuery(int job);
    void TakeSnapshot();
    void SplitJobs();

    // Passes and the steps between them.
    void CheckPathValidity(int slice);
    void ServePathRequests();
    void OptimizeTopology(float deltaTime);
    void RebuildGrid();
    void FindNeighboursAndWalls(int slice);
    void SteerAlongCorners(int slice);
    void AvoidAndIntegrate(int slice);
    void ResolveCollisions();
    void FollowCorridors(int slice);
    void UpdateOffMeshLinks();

    void FindNeighbours(int active, CrowdMember& member);
    void UpdateWalls(CrowdMember& member, MoxelNav::dtNavMeshQuery& query, const MoxelNav::dtQueryFilter& filter);
    void UpdateCornersAndDistance(CrowdMember& member, MoxelNav::dtNavMeshQuery& query, bool optimize,
                                  const MoxelNav::dtQueryFilter& filter);
    void Avoid(int active, CrowdMember& member);
    void Integrate(CrowdMember& member);
    bool ListsNeighbour(const CrowdMember& member, int active) const;

    DynamicArray<CrowdMember> m_Members{kMemAIId};
    DynamicArray<LinkTraversal> m_Links{kMemAIId};
    DynamicArray<MoxelNav::dtQueryFilter> m_Filters{kMemAIId};
    DynamicArray<int32_t> m_ActiveMembers{kMemAIId};
    int m_MemberCapacity = 0;
    int m_FreeMember = 0;
    int m_ActiveMemberCount = 0;
    MoxelNav::dtQueryFilter m_DefaultFilter = {};

    DynamicArray<CrowdObstacle> m_Obstacles{kMemAIId};
    DynamicArray<int32_t> m_ActiveObstacles{kMemAIId};
    int m_ObstacleCapacity = 0;
    int m_FreeObstacle = 0;
    int m_ActiveObstacleCount = 0;

    PathRequestQueue m_PathQueue;
    uint32_t m_CurrentRequest = 0;
    DynamicArray<int32_t> m_Waiting{kMemAIId};

    AvoidanceQuality m_Quality[kQualityLevels] = {};
    NeighbourHashGrid m_Grid;
    std::set<MoxelNav::NavPolyRef> m_TraversedLinks;
    DynamicArray<MoxelNav::NavPolyRef> m_ScratchPath{kMemAIId};

    Vector3f m_PlacementExtents{0.0f, 0.0f, 0.0f};
    float m_TimeHorizon = 2.0f;
    int m_PathSearchBudget = 100;
    MoxelNav::dtNavMeshQuery* m_Query = nullptr;
    const MoxelNav::dtNavMesh* m_NavMesh = nullptr;
    const HeightMeshQuery* m_HeightQuery = nullptr;

    Slice m_Slices[kMaxJobs] = {};
    int m_JobCount = 0;
    float m_DeltaTime = 0.0f;
    DynamicArray<Snapshot> m_Snapshot{kMemAIId};
};
