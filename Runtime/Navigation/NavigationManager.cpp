// The navigation manager's lifetime (with the navigation runtime's
// allocation hooks over labelled allocation: long-lived memory under "AI",
// scratch memory under "TempAlloc") and the loading and unloading of
// navigation data as surfaces of the live mesh.
#include "Runtime/Navigation/NavigationManager.h"

#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Navigation/Carving/NavMeshCarving.h"
#include "Runtime/Navigation/Crowd/NavCrowd.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/OffMeshLink.h"

using namespace MoxelNav;

namespace
{
NavigationManager* g_NavigationManager = nullptr;

constexpr float kHeightProbeLiftScale = 1.05f;
constexpr uint8_t kMaxArea = kNavAreaCount - 1;
constexpr float kCrowdPlacementScale = 10.0f;

constexpr size_t kNavAlignment = 16;

void* NavigationAlloc(size_t size) { return LabelAlloc(size, kNavAlignment, kMemAIId); }
void NavigationFree(void* pointer) { LabelFree(pointer, kMemAIId); }
void* NavigationTempAlloc(size_t size) { return LabelAlloc(size, kNavAlignment, kMemTempAllocId); }
void NavigationTempFree(void* pointer) { LabelFree(pointer, kMemTempAllocId); }
void* NavigationRealloc(void* pointer, size_t size) { return LabelRealloc(pointer, size, kNavAlignment, kMemAIId); }

const NavMeshTileHeader* HeaderOf(const NavMeshTileData& tile)
{
    if (tile.m_MeshData.size() < sizeof(NavMeshTileHeader))
        return nullptr;
    return reinterpret_cast<const NavMeshTileHeader*>(tile.m_MeshData.data());
}
}  // namespace

NavigationManager* GetNavigationManager() { return g_NavigationManager; }

NavigationManager::NavigationManager()
{
    SetNavAllocHooks(
        {&NavigationAlloc, &NavigationFree, &NavigationTempAlloc, &NavigationTempFree, &NavigationRealloc});
}

NavigationManager::~NavigationManager()
{
    Clear();
    LabelDeleteObject(m_Crowd, kMemAIId);
    m_Crowd = nullptr;
    SetNavAllocHooks({});
}

void NavigationManager::Create()
{
    MOXEL_ASSERT_MSG(g_NavigationManager == nullptr, "the navigation manager exists already");
    g_NavigationManager = LabelNewObject<NavigationManager>(kMemAIId);
}

void NavigationManager::Destroy()
{
    LabelDeleteObject(g_NavigationManager, kMemAIId);
    g_NavigationManager = nullptr;
}

uint32_t NavigationManager::LoadData(NavMeshData& asset)
{
    CompletePendingCarving();
    if (m_NavMesh != nullptr)
    {
        if (!ParamsMatch(m_LiveParams, asset.GetNavMeshParams()))
        {
            LogError("Loading additional NavMesh failed. NavMeshes must be baked using identical bake settings.");
            return 0;
        }
    }
    else
    {
        CreateNavMesh(asset);
        if (m_NavMesh == nullptr)
            return 0;
    }
    const uint32_t surfaceId = AddDataTiles(asset);
    if (surfaceId == 0)
    {
        if (m_Surfaces.empty())
            Clear();
        return 0;
    }
    m_Carving->AddSurface(surfaceId);
    // An agent may rejoin and leave again through its own callbacks, so
    // each is read from the registry as it runs.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->EnsureInCrowd();
    return surfaceId;
}

void NavigationManager::CreateNavMesh(const NavMeshData& asset)
{
    Clear();
    if (asset.GetNavMeshTiles().empty())
        return;
    m_LiveParams = asset.GetNavMeshParams();
    m_QueryExtents = Vector3f(m_LiveParams.walkableRadius, m_LiveParams.walkableHeight, m_LiveParams.walkableRadius);
    m_NavMesh = dtNavMesh::create();
    if (m_NavMesh == nullptr)
        return ReportCreateFailure("Out of memory");
    if (NavStatusFailed(m_NavMesh->init(m_LiveParams)))
        return ReportCreateFailure("Initialization");
    m_Query = dtNavMeshQuery::create(m_NavMesh, kQueryNodes);
    if (m_Query == nullptr)
        return ReportCreateFailure("Query allocation");
    m_HeightQuery = LabelNewObject<HeightMeshQuery>(kMemAIId);
    if (m_HeightQuery == nullptr)
        return ReportCreateFailure("Height query allocation");
    m_HeightQuery->Init(m_LiveParams.walkableClimb * kHeightProbeLiftScale, m_LiveParams.cellSize);
    if (!InitializeCrowd(m_LiveParams.walkableRadius * kCrowdPlacementScale))
        return ReportCreateFailure("Crowd initialization");
    if (!InitializeCarving())
        return ReportCreateFailure("Carving initialization");
}

bool NavigationManager::InitializeCarving()
{
    m_Carving = LabelNewObject<NavMeshCarving>(kMemAIId);
    return m_Carving != nullptr;
}

void NavigationManager::CompletePendingCarving()
{
    if (m_Carving != nullptr)
        m_Carving->ApplyCarveResults();
}

void NavigationManager::DestroyCarving()
{
    // Waits for pending jobs before anything they read goes away.
    LabelDeleteObject(m_Carving, kMemAIId);
    m_Carving = nullptr;
    for (ObstacleRecord& record : m_Obstacles)
        record.carvingHandle = -1;
}

bool NavigationManager::InitializeCrowd(float placementExtent)
{
    if (m_Crowd == nullptr)
    {
        m_Crowd = LabelNewObject<NavCrowd>(kMemAIId);
        if (m_Crowd == nullptr || !m_Crowd->Resize(NavCrowd::kInitialMembers))
            return false;
        const AvoidanceQuality base = m_Crowd->GetAvoidanceQuality(0);
        const uint8_t shapes[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        for (int level = 1; level < NavCrowd::kQualityLevels; ++level)
        {
            AvoidanceQuality quality = base;
            quality.divisions = shapes[level - 1][0];
            quality.rings = shapes[level - 1][1];
            quality.depth = shapes[level - 1][2];
            m_Crowd->SetAvoidanceQuality(level, quality);
        }
    }
    m_Crowd->SetTimeHorizon(m_CrowdTimeHorizon);
    m_Crowd->SetPathSearchBudget(m_CrowdPathSearchBudget);
    return m_Crowd->Init(m_NavMesh, m_HeightQuery, kQueryNodes, placementExtent);
}

void NavigationManager::ReportCreateFailure(const char* reason)
{
    LogError(FormatString("Creating NavMesh failed: '%s'", reason).c_str());
    Clear();
}

uint32_t NavigationManager::AddDataTiles(NavMeshData& asset)
{
    const uint32_t surfaceId = m_NextSurfaceId == 0 ? 1 : m_NextSurfaceId;
    m_NextSurfaceId = surfaceId + 1;
    LoadedNavMeshData record;
    record.asset = &asset;
    std::vector<NavMeshTileData>& tiles = asset.GetNavMeshTiles();
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        DynamicArray<uint8_t>& bytes = tiles[i].m_MeshData;
        if (bytes.empty())
            continue;
        NavPolyRef tileRef = 0;
        const NavStatus status =
            m_NavMesh->addTile(bytes.data(), static_cast<int>(bytes.size()), 0, surfaceId, &tileRef);
        if (NavStatusFailed(status))
        {
            if (NavStatusHasDetail(status, NavStatusWrongMagic | NavStatusWrongVersion))
                LogError("Loading NavMesh failed - wrong format. Please rebake the NavMesh.");
            else if (NavStatusHasDetail(status, NavStatusOutOfMemory))
                LogError("Loading NavMesh failed - out of memory.");
            else
                LogError(FormatString("Loading NavMesh tile #%i failed. Error code: %x", static_cast<int>(i), status)
                             .c_str());
            RemoveSurfaceTiles(surfaceId, record.tiles);
            return 0;
        }
        const NavMeshTileHeader* header = m_NavMesh->tileFromRef(tileRef)->header;
        record.tiles.push_back(TileCoordinate{header->x, header->y});
    }
    m_HeightQuery->SetSurface(surfaceId, asset.GetHeightMeshes(), asset.GetHeightmaps(), asset.GetName());
    for (const AutoOffMeshLinkData& link : asset.GetOffMeshLinks())
    {
        // The area comes from the file: one without a polygon flag bit is
        // no link the mesh could carry.
        if (link.m_Area > kMaxArea)
            continue;
        NavOffMeshConnectionParams params = {};
        for (int axis = 0; axis < 3; ++axis)
        {
            params.startPos[axis] = (&link.m_Start.x)[axis];
            params.endPos[axis] = (&link.m_End.x)[axis];
        }
        params.radius = link.m_Radius;
        params.costOverride = -1.0f;
        params.directionFlags = link.m_LinkDirection;
        params.polyFlags = 1u << link.m_Area;
        params.area = link.m_Area;
        params.linkType = link.m_LinkType;
        params.userId = 0;
        const NavPolyRef connection = m_NavMesh->addOffMeshConnection(params);
        if (connection != 0)
            record.offMeshConnections.push_back(connection);
    }
    m_Surfaces.emplace(surfaceId, std::move(record));
    return surfaceId;
}

void NavigationManager::RemoveSurfaceTiles(uint32_t surfaceId, const DynamicArray<TileCoordinate>& tiles)
{
    for (const TileCoordinate& tile : tiles)
    {
        const NavPolyRef tileRef = m_NavMesh->getTileRef(surfaceId, tile.x, tile.y);
        if (tileRef != 0)
            m_NavMesh->removeTile(tileRef, nullptr, nullptr);
    }
}

void NavigationManager::UnloadData(uint32_t surfaceId)
{
    const auto found = m_Surfaces.find(surfaceId);
    if (found == m_Surfaces.end())
        return;
    CompletePendingCarving();
    m_HeightQuery->RemoveSurface(surfaceId);
    RemoveSurfaceTiles(surfaceId, found->second.tiles);
    for (NavPolyRef connection : found->second.offMeshConnections)
        m_NavMesh->removeOffMeshConnection(connection);
    m_Surfaces.erase(found);
    if (m_Surfaces.empty())
        Clear();
}

void NavigationManager::UnloadAllDataOf(const NavMeshData& asset)
{
    DynamicArray<uint32_t> surfaces(kMemTempAllocId);
    for (const auto& [surfaceId, record] : m_Surfaces)
    {
        if (record.asset == &asset)
            surfaces.push_back(surfaceId);
    }
    for (uint32_t surfaceId : surfaces)
        UnloadData(surfaceId);
}

void NavigationManager::Clear()
{
    DestroyCarving();
    for (NavMeshAgent* agent : m_Agents)
        agent->RemoveFromCrowd();
    for (OffMeshLink* link : m_OffMeshLinks)
        link->RemoveConnection();
    if (m_Crowd != nullptr)
        m_Crowd->ReleaseNavMesh();
    dtNavMeshQuery::destroy(m_Query);
    m_Query = nullptr;
    dtNavMesh::destroy(m_NavMesh);
    m_NavMesh = nullptr;
    LabelDeleteObject(m_HeightQuery, kMemAIId);
    m_HeightQuery = nullptr;
    m_NextSurfaceId = 0;
    m_Surfaces.clear();
    m_CrowdTimeHorizon = kDefaultCrowdTimeHorizon;
    m_CrowdPathSearchBudget = kDefaultCrowdPathSearchBudget;
}

const DynamicArray<NavPolyRef>& NavigationManager::GetOffMeshConnections(uint32_t surfaceId) const
{
    static const DynamicArray<NavPolyRef> kNone;
    const auto found = m_Surfaces.find(surfaceId);
    return found == m_Surfaces.end() ? kNone : found->second.offMeshConnections;
}

void NavigationManager::CollectLoadedData(std::set<int32_t>& instanceIDs) const
{
    for (const auto& [surfaceId, record] : m_Surfaces)
        instanceIDs.insert(record.asset->GetInstanceID());
}

void NavigationManager::CollectTileBounds(DynamicArray<NavMeshTileBounds>& bounds) const
{
    size_t count = 0;
    for (const auto& [surfaceId, record] : m_Surfaces)
        count += record.asset->GetNavMeshTiles().size();
    bounds.reserve(bounds.size() + count);
    for (const auto& [surfaceId, record] : m_Surfaces)
    {
        for (const NavMeshTileData& tile : record.asset->GetNavMeshTiles())
        {
            const NavMeshTileHeader* header = HeaderOf(tile);
            if (header == nullptr)
                continue;
            NavMeshTileBounds entry = {};
            for (int axis = 0; axis < 3; ++axis)
            {
                entry.bmin[axis] = header->bmin[axis];
                entry.bmax[axis] = header->bmax[axis];
            }
            entry.x = header->x;
            entry.y = header->y;
            entry.surfaceId = surfaceId;
            bounds.push_back(entry);
        }
    }
}

const NavMeshTileData* NavigationManager::FindLoadedTile(uint32_t surfaceId, int x, int y) const
{
    const auto found = m_Surfaces.find(surfaceId);
    if (found == m_Surfaces.end())
        return nullptr;
    for (const NavMeshTileData& tile : found->second.asset->GetNavMeshTiles())
    {
        const NavMeshTileHeader* header = HeaderOf(tile);
        if (header != nullptr && header->x == x && header->y == y)
            return &tile;
    }
    return nullptr;
}

void NavigationManager::RemoveTile(uint32_t surfaceId, int x, int y)
{
    if (m_NavMesh == nullptr)
        return;
    const NavPolyRef tileRef = m_NavMesh->getTileRef(surfaceId, x, y);
    if (tileRef != 0)
        m_NavMesh->removeTile(tileRef, nullptr, nullptr);
}

void NavigationManager::RestoreTile(uint32_t surfaceId, int x, int y)
{
    const NavMeshTileData* baked = FindLoadedTile(surfaceId, x, y);
    if (baked == nullptr || baked->m_MeshData.empty() || m_NavMesh == nullptr)
        return;
    const dtMeshTile* live = m_NavMesh->getTileAt(surfaceId, x, y);
    if (live != nullptr && live->data == baked->m_MeshData.data())
        return;
    RemoveTile(surfaceId, x, y);
    // The asset keeps owning its bytes; the container only reads them.
    unsigned char* bytes = const_cast<unsigned char*>(baked->m_MeshData.data());
    m_NavMesh->addTile(bytes, static_cast<int>(baked->m_MeshData.size()), 0, surfaceId, nullptr);
}

void NavigationManager::AddCarvedTile(unsigned char* data, int size, uint32_t surfaceId)
{
    if (m_NavMesh == nullptr || NavStatusFailed(m_NavMesh->addTile(data, size, NavTileFreeData, surfaceId, nullptr)))
        NavFree(data);
}
