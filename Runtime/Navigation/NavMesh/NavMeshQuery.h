// dtNavMeshQuery: questions about one dtNavMesh. The nearest polygon under
// a filter, points projected onto polygons, the sliced A* search over
// polygons (begin, step, end, copy), the funnel that turns a corridor into
// corner points, and the crowd's local questions: a ray along the surface,
// a move that slides along walls, the neighbourhood and the walls of a
// polygon. Node pools are allocated once; no query allocates.
#pragma once

#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"
#include "Runtime/Navigation/NavMesh/NavMeshNodes.h"

namespace MoxelNav
{
// A polygon or connection passes when (its flags & includeMask) != 0.
struct dtQueryFilter
{
    float areaCost[kNavAreaCount];
    uint32_t includeMask;

    bool passes(uint32_t flags) const { return (flags & includeMask) != 0; }
};

// Every area costing 1.
dtQueryFilter MakeUniformQueryFilter(uint32_t includeMask);

constexpr uint8_t NavStraightPathStart = 1;
constexpr uint8_t NavStraightPathEnd = 2;
constexpr uint8_t NavStraightPathOffMeshConnection = 4;

struct NavRaycastHit
{
    float t;
    float normalX;
    float normalZ;
    float pathCost;
    NavPolyRef lastRef;
    NavPolyRef hitRef;
};

class dtNavMeshQuery
{
public:
    static constexpr int kSmallPoolNodes = 64;
    static constexpr int kSmallPoolBuckets = 32;
    static constexpr int kLocalQueueSize = 48;

    // Null (nothing left allocated) when an allocation fails or maxNodes is
    // above 65,535.
    static dtNavMeshQuery* create(const dtNavMesh* mesh, int maxNodes);
    static void destroy(dtNavMeshQuery* query);

    const dtNavMesh* mesh() const { return m_Mesh; }

    NavStatus findNearestPoly(const float* center, const float* halfExtents, const dtQueryFilter& filter,
                              NavPolyRef* ref, float* nearest) const;
    NavStatus projectToPoly(NavPolyRef ref, const float* position, float* projected) const;
    NavStatus polyHeightAt(NavPolyRef ref, const float* position, float* height) const;
    NavStatus clampToPolyBoundary(NavPolyRef ref, const float* position, float* clamped) const;
    NavStatus portalBetween(NavPolyRef from, NavPolyRef to, float* left, float* right) const;
    float polyCost(const dtQueryFilter& filter, NavPolyRef ref) const;

    NavStatus beginPathSearch(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos,
                              const dtQueryFilter& filter);
    NavStatus stepPathSearch(int maxIterations, int* iterationsDone);
    NavStatus endPathSearch(int* polyCount);
    NavStatus endPathSearchPartial(const NavPolyRef* existing, int existingCount, int* polyCount);
    // Resets the search state.
    NavStatus copyPathSearchResult(NavPolyRef* path, int* count, int max);

    // maxPoints must be at least 2.
    NavStatus buildStraightPath(const float* startPos, const float* endPos, const NavPolyRef* path, int pathCount,
                                float* points, uint8_t* flags, NavPolyRef* refs, int* pointCount, int maxPoints) const;

    NavStatus castRay(NavPolyRef startRef, const float* startPos, const float* endPos, const dtQueryFilter& filter,
                      NavRaycastHit* hit, NavPolyRef* visited, int* visitedCount, int maxVisited) const;
    NavStatus slideOnSurface(NavPolyRef startRef, const float* startPos, const float* endPos,
                             const dtQueryFilter& filter, float* result, NavPolyRef* visited, int* visitedCount,
                             int maxVisited);
    NavStatus collectLocalPolygons(NavPolyRef startRef, const float* center, float radius, const dtQueryFilter& filter,
                                   NavPolyRef* refs, NavPolyRef* parents, int* count, int max);
    // Six floats per segment.
    NavStatus collectWallSegments(NavPolyRef ref, const dtQueryFilter& filter, float* segments, NavPolyRef* segmentRefs,
                                  int* count, int max) const;

private:
    class NearestQuery;
    struct SearchState
    {
        NavStatus status;
        NavNode* lastBestNode;
        NavNode* resultHead;
        float lastBestHeuristic;
        NavPolyRef startRef;
        NavPolyRef endRef;
        float startPos[3];
        float endPos[3];
        const dtQueryFilter* filter;
    };

    dtNavMeshQuery() = default;
    ~dtNavMeshQuery();
    NavStatus init(const dtNavMesh* mesh, int maxNodes);
    void resetSearch();
    void relaxLink(NavNode* current, const dtMeshTile* tile, const NavPoly* poly, float currentCost,
                   NavPolyRef parentRef, NavPolyRef target);
    // portalBetween for a resolved ground `from` (tile and poly) or an
    // off-mesh one (both null).
    NavStatus portalOf(NavPolyRef from, const dtMeshTile* tile, const NavPoly* poly, NavPolyRef to, float* left,
                       float* right) const;
    uint32_t linkTargetFlags(NavPolyRef target) const;
    int reverseChainFrom(NavNode* last);
    NavStatus offMeshPoint(NavPolyRef ref, const float* position, float* projected) const;
    NavStatus projectOntoGround(NavPolyRef ref, const float* position, float* projected, bool withHeight) const;

    const dtNavMesh* m_Mesh = nullptr;
    SearchState m_Search = {};
    NavNodePool m_SmallPool;
    NavNodePool m_Pool;
    NavNodeQueue m_Open;
};
}  // namespace MoxelNav
