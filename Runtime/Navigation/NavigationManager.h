// NavigationManager: the engine's one navigation world. Every loaded
// NavMeshData becomes a surface of the live tile container, its tiles used
// in place under the surface's ID, all surfaces sharing the build
// parameters of the first; one shared query answers every path request of
// the engine, and the height query knows each surface's exact ground.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"
#include "Runtime/Numerics/Vector3.h"

class HeightMeshQuery;
class NavCrowd;
class NavMeshAgent;
class NavMeshData;
class NavMeshObstacle;
class OffMeshLink;
class NavMeshPath;
struct NavMeshTileData;
class NavMeshCarving;

// One tile of a loaded asset, read from the asset's own tile header.
struct NavMeshTileBounds
{
    float bmin[3];
    float bmax[3];
    int32_t x;
    int32_t y;
    uint32_t surfaceId;
};

class NavigationManager
{
public:
    static constexpr int kQueryNodes = 4096;
    static constexpr float kDefaultCrowdTimeHorizon = 2.0f;
    static constexpr int kDefaultCrowdPathSearchBudget = 100;

    NavigationManager();
    ~NavigationManager();
    NavigationManager(const NavigationManager&) = delete;
    NavigationManager& operator=(const NavigationManager&) = delete;

    static void Create();
    static void Destroy();

    // The new surface's ID, or 0 when the asset could not be loaded.
    uint32_t LoadData(NavMeshData& asset);
    // An ID without a surface is ignored.
    void UnloadData(uint32_t surfaceId);
    void UnloadAllDataOf(const NavMeshData& asset);
    void Clear();
    void CollectLoadedData(std::set<int32_t>& instanceIDs) const;

    void CollectTileBounds(DynamicArray<NavMeshTileBounds>& bounds) const;
    const NavMeshTileData* FindLoadedTile(uint32_t surfaceId, int x, int y) const;
    void RemoveTile(uint32_t surfaceId, int x, int y);
    void RestoreTile(uint32_t surfaceId, int x, int y);
    // The navmesh takes the bytes (from the runtime's alloc hook); refused
    // bytes are freed at once.
    void AddCarvedTile(unsigned char* data, int size, uint32_t surfaceId);

    // The path's polygon count, 0 when no path was produced (the record is
    // then unchanged unless the search itself failed).
    int CalculatePath(NavMeshPath& path, const Vector3f& source, const Vector3f& target,
                      const MoxelNav::dtQueryFilter& filter);
    // The corners written, at most capacity.
    int CalculatePathCorners(Vector3f* corners, int capacity, const NavMeshPath& path) const;

    MoxelNav::dtNavMesh* GetInternalNavMesh() const { return m_NavMesh; }
    MoxelNav::dtNavMeshQuery* GetInternalQuery() const { return m_Query; }
    HeightMeshQuery* GetHeightMeshQuery() const { return m_HeightQuery; }
    // Created with the first navmesh; it outlives Clear.
    NavCrowd* GetCrowd() const { return m_Crowd; }
    // Null while no navmesh exists.
    NavMeshCarving* GetCarving() const { return m_Carving; }
    const MoxelNav::NavMeshParams& GetLiveParams() const { return m_LiveParams; }
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }
    int GetSurfaceCount() const { return static_cast<int>(m_Surfaces.size()); }
    bool HasSurface(uint32_t surfaceId) const { return m_Surfaces.count(surfaceId) != 0; }
    // The automatic off-mesh links of the surface that joined the mesh.
    const DynamicArray<MoxelNav::NavPolyRef>& GetOffMeshConnections(uint32_t surfaceId) const;
    float GetCrowdTimeHorizon() const { return m_CrowdTimeHorizon; }
    int GetCrowdPathSearchBudget() const { return m_CrowdPathSearchBudget; }

    // Registries of live components. Each component keeps its own index in
    // handle (-1 while not registered); removal moves the last entry into
    // the freed slot and updates the moved component's handle.
    struct ObstacleRecord
    {
        NavMeshObstacle* obstacle;
        int32_t carvingHandle;
        int32_t crowdHandle;
        // Its shape was not finite at the last update, and that was logged.
        bool refusedShape = false;
    };
    void RegisterAgent(NavMeshAgent& agent, int32_t& handle);
    void UnregisterAgent(int32_t& handle);
    void RegisterObstacle(NavMeshObstacle& obstacle, int32_t& handle);
    void UnregisterObstacle(int32_t& handle);
    void RegisterOffMeshLink(OffMeshLink& link, int32_t& handle);
    void UnregisterOffMeshLink(int32_t& handle);
    const DynamicArray<NavMeshAgent*>& GetAgents() const { return m_Agents; }
    const DynamicArray<OffMeshLink*>& GetOffMeshLinks() const { return m_OffMeshLinks; }
    const DynamicArray<ObstacleRecord>& GetObstacles() const { return m_Obstacles; }
    // Hook 1 of the frame: the links keep their connections, agents on a
    // rebuilt link follow its new connection, and the crowd steps; nothing
    // happens while no navmesh is loaded.
    void Update(float deltaTime);
    // The crowd's step and the agents' write-back into their transforms;
    // nothing for a zero delta or without agents.
    void UpdateCrowd(float deltaTime);
    // Every agent's position and heading into its transform, in jobs, then
    // the change notifications.
    void WriteBackAgents(float deltaTime);
    // The sizes of the write-back jobs' consecutive slices of the agents.
    static void SplitWriteBack(int agentCount, DynamicArray<int>& sliceSizes);
    // Each obstacle decides whether it moved in the frame of deltaTime.
    void UpdateObstacles(float deltaTime);

    // Run-time off-mesh connections; without a navmesh they do nothing,
    // and an area outside the area table makes no connection.
    MoxelNav::NavPolyRef AddOffMeshConnection(const Vector3f& start, const Vector3f& end, int32_t userId,
                                              uint8_t direction, uint32_t area);
    void RemoveOffMeshConnection(MoxelNav::NavPolyRef reference);
    void SetOffMeshConnectionCostModifier(MoxelNav::NavPolyRef reference, float cost);
    void SetOffMeshConnectionActive(MoxelNav::NavPolyRef reference, bool active);
    bool GetOffMeshConnectionEndpoints(MoxelNav::NavPolyRef reference, Vector3f& start, Vector3f& end,
                                       float& radius) const;

private:
    struct TileCoordinate
    {
        int32_t x;
        int32_t y;
    };
    struct LoadedNavMeshData
    {
        const NavMeshData* asset = nullptr;
        DynamicArray<TileCoordinate> tiles;
        DynamicArray<MoxelNav::NavPolyRef> offMeshConnections;
    };

    void CreateNavMesh(const NavMeshData& asset);
    void ReportCreateFailure(const char* reason);
    bool InitializeCrowd(float placementExtent);
    bool InitializeCarving();
    // Waits for pending carve jobs and swaps their tiles in, before the
    // surfaces the jobs read change.
    void CompletePendingCarving();
    void DestroyCarving();
    uint32_t AddDataTiles(NavMeshData& asset);
    void RemoveSurfaceTiles(uint32_t surfaceId, const DynamicArray<TileCoordinate>& tiles);

    MoxelNav::NavMeshParams m_LiveParams = {};
    Vector3f m_QueryExtents{0.0f, 0.0f, 0.0f};
    float m_CrowdTimeHorizon = kDefaultCrowdTimeHorizon;
    int m_CrowdPathSearchBudget = kDefaultCrowdPathSearchBudget;
    MoxelNav::dtNavMesh* m_NavMesh = nullptr;
    MoxelNav::dtNavMeshQuery* m_Query = nullptr;
    HeightMeshQuery* m_HeightQuery = nullptr;
    NavCrowd* m_Crowd = nullptr;
    NavMeshCarving* m_Carving = nullptr;
    uint32_t m_NextSurfaceId = 0;
    std::map<uint32_t, LoadedNavMeshData> m_Surfaces;
    DynamicArray<NavMeshAgent*> m_Agents;
    DynamicArray<ObstacleRecord> m_Obstacles;
    DynamicArray<OffMeshLink*> m_OffMeshLinks;
};

// Null before Create and after Destroy.
NavigationManager* GetNavigationManager();
